/*
 * Splits and joins paths as plain text, and looks at, deletes, creates and moves files and
 * directories on disk. The disk functions fetch the current layer from vrk_UtilFileIoGet on each
 * call, so an installed test layer reaches them too. A failure becomes one vrk_UtilMsgReport with
 * its own message id, and the function answers false or EntryNone. MovFile has the longest path: a
 * move that must not replace tries an atomic rename first and falls back to MovByLink, and
 * ReportMov words the failure of either.
 */
#include "util/file/util_filesystem.h"

#include <sys/stat.h>

#include <cerrno>

#include "util/file/util_fileio.h"
#include "util/msg/util_msg.h"

vrk_CUtilStr vrk_CUtilFilesystem::GetCombinedPath(const vrk_CUtilStr &Dir, const vrk_CUtilStr &Name) {
  // The test for an empty Dir must come first, since the next line reads its last character.
  if (Dir.IsEmpty() || IsAbsPath(Name)) return Name;
  if (Dir.Std().back() == '/') return Dir + Name;
  return vrk_CUtilStrBuf(Dir).AppendChar('/').Append(Name).GetStr();
}

bool vrk_CUtilFilesystem::IsAbsPath(const vrk_CUtilStr &Path) { return !Path.IsEmpty() && Path[0] == '/'; }

vrk_CUtilStr vrk_CUtilFilesystem::GetDir(const vrk_CUtilStr &Path) {
  std::size_t Delim = Path.Std().find_last_of('/');
  if (Delim == std::string::npos) return vrk_CUtilStr();
  // Keeps the delimiter, so GetDir and GetName together give Path back: "/a/b" splits into "/a/"
  // and "b".
  return Path.Sub(0, Delim + 1);
}

vrk_CUtilStr vrk_CUtilFilesystem::GetName(const vrk_CUtilStr &Path) {
  std::size_t Delim = Path.Std().find_last_of('/');
  if (Delim == std::string::npos) return Path;
  return Path.Sub(Delim + 1);
}

vrk_CUtilStr vrk_CUtilFilesystem::GetWithoutDelim(const vrk_CUtilStr &Path) {
  std::size_t Last = Path.Std().find_last_not_of('/');
  // Nothing but delimiters, or nothing at all: the root must not shrink to an empty path, and an
  // empty path must not become the root.
  if (Last == std::string::npos) return Path.IsEmpty() ? Path : vrk_CUtilStr("/");
  return Path.Sub(0, Last + 1);
}

vrk_CUtilStr vrk_CUtilFilesystem::GetSuffix(const vrk_CUtilStr &Name) {
  // Cutting to the last component first keeps a point in a directory name, as in "a.b/c", from
  // counting.
  vrk_CUtilStr Last = GetName(Name);
  std::size_t Point = Last.Std().find_last_of('.');
  if (Point == std::string::npos || Point == 0) return vrk_CUtilStr();
  // Needed beside the test for position 0: in ".." the last point is at 1 and would otherwise give
  // the suffix ".".
  if (Last.Std().find_first_not_of('.') == std::string::npos) return vrk_CUtilStr();
  return Last.Sub(Point);
}

vrk_CUtilStr vrk_CUtilFilesystem::GetDefaultSuffix(const vrk_CUtilStr &Name, const vrk_CUtilStr &Suffix) {
  // A lone trailing point counts as a suffix, so "a." stays as it is, while ".profile" has none
  // and becomes ".profile.snk".
  if (!GetSuffix(Name).IsEmpty()) return Name;
  return Name + Suffix;
}

int vrk_CUtilFilesystem::GetEntryKind(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                      const vrk_CUtilStr &Path) {
  struct stat St;
  // Anything that is not a directory counts as EntryFile, devices and sockets included. A symbolic
  // link whose target is missing fails with ENOENT and so gives EntryNone.
  if (vrk_UtilFileIoGet()->Stat(Path.GetCStr(), &St) == 0) return S_ISDIR(St.st_mode) ? EntryDir : EntryFile;
  // Kept at once, because later calls may change errno.
  int Err = errno;
  if (Err == ENOENT || Err == ENOTDIR) return EntryNone;
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_filesystem.stat_failed",
                    "Looking at \"[1]\" failed: [2].", Info, {Path, vrk_UtilFileErrText(Err)});
  return EntryNone;
}

bool vrk_CUtilFilesystem::IsFileExisting(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                         const vrk_CUtilStr &Path) {
  // False also covers a directory and a failed stat, so it does not prove that the path is free.
  return GetEntryKind(Handler, Info, Path) == EntryFile;
}

