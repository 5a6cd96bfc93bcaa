// The chunk editor: a page of the editor book with a control per value,
// Apply and Revert, the owner's reports and the person's answers.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "stdilk_fixture.h"

namespace {

// The line layout matters: tests below name places in this text, such as chunk.snk:4:3 for pos, on
// the fourth line at the third column. In the raw string the \n in note stays an escape until the
// chunk is read.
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

// Writes the chunk out and cuts off the first line of the output, so that comparisons cover what
// follows it. Output without a line break comes back whole.
std::string Text(const vrk_CUtilSnkChunk *Chunk) {
  std::string Out = vrk_TestWriteChunk(Chunk);
  std::size_t Eol = Out.find('\n');
  return Eol == std::string::npos ? Out : Out.substr(Eol + 1);
}

// Gives each test one chunk, one recording owner and one kind, shared by the editors it opens.
// Original is the text to compare with wherever nothing may have been written.
class StdIlkChunkEditor : public StdIlkTest {
 protected:
  void SetUp() override {
    StdIlkTest::SetUp();
    Own.Label = "quarry";
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    Original = Text(Chunk.Get());
  }
  void TearDown() override {
    // Released here because the members' destructors run only after the base fixture has been
    // taken down.
    Ilk = nullptr;
    StdIlkTest::TearDown();
  }
  // A new editor on the chunk, owned by Own.
  vrk_CGuiInterfDep *Open() {
    // Made on the first call and kept, so several editors in one test come from the same kind.
    // Each call adds a page to the book.
    if (!Ilk) Ilk = MakeIlk("ilk_chunkeditor");
    vrk_CGuiInterfDep *Ed = Ilk->IlkCreateEditor();
    EXPECT_NE(Ed, nullptr);
    // EXPECT_NE lets the function run on, so a null has to be stopped here before it is used.
    if (Ed == nullptr) return nullptr;
    Ed->DepSetOwn(&Own);
    Ed->DepSetChunk(Chunk.Get());
    return Ed;
  }
  // Finds the control of a value by its path: field names joined by a slash, [n] for an element
  // chunk and #n for a value, both counted from zero. In size = 3 4.5 the name size#1 thus means
  // the 4.5.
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
  // The kind takes the book from the environment when it is asked for an editor, so clearing it
  // here is enough to make the call fail.
  Env.EditorBook = nullptr;
  EXPECT_EQ(MakeIlk("ilk_chunkeditor")->IlkCreateEditor(), nullptr);
  Env.EditorBook = Book;
  EXPECT_EQ(PageCnt(), 0);
}

// A page starts at the book's size: laid out smaller first, its buttons
// would get less room than they need, and the toolkit complains under a
// window manager.
TEST_F(StdIlkChunkEditor, APageStartsAtTheSizeOfTheBook) {
  Book->SetSize(600, 400);
  ASSERT_NE(Open(), nullptr);
  wxSize Room = Book->GetClientSize();
  EXPECT_EQ(Page(0)->GetSize(), Room);
  // Works off the pending layout events, which is when the toolkit would complain.
  vrk_TestWxYield();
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
  // Spaces around a number do not count, and the text is normalised on writing: " 7 " becomes 7,
  // and 1e3 in a real becomes 1000.0.
  Type(Field("size#0"), " 7 ");
  Type(Field("size#1"), "1e3");
  Type(Field("spawn/pos#1"), "-0.5");
  Type(Field("items[0]/kind#0"), "stone");
  EXPECT_TRUE(Ed->DepIsDirty());
  EXPECT_EQ(PageText(0), "quarry *");
  // Five edits follow one another, but only the first turns the editor from clean to modified, and
  // that turn is what gets reported.
  EXPECT_EQ(Reports(), std::vector<std::string>{"OwnRefresh"}) << "the owner hears of the modified state once";
  EXPECT_EQ(Text(Chunk.Get()), Original) << "nothing is written before Apply";

  // Emptied so that the list compared below holds just what Apply itself reports.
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
  // The order counts: the owner's permission comes first, then the refresh as the modified mark
  // goes, and the news of the change last.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"OwnWantModify", "OwnRefresh", "OwnModified", "OwnMakeDirty"}));
  EXPECT_TRUE(Env.Msgs.Reports.empty()) << Env.Msgs.Dump();
}

TEST_F(StdIlkChunkEditor, RevertAndTypingTheOldTextBackLeaveNothingPending) {
  vrk_CGuiInterfDep *Ed = Open();
  ASSERT_NE(Ed, nullptr);
  // 3 is what the chunk holds, so typing 8 and then 3 ends clean: the state comes from comparing
  // with the chunk, not from having typed.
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
  // With nothing pending there is nothing to apply, so the button is disabled.
  EXPECT_FALSE(dynamic_cast<wxWindow *>(Page(0)->FindWindow("apply"))->IsEnabled());
}

TEST_F(StdIlkChunkEditor, WhatCannotBeAppliedIsReportedAndNothingIsWritten) {
  struct Case {
    const char *Name;
    const char *Field;
    // The long number is about 1e20, more than even an unsigned 64-bit integer can hold (about
    // 1.8e19).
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
    Env.Msgs.Clear();
    // The editors of earlier cases stay open with their bad edits, so the new one is found on the
    // last page.
    vrk_CGuiInterfDep *Ed = Open();
    int Last = PageCnt() - 1;
    // A good edit beside the bad one. It must stay unwritten too, which holds only if the values
    // are checked before the first one is written.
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
}

TEST_F(StdIlkChunkEditor, AnOwnerThatRefusesKeepsTheChunkAndTheEditsPending) {
  vrk_CGuiInterfDep *Ed = Open();
  Type(Field("title#0"), "Lake");
  // Typing does not ask the owner, Apply does, so refusing from here on is early enough and one
  // call is counted.
  Own.WantModify = false;
  Click(Page(0), "apply");
  EXPECT_EQ(Own.CountCalls("OwnWantModify"), 1);
  EXPECT_EQ(Text(Chunk.Get()), Original);
  EXPECT_TRUE(Ed->DepIsDirty());
  EXPECT_EQ(Own.CountCalls("OwnModified"), 0);
}

// A chunk changed behind the editor's back is not written into blindly.
TEST_F(StdIlkChunkEditor, AChunkChangedBehindTheEditorsBackIsNotWrittenInto) {
  Open();
  Type(Field("title#0"), "Lake");
  // Takes title itself away, so size moves up to index 0. An editor that wrote by its remembered
  // index would now put the text into size.
  Chunk->DeleteFieldAt(0);
  Click(Page(0), "apply");
  EXPECT_EQ(Env.Msgs.CountCode("gui/stdilk/gui_stdilk_chunkeditor.stale"), 1) << Env.Msgs.Dump();
  ASSERT_FALSE(Env.Msgs.Reports.empty());
  EXPECT_EQ(Env.Msgs.Reports.back().Infos[0], "chunk.snk:1:1") << "where the value was";
  EXPECT_EQ(Env.Msgs.Reports.back().Infos[1], "title");
  // The refused edit must not bring the deleted field back either.
  EXPECT_EQ(Chunk->FindField("title"), nullptr);
}

TEST_F(StdIlkChunkEditor, PreventModifyAndSaveDirtyApplyPendingEditsFirst) {
  using Query = bool (vrk_CGuiInterfDep::*)();
  // Both queries keep the same promise: true means that the caller may go ahead, and pending edits
  // are written before the answer is given.
  for (Query Q : {&vrk_CGuiInterfDep::DepPreventModify, &vrk_CGuiInterfDep::DepSaveDirty}) {
    // A fresh chunk for each round: with the first round's 5.5 still in it, typing 5.5 again would
    // be no edit and OwnModified would not be called.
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
    // What title holds in the chunk afterwards: Lake if the edit was applied, The quarry if it was
    // dropped or is still pending.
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
    // Does not keep the editor alive, so it can tell below whether closing deleted it.
    vrk_CUtilEyePtr<vrk_CGuiInterfDep> Ed(Open());
    wxWindow *EdPage = Page(PageCnt() - 1);
    Type(Field("title#0", PageCnt() - 1), "Lake");
    // Dialogs of earlier cases stay in the list, so the new one is counted from here.
    std::size_t Asked = User.GetDlgs().size();
    // The answer has to be ready beforehand, because the dialog is shown and answered inside the
    // closing call.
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
    // Closing the page can be vetoed, so Cancel is offered there. DepClose leaves no way back and
    // offers just Yes and No.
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
    // Works off events still queued from the closing before the next case opens its page.
    vrk_TestWxYield();
  }
}

TEST_F(StdIlkChunkEditor, ClosingWithoutPendingEditsAsksNothing) {
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Clean(Open());
  Clean->DepClose();
  EXPECT_TRUE(User.GetDlgs().empty());
  EXPECT_EQ(Clean.Get(), nullptr);
  EXPECT_EQ(PageCnt(), 0);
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
    SCOPED_TRACE(C.Answer);
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    vrk_CGuiInterfDep *Ed = Open();
    Type(Field("title#0", PageCnt() - 1), "Lake");
    User.AnswerMsg(C.Answer);
    int Pages = PageCnt();
    EXPECT_EQ((Ed->*C.Q)(), C.Result);
    EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), C.Title);
    // Yes applies and No drops, so both leave the editor clean. Cancel alone answers false, and
    // then the edit is still pending.
    EXPECT_EQ(Ed->DepIsDirty(), !C.Result);
    EXPECT_EQ(PageCnt(), Pages) << "asking closes nothing";
  }
}

