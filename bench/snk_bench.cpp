// Reads and writes a generated tree of about 50 MB in the text form, and the
// same tree as JSON with RapidJSON and nlohmann::json, in one run. Cold reads
// run in fresh child processes of this program, one per attempt.
#include <fcntl.h>
#include <malloc.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_ratio.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr int ElemCnt = 250000;

struct Data {
  std::string Text;
  std::string Binary;
  std::string Json;
  // The binary and JSON bytes as files, for the cold reads.
  std::string Folder, BinaryFile, JsonFile;
};
Data TheData;

std::string ReadWhole(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// A small fixed generator, so every run measures the same bytes.
struct Gen {
  std::uint64_t S = 0x2545F4914F6CDD1Dull;
  std::uint64_t Next() {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    return S;
  }
  // A real with at most two decimals, as level data usually has.
  double Real() { return static_cast<double>(static_cast<std::int64_t>(Next() % 400000) - 200000) / 100.0; }
};

const char *const Kinds[] = {"rock", "tree", "wall", "door", "lamp", "crate"};
const char *const Tags[] = {"solid", "static", "grey", "lit", "breakable", "hidden"};

// The tree: one field "elem" with one chunk per level element.
vrk_CUtilPtr<vrk_CUtilSnkChunk> BuildTree() {
  Gen G;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = new ("bench", __LINE__) vrk_CUtilSnkChunk();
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
    for (int K = 0; K < 3; ++K) Pos->AppendReal(G.Real());
    E->AppendField("scale")->AppendReal(static_cast<double>(G.Next() % 40) / 8.0 + 0.25);
    E->AppendField("visible")->AppendInt(static_cast<std::int64_t>(G.Next() % 2));
    vrk_CUtilSnkField *T = E->AppendField("tags");
    for (std::uint64_t K = 0, N = 1 + G.Next() % 3; K < N; ++K) T->AppendStr(Tags[G.Next() % 6]);
    std::snprintf(Buf, sizeof Buf, "element %d of the generated level, placed by the benchmark", I);
    E->AppendField("note")->AppendStr(Buf);
  }
  return Root;
}

// The same tree as JSON: a field with one value is a member, with several
// an array; chunks are objects.
void AppendJson(const vrk_CUtilSnkChunk *C, std::string &Out) {
  rapidjson::StringBuffer Sb;
  rapidjson::Writer<rapidjson::StringBuffer> W(Sb);
  auto Val = [&](const vrk_CUtilSnkField *F, int I, auto &&Self) -> void {
    switch (F->GetValType(I)) {
      case vrk_UtilSnkValStr: {
        std::string_view S = F->GetStrViewAt(I);
        W.String(S.data(), static_cast<rapidjson::SizeType>(S.size()));
        break;
      }
      case vrk_UtilSnkValInt:
        W.Int64(F->GetIntAt(I));
        break;
      case vrk_UtilSnkValReal:
        W.Double(F->GetRealAt(I));
        break;
      default: {
        const vrk_CUtilSnkChunk *Sub = F->GetChunkAt(I);
        W.StartObject();
        for (int J = 0; J < Sub->GetFieldCnt(); ++J) {
          const vrk_CUtilSnkField *G = Sub->GetFieldAt(J);
          std::string_view N = G->GetNameView();
          W.Key(N.data(), static_cast<rapidjson::SizeType>(N.size()));
          if (G->GetValCnt() == 1) {
            Self(G, 0, Self);
            continue;
          }
          W.StartArray();
          for (int K = 0; K < G->GetValCnt(); ++K) Self(G, K, Self);
          W.EndArray();
        }
        W.EndObject();
      }
    }
  };
  vrk_CUtilSnkField Holder("root");
  vrk_CUtilSnkChunk *Same = Holder.AppendChunk(vrk_CUtilSnkWork::CreateChunkCopy(C));
  (void)Same;
  Val(&Holder, 0, Val);
  Out.assign(Sb.GetString(), Sb.GetSize());
}

void Prepare() {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = BuildTree();
  vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatText, Root.Get(), TheData.Text);
  vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatBinary, Root.Get(), TheData.Binary);
  AppendJson(Root.Get(), TheData.Json);
  std::string Templ = (std::filesystem::temp_directory_path() / "korvex_snk_bench_XXXXXX").string();
  if (::mkdtemp(Templ.data()) == nullptr) std::abort();
  TheData.Folder = Templ;
  TheData.BinaryFile = Templ + "/level.snkb";
  TheData.JsonFile = Templ + "/level.json";
  std::ofstream(TheData.BinaryFile, std::ios::binary) << TheData.Binary;
  std::ofstream(TheData.JsonFile, std::ios::binary) << TheData.Json;
  std::printf("text %zu bytes, binary %zu bytes, json %zu bytes\n", TheData.Text.size(), TheData.Binary.size(),
              TheData.Json.size());
}

