#include "gui/stdilk/gui_stdilk_chunkeditor.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>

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
  bool Valid = Val.empty() || !Text.empty();
  ReadOnly = HasCtrl || !Valid;
  if (!ReadOnly) return Text;
  std::string Shown;
  static const char Hex[] = "0123456789abcdef";
  for (unsigned char C : Val) {
    if (C == '\\') {
      Shown += "\\\\";
    } else if (C == '\n') {
      Shown += "\\n";
    } else if (C == '\t') {
      Shown += "\\t";
    } else if (C < 0x20 || C == 0x7f || (!Valid && C >= 0x80)) {
      Shown += "\\x";
      Shown += Hex[C >> 4];
      Shown += Hex[C & 15];
    } else {
      Shown += static_cast<char>(C);
    }
  }
  return wxString::FromUTF8(Shown.data(), Shown.size());
}

wxString ValueText(const vrk_CUtilSnkField *Field, int ValIdx, bool &ReadOnly) {
  ReadOnly = false;
  switch (Field->GetValType(ValIdx)) {
    case vrk_UtilSnkValStr:
      return StrText(Field->GetStrViewAt(ValIdx), ReadOnly);
    case vrk_UtilSnkValInt:
      return wxString::FromUTF8(std::to_string(Field->GetIntAt(ValIdx)));
    case vrk_UtilSnkValReal: {
      // The shortest text that reads back to the same double.
      char Buf[64];
      std::to_chars_result Res = std::to_chars(Buf, Buf + sizeof Buf, Field->GetRealAt(ValIdx));
      return wxString::FromUTF8(Buf, static_cast<std::size_t>(Res.ptr - Buf));
    }
    default:
      ReadOnly = true;
      return wxString();
  }
}

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
  if (Text.size() > 1 && Text.front() == '+' && Text[1] != '-') Text.remove_prefix(1);
  return Text;
}

bool ParseInt(std::string_view Text, std::int64_t &Out) {
  Text = Trimmed(Text);
  std::from_chars_result Res = std::from_chars(Text.data(), Text.data() + Text.size(), Out);
  return !Text.empty() && Res.ec == std::errc() && Res.ptr == Text.data() + Text.size();
}

bool ParseReal(std::string_view Text, double &Out) {
  Text = Trimmed(Text);
  std::from_chars_result Res = std::from_chars(Text.data(), Text.data() + Text.size(), Out);
  return !Text.empty() && Res.ec == std::errc() && Res.ptr == Text.data() + Text.size();
}

}  // namespace

vrk_CGuiStdIlkChunkEditorIlk *vrk_CGuiStdIlkChunkEditorIlk::Create() {
  return new (Src, __LINE__) vrk_CGuiStdIlkChunkEditorIlk;
}

vrk_CGuiStdIlkChunkEditorIlk::vrk_CGuiStdIlkChunkEditorIlk() = default;

vrk_CGuiStdIlkChunkEditorIlk::~vrk_CGuiStdIlkChunkEditorIlk() = default;

void vrk_CGuiStdIlkChunkEditorIlk::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilSnkExtract Extract(vrk_GuiStdIlkMsgHandler(Env), Param);
  Extract.CheckForUnknown();
}

vrk_CGuiInterfDep *vrk_CGuiStdIlkChunkEditorIlk::IlkCreateEditor() {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  wxBookCtrlBase *Book = Env != nullptr ? Env->EnvGetEditorBook() : nullptr;
  if (Book == nullptr) return nullptr;
  return vrk_CGuiStdIlkChunkEditor::Open(Env, Book);
}

vrk_CGuiStdIlkChunkEditor *vrk_CGuiStdIlkChunkEditor::Open(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book) {
  auto *Editor = new vrk_CGuiStdIlkChunkEditor(Env, Book);
  Editor->AddToBook(Book);
  return Editor;
}

