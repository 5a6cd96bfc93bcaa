// Lists the files and folders of a folder, or of a whole tree.
#pragma once

#include "sys/sys_api.h"
#include "util/cont/util_array.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;

VRK_API_BEGIN

class vrk_CUtilFileEnum {
 public:
  enum { FlagDescend = 1, FlagFiles = 2, FlagDirs = 4, FlagSkipBadLinks = 8 };

  // Appends to Names (without clearing it) the entries of the folder Pattern
  // names whose bare names match its last component, a wildcard
  // (util_wildcard.h): "/proj/data/*", "/proj/data/*.snk;*.txt". A Pattern
  // without a folder lists the current folder, with relative entries.
  //
  // Flags: FlagFiles lists what is not a folder, FlagDirs lists folders,
  // FlagDescend goes down into every subfolder whatever its name, and the
  // wildcard is matched against the bare names at every level. Entries are
  // full paths; a folder's entry ends in '/', so GetName(GetWithoutDelim(E))
  // is its bare name. The entries of one folder come in ascending byte-wise
  // order of their names, and a subfolder's own entries follow right after
  // the place of the subfolder (depth first), whether it is listed or not.
  // "." and ".." never appear. A symbolic link is listed as what it names
  // (a dangling one as a file) and never descended into, so link loops end.
  // FlagSkipBadLinks leaves out the links that name nothing and the links to
  // a folder that holds them (the folder itself or one of its ancestors):
  // neither is a file or a folder that a walk could go into and come out of.
  //
  // A folder that cannot be read gives one error naming it and the reason;
  // the enumeration goes on with the rest. A malformed wildcard is reported
  // and nothing is listed. Answers false when anything was reported. An empty
  // wildcard, or Flags without FlagFiles and FlagDirs, lists nothing.
  static bool FileEnum(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, vrk_CUtilArray<vrk_CUtilStr> &Names,
                       const vrk_CUtilStr &Pattern, int Flags);
};

VRK_API_END
