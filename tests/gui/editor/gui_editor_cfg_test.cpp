// Reading the host configuration: a good file gives every section; a broken
// one is one error with its place, and the environment refuses it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor_fixture.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

// Checks how a configuration text becomes the settings the editor environment holds, and how a
// fault in it is reported. The tests write a text into the fixture's temporary folder, open it,
// and read back either the parsed settings or the message log. GoodCfg serves the first two tests,
// a table of broken texts drives the parameterised one, and the last takes its text from the
// documentation. Expected places are line and column within the text, so a line added near the top
// of GoodCfg shifts the places checked below.
constexpr const char *GoodCfg = R"cfg(%snk 1
# every section once
module_dir = "mods"
modules {
  name = "gui_stdnode"
} {
  name = "gui_stdilk"
  param {
    level = 2
  }
}
texts {
  menu_refresh = "Refresh"
  dlg_deletefile_text = "Delete [path]?"
}
extern {
  pat_all = "*"
  list_kinds {
    ilk_ident = "ilk_list"
  }
}
icons {
  folder = "icons/folder.png"
}
roots {
  ident = "node_dir"
  param {
    icon = "folder"
  }
} {
  ident = "node_dir"
  path = "assets"
}
auto_update = 1
launch {
  text_editor = "probe" "--at=$(line):$(col)" "$(path)"
}
targets {
  name = "bin"
  source = "*.snk"
  target = "build/$(reldir)$(stem).snkb"
  format = "binary"
}
game_dir = "build/game"
)cfg";

using EditorCfg = EditorTest;

TEST_F(EditorCfg, GoodFileGivesEverySection) {
  vrk_CGuiEditorEnv *E = OpenEnv(GoodCfg);
  ASSERT_NE(E, nullptr);
  const vrk_CGuiEditorCfg &Cfg = E->GetCfg();
  const std::string D = Dir.Get();
  EXPECT_EQ(Errors(), 0) << Dump();
  EXPECT_EQ(E->GetProjectDir().Std(), D);
  // A relative folder in the file comes back joined to the project folder: "mods" becomes D +
  // "/mods".
  EXPECT_EQ(Cfg.ModuleDir.Std(), D + "/mods");
  ASSERT_EQ(Cfg.Modules.size(), 2u);
  EXPECT_EQ(Cfg.Modules[0].Name.Std(), "gui_stdnode");
  EXPECT_FALSE(Cfg.Modules[0].Param);
  ASSERT_TRUE(Cfg.Modules[1].Param);
  EXPECT_EQ(Cfg.Modules[1].Param->FindField("level")->GetIntAt(0), 2);
  EXPECT_EQ(Cfg.Modules[1].Info.Std(), D + "/korvex.cfg:6:3");

  ASSERT_EQ(Cfg.Roots.size(), 2u);
  EXPECT_EQ(Cfg.Roots[0].Ident.Std(), "node_dir");
  // A path left out reads as the empty string and is no error; a param left out is a null pointer,
  // as in the second root.
  EXPECT_EQ(Cfg.Roots[0].Path.Std(), "");
  ASSERT_TRUE(Cfg.Roots[0].Param);
  EXPECT_EQ(Cfg.Roots[0].Param->FindField("icon")->GetStrAt(0).Std(), "folder");
  // Unlike the module, icon and game folders, a root's path stays as written, with no project
  // folder put before it.
  EXPECT_EQ(Cfg.Roots[1].Path.Std(), "assets");
  EXPECT_FALSE(Cfg.Roots[1].Param);

  ASSERT_EQ(Cfg.Icons.count("folder"), 1u);
  EXPECT_EQ(Cfg.Icons.at("folder").Path.Std(), D + "/icons/folder.png");
  ASSERT_EQ(Cfg.Launch.count("text_editor"), 1u);
  std::vector<std::string> Args;
  for (const vrk_CUtilStr &A : Cfg.Launch.at("text_editor").Args) Args.push_back(A.Std());
  // Each quoted string is one argument, and the placeholders are still unexpanded at this stage.
  EXPECT_EQ(Args, (std::vector<std::string>{"probe", "--at=$(line):$(col)", "$(path)"}));
  ASSERT_EQ(Cfg.Targets.size(), 1u);
  EXPECT_EQ(Cfg.Targets[0].Format, vrk_UtilSnkFormatBinary);
  EXPECT_TRUE(Cfg.Targets[0].Source.IsMatchingName("data/a.snk"));
  EXPECT_TRUE(E->EnvIsAutoUpdate());
  EXPECT_EQ(E->GetGame().GetDir().Std(), D + "/build/game");

  // The extern section gives chunks and fields by name.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> ListKinds = E->EnvGetExternChunk("ctx", "list_kinds");
  ASSERT_TRUE(ListKinds);
  EXPECT_EQ(ListKinds->FindField("ilk_ident")->GetStrAt(0).Std(), "ilk_list");
  vrk_CUtilPtr<vrk_CUtilSnkField> Pat = E->EnvGetExternField("pat_all");
  ASSERT_TRUE(Pat);
  EXPECT_EQ(Pat->GetStrAt(0).Std(), "*");
  EXPECT_EQ(Pat->GetInfo().Std(), D + "/korvex.cfg:17:3");
  // Checked a second time because the extern lookups above could have logged errors of their own.
  EXPECT_EQ(Errors(), 0) << Dump();
}

