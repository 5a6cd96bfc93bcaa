// Keeping a long list's items in line with its array field, against
// comparing its elements with their copies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_wx.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_ilk.h"
#include "support/support_module.h"
#include "sys/sys_version.h"
#include "util/snk/util_snkwork.h"

namespace {

// A list node on a list of N elements, each of a kind whose nodes are
// edit-chunk nodes, in a tree of its own.
struct Setup {
  vrk_CTestEnv Env;
  vrk_CUtilPtr<vrk_CTestSuppl> Kinds = vrk_TestNewSuppl();
  vrk_CUtilPtr<vrk_CTestIlk> ListIlk = vrk_TestNewIlk("ilk_list", "List");
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> List;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Data;
  vrk_CTestOwn Own;

  explicit Setup(int N) {
    Env.LoadConfig("list_elems {\n    ilk_ident = \"ilk_list\"\n    ilk_param {\n    }\n}\n");
    vrk_CTestIlk *Stone = ListIlk->AddSub("stone", "Stone");
    Stone->NodeIdent = "node_editchunk";
    Stone->NodeParam = "editor_ident = \"\"\neditor_param {\n}\n";
    Kinds->Offer("ilk_list", ListIlk);
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdnode").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Env.Suppl->Register(Kinds);
    Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
    Ctrl->GetTree()->SetEnv(&Env);
    Data = new ("bench/list_bench", __LINE__) vrk_CUtilSnkChunk;
    vrk_CUtilSnkField *Items = Data->AppendField("items");
    for (int I = 0; I < N; ++I) {
      vrk_CUtilSnkChunk *E = Items->AppendChunk(nullptr);
      E->AppendField("kind")->AppendStr("stone");
      E->AppendField("name")->AppendStr("stone_" + std::to_string(I));
      E->AppendField("size")->AppendInt(I);
      E->AppendField("pos")->AppendReal(I * 0.5);
    }
    List = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(nullptr, "", Env.Suppl.Get(), "node_listchunk", vrk_SysCompVersion);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Param =
        vrk_TestReadChunk("array_field_path = \"items\"\nlist_ilk = \"list_elems\"\n");
    List->NodeInit("", &Env, Param.Get());
    vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
    wxTreeItemId Item = Tree->TreeInsertChildAt(Tree->GetRootId(), 0);
    List->NodeAttachItem(Tree, Item);
    vrk_CGuiInterfNode::NodeAssign(Tree, Item, List.Get());
    List->DepSetOwn(&Own);
    List->DepSetChunk(Data.Get());
    Env.EnvClipboardAdd(vrk_TestReadChunk("kind = \"stone\"\nname = \"new\"\nsize = 1\npos = 2.0\n").Get());
  }
  ~Setup() {
    List = nullptr;
    Ctrl->Destroy();
    Env.Suppl->UnregisterAll();
  }
};

// Runs once before the measured ones, so the first of them does not pay for
// the heap and the toolkit warming up.
void BM_WarmUp(benchmark::State &State) {
  for (auto _ : State) {
    Setup S(20000);
    S.List->DepMenuCmd(vrk_GuiInterfCmdListPasteChild);
  }
}

void BM_InsertAtStart(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  // Pastes the clipboard's one element at the start: every item's element changes.
  for (auto _ : State) S.List->DepMenuCmd(vrk_GuiInterfCmdListPasteChild);
}

void BM_SyncUnchanged(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  for (auto _ : State) S.List->DepRefresh();
}

void BM_CompareWithCopies(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  const vrk_CUtilSnkField *Items = S.Data->FindField("items");
  std::vector<vrk_CUtilPtr<vrk_CUtilSnkChunk>> Copies;
  for (int I = 0; I < Items->GetValCnt(); ++I)
    Copies.push_back(vrk_CUtilSnkWork::CreateChunkCopy(Items->GetChunkAt(I)));
  for (auto _ : State) {
    bool Equal = true;
    for (int I = 0; I < Items->GetValCnt(); ++I)
      Equal = vrk_CUtilSnkWork::IsChunkEqual(Copies[I].Get(), Items->GetChunkAt(I)) && Equal;
    benchmark::DoNotOptimize(Equal);
  }
}

BENCHMARK(BM_WarmUp)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertAtStart)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);
BENCHMARK(BM_SyncUnchanged)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(15);
BENCHMARK(BM_CompareWithCopies)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(15);

}  // namespace

int main(int argc, char **argv) {
  int Rc = vrk_BenchWxMain(
      argc, argv,
      {{"list_sync_scaling", "BM_InsertAtStart/20000/iterations:5", "BM_InsertAtStart/10000/iterations:5", "<=", 2.3},
       {"list_sync_unchanged_vs_compare", "BM_SyncUnchanged/10000/iterations:20",
        "BM_CompareWithCopies/10000/iterations:20", "<=", 1.5}});
  return Rc;
}
