// Loading modules as the editor does: the real modules load from their
// files; one that is missing, has no entry point, answers another tag or
// gives no supplier is refused with one clear message, and the rest works.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "sys/sys_version.h"

namespace {

// Loads a list of good and bad modules and checks the messages and the supplier chain that result.
// OpenEnv reads the configuration, then LoadModules goes through its entries and returns how many
// were refused. Good entries stand first and last, so loading has to carry on past the four
// refusals between them. The line breaks in this text matter, because the expected places count
// its lines: 3:3 is the brace that opens the no_such_module entry.
constexpr const char *Cfg = R"(modules {
  name = "gui_stdnode"
} {
  name = "no_such_module"
} {
  name = "korvex_sys"
} {
  name = "gui_editor_othertag"
} {
  name = "gui_editor_nocover"
} {
  name = "gui_stdilk"
}
)";

using EditorModules = EditorTest;

TEST_F(EditorModules, RefusesEachBadModuleOnceAndLoadsTheOthers) {
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(App.LoadModules(), 4) << Dump();
  // The trailing lib is the start of the file name, not a folder: with no_such_module.so it gives
  // libno_such_module.so.
  const std::string Lib = vrk_CGuiEditorModules::GetDefaultDir().Std() + "/lib";
  struct Case {
    const char *Code;
    std::string File;
    std::vector<std::string> Says;  // the message names these too
    const char *Place;
  } Cases[] = {
      {"gui/editor/gui_editor_modules.load_failed", Lib + "no_such_module.so", {"No such file"}, "3:3"},
      {"gui/editor/gui_editor_modules.no_entrance", Lib + "korvex_sys.so", {"Korvex_Module_Entrance"}, "5:3"},
      {"gui/editor/gui_editor_modules.tag_mismatch",
       Lib + "gui_editor_othertag.so",
       {"korvex_c170x3u_flinuxgcc12release", vrk_SysBuildTag()},
       "7:3"},
      {"gui/editor/gui_editor_modules.no_suppl", Lib + "gui_editor_nocover.so", {}, "9:3"},
  };
  for (const Case &C : Cases) {
    std::vector<const vrk_CGuiEditorMsgLog::Entry *> Found = WithCode(C.Code);
    ASSERT_EQ(Found.size(), 1u) << C.Code << "\n" << Dump();
    EXPECT_EQ(Found[0]->Kind, vrk_CUtilMsg::KindError);
    EXPECT_EQ(Found[0]->Msg.GetCtxInfo().Std(), Dir / "korvex.cfg:" + C.Place);
    std::string Text = Found[0]->Msg.CalcFilledText().Std();
    EXPECT_NE(Text.find("\"" + C.File + "\""), std::string::npos) << Text;
    for (const std::string &S : C.Says) EXPECT_NE(Text.find(S), std::string::npos) << Text;
  }
  // Matches the count LoadModules returned, so no refusal logs a second error under some other
  // code.
  EXPECT_EQ(Errors(), 4) << Dump();

  // The modules that loaded supply their components through the chain.
  ASSERT_EQ(App.GetModules().GetLoaded().size(), 2u);
  EXPECT_EQ(App.GetModules().GetLoaded()[0].Name.Std(), "gui_stdnode");
  EXPECT_EQ(App.GetModules().GetLoaded()[1].Name.Std(), "gui_stdilk");
  EXPECT_EQ(E->GetSupplChain()->GetCnt(), 2);
  for (const char *Ident : {"node_dir", "node_snkfile", "ilk_filetable"}) {
    vrk_CUtilPtr<vrk_CCompObj> Obj =
        vrk_CompSupplObj(E->EnvGetMsgHandler(), "", E->EnvGetSuppl(), Ident, vrk_SysCompVersion);
    EXPECT_TRUE(Obj) << Ident << "\n" << Dump();
  }
  // Still four, so creating the components through the chain added no error.
  EXPECT_EQ(Errors(), 4) << Dump();
}

TEST_F(EditorModules, ModuleFolderIsConfigurable) {
  Dir.MakeDir("mods");
  // The test above loads gui_stdnode from the default folder, so its failure here shows that the
  // empty mods folder is searched instead, with no fallback. The relative name is resolved against
  // the project folder.
  vrk_CGuiEditorEnv *E = OpenEnv("module_dir = \"mods\"\nmodules {\n  name = \"gui_stdnode\"\n}\n");
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(App.LoadModules(), 1);
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Found = WithCode("gui/editor/gui_editor_modules.load_failed");
  ASSERT_EQ(Found.size(), 1u) << Dump();
  EXPECT_NE(Found[0]->Msg.CalcFilledText().Std().find(Dir / "mods/libgui_stdnode.so"), std::string::npos);
  EXPECT_EQ(E->GetSupplChain()->GetCnt(), 0);
}

}  // namespace
