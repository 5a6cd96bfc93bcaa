// Saves of a chunk file that a person wrote by hand: an edit made through
// the nodes (a value applied in the element's editor, an element pasted, an
// element deleted) changes only its own bytes of the file, and the places
// the nodes show afterwards are those of the file as saved. Real files in
// the test folder, the module's chunk-file, list and element nodes, the real
// reader and writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_snkfile.h"
#include "stdnode_fixture.h"
#include "support/support_node.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr const char *Config = R"(list_elems {
    ilk_ident = "ilk_list"
    ilk_param {
    }
}
)";
constexpr const char *FileParam = R"(child_ident = "node_listchunk"
child_param {
  array_field_path = "objects"
  list_ilk = "list_elems"
}
)";

const int FormatText = vrk_CGuiUtilSnkFile::CmdIdOfFormat(vrk_UtilSnkFormatText);

// The same text with other line ends (and, when Final is false, without the
// last one).
std::string Crlf(std::string Text, bool Final = true) {
  for (std::size_t At = 0; (At = Text.find('\n', At)) != std::string::npos; At += 2) Text.replace(At, 1, "\r\n");
  if (!Final && Text.ends_with("\r\n")) Text.resize(Text.size() - 2);
  return Text;
}

// A level written by hand: a comment above all, comments inside elements and
// after values, four spaces of indentation, numbers spelled as people do.
const std::string Forest =
    "%snk 1\n"
    "# The forest level: its objects are the elements of one list.\n"
    "name = \"Forest\"\n"
    "objects {\n"
    "    kind = \"rock\"      # a boulder\n"
    "    name = \"boulder_01\"\n"
    "    pos = 12.0 0.0 -4.5\n"
    "    scale = 1.50\n"
    "} {\n"
    "    # the big one\n"
    "    kind = \"tree\"\n"
    "    name = \"oak_01\"\n"
    "    pos = 3.0 0.0 8.0\n"
    "    height = 1e1\n"
    "} {\n"
    "    kind = \"light\"\n"
    "    name = \"sun\"\n"
    "    color = 1.0 0.95 0.8\n"
    "}\n";

// Tabs, odd spacing, no header.
const std::string Cave =
    "name=\"Cave\"\n"
    "\n"
    "objects {\n"
    "\tkind  =  \"rock\"\n"
    "\tname  =  \"stone\"\n"
    "\tpos  =  -6.0   0.0 2.0\n"
    "} {\n"
    "\tkind  =  \"light\"\n"
    "\tname  =  \"torch\"\n"
    "\tpos  =  1.0 2.0 3.0\n"
    "}\n"
    "# end of the cave\n";

class StdNodeLayout : public StdNodeTest {
 protected:
  void SetUp() override {
    StdNodeTest::SetUp();
    Env.LoadConfig(Config);
    ListIlk = vrk_TestNewIlk("ilk_list", "List");
    for (const char *Kind : {"rock", "tree", "light"}) {
      vrk_CTestIlk *Sub = ListIlk->AddSub(Kind, Kind);
      Sub->NodeIdent = "node_editchunk";
      Sub->NodeParam = "editor_ident = \"ilk_editor\"\neditor_param {\n}\n";
    }
    Kinds->Offer("ilk_list", ListIlk);
    EditorIlk = vrk_TestNewIlk("ilk_editor", "Editor");
    EditorIlk->MakesEditor = true;
    Kinds->Offer("ilk_editor", EditorIlk);
    Own.Ilk = vrk_TestNewIlk("ilk_level", "Level");
  }

  // The chunk-file node of "level.lvl" written with Content, read.
  void Open(const std::string &Content) {
    Path = Dir / "level.lvl";
    Dir.WriteFile("level.lvl", Content);
    File = MakeNode("node_snkfile", FileParam);
    Item = Bind(File.Get(), &Own);
    File->DepSetPath(Path);
    File->DepMenuCmd(vrk_GuiInterfCmdRead);
  }
  vrk_CGuiInterfNode *Elem(int Idx) {
    return vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Item, Idx));
  }
  int ElemCnt() { return Tree->TreeGetChildCnt(Item); }

 public:
  // What a person does in the element's editor: changes a value and applies.
  void ApplyInEditor(int Idx, const char *Field, int ValIdx, double Val) {
    ASSERT_NE(Elem(Idx), nullptr);
    Elem(Idx)->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
    auto *ElemOwn = dynamic_cast<vrk_CGuiInterfOwn *>(Elem(Idx));
    vrk_CTestEditor *Ed = nullptr;
    for (const auto &E : vrk_TestEditors())
      if (E->Own.Get() == ElemOwn) Ed = E.get();
    ASSERT_NE(Ed, nullptr);
    Ed->Chunk->FindField(Field)->SetRealAt(ValIdx, Val);
    Ed->Own->OwnModified(Ed);
    Ed->Own->OwnMakeDirty(Ed);
  }
  void CopyPasteAfter(int From, int After) {
    Elem(From)->DepMenuCmd(vrk_GuiInterfCmdListCopy);
    Elem(After)->DepMenuCmd(vrk_GuiInterfCmdListPasteAfter);
  }
  void Delete(int Idx) { Elem(Idx)->DepMenuCmd(vrk_GuiInterfCmdDelete); }
  void Save() { EXPECT_TRUE(File->DepSaveDirty()); }
  // A command of the file's own menu items.
  void Cmd(int CmdId) { dynamic_cast<vrk_CGuiInterfOwn *>(File.Get())->OwnDepMenuCmd(nullptr, CmdId); }

 protected:
  std::string OnDisk() const { return Dir.ReadFile("level.lvl"); }

  vrk_CUtilPtr<vrk_CTestIlk> ListIlk, EditorIlk;
  vrk_CTestOwn Own;
  vrk_CUtilPtr<vrk_CGuiInterfNode> File;
  wxTreeItemId Item;
  std::string Path;
};

