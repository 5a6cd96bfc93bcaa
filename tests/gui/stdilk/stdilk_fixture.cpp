/*
 * Drives kinds, nodes and editors the way a person would, with synthesized events in place of
 * keyboard and mouse. SetUp loads two modules, registers their suppliers in Env and creates the
 * notebook that editors put their pages in; MakeIlk then creates kinds from those suppliers, and
 * Bind hangs a node under the root. The lookups find a control on a page by its window name, and
 * the input helpers act on what they return. TearDown takes things apart in dependency order,
 * users before what they use.
 */
#include "stdilk_fixture.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "support/support_leak.h"
#include "support/support_module.h"
#include "sys/sys_version.h"

namespace {
// After every test of this program: no block of the module's sources alive.
const bool LeakCheckInstalled = (vrk_TestInstallLeakCheck("gui/stdilk/"), true);
}  // namespace

void StdIlkTest::SetUp() {
  vrk_TestWxFixture::SetUp();
  (void)LeakCheckInstalled;
  for (const char *Name : {"gui_stdilk", "gui_stdnode"}) {
    vrk_TestModule &Module = vrk_TestLoadModule(Name);
    // A fatal failure leaves SetUp at once, so Book is still null then; the delete in TearDown
    // accepts that.
    ASSERT_TRUE(Module.IsLoaded()) << Module.Error;
    Env.Suppl->Register(Module.Cover->CoverCreateSuppl(nullptr, "", nullptr));
  }
  Book = new wxNotebook(vrk_TestWxGetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  Env.EditorBook = Book;
  Tree->SetEnv(&Env);
}

void StdIlkTest::TearDown() {
  // Nodes go with the items, editors with their pages, then the suppliers.
  DestroyCtrl();
  // Cleared before the delete, so that nothing can reach a dead notebook through Env.
  Env.EditorBook = nullptr;
  delete Book;
  Book = nullptr;
  vrk_TestWxYield();
  Env.Suppl->UnregisterAll();
  vrk_TestWxFixture::TearDown();
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> StdIlkTest::MakeIlk(const std::string &Ident, const std::string &Param) {
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk =
      vrk_CompSupplObjAs<vrk_CGuiInterfIlk>(&Env.Msgs, "", Env.Suppl.Get(), Ident, vrk_SysCompVersion);
  // EXPECT, because gtest's ASSERT macros need a function returning void; the caller gets the null
  // pointer after the failure is recorded.
  EXPECT_TRUE(Ilk) << Ident << "\n" << Env.Msgs.Dump();
  if (!Ilk) return Ilk;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> ParamChunk;
  if (!Param.empty()) ParamChunk = vrk_TestReadChunk(Param, Ident + ".cfg");
  // Without parameters ParamChunk is null, and IlkInit is given that null.
  Ilk->IlkInit(&Env, ParamChunk.Get());
  return Ilk;
}

wxTreeItemId StdIlkTest::Bind(vrk_CGuiInterfNode *Node, vrk_CGuiInterfOwn *Own) {
  // The child count is the index just past the last child, so with two children the new item goes
  // in at 2.
  wxTreeItemId Item = Tree->TreeInsertChildAt(Root, Tree->TreeGetChildCnt(Root));
  Node->NodeAttachItem(Tree, Item);
  vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node);
  Node->DepSetOwn(Own);
  return Item;
}

std::string StdIlkTest::Label(const wxTreeItemId &Item) const { return Ctrl->GetItemText(Item).utf8_string(); }

int StdIlkTest::PageCnt() const { return static_cast<int>(Book->GetPageCount()); }

wxWindow *StdIlkTest::Page(int Idx) const {
  EXPECT_LT(Idx, PageCnt());
  // A page that is not there fails the test but yields null, which the lookups below accept.
  return Idx < PageCnt() ? Book->GetPage(Idx) : nullptr;
}

std::string StdIlkTest::PageText(int Idx) const { return Book->GetPageText(Idx).utf8_string(); }

int StdIlkTest::Selected() const { return Book->GetSelection(); }

wxTextCtrl *StdIlkTest::Control(wxWindow *OnPage, const std::string &Name) const {
  wxWindow *Found = OnPage != nullptr ? OnPage->FindWindow(wxString::FromUTF8(Name)) : nullptr;
  // The cast gives null both for a missing window and for one of another class, so a single check
  // covers the two.
  auto *Text = dynamic_cast<wxTextCtrl *>(Found);
  EXPECT_NE(Text, nullptr) << "no control " << Name;
  return Text;
}

wxStyledTextCtrl *StdIlkTest::TextArea(wxWindow *OnPage, const std::string &Name) const {
  auto *Text =
      dynamic_cast<wxStyledTextCtrl *>(OnPage != nullptr ? OnPage->FindWindow(wxString::FromUTF8(Name)) : nullptr);
  EXPECT_NE(Text, nullptr) << "no text area " << Name;
  return Text;
}

wxListCtrl *StdIlkTest::ListCtrl(wxWindow *OnPage, const std::string &Name) const {
  auto *Found = dynamic_cast<wxListCtrl *>(OnPage != nullptr ? OnPage->FindWindow(wxString::FromUTF8(Name)) : nullptr);
  EXPECT_NE(Found, nullptr) << "no list " << Name;
  return Found;
}

wxStaticText *StdIlkTest::Note(wxWindow *OnPage, const std::string &Name) const {
  auto *Found =
      dynamic_cast<wxStaticText *>(OnPage != nullptr ? OnPage->FindWindow(wxString::FromUTF8(Name)) : nullptr);
  EXPECT_NE(Found, nullptr) << "no label " << Name;
  return Found;
}

void StdIlkTest::Type(wxTextEntryBase *Ctrl, const std::string &Text) {
  // A null control has already failed the test in its lookup; here it is just passed over.
  if (Ctrl == nullptr) return;
  // A person cannot type into what does not take typing.
  if (!Ctrl->IsEditable()) return;
  Ctrl->SetValue(wxString::FromUTF8(Text));
}

void StdIlkTest::Click(wxWindow *OnPage, const std::string &Name) const {
  auto *Button = dynamic_cast<wxButton *>(OnPage != nullptr ? OnPage->FindWindow(Name) : nullptr);
  // A failed ASSERT leaves Click, not the calling test, which runs on.
  ASSERT_NE(Button, nullptr) << "no button " << Name;
  ASSERT_TRUE(Button->IsEnabled()) << "a person cannot click the disabled " << Name;
  wxCommandEvent Event(wxEVT_BUTTON, Button->GetId());
  Event.SetEventObject(Button);
  // The handlers run inside this call, so the effect can be checked as soon as Click returns.
  Button->ProcessWindowEvent(Event);
}

void StdIlkTest::PressCtrlS(wxWindow *Focus) {
  // A char hook event propagates from the control up through its parents, which is how the page
  // gets to see it.
  wxKeyEvent Event(wxEVT_CHAR_HOOK);
  Event.m_keyCode = 'S';
  Event.SetControlDown(true);
  Event.SetEventObject(Focus);
  Focus->ProcessWindowEvent(Event);
}

void StdIlkTest::PressKey(wxWindow *Focus, int Key, int Mods) {
  wxKeyEvent Hook(wxEVT_CHAR_HOOK);
  Hook.m_keyCode = Key;
  // Control and Shift are the modifiers taken from Mods; other flags have no effect.
  Hook.SetControlDown((Mods & wxMOD_CONTROL) != 0);
  Hook.SetShiftDown((Mods & wxMOD_SHIFT) != 0);
  Hook.SetEventObject(Focus);
  // The page's hook first; a key it leaves goes on to the control itself.
  if (Focus->ProcessWindowEvent(Hook) && !Hook.GetSkipped()) return;
  // The copy keeps key code, modifiers and event object; the type is what changes.
  wxKeyEvent Down(Hook);
  Down.SetEventType(wxEVT_KEY_DOWN);
  Focus->ProcessWindowEvent(Down);
}

void StdIlkTest::ClickRow(wxListCtrl *In, long Row) {
  if (In == nullptr) return;
  In->SetItemState(Row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  In->EnsureVisible(Row);
}

std::string StdIlkTest::Value(wxTextEntryBase *Ctrl) { return Ctrl != nullptr ? Ctrl->GetValue().utf8_string() : ""; }
