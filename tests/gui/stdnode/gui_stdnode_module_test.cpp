// The module as the host sees it: loaded from its shared library, its entry
// point, cover and supplier.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "gui/interf/gui_interf_node.h"
#include "support/support_env.h"
#include "support/support_module.h"
#include "sys/sys_mem.h"
#include "sys/sys_version.h"

namespace {

// Checks the gui_stdnode library from outside: the one symbol it exports, which outputs its entry
// point fills, and the objects reached through its cover. The StdNodeModule tests use the loaded
// module directly. The StdNodeSuppl tests each get a supplier of their own from the cover, send
// requests through Ask and read the resulting reports from Msgs.
constexpr const char *Tag = vrk_SysHeaderBuildTag;
constexpr const char *Version = vrk_SysCompVersion;

// EXPECT only records a failed load and still returns the module, so a caller must assert IsLoaded
// itself before it uses Cover or Entrance.
vrk_TestModule &Module() {
  vrk_TestModule &M = vrk_TestLoadModule("gui_stdnode");
  EXPECT_TRUE(M.IsLoaded()) << M.Error;
  return M;
}

TEST(StdNodeModule, ExportsExactlyTheEntryPoint) {
  vrk_TestModule &M = Module();
  ASSERT_TRUE(M.IsLoaded());
  EXPECT_EQ(M.Tag, Tag);
  // The dynamic symbol table defines nothing but the entry point.
  EXPECT_EQ(vrk_TestModuleExports("gui_stdnode"), std::vector<std::string>{"Korvex_Module_Entrance"});
}

TEST(StdNodeModule, EntryPointAnswersEachRequestOnItsOwn) {
  vrk_TestModule &M = Module();
  ASSERT_TRUE(M.IsLoaded());
  struct Case {
    const char *Name;
    bool WantLen;
    int BufSize;
    bool WantBuf, WantCover;
    // Sizes count the terminator: 33 just holds the whole tag, and 7 leaves room for the six
    // letters of "korvex" plus the zero.
    const char *ExpectedBuf;  // null: untouched
  } Cases[] = {
      {"nothing", false, 0, false, false, nullptr},
      {"length only", true, 0, false, false, nullptr},
      {"size 0 with a buffer", false, 0, true, false, nullptr},
      {"whole tag", false, 64, true, false, Tag},
      {"exact room", false, 33, true, false, Tag},
      {"short buffer is cut and terminated", false, 7, true, false, "korvex"},
      {"buffer size without buffer", false, 64, false, true, nullptr},
      {"everything", true, 64, true, true, Tag},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Len, Buf and Cover start with values that show whether the call touched an output nobody
    // asked for.
    int Len = -1;
    char Buf[80];
    std::memset(Buf, '#', sizeof Buf);
    vrk_CCompModuleCover *Cover = nullptr;
    M.Entrance(C.WantLen ? &Len : nullptr, C.BufSize, C.WantBuf ? Buf : nullptr, C.WantCover ? &Cover : nullptr);
    EXPECT_EQ(Len, C.WantLen ? 33 : -1);
    if (C.ExpectedBuf != nullptr) {
      EXPECT_STREQ(Buf, C.ExpectedBuf);
      // Buf is larger than the largest BufSize, 64, so at least 16 fill bytes remain to reveal an
      // overrun. Bytes between the terminator and BufSize are not checked.
      for (int I = C.BufSize; I < static_cast<int>(sizeof Buf); ++I) ASSERT_EQ(Buf[I], '#') << "wrote past " << I;
    } else {
      EXPECT_EQ(Buf[0], '#');
    }
    EXPECT_EQ(Cover, C.WantCover ? M.Cover : nullptr);
  }
}

TEST(StdNodeModule, CoverNamesTheModuleAndMakesANewSupplierEachTime) {
  vrk_TestModule &M = Module();
  ASSERT_TRUE(M.IsLoaded());
  EXPECT_EQ(M.Cover->CoverModuleName(), vrk_CUtilStr("gui_stdnode"));
  EXPECT_EQ(M.Cover->CoverModuleDesc(),
            vrk_CUtilStr("korvex_v5x0x6_t164x12u_c164x12u_tavrel_win32_vc7x1_debug_fwin32vc7x1debug"));
  // A and B stay alive together; were A released first, B could get the same address and the
  // comparison would prove nothing.
  vrk_CUtilPtr<vrk_CCompSuppl> A = M.Cover->CoverCreateSuppl(nullptr, "", nullptr);
  vrk_CUtilPtr<vrk_CCompSuppl> B = M.Cover->CoverCreateSuppl(nullptr, "", nullptr);
  ASSERT_TRUE(A && B);
  EXPECT_NE(A.Get(), B.Get());
  EXPECT_STREQ(A->RttiTypeName(), "vrk_CCompSuppl");
}

class StdNodeSuppl : public testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests need no load check of their
  // own.
  void SetUp() override {
    ASSERT_TRUE(Module().IsLoaded());
    Suppl = Module().Cover->CoverCreateSuppl(nullptr, "", nullptr);
  }
  // The fixed context string comes back as Infos[0] of a report, where the tests look for it.
  vrk_CUtilPtr<vrk_CCompObj> Ask(const char *Ident, const char *Ver = Version) {
    return vrk_CompSupplObj(&Msgs, "cfg.snk:3:4", Suppl.Get(), Ident, Ver);
  }
  vrk_CUtilPtr<vrk_CCompSuppl> Suppl;
  vrk_CTestMsgHandler Msgs;
};

