// "ilk_chunkeditor": a kind whose editor edits the values of a chunk's
// fields, nested chunks included, on a page of the host's editor book.
//
// Every string, integer and real value has a text control; edits stay
// pending until Apply writes them into the chunk in place (all or nothing)
// or Revert drops them. Controls are named "<path>#<value index>", the path
// being the field names from the chunk down, "/"-separated, with "[n]" after
// a field of several chunk values ("spawn/pos#1", "items[2]/kind#0"); the
// buttons are named "apply" and "revert", and a field's label bears its path
// ("spawn/pos").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/interf/gui_interf_ilk.h"
#include "gui/stdilk/gui_stdilk_page.h"
#include "util/snk/util_snkchunk.h"

class wxButton;
class wxFlexGridSizer;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;

class vrk_CGuiStdIlkChunkEditorIlk : public vrk_CGuiInterfIlk {
 public:
  static vrk_CGuiStdIlkChunkEditorIlk *Create();
  // Takes no keys.
  void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  // A new editor on a new page of the editor book; null without a book.
  vrk_CGuiInterfDep *IlkCreateEditor() override;

 private:
  vrk_CGuiStdIlkChunkEditorIlk();
  ~vrk_CGuiStdIlkChunkEditorIlk() override;

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
};

class vrk_CGuiStdIlkChunkEditor final : public vrk_CGuiStdIlkPage {
 public:
  // Values beyond this many get no control (the page says so).
  static constexpr int MaxValues = 500;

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
  // One step down from the chunk: a field and one of its values.
  struct Step {
    int FieldIdx;
    int ValIdx;
  };
  struct Row {
    std::vector<Step> Steps;  // down to the value itself
    std::string FieldName;
    int Type;
    std::uint32_t Line;
    std::uint32_t Col;
    vrk_CUtilStr Info;  // the field's place
    wxString Orig;      // what the control showed when the value was last shown
    wxTextCtrl *Ctrl;
    wxStaticText *Label;
    bool ReadOnly;
    bool Changed;
  };

  vrk_CGuiStdIlkChunkEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book);
  ~vrk_CGuiStdIlkChunkEditor() override;

  bool CommitPending() override;
  void DropPending() override;
  vrk_CUtilStr CalcLabel() override;
  void GetAskTexts(vrk_CUtilStr &Title, vrk_CUtilStr &Text) override;

  void ShowChunk();
  // One row: the field's label and a control per string, integer or real value.
  void AddRow(const vrk_CUtilSnkField *Field, const std::vector<Step> &Steps, int FieldIdx, const wxString &Label,
              int &Shown);
  // The field a row stands for, when the chunk still has it where the row
  // says, with a value of the row's type; null otherwise.
  vrk_CUtilSnkField *FindRowField(const Row &R) const;
  bool Apply();
  void Revert();
  void OnRowText(std::size_t Idx);
  void UpdateButtons();

  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  wxScrolledWindow *Fields = nullptr;
  wxFlexGridSizer *Grid = nullptr;
  wxButton *ApplyButton = nullptr;
  wxButton *RevertButton = nullptr;
  std::vector<Row> Rows;
  int ChangedCnt = 0;
  // The label of the field a place named last, shown in bold.
  wxStaticText *Marked = nullptr;
  // Controls are never destroyed from their own change event.
  bool InRowEvent = false;
  // An owner asked for consent may ask the editor to end its modifying.
  bool InApply = false;
};