vrk_CGuiStdIlkChunkEditor::vrk_CGuiStdIlkChunkEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book)
    : vrk_CGuiStdIlkPage(Env, Book, "ilk_chunkeditor") {
  auto *Main = new wxBoxSizer(wxVERTICAL);
  Fields = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "fields");
  Fields->SetScrollRate(0, 10);
  Grid = new wxFlexGridSizer(2, 4, 8);
  Grid->AddGrowableCol(1, 1);
  Fields->SetSizer(Grid);
  Main->Add(Fields, 1, wxEXPAND | wxALL, 4);
  auto *Buttons = new wxBoxSizer(wxHORIZONTAL);
  ApplyButton = new wxButton(this, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "btn_apply", "Apply")),
                             wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "apply");
  RevertButton =
      new wxButton(this, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(vrk_GuiStdIlkText(Env, "btn_revert", "Revert")),
                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "revert");
  Buttons->Add(ApplyButton, 0, wxALL, 4);
  Buttons->Add(RevertButton, 0, wxALL, 4);
  Main->Add(Buttons, 0, wxALIGN_RIGHT);
  SetSizer(Main);
  ApplyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Apply(); });
  RevertButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Revert(); });
  UpdateButtons();
}

vrk_CGuiStdIlkChunkEditor::~vrk_CGuiStdIlkChunkEditor() { EyeNotifDisconnect(); }

vrk_CUtilStr vrk_CGuiStdIlkChunkEditor::CalcLabel() {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  vrk_CUtilStr Label =
      Own != nullptr ? Own->OwnGetDepLabel(this, /*WithDesc=*/false, /*WithMarks=*/false) : vrk_CUtilStr();
  if (!Label.IsEmpty()) return Label;
  return vrk_GuiStdIlkText(EnvRef.Get(), "editor_chunk_label", "Chunk");
}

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

void vrk_CGuiStdIlkChunkEditor::DepSetChunk(vrk_CUtilSnkChunk *NewChunk) {
  Chunk = NewChunk;
  UpdateLabel();
  if (InRowEvent) {
    CallAfter([this] { ShowChunk(); });
    return;
  }
  ShowChunk();
}

void vrk_CGuiStdIlkChunkEditor::ShowChunk() {
  Freeze();
  Grid->Clear(true);
  Rows.clear();
  Marked = nullptr;
  ChangedCnt = 0;
  // Depth first in the chunk's own order, with a stack of its own: a chunk
  // of any depth is shown without deep recursion.
  struct Item {
    const vrk_CUtilSnkChunk *Chunk;
    int FieldIdx;  // -1: every field of the chunk
    std::vector<Step> Steps;
    wxString Prefix;
  };
  std::vector<Item> Stack;
  if (Chunk) Stack.push_back({Chunk.Get(), -1, {}, wxString()});
  int Shown = 0;
  while (!Stack.empty() && Shown < MaxValues) {
    Item Top = std::move(Stack.back());
    Stack.pop_back();
    if (Top.FieldIdx < 0) {
      for (int Idx = Top.Chunk->GetFieldCnt() - 1; Idx >= 0; --Idx)
        Stack.push_back({Top.Chunk, Idx, Top.Steps, Top.Prefix});
      continue;
    }
    const vrk_CUtilSnkField *Field = Top.Chunk->GetFieldAt(Top.FieldIdx);
    std::string_view Name = Field->GetNameView();
    wxString Label = Top.Prefix + wxString::FromUTF8(Name.data(), Name.size());
    int Cnt = Field->GetValCnt();
    bool AllChunks = Cnt > 0;
    for (int Val = 0; Val < Cnt; ++Val) AllChunks = AllChunks && Field->GetValType(Val) == vrk_UtilSnkValChunk;
    if (!AllChunks) AddRow(Field, Top.Steps, Top.FieldIdx, Label, Shown);
    for (int Val = Cnt - 1; Val >= 0; --Val) {
      const vrk_CUtilSnkChunk *Sub = Field->GetChunkAt(Val);
      if (Sub == nullptr) continue;
      std::vector<Step> SubSteps = Top.Steps;
      SubSteps.push_back({Top.FieldIdx, Val});
      wxString SubPrefix = Label + (Cnt > 1 ? wxString::Format("[%d]", Val) : wxString()) + "/";
      Stack.push_back({Sub, -1, std::move(SubSteps), SubPrefix});
    }
  }
  if (!Stack.empty()) {
    vrk_CUtilStr More = vrk_GuiStdIlkText(EnvRef.Get(), "editor_more_values", "More values are not shown here.");
    Grid->Add(new wxStaticText(Fields, wxID_ANY, vrk_GuiInterfWxStrOfEngStr(More)), 0, wxALL, 2);
    Grid->AddSpacer(0);
  }
  Fields->FitInside();
  Layout();
  Thaw();
  UpdateButtons();
  SetDirty(false);
}

