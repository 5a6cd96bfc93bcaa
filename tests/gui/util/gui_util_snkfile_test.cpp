/*
 * Checks how vrk_CGuiUtilSnkFile turns file formats into menu command ids and back, and how it
 * offers them in a submenu. The first test pins down the mapping, on which the others rely to find
 * a format's entry. The menu tests then add the submenu, mark a format and read the check marks
 * from recorded entries. The last one goes the whole way, from a popup's answer to the format
 * chosen.
 */
#include "gui/util/gui_util_snkfile.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include "gui/util/gui_util_ctxmenu.h"
#include "support/support_wx.h"
#include "util/snk/util_snkformat.h"
#include "util/str/util_str.h"

namespace {

TEST(GuiUtilSnkFile, FormatCommandsSitInTheirOwnBlock) {
  for (int F : vrk_UtilSnkFormatList) {
    int Id = vrk_CGuiUtilSnkFile::CmdIdOfFormat(F);
    // This bound alone would let 0x6000 through, but the list further down rejects that id, so a
    // format's id has to lie above it.
    EXPECT_GE(Id, 0x6000) << "format " << F;
    EXPECT_TRUE(vrk_CGuiUtilSnkFile::IsFormatCmdId(Id)) << "format " << F;
    EXPECT_EQ(vrk_CGuiUtilSnkFile::FormatOfCmdId(Id), F);
  }
  EXPECT_NE(vrk_CGuiUtilSnkFile::CmdIdOfFormat(vrk_UtilSnkFormatText),
            vrk_CGuiUtilSnkFile::CmdIdOfFormat(vrk_UtilSnkFormatBinary));
  // No format, or an unknown one such as 7, gives -1, which in turn maps back to
  // vrk_UtilSnkFormatNone below.
  EXPECT_EQ(vrk_CGuiUtilSnkFile::CmdIdOfFormat(vrk_UtilSnkFormatNone), -1);
  EXPECT_EQ(vrk_CGuiUtilSnkFile::CmdIdOfFormat(7), -1);
  // The submenu entry itself, module ids and neighbours of the block are no
  // format commands.
  for (int Id : {0x6000, 0x6003, 0x5000, 0x4fff, 23, -1, 0}) {
    EXPECT_FALSE(vrk_CGuiUtilSnkFile::IsFormatCmdId(Id)) << Id;
    EXPECT_EQ(vrk_CGuiUtilSnkFile::FormatOfCmdId(Id), vrk_UtilSnkFormatNone) << Id;
  }
}

TEST(GuiUtilSnkFile, SubmenuOffersEveryFormatUnchecked) {
  wxMenu Menu;
  Menu.Append(23, "Rename");
  vrk_CGuiUtilSnkFile::AddFormatSubMenu(&Menu, "Save as");
  std::vector<vrk_CTestMenuEntry> Entries = vrk_TestMenuEntries(&Menu);
  ASSERT_EQ(Entries.size(), 2u);
  const vrk_CTestMenuEntry &Sub = Entries[1];
  EXPECT_EQ(Sub.Kind, vrk_CTestMenuEntry::KindSubMenu);
  EXPECT_EQ(Sub.Text, "Save as");
  EXPECT_FALSE(vrk_CGuiUtilSnkFile::IsFormatCmdId(Sub.Id));
  ASSERT_EQ(Sub.SubEntries.size(), std::size(vrk_UtilSnkFormatList));
  // Runs parallel to vrk_UtilSnkFormatList: a format added there needs its name here at the same
  // position, or the loop reads past the end.
  const char *Names[] = {"Text", "Binary"};
  for (size_t I = 0; I < Sub.SubEntries.size(); ++I) {
    EXPECT_EQ(Sub.SubEntries[I].Id, vrk_CGuiUtilSnkFile::CmdIdOfFormat(vrk_UtilSnkFormatList[I]));
    EXPECT_EQ(Sub.SubEntries[I].Text, Names[I]);
    EXPECT_EQ(Sub.SubEntries[I].Kind, vrk_CTestMenuEntry::KindCheck);
    EXPECT_FALSE(Sub.SubEntries[I].Checked);
  }
}

// Checks against the recorded entries: exactly the entry of Format, or none.
void ExpectChecked(const wxMenu &Menu, int Format) {
  std::vector<vrk_CTestMenuEntry> Entries = vrk_TestMenuEntries(&Menu);
  for (int F : vrk_UtilSnkFormatList) {
    const vrk_CTestMenuEntry *E = vrk_TestFindMenuEntry(Entries, vrk_CGuiUtilSnkFile::CmdIdOfFormat(F));
    // Ends only this helper on failure; the calling test goes on with its next step.
    ASSERT_NE(E, nullptr) << "format " << F;
    EXPECT_EQ(E->Checked, F == Format) << "format " << F << " after checking " << Format;
  }
}

TEST(GuiUtilSnkFile, CheckingAFormatMarksExactlyThatOneWhereverTheSubmenuIs) {
  wxMenu Menu;
  Menu.Append(23, "Rename");
  auto *More = new wxMenu;
  More->Append(24, "Other");
  vrk_CGuiUtilSnkFile::AddFormatSubMenu(More, "");
  Menu.AppendSubMenu(More, "More");

  // Each step starts from what the one before left checked.
  const int Steps[] = {vrk_UtilSnkFormatText, vrk_UtilSnkFormatBinary, vrk_UtilSnkFormatBinary, vrk_UtilSnkFormatNone,
                       vrk_UtilSnkFormatText};
  // The steps move the mark, set the same one twice, clear it with vrk_UtilSnkFormatNone, which
  // matches no listed format, and set it again after that.
  for (int Format : Steps) {
    vrk_CGuiUtilSnkFile::CheckMenuFormat(&Menu, Format);
    ExpectChecked(Menu, Format);
  }
}

// A node without a menu (its tree is gone) may still mark its format;
// there is nothing to look at but that the call returns.
TEST(GuiUtilSnkFile, CheckingAFormatWithoutAMenuDoesNotCrash) {
  vrk_CGuiUtilSnkFile::CheckMenuFormat(nullptr, vrk_UtilSnkFormatText);
}

class GuiUtilSnkFilePopup : public vrk_TestWxFixture {};

TEST_F(GuiUtilSnkFilePopup, ChoosingAFormatNamesIt) {
  vrk_CGuiUtilCtxMenu Menu;
  vrk_CGuiUtilSnkFile::AddFormatSubMenu(Menu.GetMenu(), "Format");
  vrk_CGuiUtilSnkFile::CheckMenuFormat(Menu.GetMenu(), vrk_UtilSnkFormatText);
  User.ChooseText("Binary");
  int CmdId = Menu.Popup(Ctrl, wxPoint(0, 0));
  EXPECT_TRUE(vrk_CGuiUtilSnkFile::IsFormatCmdId(CmdId));
  EXPECT_EQ(vrk_CGuiUtilSnkFile::FormatOfCmdId(CmdId), vrk_UtilSnkFormatBinary);
  ASSERT_EQ(User.GetMenus().size(), 1u);
  // Entry 0 is the "Format" submenu and its first entry is Text, the one marked before the popup.
  EXPECT_TRUE(User.GetMenus()[0][0].SubEntries[0].Checked);
}

}  // namespace