// The machine may be shared with other work, so each reported iteration is
// the fastest of a few timed attempts; what an attempt leaves behind (the
// tree read, the text written) is released untimed.
constexpr int Attempts = 5;
using Clock = std::chrono::steady_clock;

// Op does the timed work and hands back what is to be released afterwards.
template <class Op>
void TimeBest(benchmark::State &State, Op &&Work) {
  vrk_BenchTimeBest(
      State, Attempts, [] {}, Work);
}

// Prepare (untimed) and Work (timed), Attempts times; the best Work counts.
template <class PrepareOp, class WorkOp>
void TimeBestPrepared(benchmark::State &State, PrepareOp &&Prepare, WorkOp &&Work) {
  vrk_BenchTimeBest(State, Attempts, Prepare, Work);
}

void ReadSnk(benchmark::State &State, const std::string &Bytes) {
  TimeBest(State, [&] {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
    int Format = 0;
    if (!vrk_CUtilSnkWork::ReadBuffer(nullptr, "bench.snk", Bytes.data(), Bytes.size(), Format, Root))
      State.SkipWithError("read failed");
    return Root;
  });
}

void BM_SnkTextRead(benchmark::State &State) { ReadSnk(State, TheData.Text); }
void BM_SnkBinaryRead(benchmark::State &State) { ReadSnk(State, TheData.Binary); }

void BM_RapidJsonParse(benchmark::State &State) {
  TimeBest(State, [&] {
    auto D = std::make_unique<rapidjson::Document>();
    D->Parse(TheData.Json.data(), TheData.Json.size());
    if (D->HasParseError()) State.SkipWithError("parse failed");
    return D;
  });
}

void BM_NlohmannParse(benchmark::State &State) {
  TimeBest(State, [&] { return std::make_unique<nlohmann::json>(nlohmann::json::parse(TheData.Json)); });
}

void BM_SnkTextWrite(benchmark::State &State) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  int Format = 0;
  vrk_CUtilSnkWork::ReadBuffer(nullptr, "bench.snk", TheData.Text.data(), TheData.Text.size(), Format, Root);
  TimeBest(State, [&] {
    auto Out = std::make_unique<std::string>();
    vrk_CUtilSnkWork::WriteBuffer(nullptr, vrk_UtilSnkFormatText, Root.Get(), *Out);
    return Out;
  });
}

void BM_RapidJsonWrite(benchmark::State &State) {
  rapidjson::Document D;
  D.Parse(TheData.Json.data(), TheData.Json.size());
  TimeBest(State, [&] {
    auto Sb = std::make_unique<rapidjson::StringBuffer>();
    rapidjson::Writer<rapidjson::StringBuffer> W(*Sb);
    D.Accept(W);
    return Sb;
  });
}

// Releasing a tree read (the person closes the level): the last reference goes.
void BM_SnkRelease(benchmark::State &State) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  TimeBestPrepared(
      State,
      [&] {
        int Format = 0;
        vrk_CUtilSnkWork::ReadBuffer(nullptr, "bench.snk", TheData.Text.data(), TheData.Text.size(), Format, Root);
      },
      [&] { Root = nullptr; });
}

void BM_RapidJsonRelease(benchmark::State &State) {
  std::unique_ptr<rapidjson::Document> D;
  TimeBestPrepared(
      State,
      [&] {
        D = std::make_unique<rapidjson::Document>();
        D->Parse(TheData.Json.data(), TheData.Json.size());
      },
      [&] { D = nullptr; });
}

// A cold read: a fresh process reads the file's bytes (untimed), parses them
// (timed), prints the seconds and leaves without releasing anything.
int ColdChild(const char *Kind, const char *Path) {
  std::string Bytes = ReadWhole(Path);
  Clock::time_point Start = Clock::now();
  bool Ok = false;
  if (std::strcmp(Kind, "snk") == 0) {
    auto *Root = new vrk_CUtilPtr<vrk_CUtilSnkChunk>();
    int Format = 0;
    Ok = vrk_CUtilSnkWork::ReadBuffer(nullptr, "bench.snk", Bytes.data(), Bytes.size(), Format, *Root);
  } else {
    auto *D = new rapidjson::Document();
    D->Parse(Bytes.data(), Bytes.size());
    Ok = !D->HasParseError();
  }
  double Took = std::chrono::duration<double>(Clock::now() - Start).count();
  std::printf("%.9f\n", Ok ? Took : -1.0);
  std::fflush(stdout);
  std::_Exit(0);
}

