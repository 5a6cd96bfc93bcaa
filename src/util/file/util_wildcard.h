// Wildcards that choose file names: "*.snk", "data_??.txt", "*.snk;*.txt".
#pragma once

#include <string>
#include <vector>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;

VRK_API_BEGIN

// A pattern holds alternatives separated by ';' and matches a name when one
// of them does. Each alternative has the syntax of fnmatch: '*', '?', "[...]",
// "[!...]" (or "[^...]"), classes such as "[[:digit:]]", and '\' taking the
// next character literally ("\;" is a semicolon, "\*" a star). A ';' inside
// brackets separates nothing. Matching is case-sensitive against a bare name;
// '*' and '?' also match a leading point, so "*" matches ".profile".
// Empty alternatives are ignored, so an empty pattern (or ";") matches
// nothing.
//
// Malformed, and reported: an unclosed '[' (fnmatch would take it literally,
// which hides a typing error), a pattern ending in a lone '\', and anything
// fnmatch itself refuses.
class vrk_CUtilWildcard {
 public:
  // Takes Pattern; a malformed one is reported once through Handler with
  // Info as the context, answers false and then matches nothing.
  bool Define(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Pattern);
  bool IsMatchingName(const vrk_CUtilStr &Name) const;
  // True when the pattern has no alternative: nothing can match.
  bool IsEmpty() const { return Alts.empty(); }

  // Define and IsMatchingName in one call; false for a malformed pattern.
  static bool IsMatching(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Pattern,
                         const vrk_CUtilStr &Name);

 private:
  std::vector<std::string> Alts;
};

VRK_API_END