TEST_F(StdIlkChunkEditor, ActivatingAnEditorBringsItsPageToTheFront) {
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> First(Open());
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Second(Open());
  ASSERT_EQ(PageCnt(), 2);
  // A newly opened editor comes to the front, so the second page is the selected one before First
  // is activated.
  EXPECT_EQ(Selected(), 1);
  First->DepActivate();
  EXPECT_EQ(Selected(), 0);
  // One call in total: opening two editors moved the selection as well, but was not reported as an
  // activation.
  EXPECT_EQ(Own.CountCalls("OwnActivate"), 1);
}

TEST_F(StdIlkChunkEditor, TheEditorLivesAsLongAsItsPage) {
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> First(Open());
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Second(Open());
  ASSERT_EQ(PageCnt(), 2);
  // The page is deleted through the toolkit, with no DepClose, and the editor has to go with it.
  // Its neighbour must not be touched.
  Book->DeletePage(0);
  EXPECT_EQ(First.Get(), nullptr);
  EXPECT_NE(Second.Get(), nullptr);
}

TEST_F(StdIlkChunkEditor, TheBookGoingTakesItsEditors) {
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> First(Open());
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Second(Open());
  ASSERT_EQ(PageCnt(), 2);
  delete Book;
  // The fixture and the environment still point to the deleted book, so a new one takes its place
  // before the teardown needs it.
  Book = new wxNotebook(vrk_TestWxGetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  Env.EditorBook = Book;
  EXPECT_EQ(First.Get(), nullptr);
  EXPECT_EQ(Second.Get(), nullptr);
}

TEST_F(StdIlkChunkEditor, ShowCtxInfoSelectsTheFieldAtThePlace) {
  // Two other editors come first, so the one that is asked has page 2 and its coming to the front
  // can be seen.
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
    // Page 2 may be in front from the case before, so each case starts from another page.
    Book->SetSelection(0);
    // The file name has to match and the line has to lie within the chunk's text. The column may
    // be missing, as in chunk.snk:10, but a name without a line finds nothing.
    EXPECT_EQ(Ed->DepShowCtxInfo(C.Place), C.Selected != nullptr);
    if (C.Selected == nullptr) continue;
    EXPECT_EQ(Selected(), 2) << "the editor's page comes to the front";
    // The field's label stands out, and only that one.
    for (const char *Label : {"spawn/pos", "spawn/tags", "items[1]/kind", "title"}) {
      wxWindow *Shown = Page(2)->FindWindow(Label);
      ASSERT_NE(Shown, nullptr) << Label;
      // Also fails when a label stays bold from the case before.
      EXPECT_EQ(Shown->GetFont().GetWeight() == wxFONTWEIGHT_BOLD, std::string(C.Selected) == Label) << Label;
    }
  }
}

