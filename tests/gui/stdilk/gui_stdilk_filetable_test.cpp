// The file-table kind: which kind a file belongs to, the kinds' answers, the
// nodes they make and the new files they write.
#include <gtest/gtest.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include "gui/interf/gui_interf_cmd.h"
#include "stdilk_fixture.h"
#include "util/file/util_fileio.h"

namespace {

// Checks how a table of file kinds sorts paths into kinds, describes them, makes their nodes and
// writes new files. Kind() builds the table from this text on first use and looks a path up in it,
// so a test can compare the kinds it hands out. The order here matters: the first match wins, and
// the last pattern takes whatever is left. Tests about faults build separate tables through
// MakeIlk and read the reports collected in Env. Expected places such as 12:3 are line and column
// in this text, so moving a line changes them.
constexpr const char *Table = R"(file_ilks {
  pattern = "*.lvl;*.level"
  desc = "Level"
  icon = "level"
  node_ident = "node_editfile"
  node_param {
    editor_ident = "ilk_texteditor"
  }
  default_file_name = "new.lvl"
  new_file_content = "%snk 1\nname = \"\xc3\xa4\"\n"
  creatable = 1
} {
  pattern = "*.txt"
  desc = "Text"
  node_ident = "node_file"
  selectable = 0
} {
  pattern = "read*"
  desc = "Readme"
  node_ident = "node_file"
} {
  pattern = "*"
  desc = "Any"
  node_ident = "node_file"
}
)";

std::string DescOf(vrk_CGuiInterfIlk *Ilk) {
  if (Ilk == nullptr) return "(none)";
  vrk_CUtilStr Desc;
  Ilk->IlkGetDesc(Desc);
  return Desc.Std();
}

class StdIlkFileTable : public StdIlkTest {
 protected:
  // The table is made on the first call and kept for the rest of the test, so later calls ask the
  // same object. If it cannot be made, the result is null.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Kind(const char *Path) {
    if (!Ilk) Ilk = MakeIlk("ilk_filetable", Table);
    return Ilk ? Ilk->IlkGetFileIlk(Path) : nullptr;
  }
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;
};

TEST_F(StdIlkFileTable, AFileBelongsToTheFirstKindWhosePatternMatchesItsBareName) {
  struct Case {
    const char *Path;
    const char *Desc;
  } Cases[] = {
      {"/p/a.lvl", "Level"},       {"/p/b.level", "Level"},  // the second alternative
      {"/p/readme.txt", "Text"},                             // "Readme" matches too, but comes later
      {"/p/readme", "Readme"},     {"/p/x.lvl/", "Level"},   // a trailing delimiter is no part of the name
      {"/p/lvl/a.lvl.bak", "Any"},                           // only the bare name counts
      {"/p/A.LVL", "Any"},                                   // case-sensitive
  };
  for (const Case &C : Cases) EXPECT_EQ(DescOf(Kind(C.Path).Get()), C.Desc) << C.Path;
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();

  // A table without a catch-all kind, since in the one above "*" matches whatever the others leave
  // and a lookup would not come back empty.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> OnlyText =
      MakeIlk("ilk_filetable", "file_ilks {\n  pattern = \"*.txt\"\n  desc = \"T\"\n  node_ident = \"node_file\"\n}\n");
  for (const char *Path : {"/p/a.txt.orig", "/p/txt", ""}) EXPECT_FALSE(OnlyText->IlkGetFileIlk(Path)) << Path;
}

TEST_F(StdIlkFileTable, SubKindsComeInOrderWithTheirFlagsNamesAndIcons) {
  // Called for its side effect: the path does not matter, but the call builds Ilk, which the next
  // lines use directly.
  Kind("");
  vrk_CUtilPtrArray<vrk_CGuiInterfIlk> Subs;
  Ilk->IlkGetSubIlks(Subs);
  ASSERT_EQ(Subs.GetCnt(), 4);
  std::vector<std::string> Seen;
  for (const vrk_CUtilPtr<vrk_CGuiInterfIlk> &Sub : Subs) {
    vrk_CUtilStr Name, Icon, IconInfo;
    Sub->IlkGetDefaultFileName(Name);
    Sub->IlkGetIcon(Icon, IconInfo);
    // Packs a kind into one line: description, s if selectable, c if creatable, default file name,
    // icon and the place of the icon's key. Text has selectable = 0 and no creatable key, giving
    // "--"; Readme sets neither and gives "s-", so the defaults are selectable and not creatable.
    Seen.push_back(DescOf(Sub.Get()) + " " + (Sub->IlkIsFileSelectable() ? "s" : "-") +
                   (Sub->IlkIsFileCreatable() ? "c" : "-") + " [" + Name.Std() + "] [" + Icon.Std() + " " +
                   IconInfo.Std() + "]");
  }
  EXPECT_EQ(Seen, (std::vector<std::string>{"Level sc [new.lvl] [level ilk_filetable.cfg:4:3]", "Text -- [] [ ]",
                                            "Readme s- [] [ ]", "Any s- [] [ ]"}));
  // The table hands out its own kinds: the one a file gets is one of them.
  EXPECT_EQ(Kind("/p/a.txt").Get(), Subs.FetchAt(1).Get());
}