void vrk_CGuiStdIlkChunkEditor::AddRow(const vrk_CUtilSnkField *Field, const std::vector<Step> &Steps, int FieldIdx,
                                       const wxString &Label, int &Shown) {
  auto *Box = new wxBoxSizer(wxHORIZONTAL);
  auto *LabelCtrl = new wxStaticText(Fields, wxID_ANY, Label, wxDefaultPosition, wxDefaultSize, 0, Label);
  for (int Val = 0; Val < Field->GetValCnt() && Shown < MaxValues; ++Val) {
    int Type = Field->GetValType(Val);
    if (Type == vrk_UtilSnkValChunk) continue;
    bool ReadOnly = false;
    wxString Text = ValueText(Field, Val, ReadOnly);
    wxString Name = Label + wxString::Format("#%d", Val);
    auto *Ctrl = new wxTextCtrl(Fields, wxID_ANY, Text, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, Name);
    if (ReadOnly) Ctrl->SetEditable(false);
    Row R{Steps,
          std::string(Field->GetNameView()),
          Type,
          Field->GetLine(),
          Field->GetCol(),
          Field->GetInfo(),
          Ctrl->GetValue(),
          Ctrl,
          LabelCtrl,
          ReadOnly,
          false};
    R.Steps.push_back({FieldIdx, Val});
    std::size_t Idx = Rows.size();
    Rows.push_back(std::move(R));
    Ctrl->Bind(wxEVT_TEXT, [this, Idx](wxCommandEvent &) { OnRowText(Idx); });
    Box->Add(Ctrl, 1, wxEXPAND | wxRIGHT, 4);
    ++Shown;
  }
  Grid->Add(LabelCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  Grid->Add(Box, 1, wxEXPAND | wxALL, 2);
}

void vrk_CGuiStdIlkChunkEditor::UpdateButtons() {
  ApplyButton->Enable(ChangedCnt > 0);
  RevertButton->Enable(ChangedCnt > 0);
}

void vrk_CGuiStdIlkChunkEditor::OnRowText(std::size_t Idx) {
  if (Idx >= Rows.size()) return;
  Row &R = Rows[Idx];
  bool Changed = !R.ReadOnly && R.Ctrl->GetValue() != R.Orig;
  if (Changed == R.Changed) return;
  R.Changed = Changed;
  ChangedCnt += Changed ? 1 : -1;
  UpdateButtons();
  // The owner may answer the new state by showing another chunk.
  InRowEvent = true;
  SetDirty(ChangedCnt > 0);
  InRowEvent = false;
}

vrk_CUtilSnkField *vrk_CGuiStdIlkChunkEditor::FindRowField(const Row &R) const {
  vrk_CUtilSnkChunk *Level = Chunk.Get();
  for (std::size_t Idx = 0; Idx < R.Steps.size() && Level != nullptr; ++Idx) {
    vrk_CUtilSnkField *Field = Level->GetFieldAt(R.Steps[Idx].FieldIdx);
    if (Field == nullptr) return nullptr;
    int Val = R.Steps[Idx].ValIdx;
    if (Idx + 1 == R.Steps.size())
      return Field->IsName(R.FieldName) && Field->GetValType(Val) == R.Type ? Field : nullptr;
    Level = Field->GetChunkAt(Val);
  }
  return nullptr;
}

bool vrk_CGuiStdIlkChunkEditor::Apply() {
  if (!Chunk || ChangedCnt == 0 || InApply) return true;
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  InApply = true;
  bool Consent = Own == nullptr || Own->OwnWantModify(this);
  InApply = false;
  if (!Consent) return false;
  vrk_CUtilMsgHandler *Handler = GetMsgHandler();
  struct Write {
    vrk_CUtilSnkField *Field;
    std::size_t RowIdx;
    std::string Text;
    std::int64_t Int;
    double Real;
  };
  std::vector<Write> Writes;
  bool Failed = false;
  // Everything is checked before anything is written.
  for (std::size_t Idx = 0; Idx < Rows.size(); ++Idx) {
    const Row &R = Rows[Idx];
    if (!R.Changed) continue;
    vrk_CUtilStr Shown = vrk_GuiInterfEngStrOfWxStr(R.Ctrl->GetName());
    Write W{FindRowField(R), Idx, vrk_GuiInterfEngStrOfWxStr(R.Ctrl->GetValue()).Std(), 0, 0.0};
    if (W.Field == nullptr) {
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_chunkeditor.stale",
                        "The value \"[1]\" is no longer where the editor showed it; nothing was applied.", R.Info,
                        {Shown});
      Failed = true;
      continue;
    }
    bool Ok = R.Type == vrk_UtilSnkValStr || (R.Type == vrk_UtilSnkValInt && ParseInt(W.Text, W.Int)) ||
              (R.Type == vrk_UtilSnkValReal && ParseReal(W.Text, W.Real));
    if (!Ok) {
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_chunkeditor.bad_value",
                        "\"[1]\" is not [2] as the value \"[3]\" needs; nothing was applied.", R.Info,
                        {W.Text, R.Type == vrk_UtilSnkValInt ? "an integer" : "a real number", Shown});
      Failed = true;
      continue;
    }
    Writes.push_back(std::move(W));
  }
  if (Failed) return false;
  // Setting values never changes a field list, so the field pointers stay good.
  for (const Write &W : Writes) {
    int Val = Rows[W.RowIdx].Steps.back().ValIdx;
    if (Rows[W.RowIdx].Type == vrk_UtilSnkValStr) W.Field->SetStrAt(Val, W.Text);
    if (Rows[W.RowIdx].Type == vrk_UtilSnkValInt) W.Field->SetIntAt(Val, W.Int);
    if (Rows[W.RowIdx].Type == vrk_UtilSnkValReal) W.Field->SetRealAt(Val, W.Real);
  }
  // The controls show what the chunk now holds (" 7" became "7").
  for (const Write &W : Writes) {
    Row &R = Rows[W.RowIdx];
    bool ReadOnly = false;
    R.Ctrl->ChangeValue(ValueText(W.Field, R.Steps.back().ValIdx, ReadOnly));
    R.Orig = R.Ctrl->GetValue();
    R.Changed = false;
  }
  ChangedCnt = 0;
  UpdateButtons();
  SetDirty(false);
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) Up->OwnModified(this);
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) Up->OwnMakeDirty(this);
  return true;
}

