// A position in a text file, as messages and editors pass it around.
#pragma once

#include "sys/sys_api.h"
#include "util/str/util_str.h"

VRK_API_BEGIN

struct vrk_CUtilTextStreamPos {
  vrk_CUtilStr FileName;
  // 1-based; 0 is unknown.
  int Line = 0;
  int Col = 0;

  // Parses "path:line:col", "path:line" or a bare "path". Only trailing parts
  // that are decimal numbers from 1 to INT_MAX count as line and column, so a
  // path may hold ':' ("/p/a:b.snk:3:4" is "/p/a:b.snk", 3, 4) and a part
  // such as ":0" or ":x" stays in the path. Answers true when a line was
  // found; otherwise FileName is the whole text and Line and Col are 0.
  static bool ParseStd(vrk_CUtilTextStreamPos &Pos, const vrk_CUtilStr &CtxInfo);

  // "path:line:col", leaving out an unknown column ("path:line") and an
  // unknown line ("path"); ParseStd reads it back.
  vrk_CUtilStr Format() const;
};

VRK_API_END