TEST_F(StdIlkChunkEditor, SetChunkShowsTheChunkAgainAndDropsPendingEdits) {
  vrk_CGuiInterfDep *Ed = Open();
  Type(Field("title#0"), "Lake");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Other = vrk_TestReadChunk("title = \"Pond\"\n");
  Ed->DepSetChunk(Other.Get());
  EXPECT_FALSE(Ed->DepIsDirty());
  EXPECT_EQ(Value(Field("title#0")), "Pond");
  // The new chunk has no spawn, so the old controls must be gone and not just emptied.
  EXPECT_EQ(Page(0)->FindWindow("spawn/pos#0"), nullptr);
}

TEST_F(StdIlkChunkEditor, NoChunkShowsNoValuesAndHoldsNothingOff) {
  vrk_CGuiInterfDep *Ed = Open();
  Type(Field("title#0"), "Lake");
  // Throws the pending edit away, so nothing is left that could hold a modification off, and the
  // old chunk stays as it was.
  Ed->DepSetChunk(nullptr);
  EXPECT_EQ(Page(0)->FindWindow("title#0"), nullptr);
  EXPECT_TRUE(Ed->DepPreventModify());
  EXPECT_FALSE(Ed->DepIsDirty());
  EXPECT_EQ(Text(Chunk.Get()), Original);
}

