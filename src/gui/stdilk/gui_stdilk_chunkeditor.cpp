/*
 * Edits the string, integer and real values of a chunk and its nested chunks as text. IndexChunk
 * flattens the chunk into Rows and Subs, which hold indexes, and FindRowField turns a row back
 * into its field when it is needed. BuildView shows few rows as a form and many as a virtual list
 * with one edit box. Typed, undone and reverted texts pass through SetRowText into Edits, and the
 * chunk stays untouched until Apply has checked them and asked the owner. ShowChunk resets this
 * state, and puts off the new controls while InCtrlEvent says that a handler is running.
 */
#include "gui/stdilk/gui_stdilk_chunkeditor.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "gui/interf/gui_interf_wxstr.h"
#include "gui/stdilk/gui_stdilk_module.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkwork.h"
#include "util/text/util_textstreampos.h"

namespace {

constexpr const char *Src = "gui/stdilk/gui_stdilk_chunkeditor";

// A string goes into a control as it is only when the control can give it
// back unchanged: valid UTF-8 without control characters. Anything else is
// shown escaped and cannot be edited.
wxString StrText(std::string_view Val, bool &ReadOnly) {
  bool HasCtrl = false;
  for (unsigned char C : Val) HasCtrl = HasCtrl || C < 0x20 || C == 0x7f;
  wxString Text = wxString::FromUTF8(Val.data(), Val.size());
  // FromUTF8 answers bytes it cannot convert with an empty string, so an empty result from a value
  // that has bytes means invalid UTF-8.
  bool Valid = Val.empty() || !Text.empty();
  ReadOnly = HasCtrl || !Valid;
  if (!ReadOnly) return Text;
  std::string Shown;
  static const char Hex[] = "0123456789abcdef";
  for (unsigned char C : Val) {
    // Doubled, so that a backslash followed by the letter n looks different from an escaped line
    // break.
    if (C == '\\') {
      Shown += "\\\\";
    } else if (C == '\n') {
      Shown += "\\n";
    } else if (C == '\t') {
      Shown += "\\t";
    } else if (C < 0x20 || C == 0x7f || (!Valid && C >= 0x80)) {
      // Byte 0x1b becomes \x1b: the high half picks Hex[1], the low half Hex[11]. Bytes from 0x80
      // up are escaped only in invalid text, which makes it pure ASCII for the conversion below;
      // valid text keeps its letters readable.
      Shown += "\\x";
      Shown += Hex[C >> 4];
      Shown += Hex[C & 15];
    } else {
      Shown += static_cast<char>(C);
    }
  }
  return wxString::FromUTF8(Shown.data(), Shown.size());
}

// The shortest text that reads back to the same double, and always reads
// as a real: 12.0 keeps its point, so it never looks like the integer 12.
std::string RealText(double Val) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // the error code needs no look.
  char Buf[64];
  std::to_chars_result Res = std::to_chars(Buf, Buf + sizeof Buf, Val);
  std::string Text(Buf, static_cast<std::size_t>(Res.ptr - Buf));
  // 1e+20 already reads as a real by its exponent, and infinity and NaN must not get a point.
  if (std::isfinite(Val) && Text.find_first_of(".e") == std::string::npos) Text += ".0";
  return Text;
}

wxString ValueText(const vrk_CUtilSnkField *Field, int ValIdx, bool &ReadOnly) {
  ReadOnly = false;
  switch (Field->GetValType(ValIdx)) {
    case vrk_UtilSnkValStr:
      return StrText(Field->GetStrViewAt(ValIdx), ReadOnly);
    case vrk_UtilSnkValInt:
      return wxString::FromUTF8(std::to_string(Field->GetIntAt(ValIdx)));
    case vrk_UtilSnkValReal:
      return wxString::FromUTF8(RealText(Field->GetRealAt(ValIdx)));
    default:
      // A value of another type, such as a nested chunk, has no text of its own; IndexChunk makes
      // no row for it.
      ReadOnly = true;
      return wxString();
  }
}

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
  // from_chars refuses a leading plus, so one is taken off: "+5" reads as 5. "+-5" and a lone "+"
  // keep theirs and are refused.
  if (Text.size() > 1 && Text.front() == '+' && Text[1] != '-') Text.remove_prefix(1);
  return Text;
}

// Reads the whole text as one number, apart from blanks around it. "12x" is invalid although Out
// is already 12 by then, so a caller that needs to know must look at the result and not at Out.
template <typename T>
std::errc ParseNumber(std::string_view Text, T &Out) {
  Text = Trimmed(Text);
  if (Text.empty()) return std::errc::invalid_argument;
  std::from_chars_result Res = std::from_chars(Text.data(), Text.data() + Text.size(), Out);
  if (Res.ec != std::errc()) return Res.ec;
  return Res.ptr == Text.data() + Text.size() ? std::errc() : std::errc::invalid_argument;
}

// Why Text is no value of the type; empty when it is one.
wxString CheckText(int Type, const wxString &Text) {
  std::string Std = Text.utf8_string();
  wxString Quoted = "\"" + Text + "\"";
  if (Type == vrk_UtilSnkValInt) {
    std::int64_t Int = 0;
    std::errc Err = ParseNumber(Std, Int);
    if (Err == std::errc()) return wxString();
    if (Trimmed(Std).empty()) return "An integer is needed here.";
    if (Err == std::errc::result_out_of_range) return Quoted + " is too large for an integer.";
    // "1.5" stops the integer reader at the point but reads as a real, so it gets the message that
    // tells the person what is wrong with it.
    double Real = 0;
    if (ParseNumber(Std, Real) == std::errc()) return Quoted + " is not an integer: this value holds whole numbers.";
    return Quoted + " is not an integer.";
  }
  if (Type == vrk_UtilSnkValReal) {
    double Real = 0;
    std::errc Err = ParseNumber(Std, Real);
    if (Err == std::errc()) return wxString();
    if (Trimmed(Std).empty()) return "A real number is needed here.";
    if (Err == std::errc::result_out_of_range) return Quoted + " is out of the range of a real number.";
    if (Std.find(',') != std::string::npos) return Quoted + " is not a real number: the decimal mark is a point.";
    return Quoted + " is not a real number.";
  }
  // A string takes any text, so a row of that type never gets a reason.
  return wxString();
}

