// The replaceable file layer.
//
// Every file call of the read and write files, the file system helpers and
// the enumeration goes through the current layer, so a test can make the k-th
// open, write, sync or rename fail and watch what the engine does about it.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <initializer_list>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

struct stat;
class vrk_CUtilMsgHandler;

VRK_API_BEGIN

// The real layer: each operation calls the POSIX function of the same name and
// answers what it answers (-1, or null, with errno set on failure). Derive
// from it to replace some operations and pass the others on.
class vrk_CUtilFileIo {
 public:
  enum Op {
    OpOpen,
    OpRead,
    OpWrite,
    OpFsync,
    OpFdatasync,
    OpClose,
    OpFstat,
    OpStat,
    OpLstat,
    OpFchmod,
    OpFchown,
    OpRename,
    OpRenameNoReplace,
    OpLink,
    OpUnlink,
    OpReadlink,
    OpMkdir,
    OpRmdir,
    OpOpendir,
    OpReaddir,
    OpClosedir,
    OpCnt
  };

  vrk_CUtilFileIo() = default;
  vrk_CUtilFileIo(const vrk_CUtilFileIo &) = delete;
  vrk_CUtilFileIo &operator=(const vrk_CUtilFileIo &) = delete;
  virtual ~vrk_CUtilFileIo();

  virtual int Open(const char *Path, int Flags, mode_t Mode);
  // Read and Write answer the byte count, which may be short.
  virtual ssize_t Read(int Fd, void *Buf, std::size_t Len);
  virtual ssize_t Write(int Fd, const void *Buf, std::size_t Len);
  virtual int Fsync(int Fd);
  // Syncs the content and what reading it needs (its size), not its times.
  virtual int Fdatasync(int Fd);
  virtual int Close(int Fd);
  virtual int Fstat(int Fd, struct stat *St);
  // Stat follows symbolic links, Lstat does not.
  virtual int Stat(const char *Path, struct stat *St);
  virtual int Lstat(const char *Path, struct stat *St);
  virtual int Fchmod(int Fd, mode_t Mode);
  virtual int Fchown(int Fd, uid_t Owner, gid_t Group);
  virtual int Rename(const char *OldPath, const char *NewPath);
  // Renames without ever replacing NewPath (EEXIST when it is there). Answers
  // -1 with EINVAL or ENOSYS where the file system cannot do it atomically.
  virtual int RenameNoReplace(const char *OldPath, const char *NewPath);
  virtual int Link(const char *OldPath, const char *NewPath);
  virtual int Unlink(const char *Path);
  // Like readlink: the text is not terminated.
  virtual ssize_t Readlink(const char *Path, char *Buf, std::size_t Len);
  virtual int Mkdir(const char *Path, mode_t Mode);
  virtual int Rmdir(const char *Path);
  virtual DIR *Opendir(const char *Path);
  // Null at the end (errno untouched) and on failure (errno set): set errno
  // to 0 before the call to tell them apart.
  virtual dirent *Readdir(DIR *Dir);
  virtual int Closedir(DIR *Dir);

  // "open", "write", ... for messages; "?" for an unknown operation.
  static const char *GetOpName(int Operation);
};

// The current layer; never null.
vrk_CUtilFileIo *vrk_UtilFileIoGet();
// Makes Io the current layer and answers the previous one. Null restores the
// real layer. The caller keeps Io alive while it is current.
vrk_CUtilFileIo *vrk_UtilFileIoSet(vrk_CUtilFileIo *Io);

// A test layer: passes every call to the real layer, except the calls chosen
// to fail, which fail with the chosen errno without doing anything. A failing
// Close still releases the descriptor, as Linux does.
class vrk_CUtilFileIoFaulty : public vrk_CUtilFileIo {
 public:
  vrk_CUtilFileIoFaulty();
  ~vrk_CUtilFileIoFaulty() override;

  // The Nth call (1-based) of Operation from now on fails with Err; with
  // Sticky true every call from the Nth on fails. Nth < 1 clears the fault.
  // Also restarts the count of that operation.
  void FailAt(Op Operation, int Nth, int Err, bool Sticky = false);
  // Calls of Operation since it was last armed or reset.
  int GetCallCnt(Op Operation) const;
  // Clears every fault and every count.
  void Reset();

  int Open(const char *Path, int Flags, mode_t Mode) override;
  ssize_t Read(int Fd, void *Buf, std::size_t Len) override;
  ssize_t Write(int Fd, const void *Buf, std::size_t Len) override;
  int Fsync(int Fd) override;
  int Fdatasync(int Fd) override;
  int Close(int Fd) override;
  int Fstat(int Fd, struct stat *St) override;
  int Stat(const char *Path, struct stat *St) override;
  int Lstat(const char *Path, struct stat *St) override;
  int Fchmod(int Fd, mode_t Mode) override;
  int Fchown(int Fd, uid_t Owner, gid_t Group) override;
  int Rename(const char *OldPath, const char *NewPath) override;
  int RenameNoReplace(const char *OldPath, const char *NewPath) override;
  int Link(const char *OldPath, const char *NewPath) override;
  int Unlink(const char *Path) override;
  ssize_t Readlink(const char *Path, char *Buf, std::size_t Len) override;
  int Mkdir(const char *Path, mode_t Mode) override;
  int Rmdir(const char *Path) override;
  DIR *Opendir(const char *Path) override;
  dirent *Readdir(DIR *Dir) override;
  int Closedir(DIR *Dir) override;

 private:
  struct Fault {
    std::atomic<int> Cnt{0};
    std::atomic<int> Nth{0};
    std::atomic<int> Err{0};
    std::atomic<bool> Sticky{false};
  };
  // Counts the call; true (errno set) when it is to fail.
  bool IsFailing(Op Operation);

  Fault Faults[OpCnt];
};

// Makes Io the current layer while it lives, then puts back the one before.
class vrk_CUtilFileIoScope {
 public:
  explicit vrk_CUtilFileIoScope(vrk_CUtilFileIo *Io) : Prev(vrk_UtilFileIoSet(Io)) {}
  ~vrk_CUtilFileIoScope() { vrk_UtilFileIoSet(Prev); }
  vrk_CUtilFileIoScope(const vrk_CUtilFileIoScope &) = delete;
  vrk_CUtilFileIoScope &operator=(const vrk_CUtilFileIoScope &) = delete;

 private:
  vrk_CUtilFileIo *Prev;
};

// The system's text for an errno value ("No such file or directory").
vrk_CUtilStr vrk_UtilFileErrText(int Err);

VRK_API_END