// Whole numbers, reals and a field of mixed types.
class StdIlkChunkEditorNumbers : public StdIlkChunkEditor {
 protected:
  void SetUp() override {
    // The base loads Quarry; that chunk is replaced before the editor is opened, so no page ever
    // shows it.
    StdIlkChunkEditor::SetUp();
    Chunk = vrk_TestReadChunk("whole = 12\nr = 12.0 -3.0 0.5 1e20 inf\nmixed = 1 2.0 \"x\"\n", "chunk.snk");
    Ed = Open();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use Ed and its
    // page without checking.
    ASSERT_NE(Ed, nullptr);
  }
  vrk_CGuiInterfDep *Ed = nullptr;
};

TEST_F(StdIlkChunkEditorNumbers, RealsKeepTheirPoint) {
  struct Case {
    const char *Name;
    // The point tells the types apart: the integer 12 shows as 12, the real 12.0 keeps its .0. A
    // large real takes the exponent form, 1e20 showing as 1e+20.
    const char *Shown;
  } Cases[] = {
      {"whole#0", "12"}, {"r#0", "12.0"}, {"r#1", "-3.0"},  {"r#2", "0.5"},
      {"r#3", "1e+20"},  {"r#4", "inf"},  {"mixed#0", "1"}, {"mixed#1", "2.0"},
  };
  for (const Case &C : Cases) EXPECT_EQ(Value(Field(C.Name)), C.Shown) << C.Name;
}

TEST_F(StdIlkChunkEditorNumbers, EveryFieldShowsItsType) {
  struct TypeCase {
    const char *Field;
    const char *Shown;
  } Types[] = {{"whole", "integer"}, {"r", "real"}, {"mixed", "integer, real, string"}};
  for (const TypeCase &T : Types) {
    // The type stands once per field, in a text named by the field's path with :type added. A
    // mixed field names its types in one line.
    wxStaticText *Shown = Note(Page(0), std::string(T.Field) + ":type");
    ASSERT_NE(Shown, nullptr);
    EXPECT_EQ(Shown->GetLabel().utf8_string(), T.Shown) << T.Field;
  }
}

TEST_F(StdIlkChunkEditorNumbers, AWholeNumberTypedIntoARealStaysAReal) {
  Type(Field("r#0"), "7");
  Click(Page(0), "apply");
  // The chunk's type decides, not the look of the typed text: read on its own, 7 would be an
  // integer and the field would change its type.
  EXPECT_EQ(Chunk->FindField("r")->GetValType(0), vrk_UtilSnkValReal);
  EXPECT_EQ(Value(Field("r#0")), "7.0");
}

// The colour a bad value's control shows, and the reason beside it.
bool IsMarkedBad(wxTextCtrl *Ctrl) { return Ctrl->GetBackgroundColour() == wxColour(255, 204, 204); }

