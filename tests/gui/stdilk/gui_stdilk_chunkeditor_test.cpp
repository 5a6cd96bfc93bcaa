// The chunk editor: a page of the editor book with a control per value,
// Apply and Revert, the owner's reports and the person's answers.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "stdilk_fixture.h"

namespace {

constexpr const char *Quarry = R"(title = "The quarry"
size = 3 4.5
spawn {
  pos = 12.5 -3.25
  tags = "start" "safe"
}
items {
  kind = "rock"
} {
  kind = "crate"
  note = "line\none"
}
empty =
)";

std::string Text(const vrk_CUtilSnkChunk *Chunk) {
  std::string Out = vrk_TestWriteChunk(Chunk);
  std::size_t Eol = Out.find('\n');
  return Eol == std::string::npos ? Out : Out.substr(Eol + 1);
}

class StdIlkChunkEditor : public StdIlkTest {
 protected:
  void SetUp() override {
    StdIlkTest::SetUp();
    Own.Label = "quarry";
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    Original = Text(Chunk.Get());
  }
  void TearDown() override {
    Ilk = nullptr;
    StdIlkTest::TearDown();
  }
  // A new editor on the chunk, owned by Own.
  vrk_CGuiInterfDep *Open() {
    if (!Ilk) Ilk = MakeIlk("ilk_chunkeditor");
    vrk_CGuiInterfDep *Ed = Ilk->IlkCreateEditor();
    EXPECT_NE(Ed, nullptr);
    if (Ed == nullptr) return nullptr;
    Ed->DepSetOwn(&Own);
    Ed->DepSetChunk(Chunk.Get());
    return Ed;
  }
  wxTextCtrl *Field(const std::string &Name, int OnPage = 0) { return Control(Page(OnPage), Name); }
  // What the editor told its owner, the label look-ups left out.
  std::vector<std::string> Reports() const {
    std::vector<std::string> Out;
    for (const std::string &C : Own.Calls)
      if (C != "OwnGetDepLabel") Out.push_back(C);
    return Out;
  }

  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;
  vrk_CTestOwn Own;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  std::string Original;
};

TEST_F(StdIlkChunkEditor, WithoutABookThereIsNoEditor) {
  Env.EditorBook = nullptr;
  EXPECT_EQ(MakeIlk("ilk_chunkeditor")->IlkCreateEditor(), nullptr);
  Env.EditorBook = Book;
  EXPECT_EQ(PageCnt(), 0);
}

TEST_F(StdIlkChunkEditor, EveryValueHasAControlNamedByItsPath) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_EQ(PageCnt(), 1);
  EXPECT_EQ(PageText(0), "quarry");
  struct Case {
    const char *Name;
    const char *Shown;
    bool Editable;
  } Cases[] = {
      {"title#0", "The quarry", true},
      {"size#0", "3", true},
      {"size#1", "4.5", true},
      {"spawn/pos#0", "12.5", true},
      {"spawn/pos#1", "-3.25", true},
      {"spawn/tags#1", "safe", true},
      {"items[0]/kind#0", "rock", true},
      {"items[1]/kind#0", "crate", true},
      // A text the control could not give back unchanged is shown, not edited.
      {"items[1]/note#0", "line\\none", false},
  };
  for (const Case &C : Cases) {
    wxTextCtrl *FieldCtrl = Field(C.Name);
    ASSERT_NE(FieldCtrl, nullptr) << C.Name;
    EXPECT_EQ(Value(FieldCtrl), C.Shown) << C.Name;
    EXPECT_EQ(FieldCtrl->IsEditable(), C.Editable) << C.Name;
  }
  EXPECT_EQ(Page(0)->FindWindow("items#0"), nullptr) << "a field of chunks only has no control of its own";
}

