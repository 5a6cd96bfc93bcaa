// The chunk-file node reading and saving a generated file of about 50 MB in
// the text form, against the chunk reader and writer alone on the same file,
// and against reading and writing the same bytes in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_wx.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/util/gui_util_tree.h"
#include "support/support_env.h"
#include "support/support_module.h"
#include "sys/sys_version.h"
#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snklayout.h"
#include "util/snk/util_snkwork.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *Src = "bench/snkfile_bench";
constexpr int ElemCnt = 250000;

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

const char *const Kinds[] = {"rock", "tree", "wall", "door", "lamp", "crate"};

// A level of ElemCnt elements with strings, integers and reals.
vrk_CUtilPtr<vrk_CUtilSnkChunk> BuildLevel() {
  Gen G;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new (Src, __LINE__) vrk_CUtilSnkChunk();
  Root->AppendField("title")->AppendStr("generated level");
  vrk_CUtilSnkField *List = Root->AppendField("elem");
  char Buf[160];
  for (int I = 0; I < ElemCnt; ++I) {
    vrk_CUtilSnkChunk *E = List->AppendChunk(nullptr);
    const char *Kind = Kinds[G.Next() % 6];
    std::snprintf(Buf, sizeof Buf, "%s %06d", Kind, I);
    E->AppendField("name")->AppendStr(Buf);
    std::snprintf(Buf, sizeof Buf, "meshes/%s/%s_%06d.mesh", Kind, Kind, I);
    E->AppendField("mesh")->AppendStr(Buf);
    E->AppendField("id")->AppendInt(I);
    vrk_CUtilSnkField *Pos = E->AppendField("pos");
    for (int K = 0; K < 3; ++K)
      Pos->AppendReal(static_cast<double>(static_cast<std::int64_t>(G.Next() % 400000) - 200000) / 100.0);
    E->AppendField("visible")->AppendInt(static_cast<std::int64_t>(G.Next() % 2));
    std::snprintf(Buf, sizeof Buf, "element %d of the generated level, placed by the benchmark", I);
    E->AppendField("note")->AppendStr(Buf);
  }
  return Root;
}

// The folder, the file the node reads and saves, and the file the bare
// writer replaces; made once.
struct Files {
  std::string Folder, Level, Plain;
  Files() {
    std::string Templ = (fs::temp_directory_path() / "korvex_snkfile_bench_XXXXXX").string();
    if (::mkdtemp(Templ.data()) == nullptr) std::abort();
    Folder = Templ;
    Level = Folder + "/level.snk";
    Plain = Folder + "/plain.snk";
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Tree = BuildLevel();
    vrk_CUtilMsgRecorder Rec;
    vrk_CUtilPtr<vrk_CUtilDestFile> File(new (Src, __LINE__) vrk_CUtilDestFile(&Rec, "", "", Level, false, -1));
    if (!vrk_CUtilSnkWork::WriteStream(&Rec, "", File.Get(), /*WithHeader=*/true, vrk_UtilSnkFormatText, Tree.Get()) ||
        !File->Close())
      std::abort();
    std::fprintf(stderr, "chunk file: %.1f MB\n", static_cast<double>(fs::file_size(Level)) / 1e6);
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

// A chunk-file node on the level, with an edit-chunk node as its root
// chunk node, bound in a tree of its own.
struct Setup {
  vrk_CTestEnv Env;
  vrk_CGuiUtilTreeCtrl *Ctrl = nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node;
  vrk_CGuiInterfOwn *FileOwn = nullptr;

  Setup() {
    Env.Suppl->Register(vrk_TestLoadModule("gui_stdnode").Cover->CoverCreateSuppl(nullptr, "", nullptr));
    Ctrl = new vrk_CGuiUtilTreeCtrl(vrk_BenchWxFrame());
    Ctrl->GetTree()->SetEnv(&Env);
    Node = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(nullptr, "", Env.Suppl.Get(), "node_snkfile", vrk_SysCompVersion);
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Param = vrk_TestReadChunk(
        "child_ident = \"node_editchunk\"\nchild_param {\n  editor_ident = \"\"\n  editor_param {\n  }\n}\n");
    Node->NodeInit("", &Env, Param.Get());
    vrk_CGuiUtilTree *Tree = Ctrl->GetTree();
    wxTreeItemId Item = Tree->TreeInsertChildAt(Tree->GetRootId(), 0);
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
  bool Failed() const { return Env.Msgs.CountKind(vrk_CUtilMsg::KindError) > 0; }
};

constexpr int CmdSave = 32, CmdOpen = 33, CmdClose = 34;
constexpr int Attempts = 5;

// The first round also warms the caches and the allocator and makes the
// file that later rounds replace.
template <class PrepareOp, class WorkOp>
void TimeBest(benchmark::State &State, PrepareOp &&Prepare, WorkOp &&Work) {
  vrk_BenchTimeBest(State, Attempts, Prepare, Work);
}

// The node's load: "menu_open", which reads through LoadIfNeeded. The
// content of the previous attempt is dropped ("menu_close") outside the timing.
void BM_NodeLoad(benchmark::State &State) {
  Setup S;
  TimeBest(
      State, [&] { S.FileOwn->OwnDepMenuCmd(nullptr, CmdClose); }, [&] { S.FileOwn->OwnDepMenuCmd(nullptr, CmdOpen); });
  if (S.Failed()) State.SkipWithError("the node reported an error");
}

// The reader alone, on a file opened as the node opens it. KeepLayout
// false: the tree does not keep the file's text for a save that keeps its
// layout.
vrk_CUtilPtr<vrk_CUtilSnkChunk> Read(vrk_CUtilMsgHandler *Handler, int &Format, bool KeepLayout = true) {
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__)
                                             vrk_CUtilCachedFile(Handler, "", "", TheFiles().Level, 10, -1));
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  vrk_CUtilSnkWork::ReadStream(Handler, "", File.Get(), /*EmptyIsError=*/false, Format, Root, KeepLayout);
  File->Close();
  return Root;
}

void ReadBench(benchmark::State &State, bool KeepLayout) {
  vrk_CTestEnv Env;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  TimeBest(
      State, [&] { Root = nullptr; }, [&] { Root = Read(&Env.Msgs, Format, KeepLayout); });
  if (!Root) State.SkipWithError("the reader gave nothing");
}

void BM_Read(benchmark::State &State) { ReadBench(State, true); }
// The same read without keeping the text: what keeping it costs.
void BM_ReadPlain(benchmark::State &State) { ReadBench(State, false); }

// The same bytes read from memory: what a read from the file adds is the
// file's part.
void BM_ReadBuffer(benchmark::State &State) {
  std::string Bytes;
  {
    vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__)
                                               vrk_CUtilCachedFile(nullptr, "", "", TheFiles().Level, 0, -1));
    Bytes.assign(File->GetData(), File->GetSize());
  }
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  TimeBest(
      State, [&] { Root = nullptr; },
      [&] { vrk_CUtilSnkWork::ReadBuffer(nullptr, "level.snk", Bytes.data(), Bytes.size(), Format, Root); });
  if (!Root) State.SkipWithError("the reader gave nothing");
}

