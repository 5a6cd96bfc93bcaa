/*
 * Carries file calls to POSIX and lets chosen ones fail on purpose. One atomic pointer holds the
 * current layer, with null standing for the real one, and callers fetch it through
 * vrk_UtilFileIoGet. The real layer hands each call straight on. The faulty layer first asks
 * IsFailing, which counts the call and decides, and then either fails with the armed errno or
 * calls the base method. Faults are armed per operation with FailAt, and the layer takes effect
 * once vrk_UtilFileIoSet has installed it.
 */
#include "util/file/util_fileio.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/msg/util_msg.h"

vrk_CUtilFileIo::~vrk_CUtilFileIo() = default;

int vrk_CUtilFileIo::Open(const char *Path, int Flags, mode_t Mode) { return ::open(Path, Flags, Mode); }
// Neither Read nor Write loops: a short count or an EINTR goes back to the caller, who has to
// continue or retry.
ssize_t vrk_CUtilFileIo::Read(int Fd, void *Buf, std::size_t Len) { return ::read(Fd, Buf, Len); }
ssize_t vrk_CUtilFileIo::Write(int Fd, const void *Buf, std::size_t Len) { return ::write(Fd, Buf, Len); }
int vrk_CUtilFileIo::Fsync(int Fd) { return ::fsync(Fd); }
int vrk_CUtilFileIo::Fdatasync(int Fd) { return ::fdatasync(Fd); }
int vrk_CUtilFileIo::Close(int Fd) { return ::close(Fd); }
int vrk_CUtilFileIo::Fstat(int Fd, struct stat *St) { return ::fstat(Fd, St); }
int vrk_CUtilFileIo::Stat(const char *Path, struct stat *St) { return ::stat(Path, St); }
int vrk_CUtilFileIo::Lstat(const char *Path, struct stat *St) { return ::lstat(Path, St); }
int vrk_CUtilFileIo::Fchmod(int Fd, mode_t Mode) { return ::fchmod(Fd, Mode); }
int vrk_CUtilFileIo::Fchown(int Fd, uid_t Owner, gid_t Group) { return ::fchown(Fd, Owner, Group); }
int vrk_CUtilFileIo::Rename(const char *OldPath, const char *NewPath) { return ::rename(OldPath, NewPath); }
int vrk_CUtilFileIo::RenameNoReplace(const char *OldPath, const char *NewPath) {
  // AT_FDCWD resolves relative paths against the working directory, as rename does. With
  // RENAME_NOREPLACE the kernel checks for NewPath and renames in one step, so no file can appear
  // in between.
  return ::renameat2(AT_FDCWD, OldPath, AT_FDCWD, NewPath, RENAME_NOREPLACE);
}
int vrk_CUtilFileIo::Link(const char *OldPath, const char *NewPath) { return ::link(OldPath, NewPath); }
int vrk_CUtilFileIo::Unlink(const char *Path) { return ::unlink(Path); }
ssize_t vrk_CUtilFileIo::Readlink(const char *Path, char *Buf, std::size_t Len) { return ::readlink(Path, Buf, Len); }
int vrk_CUtilFileIo::Mkdir(const char *Path, mode_t Mode) { return ::mkdir(Path, Mode); }
int vrk_CUtilFileIo::Rmdir(const char *Path) { return ::rmdir(Path); }
DIR *vrk_CUtilFileIo::Opendir(const char *Path) { return ::opendir(Path); }
dirent *vrk_CUtilFileIo::Readdir(DIR *Dir) { return ::readdir(Dir); }
int vrk_CUtilFileIo::Closedir(DIR *Dir) { return ::closedir(Dir); }

const char *vrk_CUtilFileIo::GetOpName(int Operation) {
  // Operation is the index, so the names must stand in the order of enum Op: OpRenameNoReplace is
  // 12 and finds "renameat2". An operation added to the enum without a name here would leave a
  // null pointer at the end.
  static const char *const Names[OpCnt] = {"open",      "read",    "write",   "fsync",    "fdatasync", "close",
                                           "fstat",     "stat",    "lstat",   "fchmod",   "fchown",    "rename",
                                           "renameat2", "link",    "unlink",  "readlink", "mkdir",     "rmdir",
                                           "opendir",   "readdir", "closedir"};
  if (Operation < 0 || Operation >= OpCnt) return "?";
  return Names[Operation];
}