TEST_F(StdIlkFileTable, ConfigurationMistakesAreReportedAtTheirPlace) {
  struct Case {
    const char *Name;
    const char *Param;
    const char *Code;
    // An unknown key is placed at the key itself, a missing pattern at the opening brace of its
    // kind (1:11), and a value that is no chunk at its field (1:1).
    const char *Place;
  } Cases[] = {
      {"unknown key of the table", "file_ilks {}\nfile_kinds {}\n", "util/snk/util_snkextract.unknown_key",
       "ilk_filetable.cfg:2:1"},
      {"unknown key of a kind",
       "file_ilks {\n  pattern = \"*\"\n  desc = \"A\"\n  node_ident = \"n\"\n  icn = \"x\"\n}\n",
       "util/snk/util_snkextract.unknown_key", "ilk_filetable.cfg:5:3"},
      {"missing table", "", "util/snk/util_snkextract.missing_key", ""},
      {"missing pattern", "file_ilks {\n  desc = \"A\"\n  node_ident = \"n\"\n}\n",
       "util/snk/util_snkextract.missing_key", "ilk_filetable.cfg:1:11"},
      {"a kind that is no chunk", "file_ilks = {} 3\n", "gui/stdilk/gui_stdilk_filetable.not_chunk",
       "ilk_filetable.cfg:1:1"},
      {"malformed pattern", "file_ilks {\n  pattern = \"[ab\"\n  desc = \"A\"\n  node_ident = \"n\"\n}\n",
       "util/file/util_wildcard.malformed", "ilk_filetable.cfg:2:3"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Reports pile up in Env, so those of the previous case go first; otherwise the two
    // unknown_key cases would be counted together.
    Env.Msgs.Clear();
    vrk_CUtilPtr<vrk_CGuiInterfIlk> Bad = MakeIlk("ilk_filetable", C.Param);
    std::vector<vrk_TestReport> Found = Env.Msgs.WithCode(C.Code);
    ASSERT_EQ(Found.size(), 1u) << Env.Msgs.Dump();
    EXPECT_EQ(Found[0].Infos[0], C.Place);
  }
}

TEST_F(StdIlkFileTable, SelfTestFindsKindsWhoseNewFilesWouldNotBeTheirs) {
  // Three kinds are wrong in one way each: Notes offers notes.txt, which the earlier "*.txt"
  // takes; Level offers new.level, which "*.lvl" does not match; Config is creatable without a
  // name. Doc's new.txt does not match "*.md" either, but Doc is not creatable, so nothing is
  // expected for it.
  constexpr const char *Kinds = R"(file_ilks {
  pattern = "*.txt"
  desc = "Text"
  node_ident = "node_file"
  default_file_name = "new.txt"
  creatable = 1
} {
  pattern = "notes*"
  desc = "Notes"
  node_ident = "node_file"
  default_file_name = "notes.txt"
  creatable = 1
} {
  pattern = "*.lvl"
  desc = "Level"
  node_ident = "node_file"
  default_file_name = "new.level"
  creatable = 1
} {
  pattern = "*.cfg"
  desc = "Config"
  node_ident = "node_file"
  creatable = 1
} {
  pattern = "*.md"
  desc = "Doc"
  node_ident = "node_file"
  default_file_name = "new.txt"
}
)";
  vrk_CUtilPtr<vrk_CGuiInterfIlk> FileTable = MakeIlk("ilk_filetable", Kinds);
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  FileTable->IlkSelfTest(Problems);
  std::vector<std::string> Texts;
  for (const vrk_CUtilStr &P : Problems) Texts.push_back(P.Std());
  // The set gives its texts in sorted order, so Config comes before Level and Notes although the
  // table lists them the other way round.
  EXPECT_EQ(Texts, (std::vector<std::string>{
                       "file kind \"Config\" (ilk_filetable.cfg:19:3): creatable without a default file name",
                       "file kind \"Level\" (ilk_filetable.cfg:13:3): the default file name \"new.level\" does not "
                       "match its own pattern \"*.lvl\"",
                       "file kind \"Notes\" (ilk_filetable.cfg:7:3): its default file name \"notes.txt\" is taken by "
                       "the earlier kind \"Text\" (ilk_filetable.cfg:1:11)",
                   }));
}