// 11 to 13 keep "th" in every hundred: 112 gives "112th", while 22 gives "22nd" and 101 gives
// "101st".
wxString Ordinal(int N) {
  const char *Suffix = "th";
  if (N % 100 < 11 || N % 100 > 13) {
    if (N % 10 == 1) Suffix = "st";
    if (N % 10 == 2) Suffix = "nd";
    if (N % 10 == 3) Suffix = "rd";
  }
  return wxString::Format("%d%s", N, Suffix);
}

// ShowRowState compares a control's background with this colour to learn whether it is marked
// already, so marking and testing must use the same one.
const wxColour &BadColour() {
  static const wxColour Colour(255, 204, 204);
  return Colour;
}

}  // namespace

// The values of a big chunk: the list asks for the rows it shows, so its
// cost is by what is on the screen, not by the size of the chunk.
class vrk_CGuiStdIlkChunkValueList : public wxListCtrl {
 public:
  vrk_CGuiStdIlkChunkValueList(wxWindow *Parent, vrk_CGuiStdIlkChunkEditor *Owner)
      : wxListCtrl(Parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL,
                   wxDefaultValidator, "values"),
        Editor(Owner) {
    BadAttr.SetBackgroundColour(BadColour());
    EditedAttr.SetFont(GetFont().Bold());
  }

  wxString OnGetItemText(long Item, long Col) const override {
    // The list may ask for a row after the editor has replaced its Rows, so the index is checked
    // against their present number.
    if (Item < 0 || static_cast<std::size_t>(Item) >= Editor->Rows.size()) return wxString();
    int Idx = static_cast<int>(Item);
    if (Col == 0) return Editor->ShownName(Idx);
    if (Col == 1) return Editor->RowText(Idx);
    return wxString::FromUTF8(vrk_CGuiStdIlkChunkEditor::TypeName(Editor->Rows[Idx].Type));
  }

  // Null means the list's usual look; a bad value is coloured, another pending one is bold. The
  // list gets a pointer, so the attributes are members that outlive the call, and mutable because
  // the method is const.
  wxItemAttr *OnGetItemAttr(long Item) const override {
    auto It = Editor->Edits.find(static_cast<int>(Item));
    if (It == Editor->Edits.end()) return nullptr;
    return It->second.Reason.empty() ? &EditedAttr : &BadAttr;
  }

 private:
  vrk_CGuiStdIlkChunkEditor *Editor;
  mutable wxItemAttr BadAttr;
  mutable wxItemAttr EditedAttr;
};

// The page joins the book only after its constructor is through, when it has its buttons and an
// empty view.
vrk_CGuiStdIlkChunkEditor *vrk_CGuiStdIlkChunkEditor::Open(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book) {
  auto *Editor = new vrk_CGuiStdIlkChunkEditor(Env, Book);
  Editor->AddToBook(Book);
  return Editor;
}

vrk_CGuiStdIlkChunkEditor::vrk_CGuiStdIlkChunkEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book)
    : vrk_CGuiStdIlkPage(Env, Book, "ilk_chunkeditor") {
  auto *Main = new wxBoxSizer(wxVERTICAL);
  auto *Buttons = new wxBoxSizer(wxHORIZONTAL);
  Problem =
      new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE, "problem");
  Problem->SetForegroundColour(wxColour(176, 0, 0));
  ApplyButton = new wxButton(this, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "btn_apply", "Apply")),
                             wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "apply");
  RevertButton =
      new wxButton(this, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "btn_revert", "Revert")),
                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "revert");
  Buttons->Add(Problem, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
  Buttons->Add(ApplyButton, 0, wxALL, 4);
  Buttons->Add(RevertButton, 0, wxALL, 4);
  // The body (form or list) goes first, once a chunk is shown.
  Main->Add(Buttons, 0, wxEXPAND);
  SetSizer(Main);
  ApplyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Apply(); });
  RevertButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Revert(); });
  // The hook sees a key before the focused control does, so Ctrl+Z works on the editor's history
  // and not on the text control's own undo.
  Bind(wxEVT_CHAR_HOOK, &vrk_CGuiStdIlkChunkEditor::OnCharHook, this);
  // Without a chunk there are no rows, which gives an empty form: Body exists from the start.
  ShowChunk();
}

vrk_CGuiStdIlkChunkEditor::~vrk_CGuiStdIlkChunkEditor() { EyeNotifDisconnect(); }

// The owner's label goes first; without an owner, or when it gives an empty one, the general text
// is used.
vrk_CUtilStr vrk_CGuiStdIlkChunkEditor::CalcLabel() {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  vrk_CUtilStr Label =
      Own != nullptr ? Own->OwnGetDepLabel(this, /*WithDesc=*/false, /*WithMarks=*/false) : vrk_CUtilStr();
  if (!Label.IsEmpty()) return Label;
  return vrk_GuiStdIlkText(EnvRef.Get(), "editor_chunk_label", "Chunk");
}

// The name is put in after the text is looked up, so a translation can place [name] where its
// sentence needs it.
void vrk_CGuiStdIlkChunkEditor::GetAskTexts(vrk_CUtilStr &Title, vrk_CUtilStr &Text) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  Title = vrk_GuiStdIlkText(Env, "dlg_unapplied_title", "Unapplied changes");
  vrk_CUtilStrBuf Buf(vrk_GuiStdIlkText(Env, "dlg_unapplied_text", "Apply the changes to \"[name]\"?"));
  Buf.Replace("[name]", CalcLabel());
  Text = Buf.GetStr();
}

