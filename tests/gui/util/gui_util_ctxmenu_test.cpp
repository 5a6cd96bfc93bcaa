/*
 * Lets vrk_CGuiUtilCtxMenu append to wxMenus and checks what they then hold and what a popup
 * answers. The separator test draws its start menu with BuildMenu and reads the result back with
 * PatternOf, so both must keep to the same letters. The shared entries take their texts from a
 * vrk_CTestGuiEnv and are compared in order with a table. The popup test queues its answers in
 * User before it opens the menu.
 */
#include "gui/util/gui_util_ctxmenu.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_tree.h"
#include "gui_util_testenv.h"
#include "support/support_wx.h"

namespace {

// A menu drawn as letters: n normal, c check, s submenu, - separator.
void BuildMenu(wxMenu &Menu, const std::string &Pattern) {
  int Id = 100;
  for (char C : Pattern) {
    // Every letter uses up a number, separators too: "n-n" gives its two entries the ids 101 and
    // 103.
    ++Id;
    if (C == 'n') Menu.Append(Id, "entry");
    if (C == 'c') Menu.AppendCheckItem(Id, "check");
    if (C == 's') Menu.Append(wxMenuItem::New(&Menu, Id, "sub", "", wxITEM_NORMAL, new wxMenu));
    if (C == '-') Menu.AppendSeparator();
  }
}

// The inverse of BuildMenu for the top level: a submenu becomes one 's', and its own entries are
// not visited.
std::string PatternOf(const wxMenu &Menu) {
  std::string Out;
  for (const vrk_CTestMenuEntry &E : vrk_TestMenuEntries(&Menu)) {
    switch (E.Kind) {
      case vrk_CTestMenuEntry::KindSeparator:
        Out += '-';
        break;
      case vrk_CTestMenuEntry::KindCheck:
        Out += 'c';
        break;
      case vrk_CTestMenuEntry::KindSubMenu:
        Out += 's';
        break;
      default:
        Out += 'n';
    }
  }
  return Out;
}

TEST(GuiUtilCtxMenu, SeparatorOnlyBetweenEntries) {
  // A separator is due only behind an entry: "n-n" becomes "n-n-", while an empty menu and one
  // that ends in '-' stay as they are.
  const struct {
    const char *Before;
    const char *After;
  } Cases[] = {
      {"", ""}, {"-", "-"}, {"n", "n-"}, {"n-", "n-"}, {"n-n", "n-n-"}, {"c", "c-"}, {"s", "s-"},
  };
  for (const auto &C : Cases) {
    wxMenu Menu;
    BuildMenu(Menu, C.Before);
    vrk_CGuiUtilCtxMenu::CheckAppendSeparator(&Menu);
    EXPECT_EQ(PatternOf(Menu), C.After) << "menu \"" << C.Before << "\"";
    // Asked again, as the next group of a menu that turned out empty does.
    vrk_CGuiUtilCtxMenu::CheckAppendSeparator(&Menu);
    EXPECT_EQ(PatternOf(Menu), C.After) << "menu \"" << C.Before << "\", asked twice";
  }
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(nullptr);
}

TEST(GuiUtilCtxMenu, SharedEntriesCarryTheirIdsAndTheHostsTexts) {
  vrk_CTestGuiEnv Env;
  Env.Texts = {{"menu_rename", "Umbenennen"}, {"menu_list_copy", "&Copy"}, {"menu_list_delete", "Löschen"}};
  wxMenu Menu;
  vrk_CGuiUtilCtxMenu::AppendRename(&Env, &Menu);
  vrk_CGuiUtilCtxMenu::AppendListBasicAdd(&Env, &Menu);

  // Keys missing from Env.Texts fall back to the default handed to EnvGetText, here the key
  // itself. "&Copy" is compared without its mnemonic mark.
  const struct {
    int Id;
    const char *Text;
  } Expected[] = {
      {23, "Umbenennen"},
      {12, "Copy"},
      {13, "menu_list_copy_add"},
      {14, "menu_list_cut"},
      {15, "menu_list_cut_add"},
      {17, "menu_list_paste_before"},
      {18, "menu_list_paste_after"},
      {22, "Löschen"},
      {11, "menu_list_clear_clipboard"},
  };
  std::vector<vrk_CTestMenuEntry> Entries = vrk_TestMenuEntries(&Menu);
  // A different count ends the test here, because the loop indexes Expected by positions in
  // Entries.
  ASSERT_EQ(Entries.size(), std::size(Expected));
  for (size_t I = 0; I < Entries.size(); ++I) {
    EXPECT_EQ(Entries[I].Id, Expected[I].Id) << "entry " << I;
    EXPECT_EQ(Entries[I].Text, Expected[I].Text) << "entry " << I;
    EXPECT_EQ(Entries[I].Kind, vrk_CTestMenuEntry::KindNormal) << "entry " << I;
    EXPECT_TRUE(Menu.FindItemByPosition(I)->GetHelp().empty()) << "entry " << I;
  }
}

TEST(GuiUtilCtxMenu, NoEnvironmentAppendsNothing) {
  wxMenu Menu;
  vrk_CGuiUtilCtxMenu::AppendRename(nullptr, &Menu);
  vrk_CGuiUtilCtxMenu::AppendListBasicAdd(nullptr, &Menu);
  EXPECT_EQ(Menu.GetMenuItemCount(), 0u);
}

// A caller that has no menu to fill (a node whose tree is gone) may still
// ask to append; there is nothing to look at but that the call returns
// without reaching through the missing menu.
TEST(GuiUtilCtxMenu, NoMenuToAppendToDoesNotCrash) {
  vrk_CTestGuiEnv Env;
  vrk_CGuiUtilCtxMenu::AppendRename(&Env, nullptr);
  vrk_CGuiUtilCtxMenu::AppendListBasicAdd(&Env, nullptr);
}

class GuiUtilCtxMenuPopup : public vrk_TestWxFixture {
 protected:
  void SetUp() override {
    vrk_TestWxFixture::SetUp();
    vrk_CGuiUtilCtxMenu::AppendRename(&Env, Menu.GetMenu());
    // Has to follow Rename: on a still empty menu it would add nothing, leaving nine entries
    // instead of ten.
    vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu.GetMenu());
    vrk_CGuiUtilCtxMenu::AppendListBasicAdd(&Env, Menu.GetMenu());
  }
  vrk_CTestGuiEnv Env;
  vrk_CGuiUtilCtxMenu Menu;
};

