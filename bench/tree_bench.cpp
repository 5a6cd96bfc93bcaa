// Fills one parent of the real tree with N children (inserted at the end,
// each with a label and a node), then asks every child's node and index, as
// the directory and list nodes do when they refresh. Twice the children
// should cost about twice the time; a walk from the first child per question
// would cost about four times.
#include <benchmark/benchmark.h>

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
BENCHMARK(TreeFillAndAsk)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return vrk_BenchWxMain(argc, argv,
                         {{"tree_index_scaling", "TreeFillAndAsk/40000", "TreeFillAndAsk/20000", "<=", 2.3}});
}
