// A generated level opened in the tree as a person opens it (its chunk-file
// node, the list node and the real element kinds of gui_stdilk), against
// reading its file; what the opened level holds in memory against the
// file's size; and deleting its first element against deleting its last.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_ratio.h"
#include "bench_wx.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_module.h"
#include "sys/sys_version.h"
#include "util/file/util_cachedfile.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *Src = "bench/level_bench";
constexpr int ElemCnt = 200000;

// The level kinds as a project configures them.
constexpr const char *Config = R"(level_objects {
  ilk_ident = "ilk_list"
  ilk_param {
    kind_field = "kind"
    elem_ilks {
      ident = "rock"
      desc = "Rock"
      icon = "element_square"
      node_ident = "node_editchunk"
      node_param {
        editor_ident = "ilk_chunkeditor"
        editor_param {}
      }
      name_field = "name"
      templ {
        name = "new_rock"
        pos = 0.0 0.0 0.0
      }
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
    } {
      ident = "light"
      desc = "Light"
      icon = "element"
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

constexpr const char *FileParam = R"(child_ident = "node_listchunk"
child_param {
  array_field_path = "objects"
  list_ilk = "level_objects"
  editor_ident = "ilk_chunkeditor"
  editor_param {}
  editor_ilk_ident = "ilk_chunkeditor"
}
)";

// A small fixed generator, so every run measures the same bytes.
struct Gen {
  std::uint64_t S = 0x9E3779B97F4A7C15ull;
  std::uint64_t Next() {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    return S;
  }
};

// The level file, about 230 bytes per element as the project's levels are.
struct Files {
  std::string Folder, Level;
  std::uintmax_t Size = 0;
  Files() {
    std::string Templ = (fs::temp_directory_path() / "korvex_level_bench_XXXXXX").string();
    if (::mkdtemp(Templ.data()) == nullptr) std::abort();
    Folder = Templ;
    Level = Folder + "/big.lvl";
    std::ofstream Out(Level, std::ios::binary);
    Out << "%snk 1\ntitle = \"generated level\"\nobjects {\n";
    const char *const Kinds[] = {"rock", "tree", "light"};
    Gen G;
    char Buf[512];
    for (int I = 0; I < ElemCnt; ++I) {
      const char *Kind = Kinds[G.Next() % 3];
      auto Coord = [&] { return static_cast<double>(static_cast<std::int64_t>(G.Next() % 400000) - 200000) / 100.0; };
      double X = Coord(), Y = Coord(), Z = Coord();
      std::snprintf(Buf, sizeof Buf,
                    "%s  kind = \"%s\"\n  name = \"%s_%06d\"\n  mesh = \"meshes/%s/%s_%06d.mesh\"\n"
                    "  pos = %.2f %.2f %.2f\n  scale = 1.0\n  visible = %d\n  note = \"placed by the generator\"\n}",
                    I == 0 ? "" : " {\n", Kind, Kind, I, Kind, Kind, I, X, Y, Z, static_cast<int>(G.Next() % 2));
      Out << Buf;
    }
    Out << "\n";
    Out.close();
    Size = fs::file_size(Level);
    std::fprintf(stderr, "level: %d elements, %.1f MB\n", ElemCnt, static_cast<double>(Size) / 1e6);
  }
  ~Files() {
    std::error_code Ec;
    fs::remove_all(Folder, Ec);
  }
};

Files &TheFiles() {
  static Files F;
  return F;
}

// The level's chunk-file node bound in a tree of its own, both modules'
// suppliers in the environment.
struct Setup {
  vrk_CTestEnv Env;
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node;
  vrk_CGuiInterfOwn *FileOwn = nullptr;
  wxTreeItemId Item;

  Setup() {
    Env.LoadConfig(Config);
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdnode").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdilk").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
    Ctrl->GetTree()->SetEnv(&Env);
    Node = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(nullptr, "", Env.Suppl.Get(), "node_snkfile", vrk_SysCompVersion);
    Node->NodeInit("", &Env, vrk_TestReadChunk(FileParam).Get());
    vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
    Item = Tree->TreeInsertChildAt(Tree->GetRootId(), 0);
    Node->NodeAttachItem(Tree, Item);
    vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node.Get());
    Node->DepSetPath(TheFiles().Level);
    FileOwn = dynamic_cast<vrk_CGuiInterfOwn *>(Node.Get());
  }
  ~Setup() {
    FileOwn = nullptr;
    Node = nullptr;
    Ctrl->Destroy();
    Env.Suppl->UnregisterAll();
  }
  void Open() { FileOwn->OwnDepMenuCmd(nullptr, vrk_GuiInterfCmdOpen); }
  // Dropped without a question: the benchmark's edits are thrown away.
  void Close() {
    Node->DepResetDirty();
    FileOwn->OwnDepMenuCmd(nullptr, vrk_GuiInterfCmdClose);
  }
  int ElemItems() { return Ctrl->GetTree()->TreeGetChildCnt(Item); }
  vrk_CGuiInterfNode *ElemNode(int Idx) {
    vrk_CGuiInterfTree *Tree = Ctrl->GetTree();
    return vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Item, Idx));
  }
  bool Failed() const { return Env.Msgs.CountKind(vrk_CUtilMsg::KindError) > 0; }
};