TEST_F(StdIlkChunkEditor, ValuesAreCheckedAsTypedAndApplyRefusesABadOne) {
  struct Case {
    const char *Name;
    const char *Field;
    const char *Label;  // the field's label on the page
    const char *Typed;
    // The wording separates the mistakes: abc is no number, 1.5 is one of the wrong type, a comma
    // gets a hint about the decimal mark, and a single blank counts as nothing typed.
    const char *Reason;
    const char *Shown;  // the value as the messages name it
  } Cases[] = {
      {"letters for an integer", "size#0", "size", "abc", "\"abc\" is not an integer.", "size (1st value)"},
      {"a real for an integer", "size#0", "size", "1.5", "\"1.5\" is not an integer: this value holds whole numbers.",
       "size (1st value)"},
      {"too large", "size#0", "size", "99999999999999999999", "\"99999999999999999999\" is too large for an integer.",
       "size (1st value)"},
      {"nothing for an integer", "size#0", "size", " ", "An integer is needed here.", "size (1st value)"},
      {"a comma in a real", "spawn/pos#1", "spawn/pos", "1,5",
       "\"1,5\" is not a real number: the decimal mark is a point.", "spawn/pos (2nd value)"},
      {"no real", "size#1", "size", "x", "\"x\" is not a real number.", "size (2nd value)"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    Env.Msgs.Clear();
    // Each case ends with a successful apply, so the next one needs the untouched text again.
    Chunk = vrk_TestReadChunk(Quarry, "chunk.snk");
    vrk_CGuiInterfDep *Ed = Open();
    int Last = PageCnt() - 1;
    wxTextCtrl *Edited = Field(C.Field, Last);
    wxStaticText *Reason = Note(Page(Last), std::string(C.Label) + ":reason");
    ASSERT_NE(Reason, nullptr);
    EXPECT_FALSE(Reason->IsShown());
    Type(Field("title#0", Last), "Lake");
    Type(Edited, C.Typed);
    // Marked on the field itself as it is typed, the reason beside it.
    EXPECT_TRUE(IsMarkedBad(Edited));
    EXPECT_TRUE(Reason->IsShown());
    EXPECT_NE(Reason->GetLabel().utf8_string().find(C.Reason), std::string::npos) << Reason->GetLabel();
    EXPECT_TRUE(Env.Msgs.Reports.empty()) << "typing reports nothing";
    // Apply refuses with the reason where the person looks, names the
    // value as the page does, and writes nothing.
    Click(Page(Last), "apply");
    EXPECT_EQ(Note(Page(Last), "problem")->GetLabel().utf8_string(),
              std::string("Not applied: ") + C.Shown + ": " + C.Reason);
    ASSERT_EQ(Env.Msgs.Reports.size(), 1u) << Env.Msgs.Dump();
    EXPECT_EQ(Env.Msgs.Reports[0].Code, "gui/stdilk/gui_stdilk_chunkeditor.bad_value");
    // Control names count from zero with a #, as in size#0. The person reads size (1st value)
    // instead, so no # may get into a message.
    EXPECT_EQ(Env.Msgs.Dump().find('#'), std::string::npos) << Env.Msgs.Dump();
    EXPECT_NE(Env.Msgs.Dump().find(C.Shown), std::string::npos) << Env.Msgs.Dump();
    EXPECT_EQ(Text(Chunk.Get()), Original);
    EXPECT_TRUE(Ed->DepIsDirty());
    EXPECT_FALSE(Ed->DepPreventModify()) << "pending edits that cannot be applied hold the modification off";
    // Put right, the mark and the reason go, and Apply writes.
    Type(Edited, "2");
    // 2 is valid for an integer as well as for a real, so the same correction serves the whole
    // table.
    EXPECT_FALSE(IsMarkedBad(Edited));
    EXPECT_FALSE(Reason->IsShown());
    // The refusal goes as soon as the value is put right, without waiting for the next Apply.
    EXPECT_EQ(Note(Page(Last), "problem")->GetLabel(), "");
    Click(Page(Last), "apply");
    EXPECT_FALSE(Ed->DepIsDirty());
    EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), "Lake");
  }
  // Own is not cleared between cases. Each case clicks Apply twice and calls DepPreventModify
  // once, but only its last Apply gets past the checks, which makes six questions for six cases.
  EXPECT_EQ(Own.CountCalls("OwnWantModify"), static_cast<int>(std::size(Cases)))
      << "a refused apply does not ask the owner";
}