bool vrk_CGuiStdIlkChunkEditor::CommitPending() { return Apply(); }

void vrk_CGuiStdIlkChunkEditor::DropPending() { Revert(); }

bool vrk_CGuiStdIlkChunkEditor::DepPreventModify() { return Apply(); }

bool vrk_CGuiStdIlkChunkEditor::DepSaveDirty() { return Apply(); }

// Chunk is set first because the calls below read it. Pending edits are dropped without a
// question: a caller that wants them must commit before.
void vrk_CGuiStdIlkChunkEditor::DepSetChunk(vrk_CUtilSnkChunk *NewChunk) {
  Chunk = NewChunk;
  UpdateLabel();
  ShowChunk();
}

const char *vrk_CGuiStdIlkChunkEditor::TypeName(int Type) {
  if (Type == vrk_UtilSnkValInt) return "integer";
  if (Type == vrk_UtilSnkValReal) return "real";
  return "string";
}

void vrk_CGuiStdIlkChunkEditor::IndexChunk() {
  Subs.clear();
  Rows.clear();
  if (!Chunk) return;
  // Depth first in the chunk's own order, with a stack of its own: a chunk
  // of any depth is indexed without deep recursion.
  struct Item {
    const vrk_CUtilSnkChunk *In;
    int SubIdx;
    int FieldIdx;  // -1: every field of the chunk
  };
  std::vector<Item> Stack{{Chunk.Get(), -1, -1}};
  while (!Stack.empty()) {
    Item Top = Stack.back();
    Stack.pop_back();
    if (Top.FieldIdx < 0) {
      // Pushed from the last to the first, so that the first field is popped first.
      for (int Idx = Top.In->GetFieldCnt() - 1; Idx >= 0; --Idx) Stack.push_back({Top.In, Top.SubIdx, Idx});
      continue;
    }
    const vrk_CUtilSnkField *Field = Top.In->GetFieldAt(Top.FieldIdx);
    int Cnt = Field->GetValCnt();
    // All plain values of a field get their rows before any nested chunk is entered, which keeps
    // these rows together. A field holding 5, a chunk and 7 gives rows for values 0 and 2, then
    // those of the chunk.
    for (int Val = 0; Val < Cnt; ++Val) {
      int Type = Field->GetValType(Val);
      if (Type == vrk_UtilSnkValStr || Type == vrk_UtilSnkValInt || Type == vrk_UtilSnkValReal)
        Rows.push_back({Top.SubIdx, Top.FieldIdx, Val, Type});
    }
    // Also backwards, for the stack's sake: of two chunks in one field, value 1 becomes sub 0 and
    // value 0 becomes sub 1, yet value 0 is popped and indexed first. A parent is entered before
    // its children, so a chain of parents always ends at -1, the outer chunk.
    for (int Val = Cnt - 1; Val >= 0; --Val) {
      const vrk_CUtilSnkChunk *In = Field->GetChunkAt(Val);
      if (In == nullptr) continue;
      Subs.push_back({Top.SubIdx, Top.FieldIdx, Val});
      Stack.push_back({In, static_cast<int>(Subs.size()) - 1, -1});
    }
  }
}

// Climbs from the sub to the outer chunk, then walks that chain backwards down the chunk as it is
// now. If sub 4 lies in sub 1, Chain is 4, 1 and the walk takes 1, then 4. A SubIdx of -1 gives
// the outer chunk itself; null means that a level on the way is gone.
vrk_CUtilSnkChunk *vrk_CGuiStdIlkChunkEditor::FindSub(int SubIdx) const {
  if (!Chunk) return nullptr;
  std::vector<int> Chain;
  for (int At = SubIdx; At >= 0 && static_cast<std::size_t>(At) < Subs.size(); At = Subs[At].Parent)
    Chain.push_back(At);
  vrk_CUtilSnkChunk *Level = Chunk.Get();
  for (auto It = Chain.rbegin(); It != Chain.rend() && Level != nullptr; ++It) {
    vrk_CUtilSnkField *Field = Level->GetFieldAt(Subs[*It].FieldIdx);
    Level = Field != nullptr ? Field->GetChunkAt(Subs[*It].ValIdx) : nullptr;
  }
  return Level;
}

vrk_CUtilSnkField *vrk_CGuiStdIlkChunkEditor::FindRowField(int RowIdx) const {
  if (RowIdx < 0 || static_cast<std::size_t>(RowIdx) >= Rows.size()) return nullptr;
  const Row &R = Rows[RowIdx];
  vrk_CUtilSnkChunk *In = FindSub(R.In);
  vrk_CUtilSnkField *Field = In != nullptr ? In->GetFieldAt(R.FieldIdx) : nullptr;
  // The type check catches a value that was replaced by one of another type since the indexing. A
  // different field of the same type still passes, which is why Apply compares the field's name
  // too.
  return Field != nullptr && Field->GetValType(R.ValIdx) == R.Type ? Field : nullptr;
}

// Gives a path such as "layer[2]/size". The index counts from 0 and appears only where the field
// has several values. With a null Field the path ends in its last slash.
wxString vrk_CGuiStdIlkChunkEditor::PathLabel(int SubIdx, const vrk_CUtilSnkField *Field) const {
  std::vector<int> Chain;
  for (int At = SubIdx; At >= 0 && static_cast<std::size_t>(At) < Subs.size(); At = Subs[At].Parent)
    Chain.push_back(At);
  wxString Label;
  const vrk_CUtilSnkChunk *Level = Chunk.Get();
  for (auto It = Chain.rbegin(); It != Chain.rend() && Level != nullptr; ++It) {
    const vrk_CUtilSnkField *Up = Level->GetFieldAt(Subs[*It].FieldIdx);
    if (Up == nullptr) break;
    std::string_view Name = Up->GetNameView();
    Label += wxString::FromUTF8(Name.data(), Name.size());
    if (Up->GetValCnt() > 1) Label += wxString::Format("[%d]", Subs[*It].ValIdx);
    Label += "/";
    Level = Up->GetChunkAt(Subs[*It].ValIdx);
  }
  if (Field != nullptr) {
    std::string_view Name = Field->GetNameView();
    Label += wxString::FromUTF8(Name.data(), Name.size());
  }
  return Label;
}

