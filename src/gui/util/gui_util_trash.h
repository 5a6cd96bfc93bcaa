// The desktop's trash seam: a file deleted from the tree goes to the trash,
// so a person can take it back. The trash is outside the program; like the
// person, it is one replaceable object, and a test can stand in for it.
#pragma once

#include "sys/sys_api.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CGuiUtilTrash {
 public:
  virtual ~vrk_CGuiUtilTrash();
  // Moves the file or folder Path (its exact bytes) to the trash. False when
  // it cannot (no trash where the file lives, no permission...), with Why
  // the reason as a person reads it; the file is then where it was.
  [[nodiscard]] virtual bool TrashMove(const vrk_CUtilStr &Path, vrk_CUtilStr &Why) = 0;
};

// The desktop's own trash, through the toolkit's file services.
class vrk_CGuiUtilDesktopTrash : public vrk_CGuiUtilTrash {
 public:
  ~vrk_CGuiUtilDesktopTrash() override;
  [[nodiscard]] bool TrashMove(const vrk_CUtilStr &Path, vrk_CUtilStr &Why) override;
};

// The trash every delete goes to; never null.
vrk_CGuiUtilTrash *vrk_GuiUtilTrashGet();
// Installs Trash (borrowed: the caller keeps it alive while installed) and
// answers the one it replaces. Null installs the desktop's trash again.
vrk_CGuiUtilTrash *vrk_GuiUtilTrashSet(vrk_CGuiUtilTrash *Trash);

VRK_API_END