TEST_F(StdIlkChunkEditor, EnterInAValueApplies) {
  vrk_CGuiInterfDep *Ed = Open();
  wxTextCtrl *Edited = Field("spawn/pos#0");
  Type(Edited, "2.5");
  // Enter is sent as the event the toolkit would raise. With the event object set, a handler can
  // tell which control it came from.
  wxCommandEvent Enter(wxEVT_TEXT_ENTER, Edited->GetId());
  Enter.SetEventObject(Edited);
  Edited->ProcessWindowEvent(Enter);
  EXPECT_FALSE(Ed->DepIsDirty());
  EXPECT_EQ(Chunk->FindField("spawn")->GetChunkAt(0)->FindField("pos")->GetRealAt(0), 2.5);
  EXPECT_EQ(Own.CountCalls("OwnModified"), 1);
}

// Typing on in one value is one step.
TEST_F(StdIlkChunkEditor, UndoAndRedoTakeBackFieldEditsOneValueAtATime) {
  vrk_CGuiInterfDep *Ed = Open();
  wxTextCtrl *Size = Field("size#0");
  wxTextCtrl *Title = Field("title#0");
  Type(Size, "8");
  Type(Size, "81");
  Type(Title, "Lake");
  // Two steps are in the history: size from 3 to 81, then title to Lake. The first undo takes back
  // the title alone.
  PressKey(Title, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Title), "The quarry");
  EXPECT_EQ(Value(Size), "81");
  EXPECT_TRUE(Ed->DepIsDirty());
  // The history belongs to the editor, not to one control: the key goes to Title, yet the step
  // taken back is the one in size, from 81 straight to 3 without stopping at 8.
  PressKey(Title, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Size), "3");
  EXPECT_FALSE(Ed->DepIsDirty()) << "undone back to the chunk, nothing is pending";
  PressKey(Size, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Size), "3") << "nothing more to undo";
  PressKey(Size, 'Y', wxMOD_CONTROL);
  EXPECT_EQ(Value(Size), "81");
  // Ctrl+Shift+Z redoes just as Ctrl+Y does. The next step is the title's, although the key is
  // pressed in size.
  PressKey(Size, 'Z', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(Value(Title), "Lake");
  EXPECT_TRUE(Ed->DepIsDirty());
}

TEST_F(StdIlkChunkEditor, ABadValueUndoneTakesItsMarkWithIt) {
  Open();
  wxTextCtrl *Size = Field("size#0");
  Type(Size, "x");
  EXPECT_TRUE(IsMarkedBad(Size));
  // Here the text changes without being typed, so the check has to run on this way too or the mark
  // would stay on a good value.
  PressKey(Size, 'Z', wxMOD_CONTROL);
  EXPECT_FALSE(IsMarkedBad(Size));
  EXPECT_EQ(Value(Size), "3");
}

// After Apply an undone edit is pending again; Apply writes it back.
TEST_F(StdIlkChunkEditor, AnEditUndoneAfterApplyIsPendingUntilTheNextApply) {
  vrk_CGuiInterfDep *Ed = Open();
  wxTextCtrl *Title = Field("title#0");
  Type(Title, "Lake");
  Click(Page(0), "apply");
  EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), "Lake");
  // The history outlives Apply, but an undo changes the control alone: the chunk still holds Lake,
  // so the two differ and the editor is dirty.
  PressKey(Title, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Title), "The quarry");
  EXPECT_TRUE(Ed->DepIsDirty());
  EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), "Lake");
  Click(Page(0), "apply");
  EXPECT_EQ(Chunk->FindField("title")->GetStrAt(0).Std(), "The quarry");
}

TEST_F(StdIlkChunkEditor, WhatRevertDropsComesBackWithUndo) {
  vrk_CGuiInterfDep *Ed = Open();
  wxTextCtrl *Title = Field("title#0");
  Type(Title, "Pond");
  // Revert is a step of its own in the history, so the undo below takes back the revert, not the
  // typing, and Pond returns.
  Click(Page(0), "revert");
  EXPECT_FALSE(Ed->DepIsDirty());
  PressKey(Title, 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Title), "Pond");
  EXPECT_TRUE(Ed->DepIsDirty());
}

