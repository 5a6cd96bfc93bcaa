// "ilk_chunkeditor" (a page kind, vrk_CGuiStdIlkPageIlk, that opens this
// editor): edits the values of a chunk's fields, nested chunks included, on
// a page of the host's editor book.
//
// Every string, integer and real value can be edited; edits stay pending
// until Apply (the button, or Enter in a value) writes them into the chunk
// in place (all or nothing) or Revert drops them. A value is checked as it
// is typed: a bad one is marked on its control, with the reason beside it,
// and Apply refuses while one is bad. Ctrl+Z undoes a value's edit and
// Ctrl+Y (or Ctrl+Shift+Z) redoes it; the history outlives Apply (an undone
// applied edit is pending again) and ends when the editor shows another
// chunk.
//
// A chunk of up to FormValues values is a form with a text control per
// value, named "<path>#<value index>", the path being the field names from
// the chunk down, "/"-separated, with "[n]" after a field of several chunk
// values ("spawn/pos#1", "items[2]/kind#0"); a field's label bears its path
// ("spawn/pos"), the reason of its bad values shows in "<path>:reason". A
// bigger chunk is a virtual list "values" (field, value, type) whose cost is
// by the rows shown; the selected value is edited in the control "value",
// with its reason in "value:reason". The buttons are named "apply" and
// "revert"; why the last Apply refused shows in "problem".
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/interf/gui_interf_ilk.h"
#include "gui/stdilk/gui_stdilk_page.h"
#include "util/snk/util_snkchunk.h"

class wxButton;
class wxFlexGridSizer;
class wxKeyEvent;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;
class vrk_CGuiStdIlkChunkValueList;

class vrk_CGuiStdIlkChunkEditor final : public vrk_CGuiStdIlkPage {
 public:
  // Up to this many values a chunk is a form of controls; beyond, a list.
  static constexpr int FormValues = 100;

  static vrk_CGuiStdIlkChunkEditor *Open(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book);

  // Applies pending edits first; false only when they could not be applied.
  bool DepPreventModify() override;
  // Applies pending edits.
  bool DepSaveDirty() override;
  // Shows Chunk (again); pending edits are dropped.
  void DepSetChunk(vrk_CUtilSnkChunk *NewChunk) override;
  // Selects the value of the field at or before the place, when the place
  // lies within the chunk.
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;

 private:
  friend class vrk_CGuiStdIlkChunkValueList;

  // A chunk within the shown one: the value of its parent's field it is.
  struct Sub {
    int Parent;  // -1: the shown chunk itself
    int FieldIdx;
    int ValIdx;
    bool operator==(const Sub &) const = default;
  };
  // A string, integer or real value of a field of a chunk.
  struct Row {
    int In;  // the chunk (an index of Subs)
    int FieldIdx;
    int ValIdx;
    int Type;
    bool operator==(const Row &) const = default;
  };
  // A value whose text differs from what the chunk holds.
  struct Pending {
    wxString Orig;  // the chunk's value as it was shown
    wxString Text;
    std::string FieldName;
    vrk_CUtilStr Info;  // the field's place
    wxString Reason;    // empty: the text is a good value of the row's type
  };
  struct Step {
    int RowIdx;
    wxString Before;
    wxString After;
  };
  // A field's line on the form.
  struct FormField {
    wxStaticText *Label;
    wxStaticText *Reason;
    std::vector<int> RowIdxs;
  };

  vrk_CGuiStdIlkChunkEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book);
  ~vrk_CGuiStdIlkChunkEditor() override;

  bool CommitPending() override;
  void DropPending() override;
  vrk_CUtilStr CalcLabel() override;
  void GetAskTexts(vrk_CUtilStr &Title, vrk_CUtilStr &Text) override;

  // The chunk's values in its own order; cheap, no text is made.
  void IndexChunk();
  // Indexes the chunk and drops what is pending, then builds the view.
  void ShowChunk();
  void BuildView();
  void BuildForm();
  void BuildList();
  // The chunk a Sub stands for and the field a row stands for, when the
  // chunk still has them; null otherwise.
  vrk_CUtilSnkChunk *FindSub(int SubIdx) const;
  vrk_CUtilSnkField *FindRowField(int RowIdx) const;
  // The field path as the page shows it ("items[2]/kind").
  wxString PathLabel(int SubIdx, const vrk_CUtilSnkField *Field) const;
  // A value as a person reads it: "intensity", "pos (2nd value)".
  wxString ShownName(int RowIdx) const;
  wxString ChunkText(int RowIdx, bool &ReadOnly) const;
  wxString RowText(int RowIdx) const;
  bool IsRowReadOnly(int RowIdx) const;
  static const char *TypeName(int Type);

  // A value's text changed, typed (From: the control it was typed in) or
  // by undo; Record adds it to the history.
  void SetRowText(int RowIdx, const wxString &Text, wxTextCtrl *From, bool Record);
  void ShowRowState(int RowIdx, wxTextCtrl *From);
  void ShowProblem(const wxString &Text);
  void Undo();
  void Redo();
  bool Apply();
  void Revert();
  void SelectListRow(int RowIdx);
  void ShowEditRow(int RowIdx);
  // Brings a value into view with the caret in it.
  void FocusRow(int RowIdx);
  void OnCharHook(wxKeyEvent &Event);
  void UpdateButtons();

  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  std::vector<Sub> Subs;
  std::vector<Row> Rows;
  std::unordered_map<int, Pending> Edits;
  int BadCnt = 0;
  std::vector<Step> UndoSteps;
  std::vector<Step> RedoSteps;
  // Typing on in the same value adds to the last step.
  bool Typing = false;
  // The chunk the history is of, and what it holds at the history's rows.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> HistoryOf;
  std::unordered_map<int, wxString> HistoryTexts;

  wxWindow *Body = nullptr;
  // The form: a control per row.
  wxScrolledWindow *Fields = nullptr;
  wxFlexGridSizer *Grid = nullptr;
  std::vector<wxTextCtrl *> Ctrls;
  std::vector<int> RowForm;
  std::vector<FormField> Form;
  // The list: the selected row is edited below it.
  vrk_CGuiStdIlkChunkValueList *List = nullptr;
  wxStaticText *EditName = nullptr;
  wxTextCtrl *EditBox = nullptr;
  wxStaticText *EditReason = nullptr;
  int EditRow = -1;

  wxStaticText *Problem = nullptr;
  wxButton *ApplyButton = nullptr;
  wxButton *RevertButton = nullptr;
  // The label of the field a place named last, shown in bold.
  wxStaticText *Marked = nullptr;
  // Controls are never destroyed from their own events: while one runs, a
  // new view waits for the event loop.
  int InCtrlEvent = 0;
  bool ViewQueued = false;
  // An owner asked for consent may ask the editor to end its modifying.
  bool InApply = false;
};
