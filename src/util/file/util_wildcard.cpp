#include "util/file/util_wildcard.h"

#include <fnmatch.h>

#include "util/file/util_fileio.h"
#include "util/msg/util_msg.h"

namespace {
// Position of the ']' closing the bracket expression opened at Start, or npos.
std::size_t FindBracketEnd(const std::string &Pat, std::size_t Start) {
  std::size_t I = Start + 1;
  if (I < Pat.size() && (Pat[I] == '!' || Pat[I] == '^')) ++I;
  // A ']' right after the opening is a member, not the end.
  if (I < Pat.size() && Pat[I] == ']') ++I;
  while (I < Pat.size()) {
    char C = Pat[I];
    if (C == ']') return I;
    if (C == '\\') {
      I += 2;
      continue;
    }
    if (C == '[' && I + 1 < Pat.size() && (Pat[I + 1] == ':' || Pat[I + 1] == '.' || Pat[I + 1] == '=')) {
      // "[:alpha:]" holds its own ']'.
      const char Close[] = {Pat[I + 1], ']', '\0'};
      std::size_t End = Pat.find(Close, I + 2);
      if (End == std::string::npos) return std::string::npos;
      I = End + 2;
      continue;
    }
    ++I;
  }
  return std::string::npos;
}

// Splits Pat at the ';' that separate; answers "" or the reason it is malformed.
const char *Split(const std::string &Pat, std::vector<std::string> &Alts) {
  std::string Cur;
  for (std::size_t I = 0; I < Pat.size();) {
    char C = Pat[I];
    if (C == ';') {
      if (!Cur.empty()) Alts.push_back(std::move(Cur));
      Cur.clear();
      ++I;
    } else if (C == '\\') {
      if (I + 1 == Pat.size()) return "it ends in a lone backslash";
      Cur.append(Pat, I, 2);
      I += 2;
    } else if (C == '[') {
      std::size_t End = FindBracketEnd(Pat, I);
      if (End == std::string::npos) return "a '[' is not closed by ']'";
      Cur.append(Pat, I, End + 1 - I);
      I = End + 1;
    } else {
      Cur += C;
      ++I;
    }
  }
  if (!Cur.empty()) Alts.push_back(std::move(Cur));
  return "";
}
}  // namespace

bool vrk_CUtilWildcard::Define(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Pattern) {
  Alts.clear();
  const char *Reason = Split(Pattern.Std(), Alts);
  if (*Reason == '\0') {
    // fnmatch tells a pattern it refuses only when it is used: try each once.
    for (const std::string &Alt : Alts) {
      int Res = ::fnmatch(Alt.c_str(), "", 0);
      if (Res != 0 && Res != FNM_NOMATCH) Reason = "the system refuses it";
    }
  }
  if (*Reason == '\0') return true;
  Alts.clear();
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_wildcard.malformed",
                    "The wildcard \"[1]\" is malformed: [2].", Info, {Pattern, Reason});
  return false;
}

bool vrk_CUtilWildcard::IsMatchingName(const vrk_CUtilStr &Name) const {
  for (const std::string &Alt : Alts)
    if (::fnmatch(Alt.c_str(), Name.GetCStr(), 0) == 0) return true;
  return false;
}

bool vrk_CUtilWildcard::IsMatching(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Pattern,
                                   const vrk_CUtilStr &Name) {
  vrk_CUtilWildcard Wild;
  return Wild.Define(Handler, Info, Pattern) && Wild.IsMatchingName(Name);
}