TEST_F(StdNodeSuppl, EveryIdentifierGivesANewNodeOfTheNodeType) {
  std::set<vrk_CCompObj *> Seen;
  // Keeps each node alive so that no address is reused, which would look like a repeated object in
  // Seen. The second "node_dir" shows that a repeated identifier gives a new node too.
  std::vector<vrk_CUtilPtr<vrk_CCompObj>> Keep;
  for (const char *Ident :
       {"node_dir", "node_file", "node_editfile", "node_snkfile", "node_editchunk", "node_listchunk", "node_dir"}) {
    vrk_CUtilPtr<vrk_CCompObj> Obj = Ask(Ident);
    ASSERT_TRUE(Obj) << Ident;
    EXPECT_STREQ(Obj->RttiTypeName(), "vrk_CGuiInterfNode") << Ident;
    EXPECT_NE(vrk_UtilRttiCastTo<vrk_CGuiInterfNode>(Obj.Get()), nullptr) << Ident;
    EXPECT_TRUE(Seen.insert(Obj.Get()).second) << Ident << " gave an object twice";
    Keep.push_back(Obj);
  }
  EXPECT_TRUE(Msgs.Reports.empty()) << Msgs.Dump();
}

TEST_F(StdNodeSuppl, UnknownIdentifiersAreReportedOnceWithTheirContext) {
  // Wrong case, empty, trailing space and a mere prefix: only an exact match counts.
  for (const char *Ident : {"Node_Dir", "", "node_dir ", "node"}) {
    Msgs.Clear();
    EXPECT_FALSE(Ask(Ident)) << Ident;
    ASSERT_EQ(Msgs.Reports.size(), 1u) << Ident << "\n" << Msgs.Dump();
    EXPECT_EQ(Msgs.Reports[0].Code, "comp/comp_suppl.unknown_ident");
    EXPECT_EQ(Msgs.Reports[0].Infos[0], "cfg.snk:3:4");
    EXPECT_EQ(Msgs.Reports[0].Infos[1], Ident);
  }
}

TEST_F(StdNodeSuppl, ARejectedVersionNeverReachesTheIdentifiers) {
  // A known and an unknown identifier must give the same version report; if identifiers were
  // looked up first, "no_such_node" would be reported as unknown instead.
  for (const char *Ident : {"node_dir", "no_such_node"}) {
    Msgs.Clear();
    EXPECT_FALSE(Ask(Ident, "korvex_c163x12u")) << Ident;
    ASSERT_EQ(Msgs.Reports.size(), 1u) << Msgs.Dump();
    EXPECT_EQ(Msgs.Reports[0].Code, "comp/comp_suppl.version_mismatch");
  }
}

// No memory for a node: a null answer and one error, never an exception
// across the module's face; the next request works again.
TEST_F(StdNodeSuppl, NoMemoryIsANullAnswerAndOneError) {
  vrk_SysFailAllocFor("gui/stdnode/gui_stdnode_listchunk");
  vrk_CUtilPtr<vrk_CCompObj> Obj;
  EXPECT_NO_THROW(Obj = Ask("node_listchunk"));
  // Switched off before the checks, because a failing ASSERT leaves the test early and would let
  // the forced failure reach later tests.
  vrk_SysFailAllocFor(nullptr);
  EXPECT_FALSE(Obj);
  ASSERT_EQ(Msgs.Reports.size(), 1u) << Msgs.Dump();
  EXPECT_EQ(Msgs.Reports[0].Code, "gui/stdnode/gui_stdnode_module.out_of_memory");
  EXPECT_EQ(Msgs.Reports[0].Infos[0], "cfg.snk:3:4");
  EXPECT_TRUE(Ask("node_listchunk"));
}

}  // namespace
