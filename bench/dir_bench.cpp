// A big folder of the demo's kinds in the real editor, its item expanded:
// a refresh after a tenth of the entries were added, or removed (the worse
// of the two counts), against a refresh of the unchanged folder, and the
// same at twice the size; expanding the folder and painting it, against a
// plain tree control filled with the same labels and painted.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "bench_editor.h"
#include "bench_wx.h"

namespace {

using namespace vrk_bench;
using Clock = std::chrono::steady_clock;

constexpr int Small = 40000, Large = 80000;

// A project whose folder "props" holds N entries, made out of name order.
const std::string &Project(int N) {
  static std::map<int, std::string> Made;
  auto It = Made.find(N);
  if (It != Made.end()) return It->second;
  std::string Dir = MakeTempDir("korvex_dir_bench");
  fs::create_directory(Dir + "/props");
  for (int I = 0; I < N; ++I) WriteFile(Dir + "/props/" + EntryName((I * 7919) % N), "");
  return Made[N] = Dir;
}

double Seconds(Clock::time_point From) { return std::chrono::duration<double>(Clock::now() - From).count(); }

// The editor on the project with "props" read and expanded.
struct Opened {
  Editor E;
  wxTreeItemId Props;
  explicit Opened(int N) : E(Project(N)) {
    Props = E.Child(E.Top(), "props");
    E.Ctrl()->Expand(Props);
    E.Paint();
  }
  double Refresh() {
    Clock::time_point Start = Clock::now();
    E.Node(Props)->DepMenuCmd(vrk_GuiInterfCmdRead);
    E.Paint();
    return Seconds(Start);
  }
};

void BM_RefreshUnchanged(benchmark::State &State) {
  Opened O(static_cast<int>(State.range(0)));
  for (auto _ : State) State.SetIterationTime(O.Refresh());
}

// Every tenth entry goes, then comes back: each refresh is timed, the worse
// one counts.
void BM_RefreshChanged(benchmark::State &State) {
  const int N = static_cast<int>(State.range(0));
  Opened O(N);
  const std::string Dir = Project(N) + "/props/";
  for (auto _ : State) {
    for (int I = 0; I < N; I += 10) fs::remove(Dir + EntryName(I));
    double Removed = O.Refresh();
    for (int I = 0; I < N; I += 10) WriteFile(Dir + EntryName(I), "");
    double Added = O.Refresh();
    if (O.E.Tree()->TreeGetChildCnt(O.Props) != N) State.SkipWithError("wrong child count");
    State.SetIterationTime(std::max(Removed, Added));
  }
}

// Expanding the unread folder: its node reads it, the items are laid out
// and painted.
void BM_Expand(benchmark::State &State) {
  const int N = static_cast<int>(State.range(0));
  Opened O(N);
  for (auto _ : State) {
    O.E.Node(O.Props)->DepClose();
    O.E.Ctrl()->Collapse(O.Props);
    O.E.Paint();
    Clock::time_point Start = Clock::now();
    O.E.Ctrl()->Expand(O.Props);
    O.E.Paint();
    State.SetIterationTime(Seconds(Start));
    if (O.E.Tree()->TreeGetChildCnt(O.Props) != N) State.SkipWithError("wrong child count");
  }
}

// The same labels appended to a plain tree control of the same size, then
// laid out and painted.
void BM_PlainTree(benchmark::State &State) {
  const int N = static_cast<int>(State.range(0));
  std::vector<std::string> Names;
  for (int I = 0; I < N; ++I) Names.push_back(EntryName(I));
  std::sort(Names.begin(), Names.end());
  wxSize Size;
  {
    Opened O(N);
    Size = O.E.Ctrl()->GetSize();
  }
  auto *Frame = new wxFrame(nullptr, wxID_ANY, "plain");
  auto *Ctrl = new wxTreeCtrl(Frame, wxID_ANY, wxDefaultPosition, Size, wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
  Frame->SetClientSize(Size);
  Frame->Show();
  wxTreeItemId Root = Ctrl->AddRoot("");
  wxTreeItemId Parent = Ctrl->AppendItem(Root, "props");
  for (auto _ : State) {
    Ctrl->DeleteChildren(Parent);
    Paint(Frame);
    Clock::time_point Start = Clock::now();
    for (const std::string &Name : Names) Ctrl->AppendItem(Parent, wxString::FromUTF8(Name));
    Ctrl->Expand(Parent);
    Paint(Frame);
    State.SetIterationTime(Seconds(Start));
  }
  Frame->Destroy();
  wxTheApp->ProcessIdle();
}

BENCHMARK(BM_RefreshUnchanged)
    ->Arg(Small)
    ->Arg(Large)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_RefreshChanged)
    ->Arg(Small)
    ->Arg(Large)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3);
BENCHMARK(BM_Expand)->Arg(Small)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);
BENCHMARK(BM_PlainTree)->Arg(Small)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char **argv) {
  const std::string S = std::to_string(Small), L = std::to_string(Large);
  auto Name = [](const char *Bm, const std::string &N, int Iter) {
    return std::string(Bm) + "/" + N + "/iterations:" + std::to_string(Iter);
  };
  int Rc = vrk_BenchWxMain(
      argc, argv,
      {{"dir_refresh_changed_vs_unchanged", Name("BM_RefreshChanged", S, 2), Name("BM_RefreshUnchanged", S, 3),
        "<=", 2},
       {"dir_refresh_changed_scaling", Name("BM_RefreshChanged", L, 2), Name("BM_RefreshChanged", S, 2), "<=", 2.3},
       {"dir_expand_vs_plain_tree", Name("BM_Expand", S, 2), Name("BM_PlainTree", S, 2), "<=", 1.5}});
  for (int N : {Small, Large}) {
    std::error_code Ec;
    fs::remove_all(Project(N), Ec);
  }
  return Rc;
}