TEST_F(GuiUtilCtxMenuPopup, AnswersWhatThePersonChose) {
  // Answers are used in the order queued, one per Popup. Env has no texts in this fixture, so the
  // rename entry is found by its key; choosing nothing comes back as wxID_NONE.
  User.ChooseId(vrk_GuiInterfCmdListCut);
  User.ChooseText("menu_rename");
  User.ChooseNone();
  EXPECT_EQ(Menu.Popup(Ctrl, wxPoint(5, 5)), vrk_GuiInterfCmdListCut);
  EXPECT_EQ(Menu.Popup(Ctrl, wxPoint(5, 5)), vrk_GuiInterfCmdRename);
  EXPECT_EQ(Menu.Popup(nullptr, wxPoint(5, 5)), wxID_NONE);

  ASSERT_EQ(User.GetMenus().size(), 3u);
  const std::vector<vrk_CTestMenuEntry> &Shown = User.GetMenus()[0];
  ASSERT_EQ(Shown.size(), 10u);
  EXPECT_EQ(Shown[0].Id, vrk_GuiInterfCmdRename);
  EXPECT_EQ(Shown[1].Kind, vrk_CTestMenuEntry::KindSeparator);
  EXPECT_EQ(Shown[9].Id, vrk_GuiInterfCmdListClearClipboard);
}

}  // namespace