TEST_F(StdIlkFileTable, ANewFileGetsTheKindsContentAndAnExistingOneIsNeverReplaced) {
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Level = Kind("/p/a.lvl");
  ASSERT_TRUE(Level);
  EXPECT_TRUE(Level->IlkCreateFile(Dir / "new.lvl"));
  // The raw string above leaves the escapes to the configuration reader, so the line ends and the
  // two bytes of the umlaut must arrive here decoded, and the leading % must come through
  // unchanged.
  EXPECT_EQ(Dir.ReadFile("new.lvl"), "%snk 1\nname = \"\xc3\xa4\"\n");
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();

  Dir.WriteFile("old.lvl", "mine\n\x01\x02");
  Dir.MakeDir("sub.lvl");
  struct Case {
    const char *Name;
    std::string Path;
    const char *Code;
  } Cases[] = {
      {"an existing file", Dir / "old.lvl", "gui/stdilk/gui_stdilk_filetable.file_exists"},
      {"an existing folder", Dir / "sub.lvl", "gui/stdilk/gui_stdilk_filetable.file_exists"},
      {"a missing folder", Dir / "none/a.lvl", "util/file/util_destfile.create_failed"},
  };
  // The first two cases fail because the target exists, the third because the destination file
  // cannot be created, hence the other code. Each must give one error that names the full path.
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Env.Msgs.Clear();
    EXPECT_FALSE(Level->IlkCreateFile(C.Path));
    ASSERT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
    EXPECT_EQ(Env.Msgs.Reports[0].Code, C.Code);
    EXPECT_EQ(Env.Msgs.Reports[0].Infos[0], C.Path);
  }
  EXPECT_EQ(Dir.ReadFile("old.lvl"), "mine\n\x01\x02");
  // Nothing is left beside the files: no half-written name.
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"new.lvl", "old.lvl", "sub.lvl"}));
  EXPECT_TRUE(Dir.List("sub.lvl").empty());
}

TEST_F(StdIlkFileTable, AFileThatAppearsWhileTheNewOneIsWrittenStays) {
  // The outside world puts a file at the target between the kind's look and
  // its move: the move must not replace it.
  class Racing : public vrk_CUtilFileIo {
   public:
    std::string Target;
    // For the target alone this first writes a file there, then calls the real rename, which thus
    // meets an occupied name. Renames to other paths pass straight through.
    int RenameNoReplace(const char *OldPath, const char *NewPath) override {
      if (Target == NewPath) {
        FILE *F = std::fopen(NewPath, "w");
        std::fputs("theirs", F);
        std::fclose(F);
      }
      return vrk_CUtilFileIo::RenameNoReplace(OldPath, NewPath);
    }
  } Io;
  Io.Target = Dir / "race.lvl";
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Level = Kind("/p/a.lvl");
  {
    vrk_CUtilFileIoScope Scope(&Io);
    EXPECT_FALSE(Level->IlkCreateFile(Io.Target));
  }
  EXPECT_EQ(Dir.ReadFile("race.lvl"), "theirs");
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 1) << Env.Msgs.Dump();
  // Only race.lvl may be left, so the file that was to be moved there has to be gone too.
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"race.lvl"});
}

TEST_F(StdIlkFileTable, KindsMakeTheirNodesWithTheirPlaceAndParameters) {
  // Declared ahead of the nodes so that it is destroyed after them; Bind gives LevelNode a pointer
  // to it.
  vrk_CTestOwn Own;
  // A level file opens in the text editor its node's parameters name.
  Dir.WriteFile("a.lvl", "size = 3\n");
  vrk_CUtilPtr<vrk_CGuiInterfNode> LevelNode = Kind("/p/a.lvl")->IlkCreateNode();
  ASSERT_TRUE(LevelNode);
  wxTreeItemId Item = Bind(LevelNode.Get(), &Own);
  LevelNode->DepSetPath(Dir / "a.lvl");
  LevelNode->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  ASSERT_EQ(PageCnt(), 1);
  EXPECT_EQ(PageText(0), "a.lvl");
  EXPECT_EQ(Value(TextArea(Page(0))), "size = 3\n");
  EXPECT_EQ(Label(Item), "a.lvl");
  // A node's configuration is its kind's chunk.
  vrk_CUtilPtr<vrk_CGuiInterfNode> TextNode = Kind("/p/a.txt")->IlkCreateNode();
  ASSERT_TRUE(TextNode);
  TextNode->DepMenuCmd(vrk_GuiInterfCmdShowCfg);
  EXPECT_EQ(Env.ShownCfgs, std::vector<std::string>{"ilk_filetable.cfg:12:3"});
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();

  vrk_CUtilPtr<vrk_CGuiInterfIlk> Unknown =
      MakeIlk("ilk_filetable", "file_ilks {\n  pattern = \"*\"\n  desc = \"A\"\n  node_ident = \"node_nothing\"\n}\n");
  // An unknown node_ident does not keep the table from being built or the kind from being found.
  // Making the node is what gives null, with a report at the node_ident key, 4:3.
  EXPECT_FALSE(Unknown->IlkGetFileIlk("a")->IlkCreateNode());
  std::vector<vrk_TestReport> Found = Env.Msgs.WithCode("comp/comp_suppl.unknown_ident");
  ASSERT_EQ(Found.size(), 1u) << Env.Msgs.Dump();
  EXPECT_EQ(Found[0].Infos[0], "ilk_filetable.cfg:4:3");
}

}  // namespace
