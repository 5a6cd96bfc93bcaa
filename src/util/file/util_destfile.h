// A file opened for writing that replaces its target only when all went well.
//
// The content goes to a temporary file in the target's folder; Close flushes
// it to the disk and renames it over the target, keeping the target's
// permissions, owner and group (and, for a symbolic link, writing to the file
// the link names). Where the owner or group cannot be kept, the save goes on
// and says so once (a warning); other hard links of the target keep the old
// content, which is said too.
// On any failure the old target stays byte-identical, the temporary file is
// removed and the failure is reported.
#pragma once

#include <cstddef>
#include <string>

#include "sys/sys_api.h"
#include "util/file/util_filestate.h"
#include "util/msg/util_msg.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CUtilDestFile : public vrk_CUtilPtrBase {
 public:
  // Creates the temporary file. Failures are reported through Handler with
  // Info as the context; the file is then not open and every call fails.
  // BaseDir, when not empty, is the folder a relative Path is taken from.
  // Flush true: Close syncs the content to the disk before the rename.
  // Mode: permissions of a new target (-1: 0666 less the umask); an existing
  // target keeps its own, as it has them at Close. Write and Close report
  // through Handler too, so it must outlive the file. A Path naming a
  // symbolic link (or a chain of them) replaces the file the link names,
  // which need not exist yet; a Path naming a folder is a failure.
  vrk_CUtilDestFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &BaseDir,
                    const vrk_CUtilStr &Path, bool Flush, int Mode);
  // Not closed: the temporary file is removed, the target stays.
  ~vrk_CUtilDestFile() override;
  vrk_CUtilDestFile(const vrk_CUtilDestFile &) = delete;
  vrk_CUtilDestFile &operator=(const vrk_CUtilDestFile &) = delete;

  // False once closed, abandoned or failed.
  bool IsOpen() const;
  // Path taken from BaseDir; a link stays the link.
  const vrk_CUtilStr &GetPath() const { return Path; }
  // Appends to the content; false once anything has failed (reported once).
  [[nodiscard]] bool Write(const void *Data, std::size_t Len);
  [[nodiscard]] bool Write(const std::string &Data) { return Write(Data.data(), Data.size()); }
  // Writes out, syncs and renames over the target; true on success. False
  // without a new report when the file is not open.
  [[nodiscard]] bool Close();
  // Drops the temporary file; the target stays as it was.
  void Abandon();
  // Close replaces the target only while it is still in State (as the caller
  // read it); a target another program changed meanwhile stays as that
  // program left it, and the save fails with one error.
  void ExpectTarget(const vrk_CUtilFileState &State);
  // After a successful Close: the new target's state on disk.
  const vrk_CUtilFileState &GetSavedState() const { return Saved; }

 private:
  struct Impl;
  vrk_CUtilStr Path;
  Impl *P;
  vrk_CUtilFileState Saved;
};

VRK_API_END