// The same chunk shown again with another element of the same shape where
// the edited one was ends the history: an undo never lands in another
// element's value.
TEST_F(StdIlkChunkEditor, AnotherElementWhereTheEditedOneWasEndsTheHistory) {
  vrk_CGuiInterfDep *Ed = Open();
  Type(Field("items[0]/kind#0"), "stone");
  Click(Page(0), "apply");
  // The path items[0]/kind#0 and its type still fit; only the element is another object. An undo
  // that went by the path would put rock over gravel.
  Chunk->FindField("items")->SetChunkAt(0, vrk_TestReadChunk("kind = \"gravel\"\n"));
  Ed->DepSetChunk(Chunk.Get());
  PressKey(Field("items[0]/kind#0"), 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Field("items[0]/kind#0")), "gravel");
  EXPECT_FALSE(Ed->DepIsDirty());
}

TEST_F(StdIlkChunkEditor, AnotherChunkEndsTheHistory) {
  vrk_CGuiInterfDep *Ed = Open();
  Type(Field("title#0"), "Pond");
  // Another object with the same fields and values: equal text is not enough to carry the history
  // over.
  Ed->DepSetChunk(vrk_TestReadChunk(Quarry, "other.snk").Get());
  PressKey(Field("title#0"), 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Field("title#0")), "The quarry");
  EXPECT_FALSE(Ed->DepIsDirty());
}

// An owner that shows its chunk again when told of a change, as a list
// does after an apply.
class ReshowingOwn : public vrk_CTestOwn {
 public:
  // A null Ed turns the re-showing off, which allows the test to show the chunk itself first.
  vrk_CGuiInterfDep *Ed = nullptr;
  vrk_CUtilSnkChunk *Chunk = nullptr;
  void OwnModified(vrk_CGuiInterfDep *Dep) override {
    vrk_CTestOwn::OwnModified(Dep);
    // Called from within the editor's own Apply, so DepSetChunk enters the editor again while it
    // is still handling the person's event.
    if (Ed != nullptr) Ed->DepSetChunk(Chunk);
  }
};

TEST_F(StdIlkChunkEditor, AChunkShownAgainFromTheEnterThatAppliedKeepsTheValueAndItsHistory) {
  ReshowingOwn Reshow;
  // Opened by hand, because Open() would make Own the owner and the chunk would not be shown
  // again.
  Ilk = MakeIlk("ilk_chunkeditor");
  vrk_CGuiInterfDep *Ed = Ilk->IlkCreateEditor();
  ASSERT_NE(Ed, nullptr);
  Ed->DepSetOwn(&Reshow);
  Ed->DepSetChunk(Chunk.Get());
  Reshow.Ed = Ed;
  Reshow.Chunk = Chunk.Get();
  wxTextCtrl *Pos = Field("spawn/pos#0");
  Type(Pos, "8");
  // The control whose Enter applied outlives its own event.
  wxWeakRef<wxTextCtrl> Alive(Pos);
  wxCommandEvent Enter(wxEVT_TEXT_ENTER, Pos->GetId());
  Enter.SetEventObject(Pos);
  // The whole chain runs inside this call: Enter applies, the owner is told and shows the chunk
  // again. Deleting the control on the way would leave the toolkit working on a dead window.
  Pos->ProcessWindowEvent(Enter);
  EXPECT_NE(Alive.get(), nullptr);
  // Whatever was put off until after the event happens here, so the field is looked up anew below
  // and Pos is no longer used.
  vrk_TestWxYield();
  EXPECT_EQ(Chunk->FindField("spawn")->GetChunkAt(0)->FindField("pos")->GetRealAt(0), 8.0);
  EXPECT_EQ(Value(Field("spawn/pos#0")), "8.0");
  EXPECT_FALSE(Ed->DepIsDirty());
  // The same values shown again: the history goes on.
  PressKey(Field("spawn/pos#0"), 'Z', wxMOD_CONTROL);
  EXPECT_EQ(Value(Field("spawn/pos#0")), "12.5");
  EXPECT_TRUE(Ed->DepIsDirty());
  Reshow.Ed = nullptr;
}

// A list of many element chunks, as a level's list of objects is.
vrk_CUtilPtr<vrk_CUtilSnkChunk> BigList(int Cnt) {
  std::string Text = "objects";
  for (int Idx = 0; Idx < Cnt; ++Idx)
    Text += " {\n  name = \"o" + std::to_string(Idx) + "\"\n  pos = " + std::to_string(Idx) + ".5 2.0\n}";
  Text += "\n";
  return vrk_TestReadChunk(Text, "big.snk");
}

