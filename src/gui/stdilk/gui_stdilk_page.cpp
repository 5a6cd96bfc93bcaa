#include "gui/stdilk/gui_stdilk_page.h"

#include <wx/bookctrl.h>

#include "gui/interf/gui_interf_wxstr.h"
#include "gui/stdilk/gui_stdilk_module.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_stddlg.h"
#include "util/snk/util_snkextract.h"

// Made at the book's size: laid out at a default size first, the page's
// buttons would be given less room than they need.
vrk_CGuiStdIlkPage::vrk_CGuiStdIlkPage(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book, const wxString &Name)
    : wxPanel(Book, wxID_ANY, wxDefaultPosition, Book->GetClientSize(), wxTAB_TRAVERSAL, Name) {
  EnvRef.Attach(Env);
  Bind(wxEVT_CLOSE_WINDOW, &vrk_CGuiStdIlkPage::OnCloseWindow, this);
}

vrk_CGuiStdIlkPage::~vrk_CGuiStdIlkPage() { EyeNotifDisconnect(); }

void vrk_CGuiStdIlkPage::AddToBook(wxBookCtrlBase *Book) {
  Book->AddPage(this, vrk_GuiInterfWxStrOfEngStr(CalcLabel()), true);
}

wxBookCtrlBase *vrk_CGuiStdIlkPage::GetBook() const { return wxDynamicCast(GetParent(), wxBookCtrlBase); }

vrk_CUtilMsgHandler *vrk_CGuiStdIlkPage::GetMsgHandler() const { return vrk_GuiStdIlkMsgHandler(EnvRef.Get()); }

bool vrk_CGuiStdIlkPage::DepIsDirty() { return Dirty; }

void vrk_CGuiStdIlkPage::SetDirty(bool NewDirty) {
  if (NewDirty == Dirty) return;
  Dirty = NewDirty;
  UpdateLabel();
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnRefresh();
}

void vrk_CGuiStdIlkPage::UpdateLabel() {
  wxBookCtrlBase *Book = GetBook();
  if (Book == nullptr || Leaving) return;
  int Idx = Book->FindPage(this);
  if (Idx == wxNOT_FOUND) return;
  Book->SetPageText(Idx, vrk_GuiInterfWxStrOfEngStr(vrk_CGuiUtilDecor::CalcDirty(CalcLabel(), Dirty)));
}

void vrk_CGuiStdIlkPage::BringToFront() {
  wxBookCtrlBase *Book = GetBook();
  if (Book == nullptr || Leaving) return;
  int Idx = Book->FindPage(this);
  if (Idx != wxNOT_FOUND && Book->GetSelection() != Idx) Book->SetSelection(Idx);
}

bool vrk_CGuiStdIlkPage::AskPending(bool Closing, bool MayCancel) {
  if (!Dirty) return true;
  BringToFront();
  vrk_CUtilStr Title;
  vrk_CUtilStr Text;
  GetAskTexts(Title, Text);
  int Answer = vrk_CGuiUtilStdDlg::DoMsgDlg(this, Title, Text, MayCancel ? wxYES_NO | wxCANCEL : wxYES_NO);
  // Without Cancel, a dialog closed otherwise drops the edits: the page goes.
  if (!MayCancel && Answer != wxID_YES) Answer = wxID_NO;
  if (Answer == wxID_YES) return CommitPending() || !MayCancel;
  if (Answer == wxID_NO) {
    if (Closing) {
      SetDirty(false);
    } else {
      DropPending();
    }
    return true;
  }
  // Cancel, and any other way out of the dialog, keeps everything.
  return false;
}

bool vrk_CGuiStdIlkPage::DepWantLeave() { return AskPending(false); }

bool vrk_CGuiStdIlkPage::DepWantClose() { return AskPending(false); }

void vrk_CGuiStdIlkPage::DepClose() {
  if (Leaving) return;
  // Told to close, the page goes: its node is closing or leaving the tree,
  // and a page without its node would apply into nothing. What is pending is
  // applied or dropped as the person says; a value that cannot be applied is
  // reported by the apply.
  AskPending(true, false);
  LeaveBook();
}

void vrk_CGuiStdIlkPage::DepActivate() {
  BringToFront();
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnActivate(this);
}

void vrk_CGuiStdIlkPage::DepMenuCmd(int CmdId) {
  // A page has no commands of its own: each goes back to the node it edits,
  // which carries it out or hands it on (a rename, a delete of its file).
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}

void vrk_CGuiStdIlkPage::DepSetOwn(vrk_CGuiInterfOwn *Own) {
  OwnRef.Attach(Own);
  UpdateLabel();
}

void vrk_CGuiStdIlkPage::DepRefresh() { UpdateLabel(); }

void vrk_CGuiStdIlkPage::OnCloseWindow(wxCloseEvent &Event) {
  if (Leaving) return;
  if (Event.CanVeto() && !AskPending(true)) {
    Event.Veto();
    return;
  }
  // A forced close cannot wait for an answer: what is pending goes.
  LeaveBook();
}

void vrk_CGuiStdIlkPage::LeaveBook() {
  Leaving = true;
  // From here on nobody reaches the editor.
  EyeNotifDisconnect();
  if (wxBookCtrlBase *Book = GetBook()) {
    int Idx = Book->FindPage(this);
    if (Idx != wxNOT_FOUND) Book->RemovePage(Idx);
  }
  Hide();
  // The owner's label loses the editor's modified mark.
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnRefresh();
  // A book that goes first takes the page with it, and the call with the page.
  CallAfter([this] { delete this; });
}

vrk_CGuiStdIlkPageIlk *vrk_CGuiStdIlkPageIlk::Create(OpenFunc Open) {
  return new ("gui/stdilk/gui_stdilk_page", __LINE__) vrk_CGuiStdIlkPageIlk(Open);
}

vrk_CGuiStdIlkPageIlk::~vrk_CGuiStdIlkPageIlk() = default;

void vrk_CGuiStdIlkPageIlk::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilSnkExtract Extract(vrk_GuiStdIlkMsgHandler(Env), Param);
  Extract.CheckForUnknown();
}

vrk_CGuiInterfDep *vrk_CGuiStdIlkPageIlk::IlkCreateEditor() {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  wxBookCtrlBase *Book = Env != nullptr ? Env->EnvGetEditorBook() : nullptr;
  if (Book == nullptr) return nullptr;
  return Open(Env, Book);
}