wxString vrk_CGuiStdIlkChunkEditor::ShownName(int RowIdx) const {
  const vrk_CUtilSnkField *Field = FindRowField(RowIdx);
  if (Field == nullptr) return wxString();
  wxString Name = PathLabel(Rows[RowIdx].In, Field);
  // Counted from 1 here, unlike the index in a path: ValIdx 1 shows as "(2nd value)".
  if (Field->GetValCnt() > 1) Name += " (" + Ordinal(Rows[RowIdx].ValIdx + 1) + " value)";
  return Name;
}

wxString vrk_CGuiStdIlkChunkEditor::ChunkText(int RowIdx, bool &ReadOnly) const {
  const vrk_CUtilSnkField *Field = FindRowField(RowIdx);
  // Stands when the row has no field any more: there is nothing to edit then. Otherwise ValueText
  // decides.
  ReadOnly = true;
  return Field != nullptr ? ValueText(Field, Rows[RowIdx].ValIdx, ReadOnly) : wxString();
}

// A pending text hides what the chunk holds. ShowRowState and the list take their texts from here,
// so Edits must be up to date before they are refreshed.
wxString vrk_CGuiStdIlkChunkEditor::RowText(int RowIdx) const {
  auto It = Edits.find(RowIdx);
  if (It != Edits.end()) return It->second.Text;
  bool ReadOnly = false;
  return ChunkText(RowIdx, ReadOnly);
}

bool vrk_CGuiStdIlkChunkEditor::IsRowReadOnly(int RowIdx) const {
  bool ReadOnly = true;
  ChunkText(RowIdx, ReadOnly);
  return ReadOnly;
}

void vrk_CGuiStdIlkChunkEditor::ShowChunk() {
  // A new chunk, or one whose values moved, ends the history; the same
  // values shown again (after an apply, say) keep it.
  std::vector<Sub> OldSubs = std::move(Subs);
  std::vector<Row> OldRows = std::move(Rows);
  IndexChunk();
  // The chunk must be the very same one and its rows must have the same layout, because steps name
  // their value by row number alone.
  bool Keep = HistoryOf == Chunk && OldSubs == Subs && OldRows == Rows;
  // Elements of one shape may have moved: the values the history knows
  // must still be where it knows them.
  for (auto It = HistoryTexts.begin(); Keep && It != HistoryTexts.end(); ++It) {
    bool ReadOnly = false;
    Keep = ChunkText(It->first, ReadOnly) == It->second;
  }
  if (!Keep) {
    UndoSteps.clear();
    RedoSteps.clear();
    HistoryTexts.clear();
  }
  HistoryOf = Chunk;
  // Row numbers may mean other values from here on, so all that is stored by row goes. With Ctrls
  // empty and EditRow at -1, late events of the old controls find no row and are ignored.
  Edits.clear();
  BadCnt = 0;
  Typing = false;
  Marked = nullptr;
  EditRow = -1;
  Ctrls.clear();
  RowForm.clear();
  Form.clear();
  ShowProblem(wxString());
  UpdateButtons();
  SetDirty(false);
  // Controls are never destroyed from their own events: the old ones show
  // nothing of the new rows meanwhile.
  if (InCtrlEvent > 0) {
    if (List != nullptr) List->SetItemCount(0);
    if (!ViewQueued)
      CallAfter([this] {
        // Runs from the event loop, after the handler has returned. BuildView reads Rows as they
        // are then, so several calls during one event share this rebuild.
        ViewQueued = false;
        BuildView();
      });
    ViewQueued = true;
    return;
  }
  BuildView();
}

void vrk_CGuiStdIlkChunkEditor::BuildView() {
  Freeze();
  if (Body != nullptr) {
    GetSizer()->Detach(Body);
    // The controls inside Body go with it, so every pointer to one of them is cleared before a new
    // view is built.
    Body->Destroy();
  }
  Body = nullptr;
  Fields = nullptr;
  Grid = nullptr;
  List = nullptr;
  EditName = nullptr;
  EditBox = nullptr;
  EditReason = nullptr;
  Ctrls.clear();
  RowForm.clear();
  Form.clear();
  Marked = nullptr;
  EditRow = -1;
  // A form costs several controls for each field, so it is kept to FormValues rows; the list costs
  // the same few controls for any number.
  if (Rows.size() <= static_cast<std::size_t>(FormValues)) {
    BuildForm();
  } else {
    BuildList();
  }
  GetSizer()->Insert(0, Body, 1, wxEXPAND | wxALL, 4);
  Layout();
  Thaw();
}

