// What tells one state of a file on disk from another, so a program can see
// that somebody else changed the file since it read or wrote it.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

struct stat;

VRK_API_BEGIN

struct vrk_CUtilFileState {
  bool Exists = false;
  dev_t Dev = 0;
  ino_t Ino = 0;
  std::int64_t Size = 0;
  // Modification and change times in nanoseconds.
  std::int64_t MTimeNs = 0;
  std::int64_t CTimeNs = 0;

  // The state stat gives; a failed stat is a file that does not exist.
  static vrk_CUtilFileState Of(const struct stat &St);
  // The state of Path now, through the file layer (following links).
  static vrk_CUtilFileState OfPath(const vrk_CUtilStr &Path);

  // Equal states: the same file, not written since. A file replaced by
  // another (a save by rename) differs by its inode.
  bool operator==(const vrk_CUtilFileState &Other) const;
  bool operator!=(const vrk_CUtilFileState &Other) const { return !(*this == Other); }
  // The same file with the same content, its change time aside: what a
  // rename (which moves only the change time) leaves.
  bool IsMovedFrom(const vrk_CUtilFileState &Other) const;
};

VRK_API_END
