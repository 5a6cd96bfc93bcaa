/*
 * Two editor views: a list of logged messages and a panel of the resources handed to the game. The
 * message list is virtual: it holds only a row count and fetches each text from the log when the
 * control asks, so SyncWithLog must run after the log changes. The game panel stores real rows,
 * which ShowRes adds or updates one resource at a time, and looks the content up again by the name
 * in the row. Both read through plain pointers, so the log and the game must outlive the windows.
 */
#include "gui/editor/gui_editor_panes.h"

#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <ctime>

#include "gui/editor/gui_editor_env.h"
#include "gui/editor/gui_editor_game.h"
#include "gui/interf/gui_interf_wxstr.h"

namespace {

wxString WxStr(const vrk_CUtilStr &Str) { return vrk_GuiInterfWxStrOfEngStr(Str); }

// Gives local time of day; localtime_r fills the caller's struct and not a shared static one.
wxString TimeText(std::time_t Time) {
  std::tm Local{};
  localtime_r(&Time, &Local);
  char Buf[32];
  std::strftime(Buf, sizeof Buf, "%H:%M:%S", &Local);
  return wxString::FromUTF8(Buf);
}

}  // namespace

vrk_CGuiEditorMsgPane::vrk_CGuiEditorMsgPane(wxWindow *Parent, const vrk_CGuiEditorMsgLog *InLog,
                                             std::function<void(const vrk_CUtilStr &)> InOnActivate)
    : wxListCtrl(Parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_NONE),
      Log(InLog),
      OnActivate(std::move(InOnActivate)) {
  AppendColumn("Kind", wxLIST_FORMAT_LEFT, 80);
  AppendColumn("Place", wxLIST_FORMAT_LEFT, 260);
  AppendColumn("Message", wxLIST_FORMAT_LEFT, 700);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &vrk_CGuiEditorMsgPane::OnItemActivated, this);
  // Picks up messages logged before the pane existed.
  SyncWithLog();
}

// A kind without a name of its own is shown as its number, so the column is not left blank.
vrk_CUtilStr vrk_CGuiEditorMsgPane::KindName(int Kind) {
  switch (Kind) {
    case vrk_CUtilMsg::KindProgress:
      return "progress";
    case vrk_CUtilMsg::KindWarning:
      return "warning";
    case vrk_CUtilMsg::KindError:
      return "error";
    default:
      return vrk_CUtilStrUtil::StrOfIntps(Kind, 0, 0);
  }
}

void vrk_CGuiEditorMsgPane::SyncWithLog() {
  long Cnt = Log->GetCnt();
  // An unchanged count returns early, which also leaves the person's scroll position alone; a
  // changed one scrolls to the newest entry.
  if (GetItemCount() == Cnt) return;
  SetItemCount(Cnt);
  if (Cnt > 0) EnsureVisible(Cnt - 1);
}

void vrk_CGuiEditorMsgPane::SelectEntry(int Idx) {
  // Comes first so that an entry logged a moment ago already has its row when the index is
  // checked.
  SyncWithLog();
  if (Idx < 0 || Idx >= GetItemCount()) return;
  SetItemState(Idx, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  EnsureVisible(Idx);
}

// Answers false when nothing was opened: the index is out of range, the message names no place, or
// no callback is set.
bool vrk_CGuiEditorMsgPane::ActivateEntry(int Idx) {
  if (Idx < 0 || Idx >= Log->GetCnt()) return false;
  // Held in a local string, so the callback's argument does not hang on the log entry should the
  // callback log something itself.
  vrk_CUtilStr CtxInfo = Log->GetEntries()[Idx].Msg.GetCtxInfo();
  if (CtxInfo.IsEmpty() || !OnActivate) return false;
  OnActivate(CtxInfo);
  return true;
}

wxString vrk_CGuiEditorMsgPane::OnGetItemText(long Item, long Col) const {
  // The control may ask for a row by its old count before the next sync, so the index is checked
  // against the log itself.
  if (Item < 0 || Item >= Log->GetCnt()) return wxString();
  const vrk_CGuiEditorMsgLog::Entry &E = Log->GetEntries()[Item];
  if (Col == ColKind) return WxStr(KindName(E.Kind));
  if (Col == ColPlace) return WxStr(E.Msg.GetCtxInfo());
  return WxStr(E.Msg.CalcFilledText());
}

void vrk_CGuiEditorMsgPane::OnItemActivated(wxListEvent &Event) { ActivateEntry(static_cast<int>(Event.GetIndex())); }

vrk_CGuiEditorGamePanel::vrk_CGuiEditorGamePanel(wxWindow *Parent, const vrk_CGuiEditorGame *InGame)
    : wxPanel(Parent), Game(InGame) {
  auto *Split = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
  List =
      new wxListCtrl(Split, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE);
  List->AppendColumn("Resource", wxLIST_FORMAT_LEFT, 260);
  List->AppendColumn("Update", wxLIST_FORMAT_RIGHT, 70);
  List->AppendColumn("Time", wxLIST_FORMAT_LEFT, 80);
  List->AppendColumn("File", wxLIST_FORMAT_LEFT, 400);
  Content = new wxTextCtrl(Split, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxBORDER_NONE);
  Split->SplitVertically(List, Content, 420);
  Split->SetMinimumPaneSize(40);
  auto *Sizer = new wxBoxSizer(wxVERTICAL);
  Sizer->Add(Split, 1, wxEXPAND);
  SetSizer(Sizer);
  List->Bind(wxEVT_LIST_ITEM_SELECTED, &vrk_CGuiEditorGamePanel::OnSelected, this);
}

// Compares the converted text, the same form ShowRes puts into the row; -1 tells ShowRes to append
// a new one.
long vrk_CGuiEditorGamePanel::FindRow(const vrk_CUtilStr &ResName) const {
  wxString Name = WxStr(ResName);
  for (long Row = 0; Row < List->GetItemCount(); ++Row)
    if (List->GetItemText(Row, ColRes) == Name) return Row;
  return -1;
}

// A name the game does not know changes nothing. A known resource keeps its row, so rows stay in
// the order of their first showing.
void vrk_CGuiEditorGamePanel::ShowRes(const vrk_CUtilStr &ResName) {
  const vrk_CGuiEditorGame::Res *R = Game->Find(ResName);
  if (R == nullptr) return;
  long Row = FindRow(ResName);
  if (Row < 0) Row = List->InsertItem(List->GetItemCount(), WxStr(ResName));
  List->SetItem(Row, ColSeq, WxStr(vrk_CUtilStrUtil::StrOfIntps(R->Seq, 0, 0)));
  List->SetItem(Row, ColTime, TimeText(R->Time));
  List->SetItem(Row, ColFile, WxStr(R->File));
  List->SetItemState(Row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  List->EnsureVisible(Row);
  // Needed besides the selection: if the row was already selected, its state does not change, no
  // event arrives, and the old text would stay.
  ShowContentOf(Row);
}

// A negative row or a name the game no longer finds empties the text field.
void vrk_CGuiEditorGamePanel::ShowContentOf(long Row) {
  const vrk_CGuiEditorGame::Res *R =
      Row >= 0 ? Game->Find(vrk_GuiInterfEngStrOfWxStr(List->GetItemText(Row, ColRes))) : nullptr;
  // ChangeValue, unlike SetValue, sends no text event.
  Content->ChangeValue(R != nullptr ? WxStr(R->Text) : wxString());
}

void vrk_CGuiEditorGamePanel::OnSelected(wxListEvent &Event) { ShowContentOf(Event.GetIndex()); }