void vrk_CGuiStdIlkChunkEditor::BuildForm() {
  Fields = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "fields");
  Fields->SetScrollRate(0, 10);
  Body = Fields;
  Grid = new wxFlexGridSizer(3, 4, 8);
  Grid->AddGrowableCol(1, 1);
  Fields->SetSizer(Grid);
  // Both run parallel to Rows: Ctrls holds a row's text control, RowForm the line of Form it
  // stands on. Several rows share a line when their field has several values.
  Ctrls.assign(Rows.size(), nullptr);
  RowForm.assign(Rows.size(), -1);
  wxColour Dim = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  for (std::size_t First = 0; First < Rows.size();) {
    // The rows of one field lie next to each other.
    std::size_t End = First;
    while (End < Rows.size() && Rows[End].In == Rows[First].In && Rows[End].FieldIdx == Rows[First].FieldIdx) ++End;
    const vrk_CUtilSnkField *Field = FindRowField(static_cast<int>(First));
    wxString Path = PathLabel(Rows[First].In, Field);
    auto *Label = new wxStaticText(Fields, wxID_ANY, Path, wxDefaultPosition, wxDefaultSize, 0, Path);
    auto *Values = new wxBoxSizer(wxHORIZONTAL);
    std::vector<std::string> Types;
    FormField Line{Label, nullptr, {}};
    for (std::size_t Idx = First; Idx < End; ++Idx) {
      int RowIdx = static_cast<int>(Idx);
      bool ReadOnly = false;
      wxString Text = ChunkText(RowIdx, ReadOnly);
      wxString Name = Path + wxString::Format("#%d", Rows[Idx].ValIdx);
      // Without wxTE_PROCESS_ENTER the control would not send the Enter event that applies the
      // edits.
      auto *Ctrl = new wxTextCtrl(Fields, wxID_ANY, Text, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                                  wxDefaultValidator, Name);
      if (ReadOnly) Ctrl->SetEditable(false);
      Ctrl->SetToolTip(wxString::FromUTF8(TypeName(Rows[Idx].Type)));
      // Bound after the control has its text, so filling it does not count as an edit.
      Ctrl->Bind(wxEVT_TEXT, [this, RowIdx, Ctrl](wxCommandEvent &) {
        // A control that was replaced may still send events, and its row number may then belong to
        // another value. Only the control now registered for the row is heard.
        if (static_cast<std::size_t>(RowIdx) >= Ctrls.size() || Ctrls[RowIdx] != Ctrl) return;
        // A counter and not a flag, since handlers can nest. While it is above zero ShowChunk
        // leaves this control alive.
        ++InCtrlEvent;
        SetRowText(RowIdx, Ctrl->GetValue(), Ctrl, true);
        --InCtrlEvent;
      });
      Ctrl->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) {
        ++InCtrlEvent;
        Apply();
        --InCtrlEvent;
      });
      Ctrls[Idx] = Ctrl;
      // Line is added to Form only after this loop, so the present size is the index it will get.
      RowForm[Idx] = static_cast<int>(Form.size());
      Line.RowIdxs.push_back(RowIdx);
      std::string Type = TypeName(Rows[Idx].Type);
      // Each type is named once, in the order met: an integer and two reals give "integer, real".
      if (std::find(Types.begin(), Types.end(), Type) == Types.end()) Types.push_back(Type);
      Values->Add(Ctrl, 1, wxEXPAND | wxRIGHT, 4);
    }
    std::string TypeText;
    for (const std::string &Type : Types) TypeText += (TypeText.empty() ? "" : ", ") + Type;
    auto *TypeLabel = new wxStaticText(Fields, wxID_ANY, wxString::FromUTF8(TypeText));
    TypeLabel->SetForegroundColour(Dim);
    // The reason of a bad value shows under the values; it is made hidden,
    // so the field's line keeps its height until a value is bad.
    auto *Column = new wxBoxSizer(wxVERTICAL);
    Column->Add(Values, 0, wxEXPAND);
    Line.Reason = new wxStaticText(Fields, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, Path + ":reason");
    TypeLabel->SetName(Path + ":type");
    Line.Reason->SetForegroundColour(wxColour(176, 0, 0));
    Line.Reason->Hide();
    Column->Add(Line.Reason, 0, wxTOP, 2);
    Grid->Add(Label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    Grid->Add(Column, 1, wxEXPAND | wxALL, 2);
    Grid->Add(TypeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    Form.push_back(std::move(Line));
    First = End;
  }
  // The scrolled area takes the size of its content, without which the scroll bar would not match
  // it.
  Fields->FitInside();
}

void vrk_CGuiStdIlkChunkEditor::BuildList() {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  auto *Panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "fields");
  Body = Panel;
  auto *Sizer = new wxBoxSizer(wxVERTICAL);
  List = new vrk_CGuiStdIlkChunkValueList(Panel, this);
  List->AppendColumn(vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "col_field", "Field")), wxLIST_FORMAT_LEFT,
                     FromDIP(220));
  List->AppendColumn(vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "col_value", "Value")), wxLIST_FORMAT_LEFT,
                     FromDIP(200));
  List->AppendColumn(vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "col_type", "Type")), wxLIST_FORMAT_LEFT,
                     FromDIP(80));
  // Only the number of rows is handed over; the list fetches texts and looks through OnGetItemText
  // and OnGetItemAttr.
  List->SetItemCount(static_cast<long>(Rows.size()));
  Sizer->Add(List, 1, wxEXPAND);
  auto *Edit = new wxBoxSizer(wxHORIZONTAL);
  EditName = new wxStaticText(Panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "value:name");
  EditBox = new wxTextCtrl(Panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                           wxDefaultValidator, "value");
  // No row is chosen yet; ShowEditRow unlocks the box for a value that can be edited.
  EditBox->SetEditable(false);
  Edit->Add(EditName, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  Edit->Add(EditBox, 1, wxEXPAND);
  Sizer->Add(Edit, 0, wxEXPAND | wxTOP, 4);
  EditReason = new wxStaticText(Panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "value:reason");
  EditReason->SetForegroundColour(wxColour(176, 0, 0));
  Sizer->Add(EditReason, 0, wxEXPAND | wxTOP, 2);
  Panel->SetSizer(Sizer);
  List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent &Event) {
    if (Event.GetIndex() >= 0 && static_cast<std::size_t>(Event.GetIndex()) < Rows.size())
      ShowEditRow(static_cast<int>(Event.GetIndex()));
  });
  // Enter or a double click on a row goes to its value.
  List->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent &) {
    if (EditBox != nullptr && EditRow >= 0) {
      EditBox->SetFocus();
      EditBox->SelectAll();
    }
  });
  EditBox->Bind(wxEVT_TEXT, [this](wxCommandEvent &) {
    // EditRow is -1 until a row is chosen and again after ShowChunk, so text in the box belongs to
    // no value then.
    if (EditRow < 0 || EditBox == nullptr) return;
    ++InCtrlEvent;
    SetRowText(EditRow, EditBox->GetValue(), EditBox, true);
    --InCtrlEvent;
  });
  EditBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) {
    ++InCtrlEvent;
    Apply();
    --InCtrlEvent;
  });
}