// The text a node gets: the configured one, else its default, else the key.
TEST_F(EditorCfg, TextsFallBackToDefaultThenKey) {
  vrk_CGuiEditorEnv *E = OpenEnv(GoodCfg);
  ASSERT_NE(E, nullptr);
  struct Case {
    const char *Default, *Key, *Want;
  } Cases[] = {
      {"", "menu_refresh", "Refresh"},
      {"Reload", "menu_refresh", "Refresh"},
      {"Clear targets", "menu_clear", "Clear targets"},
      {"", "menu_clear", "menu_clear"},
      {"", "dlg_deletefile_text", "Delete [path]?"},
  };
  // The second case shows that a configured text wins over a default that is given too; the last,
  // that "[path]" comes through unfilled.
  for (const Case &C : Cases) EXPECT_EQ(E->EnvGetText(C.Default, C.Key).Std(), C.Want) << C.Key;
}

// One faulty text with the single message it must give. Name also becomes part of the test's name,
// so it must be unique and hold only letters, digits, underscores and spaces.
struct BrokenCase {
  const char *Name;
  const char *Text;
  const char *Code;
  const char *Place;  // line:col in the file
};

// A wrong value is reported at its key, a repeated key at its second use. A missing key has no
// line of its own, so its chunk's brace stands for it: in "roots {" that is 1:7. An unclosed
// string is placed at its opening quote, 2:18.
const BrokenCase BrokenCases[] = {
    {"chunk not closed", "roots {\n  ident = \"node_dir\"\n", "util/snk/util_snktext.open_chunk", "1:7"},
    {"string not closed", "texts {\n  menu_refresh = \"Refresh\n}\n", "util/snk/util_snktext.open_string", "2:18"},
    {"unknown key", "auto_update = 0\ncolour = 3\n", "util/snk/util_snkextract.unknown_key", "2:1"},
    {"text not a string", "texts {\n  menu_refresh = 3\n}\n", "gui/editor/gui_editor_cfg.one_string", "2:3"},
    {"text repeated", "texts {\n  a = \"x\"\n  a = \"y\"\n}\n", "gui/editor/gui_editor_cfg.repeated_key", "3:3"},
    {"flag not 0 or 1", "auto_update = \"yes\"\n", "util/snk/util_snkextract.wrong_type", "1:1"},
    {"roots not chunks", "roots = 3\n", "gui/editor/gui_editor_cfg.chunks_only", "1:1"},
    {"root without ident", "roots {\n  path = \"a\"\n}\n", "util/snk/util_snkextract.missing_key", "1:7"},
    {"module name with a path", "modules {\n  name = \"../evil\"\n}\n", "gui/editor/gui_editor_cfg.bad_module_name",
     "2:3"},
    {"template placeholder unknown", "launch {\n  ed = \"vi\" \"$(file)\"\n}\n",
     "gui/editor/gui_editor_cfg.unknown_placeholder", "2:3"},
    {"template without program", "launch {\n  ed = 3\n}\n", "gui/editor/gui_editor_cfg.bad_templ", "2:3"},
    {"rule format unknown",
     "targets {\n  name = \"b\"\n  source = \"*.snk\"\n  target = \"x\"\n  format = \"zip\"\n}\n",
     "gui/editor/gui_editor_cfg.bad_format", "5:3"},
    {"rule name with a colon",
     "targets {\n  name = \"a:b\"\n  source = \"*.snk\"\n  target = \"x\"\n  format = \"text\"\n}\n",
     "gui/editor/gui_editor_cfg.bad_rule_name", "2:3"},
    {"rule pattern malformed",
     "targets {\n  name = \"b\"\n  source = \"[abc\"\n  target = \"x\"\n  format = \"text\"\n}\n",
     "util/file/util_wildcard.malformed", "3:3"},
    {"target placeholder unknown",
     "targets {\n  name = \"b\"\n  source = \"*\"\n  target = \"$(path).b\"\n  format = \"text\"\n}\n",
     "gui/editor/gui_editor_cfg.unknown_placeholder", "4:3"},
};