bool vrk_CUtilFilesystem::IsDirExisting(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                        const vrk_CUtilStr &Path) {
  return GetEntryKind(Handler, Info, Path) == EntryDir;
}

bool vrk_CUtilFilesystem::DelFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path) {
  if (vrk_UtilFileIoGet()->Unlink(Path.GetCStr()) == 0) return true;
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_filesystem.del_failed",
                    "Deleting \"[1]\" failed: [2].", Info, {Path, vrk_UtilFileErrText(errno)});
  return false;
}

bool vrk_CUtilFilesystem::DelFileSilent(const vrk_CUtilStr &Path) { return DelFile(nullptr, "", Path); }

bool vrk_CUtilFilesystem::MakeDir(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path) {
  // The process's umask takes bits away from 0777: with umask 022 the folder gets 0755.
  if (vrk_UtilFileIoGet()->Mkdir(Path.GetCStr(), 0777) == 0) return true;
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_filesystem.mkdir_failed",
                    "Creating the folder \"[1]\" failed: [2].", Info, {Path, vrk_UtilFileErrText(errno)});
  return false;
}

bool vrk_CUtilFilesystem::DelDir(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path) {
  if (vrk_UtilFileIoGet()->Rmdir(Path.GetCStr()) == 0) return true;
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_filesystem.deldir_failed",
                    "Deleting the folder \"[1]\" failed: [2].", Info, {Path, vrk_UtilFileErrText(errno)});
  return false;
}

namespace {
// Err comes as an argument and not from errno, because MovByLink may make further calls after the
// one that failed.
void ReportMov(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &OldPath,
               const vrk_CUtilStr &NewPath, int Err) {
  // Also reached with Overwrite true, when rename meets a directory that is not empty.
  if (Err == EEXIST || Err == ENOTEMPTY) {
    // ENOTEMPTY: a directory in the way, as some file systems answer.
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_filesystem.mov_exists",
                      "Moving \"[1]\" to \"[2]\" failed: \"[2]\" exists already.", Info, {OldPath, NewPath});
    return;
  }
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_filesystem.mov_failed",
                    "Moving \"[1]\" to \"[2]\" failed: [3].", Info, {OldPath, NewPath, vrk_UtilFileErrText(Err)});
}

// Moves without replacing where renameat2 cannot: a hard link fails when
// NewPath is there, so no other process can slip in between.
// A directory cannot be linked: it keeps RenameErr, the failure of renameat2.
int MovByLink(const vrk_CUtilStr &OldPath, const vrk_CUtilStr &NewPath, int RenameErr) {
  vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
  struct stat St;
  // Lstat, so that a symbolic link is moved itself; Stat would take a link to a directory for a
  // directory and refuse it.
  if (Io->Lstat(OldPath.GetCStr(), &St) != 0) return errno;
  if (S_ISDIR(St.st_mode)) return RenameErr;
  // An existing NewPath gives EEXIST here, which ReportMov turns into the same message as the
  // direct rename.
  if (Io->Link(OldPath.GetCStr(), NewPath.GetCStr()) != 0) return errno;
  if (Io->Unlink(OldPath.GetCStr()) == 0) return 0;
  // Saved before the second Unlink, which may overwrite errno; the caller needs the reason why
  // OldPath could not be removed.
  int Err = errno;
  // Both names now name the file: take the new one back so nothing changed.
  Io->Unlink(NewPath.GetCStr());
  return Err;
}
}  // namespace

bool vrk_CUtilFilesystem::MovFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &OldPath,
                                  const vrk_CUtilStr &NewPath, bool Overwrite) {
  vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
  if (Overwrite) {
    // A move to another file system fails with EXDEV and is reported; nothing is copied, with or
    // without Overwrite.
    if (Io->Rename(OldPath.GetCStr(), NewPath.GetCStr()) == 0) return true;
    ReportMov(Handler, Info, OldPath, NewPath, errno);
    return false;
  }
  if (Io->RenameNoReplace(OldPath.GetCStr(), NewPath.GetCStr()) == 0) return true;
  int Err = errno;
  // These say that the rename without replacing is not supported. EINVAL also comes from moving a
  // directory into itself; MovByLink then sees a directory and hands the same EINVAL back for the
  // report.
  if (Err == EINVAL || Err == ENOSYS || Err == ENOTSUP) {
    Err = MovByLink(OldPath, NewPath, Err);
    if (Err == 0) return true;
  }
  ReportMov(Handler, Info, OldPath, NewPath, Err);
  return false;
}
