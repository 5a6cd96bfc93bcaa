#include "util/file/util_filestate.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "util/file/util_cachedfile.h"
#include "util/file/util_fileio.h"

namespace {
std::int64_t Ns(const struct timespec &T) { return static_cast<std::int64_t>(T.tv_sec) * 1000000000 + T.tv_nsec; }
}  // namespace

vrk_CUtilFileState vrk_CUtilFileState::Of(const struct stat &St) {
  vrk_CUtilFileState S;
  S.Exists = true;
  S.Dev = St.st_dev;
  S.Ino = St.st_ino;
  S.Size = St.st_size;
  S.MTimeNs = Ns(St.st_mtim);
  S.CTimeNs = Ns(St.st_ctim);
  return S;
}

vrk_CUtilFileState vrk_CUtilFileState::OfPath(const vrk_CUtilStr &Path) {
  struct stat St;
  if (vrk_UtilFileIoGet()->Stat(Path.GetCStr(), &St) != 0) return vrk_CUtilFileState();
  return Of(St);
}

bool vrk_CUtilFileState::operator==(const vrk_CUtilFileState &Other) const {
  if (Exists != Other.Exists) return false;
  if (!Exists) return true;
  return Dev == Other.Dev && Ino == Other.Ino && Size == Other.Size && MTimeNs == Other.MTimeNs &&
         CTimeNs == Other.CTimeNs;
}

bool vrk_CUtilFileState::IsMovedFrom(const vrk_CUtilFileState &Other) const {
  return Exists && Other.Exists && Dev == Other.Dev && Ino == Other.Ino && Size == Other.Size &&
         MTimeNs == Other.MTimeNs;
}

std::uint64_t vrk_CUtilFileState::HashOf(const char *Data, std::size_t Len) {
  vrk_CUtilFileHasher Hasher;
  Hasher.Add(Data, Len);
  return Hasher.Done();
}

namespace {
std::uint64_t Mix(std::uint64_t H, std::uint64_t Word) {
  H = (H ^ Word) * 0xFF51AFD7ED558CCDull;
  return H ^ (H >> 29);
}
}  // namespace

void vrk_CUtilFileHasher::Block(const char *P) {
  for (int L = 0; L < Lanes; ++L) {
    std::uint64_t Word;
    std::memcpy(&Word, P + 8 * L, 8);
    Lane[L] = Mix(Lane[L], Word);
  }
}

void vrk_CUtilFileHasher::Add(const char *Data, std::size_t Len) {
  Total += Len;
  // Completes the step a piece before left open.
  if (PendLen > 0) {
    std::size_t Take = std::min(Len, Step - PendLen);
    std::memcpy(Pend + PendLen, Data, Take);
    PendLen += Take;
    Data += Take;
    Len -= Take;
    if (PendLen < Step) return;
    Block(Pend);
    PendLen = 0;
  }
  // The lanes stay in registers over the run of whole steps.
  std::uint64_t L[Lanes];
  std::memcpy(L, Lane, sizeof L);
  for (; Len >= Step; Data += Step, Len -= Step) {
    for (int I = 0; I < Lanes; ++I) {
      std::uint64_t Word;
      std::memcpy(&Word, Data + 8 * I, 8);
      L[I] = Mix(L[I], Word);
    }
  }
  std::memcpy(Lane, L, sizeof L);
  if (Len > 0) std::memcpy(Pend, Data, Len);
  PendLen = Len;
}

std::uint64_t vrk_CUtilFileHasher::Done() const {
  std::uint64_t F = 0xC4CEB9FE1A85EC53ull;
  for (int L = 0; L < Lanes; ++L) F = Mix(F, Lane[L]);
  // The open step, zero padded, and the length, so "a" and "a\0" differ.
  char Last[Step] = {};
  if (PendLen > 0) std::memcpy(Last, Pend, PendLen);
  for (std::size_t I = 0; I < PendLen; I += 8) {
    std::uint64_t Word;
    std::memcpy(&Word, Last + I, 8);
    F = Mix(F, Word);
  }
  F = Mix(F, Total);
  F ^= F >> 33;
  return F;
}

void vrk_CUtilFileState::NoteContent(const char *Data, std::size_t Len) {
  struct timespec Now;
  clock_gettime(CLOCK_REALTIME, &Now);
  std::int64_t NowNs = Ns(Now);
  constexpr std::int64_t Window = 2000000000;  // coarser than any file system's clock tick
  // A later write moves the modification time; only a recent one is racy.
  Racy = Exists && NowNs - MTimeNs < Window;
  Hash = Racy ? HashOf(Data, Len) : 0;
}

bool vrk_CUtilFileState::IsChangedAt(const vrk_CUtilStr &Path, vrk_CUtilFileState *OutNow) const {
  vrk_CUtilFileState Now = OfPath(Path);
  if (OutNow != nullptr) *OutNow = Now;
  if (Now != *this) return true;
  if (!Exists || !Racy) return false;
  // The times cannot tell: the content does. A file that cannot be read now
  // tells nothing either way (the save then reports its own failure).
  vrk_CUtilCachedFile File(nullptr, "", "", Path, 0, Size);
  return File.IsOpen() && HashOf(File.GetData(), File.GetSize()) != Hash;
}
