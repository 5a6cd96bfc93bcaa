/*
 * Covers the node helpers and the bridge between the engine's UTF-8 text and the toolkit's
 * wxString. The tree tests bind counted nodes to items of a real tree, look them up again and use
 * the count of live blocks to prove that the tree let go of them. The string tests compare round
 * trips, the direct way for ASCII and the same-text check with what the toolkit's own converter
 * gives.
 */
#include "gui/interf/gui_interf_node.h"

#include <gtest/gtest.h>

#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_wx.h"
#include "sys/sys_mem.h"

namespace {

// Names the source of the nodes allocated below. The tree tests end by asking for the blocks still
// alive under this name, so a node that leaks shows up as a count above zero.
constexpr const char *Src = "tests/gui/interf";

struct FileNode : vrk_CGuiInterfNode {
  VRK_UTIL_RTTI_NAME(FileNode)
  const char *RttiTypeName() const override { return RttiStaticTypeName(); }
  void *RttiCast(const char *Name) override {
    return vrk_UtilRttiIsName(Name, RttiStaticTypeName()) ? this : vrk_CGuiInterfNode::RttiCast(Name);
  }
};

class GuiInterfNode : public vrk_TestWxFixture {};

TEST_F(GuiInterfNode, StaticsReachTheTreeAndAnswerNothingWithoutOne) {
  wxTreeItemId Item = Tree->TreeInsertChildAt(Root, 0);
  vrk_CGuiInterfNode *Node = new (Src, __LINE__) FileNode;
  // From here on the tree holds the reference; the raw pointer is good only while the item keeps
  // the node.
  vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item), Node);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Root, Node), 0);

  // A null tree, an invalid item or a null node is a legal question with the answer null or -1.
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(nullptr, Item), nullptr);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, wxTreeItemId()), nullptr);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(nullptr, Root, Node), -1);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(Tree, wxTreeItemId(), Node), -1);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Root, nullptr), -1);
  // Without a tree these two calls do nothing: the item still carries its node afterwards.
  vrk_CGuiInterfNode::NodeAssign(nullptr, Item, nullptr);
  vrk_CGuiInterfNode::NodeDestroyItem(nullptr, Item);
  EXPECT_EQ(Tree->TreeGetNode(Item), Node);

  // Destroying the item drops the tree's reference and with it the node, so Node must not be used
  // below.
  vrk_CGuiInterfNode::NodeDestroyItem(Tree, Item);
  EXPECT_EQ(Tree->TreeGetChildCnt(Root), 0);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 0);
}

TEST_F(GuiInterfNode, AssignReplacesAndUnbindsReleasingTheEarlierNode) {
  wxTreeItemId Item = Tree->TreeInsertChildAt(Root, 0);
  // Watches the node without keeping it alive and turns null once the node is deleted.
  vrk_CUtilEyePtr<vrk_CGuiInterfNode> First(new (Src, __LINE__) FileNode);
  vrk_CGuiInterfNode::NodeAssign(Tree, Item, First.Get());
  vrk_CGuiInterfNode *Second = new (Src, __LINE__) FileNode;
  vrk_CGuiInterfNode::NodeAssign(Tree, Item, Second);
  EXPECT_FALSE(First) << "the tree held the only reference to the replaced node";
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item), Second);

  // Binding the same node again must not let it go on the way.
  vrk_CGuiInterfNode::NodeAssign(Tree, Item, Second);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item), Second);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Root, Second), 0);

  vrk_CGuiInterfNode::NodeAssign(Tree, Item, nullptr);
  EXPECT_EQ(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item), nullptr);
  // The unbinding above has released Second, so the search has to get by on its address alone.
  EXPECT_EQ(vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Root, Second), -1);
  EXPECT_EQ(vrk_SysLiveBlockCnt(Src), 0);
}

TEST(GuiInterfNodeRtti, CastsByNameAlongTheChain) {
  vrk_CUtilPtr<FileNode> Node = new (Src, __LINE__) FileNode;
  vrk_CUtilRttiBase *Base = Node.Get();
  EXPECT_EQ(vrk_UtilRttiCastTo<FileNode>(Base), Node.Get());
  EXPECT_EQ(vrk_UtilRttiCastTo<vrk_CGuiInterfNode>(Base), static_cast<vrk_CGuiInterfNode *>(Node.Get()));
  EXPECT_EQ(vrk_UtilRttiCastTo<vrk_CCompObj>(Base), static_cast<vrk_CCompObj *>(Node.Get()));

  vrk_CUtilPtr<vrk_CGuiInterfNode> Plain = new (Src, __LINE__) vrk_CGuiInterfNode;
  EXPECT_STREQ(Plain->RttiTypeName(), "vrk_CGuiInterfNode");
  EXPECT_EQ(vrk_UtilRttiCastTo<FileNode>(Plain.Get()), nullptr);
}

