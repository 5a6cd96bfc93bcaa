// The module as the host sees it (loaded from its shared library, its entry
// point, cover and supplier), and the example of its documentation.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "gui/interf/gui_interf_ilk.h"
#include "stdilk_fixture.h"
#include "support/support_env.h"
#include "support/support_module.h"
#include "sys/sys_version.h"

namespace {

// Loads gui_stdilk as a shared library and checks it the way a host meets it: build tag, module
// name, exported symbols and the objects its supplier makes for an ident and a version. Module()
// is the way in for those tests. The last test takes the code blocks of the documentation's
// example, configures the fixture's environment with them and follows them down to the nodes the
// kinds make, so a change to docs/stdilk.md can make it fail.
constexpr const char *Version = vrk_SysCompVersion;

// EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns void.
// Callers therefore assert IsLoaded themselves before they use Cover.
vrk_TestModule &Module() {
  vrk_TestModule &M = vrk_TestLoadModule("gui_stdilk");
  EXPECT_TRUE(M.IsLoaded()) << M.Error;
  return M;
}

TEST(StdIlkModule, ExportsOnlyTheEntryPointWhichNamesTheModuleAndTheTag) {
  vrk_TestModule &M = Module();
  ASSERT_TRUE(M.IsLoaded());
  EXPECT_EQ(M.Tag, vrk_SysHeaderBuildTag);
  EXPECT_EQ(M.Cover->CoverModuleName(), vrk_CUtilStr("gui_stdilk"));
  EXPECT_EQ(vrk_TestModuleExports("gui_stdilk"), std::vector<std::string>{"Korvex_Module_Entrance"});
}

TEST(StdIlkModule, SupplierMakesEachKindAndReportsWhatItCannotMake) {
  ASSERT_TRUE(Module().IsLoaded());
  vrk_CUtilPtr<vrk_CCompSuppl> Suppl = Module().Cover->CoverCreateSuppl(nullptr, "", nullptr);
  struct Case {
    const char *Ident;
    const char *Ver;
    const char *Code;  // null: a kind is made without a report
  } Cases[] = {
      {"ilk_filetable", Version, nullptr},
      {"ilk_list", Version, nullptr},
      {"ilk_chunkeditor", Version, nullptr},
      {"ilk_texteditor", Version, nullptr},
      {"ilk_List", Version, "comp/comp_suppl.unknown_ident"},
      {"node_dir", Version, "comp/comp_suppl.unknown_ident"},
      {"ilk_list", "korvex_c163x12u", "comp/comp_suppl.version_mismatch"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::string(C.Ident) + " " + C.Ver);
    // A fresh handler for each case, so the counts below hold the reports of that case alone.
    vrk_CTestMsgHandler Msgs;
    // Idents are case-sensitive, so ilk_List is unknown, and a known ident asked for in another
    // version is refused as a mismatch. Either way the result is null and the report carries the
    // place given here.
    vrk_CUtilPtr<vrk_CCompObj> Obj = vrk_CompSupplObj(&Msgs, "cfg.snk:3:4", Suppl.Get(), C.Ident, C.Ver);
    if (C.Code == nullptr) {
      EXPECT_NE(vrk_UtilRttiCastTo<vrk_CGuiInterfIlk>(Obj.Get()), nullptr);
      EXPECT_TRUE(Msgs.Reports.empty()) << Msgs.Dump();
      continue;
    }
    EXPECT_FALSE(Obj);
    ASSERT_EQ(Msgs.Reports.size(), 1u) << Msgs.Dump();
    EXPECT_EQ(Msgs.Reports[0].Code, C.Code);
    EXPECT_EQ(Msgs.Reports[0].Infos[0], "cfg.snk:3:4");
  }
}

// The code blocks of the documentation's example, in order.
std::vector<std::string> DocExampleBlocks() {
  std::ifstream In(KORVEX_SOURCE_DIR "/docs/stdilk.md");
  std::stringstream All;
  All << In.rdbuf();
  std::string Doc = All.str();
  std::vector<std::string> Blocks;
  std::size_t At = Doc.find("## Example");
  while (At != std::string::npos) {
    std::size_t Open = Doc.find("```\n", At);
    if (Open == std::string::npos) break;
    std::size_t Close = Doc.find("```", Open + 4);
    if (Close == std::string::npos) break;
    // The 4 skips the three backticks and the line end: Open = 10 and Close = 30 give the 16
    // characters from 14 on.
    Blocks.push_back(Doc.substr(Open + 4, Close - Open - 4));
    // Steps past the closing fence, which could otherwise be taken for the next opening one.
    At = Close + 3;
  }
  return Blocks;
}

using StdIlkDoc = StdIlkTest;

TEST_F(StdIlkDoc, TheDocumentedExampleConfiguresEveryKindAndNodeWithoutAReport) {
  std::vector<std::string> Blocks = DocExampleBlocks();
  // Also fails when the document cannot be read or its example heading is gone, as both give no
  // blocks.
  ASSERT_EQ(Blocks.size(), 2u);
  Env.LoadConfig("pat_all = \"*\"\n" + Blocks[1]);
  vrk_CUtilPtr<vrk_CGuiInterfNode> DirNode =
      vrk_CompSupplObjAs<vrk_CGuiInterfNode>(&Env.Msgs, "", Env.Suppl.Get(), "node_dir", Version);
  ASSERT_TRUE(DirNode);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> DirParam = vrk_TestReadChunk(Blocks[0], "dir.cfg");
  DirNode->NodeInit("cfg", &Env, DirParam.Get());
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
  // Every kind of both, and the node each makes.
  auto Kind = [this](const char *Ident, vrk_CUtilSnkChunk *Param) {
    vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk =
        vrk_CompSupplObjAs<vrk_CGuiInterfIlk>(&Env.Msgs, "", Env.Suppl.Get(), Ident, Version);
    if (Ilk) Ilk->IlkInit(&Env, Param);
    return Ilk;
  };
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Table = Kind("ilk_filetable", DirParam->FindField("ilk_param")->GetChunkAt(0));
  vrk_CUtilPtr<vrk_CGuiInterfIlk> List =
      Kind("ilk_list", Env.Config->FindField("enemy_list")->GetChunkAt(0)->FindField("ilk_param")->GetChunkAt(0));
  ASSERT_TRUE(Table && List);
  int Nodes = 0;
  for (vrk_CGuiInterfIlk *Ilk : {Table.Get(), List.Get()}) {
    vrk_CUtilPtrArray<vrk_CGuiInterfIlk> Subs;
    Ilk->IlkGetSubIlks(Subs);
    // A kind whose node cannot be made adds 0, so the total over both sets of kinds falls short of
    // 5.
    for (const vrk_CUtilPtr<vrk_CGuiInterfIlk> &Sub : Subs) Nodes += Sub->IlkCreateNode() ? 1 : 0;
  }
  EXPECT_EQ(Nodes, 5);
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

}  // namespace