void vrk_CGuiStdIlkChunkEditor::Revert() {
  for (Row &R : Rows) {
    if (!R.Changed) continue;
    R.Ctrl->ChangeValue(R.Orig);
    R.Changed = false;
  }
  ChangedCnt = 0;
  UpdateButtons();
  SetDirty(false);
}

bool vrk_CGuiStdIlkChunkEditor::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!Chunk || !vrk_CUtilSnkWork::ChunkHasInfo(Chunk.Get(), CtxInfo)) return false;
  vrk_CUtilTextStreamPos Pos;
  vrk_CUtilTextStreamPos::ParseStd(Pos, CtxInfo);
  // The last field that starts at or before the place: rows come in the
  // order of the file.
  std::uint64_t Want =
      (static_cast<std::uint64_t>(Pos.Line) << 32) | (Pos.Col > 0 ? static_cast<std::uint32_t>(Pos.Col) : 0xffffffffu);
  const Row *Best = nullptr;
  for (const Row &R : Rows) {
    if (R.Line == 0) continue;
    std::uint64_t At = (static_cast<std::uint64_t>(R.Line) << 32) | R.Col;
    if (At <= Want) Best = &R;
  }
  if (Best == nullptr) return false;
  BringToFront();
  if (Marked != nullptr) Marked->SetFont(Fields->GetFont());
  Marked = Best->Label;
  Marked->SetFont(Fields->GetFont().Bold());
  Best->Ctrl->SetFocus();
  Best->Ctrl->SelectAll();
  return true;
}