namespace {
vrk_CUtilFileIo &RealIo() {
  // Built on first use, so the layer is there even for code that runs during static
  // initialization.
  static vrk_CUtilFileIo Real;
  return Real;
}
std::atomic<vrk_CUtilFileIo *> CurrentIo{nullptr};
}  // namespace

vrk_CUtilFileIo *vrk_UtilFileIoGet() {
  // The acquire pairs with the release in vrk_UtilFileIoSet: a thread that sees a new layer also
  // sees what was written to it before it was installed.
  vrk_CUtilFileIo *Io = CurrentIo.load(std::memory_order_acquire);
  return Io != nullptr ? Io : &RealIo();
}

vrk_CUtilFileIo *vrk_UtilFileIoSet(vrk_CUtilFileIo *Io) {
  // The exchange swaps and learns the old layer in one step, so two threads setting at once cannot
  // both get the same previous layer.
  vrk_CUtilFileIo *Prev = CurrentIo.exchange(Io, std::memory_order_acq_rel);
  // Never answers null. Setting the answer again later restores the earlier layer, even when that
  // was the real one.
  return Prev != nullptr ? Prev : &RealIo();
}

vrk_CUtilFileIoFaulty::vrk_CUtilFileIoFaulty() = default;
vrk_CUtilFileIoFaulty::~vrk_CUtilFileIoFaulty() = default;

void vrk_CUtilFileIoFaulty::FailAt(Op Operation, int Nth, int Err, bool Sticky) {
  if (Operation < 0 || Operation >= OpCnt) return;
  Fault &F = Faults[Operation];
  // The count restarts, so Nth is relative to this call: after ten writes, FailAt(OpWrite, 1,
  // ENOSPC) fails the very next one. The fields are stored one by one, so arm a fault while no
  // other thread is making that call.
  F.Cnt = 0;
  // Zero means no fault; negative values are folded into it because IsFailing tests for zero
  // alone.
  F.Nth = Nth < 1 ? 0 : Nth;
  F.Err = Err;
  F.Sticky = Sticky;
}

int vrk_CUtilFileIoFaulty::GetCallCnt(Op Operation) const {
  if (Operation < 0 || Operation >= OpCnt) return 0;
  return Faults[Operation].Cnt;
}

void vrk_CUtilFileIoFaulty::Reset() {
  // Arming with Nth 0 clears the fault and the count together.
  for (int I = 0; I < OpCnt; ++I) FailAt(static_cast<Op>(I), 0, 0);
}

bool vrk_CUtilFileIoFaulty::IsFailing(Op Operation) {
  Fault &F = Faults[Operation];
  // Counts every call, failing or not and armed or not, so GetCallCnt also works without a fault.
  // The increment is atomic, so concurrent calls get distinct numbers and a fault that is not
  // sticky hits one of them.
  int Call = ++F.Cnt;
  int Nth = F.Nth;
  // With Nth 3, calls 1 and 2 pass and call 3 fails; call 4 passes again unless Sticky is set.
  if (Nth == 0 || Call < Nth || (Call > Nth && !F.Sticky)) return false;
  errno = F.Err;
  return true;
}