constexpr int Attempts = 3;

template <class PrepareOp, class WorkOp>
void TimeBest(benchmark::State &State, PrepareOp &&Prepare, WorkOp &&Work) {
  vrk_BenchTimeBest(State, Attempts, Prepare, Work);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> Read(vrk_CUtilMsgHandler *Handler) {
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__)
                                             vrk_CUtilCachedFile(Handler, "", "", TheFiles().Level, 10, -1));
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  vrk_CUtilSnkWork::ReadStream(Handler, "", File.Get(), false, Format, Root);
  File->Close();
  return Root;
}

// Reading the file alone, as the node opens it.
void BM_LevelRead(benchmark::State &State) {
  vrk_CTestEnv Env;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  TimeBest(
      State, [&] { Root = nullptr; }, [&] { Root = Read(&Env.Msgs); });
  if (!Root) State.SkipWithError("the reader gave nothing");
}

// "Open" on the level's item: read, and an item with its node per element.
void BM_LevelOpen(benchmark::State &State) {
  Setup S;
  TimeBest(
      State, [&] { S.Close(); }, [&] { S.Open(); });
  if (S.Failed() || S.ElemItems() != ElemCnt) State.SkipWithError("the level did not open");
}

// The same, and the level's item expanded and painted, as a double click
// shows it.
void BM_LevelOpenShown(benchmark::State &State) {
  Setup S;
  S.Ctrl->SetSize(300, 600);
  vrk_BenchWxFrame()->Show();
  TimeBest(
      State, [&] { S.Close(); },
      [&] {
        S.Open();
        S.Ctrl->Expand(S.Item);
        S.Ctrl->Update();
      });
  vrk_BenchWxFrame()->Hide();
  if (S.Failed() || S.ElemItems() != ElemCnt) State.SkipWithError("the level did not open");
}

// Cut on the first or the last element of the open level; the element is
// pasted back outside the timing.
void DeleteAt(benchmark::State &State, bool First) {
  Setup S;
  S.Open();
  TimeBest(
      State,
      [&] {
        if (S.ElemItems() == ElemCnt) return;
        int Idx = First ? 0 : S.ElemItems() - 1;
        if (vrk_CGuiInterfNode *N = S.ElemNode(Idx))
          N->DepMenuCmd(First ? vrk_GuiInterfCmdListPasteBefore : vrk_GuiInterfCmdListPasteAfter);
      },
      [&] {
        int Idx = First ? 0 : S.ElemItems() - 1;
        // Cut: the element goes to the clipboard, so it can come back.
        if (vrk_CGuiInterfNode *N = S.ElemNode(Idx)) N->DepMenuCmd(vrk_GuiInterfCmdListCut);
      });
  if (S.Failed()) State.SkipWithError("the node reported an error");
}

void BM_LevelDeleteFirst(benchmark::State &State) { DeleteAt(State, true); }
void BM_LevelDeleteLast(benchmark::State &State) { DeleteAt(State, false); }

std::size_t InUse() {
  struct mallinfo2 M = mallinfo2();
  return M.uordblks + M.hblkhd;
}

// What one open level holds, measured once in a settled heap.
double LevelMemoryVsFile() {
  Setup S;
  S.Open();
  S.Close();
  malloc_trim(0);
  std::size_t Before = InUse();
  S.Open();
  std::size_t After = InUse();
  double Ratio = static_cast<double>(After - Before) / static_cast<double>(TheFiles().Size);
  S.Close();
  malloc_trim(0);
  // For the record: how much of it is the read tree itself.
  std::size_t BeforeRead = InUse();
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(&S.Env.Msgs);
  std::fprintf(stderr, "the read tree alone: %.1f MB\n", static_cast<double>(InUse() - BeforeRead) / 1e6);
  std::fprintf(stderr, "level in memory: %.1f MB, %.0f bytes per element\n", static_cast<double>(After - Before) / 1e6,
               static_cast<double>(After - Before) / ElemCnt);
  return Ratio;
}

#define VRK_LEVEL_BENCH(Func) BENCHMARK(Func)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
VRK_LEVEL_BENCH(BM_LevelRead);
VRK_LEVEL_BENCH(BM_LevelOpen);
VRK_LEVEL_BENCH(BM_LevelOpenShown);
VRK_LEVEL_BENCH(BM_LevelDeleteFirst);
VRK_LEVEL_BENCH(BM_LevelDeleteLast);

}  // namespace

int main(int argc, char **argv) {
  TheFiles();
  wxApp::SetInstance(new wxApp);
  int WxArgc = 1;
  char *WxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(WxArgc, WxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start (is there a display? tools/bench starts a virtual one)\n");
    return 1;
  }
  vrk_BenchWxFrame() = new wxFrame(nullptr, wxID_ANY, "bench");
  int Rc = vrk_BenchMain(argc, argv,
                         {{"level_open_vs_read", "BM_LevelOpen/iterations:1/manual_time",
                           "BM_LevelRead/iterations:1/manual_time", "<=", 4}},
                         {{"level_memory_vs_file", LevelMemoryVsFile, "<=", 4}});
  delete vrk_BenchWxFrame();
  vrk_BenchWxFrame() = nullptr;
  wxTheApp->OnExit();
  wxEntryCleanup();
  return Rc;
}