// The seconds a fresh child process took, or a negative number.
double RunColdChild(const char *Kind, const std::string &Path) {
  int Pipe[2];
  if (::pipe(Pipe) != 0) return -1;
  posix_spawn_file_actions_t Acts;
  posix_spawn_file_actions_init(&Acts);
  posix_spawn_file_actions_adddup2(&Acts, Pipe[1], 1);
  posix_spawn_file_actions_addclose(&Acts, Pipe[0]);
  char Self[] = "/proc/self/exe";
  char Flag[] = "--cold";
  std::string KindArg = Kind, PathArg = Path;
  char *Argv[] = {Self, Flag, KindArg.data(), PathArg.data(), nullptr};
  pid_t Pid = 0;
  int Err = posix_spawn(&Pid, Self, &Acts, nullptr, Argv, environ);
  posix_spawn_file_actions_destroy(&Acts);
  ::close(Pipe[1]);
  std::string Got;
  char Buf[64];
  for (ssize_t N; (N = ::read(Pipe[0], Buf, sizeof Buf)) > 0;) Got.append(Buf, static_cast<std::size_t>(N));
  ::close(Pipe[0]);
  if (Err != 0) return -1;
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  return Got.empty() ? -1 : std::atof(Got.c_str());
}

void ColdRead(benchmark::State &State, const char *Kind, const std::string &Path) {
  for (auto _ : State) {
    double Best = -1;
    for (int A = 0; A < Attempts; ++A) {
      double Took = RunColdChild(Kind, Path);
      if (Took < 0) {
        State.SkipWithError("the child read failed");
        return;
      }
      if (Best < 0 || Took < Best) Best = Took;
    }
    State.SetIterationTime(Best);
  }
}

void BM_SnkBinaryReadCold(benchmark::State &State) { ColdRead(State, "snk", TheData.BinaryFile); }
void BM_RapidJsonParseCold(benchmark::State &State) { ColdRead(State, "json", TheData.JsonFile); }

// Bytes the loaded tree holds, per byte of the text it was read from: the
// tree itself, without the copy of the text a read keeps for the layout (the
// text once more, as the layout allows), which is printed apart. Long
// strings written without escapes point into that copy, so they are not
// counted twice; the tree of a read that keeps no text holds its own.
double MemoryPerTextByte() {
  malloc_trim(0);
  struct mallinfo2 Before = mallinfo2();
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  int Format = 0;
  vrk_CUtilSnkWork::ReadBuffer(nullptr, "bench.snk", TheData.Text.data(), TheData.Text.size(), Format, Root);
  struct mallinfo2 After = mallinfo2();
  double Held =
      static_cast<double>(After.uordblks + After.hblkhd) - static_cast<double>(Before.uordblks + Before.hblkhd);
  double Text = static_cast<double>(TheData.Text.size());
  std::printf("the read holds %.1f MB: the tree %.1f MB (%.0f bytes per element) and the kept text %.1f MB\n",
              Held / 1e6, (Held - Text) / 1e6, (Held - Text) / ElemCnt, Text / 1e6);
  return (Held - Text) / Text;
}

}  // namespace

#define VRK_BENCH(Func) \
  benchmark::RegisterBenchmark(#Func, Func)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) return ColdChild(argv[2], argv[3]);
  Prepare();
  VRK_BENCH(BM_SnkTextRead);
  VRK_BENCH(BM_SnkBinaryRead);
  VRK_BENCH(BM_RapidJsonParse);
  benchmark::RegisterBenchmark("BM_NlohmannParse", BM_NlohmannParse)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(2);
  VRK_BENCH(BM_SnkBinaryReadCold);
  VRK_BENCH(BM_RapidJsonParseCold);
  VRK_BENCH(BM_SnkTextWrite);
  VRK_BENCH(BM_RapidJsonWrite);
  VRK_BENCH(BM_SnkRelease);
  VRK_BENCH(BM_RapidJsonRelease);
  int Result = vrk_BenchMain(argc, argv,
                             {
                                 {"snk_text_read_vs_rapidjson", "BM_SnkTextRead/iterations:3/manual_time",
                                  "BM_RapidJsonParse/iterations:3/manual_time", "<=", 1.0},
                                 {"snk_text_read_vs_nlohmann", "BM_SnkTextRead/iterations:3/manual_time",
                                  "BM_NlohmannParse/iterations:2/manual_time", "<=", 0.3},
                                 {"snk_binary_read_vs_rapidjson", "BM_SnkBinaryRead/iterations:3/manual_time",
                                  "BM_RapidJsonParse/iterations:3/manual_time", "<=", 0.5},
                                 {"snk_binary_read_cold_vs_rapidjson", "BM_SnkBinaryReadCold/iterations:3/manual_time",
                                  "BM_RapidJsonParseCold/iterations:3/manual_time", "<=", 0.5},
                                 {"snk_text_write_vs_rapidjson", "BM_SnkTextWrite/iterations:3/manual_time",
                                  "BM_RapidJsonWrite/iterations:3/manual_time", "<=", 1.0},
                                 {"snk_release_vs_rapidjson", "BM_SnkRelease/iterations:3/manual_time",
                                  "BM_RapidJsonRelease/iterations:3/manual_time", "<=", 2.0},
                             },
                             {{"snk_memory_vs_text", MemoryPerTextByte, "<=", 2.0}});
  std::error_code Ec;
  std::filesystem::remove_all(TheData.Folder, Ec);
  return Result;
}
