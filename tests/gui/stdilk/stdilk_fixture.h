// The fixture of the kinds' tests: gui_stdilk and gui_stdnode loaded from
// their shared libraries, both suppliers chained into a test environment
// whose editor book is a real notebook in the hidden frame, a fresh tree and
// the scripted user. Kinds, nodes and editors are reached only through the
// interfaces; the person types into the editors' named controls.
#pragma once

#include <string>

#include "gui/interf/gui_interf_ilk.h"
#include "gui/interf/gui_interf_node.h"
#include "support/support_env.h"
#include "support/support_ilk.h"
#include "support/support_wx.h"
#include "util/file/util_file_testdir.h"

class wxListCtrl;
class wxNotebook;
class wxStaticText;
class wxStyledTextCtrl;
class wxTextCtrl;
class wxTextEntryBase;
class wxWindow;

class StdIlkTest : public vrk_TestWxFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A kind of the module, initialised from a parameter chunk in the text
  // form ("" for none) read from a file named "<Ident>.cfg".
  vrk_CUtilPtr<vrk_CGuiInterfIlk> MakeIlk(const std::string &Ident, const std::string &Param = "");
  // Binds Node to a new child item of the root, as an owner does.
  wxTreeItemId Bind(vrk_CGuiInterfNode *Node, vrk_CGuiInterfOwn *Own);
  std::string Label(const wxTreeItemId &Item) const;

  // The editor book's pages.
  int PageCnt() const;
  wxWindow *Page(int Idx) const;
  std::string PageText(int Idx) const;
  int Selected() const;
  // The control of that name on a page; fails the test when there is none.
  wxTextCtrl *Control(wxWindow *OnPage, const std::string &Name) const;
  wxStyledTextCtrl *TextArea(wxWindow *OnPage, const std::string &Name = "text") const;
  wxListCtrl *ListCtrl(wxWindow *OnPage, const std::string &Name) const;
  wxStaticText *Note(wxWindow *OnPage, const std::string &Name) const;
  // What a person does: types a whole new text into a control (the control
  // sends its change event; a read-only one takes nothing), clicks a named
  // button, presses Ctrl+S or another key in a control (the page sees it
  // first; what it leaves goes to the control), clicks a row of a list.
  static void Type(wxTextEntryBase *Ctrl, const std::string &Text);
  void Click(wxWindow *OnPage, const std::string &Name) const;
  static void PressCtrlS(wxWindow *Focus);
  static void PressKey(wxWindow *Focus, int Key, int Mods = 0);
  static void ClickRow(wxListCtrl *In, long Row);
  static std::string Value(wxTextEntryBase *Ctrl);

  int Reported(const std::string &Code) const { return Env.Msgs.CountCode(Code); }

  vrk_CTestEnv Env;
  vrk_CTestDir Dir;
  wxNotebook *Book = nullptr;
};
