// The three-way merge of chunk trees, usable as git's merge driver.
//
// OURS keeps its own content and order; what THEIRS changed from BASE and
// OURS did not is applied to it, value by value and element by element
// (elements matched as the diff matches them). Two different changes of one
// value, or a change on one side of what the other side deleted, are
// conflicts.
#pragma once

#include <string>
#include <vector>

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;

struct vrk_CToolSnkConflict {
  // OURS' place of it ("path:line:col"), or "" for what only THEIRS has.
  std::string Place;
  // The field path, as get and set take it.
  std::string Path;
  std::string Text;
};

// Merges into Ours. Conflicts are collected; what does not conflict is
// merged all the same, so a caller keeps Ours' file when there are any.
// True when Ours changed.
bool vrk_ToolSnkMergeTrees(const vrk_CUtilSnkChunk *Base, vrk_CUtilSnkChunk *Ours, const vrk_CUtilSnkChunk *Theirs,
                           std::vector<vrk_CToolSnkConflict> &Conflicts);

// Merges the files and writes the result over OURS (atomically, in OURS'
// form). Exit codes as in tool_snk_io.h: 1 for conflicts, reported with
// their paths, OURS then left as it was.
int vrk_ToolSnkMerge(vrk_CUtilMsgHandler *Handler, const std::string &Base, const std::string &Ours,
                     const std::string &Theirs);
