// What tells one state of a file on disk from another, so a program can see
// that somebody else changed the file since it read or wrote it.
#pragma once

#include <sys/types.h>

#include <cstddef>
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
  // Times taken within the file system's clock tick of a write cannot tell
  // a second write in that tick: the content's hash can (set by whoever read
  // or wrote the content, with Racy).
  bool Racy = false;
  std::uint64_t Hash = 0;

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

  // Whether the file at Path is no longer the one this state describes:
  // another state, or for a racy state the same state with other content
  // (the file is read once more to tell). Now, when given, learns the
  // state of Path as it is now.
  bool IsChangedAt(const vrk_CUtilStr &Path, vrk_CUtilFileState *Now = nullptr) const;
  // Notes the content's hash when the times are too recent to tell a later
  // write (within two seconds of now).
  void NoteContent(const char *Data, std::size_t Len);
  // The content hash states use: of Data whole.
  static std::uint64_t HashOf(const char *Data, std::size_t Len);
};

// The same hash taken piece by piece (what a writer sends in parts): the
// result does not depend on where the pieces end. Eight independent lanes of
// eight bytes each step, so it costs little beside a read or a write.
class vrk_CUtilFileHasher {
 public:
  void Add(const char *Data, std::size_t Len);
  std::uint64_t Done() const;

 private:
  static constexpr int Lanes = 8;
  static constexpr std::size_t Step = Lanes * 8;
  void Block(const char *P);
  std::uint64_t Lane[Lanes] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                               0x2545F4914F6CDD1Dull, 0xD6E8FEB86659FD93ull, 0xA0761D6478BD642Full,
                               0xE7037ED1A0B428DBull, 0x8EBC6AF09C88C6E3ull};
  // The bytes of a step not yet complete.
  char Pend[Step] = {};
  std::size_t PendLen = 0;
  std::uint64_t Total = 0;
};

VRK_API_END