int vrk_CUtilFileIoFaulty::Open(const char *Path, int Flags, mode_t Mode) {
  // The base method is named in full to bypass virtual dispatch: a plain Open here would call
  // itself without end. The same holds for the overrides below.
  return IsFailing(OpOpen) ? -1 : vrk_CUtilFileIo::Open(Path, Flags, Mode);
}
ssize_t vrk_CUtilFileIoFaulty::Read(int Fd, void *Buf, std::size_t Len) {
  return IsFailing(OpRead) ? -1 : vrk_CUtilFileIo::Read(Fd, Buf, Len);
}
ssize_t vrk_CUtilFileIoFaulty::Write(int Fd, const void *Buf, std::size_t Len) {
  return IsFailing(OpWrite) ? -1 : vrk_CUtilFileIo::Write(Fd, Buf, Len);
}
int vrk_CUtilFileIoFaulty::Fsync(int Fd) { return IsFailing(OpFsync) ? -1 : vrk_CUtilFileIo::Fsync(Fd); }
int vrk_CUtilFileIoFaulty::Fdatasync(int Fd) { return IsFailing(OpFdatasync) ? -1 : vrk_CUtilFileIo::Fdatasync(Fd); }
int vrk_CUtilFileIoFaulty::Close(int Fd) {
  if (!IsFailing(OpClose)) return vrk_CUtilFileIo::Close(Fd);
  // The descriptor is gone even when close fails; keep errno of the fault.
  int Err = errno;
  // The real close may set errno itself, which is why the armed value is put back afterwards.
  vrk_CUtilFileIo::Close(Fd);
  errno = Err;
  return -1;
}
int vrk_CUtilFileIoFaulty::Fstat(int Fd, struct stat *St) {
  return IsFailing(OpFstat) ? -1 : vrk_CUtilFileIo::Fstat(Fd, St);
}
int vrk_CUtilFileIoFaulty::Stat(const char *Path, struct stat *St) {
  return IsFailing(OpStat) ? -1 : vrk_CUtilFileIo::Stat(Path, St);
}
int vrk_CUtilFileIoFaulty::Lstat(const char *Path, struct stat *St) {
  return IsFailing(OpLstat) ? -1 : vrk_CUtilFileIo::Lstat(Path, St);
}
int vrk_CUtilFileIoFaulty::Fchmod(int Fd, mode_t Mode) {
  return IsFailing(OpFchmod) ? -1 : vrk_CUtilFileIo::Fchmod(Fd, Mode);
}
int vrk_CUtilFileIoFaulty::Fchown(int Fd, uid_t Owner, gid_t Group) {
  return IsFailing(OpFchown) ? -1 : vrk_CUtilFileIo::Fchown(Fd, Owner, Group);
}
int vrk_CUtilFileIoFaulty::Rename(const char *OldPath, const char *NewPath) {
  return IsFailing(OpRename) ? -1 : vrk_CUtilFileIo::Rename(OldPath, NewPath);
}
int vrk_CUtilFileIoFaulty::RenameNoReplace(const char *OldPath, const char *NewPath) {
  // Arming this operation with EINVAL, ENOSYS or ENOTSUP sends vrk_CUtilFilesystem::MovFile down
  // its hard link route.
  return IsFailing(OpRenameNoReplace) ? -1 : vrk_CUtilFileIo::RenameNoReplace(OldPath, NewPath);
}
int vrk_CUtilFileIoFaulty::Link(const char *OldPath, const char *NewPath) {
  return IsFailing(OpLink) ? -1 : vrk_CUtilFileIo::Link(OldPath, NewPath);
}
int vrk_CUtilFileIoFaulty::Unlink(const char *Path) { return IsFailing(OpUnlink) ? -1 : vrk_CUtilFileIo::Unlink(Path); }
ssize_t vrk_CUtilFileIoFaulty::Readlink(const char *Path, char *Buf, std::size_t Len) {
  return IsFailing(OpReadlink) ? -1 : vrk_CUtilFileIo::Readlink(Path, Buf, Len);
}
int vrk_CUtilFileIoFaulty::Mkdir(const char *Path, mode_t Mode) {
  return IsFailing(OpMkdir) ? -1 : vrk_CUtilFileIo::Mkdir(Path, Mode);
}
int vrk_CUtilFileIoFaulty::Rmdir(const char *Path) { return IsFailing(OpRmdir) ? -1 : vrk_CUtilFileIo::Rmdir(Path); }
DIR *vrk_CUtilFileIoFaulty::Opendir(const char *Path) {
  return IsFailing(OpOpendir) ? nullptr : vrk_CUtilFileIo::Opendir(Path);
}
dirent *vrk_CUtilFileIoFaulty::Readdir(DIR *Dir) {
  // Null with errno 0 means the end of the directory, so a fault armed with Err 0 looks like an
  // early end, not an error.
  return IsFailing(OpReaddir) ? nullptr : vrk_CUtilFileIo::Readdir(Dir);
}
int vrk_CUtilFileIoFaulty::Closedir(DIR *Dir) {
  if (!IsFailing(OpClosedir)) return vrk_CUtilFileIo::Closedir(Dir);
  // As in Close, the directory stream is really closed, so an injected failure leaks nothing, and
  // the armed errno survives that call.
  int Err = errno;
  vrk_CUtilFileIo::Closedir(Dir);
  errno = Err;
  return -1;
}

vrk_CUtilStr vrk_UtilFileErrText(int Err) {
  char Buf[256];
  // The GNU strerror_r answers a pointer that may or may not be Buf.
  const char *Text = ::strerror_r(Err, Buf, sizeof Buf);
  return vrk_CUtilStr(Text != nullptr ? Text : "Unknown error");
}