void vrk_CGuiStdIlkChunkEditor::ShowEditRow(int RowIdx) {
  if (EditBox == nullptr) return;
  // Set before ShowRowState, which takes the box for the row's control only when EditRow names
  // that row.
  EditRow = RowIdx;
  EditName->SetLabel(ShownName(RowIdx));
  // ChangeValue sends no text event, unlike SetValue, so showing a row is not taken for typing.
  EditBox->ChangeValue(RowText(RowIdx));
  EditBox->SetEditable(!IsRowReadOnly(RowIdx));
  EditBox->SetToolTip(wxString::FromUTF8(TypeName(Rows[RowIdx].Type)));
  ShowRowState(RowIdx, EditBox);
  Body->Layout();
}

void vrk_CGuiStdIlkChunkEditor::SelectListRow(int RowIdx) {
  if (List == nullptr) return;
  List->SetItemState(RowIdx, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  List->EnsureVisible(RowIdx);
  // Selecting a row normally sends the event that shows it. This covers a row that was selected
  // already, for which no event comes.
  if (EditRow != RowIdx) ShowEditRow(RowIdx);
}

void vrk_CGuiStdIlkChunkEditor::UpdateButtons() {
  ApplyButton->Enable(!Edits.empty());
  RevertButton->Enable(!Edits.empty());
}

void vrk_CGuiStdIlkChunkEditor::ShowProblem(const wxString &Text) {
  // Called on each change of a text, so an unchanged message must not cost a new layout.
  if (Problem->GetLabel() == Text) return;
  Problem->SetLabel(Text);
  Problem->SetToolTip(Text);
  Layout();
}

// Makes Text the row's pending text and brings history, checks, controls and dirty state in line
// with it. From is the control it was typed in, or null. Record is false for Undo and Redo, which
// move the steps between the stacks themselves.
void vrk_CGuiStdIlkChunkEditor::SetRowText(int RowIdx, const wxString &Text, wxTextCtrl *From, bool Record) {
  if (RowIdx < 0 || static_cast<std::size_t>(RowIdx) >= Rows.size()) return;
  wxString Before = RowText(RowIdx);
  if (Text == Before) return;
  if (Record) {
    bool ReadOnly = false;
    // The chunk's own text is kept at the first edit of a row, because ShowChunk compares it later
    // to see whether the history still fits.
    if (HistoryTexts.find(RowIdx) == HistoryTexts.end()) HistoryTexts[RowIdx] = ChunkText(RowIdx, ReadOnly);
    // Typing on in one row stays one step: going from "1" over "12" to "123" leaves a step from
    // "1" to "123", so one undo takes back all of it.
    if (Typing && !UndoSteps.empty() && UndoSteps.back().RowIdx == RowIdx) {
      UndoSteps.back().After = Text;
    } else {
      UndoSteps.push_back({RowIdx, Before, Text});
    }
    // Undone steps started from a state that this edit has left behind.
    RedoSteps.clear();
    Typing = true;
  }
  auto It = Edits.find(RowIdx);
  bool ReadOnly = false;
  wxString Orig = It != Edits.end() ? It->second.Orig : ChunkText(RowIdx, ReadOnly);
  // The row's old verdict leaves the count before the new one is added below, so BadCnt stays the
  // number of edits that have a reason.
  if (It != Edits.end() && !It->second.Reason.empty()) --BadCnt;
  if (Text == Orig) {
    // Typing "5", "56" and "5" again leaves nothing pending. Text must not be read after the
    // erase: Revert passes the entry's own Orig by reference.
    if (It != Edits.end()) Edits.erase(It);
  } else {
    if (It == Edits.end()) {
      const vrk_CUtilSnkField *Field = FindRowField(RowIdx);
      // Name and place of the field are kept from now, so that Apply can notice another field in
      // its position and still report where the value was.
      Pending P{Orig, wxString(), "", vrk_CUtilStr(), wxString()};
      if (Field != nullptr) {
        P.FieldName = Field->GetNameView();
        P.Info = Field->GetInfo();
      }
      It = Edits.emplace(RowIdx, std::move(P)).first;
    }
    It->second.Text = Text;
    It->second.Reason = CheckText(Rows[RowIdx].Type, Text);
    if (!It->second.Reason.empty()) ++BadCnt;
  }
  ShowRowState(RowIdx, From);
  if (BadCnt == 0) ShowProblem(wxString());
  UpdateButtons();
  // The owner may answer the new state by showing another chunk.
  ++InCtrlEvent;
  // Comes last: ShowChunk may have emptied Edits and Rows when it returns, so neither It nor
  // RowIdx may be used after it.
  SetDirty(!Edits.empty());
  --InCtrlEvent;
}

void vrk_CGuiStdIlkChunkEditor::ShowRowState(int RowIdx, wxTextCtrl *From) {
  auto It = Edits.find(RowIdx);
  wxString Reason = It != Edits.end() ? It->second.Reason : wxString();
  wxTextCtrl *Ctrl = nullptr;
  if (static_cast<std::size_t>(RowIdx) < Ctrls.size()) Ctrl = Ctrls[RowIdx];
  // The list view leaves Ctrls empty, so there a row has a control only while it is the one in the
  // edit box.
  if (EditBox != nullptr && EditRow == RowIdx) Ctrl = EditBox;
  if (List != nullptr) List->RefreshItem(RowIdx);
  if (Ctrl == nullptr) return;
  // The control being typed in is left alone, since setting its text would move the caret.
  if (Ctrl != From) Ctrl->ChangeValue(RowText(RowIdx));
  bool WasBad = Ctrl->GetBackgroundColour() == BadColour();
  if (WasBad != !Reason.empty()) {
    Ctrl->SetBackgroundColour(Reason.empty() ? wxNullColour : BadColour());
    Ctrl->Refresh();
  }
  // The list view has one reason line for the row in the box. The rest needs Form, which only the
  // form view fills.
  if (Ctrl == EditBox) {
    EditReason->SetLabel(Reason);
    return;
  }
  // A field's reasons, each of its values named when it has several.
  FormField &Line = Form[RowForm[RowIdx]];
  wxString All;
  for (int Idx : Line.RowIdxs) {
    auto Bad = Edits.find(Idx);
    if (Bad == Edits.end() || Bad->second.Reason.empty()) continue;
    if (!All.empty()) All += "\n";
    if (Line.RowIdxs.size() > 1) All += Ordinal(Rows[Idx].ValIdx + 1) + " value: ";
    All += Bad->second.Reason;
  }
  // Most keys change no reason; leaving here spares them a new layout of the whole form.
  if (All == Line.Reason->GetLabel() && Line.Reason->IsShown() == !All.empty()) return;
  Line.Reason->SetLabel(All);
  Line.Reason->Show(!All.empty());
  Fields->FitInside();
  Fields->Layout();
}

// A step holds both texts, so it moves to the other stack unchanged. After an apply the older text
// comes back as a pending edit, which reaches the chunk only with the next apply.
void vrk_CGuiStdIlkChunkEditor::Undo() {
  if (UndoSteps.empty()) return;
  // A copy, because SetRowText may lead to ShowChunk, which can clear both stacks.
  Step S = UndoSteps.back();
  UndoSteps.pop_back();
  RedoSteps.push_back(S);
  // The next key must start a new step instead of extending the one now on top.
  Typing = false;
  SetRowText(S.RowIdx, S.Before, nullptr, false);
  FocusRow(S.RowIdx);
}

void vrk_CGuiStdIlkChunkEditor::Redo() {
  if (RedoSteps.empty()) return;
  Step S = RedoSteps.back();
  RedoSteps.pop_back();
  UndoSteps.push_back(S);
  Typing = false;
  SetRowText(S.RowIdx, S.After, nullptr, false);
  FocusRow(S.RowIdx);
}

void vrk_CGuiStdIlkChunkEditor::FocusRow(int RowIdx) {
  if (RowIdx < 0 || static_cast<std::size_t>(RowIdx) >= Rows.size()) return;
  // Selecting the row first fills the shared edit box with it, before the box gets the focus.
  if (List != nullptr) SelectListRow(RowIdx);
  wxTextCtrl *Ctrl =
      List != nullptr ? EditBox : (static_cast<std::size_t>(RowIdx) < Ctrls.size() ? Ctrls[RowIdx] : nullptr);
  if (Ctrl == nullptr) return;
  Ctrl->SetFocus();
  Ctrl->SetInsertionPointEnd();
}

void vrk_CGuiStdIlkChunkEditor::OnCharHook(wxKeyEvent &Event) {
  int Key = Event.GetKeyCode();
  int Mods = Event.GetModifiers();
  bool Z = Key == 'Z' || Key == 'z';
  bool Y = Key == 'Y' || Key == 'y';
  // The modifiers are compared as a whole, so Ctrl+Shift+Z does not undo but falls through to the
  // redo below.
  if (Mods == wxMOD_CONTROL && Z) {
    Undo();
    return;
  }
  if ((Mods == wxMOD_CONTROL && Y) || (Mods == (wxMOD_CONTROL | wxMOD_SHIFT) && Z)) {
    Redo();
    return;
  }
  // Passes every other key on to the focused control, which would get none without it. Undo and
  // redo keys are not skipped, so the control does not act on them as well.
  Event.Skip();
}

// Writes all pending edits or none: bad values are refused, the owner is asked, each field is
// found again, and only then are values set. False means that nothing was written.
bool vrk_CGuiStdIlkChunkEditor::Apply() {
  // The owner may call back into the editor while it is being asked; that inner call answers true
  // without writing, and the outer one goes on.
  if (!Chunk || Edits.empty() || InApply) return true;
  vrk_CUtilMsgHandler *Handler = GetMsgHandler();
  std::vector<int> Edited;
  for (const auto &[Idx, P] : Edits) Edited.push_back(Idx);
  // Row order puts the errors in the order of the page and makes the first bad value the topmost
  // one.
  std::sort(Edited.begin(), Edited.end());
  // A bad value is refused where the person looks: its reason on the page,
  // the caret in it, and one error for each.
  if (BadCnt > 0) {
    int First = -1;
    for (int Idx : Edited) {
      const Pending &P = Edits[Idx];
      if (P.Reason.empty()) continue;
      if (First < 0) First = Idx;
      vrk_CUtilSnkField *Field = FindRowField(Idx);
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_chunkeditor.bad_value",
                        "[1]: [2] Nothing was applied.", Field != nullptr ? Field->GetInfo() : vrk_CUtilStr(),
                        {vrk_GuiInterfEngStrOfWxStr(ShownName(Idx)), vrk_GuiInterfEngStrOfWxStr(P.Reason)});
    }
    if (First >= 0) {
      ShowProblem("Not applied: " + ShownName(First) + ": " + Edits[First].Reason);
      FocusRow(First);
    }
    return false;
  }
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  // This reference keeps the chunk asked about alive, so a new chunk cannot take its address and
  // pass the comparison below.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Asked = Chunk;
  InApply = true;
  bool Consent = Own == nullptr || Own->OwnWantModify(this);
  InApply = false;
  if (!Consent) return false;
  // The owner's question ran the event loop: the editor may show another
  // chunk by now, and its edits went with the old one.
  if (Chunk != Asked || Edits.empty()) return false;
  struct Write {
    vrk_CUtilSnkField *Field;
    int RowIdx;
    std::string Text;
    std::int64_t Int;
    double Real;
  };
  std::vector<Write> Writes;
  bool Failed = false;
  // Everything is checked before anything is written.
  for (int Idx : Edited) {
    const Pending &P = Edits[Idx];
    // Fields are looked up only after the question, since the chunk may have changed while it was
    // open.
    Write W{FindRowField(Idx), Idx, P.Text.utf8_string(), 0, 0.0};
    // A field of the same type may have moved into this position; its name gives that away.
    if (W.Field == nullptr || !W.Field->IsName(P.FieldName)) {
      wxString Shown = W.Field != nullptr ? PathLabel(Rows[Idx].In, W.Field) : wxString::FromUTF8(P.FieldName);
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_chunkeditor.stale",
                        "The value \"[1]\" is no longer where the editor showed it; nothing was applied.", P.Info,
                        {vrk_GuiInterfEngStrOfWxStr(Shown)});
      ShowProblem("Not applied: " + Shown + " is no longer where the editor showed it.");
      Failed = true;
      // Going on reports every value that moved, not just the first.
      continue;
    }
    int Type = Rows[Idx].Type;
    // The same reader as in CheckText, so blanks and a leading plus are accepted here too: " +7"
    // gives 7.
    if (Type == vrk_UtilSnkValInt) ParseNumber(W.Text, W.Int);
    if (Type == vrk_UtilSnkValReal) ParseNumber(W.Text, W.Real);
    Writes.push_back(std::move(W));
  }
  if (Failed) return false;
  // Setting values never changes a field list, so the field pointers stay good.
  for (const Write &W : Writes) {
    int Val = Rows[W.RowIdx].ValIdx;
    int Type = Rows[W.RowIdx].Type;
    if (Type == vrk_UtilSnkValStr) W.Field->SetStrAt(Val, W.Text);
    if (Type == vrk_UtilSnkValInt) W.Field->SetIntAt(Val, W.Int);
    if (Type == vrk_UtilSnkValReal) W.Field->SetRealAt(Val, W.Real);
  }
  // The controls show what the chunk now holds (" 7" became "7").
  Edits.clear();
  BadCnt = 0;
  Typing = false;
  for (const Write &W : Writes) {
    bool ReadOnly = false;
    // The history must know the new text, or the next ShowChunk would find a difference and drop
    // all steps. Edits is empty by now, so the control shows the chunk's text.
    HistoryTexts[W.RowIdx] = ChunkText(W.RowIdx, ReadOnly);
    ShowRowState(W.RowIdx, nullptr);
  }
  ShowProblem(wxString());
  UpdateButtons();
  SetDirty(false);
  // The editor's own state is settled before the owner hears of it, as it may show a chunk from
  // here. The reference is fetched anew for the second call, because the first may have ended the
  // owner.
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) Up->OwnModified(this);
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) Up->OwnMakeDirty(this);
  return true;
}

