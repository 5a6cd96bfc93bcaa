// Edits a person makes in a long list, with the real element kinds of
// gui_stdilk and the list node as a chunk file's root: cut and paste at the
// start against the same at the end, the same edit in a list twice as long,
// and one value applied in an element's editor in lists of two lengths.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench_wx.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_module.h"
#include "sys/sys_version.h"
#include "util/snk/util_snkchunk.h"

namespace {

constexpr const char *Src = "bench/list_bench";

constexpr const char *Config = R"(list_elems {
  ilk_ident = "ilk_list"
  ilk_param {
    kind_field = "kind"
    elem_ilks {
      ident = "stone"
      desc = "Stone"
      icon = "element_square"
      node_ident = "node_editchunk"
      node_param {
        editor_ident = "ilk_chunkeditor"
        editor_param {}
      }
      name_field = "name"
      creatable = 1
    } {
      ident = "tree"
      desc = "Tree"
      icon = "element_triangle"
      node_ident = "node_editchunk"
      node_param {
        editor_ident = "ilk_chunkeditor"
        editor_param {}
      }
      name_field = "name"
      creatable = 1
    }
  }
}
)";

constexpr const char *ListParam = R"(array_field_path = "items"
list_ilk = "list_elems"
editor_ident = "ilk_chunkeditor"
editor_param {}
editor_ilk_ident = "ilk_chunkeditor"
)";

// The owner a chunk-file node is to its root chunk node, as far as the
// list asks: modified reports, labels, the element menus' commands.
class FileOwner : public vrk_CGuiInterfOwn {
 public:
  void OwnModified(vrk_CGuiInterfDep *) override { ++Modified; }
  void OwnMakeDirty(vrk_CGuiInterfDep *) override { Dirty = true; }
  vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *, bool, bool) override { return Dirty ? "list.snk *" : "list.snk"; }
  int Modified = 0;
  bool Dirty = false;
};

// A list node on a list of N elements in a tree of its own, the item
// expanded as the person has it while editing.
struct Setup {
  vrk_CTestEnv Env;
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> List;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Data;
  FileOwner Own;
  wxTreeItemId Item;
  int N;

  explicit Setup(int Cnt) : N(Cnt) {
    Env.LoadConfig(Config);
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdnode").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdilk").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
    Ctrl->GetTree()->SetEnv(&Env);
    Data = new (Src, __LINE__) vrk_CUtilSnkChunk;
    vrk_CUtilSnkField *Items = Data->AppendField("items");
    for (int I = 0; I < N; ++I) {
      vrk_CUtilSnkChunk *E = Items->AppendChunk(nullptr);
      E->AppendField("kind")->AppendStr(I % 3 == 0 ? "tree" : "stone");
      E->AppendField("name")->AppendStr("stone_" + std::to_string(I));
      E->AppendField("size")->AppendInt(I);
      vrk_CUtilSnkField *Pos = E->AppendField("pos");
      for (int K = 0; K < 3; ++K) Pos->AppendReal(I * 0.5 + K);
    }
    List = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(nullptr, "", Env.Suppl.Get(), "node_listchunk", vrk_SysCompVersion);
    List->NodeInit("", &Env, vrk_TestReadChunk(ListParam).Get());
    vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
    Item = Tree->TreeInsertChildAt(Tree->GetRootId(), 0);
    List->NodeAttachItem(Tree, Item);
    vrk_CGuiInterfNode::NodeAssign(Tree, Item, List.Get());
    List->DepSetOwn(&Own);
    List->DepSetChunk(Data.Get());
    Ctrl->Expand(Item);
  }
  ~Setup() {
    List = nullptr;
    Ctrl->Destroy();
    Env.Suppl->UnregisterAll();
  }
  vrk_CGuiInterfNode *ElemNode(int Idx) {
    vrk_CGuiInterfTree *Tree = Ctrl->GetTree();
    return vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Item, Idx));
  }
  int Cnt() { return Ctrl->GetTree()->TreeGetChildCnt(Item); }
  // Cut at the first or the last element, then paste it back where it was,
  // from the menu of its neighbour: two edits, each reported upwards.
  void CutAndPaste(bool First) {
    int Idx = First ? 0 : Cnt() - 1;
    if (vrk_CGuiInterfNode *E = ElemNode(Idx)) E->DepMenuCmd(vrk_GuiInterfCmdListCut);
    Idx = First ? 0 : Cnt() - 1;
    if (vrk_CGuiInterfNode *E = ElemNode(Idx))
      E->DepMenuCmd(First ? vrk_GuiInterfCmdListPasteBefore : vrk_GuiInterfCmdListPasteAfter);
  }
  // What an element's editor does on Apply: the value changed in place,
  // then the element's node hears it from its editor.
  void ApplyOneValue(int Idx, int Round) {
    vrk_CGuiInterfNode *E = ElemNode(Idx);
    auto *ElemOwn = dynamic_cast<vrk_CGuiInterfOwn *>(E);
    if (ElemOwn == nullptr) return;
    Data->FindField("items")->GetChunkAt(Idx)->FindField("size")->SetIntAt(0, Round);
    ElemOwn->OwnModified(nullptr);
    ElemOwn->OwnMakeDirty(nullptr);
  }
};

template <class Op>
void TimeBest(benchmark::State &State, int Rounds, Op &&Work) {
  vrk_BenchTimeBest(
      State, Rounds, [] {}, Work);
}

void BM_FrontEdit(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  TimeBest(State, 20, [&](int) { S.CutAndPaste(true); });
  if (S.Cnt() != S.N) State.SkipWithError("the list lost or gained elements");
}

void BM_EndEdit(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  TimeBest(State, 20, [&](int) { S.CutAndPaste(false); });
  if (S.Cnt() != S.N) State.SkipWithError("the list lost or gained elements");
}

void BM_ApplyOneValue(benchmark::State &State) {
  Setup S(static_cast<int>(State.range(0)));
  // An element in the middle: neither end is cheaper for it.
  TimeBest(State, 20, [&](int R) { S.ApplyOneValue(S.N / 2, R); });
  if (S.Own.Modified == 0) State.SkipWithError("nothing was reported");
}

#define VRK_LIST_BENCH(Func) \
  BENCHMARK(Func)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3)
VRK_LIST_BENCH(BM_FrontEdit)->Arg(40000)->Arg(80000);
VRK_LIST_BENCH(BM_EndEdit)->Arg(80000);
VRK_LIST_BENCH(BM_ApplyOneValue)->Arg(8000)->Arg(80000);

}  // namespace

int main(int argc, char **argv) {
  return vrk_BenchWxMain(
      argc, argv,
      {{"list_front_edit_vs_end", "BM_FrontEdit/80000/iterations:3", "BM_EndEdit/80000/iterations:3", "<=", 2},
       {"list_sync_scaling", "BM_FrontEdit/80000/iterations:3", "BM_FrontEdit/40000/iterations:3", "<=", 2.3},
       {"list_apply_scaling", "BM_ApplyOneValue/80000/iterations:3", "BM_ApplyOneValue/8000/iterations:3", "<=", 1.5}});
}
