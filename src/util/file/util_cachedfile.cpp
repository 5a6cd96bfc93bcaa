#include "util/file/util_cachedfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "util/file/util_fileio.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"

namespace {
constexpr int DefaultBufKb = 64;
// Larger reads gain nothing and a huge BufKb must not overflow.
constexpr int MaxBufKb = 16 * 1024;

void ReportErr(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const char *Code, const char *Text,
               const vrk_CUtilStr &Path, int Err) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, Code, Text, Info, {Path, vrk_UtilFileErrText(Err)});
}
}  // namespace

vrk_CUtilCachedFile::vrk_CUtilCachedFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                         const vrk_CUtilStr &BaseDir, const vrk_CUtilStr &Path, int BufKb,
                                         long long MaxSize)
    : Path(vrk_CUtilFilesystem::GetCombinedPath(BaseDir, Path)) {
  vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
  const vrk_CUtilStr &Full = this->Path;
  int Fd = Io->Open(Full.GetCStr(), O_RDONLY | O_CLOEXEC, 0);
  if (Fd < 0) {
    ReportErr(Handler, Info, "util/file/util_cachedfile.open_failed", "Opening \"[1]\" failed: [2].", Full, errno);
    return;
  }
  struct stat St;
  if (Io->Fstat(Fd, &St) != 0) {
    ReportErr(Handler, Info, "util/file/util_cachedfile.read_failed", "Reading \"[1]\" failed: [2].", Full, errno);
    Io->Close(Fd);
    return;
  }
  if (S_ISDIR(St.st_mode)) {
    ReportErr(Handler, Info, "util/file/util_cachedfile.read_failed", "Reading \"[1]\" failed: [2].", Full, EISDIR);
    Io->Close(Fd);
    return;
  }
  auto ReportTooLarge = [&]() {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_cachedfile.too_large",
                      "\"[1]\" is larger than [2] bytes, the most it may hold.", Info,
                      {Full, vrk_CUtilStrUtil::StrOfIntps(MaxSize, 0, 0)});
    Io->Close(Fd);
    Data = std::string();
  };
  // A regular file tells its size, so the content is checked and allocated
  // once; pipes and the like are read until their end.
  std::size_t Expect = 0;
  if (S_ISREG(St.st_mode)) {
    if (MaxSize >= 0 && St.st_size > MaxSize) {
      ReportTooLarge();
      return;
    }
    if (St.st_size > 0 && static_cast<unsigned long long>(St.st_size) < Data.max_size() / 2) Expect = St.st_size;
  }
  if (BufKb <= 0) BufKb = DefaultBufKb;
  if (BufKb > MaxBufKb) BufKb = MaxBufKb;
  std::size_t Chunk = static_cast<std::size_t>(BufKb) * 1024;
  Data.resize(Expect);
  std::size_t Len = 0;
  for (;;) {
    char Probe;
    char *Dest = &Probe;
    std::size_t Want = 1;
    // At the expected end one byte tells whether the file grew, without
    // growing the buffer for nothing.
    bool AtExpectedEnd = Expect > 0 && Len == Expect && Len == Data.size();
    if (!AtExpectedEnd) {
      if (Len == Data.size()) Data.resize(Len + Chunk);
      Dest = Data.data() + Len;
      Want = std::min(Chunk, Data.size() - Len);
    }
    ssize_t Got = Io->Read(Fd, Dest, Want);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) {
      int Err = errno;
      Data = std::string();
      ReportErr(Handler, Info, "util/file/util_cachedfile.read_failed", "Reading \"[1]\" failed: [2].", Full, Err);
      Io->Close(Fd);
      return;
    }
    if (Got == 0) break;
    if (Dest == &Probe) {
      Data.resize(Len + Chunk);
      Data[Len] = Probe;
    }
    Len += static_cast<std::size_t>(Got);
    // The file may have grown since fstat.
    if (MaxSize >= 0 && static_cast<unsigned long long>(Len) > static_cast<unsigned long long>(MaxSize)) {
      ReportTooLarge();
      return;
    }
  }
  Data.resize(Len);
  // Closing a file read to its end loses nothing; a failure is not worth a report.
  Io->Close(Fd);
  Open = true;
}

vrk_CUtilCachedFile::~vrk_CUtilCachedFile() = default;

void vrk_CUtilCachedFile::Close() {
  Data = std::string();
  Open = false;
}
