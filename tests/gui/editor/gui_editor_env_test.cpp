// The environment's configuration services: extern fields and chunks, icons
// from PNG files beside the configuration, and the chunk clipboard.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>

#include "editor_fixture.h"
#include "support/support_env.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr const char *Cfg = R"(extern {
  pat_all = "*" "#second"
  list_kinds {
    ilk_ident = "ilk_list"
  }
}
icons {
  folder = "icons/folder.png"
  gone = "icons/gone.png"
  broken = "icons/broken.png"
}
)";

using EditorEnv = EditorTest;

TEST_F(EditorEnv, ExternFieldIsAStandaloneCopy) {
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  vrk_CUtilPtr<vrk_CUtilSnkField> Field = E->EnvGetExternField("pat_all");
  ASSERT_TRUE(Field);
  Field->SetStrAt(0, "changed");
  // The configuration keeps its own value, for the next node that asks.
  EXPECT_EQ(E->EnvGetExternField("pat_all")->GetStrAt(0).Std(), "*");
  // The copy outlives the environment that handed it out.
  App.Close();
  EXPECT_EQ(Field->GetStrAt(0).Std(), "changed");
  EXPECT_EQ(Field->GetStrAt(1).Std(), "#second");
}

TEST_F(EditorEnv, MissingExternIsOneErrorNamingIt) {
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  // A field that holds no chunk is no extern chunk.
  EXPECT_FALSE(E->EnvGetExternChunk("list.cfg:4:5", "pat_all"));
  EXPECT_FALSE(E->EnvGetExternChunk("list.cfg:4:5", "no_kinds"));
  EXPECT_FALSE(E->EnvGetExternField("no_pat"));
  // Nothing asked for: nothing to report.
  EXPECT_FALSE(E->EnvGetExternField(""));
  EXPECT_FALSE(E->EnvGetExternChunk("list.cfg:4:5", ""));
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Chunks = WithCode("gui/editor/gui_editor_env.no_extern_chunk");
  ASSERT_EQ(Chunks.size(), 2u) << Dump();
  EXPECT_EQ(Chunks[1]->Msg.GetCtxInfo().Std(), "list.cfg:4:5");
  EXPECT_NE(Chunks[1]->Msg.CalcFilledText().Std().find("no_kinds"), std::string::npos);
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Fields = WithCode("gui/editor/gui_editor_env.no_extern_field");
  ASSERT_EQ(Fields.size(), 1u) << Dump();
  EXPECT_NE(Fields[0]->Msg.CalcFilledText().Std().find("no_pat"), std::string::npos);
  EXPECT_EQ(Errors(), 3);
}

TEST_F(EditorEnv, IconsComeFromFilesBesideTheConfiguration) {
  Dir.MakeDir("icons");
  std::filesystem::copy_file(KORVEX_EDITOR_ICON_DIR "/folder.png", Dir / "icons/folder.png");
  Dir.WriteFile("icons/broken.png", "not a picture");
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  struct Case {
    const char *Name;
    bool Loads;
    const char *Code;  // what is reported, or ""
  } Cases[] = {
      {"folder", true, ""},
      {"unnamed", false, "gui/editor/gui_editor_env.no_icon"},
      {"gone", false, "gui/editor/gui_editor_env.icon_missing"},
      {"broken", false, "gui/editor/gui_editor_env.icon_unreadable"},
  };
  for (const Case &C : Cases) {
    int Before = E->GetLog().GetCnt();
    wxImage Image;
    EXPECT_EQ(E->EnvLoadIcon(Image, "node.cfg:1:1", C.Name), C.Loads) << C.Name;
    if (C.Loads) {
      EXPECT_EQ(Image.GetWidth(), 16);
      EXPECT_EQ(Image.GetHeight(), 16);
    }
    ASSERT_EQ(E->GetLog().GetCnt() - Before, C.Code[0] == '\0' ? 0 : 1) << Dump();
    if (C.Code[0] != '\0') {
      EXPECT_EQ(E->GetLog().GetEntries().back().Msg.GetCode().Std(), C.Code);
    }
  }
}

TEST_F(EditorEnv, ClipboardKeepsCopiesAndHandsOutFreshOnes) {
  vrk_CGuiEditorEnv *E = OpenEnv(Cfg);
  ASSERT_NE(E, nullptr);
  vrk_CUtilPtr<vrk_CUtilSnkChunk> First = vrk_TestReadChunk("kind = \"rock\"\nmass = 3\n");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Second = vrk_TestReadChunk("kind = \"crate\"\n");
  E->EnvClipboardAdd(First.Get());
  E->EnvClipboardAdd(nullptr);
  E->EnvClipboardAdd(Second.Get());
  // The element changes after it was copied: the clipboard holds what was copied.
  First->FindField("mass")->SetIntAt(0, 99);
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Got1, Got2;
  E->EnvClipboardGet(Got1);
  E->EnvClipboardGet(Got2);
  ASSERT_EQ(Got1.GetCnt(), 2);
  ASSERT_EQ(Got2.GetCnt(), 2);
  EXPECT_EQ(vrk_TestWriteChunk(Got1.FetchAt(0).Get()), "%snk 1\nkind = \"rock\"\nmass = 3\n");
  EXPECT_TRUE(vrk_CUtilSnkWork::IsChunkEqual(Got1.FetchAt(1).Get(), Second.Get()));
  // Two pastes never share one chunk.
  EXPECT_NE(Got1.FetchAt(0).Get(), Got2.FetchAt(0).Get());
  EXPECT_NE(Got1.FetchAt(1).Get(), Second.Get());
  E->EnvClipboardClear();
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Got3;
  E->EnvClipboardGet(Got3);
  EXPECT_EQ(Got3.GetCnt(), 0);
}

}  // namespace
