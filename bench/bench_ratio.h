// Runs a benchmark program's Google Benchmarks and prints, last, one line per
// ratio: "ratio NAME = VALUE (goal OP GOAL)". tools/bench gathers these lines.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

struct vrk_BenchRatio {
  std::string Name;
  std::string Numerator;    // benchmark name (as Google Benchmark prints it)
  std::string Denominator;  // benchmark name
  std::string Op;           // "<=" or ">="
  double Goal;
};

// A ratio that is not a time ratio (memory, say): computed by the program.
struct vrk_BenchValue {
  std::string Name;
  std::function<double()> Compute;
  std::string Op;
  double Goal;
};

namespace vrk_bench_detail {
template <class Op>
decltype(auto) CallRound(Op &Work, int Round) {
  if constexpr (std::is_invocable_v<Op &, int>) {
    return Work(Round);
  } else {
    return Work();
  }
}
}  // namespace vrk_bench_detail

// Each iteration runs Rounds rounds of Prepare (untimed) then Work (timed)
// and counts the fastest Work, so that a burst of other work on the machine
// does not decide. Either may take the round's number. What Work hands back
// is released after the clock stopped. For manual-time benchmarks.
template <class PrepareOp, class WorkOp>
void vrk_BenchTimeBest(benchmark::State &State, int Rounds, PrepareOp &&Prepare, WorkOp &&Work) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : State) {
    double Best = 0;
    for (int R = 0; R < Rounds; ++R) {
      vrk_bench_detail::CallRound(Prepare, R);
      double Took;
      Clock::time_point Start = Clock::now();
      if constexpr (std::is_void_v<decltype(vrk_bench_detail::CallRound(Work, R))>) {
        vrk_bench_detail::CallRound(Work, R);
        Took = std::chrono::duration<double>(Clock::now() - Start).count();
      } else {
        auto Left = vrk_bench_detail::CallRound(Work, R);
        Took = std::chrono::duration<double>(Clock::now() - Start).count();
        benchmark::DoNotOptimize(Left);
      }
      if (R == 0 || Took < Best) Best = Took;
    }
    State.SetIterationTime(Best);
  }
}

namespace vrk_bench_detail {
class Collector : public benchmark::ConsoleReporter {
 public:
  // Without colours: the ratio lines must start their lines for tools/bench.
  Collector() : ConsoleReporter(OO_Tabular) {}
  // Real time per iteration, ns: the best of a benchmark's repetitions, so
  // that other work on the machine does not decide a ratio.
  std::map<std::string, double> Times;
  void ReportRuns(const std::vector<Run> &Runs) override {
    for (const Run &R : Runs) {
      if (R.run_type != Run::RT_Iteration || R.iterations <= 0) continue;
      double Ns = R.real_accumulated_time / static_cast<double>(R.iterations) * 1e9;
      // Repetitions of one benchmark count as one name.
      std::string Name = R.benchmark_name();
      if (std::size_t At = Name.find("/repeats:"); At != std::string::npos) Name.resize(At);
      auto [It, New] = Times.try_emplace(Name, Ns);
      if (!New && Ns < It->second) It->second = Ns;
    }
    ConsoleReporter::ReportRuns(Runs);
  }
};
}  // namespace vrk_bench_detail

inline int vrk_BenchMain(int argc, char **argv, const std::vector<vrk_BenchRatio> &Ratios,
                         const std::vector<vrk_BenchValue> &Values = {}) {
  benchmark::Initialize(&argc, argv);
  vrk_bench_detail::Collector Rep;
  benchmark::RunSpecifiedBenchmarks(&Rep);
  std::vector<std::string> Lines;
  for (const vrk_BenchValue &V : Values) {
    char Buf[256];
    std::snprintf(Buf, sizeof Buf, "ratio %s = %.3f (goal %s %.3g)", V.Name.c_str(), V.Compute(), V.Op.c_str(), V.Goal);
    Lines.push_back(Buf);
  }
  for (const vrk_BenchRatio &R : Ratios) {
    auto N = Rep.Times.find(R.Numerator), D = Rep.Times.find(R.Denominator);
    char Buf[256];
    if (N == Rep.Times.end() || D == Rep.Times.end() || D->second <= 0)
      std::snprintf(Buf, sizeof Buf, "ratio %s = missing (goal %s %.3g)", R.Name.c_str(), R.Op.c_str(), R.Goal);
    else
      std::snprintf(Buf, sizeof Buf, "ratio %s = %.3f (goal %s %.3g)", R.Name.c_str(), N->second / D->second,
                    R.Op.c_str(), R.Goal);
    Lines.push_back(Buf);
  }
  benchmark::Shutdown();
  std::fflush(stdout);
  std::printf("\n");
  for (const std::string &L : Lines) std::printf("%s\n", L.c_str());
  return 0;
}
