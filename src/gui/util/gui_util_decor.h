// Labels of tree items: the modified mark and the label of a path.
#pragma once

#include "sys/sys_api.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

class vrk_CGuiInterfEnv;

class vrk_CGuiUtilDecor {
 public:
  // Label with the modified mark " *" appended when Dirty; Label itself
  // otherwise.
  static vrk_CUtilStr CalcDirty(const vrk_CUtilStr &Label, bool Dirty);
  // The label of Path: its last component, trailing '/' ignored ("a/b/" gives
  // "b"); the whole path when no component is left ("/" stays "/", "" stays
  // ""). Marked as CalcDirty does. Env may be null.
  static vrk_CUtilStr CalcPathName(vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path, bool Dirty);
};

VRK_API_END