TEST_F(StdIlkChunkEditor, ABigChunkIsAListThatReachesEveryValue) {
  Chunk = BigList(20000);
  vrk_CGuiInterfDep *Ed = Open();
  ASSERT_NE(Ed, nullptr);
  wxListCtrl *Values = ListCtrl(Page(0), "values");
  ASSERT_NE(Values, nullptr);
  // 20000 elements with a name and two numbers each.
  ASSERT_EQ(Values->GetItemCount(), 60000);
  EXPECT_EQ(Page(0)->FindWindow("objects[0]/name#0"), nullptr) << "no control per value";
  // Row 59999 is 3 * 19999 + 2, the second number of the last pos. The columns are name, value and
  // type.
  EXPECT_EQ(Values->GetItemText(59999, 0).utf8_string(), "objects[19999]/pos (2nd value)");
  EXPECT_EQ(Values->GetItemText(59998, 1).utf8_string(), "19999.5");
  EXPECT_EQ(Values->GetItemText(59998, 2).utf8_string(), "real");

  // The last value of all, chosen in the list, is edited below it.
  ClickRow(Values, 59998);
  // One box serves the whole list and is filled from the chosen row.
  wxTextCtrl *Box = Control(Page(0), "value");
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Value(Box), "19999.5");
  EXPECT_EQ(Note(Page(0), "value:name")->GetLabel().utf8_string(), "objects[19999]/pos (1st value)");
  Type(Box, "1,5");
  EXPECT_TRUE(IsMarkedBad(Box));
  EXPECT_EQ(Note(Page(0), "value:reason")->GetLabel().utf8_string(),
            "\"1,5\" is not a real number: the decimal mark is a point.");
  EXPECT_EQ(Values->GetItemText(59998, 1).utf8_string(), "1,5") << "the list shows what is typed";
  Click(Page(0), "apply");
  EXPECT_EQ(Env.Msgs.CountCode("gui/stdilk/gui_stdilk_chunkeditor.bad_value"), 1);
  EXPECT_TRUE(Ed->DepIsDirty());

  Type(Box, "-4.25");
  EXPECT_FALSE(IsMarkedBad(Box));
  // Another value meanwhile; the edit stays with its row.
  ClickRow(Values, 3);
  // Row 3 is the name of element 1. The pending -4.25 must be kept apart from the box, which now
  // shows another value.
  EXPECT_EQ(Value(Box), "o1");
  Type(Box, "first");
  ClickRow(Values, 59998);
  EXPECT_EQ(Value(Box), "-4.25");
  // Applies both pending edits, also the one in row 3 that the box does not show at the moment.
  wxCommandEvent Enter(wxEVT_TEXT_ENTER, Box->GetId());
  Enter.SetEventObject(Box);
  Box->ProcessWindowEvent(Enter);
  EXPECT_FALSE(Ed->DepIsDirty());
  const vrk_CUtilSnkField *Objects = Chunk->FindField("objects");
  EXPECT_EQ(Objects->GetChunkAt(19999)->FindField("pos")->GetRealAt(0), -4.25);
  EXPECT_EQ(Objects->GetChunkAt(1)->FindField("name")->GetStrAt(0).Std(), "first");

  // Undo brings the old value back into its row, pending again.
  PressKey(Box, 'Z', wxMOD_CONTROL);
  // The last step was typing first into row 3, so that one is undone and -4.25 stays.
  EXPECT_EQ(Values->GetItemText(59998, 1).utf8_string(), "-4.25");
  EXPECT_EQ(Values->GetItemText(3, 1).utf8_string(), "o1");
  // The box showed row 59998 when the key was pressed; the undo switches it to row 3, so the
  // person sees what has changed.
  EXPECT_EQ(Value(Box), "o1") << "the undone value is the one shown";
  EXPECT_TRUE(Ed->DepIsDirty());

  // A place in the file selects its value in the list.
  EXPECT_TRUE(Ed->DepShowCtxInfo("big.snk:" + std::to_string(3 * 12345 + 3) + ":3"));
  EXPECT_EQ(Value(Box), "12345.5");
  EXPECT_EQ(Values->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 3 * 12345 + 1);
}

}  // namespace
