#include "util/file/util_filestate.h"

#include <sys/stat.h>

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