struct SaveCase {
  const char *Name;
  std::string Before;
  std::function<void(StdNodeLayout &)> Edit;
  std::string After;
};

const std::string ForestOakRaised = [] {
  std::string S = Forest;
  S.replace(S.find("3.0 0.0 8.0"), 11, "3.0 0.0 9.25");
  return S;
}();

const std::string ForestWithoutOak =
    "%snk 1\n"
    "# The forest level: its objects are the elements of one list.\n"
    "name = \"Forest\"\n"
    "objects {\n"
    "    kind = \"rock\"      # a boulder\n"
    "    name = \"boulder_01\"\n"
    "    pos = 12.0 0.0 -4.5\n"
    "    scale = 1.50\n"
    "} {\n"
    "    kind = \"light\"\n"
    "    name = \"sun\"\n"
    "    color = 1.0 0.95 0.8\n"
    "}\n";

// The pasted copy is new: written in its neighbours' indentation, its
// values as the writer spells them.
const std::string ForestRockPasted = Forest.substr(0, Forest.size() - 2) +
                                     "} {\n"
                                     "    kind = \"rock\"\n"
                                     "    name = \"boulder_01\"\n"
                                     "    pos = 12.0 0.0 -4.5\n"
                                     "    scale = 1.5\n"
                                     "}\n";

const std::string CaveTorchMoved =
    "name=\"Cave\"\n"
    "\n"
    "objects {\n"
    "\tkind  =  \"rock\"\n"
    "\tname  =  \"stone\"\n"
    "\tpos  =  -6.0   0.0 2.0\n"
    "} {\n"
    "\tkind  =  \"light\"\n"
    "\tname  =  \"torch\"\n"
    "\tpos  =  1.0 2.0 -3.5\n"
    "}\n"
    "# end of the cave\n";

const std::string CaveStonePastedFirst =
    "name=\"Cave\"\n"
    "\n"
    "objects {\n"
    "\tkind  =  \"rock\"\n"
    "\tname  =  \"stone\"\n"
    "\tpos  =  -6.0   0.0 2.0\n"
    "} {\n"
    "\tkind  =  \"rock\"\n"
    "\tname  =  \"stone\"\n"
    "\tpos  =  -6.0 0.0 2.0\n"
    "} {\n"
    "\tkind  =  \"light\"\n"
    "\tname  =  \"torch\"\n"
    "\tpos  =  1.0 2.0 3.0\n"
    "}\n"
    "# end of the cave\n";

const std::string CaveWithoutStone =
    "name=\"Cave\"\n"
    "\n"
    "objects {\n"
    "\tkind  =  \"light\"\n"
    "\tname  =  \"torch\"\n"
    "\tpos  =  1.0 2.0 3.0\n"
    "}\n"
    "# end of the cave\n";

