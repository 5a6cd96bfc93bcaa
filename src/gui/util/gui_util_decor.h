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
  // ""), shown as CalcShown does. Marked as CalcDirty does. Env may be null.
  static vrk_CUtilStr CalcPathName(vrk_CGuiInterfEnv *Env, const vrk_CUtilStr &Path, bool Dirty);
  // A file name or path as a person is shown it: as it is when it is
  // well-formed UTF-8 without "\x" in it; otherwise escaped (each byte that is
  // not UTF-8 as \xHH, a backslash doubled), so every name shows, and
  // distinct names show distinctly. The path on disk stays the exact bytes.
  static vrk_CUtilStr CalcShown(const vrk_CUtilStr &Name);
};

VRK_API_END
