// Refreshing a large directory into the real tree, against listing it and
// filling a tree of the same kind by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "bench_wx.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_ilk.h"
#include "support/support_module.h"
#include "sys/sys_version.h"

namespace {

namespace fs = std::filesystem;

// A folder of N files that the pattern shows and one kind takes.
const std::string &Folder(int N) {
  static std::map<int, std::string> Made;
  auto It = Made.find(N);
  if (It != Made.end()) return It->second;
  std::string Templ = (fs::temp_directory_path() / "korvex_dir_bench_XXXXXX").string();
  if (::mkdtemp(Templ.data()) == nullptr) std::abort();
  for (int I = 0; I < N; ++I) {
    char Name[32];
    std::snprintf(Name, sizeof Name, "/f%06d.txt", (I * 7919) % N);  // not made in name order
    std::ofstream(Templ + Name).put('x');
  }
  return Made[N] = Templ;
}

struct Setup {
  vrk_CTestEnv Env;
  vrk_CUtilPtr<vrk_CTestSuppl> Kinds = vrk_TestNewSuppl();
  vrk_CUtilPtr<vrk_CTestIlk> Table = vrk_TestNewIlk("table", "");
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Dir;
  wxTreeItemId Item;

  explicit Setup(const std::string &Path) {
    Env.LoadConfig("pat = \"*.txt\"\n");
    vrk_CTestIlk *Text = Table->AddSub("text", "Text file");
    Text->FilePat = "*.txt";
    Text->NodeIdent = "node_file";
    Text->IconName = "icon_text";
    Kinds->Offer("ilk_table", Table);
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdnode").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Env.Suppl->Register(Kinds);
    Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
    Ctrl->GetTree()->SetEnv(&Env);
    Dir = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(nullptr, "", Env.Suppl.Get(), "node_dir", vrk_SysCompVersion);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Param =
        vrk_TestReadChunk("file_pat_ident = \"pat\"\nicon = \"icon_dir\"\nilk_ident = \"ilk_table\"\nilk_param {\n}\n");
    Dir->NodeInit("", &Env, Param.Get());
    vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
    Item = Tree->TreeInsertChildAt(Tree->GetRootId(), 0);
    Dir->NodeAttachItem(Tree, Item);
    vrk_CGuiInterfNode::NodeAssign(Tree, Item, Dir.Get());
    Dir->DepSetPath(Path);
  }
  ~Setup() {
    Dir = nullptr;
    Ctrl->Destroy();
    Env.Suppl->UnregisterAll();
  }
};

void BM_Refresh(benchmark::State &State) {
  const std::string &Path = Folder(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    State.PauseTiming();
    auto S = std::make_unique<Setup>(Path);
    State.ResumeTiming();
    S->Dir->DepMenuCmd(vrk_GuiInterfCmdRead);
    State.PauseTiming();
    if (S->Ctrl->GetTree()->TreeGetChildCnt(S->Item) != State.range(0)) State.SkipWithError("wrong child count");
    S.reset();
    State.ResumeTiming();
  }
}

void BM_Rerefresh(benchmark::State &State) {
  const std::string &Path = Folder(static_cast<int>(State.range(0)));
  auto S = std::make_unique<Setup>(Path);
  S->Dir->DepMenuCmd(vrk_GuiInterfCmdRead);
  for (auto _ : State) S->Dir->DepMenuCmd(vrk_GuiInterfCmdRead);
  S.reset();
}

// Listing the folder, sorting the names and inserting labelled items into
// a tree of the same kind.
void BM_Bare(benchmark::State &State) {
  const std::string &Path = Folder(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    State.PauseTiming();
    auto *Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
    wxTreeItemId Parent = Ctrl->AppendItem(Ctrl->GetTree()->GetRootId(), "dir");
    State.ResumeTiming();
    std::vector<std::string> Names;
    for (const auto &E : fs::directory_iterator(Path)) Names.push_back(E.path().filename().string());
    std::sort(Names.begin(), Names.end());
    for (const std::string &N : Names) Ctrl->AppendItem(Parent, wxString::FromUTF8(N));
    State.PauseTiming();
    Ctrl->Destroy();
    State.ResumeTiming();
  }
}

BENCHMARK(BM_Refresh)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_Rerefresh)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_Bare)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace

int main(int argc, char **argv) {
  int Rc = vrk_BenchWxMain(
      argc, argv,
      {{"dir_refresh_scaling", "BM_Refresh/40000/iterations:3", "BM_Refresh/20000/iterations:3", "<=", 2.3},
       {"dir_refresh_vs_bare", "BM_Refresh/20000/iterations:3", "BM_Bare/20000/iterations:3", "<=", 3},
       {"dir_rerefresh_vs_bare", "BM_Rerefresh/20000/iterations:3", "BM_Bare/20000/iterations:3", "<=", 1.5}});
  for (int N : {20000, 40000}) {
    std::error_code Ec;
    fs::remove_all(Folder(N), Ec);
  }
  return Rc;
}
