// The list kind: element kinds chosen by a field of the element, their
// names, the new elements they make and the nodes their elements get.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "gui/interf/gui_interf_cmd.h"
#include "stdilk_fixture.h"

namespace {

// Checks how a list sorts its elements into kinds by one field, and what a kind does with an
// element: read and write its name, make a new one, give it a node with an editor. SetUp builds
// the list from this text and stores its kinds in order, and the tests reach them by index. The
// kinds cover a plain name field, a nested one whose template names a wrong kind, and a kind with
// neither name field nor template. Elements are compared as written text, through Text().
constexpr const char *List = R"(kind_field = "kind"
elem_ilks {
  ident = "enemy"
  desc = "Enemy"
  icon = "enemy"
  node_ident = "node_editchunk"
  node_param {
    editor_ident = "ilk_chunkeditor"
    editor_param {}
  }
  name_field = "name"
  templ {
    name = "new enemy"
    hp = 10
  }
  creatable = 1
} {
  ident = "door"
  desc = "Door"
  node_ident = "node_editchunk"
  node_param {
    editor_ident = "ilk_chunkeditor"
    editor_param {}
  }
  name_field = "props/label"
  templ {
    kind = "wrong"
    props {
      label = "door"
    }
  }
  creatable = 1
} {
  ident = "marker"
  desc = "Marker"
  node_ident = "node_editchunk"
  node_param {
    editor_ident = "ilk_chunkeditor"
    editor_param {}
  }
}
)";

// The text form without its header line.
std::string Text(const vrk_CUtilSnkChunk *Chunk) {
  std::string Out = vrk_TestWriteChunk(Chunk);
  // Cuts after the first line end, so a header line followed by "hp = 10" leaves just the latter;
  // a text without a line end comes back whole.
  std::size_t Eol = Out.find('\n');
  return Eol == std::string::npos ? Out : Out.substr(Eol + 1);
}

std::string DescOf(vrk_CGuiInterfIlk *Ilk) {
  if (Ilk == nullptr) return "(none)";
  vrk_CUtilStr Desc;
  Ilk->IlkGetDesc(Desc);
  return Desc.Std();
}

class StdIlkList : public StdIlkTest {
 protected:
  void SetUp() override {
    StdIlkTest::SetUp();
    Ilk = MakeIlk("ilk_list", List);
    ASSERT_TRUE(Ilk);
    vrk_CUtilPtrArray<vrk_CGuiInterfIlk> Subs;
    Ilk->IlkGetSubIlks(Subs);
    // The tests index Kinds with 0 to 2. A failed assertion in SetUp keeps the test body from
    // running, so a shorter list is not indexed.
    ASSERT_EQ(Subs.GetCnt(), 3);
    for (const auto &Sub : Subs) Kinds.push_back(Sub);
    ASSERT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
  }
  // The kinds and the list are let go before the base class tears down. Left as they are, these
  // members would live until the fixture's destructor, which runs after TearDown.
  void TearDown() override {
    Kinds.clear();
    Ilk = nullptr;
    StdIlkTest::TearDown();
  }
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfIlk>> Kinds;  // enemy, door, marker
};

TEST_F(StdIlkList, AnElementsKindIsTheOneItsKindFieldNames) {
  struct Case {
    const char *Elem;
    const char *Desc;
  } Cases[] = {
      {"kind = \"enemy\"\n", "Enemy"},
      {"name = \"x\"\nkind = \"door\"\n", "Door"},
      {"kind = \"marker\" \"enemy\"\n", "Marker"},  // the first value counts
      {"kind = \"Enemy\"\n", "(none)"},
      {"kind = 3\n", "(none)"},
      {"kind =\n", "(none)"},
      {"kinds = \"enemy\"\n", "(none)"},
  };
  // The match is exact: "Enemy" differs in case, 3 is no string and "kinds" is another field, so
  // none of them finds a kind.
  for (const Case &C : Cases) {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Elem = vrk_TestReadChunk(C.Elem);
    EXPECT_EQ(DescOf(Ilk->IlkGetElemIlk(Elem.Get()).Get()), C.Desc) << C.Elem;
  }
  EXPECT_FALSE(Ilk->IlkGetElemIlk(nullptr));
  // The kinds handed out are the list's own, in order.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Door = vrk_TestReadChunk("kind = \"door\"\n");
  EXPECT_EQ(Ilk->IlkGetElemIlk(Door.Get()).Get(), Kinds[1].Get());
  EXPECT_EQ((std::vector<bool>{Kinds[0]->IlkIsElemCreatable(), Kinds[1]->IlkIsElemCreatable(),
                               Kinds[2]->IlkIsElemCreatable()}),
            (std::vector<bool>{true, true, false}));
}