TEST_F(StdIlkChunkEditor, ApplyWritesEveryEditIntoTheChunkInPlaceAndReports) {
  vrk_CGuiInterfDep *Ed = Open();
  ASSERT_NE(Ed, nullptr);
  vrk_CUtilSnkChunk *Same = Chunk.Get();
  Type(Field("title#0"), "Lake \xc3\xa4");
  Type(Field("size#0"), " 7 ");
  Type(Field("size#1"), "1e3");
  Type(Field("spawn/pos#1"), "-0.5");
  Type(Field("items[0]/kind#0"), "stone");
  EXPECT_TRUE(Ed->DepIsDirty());
  EXPECT_EQ(PageText(0), "quarry *");
  EXPECT_EQ(Reports(), std::vector<std::string>{"OwnRefresh"}) << "the owner hears of the modified state once";
  EXPECT_EQ(Text(Chunk.Get()), Original) << "nothing is written before Apply";

  Own.Calls.clear();
  Click(Page(0), "apply");
  EXPECT_EQ(Chunk.Get(), Same);
  EXPECT_EQ(Text(Chunk.Get()), R"(title = "Lake ä"
size = 7 1000.0
spawn {
  pos = 12.5 -0.5
  tags = "start" "safe"
}
items {
  kind = "stone"
} {
  kind = "crate"
  note = "line\none"
}
empty =
)");
  EXPECT_FALSE(Ed->DepIsDirty());
  EXPECT_EQ(PageText(0), "quarry");
  EXPECT_EQ(Value(Field("size#0")), "7") << "the control shows what the chunk holds";
  EXPECT_EQ(Reports(), (std::vector<std::string>{"OwnWantModify", "OwnRefresh", "OwnModified", "OwnMakeDirty"}));
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

TEST_F(StdIlkChunkEditor, RevertAndTypingTheOldTextBackLeaveNothingPending) {
  vrk_CGuiInterfDep *Ed = Open();
  ASSERT_NE(Ed, nullptr);
  Type(Field("size#0"), "8");
  Type(Field("size#0"), "3");
  EXPECT_FALSE(Ed->DepIsDirty());
  Type(Field("title#0"), "Lake");
  Type(Field("spawn/tags#0"), "end");
  Click(Page(0), "revert");
  EXPECT_FALSE(Ed->DepIsDirty());
  EXPECT_EQ(Value(Field("title#0")), "The quarry");
  EXPECT_EQ(Value(Field("spawn/tags#0")), "start");
  EXPECT_EQ(Text(Chunk.Get()), Original);
  EXPECT_EQ(Own.CountCalls("OwnModified"), 0);
  EXPECT_FALSE(dynamic_cast<wxWindow *>(Page(0)->FindWindow("apply"))->IsEnabled());
}

TEST_F(StdIlkChunkEditor, WhatCannotBeAppliedIsReportedAndNothingIsWritten) {
  struct Case {
    const char *Name;
    const char *Field;
    const char *Typed;
    const char *Code;
    const char *Place;
  } Cases[] = {
      {"no integer", "size#0", "abc", "gui/stdilk/gui_stdilk_chunkeditor.bad_value", "chunk.snk:2:1"},
      {"a real for an integer", "size#0", "1.5", "gui/stdilk/gui_stdilk_chunkeditor.bad_value", "chunk.snk:2:1"},
      {"out of range", "size#0", "99999999999999999999", "gui/stdilk/gui_stdilk_chunkeditor.bad_value",
       "chunk.snk:2:1"},
      {"no real", "spawn/pos#0", "1,5", "gui/stdilk/gui_stdilk_chunkeditor.bad_value", "chunk.snk:4:3"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Env.Msgs.Reports.clear();
    vrk_CGuiInterfDep *Ed = Open();
    int Last = PageCnt() - 1;
    Type(Field("title#0", Last), "Lake");
    Type(Field(C.Field, Last), C.Typed);
    Click(Page(Last), "apply");
    ASSERT_EQ(Env.Msgs.Reports.size(), 1u) << Env.Msgs.Dump();
    EXPECT_EQ(Env.Msgs.Reports[0].Code, C.Code);
    EXPECT_EQ(Env.Msgs.Reports[0].Infos[0], C.Place);
    EXPECT_EQ(Text(Chunk.Get()), Original);
    EXPECT_TRUE(Ed->DepIsDirty());
    EXPECT_FALSE(Ed->DepPreventModify()) << "pending edits that cannot be applied hold the modification off";
  }
  EXPECT_EQ(Own.CountCalls("OwnModified"), 0);

  // An owner that refuses keeps the chunk as it is and the edits pending.
  Env.Msgs.Reports.clear();
  vrk_CGuiInterfDep *Ed = Open();
  int Last = PageCnt() - 1;
  Type(Field("title#0", Last), "Lake");
  Own.WantModify = false;
  Click(Page(Last), "apply");
  EXPECT_EQ(Text(Chunk.Get()), Original);
  EXPECT_TRUE(Ed->DepIsDirty());
  // A chunk changed behind the editor's back is not written into blindly.
  Own.WantModify = true;
  Chunk->DeleteFieldAt(0);
  Click(Page(Last), "apply");
  EXPECT_EQ(Env.Msgs.CountCode("gui/stdilk/gui_stdilk_chunkeditor.stale"), 1) << Env.Msgs.Dump();
  EXPECT_EQ(Chunk->FindField("title"), nullptr);
}

TEST_F(StdIlkChunkEditor, PreventModifyAndSaveDirtyApplyPendingEditsFirst) {
  using Query = bool (vrk_CGuiInterfDep::*)();
  for (Query Q : {&vrk_CGuiInterfDep::DepPreventModify, &vrk_CGuiInterfDep::DepSaveDirty}) {
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    Own.Calls.clear();
    vrk_CGuiInterfDep *Ed = Open();
    EXPECT_TRUE((Ed->*Q)()) << "nothing pending";
    Type(Field("size#1", PageCnt() - 1), "5.5");
    EXPECT_TRUE((Ed->*Q)());
    EXPECT_EQ(Chunk->FindField("size")->GetRealAt(1), 5.5);
    EXPECT_FALSE(Ed->DepIsDirty());
    EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
  }
}

TEST_F(StdIlkChunkEditor, ClosingWithPendingEditsAsksThePerson) {
  struct Case {
    const char *Name;
    bool ByPage;  // the host closes the page, or the owner calls DepClose
    int Answer;
    bool Gone;
    const char *Title;
  } Cases[] = {
      // Told to close, the editor goes: apply or drop, nothing else.
      {"Yes applies", false, wxID_YES, true, "Lake"},
      {"No drops", false, wxID_NO, true, "The quarry"},
      {"the page: Yes", true, wxID_YES, true, "Lake"},
      {"the page: No", true, wxID_NO, true, "The quarry"},
      {"the page: Cancel vetoes", true, wxID_CANCEL, false, "The quarry"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    vrk_CUtilEyePtr<vrk_CGuiInterfDep> Ed(Open());
    wxWindow *EdPage = Page(PageCnt() - 1);
    Type(Field("title#0", PageCnt() - 1), "Lake");
    std::size_t Asked = User.GetDlgs().size();
    User.AnswerMsg(C.Answer);
    int Before = PageCnt();
    bool Closed = true;
    if (C.ByPage) {
      Closed = EdPage->Close();
    } else {
      Ed->DepClose();
    }
    ASSERT_EQ(User.GetDlgs().size(), Asked + 1);
    EXPECT_EQ(User.GetDlgs().back().Title, "dlg_unapplied_title");
    EXPECT_EQ(User.GetDlgs().back().Style, C.ByPage ? wxYES_NO | wxCANCEL : wxYES_NO);
    EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), C.Title);
    EXPECT_EQ(PageCnt(), C.Gone ? Before - 1 : Before);
    EXPECT_EQ(Ed.Get() == nullptr, C.Gone);
    if (C.ByPage) {
      EXPECT_EQ(Closed, C.Gone);
    }
    if (!C.Gone) {
      EXPECT_TRUE(Ed->DepIsDirty());
    }
    vrk_TestWxYield();
  }
  // Without pending edits nothing is asked.
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Clean(Open());
  std::size_t Asked = User.GetDlgs().size();
  Clean->DepClose();
  EXPECT_EQ(User.GetDlgs().size(), Asked);
  EXPECT_EQ(Clean.Get(), nullptr);
}

TEST_F(StdIlkChunkEditor, WantCloseAndWantLeaveAskTheSame) {
  using Query = bool (vrk_CGuiInterfDep::*)();
  struct Case {
    Query Q;
    int Answer;
    bool Result;
    const char *Title;
  } Cases[] = {
      {&vrk_CGuiInterfDep::DepWantClose, wxID_CANCEL, false, "The quarry"},
      {&vrk_CGuiInterfDep::DepWantLeave, wxID_CANCEL, false, "The quarry"},
      {&vrk_CGuiInterfDep::DepWantClose, wxID_NO, true, "The quarry"},
      {&vrk_CGuiInterfDep::DepWantLeave, wxID_YES, true, "Lake"},
  };
  for (const Case &C : Cases) {
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    vrk_CGuiInterfDep *Ed = Open();
    Type(Field("title#0", PageCnt() - 1), "Lake");
    User.AnswerMsg(C.Answer);
    EXPECT_EQ((Ed->*C.Q)(), C.Result);
    EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), C.Title);
    EXPECT_EQ(Ed->DepIsDirty(), !C.Result);
  }
  EXPECT_EQ(PageCnt(), 4) << "asking closes nothing";
}

