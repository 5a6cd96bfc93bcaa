// "node_listchunk": a chunk whose array field holds a list of element
// chunks. Every element is a child item with a node of the element's kind;
// elements are created, copied, cut, pasted, deleted and renamed from the
// context menus. An optional editor edits the chunk as a whole.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "gui/stdnode/gui_stdnode_nodeutil.h"

class vrk_CGuiStdNodeListChunk : public vrk_CGuiInterfNode, public vrk_CGuiInterfOwn {
 public:
  static vrk_CGuiStdNodeListChunk *Create();

  void NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  void NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) override;

  void DepRefresh() override;
  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  // The open editor's unsaved state, for the host's unsaved mark.
  bool DepIsDirty() override;
  bool DepUpdateCurrent() override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepSetChunk(vrk_CUtilSnkChunk *NewChunk) override;
  void DepResetDirty() override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> DepGetRefChunk(const vrk_CUtilStr &Name) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;
  void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

  bool OwnWantModify(vrk_CGuiInterfDep *Dep) override;
  void OwnModified(vrk_CGuiInterfDep *Dep) override;
  void OwnMakeDirty(vrk_CGuiInterfDep *Dep) override;
  void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name) override;
  vrk_CUtilSnkHistory *OwnGetHistory(vrk_CGuiInterfDep *Dep) override;
  void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;
  vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep) override;
  vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) override;

 protected:
  vrk_CGuiStdNodeListChunk();
  // An open editor is not closed here: it lives under the host's arrangement.
  ~vrk_CGuiStdNodeListChunk() override;

 private:
  vrk_CUtilMsgHandler *GetMsgHandler() const;
  void BuildListIlk();
  bool EditorAllowsModify();
  void OpenEditor();
  void RefreshEditor();
  void UpdateLabel();
  void ShowCfg();

  // The array field, looked up afresh each time it is needed; null when
  // there is none (an empty list).
  vrk_CUtilSnkField *GetArrayField();
  // What changed in the field since the last synchronisation, when the
  // list knows it: its own command inserted or deleted one element, or a
  // child reported a change of its own element. Chunk names the element
  // (inserted, deleted or changed); it is compared, never followed.
  enum EditKind { EditNone, EditInsert, EditDelete, EditChanged };
  struct Edit {
    EditKind Kind = EditNone;
    int Idx = -1;
    vrk_CUtilSnkChunk *Chunk = nullptr;
  };
  // Brings the child items in line with the elements: unchanged elements
  // keep their nodes, the others are closed and made anew. A known edit
  // costs what it touches; anything else compares the whole list.
  void SyncChildren(vrk_CGuiInterfDep *Exempt);
  // False when the field does not show exactly the edit: then nothing was done.
  bool SyncByEdit(const Edit &Done, vrk_CGuiInterfDep *Exempt);
  void SyncChildrenOnce(vrk_CGuiInterfDep *Exempt);
  void RemoveAllChildren();
  // Gives the item a new node for the element (none without a kind).
  // Puts a new node for the element at Idx (its record already in Elems) on
  // its item.
  void AttachElemNode(int Idx, const wxTreeItemId &ChildItemId, vrk_CUtilSnkChunk *ElemChunk);
  // The index and kind of the element a child dependent stands for.
  int IdxOfDep(vrk_CGuiInterfDep *Dep);
  vrk_CGuiInterfIlk *IlkOfDep(vrk_CGuiInterfDep *Dep, int Idx);
  // The kept child at Idx stands for ElemChunk from now on.
  void FollowElem(int Idx, vrk_CUtilSnkChunk *ElemChunk);
  void UpdateHasChildren();
  // The kind of the element at Idx, or null.
  vrk_CGuiInterfIlk *GetElemIlk(int Idx);
  vrk_CUtilStr GetElemName(int Idx);
  // A private copy of the element at Idx (a valid index).
  vrk_CUtilPtr<vrk_CUtilSnkChunk> CopyOfElem(int Idx);
  int FindElemByName(const vrk_CUtilStr &Name);
  // The kind at Idx of the list kind's kinds, or null.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> GetSubIlk(int Idx);
  void BuildNewSubmenu(wxMenu *Menu, int FirstCmdId, const char *TitleKey);

  // Inserts a copy of ElemChunk at Pos and answers the element inserted
  // (borrowed), or null when nothing was inserted.
  vrk_CUtilSnkChunk *InsertElem(int Pos, vrk_CUtilSnkChunk *ElemChunk);
  // Records in the file's history that the elements Inserted took the place
  // of Removed at Pos, joined to the drop recorded just before in the same
  // history when AfterDrop; answers the history (null: none, or nothing to
  // record).
  vrk_CUtilSnkHistory *RecordSplice(const char *StepKey, const char *StepDefault, int Pos,
                                    const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Removed,
                                    const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Inserted, bool AfterDrop = false);
  // NewElem and PasteElems expect the list's editor to have allowed the change.
  void NewElem(int Pos, vrk_CGuiInterfIlk *Ilk);
  // Asks the list's editor and the element's own dependent first; then
  // deletes the element, found again by its dependent.
  void DeleteElem(const vrk_CUtilEyePtr<vrk_CGuiInterfDep> &DepRef, bool IsCut = false);
  // The questions of a delete or cut: the list's editor, then the element's
  // own dependent. False: the element stays (a gone one is reported).
  bool MayTakeElem(const vrk_CUtilEyePtr<vrk_CGuiInterfDep> &DepRef);
  // Takes out the dependent's element, wherever the field has it by now,
  // and records the step; no question.
  // AfterDrop: the element left for a drop; in the file it was dropped in,
  // the two make one step.
  void TakeElem(const vrk_CUtilEyePtr<vrk_CGuiInterfDep> &DepRef, const char *StepKey, const char *StepDefault,
                bool AfterDrop = false);
  // The index of Dep's element, or -1 (a dependent without an element, or null).
  int FindElemOfDep(vrk_CGuiInterfDep *Dep);
  // A command's element went while the person answered a question.
  void GoneReport();
  void CopyElem(int Idx);
  // From the clipboard, or (FromDrag) from the drag's store, which is
  // emptied once all of it is in.
  void PasteElems(int Pos, bool FromDrag = false);
  void RenameSelf();
  // Reports an own change upwards: children and editor first, then the owner.
  void ReportOwnChange();

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  vrk_CUtilStr CfgInfo;
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> OwnRef;
  vrk_CGuiStdNodeBoundItem Bound;
  vrk_CUtilStr ListIlkName;
  vrk_CUtilStr ListIlkInfo;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> ListIlk;
  vrk_CGuiStdNodeEditorDesc EditorDesc;
  vrk_CUtilStr EditorIlkInfo;
  vrk_CUtilStr EditorIlkIdent;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> EditorIlkParam;
  vrk_CGuiStdNodeEditorSlot Editor;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> EditorIlk;
  vrk_CUtilStr ArrayFieldPath;
  // One record per child item, in child order: the live element it stands
  // for (held, so its address names it) and a sum of the element's content
  // when the child was last brought in line, which tells a change in place
  // without keeping a copy of every element.
  struct ElemRec {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
    std::uint64_t Sum = 0;
  };
  // A deque: an element taken from or put at either end moves no others, so
  // an edit at the start of a long list costs what one at its end does.
  class ElemRecs {
   public:
    int GetCnt() const { return static_cast<int>(Recs.size()); }
    bool IsValidIdx(int Idx) const { return Idx >= 0 && Idx < GetCnt(); }
    ElemRec &FetchAt(int Idx) { return Recs.at(static_cast<std::size_t>(Idx)); }
    void SetAt(int Idx, ElemRec Rec) { FetchAt(Idx) = std::move(Rec); }
    void InsertAt(int Idx, ElemRec Rec) { Recs.insert(Recs.begin() + Idx, std::move(Rec)); }
    void DeleteAt(int Idx) { Recs.erase(Recs.begin() + Idx); }
    void DeleteAll() { Recs.clear(); }

   private:
    std::deque<ElemRec> Recs;
  };
  ElemRecs Elems;
  // The element whose new node is being given its chunk, while that lasts.
  struct AttachingElem {
    vrk_CGuiInterfDep *Dep = nullptr;
    int Idx = -1;
    vrk_CGuiInterfIlk *Ilk = nullptr;
  };
  AttachingElem Attaching;
  Edit LastEdit;
  bool Syncing = false;
  bool SyncAgain = false;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
};
