#include "sys/sys_mem.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string_view>

namespace {

// Each block starts with a header naming its source, so a release counts
// the block off where it was counted on. The header keeps the payload at the
// platform's maximal alignment.
struct alignas(std::max_align_t) BlockHeader {
  long *Counter;
};

struct Registry {
  std::mutex Lock;
  // Stable addresses: std::map nodes never move.
  std::map<std::string, long, std::less<>> Counts;
  std::string FailPrefix;  // tests: sources whose allocations fail
};

std::atomic<bool> FailArmed{false};

Registry &TheRegistry() {
  // Never destroyed: blocks may be released by static destructors of any
  // library after this unit's statics are gone.
  static Registry *R = new Registry;
  return *R;
}

long *CounterOf(const char *Source) {
  Registry &R = TheRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  std::string_view Name = Source != nullptr ? Source : "";
  auto It = R.Counts.find(Name);
  if (It == R.Counts.end()) It = R.Counts.emplace(std::string(Name), 0).first;
  return &It->second;
}

}  // namespace

void *vrk_SysNewInfoFunc(std::size_t Size, const char *Source, int /*Line*/) {
  if (Size > static_cast<std::size_t>(-1) - sizeof(BlockHeader)) throw std::bad_alloc();
  // Armed only by tests; otherwise one load and no lock.
  if (FailArmed.load(std::memory_order_relaxed)) {
    Registry &R = TheRegistry();
    std::lock_guard<std::mutex> Guard(R.Lock);
    if (!R.FailPrefix.empty() && std::string_view(Source != nullptr ? Source : "").starts_with(R.FailPrefix))
      throw std::bad_alloc();
  }
  void *Raw = std::malloc(sizeof(BlockHeader) + Size);
  if (Raw == nullptr) throw std::bad_alloc();
  auto *Header = static_cast<BlockHeader *>(Raw);
  Header->Counter = CounterOf(Source);
  {
    std::lock_guard<std::mutex> Guard(TheRegistry().Lock);
    ++*Header->Counter;
  }
  return Header + 1;
}

void vrk_SysDeleteInfoFunc(void *Addr, const char * /*Source*/, int /*Line*/) {
  if (Addr == nullptr) return;
  auto *Header = static_cast<BlockHeader *>(Addr) - 1;
  {
    std::lock_guard<std::mutex> Guard(TheRegistry().Lock);
    --*Header->Counter;
  }
  std::free(Header);
}

void *vrk_SysNewFunc(std::size_t Size) { return vrk_SysNewInfoFunc(Size, "sys/anonymous", 0); }

void vrk_SysDeleteFunc(void *Addr) { vrk_SysDeleteInfoFunc(Addr, "sys/anonymous", 0); }

long vrk_SysLiveBlockCnt(const char *Source) {
  Registry &R = TheRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  auto It = R.Counts.find(std::string_view(Source != nullptr ? Source : ""));
  return It == R.Counts.end() ? 0 : It->second;
}

long vrk_SysLiveBlockCntWithPrefix(const char *Prefix) {
  Registry &R = TheRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  std::string_view P = Prefix != nullptr ? Prefix : "";
  long Sum = 0;
  for (const auto &[Name, Cnt] : R.Counts)
    if (std::string_view(Name).substr(0, P.size()) == P) Sum += Cnt;
  return Sum;
}

std::vector<std::string> vrk_SysLiveBlockReport() {
  Registry &R = TheRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  std::vector<std::string> Out;
  for (const auto &[Name, Cnt] : R.Counts)
    if (Cnt != 0) Out.push_back(Name + ": " + std::to_string(Cnt));
  return Out;
}

void vrk_SysFailAllocFor(const char *Prefix) {
  Registry &R = TheRegistry();
  std::lock_guard<std::mutex> Guard(R.Lock);
  R.FailPrefix = Prefix != nullptr ? Prefix : "";
  FailArmed.store(!R.FailPrefix.empty(), std::memory_order_relaxed);
}
