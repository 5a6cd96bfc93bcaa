#include "util/file/util_cachedfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "util/file/util_fileio.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"

namespace {
constexpr int DefaultBufKb = 64;
// Larger reads gain nothing and a huge BufKb must not overflow.
constexpr int MaxBufKb = 16 * 1024;
// The most one read call asks for (the system gives at most about 2 GiB).
constexpr std::size_t MaxReadCall = std::size_t(1) << 30;

void ReportErr(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const char *Code, const char *Text,
               const vrk_CUtilStr &Path, int Err) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, Code, Text, Info, {Path, vrk_UtilFileErrText(Err)});
}
}  // namespace

namespace {

enum class ReadEnd { Done, Failed, Changed };

// Closes the descriptor on every way out.
struct FdGuard {
  vrk_CUtilFileIo *Io;
  int Fd;
  ~FdGuard() {
    if (Fd >= 0) Io->Close(Fd);
  }
};

// What one read works with: where the messages go, the file and its limits.
struct ReadJob {
  vrk_CUtilMsgHandler *Handler;
  const vrk_CUtilStr &Info;
  const vrk_CUtilStr &Full;
  std::size_t BufSize;
  long long MaxSize;

  ReadEnd Fail(const char *Code, const char *Text, int Err) const {
    ReportErr(Handler, Info, Code, Text, Full, Err);
    return ReadEnd::Failed;
  }
  ReadEnd TooLarge(vrk_CUtilPtr<vrk_CUtilBytes> &Data) const {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_cachedfile.too_large",
                      "\"[1]\" is larger than [2] bytes, the most it may hold.", Info,
                      {Full, vrk_CUtilStrUtil::StrOfIntps(MaxSize, 0, 0)});
    Data = nullptr;
    return ReadEnd::Failed;
  }
};