TEST(GuiInterfStr, Utf8CrossesToTheToolkitAndBackUnchanged) {
  // The emoji lies beyond the 16-bit range, so it also covers a character that needs a surrogate
  // pair where wchar_t is 16 bits wide.
  const char *Cases[] = {"", "plain", "grün/straße", "日本語", "emoji \xF0\x9F\x98\x80", "tab\tand\nnewline"};
  for (const char *C : Cases) {
    wxString Wx = vrk_GuiInterfWxStrOfEngStr(C);
    EXPECT_EQ(vrk_GuiInterfEngStrOfWxStr(Wx), vrk_CUtilStr(C)) << C;
  }
  // One character for the toolkit, two bytes for the engine.
  EXPECT_EQ(vrk_GuiInterfWxStrOfEngStr("ü").length(), 1u);
  EXPECT_EQ(vrk_GuiInterfEngStrOfWxStr(wxString(L"\u00fc")).GetLen(), 2u);
}

// Plain ASCII takes a way of its own to the toolkit: it must give what the
// toolkit's converter gives, for every byte below 0x80 (NUL too), and a text
// with one byte above it anywhere goes the converter's way, also when it is
// not UTF-8.
TEST(GuiInterfStr, AsciiAndTheRestConvertAsTheToolkitDoes) {
  // The text starts with the NUL, so the length has to be carried along: cut at the first zero
  // byte it would come out empty.
  std::string Ascii;
  for (int C = 0; C < 0x80; ++C) Ascii += static_cast<char>(C);
  const std::string Cases[] = {Ascii, "plain.lvl", "plain\xC3\xBC", "\xC3\xBCplain", "bad \xFF byte", "cut \xC3"};
  for (const std::string &C : Cases) {
    // FromUTF8 gives an empty string for bytes that are not UTF-8, so the last two cases are
    // expected to come out empty, not half converted.
    wxString Expected = wxString::FromUTF8(C.data(), C.size());
    EXPECT_EQ(vrk_GuiInterfWxStrOfEngStr(vrk_CUtilStr(C)).ToStdWstring(), Expected.ToStdWstring()) << C;
  }
  EXPECT_EQ(vrk_GuiInterfWxStrOfEngStr(vrk_CUtilStr(Ascii)).length(), 0x80u);
}

// Whether a toolkit string shows an engine string, as converting it and
// comparing would tell.
TEST(GuiInterfStr, SameTextTellsWhatAConversionWouldTell) {
  struct Case {
    const char *Name;
    wxString Shown;
    // A std::string, so that the case with a NUL inside keeps its three characters.
    std::string Utf8;
    bool Same;
  };
  const Case Cases[] = {
      {"equal", "e000001.prop", "e000001.prop", true},
      {"one character differs", "e000001.prop", "e000002.prop", false},
      {"shorter", "e000001.prop", "e000001", false},
      {"longer", "e000001", "e000001.prop", false},
      {"both empty", "", "", true},
      {"non-ASCII equal", wxString(L"gr\u00fcn"), "gr\xC3\xBCn", true},
      {"non-ASCII differs", wxString(L"gr\u00fcn"), "gr\xC3\xB6n", false},
      {"NUL inside", wxString(L"a\0b", 3), std::string("a\0b", 3), true},
      {"not UTF-8 shows as empty", "", "bad \xFF", true},
  };
  for (const Case &C : Cases) {
    EXPECT_EQ(vrk_GuiInterfIsSameText(C.Shown, C.Utf8), C.Same) << C.Name;
    // Holds the table itself against a real conversion, so that a wrong expectation cannot hide a
    // wrong shortcut.
    EXPECT_EQ(C.Shown == vrk_GuiInterfWxStrOfUtf8(C.Utf8.data(), C.Utf8.size()), C.Same) << C.Name;
  }
}

}  // namespace
