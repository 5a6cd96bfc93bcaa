#include "util/file/util_destfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "sys/sys_mem.h"
#include "util/file/util_fileio.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"

namespace {
// Writes reach the file in pieces of this size; Close writes the rest.
constexpr std::size_t BufCap = 64 * 1024;
// Links followed to the file they name before giving up, as the kernel does.
constexpr int MaxLinkHops = 40;
// Room left in a name for the temporary file's prefix and counters.
constexpr std::size_t MaxTmpBaseLen = NAME_MAX - 40;

std::atomic<unsigned> TmpCounter{0};

// The umask, without changing it: reading it with umask() would leave a
// window in which another thread creates files with the wrong mask.
mode_t GetUmask() {
  int Fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (Fd >= 0) {
    char Buf[4096];
    ssize_t Len = ::read(Fd, Buf, sizeof Buf - 1);
    ::close(Fd);
    if (Len > 0) {
      Buf[Len] = '\0';
      std::string_view Text(Buf, Len);
      std::size_t At = Text.find("\nUmask:");
      if (At != std::string_view::npos) return static_cast<mode_t>(std::strtoul(Buf + At + 7, nullptr, 8)) & 0777;
    }
  }
  static std::mutex Lock;
  std::lock_guard<std::mutex> Guard(Lock);
  mode_t Mask = ::umask(022);
  ::umask(Mask);
  return Mask;
}
}  // namespace

struct vrk_CUtilDestFile::Impl {
  VRK_SYS_HEAP_OPERATORS

  vrk_CUtilMsgHandler *Handler = nullptr;
  vrk_CUtilStr Info;
  // The file that is replaced: Path, or the file Path's links name.
  vrk_CUtilStr Target;
  vrk_CUtilStr TmpPath;
  int Fd = -1;
  bool Flush = false;
  int Mode = -1;
  std::string Buf;
  bool HasExpected = false;
  vrk_CUtilFileState Expected;
  // Of every byte written, for the saved state.
  vrk_CUtilFileHasher Hash;