class EditorCfgBroken : public EditorTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(EditorCfgBroken, IsOneErrorWithItsPlace) {
  const BrokenCase &C = GetParam();
  std::string Path = WriteCfg(C.Text);
  EXPECT_FALSE(App.Open(Path, ""));
  // One error in total, and below one with the expected code, together rule out follow-up errors
  // from the same fault.
  ASSERT_EQ(Errors(), 1) << Dump();
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Found = WithCode(C.Code);
  ASSERT_EQ(Found.size(), 1u) << Dump();
  EXPECT_EQ(Found[0]->Msg.GetCtxInfo().Std(), Path + ":" + C.Place) << Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorCfgBroken, testing::ValuesIn(BrokenCases),
                         [](const testing::TestParamInfo<BrokenCase> &Info) {
                           std::string Name;
                           // GoogleTest accepts no spaces in parameter names, so "chunk not
                           // closed" becomes "chunk_not_closed".
                           for (const char *P = Info.param.Name; *P != '\0'; ++P) Name += (*P == ' ') ? '_' : *P;
                           return Name;
                         });

// What is not a readable text file: missing, a folder, the binary form, and a
// project folder that is not there.
TEST_F(EditorCfg, UnreadableIsOneErrorNamingTheFile) {
  std::string Binary;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root(new ("tests/gui/editor/gui_editor_cfg_test", __LINE__) vrk_CUtilSnkChunk);
  Root->AppendField("auto_update")->AppendInt(0);
  // Makes a well-formed binary file, so that its form is the only reason left to refuse it.
  vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, Root.Get(), Binary);
  Root = nullptr;
  Dir.WriteFile("binary.cfg", Binary);
  Dir.MakeDir("folder.cfg");
  // This configuration is valid, so the case using it can fail only on the project folder.
  Dir.WriteFile("good.cfg", "auto_update = 0\n");
  struct Case {
    std::string Cfg, Project, Code, Ctx;
  } Cases[] = {
      {Dir / "missing.cfg", "", "util/file/util_cachedfile.open_failed", Dir / "missing.cfg"},
      {Dir / "folder.cfg", "", "util/file/util_cachedfile.read_failed", Dir / "folder.cfg"},
      {Dir / "binary.cfg", "", "gui/editor/gui_editor_cfg.not_text", Dir / "binary.cfg:1:1"},
      {Dir / "good.cfg", Dir / "nowhere", "gui/editor/gui_editor_env.no_project_dir", ""},
  };
  for (const Case &C : Cases) {
    EXPECT_FALSE(App.Open(C.Cfg, C.Project)) << C.Cfg;
    // The cases share one App, so a count of 1 on each turn also expects that errors of the
    // previous Open are not carried over.
    EXPECT_EQ(Errors(), 1) << Dump();
    std::vector<const vrk_CGuiEditorMsgLog::Entry *> Found = WithCode(C.Code);
    ASSERT_EQ(Found.size(), 1u) << Dump();
    EXPECT_EQ(Found[0]->Msg.GetCtxInfo().Std(), C.Ctx);
  }
}

// The example of the documentation is a configuration the editor opens with
// the real modules, without a single complaint.
TEST_F(EditorCfg, DocumentedExampleOpens) {
  std::ifstream In(KORVEX_EDITOR_DOC);
  std::stringstream Doc;
  Doc << In.rdbuf();
  std::string Text = Doc.str();
  std::size_t Start = Text.find("```\n", Text.find("## Example"));
  // Also catches a document that could not be read or has no such heading: the inner find then
  // gives npos, and a search from npos finds nothing.
  ASSERT_NE(Start, std::string::npos);
  // Skips the fence itself, three backticks and a newline. The search needs a bare fence: with a
  // language name after the backticks, the opening one would not match.
  Start += 4;
  std::string Example = Text.substr(Start, Text.find("```\n", Start) - Start);
  // Its icons lie in the repository, two folders above the example's place.
  const std::string Icons = "../../src/gui/editor/icons";
  // Each search starts again at the front, so the loop ends only as long as the icon folder put in
  // does not itself contain the relative path.
  for (std::size_t At; (At = Example.find(Icons)) != std::string::npos;)
    Example.replace(At, Icons.size(), KORVEX_EDITOR_ICON_DIR);
  Dir.MakeDir("levels");
  Dir.WriteFile("levels/quarry.snk", "title = \"The quarry\"\n");
  Dir.WriteFile("notes.txt", "n");
  vrk_CGuiEditorFrame *Frame = OpenFrame(Example);
  ASSERT_NE(Frame, nullptr);
  EXPECT_EQ(Frame->GetRootNodes().size(), 1u);
  // Stricter than the other tests, since warnings count too. It comes last to cover what opening
  // the frame logs.
  EXPECT_EQ(Env()->GetLog().CountKind(vrk_CUtilMsg::KindWarning) + Errors(), 0) << Dump();
}

}  // namespace