TEST_F(StdIlkList, NamesAreReadAndWrittenAtTheKindsNameField) {
  struct Case {
    int Kind;
    const char *Elem;
    const char *Name;   // what IlkGetName gives
    const char *After;  // the element after IlkSetName("ann")
  } Cases[] = {
      {0, "kind = \"enemy\"\nname = \"bob\"\n", "bob", "kind = \"enemy\"\nname = \"ann\"\n"},
      {0, "kind = \"enemy\"\n", "", "kind = \"enemy\"\nname = \"ann\"\n"},
      {0, "name = 7\n", "", "name = \"ann\"\n"},
      {1, "props {\n  label = \"front\"\n}\n", "front", "props {\n  label = \"ann\"\n}\n"},
      {1, "kind = \"door\"\n", "", "kind = \"door\"\nprops {\n  label = \"ann\"\n}\n"},
      {2, "kind = \"marker\"\nname = \"m\"\n", "", "kind = \"marker\"\nname = \"m\"\n"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Elem);
    vrk_CGuiInterfIlk *Kind = Kinds[C.Kind].Get();
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Elem = vrk_TestReadChunk(C.Elem);
    // Starts with a value, so that a kind which leaves the output alone when it finds no name is
    // noticed: the expected result is then empty.
    vrk_CUtilStr Name("stale");
    Kind->IlkGetName(Name, Elem.Get());
    EXPECT_EQ(Name.Std(), C.Name);
    // Marker, index 2, has no name_field. It cannot be renamed, and IlkSetName must leave its
    // element as it was, even the field that happens to be called name.
    EXPECT_EQ(Kind->IlkCanRename(), C.Kind != 2);
    // For door the name lies at props/label: an existing props chunk is written into, and a
    // missing one is added. A name of the wrong type, as in name = 7, is replaced.
    Kind->IlkSetName(Elem.Get(), "ann");
    EXPECT_EQ(Text(Elem.Get()), C.After);
  }
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

TEST_F(StdIlkList, NewElementsAreCopiesOfTheTemplateMarkedWithTheirKind) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> First = Kinds[0]->IlkCreateChunk();
  ASSERT_TRUE(First);
  // The template has no kind field; IlkCreateChunk puts it in front of the copied fields.
  EXPECT_EQ(Text(First.Get()), "kind = \"enemy\"\nname = \"new enemy\"\nhp = 10\n");
  // Changing one new element leaves the next one as the template says.
  First->FindField("hp")->SetIntAt(0, 99);
  Kinds[0]->IlkSetName(First.Get(), "changed");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Second = Kinds[0]->IlkCreateChunk();
  EXPECT_NE(First.Get(), Second.Get());
  EXPECT_EQ(Text(Second.Get()), "kind = \"enemy\"\nname = \"new enemy\"\nhp = 10\n");

  // A template that names another kind still makes an element of this one.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Door = Kinds[1]->IlkCreateChunk();
  // The template says kind = "wrong" and the kind's ident replaces it, so IlkGetElemIlk finds the
  // new element again as a door.
  EXPECT_EQ(Text(Door.Get()), "kind = \"door\"\nprops {\n  label = \"door\"\n}\n");
  EXPECT_EQ(Ilk->IlkGetElemIlk(Door.Get()).Get(), Kinds[1].Get());
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Marker = Kinds[2]->IlkCreateChunk();
  EXPECT_EQ(Text(Marker.Get()), "kind = \"marker\"\n");
}

TEST_F(StdIlkList, ConfigurationMistakesAreReportedAndRepeatedIdentsFound) {
  Env.Msgs.Clear();
  // One text holds all the mistakes, so reading has to go on after each of them for the later ones
  // to be reported.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Bad = MakeIlk("ilk_list", R"(elem_ilks {
  ident = "a"
  desc = "A"
  node_ident = "node_editchunk"
  templ = "x"
} {
  ident = "a"
  desc = "Again"
  node_ident = "node_editchunk"
  name = "n"
} 5
)");
  struct Case {
    const char *Code;
    const char *Place;
  } Cases[] = {
      {"util/snk/util_snkextract.missing_key", "ilk_list.cfg:1:1"},   // kind_field
      {"util/snk/util_snkextract.wrong_type", "ilk_list.cfg:5:3"},    // templ is no chunk
      {"util/snk/util_snkextract.unknown_key", "ilk_list.cfg:10:3"},  // name
      {"gui/stdilk/gui_stdilk_list.not_chunk", "ilk_list.cfg:1:1"},   // 5
  };
  for (const Case &C : Cases) {
    std::vector<vrk_TestReport> Found = Env.Msgs.WithCode(C.Code);
    ASSERT_EQ(Found.size(), 1u) << C.Code << "\n" << Env.Msgs.Dump();
    EXPECT_EQ(Found[0].Infos[0], C.Place) << C.Code;
  }
  vrk_CUtilSet<vrk_CUtilStr> Problems;
  // The self-test runs on the same faulty list and must give the repeated ident alone, naming the
  // later kind at 6:3 and pointing back to the first at 1:11.
  Bad->IlkSelfTest(Problems);
  ASSERT_EQ(Problems.GetCnt(), 1);
  EXPECT_EQ(Problems.begin()->Std(),
            "element kind \"a\" (ilk_list.cfg:6:3) repeats the ident of the kind at ilk_list.cfg:1:11");
}

TEST_F(StdIlkList, AnElementsNodeEditsTheElementInItsChunkEditor) {
  vrk_CTestOwn Own;
  // The page title checked below is this label, not the element's name field, which is just "bob".
  Own.Label = "bob <Enemy>";
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Elem = vrk_TestReadChunk("kind = \"enemy\"\nname = \"bob\"\nhp = 10\n");
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node = Ilk->IlkGetElemIlk(Elem.Get())->IlkCreateNode();
  ASSERT_TRUE(Node);
  Bind(Node.Get(), &Own);
  // The node works on this very chunk and not on a copy, so the applied value can be read from
  // Elem afterwards.
  Node->DepSetChunk(Elem.Get());
  Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  ASSERT_EQ(PageCnt(), 1);
  EXPECT_EQ(PageText(0), "bob <Enemy>");
  Type(Control(Page(0), "hp#0"), "25");
  Click(Page(0), "apply");
  EXPECT_EQ(Text(Elem.Get()), "kind = \"enemy\"\nname = \"bob\"\nhp = 25\n");
  EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
  EXPECT_EQ(Own.CountCalls("OwnMakeDirty"), 1);
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

}  // namespace