void vrk_CGuiStdIlkChunkEditor::Revert() {
  std::vector<int> Edited;
  for (const auto &[Idx, P] : Edits) Edited.push_back(Idx);
  std::sort(Edited.begin(), Edited.end());
  // Each value goes back as a step of the history: Ctrl+Z brings it again.
  for (int Idx : Edited) {
    auto It = Edits.find(Idx);
    // An earlier round may have led to ShowChunk, which empties Edits, so each row is looked up
    // again.
    if (It == Edits.end()) continue;
    // Keeps the revert apart from the typing before it, so that one undo brings the typed text
    // back.
    Typing = false;
    SetRowText(Idx, It->second.Orig, nullptr, true);
  }
  Typing = false;
  Edits.clear();
  BadCnt = 0;
  ShowProblem(wxString());
  UpdateButtons();
  SetDirty(false);
}

// Goes to the value at a place in the source text and selects it. False means that the place is
// not in this chunk or that no field starts at or before it.
bool vrk_CGuiStdIlkChunkEditor::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!Chunk || !vrk_CUtilSnkWork::ChunkHasInfo(Chunk.Get(), CtxInfo)) return false;
  vrk_CUtilTextStreamPos Pos;
  vrk_CUtilTextStreamPos::ParseStd(Pos, CtxInfo);
  // The last field that starts at or before the place (rows come in the
  // order of the file), at its first value.
  std::uint64_t Want =
      (static_cast<std::uint64_t>(Pos.Line) << 32) | (Pos.Col > 0 ? static_cast<std::uint32_t>(Pos.Col) : 0xffffffffu);
  int Best = -1;
  std::uint64_t BestAt = 0;
  for (std::size_t Idx = 0; Idx < Rows.size(); ++Idx) {
    const vrk_CUtilSnkField *Field = FindRowField(static_cast<int>(Idx));
    if (Field == nullptr || Field->GetLine() == 0) continue;
    // With the line in the high half and the column in the low one, plain comparison goes by line
    // first: 3:40 comes before 4:1. A wanted place without a column got the largest one above, so
    // each field that starts on its line counts.
    std::uint64_t At = (static_cast<std::uint64_t>(Field->GetLine()) << 32) | Field->GetCol();
    // All values of a field share its place, so the test for a different one keeps the first of
    // them.
    if (At <= Want && (Best < 0 || At != BestAt)) {
      Best = static_cast<int>(Idx);
      BestAt = At;
    }
  }
  if (Best < 0) return false;
  BringToFront();
  if (Fields != nullptr && static_cast<std::size_t>(Best) < RowForm.size()) {
    // At most one label is bold: the one marked before gets its normal font back first.
    if (Marked != nullptr) Marked->SetFont(Fields->GetFont());
    Marked = Form[RowForm[Best]].Label;
    Marked->SetFont(Fields->GetFont().Bold());
  }
  FocusRow(Best);
  wxTextCtrl *Ctrl = List != nullptr ? EditBox : nullptr;
  if (static_cast<std::size_t>(Best) < Ctrls.size()) Ctrl = Ctrls[Best];
  // After FocusRow, which puts the caret at the end and would undo a selection made earlier.
  if (Ctrl != nullptr) Ctrl->SelectAll();
  return true;
}
