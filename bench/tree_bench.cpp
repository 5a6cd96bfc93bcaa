// The real tree. Filling one parent with N children (each with a label and
// a node) and asking every child's node and index, as the directory and list
// nodes do: twice the children should cost about twice the time. Removing
// the first child of a long list again and again, as a list does when its
// first element goes, against the same on a plain tree control.
#include <benchmark/benchmark.h>
#include <wx/treectrl.h>

#include <string>

#include "bench_wx.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"

namespace {

struct BenchNode : vrk_CGuiInterfNode {};

void TreeFillAndAsk(benchmark::State &State) {
  const int Cnt = static_cast<int>(State.range(0));
  auto *Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
  vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
  wxTreeItemId Root = Tree->GetRootId();
  for (auto _ : State) {
    wxTreeItemId Parent = Tree->TreeInsertChildAt(Root, 0);
    for (int I = 0; I < Cnt; ++I) {
      wxTreeItemId Item = Tree->TreeInsertChildAt(Parent, I);
      Tree->TreeSetLabel(Item, vrk_CUtilStr("item " + std::to_string(I)));
      vrk_CGuiInterfNode::NodeAssign(Tree, Item, new ("bench/tree_bench", __LINE__) BenchNode);
    }
    long Sum = 0;
    for (int I = 0; I < Cnt; ++I) {
      vrk_CGuiInterfNode *Node = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Parent, I));
      Sum += vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Parent, Node);
    }
    benchmark::DoNotOptimize(Sum);
    if (Sum != static_cast<long>(Cnt) * (Cnt - 1) / 2) State.SkipWithError("wrong indexes");
    State.PauseTiming();
    Tree->TreeDestroyItem(Parent);
    State.ResumeTiming();
  }
  delete Ctrl;
}
// Best of several repetitions on both sides: one burst of other work on the
// machine must not decide the ratio.
BENCHMARK(TreeFillAndAsk)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Repetitions(5);

constexpr int ListCnt = 160000, Removed = 2000;

// Each removal asks the index of the next child's node, as the list asks
// where an element's node is after a change.
void TreeRemoveFront(benchmark::State &State) {
  auto *Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
  vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
  wxTreeItemId Root = Tree->GetRootId();
  for (auto _ : State) {
    State.PauseTiming();
    wxTreeItemId Parent = Tree->TreeInsertChildAt(Root, 0);
    for (int I = 0; I < ListCnt; ++I) {
      wxTreeItemId Item = Tree->TreeInsertChildAt(Parent, I);
      Tree->TreeSetLabel(Item, vrk_CUtilStr("element " + std::to_string(I)));
      vrk_CGuiInterfNode::NodeAssign(Tree, Item, new ("bench/tree_bench", __LINE__) BenchNode);
    }
    State.ResumeTiming();
    long Sum = 0;
    for (int I = 0; I < Removed; ++I) {
      Tree->TreeDestroyItem(Tree->TreeGetChildAt(Parent, 0));
      Sum += vrk_CGuiInterfNode::NodeIdxOfDep(Tree, Parent, Tree->TreeGetNode(Tree->TreeGetChildAt(Parent, 1)));
    }
    benchmark::DoNotOptimize(Sum);
    State.PauseTiming();
    if (Sum != Removed) State.SkipWithError("wrong indexes");
    Tree->TreeDestroyItem(Parent);
    State.ResumeTiming();
  }
  delete Ctrl;
}
BENCHMARK(TreeRemoveFront)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void PlainRemoveFront(benchmark::State &State) {
  auto *Ctrl = new wxTreeCtrl(vrk_BenchWxFrame(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
  wxTreeItemId Root = Ctrl->AddRoot("");
  for (auto _ : State) {
    State.PauseTiming();
    wxTreeItemId Parent = Ctrl->AppendItem(Root, "");
    for (int I = 0; I < ListCnt; ++I) Ctrl->AppendItem(Parent, "element " + std::to_string(I));
    State.ResumeTiming();
    for (int I = 0; I < Removed; ++I) {
      wxTreeItemIdValue Cookie;
      Ctrl->Delete(Ctrl->GetFirstChild(Parent, Cookie));
    }
    State.PauseTiming();
    Ctrl->Delete(Parent);
    State.ResumeTiming();
  }
  delete Ctrl;
}
BENCHMARK(PlainRemoveFront)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

}  // namespace

int main(int argc, char **argv) {
  return vrk_BenchWxMain(
      argc, argv,
      {{"tree_index_scaling", "TreeFillAndAsk/40000", "TreeFillAndAsk/20000", "<=", 2.3},
       {"tree_remove_front_vs_plain", "TreeRemoveFront/iterations:2", "PlainRemoveFront/iterations:2", "<=", 2}});
}
