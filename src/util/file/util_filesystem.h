// Paths and file system operations of the engine. '/' is the only delimiter.
//
// The path functions only look at the text; the others go through the file
// layer (util_fileio.h) and report their failures as one error that names the
// path and the system's reason.
#pragma once

#include "sys/sys_api.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;

VRK_API_BEGIN

class vrk_CUtilFilesystem {
 public:
  // Dir + "/" + Name without doubling the delimiter: ("/a", "b") and
  // ("/a/", "b") both give "/a/b". An empty Dir gives Name, an absolute Name
  // is answered as it is, and an empty Name gives Dir with one trailing
  // delimiter ("/a" -> "/a/").
  static vrk_CUtilStr GetCombinedPath(const vrk_CUtilStr &Dir, const vrk_CUtilStr &Name);
  // True when Path begins with '/'.
  static bool IsAbsPath(const vrk_CUtilStr &Path);
  // The directory part with its trailing delimiter: "/a/b/c.snk" -> "/a/b/",
  // "/a/b/" -> "/a/b/", "/c" -> "/", "c.snk" -> "".
  static vrk_CUtilStr GetDir(const vrk_CUtilStr &Path);
  // The last component: "/a/b/c.snk" -> "c.snk", "/a/b/" -> "", "c" -> "c".
  static vrk_CUtilStr GetName(const vrk_CUtilStr &Path);
  // Path without its trailing delimiters; "/" (or "//") stays "/".
  static vrk_CUtilStr GetWithoutDelim(const vrk_CUtilStr &Path);
  // The suffix of the last component with its point: "a.b/c.snk" -> ".snk",
  // "a.tar.gz" -> ".gz", "a." -> ".", "a" -> "", "a.b/c" -> "". A point that
  // begins the name (".profile") starts no suffix, and a name of points only
  // ("..") has none.
  static vrk_CUtilStr GetSuffix(const vrk_CUtilStr &Name);
  // Name with Suffix (given with its point) appended when Name has no suffix
  // of its own: ("a", ".snk") -> "a.snk", ("a.txt", ".snk") -> "a.txt",
  // ("a", "") -> "a".
  static vrk_CUtilStr GetDefaultSuffix(const vrk_CUtilStr &Name, const vrk_CUtilStr &Suffix);

  // True when Path names something that is not a directory (a symbolic link
  // counts as what it names). A path that does not exist, or runs through a
  // file, answers false without a report; any other failure of stat
  // (permission denied, say) is reported.
  [[nodiscard]] static bool IsFileExisting(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                           const vrk_CUtilStr &Path);
  // The same for a directory.
  [[nodiscard]] static bool IsDirExisting(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                          const vrk_CUtilStr &Path);
  enum { EntryNone = -1, EntryFile = 0, EntryDir = 1 };
  // Both questions with one look at the disk: EntryDir, EntryFile, or
  // EntryNone for a path that is not there (or a failure, reported as above).
  static int GetEntryKind(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path);

  // Deletes the file (or symbolic link) Path; a missing file is a failure too.
  [[nodiscard]] static bool DelFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path);
  // The same without any report, for cleaning up: the answer may be dropped.
  static bool DelFileSilent(const vrk_CUtilStr &Path);
  // Creates the directory Path (its parent must exist); one that exists
  // already is a failure.
  [[nodiscard]] static bool MakeDir(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path);
  // Deletes the empty directory Path.
  [[nodiscard]] static bool DelDir(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path);

  // Renames the file or directory OldPath to NewPath. With Overwrite true an
  // existing NewPath is replaced as rename does. With Overwrite false an
  // existing NewPath is never replaced, atomically, and reported as
  // "...mov_exists"; where the file system cannot rename without replacing, a
  // file is moved by a hard link and an unlink, and a directory is reported
  // as not movable.
  [[nodiscard]] static bool MovFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &OldPath,
                                    const vrk_CUtilStr &NewPath, bool Overwrite);
};

VRK_API_END
