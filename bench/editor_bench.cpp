// The real editor with the demo's kinds. An idle moment (what every mouse
// motion brings) with a big folder expanded, against the same with four
// times the entries. Expanding everything of a project of levels (each
// level read when its item opens) while a level's chunk editor is open with
// hundreds of controls, against the same without the editor.
#include <benchmark/benchmark.h>
#include <wx/aui/auibook.h>

#include <map>
#include <memory>

#include "bench_editor.h"
#include "bench_wx.h"

namespace {

using namespace vrk_bench;

constexpr int IdleSmall = 40000, IdleLarge = 160000;
constexpr int Levels = 10000, BigFields = 250;

const std::string &FolderProject(int N) {
  static std::map<int, std::string> Made;
  auto It = Made.find(N);
  if (It != Made.end()) return It->second;
  std::string Dir = MakeTempDir("korvex_idle_bench");
  fs::create_directory(Dir + "/props");
  for (int I = 0; I < N; ++I) WriteFile(Dir + "/props/" + EntryName(I), "");
  return Made[N] = Dir;
}

void BM_Idle(benchmark::State &State) {
  Editor E(FolderProject(static_cast<int>(State.range(0))));
  wxTreeItemId Props = E.Child(E.Top(), "props");
  E.Ctrl()->Expand(Props);
  E.Paint();
  E.Paint();
  for (auto _ : State) wxTheApp->ProcessIdle();
  if (E.Tree()->TreeGetChildCnt(Props) != State.range(0)) State.SkipWithError("wrong child count");
}
BENCHMARK(BM_Idle)->Arg(IdleSmall)->Arg(IdleLarge)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Levels of three objects each (forty thousand items when all are open), and
// one level with many fields.
const std::string &LevelProject() {
  static std::string Dir;
  if (!Dir.empty()) return Dir;
  Dir = MakeTempDir("korvex_expand_bench");
  fs::create_directory(Dir + "/levels");
  const std::string Level =
      "%snk 1\nname = \"L\"\nobjects {\n  kind = \"rock\"\n  name = \"r\"\n  pos = 1.0 2.0 3.0\n  scale = 1.0\n} {\n"
      "  kind = \"tree\"\n  name = \"t\"\n  pos = 0.0 0.0 0.0\n} {\n  kind = \"light\"\n  name = \"l\"\n}\n";
  for (int I = 0; I < Levels; ++I) WriteFile(Dir + "/levels/l" + std::to_string(10000 + I) + ".lvl", Level);
  std::string Big = "%snk 1\nname = \"Big\"\n";
  for (int I = 0; I < BigFields; ++I) Big += "field" + std::to_string(I) + " = " + std::to_string(I) + ".5\n";
  Big += "objects {\n  kind = \"rock\"\n  name = \"r\"\n}\n";
  WriteFile(Dir + "/aaa_big.lvl", Big);
  return Dir;
}

void ExpandAll(benchmark::State &State, bool WithEditor) {
  for (auto _ : State) {
    State.PauseTiming();
    auto E = std::make_unique<Editor>(LevelProject());
    if (WithEditor) {
      vrk_CGuiInterfNode *Big = E->Node(E->Child(E->Top(), "aaa_big.lvl"));
      Big->DepMenuCmd(vrk_GuiInterfCmdRead);
      Big->DepMenuCmd(vrk_GuiInterfCmdEdit);
      E->Paint();
      if (E->Frame->GetEditorBook()->GetPageCount() != 1) State.SkipWithError("no chunk editor");
    }
    State.ResumeTiming();
    E->Ctrl()->ExpandAllBelow(E->Tree()->GetRootId());
    E->Paint();
    State.PauseTiming();
    wxTreeItemId LevelsItem = E->Child(E->Top(), "levels");
    if (E->Tree()->TreeGetChildCnt(LevelsItem) != Levels ||
        E->Tree()->TreeGetChildCnt(E->Tree()->TreeGetChildAt(LevelsItem, Levels - 1)) != 3)
      State.SkipWithError("not everything expanded");
    E.reset();
    State.ResumeTiming();
  }
}
void BM_ExpandAllWithoutEditor(benchmark::State &State) { ExpandAll(State, false); }
void BM_ExpandAllWithEditor(benchmark::State &State) { ExpandAll(State, true); }
BENCHMARK(BM_ExpandAllWithoutEditor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ExpandAllWithEditor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char **argv) {
  int Rc = vrk_BenchWxMain(
      argc, argv,
      {{"idle_scaling", "BM_Idle/" + std::to_string(IdleLarge), "BM_Idle/" + std::to_string(IdleSmall), "<=", 1.2},
       {"expand_all_with_editor_vs_without", "BM_ExpandAllWithEditor/iterations:1",
        "BM_ExpandAllWithoutEditor/iterations:1", "<=", 1.2}});
  std::error_code Ec;
  for (int N : {IdleSmall, IdleLarge}) fs::remove_all(FolderProject(N), Ec);
  fs::remove_all(LevelProject(), Ec);
  return Rc;
}