// Opens the file without blocking (a pipe named like a file must not hang
// the program) and checks that it is a regular file within the limit.
ReadEnd OpenRegular(const ReadJob &Job, vrk_CUtilFileIo *Io, FdGuard &Fd, struct stat &Before,
                    vrk_CUtilPtr<vrk_CUtilBytes> &Data) {
  Fd.Fd = Io->Open(Job.Full.GetCStr(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (Fd.Fd < 0) return Job.Fail("util/file/util_cachedfile.open_failed", "Opening \"[1]\" failed: [2].", errno);
  if (Io->Fstat(Fd.Fd, &Before) != 0)
    return Job.Fail("util/file/util_cachedfile.read_failed", "Reading \"[1]\" failed: [2].", errno);
  if (S_ISDIR(Before.st_mode))
    return Job.Fail("util/file/util_cachedfile.read_failed", "Reading \"[1]\" failed: [2].", EISDIR);
  // A pipe, a device or a socket has no end to read to (a link to /dev/zero
  // never ends): only regular files are read.
  if (!S_ISREG(Before.st_mode)) {
    vrk_UtilMsgReport(Job.Handler, vrk_CUtilMsg::KindError, "util/file/util_cachedfile.not_regular",
                      "\"[1]\" is not a regular file (a pipe, a device or a socket); it is not read.", Job.Info,
                      {Job.Full});
    return ReadEnd::Failed;
  }
  // The size is checked before anything is allocated.
  if (Job.MaxSize >= 0 && Before.st_size > Job.MaxSize) return Job.TooLarge(Data);
  return ReadEnd::Done;
}

// Room past Len for a file that grew past the size fstat told: at least a
// read's worth, more as it keeps growing (so growth costs no copies of the
// whole each step), and never far past the limit.
std::size_t GrownCap(const ReadJob &Job, std::size_t Len) {
  std::size_t Step = std::max(Job.BufSize, Len / 2);
  std::size_t Cap = Len + Step;
  if (Job.MaxSize >= 0 && static_cast<unsigned long long>(Cap) > static_cast<unsigned long long>(Job.MaxSize) + 1)
    Cap = std::max(Len + 1, static_cast<std::size_t>(Job.MaxSize) + 1);
  return Cap;
}

// Reads to the end into Data, allocated once (not initialised: the read
// fills it) for the size fstat told.
ReadEnd ReadToEnd(const ReadJob &Job, vrk_CUtilFileIo *Io, int Fd, const struct stat &Before,
                  vrk_CUtilPtr<vrk_CUtilBytes> &Data) {
  std::size_t Expect = 0;
  if (Before.st_size > 0 &&
      static_cast<unsigned long long>(Before.st_size) < (std::numeric_limits<std::size_t>::max)() / 2)
    Expect = static_cast<std::size_t>(Before.st_size);
  Data = vrk_CUtilBytes::CreateRoom(Expect);
  std::size_t Len = 0;
  for (;;) {
    char Probe;
    char *Dest = &Probe;
    std::size_t Want = 1;
    // At the expected end one byte tells whether the file grew, without
    // growing the buffer for nothing.
    bool AtExpectedEnd = Expect > 0 && Len == Expect && Len == Data->GetCap();
    if (!AtExpectedEnd) {
      if (Len == Data->GetCap()) Data->Reserve(GrownCap(Job, Len));
      Dest = Data->GetRoom() + Len;
      // The size fstat told is read in as few calls as the system allows;
      // the read size only steps a file that grew past it.
      Want = Len < Expect ? std::min(Expect - Len, MaxReadCall) : std::min(Job.BufSize, Data->GetCap() - Len);
    }
    ssize_t Got = Io->Read(Fd, Dest, Want);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) {
      int Err = errno;
      Data = nullptr;
      return Job.Fail("util/file/util_cachedfile.read_failed", "Reading \"[1]\" failed: [2].", Err);
    }
    if (Got == 0) break;
    if (Dest == &Probe) {
      Data->Reserve(GrownCap(Job, Len));
      Data->GetRoom()[Len] = Probe;
    }
    Len += static_cast<std::size_t>(Got);
    // The file may have grown since fstat.
    if (Job.MaxSize >= 0 && static_cast<unsigned long long>(Len) > static_cast<unsigned long long>(Job.MaxSize))
      return Job.TooLarge(Data);
  }
  Data->SetSize(Len);
  return ReadEnd::Done;
}

// One read of the whole file into Data; Changed when the file was not the
// same after the read as before it (written meanwhile, or replaced).
ReadEnd ReadOnce(const ReadJob &Job, vrk_CUtilPtr<vrk_CUtilBytes> &Data, vrk_CUtilFileState &State) {
  vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
  Data = nullptr;
  FdGuard Fd{Io, -1};
  struct stat Before;
  if (ReadEnd End = OpenRegular(Job, Io, Fd, Before, Data); End != ReadEnd::Done) return End;
  if (ReadEnd End = ReadToEnd(Job, Io, Fd.Fd, Before, Data); End != ReadEnd::Done) return End;
  // The same file, in the same state, as when the read began: else what was
  // read may mix two versions.
  struct stat After, AtPath;
  State = vrk_CUtilFileState::Of(Before);
  if (Io->Fstat(Fd.Fd, &After) != 0 || vrk_CUtilFileState::Of(After) != State) return ReadEnd::Changed;
  State.NoteContent(Data->GetData(), Data->GetSize());
  if (Io->Stat(Job.Full.GetCStr(), &AtPath) == 0 && (AtPath.st_dev != After.st_dev || AtPath.st_ino != After.st_ino))
    return ReadEnd::Changed;
  return ReadEnd::Done;
}

// Reads a file that keeps changing this often before giving up.
constexpr int MaxReadTries = 3;

}  // namespace

vrk_CUtilCachedFile::vrk_CUtilCachedFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                         const vrk_CUtilStr &BaseDir, const vrk_CUtilStr &RelPath, int BufKb,
                                         long long MaxSize)
    : Path(vrk_CUtilFilesystem::GetCombinedPath(BaseDir, RelPath)) {
  if (BufKb <= 0) BufKb = DefaultBufKb;
  if (BufKb > MaxBufKb) BufKb = MaxBufKb;
  const ReadJob Job{Handler, Info, this->Path, static_cast<std::size_t>(BufKb) * 1024, MaxSize};
  for (int Try = 1; Try <= MaxReadTries; ++Try) {
    ReadEnd End = ReadOnce(Job, Data, State);
    if (End == ReadEnd::Failed) return;
    if (End == ReadEnd::Done) {
      Open = true;
      return;
    }
  }
  Data = nullptr;
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_cachedfile.changed_while_read",
                    "\"[1]\" kept changing while it was read ([2] times); nothing of it is used.", Info,
                    {this->Path, vrk_CUtilStrUtil::StrOfIntps(MaxReadTries, 0, 0)});
}

vrk_CUtilCachedFile::~vrk_CUtilCachedFile() = default;

void vrk_CUtilCachedFile::Close() {
  Data = nullptr;
  Open = false;
}