// The node's save, "menu_save": written out, flushed and renamed over the file.
void BM_NodeSave(benchmark::State &State) {
  Setup S;
  S.FileOwn->OwnDepMenuCmd(nullptr, CmdOpen);
  TimeBest(
      State, [] {}, [&] { S.FileOwn->OwnDepMenuCmd(nullptr, CmdSave); });
  if (S.Failed()) State.SkipWithError("the node reported an error");
}

// The writer alone on the same content, to a plain file with the same flush
// and rename.
bool Write(vrk_CUtilMsgHandler *Handler, int Format, const vrk_CUtilSnkChunk *Root) {
  vrk_CUtilPtr<vrk_CUtilDestFile> File(new (Src, __LINE__)
                                           vrk_CUtilDestFile(Handler, "", "", TheFiles().Plain, true, -1));
  return vrk_CUtilSnkWork::WriteStream(Handler, "", File.Get(), /*WithHeader=*/true, Format, Root) && File->Close();
}

void BM_Write(benchmark::State &State) {
  vrk_CTestEnv Env;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(&Env.Msgs, Format);
  bool Ok = true;
  TimeBest(
      State, [] {}, [&] { Ok = Write(&Env.Msgs, Format, Root.Get()) && Ok; });
  if (!Ok) State.SkipWithError("the writer failed");
}

// The same save into memory: the tree read from the file written with its
// layout kept, as a save writes it.
void BM_WriteBuffer(benchmark::State &State) {
  vrk_CTestEnv Env;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = Read(&Env.Msgs, Format);
  std::string Out;
  bool Ok = true;
  TimeBest(
      State, [&] { Out = std::string(); }, [&] { Ok = vrk_UtilSnkLayoutWrite(Root.Get(), Out) && Ok; });
  if (!Ok) State.SkipWithError("the writer failed");
}

#define VRK_SNKFILE_BENCH(Func) BENCHMARK(Func)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)
VRK_SNKFILE_BENCH(BM_Read);
VRK_SNKFILE_BENCH(BM_ReadPlain);
VRK_SNKFILE_BENCH(BM_ReadBuffer);
VRK_SNKFILE_BENCH(BM_NodeLoad);
VRK_SNKFILE_BENCH(BM_Write);
VRK_SNKFILE_BENCH(BM_WriteBuffer);
VRK_SNKFILE_BENCH(BM_NodeSave);

}  // namespace

int main(int argc, char **argv) {
  TheFiles();
  // Each benchmark runs three times, interleaved with the others, and its
  // best counts: which one happens to run first in the process (and meets
  // its memory fresh) or during a burst of other work does not decide a
  // ratio. Flags given on the command line come later and win.
  std::vector<char *> Args{argv[0]};
  char Interleave[] = "--benchmark_enable_random_interleaving=true";
  char Repeat[] = "--benchmark_repetitions=3";
  Args.push_back(Interleave);
  Args.push_back(Repeat);
  for (int I = 1; I < argc; ++I) Args.push_back(argv[I]);
  int ArgCnt = static_cast<int>(Args.size());
  Args.push_back(nullptr);
  return vrk_BenchWxMain(
      ArgCnt, Args.data(),
      {{"snkfile_load_vs_read", "BM_NodeLoad/iterations:3/manual_time", "BM_Read/iterations:3/manual_time", "<=", 1.1},
       {"snkfile_save_vs_write", "BM_NodeSave/iterations:3/manual_time", "BM_Write/iterations:3/manual_time",
        "<=", 1.1},
       {"snkfile_read_vs_buffer", "BM_Read/iterations:3/manual_time", "BM_ReadBuffer/iterations:3/manual_time",
        "<=", 1.05},
       {"snkfile_save_vs_buffer_write", "BM_Write/iterations:3/manual_time", "BM_WriteBuffer/iterations:3/manual_time",
        "<=", 1.3},
       {"snk_layout_read_vs_plain", "BM_Read/iterations:3/manual_time", "BM_ReadPlain/iterations:3/manual_time",
        "<=", 1.1}});
}
