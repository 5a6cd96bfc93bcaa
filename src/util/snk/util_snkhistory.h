// The history of a chunk tree's changes, for undo and redo: one step per
// person's action, taken back and done again in order.
//
// Two kinds of step:
// - a splice of a list field: in the field FieldPath ("a/b", as the field
//   accessor takes it) below the chunk Holder, the element chunks Removed at
//   Pos gave way to Inserted. The step
//   keeps the chunk objects themselves, so undoing a delete puts back the
//   very chunk that went (with everything below it, and everything that
//   refers to it by identity), and redoing it takes it out again;
// - an edit in place: the fields of Chunk changed; the step keeps a deep
//   copy of the fields before (and, once undone, of those after).
//
// A step is applied only to the tree as the step left it: a splice checks
// that the elements it inserted are still there by identity, an edit that
// the chunk's fields are still equal to what it made of them. A tree changed
// in a way the history did not see (a reload, say) makes Undo and Redo
// answer false, leave the tree alone and forget every step.
#pragma once

#include <vector>

#include "sys/sys_api.h"
#include "util/cont/util_array.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CUtilSnkChunk;

class vrk_CUtilSnkHistory {
 public:
  // How many steps are kept; the oldest go first.
  explicit vrk_CUtilSnkHistory(int MaxSteps = 500);
  ~vrk_CUtilSnkHistory();
  vrk_CUtilSnkHistory(const vrk_CUtilSnkHistory &) = delete;
  vrk_CUtilSnkHistory &operator=(const vrk_CUtilSnkHistory &) = delete;

  // Records a splice that was just made (the tree shows Inserted at Pos).
  // Removed and Inserted are the element chunks themselves, in order. Every
  // step that could be redone is forgotten.
  // WithPrev joins it to the step done last: one person's action of two
  // splices (a move within one file), taken back and done again as one,
  // under this step's label.
  void RecordSplice(const vrk_CUtilStr &Label, vrk_CUtilSnkChunk *Holder, const vrk_CUtilStr &FieldPath, int Pos,
                    const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Removed,
                    const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Inserted, bool WithPrev = false);
  // How many steps are done: what a later step compares with to tell that
  // nothing came between.
  int GetDoneCnt() const { return Done; }
  // Records an edit in place that was just made: Before is a copy of
  // Chunk's content from before it (the history keeps it, not a copy of it).
  // An edit that left the content as it was is no step.
  void RecordEdit(const vrk_CUtilStr &Label, vrk_CUtilSnkChunk *Chunk, const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Before);

  bool CanUndo() const { return Done > 0; }
  bool CanRedo() const;
  // The label of the step Undo (Redo) would take back (do again), or "".
  vrk_CUtilStr GetUndoLabel() const;
  vrk_CUtilStr GetRedoLabel() const;

  // Takes back the last step done. False: nothing to take back, or the tree
  // is not as the step left it (then every step is forgotten). Changed, when
  // not null, takes the chunk whose content or list changed.
  [[nodiscard]] bool Undo(vrk_CUtilSnkChunk **Changed = nullptr);
  // Does again the last step taken back; false as for Undo.
  [[nodiscard]] bool Redo(vrk_CUtilSnkChunk **Changed = nullptr);

  // Forgets every step (a reload, a close); where the content was saved is
  // no longer known.
  void Clear();
  // The content as it is now is what its file holds (it was read or saved).
  void MarkSaved() { SavedAt = Done; }
  // Undo and redo came back to where MarkSaved was called, through the steps
  // the history knows. Whether something else changed the content meanwhile
  // (the file's format, say) the history cannot tell.
  bool IsAtSaved() const { return SavedAt == Done; }
  int GetStepCnt() const;

 private:
  struct Step;
  void Push(Step &&NewStep);
  bool Apply(Step &S, bool Back);
  // Undoes or redoes the one step at Idx; false as for Undo.
  bool ApplyAt(int Idx, bool Back, vrk_CUtilSnkChunk **Changed);
  // The index of the last step of the action whose first step is at Idx.
  int ActionEnd(int Idx) const;

  std::vector<Step> Steps;
  int Done = 0;     // steps [0, Done) are done, [Done, end) taken back
  int SavedAt = 0;  // the Done of the saved content, or -1 when it cannot come back
  int MaxSteps;
};

VRK_API_END
