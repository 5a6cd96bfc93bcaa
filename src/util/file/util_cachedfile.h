// A file opened for reading, held whole in memory.
#pragma once

#include <cstddef>

#include "sys/sys_api.h"
#include "util/cont/util_bytes.h"
#include "util/file/util_filestate.h"
#include "util/msg/util_msg.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CUtilCachedFile : public vrk_CUtilPtrBase {
 public:
  // Opens Path and reads it whole through the file layer (util_fileio.h).
  // Failures are reported through Handler with Info as the context; the file
  // is then not open. BaseDir, when not empty, is the folder a relative Path
  // is taken from. The size the file has when opened is read in as few calls
  // as the system allows; BufKb is the read size in KiB past it (0: a
  // default). MaxSize refuses larger files (-1: no limit) before anything is allocated, also
  // one that grows past it while it is read. Only regular files are read
  // (opened without blocking): a pipe or a device is one error. A file that
  // changes while it is read (its size, times or inode differ after the read)
  // is read again; one that keeps changing is one error and no content.
  vrk_CUtilCachedFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &BaseDir,
                      const vrk_CUtilStr &Path, int BufKb, long long MaxSize);
  ~vrk_CUtilCachedFile() override;

  bool IsOpen() const { return Open; }
  // Path taken from BaseDir.
  const vrk_CUtilStr &GetPath() const { return Path; }
  // The content, followed by a zero byte that GetSize does not count.
  const char *GetData() const { return Data ? Data->GetData() : ""; }
  std::size_t GetSize() const { return Data ? Data->GetSize() : 0; }
  // The content as one counted block, to be kept past Close without a copy
  // (null when not open).
  const vrk_CUtilPtr<vrk_CUtilBytes> &GetBytes() const { return Data; }
  // The file's state on disk when it was read, to tell a later change.
  const vrk_CUtilFileState &GetState() const { return State; }
  // Drops the content (others holding GetBytes keep it); the file is no
  // longer open.
  void Close();

 private:
  vrk_CUtilStr Path;
  vrk_CUtilPtr<vrk_CUtilBytes> Data;
  vrk_CUtilFileState State;
  bool Open = false;
};

VRK_API_END