TEST_F(StdIlkChunkEditor, TheEditorLivesAsLongAsItsPage) {
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> First(Open());
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Second(Open());
  ASSERT_EQ(PageCnt(), 2);
  EXPECT_EQ(Selected(), 1);
  First->DepActivate();
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Own.CountCalls("OwnActivate"), 1);
  Book->DeletePage(0);
  EXPECT_EQ(First.Get(), nullptr);
  ASSERT_NE(Second.Get(), nullptr);
  // The book going takes the rest.
  delete Book;
  Book = new wxNotebook(vrk_TestWxGetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  Env.EditorBook = Book;
  EXPECT_EQ(Second.Get(), nullptr);
}

TEST_F(StdIlkChunkEditor, ShowCtxInfoSelectsTheFieldAtThePlace) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(Open(), nullptr);
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Ed(Open());
  struct Case {
    const char *Place;
    const char *Selected;  // the field's label; null: the place is not the chunk's
  } Cases[] = {
      {"chunk.snk:4:3", "spawn/pos"},    {"chunk.snk:5:12", "spawn/tags"},  // within the field's line
      {"chunk.snk:10", "items[1]/kind"}, {"chunk.snk:1:1", "title"},       {"other.snk:4:3", nullptr},
      {"chunk.snk:40:1", nullptr},       {"chunk.snk", nullptr},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Place);
    Book->SetSelection(0);
    EXPECT_EQ(Ed->DepShowCtxInfo(C.Place), C.Selected != nullptr);
    if (C.Selected == nullptr) continue;
    EXPECT_EQ(Selected(), 2) << "the editor's page comes to the front";
    // The field's label stands out, and only that one.
    for (const char *Label : {"spawn/pos", "spawn/tags", "items[1]/kind", "title"}) {
      wxWindow *Shown = Page(2)->FindWindow(Label);
      ASSERT_NE(Shown, nullptr) << Label;
      EXPECT_EQ(Shown->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, std::string(C.Selected) == Label) << Label;
    }
  }
}

TEST_F(StdIlkChunkEditor, SetChunkShowsTheChunkAgainAndDropsPendingEdits) {
  vrk_CGuiInterfDep *Ed = Open();
  Type(Field("title#0"), "Lake");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Other = vrk_TestReadChunk("title = \"Pond\"\nv =\n");
  vrk_CUtilSnkField *Many = Other->FindField("v");
  for (int I = 0; I < 600; ++I) Many->AppendInt(I);
  Ed->DepSetChunk(Other.Get());
  EXPECT_FALSE(Ed->DepIsDirty());
  EXPECT_EQ(Value(Field("title#0")), "Pond");
  EXPECT_EQ(Page(0)->FindWindow("spawn/pos#0"), nullptr);
  // A huge chunk shows its first values; the rest stay out of reach, untouched.
  EXPECT_EQ(Value(Field("v#498")), "498");
  EXPECT_EQ(Page(0)->FindWindow("v#499"), nullptr);
  Ed->DepSetChunk(nullptr);
  EXPECT_EQ(Page(0)->FindWindow("title#0"), nullptr);
  EXPECT_TRUE(Ed->DepPreventModify());
}

}  // namespace