const SaveCase SaveCases[] = {
    {"ForestValueApplied", Forest, [](StdNodeLayout &T) { T.ApplyInEditor(1, "pos", 2, 9.25); }, ForestOakRaised},
    {"ForestElementPasted", Forest, [](StdNodeLayout &T) { T.CopyPasteAfter(0, 2); }, ForestRockPasted},
    {"ForestElementDeletedWithItsComment", Forest, [](StdNodeLayout &T) { T.Delete(1); }, ForestWithoutOak},
    {"CrlfValueApplied", Crlf(Forest), [](StdNodeLayout &T) { T.ApplyInEditor(1, "pos", 2, 9.25); },
     Crlf(ForestOakRaised)},
    {"CrlfElementPasted", Crlf(Forest), [](StdNodeLayout &T) { T.CopyPasteAfter(0, 2); }, Crlf(ForestRockPasted)},
    {"CrlfElementDeleted", Crlf(Forest), [](StdNodeLayout &T) { T.Delete(1); }, Crlf(ForestWithoutOak)},
    {"NoFinalNewlineValueApplied", Crlf(Forest, false), [](StdNodeLayout &T) { T.ApplyInEditor(1, "pos", 2, 9.25); },
     Crlf(ForestOakRaised, false)},
    {"NoFinalNewlineElementPastedLast", Crlf(Forest, false), [](StdNodeLayout &T) { T.CopyPasteAfter(0, 2); },
     Crlf(ForestRockPasted, false)},
    {"NoFinalNewlineLastElementDeleted", Crlf(Forest, false), [](StdNodeLayout &T) { T.Delete(2); },
     Crlf(Forest.substr(0, Forest.find("} {\n    kind = \"light\"")) + "}\n", false)},
    {"TabsAndOddSpacingValueApplied", Cave, [](StdNodeLayout &T) { T.ApplyInEditor(1, "pos", 2, -3.5); },
     CaveTorchMoved},
    {"TabsAndOddSpacingElementPasted", Cave, [](StdNodeLayout &T) { T.CopyPasteAfter(0, 0); }, CaveStonePastedFirst},
    {"TabsAndOddSpacingFirstElementDeleted", Cave, [](StdNodeLayout &T) { T.Delete(0); }, CaveWithoutStone},
    // Saved without a change (the format chosen again): the same bytes.
    {"ForestUnchanged", Forest, [](StdNodeLayout &T) { T.Cmd(FormatText); }, Forest},
    {"CaveUnchanged", Crlf(Cave, false), [](StdNodeLayout &T) { T.Cmd(FormatText); }, Crlf(Cave, false)},
};

void PrintTo(const SaveCase &C, std::ostream *Os) { *Os << C.Name; }

class StdNodeLayoutSaves : public StdNodeLayout, public testing::WithParamInterface<SaveCase> {};

TEST_P(StdNodeLayoutSaves, OnlyTheEditedBytesChange) {
  const SaveCase &C = GetParam();
  Open(C.Before);
  ASSERT_EQ(ElemCnt(), C.Before.find("torch") != std::string::npos ? 2 : 3);
  C.Edit(*this);
  Save();
  EXPECT_EQ(OnDisk(), C.After);
  EXPECT_EQ(Env.Msgs.CountKind(vrk_CUtilMsg::KindError), 0) << Env.Msgs.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, StdNodeLayoutSaves, testing::ValuesIn(SaveCases),
                         [](const testing::TestParamInfo<SaveCase> &I) { return std::string(I.param.Name); });

// After the save, a place names the line of the file as saved: the message
// pane's "path:line:col" leads to the element that stands there now.
TEST_F(StdNodeLayout, PlacesAfterASaveNameTheSavedLines) {
  Open(Forest);
  Delete(0);
  CopyPasteAfter(1, 1);
  Save();
  const std::string Saved = OnDisk();
  ASSERT_EQ(ElemCnt(), 3);
  // "path:line:5" of the N-th "kind" line of the saved file.
  auto KindPlace = [&](int N) {
    std::size_t At = 0;
    for (int I = 0; I <= N; ++I) At = Saved.find("kind = ", At) + 1;
    long Line = std::count(Saved.begin(), Saved.begin() + static_cast<long>(At), '\n') + 1;
    return vrk_CUtilStr(Path + ":" + std::to_string(Line) + ":5");
  };
  ASSERT_NE(Elem(2), nullptr);
  EXPECT_TRUE(Elem(2)->DepShowCtxInfo(KindPlace(2)));
  EXPECT_FALSE(Elem(1)->DepShowCtxInfo(KindPlace(2)));
  EXPECT_TRUE(Elem(1)->DepShowCtxInfo(KindPlace(1)));
  EXPECT_TRUE(Elem(0)->DepShowCtxInfo(KindPlace(0)));
  EXPECT_FALSE(Elem(0)->DepShowCtxInfo(KindPlace(1)));
  // A second edit keeps the first save's layout.
  ApplyInEditor(2, "color", 0, 0.5);
  Save();
  std::string Again = Saved;
  Again.replace(Again.rfind("1.0 0.95 0.8"), 3, "0.5");
  EXPECT_EQ(OnDisk(), Again);
}

// A file converted from the binary form has no layout to keep: it is
// written canonically.
TEST_F(StdNodeLayout, AFileConvertedFromBinaryIsWrittenCanonically) {
  std::string Binary;
  ASSERT_TRUE(vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, vrk_TestReadChunk(Cave).Get(), Binary));
  Open(Binary);
  Cmd(FormatText);
  Save();
  EXPECT_EQ(OnDisk(), vrk_TestWriteChunk(vrk_TestReadChunk(Cave).Get()));
  EXPECT_EQ(OnDisk().substr(0, 7), "%snk 1\n");
}

}  // namespace