  void Report(const char *Code, const char *Text, const vrk_CUtilStr &FilePath, int Err) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, Code, Text, Info, {FilePath, vrk_UtilFileErrText(Err)});
  }
  void Drop() {
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    if (Fd >= 0) Io->Close(Fd);
    Fd = -1;
    if (!TmpPath.IsEmpty()) Io->Unlink(TmpPath.GetCStr());
    TmpPath = vrk_CUtilStr();
    Buf = std::string();
  }
  void Fail(const char *Code, const char *Text, const vrk_CUtilStr &FilePath, int Err) {
    Drop();
    Report(Code, Text, FilePath, Err);
  }
  // Writes Len bytes at Data out; false (reported, dropped) on failure.
  bool WriteOut(const vrk_CUtilStr &FilePath, const char *Data, std::size_t Len) {
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    Hash.Add(Data, Len);
    std::size_t Done = 0;
    while (Done < Len) {
      ssize_t Got = Io->Write(Fd, Data + Done, Len - Done);
      if (Got < 0 && errno == EINTR) continue;
      if (Got <= 0) {
        // A write that makes no progress means the disk is full.
        Fail("util/file/util_destfile.write_failed", "Writing \"[1]\" failed: [2].", FilePath,
             Got == 0 ? ENOSPC : errno);
        return false;
      }
      Done += static_cast<std::size_t>(Got);
    }
    return true;
  }
  bool WriteOutBuf(const vrk_CUtilStr &FilePath) {
    if (!WriteOut(FilePath, Buf.data(), Buf.size())) return false;
    Buf.clear();
    return true;
  }
  // Follows the links of FilePath to the file they name; it need not exist.
  // Answers 0 or the errno of the failure.
  int ResolveTarget(const vrk_CUtilStr &FilePath) {
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    Target = FilePath;
    for (int Hop = 0;; ++Hop) {
      struct stat St;
      if (Io->Lstat(Target.GetCStr(), &St) != 0) return errno == ENOENT ? 0 : errno;
      if (S_ISDIR(St.st_mode)) return EISDIR;
      if (!S_ISLNK(St.st_mode)) return 0;
      if (Hop == MaxLinkHops) return ELOOP;
      char Text[PATH_MAX];
      ssize_t Len = Io->Readlink(Target.GetCStr(), Text, sizeof Text);
      if (Len < 0) return errno;
      if (static_cast<std::size_t>(Len) >= sizeof Text) return ENAMETOOLONG;
      // A relative link is taken from the folder the link is in.
      Target = vrk_CUtilFilesystem::GetCombinedPath(vrk_CUtilFilesystem::GetDir(Target), vrk_CUtilStr(Text, Len));
    }
  }
  // Creates the temporary file beside Target; answers 0 or the errno.
  int CreateTmp() {
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    vrk_CUtilStr Base = vrk_CUtilFilesystem::GetName(Target);
    if (Base.GetLen() > MaxTmpBaseLen) Base = Base.Sub(0, MaxTmpBaseLen);
    vrk_CUtilStr Dir = vrk_CUtilFilesystem::GetDir(Target);
    // A name left behind by a process that died (and had our pid) is skipped.
    for (int Try = 0; Try < 100; ++Try) {
      vrk_CUtilStrBuf Name;
      Name.Append(Dir).AppendChar('.').Append(Base).Append(".tmp-");
      Name.Append(vrk_CUtilStrUtil::StrOfIntps(::getpid(), 0, 0)).AppendChar('-');
      Name.Append(vrk_CUtilStrUtil::StrOfIntps(TmpCounter.fetch_add(1), 0, 0));
      vrk_CUtilStr Tmp = Name.GetStr();
      Fd = Io->Open(Tmp.GetCStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (Fd >= 0) {
        TmpPath = Tmp;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }
};

vrk_CUtilDestFile::vrk_CUtilDestFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                     const vrk_CUtilStr &BaseDir, const vrk_CUtilStr &RelPath, bool Flush, int Mode)
    : Path(vrk_CUtilFilesystem::GetCombinedPath(BaseDir, RelPath)), P(new ("util/file/util_destfile", __LINE__) Impl) {
  P->Handler = Handler;
  P->Info = Info;
  P->Flush = Flush;
  P->Mode = Mode;
  if (int Err = P->ResolveTarget(this->Path); Err != 0) {
    P->Report("util/file/util_destfile.target_failed", "Writing \"[1]\" is not possible: [2].", this->Path, Err);
    return;
  }
  if (int Err = P->CreateTmp(); Err != 0)
    P->Report("util/file/util_destfile.create_failed", "Creating a temporary file beside \"[1]\" failed: [2].",
              this->Path, Err);
}

vrk_CUtilDestFile::~vrk_CUtilDestFile() {
  Abandon();
  delete P;
}

bool vrk_CUtilDestFile::IsOpen() const { return P->Fd >= 0; }

bool vrk_CUtilDestFile::Write(const void *Data, std::size_t Len) {
  if (!IsOpen()) return false;
  if (Len == 0) return true;
  // A large piece goes out as it is rather than through a copy.
  if (P->Buf.empty() && Len >= BufCap) return P->WriteOut(Path, static_cast<const char *>(Data), Len);
  P->Buf.append(static_cast<const char *>(Data), Len);
  if (P->Buf.size() < BufCap) return true;
  return P->WriteOutBuf(Path);
}

bool vrk_CUtilDestFile::Close() {
  if (!IsOpen()) return false;
  if (!P->WriteOutBuf(Path)) return false;
  vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
  // The target's permissions are taken now: it may have changed since the open.
  mode_t NewMode;
  struct stat St;
  bool Existed = false;
  if (Io->Stat(P->Target.GetCStr(), &St) == 0) {
    NewMode = St.st_mode & 07777;
    Existed = true;
  } else if (errno == ENOENT) {
    NewMode = P->Mode >= 0 ? static_cast<mode_t>(P->Mode) & 07777 : 0666 & ~GetUmask();
  } else {
    P->Fail("util/file/util_destfile.stat_failed", "Looking at \"[1]\" failed: [2].", Path, errno);
    return false;
  }
  // The owner and group stay, so a team's shared group keeps its access.
  // Where that is not allowed the bytes are still saved safely, and the
  // change is said once.
  bool OwnerChanged = false;
  if (Existed && Io->Fchown(P->Fd, St.st_uid, St.st_gid) != 0) {
    struct stat Tmp;
    OwnerChanged = Io->Fstat(P->Fd, &Tmp) != 0 || Tmp.st_uid != St.st_uid || Tmp.st_gid != St.st_gid;
  }
  // Set after the owner: a change of owner may clear the set-id bits.
  if (Io->Fchmod(P->Fd, NewMode) != 0) {
    P->Fail("util/file/util_destfile.chmod_failed", "Setting the permissions of \"[1]\" failed: [2].", Path, errno);
    return false;
  }
  // The content (and the size it is read with) is on the disk before the
  // rename makes it the target: a crash leaves the old file or the new one,
  // never a short one. Its times need no sync of their own.
  if (P->Flush && Io->Fdatasync(P->Fd) != 0) {
    P->Fail("util/file/util_destfile.sync_failed", "Writing \"[1]\" to the disk failed: [2].", Path, errno);
    return false;
  }
  // Some file systems report write errors only at close.
  int Fd = P->Fd;
  P->Fd = -1;
  if (Io->Close(Fd) != 0) {
    P->Fail("util/file/util_destfile.close_failed", "Writing \"[1]\" failed: [2].", Path, errno);
    return false;
  }
  // Right before the rename: a change another program made while this file
  // was written is caught too, and never replaced.
  if (P->HasExpected && vrk_CUtilFileState::OfPath(P->Target) != P->Expected) {
    P->Drop();
    vrk_UtilMsgReport(P->Handler, vrk_CUtilMsg::KindError, "util/file/util_destfile.changed_meanwhile",
                      "\"[1]\" was changed by another program since it was read; it is left as that program wrote it.",
                      P->Info, {Path});
    return false;
  }
  if (Io->Rename(P->TmpPath.GetCStr(), P->Target.GetCStr()) != 0) {
    P->Fail("util/file/util_destfile.rename_failed", "Replacing \"[1]\" failed: [2].", Path, errno);
    return false;
  }
  P->TmpPath = vrk_CUtilStr();
  Saved = vrk_CUtilFileState::OfPath(P->Target);
  // Just written, the times are racy: the hash of what was written tells.
  Saved.Racy = Saved.Exists;
  Saved.Hash = P->Hash.Done();
  if (OwnerChanged)
    vrk_UtilMsgReport(P->Handler, vrk_CUtilMsg::KindWarning, "util/file/util_destfile.owner_changed",
                      "\"[1]\" is saved, but its owner or group could not be kept: others may have lost access to it.",
                      P->Info, {Path});
  // The new content is a new file: other hard links keep the old one.
  if (Existed && St.st_nlink > 1)
    vrk_UtilMsgReport(P->Handler, vrk_CUtilMsg::KindWarning, "util/file/util_destfile.links_kept_old",
                      "\"[1]\" is saved as a new file; its [2] other hard links still hold the old content.", P->Info,
                      {Path, vrk_CUtilStrUtil::StrOfIntps(static_cast<long long>(St.st_nlink) - 1, 0, 0)});
  if (P->Flush) {
    // Makes the rename itself durable. The target is replaced already, so a
    // failure here is no failure of the write.
    vrk_CUtilStr Dir = vrk_CUtilFilesystem::GetDir(P->Target);
    int DirFd = Io->Open(Dir.IsEmpty() ? "." : Dir.GetCStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (DirFd >= 0) {
      Io->Fsync(DirFd);
      Io->Close(DirFd);
    }
  }
  return true;
}

void vrk_CUtilDestFile::Abandon() { P->Drop(); }

void vrk_CUtilDestFile::ExpectTarget(const vrk_CUtilFileState &State) {
  P->HasExpected = true;
  P->Expected = State;
}
