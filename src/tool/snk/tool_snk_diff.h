// The structural difference of two chunk trees, and how fields and elements
// of two trees are matched (the merge matches them the same way).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkField;

// A field of a chunk by what it is: its name and which field of that name
// (0 the first). A later field of a repeated name shows as "name[1]".
struct vrk_CToolSnkKey {
  std::string_view Name;
  int Occ = 0;
  int Idx = 0;  // where it stands in its chunk
  friend bool operator<(const vrk_CToolSnkKey &A, const vrk_CToolSnkKey &B) {
    return A.Name != B.Name ? A.Name < B.Name : A.Occ < B.Occ;
  }
};
std::vector<vrk_CToolSnkKey> vrk_ToolSnkKeysOf(const vrk_CUtilSnkChunk *Chunk);
std::string vrk_ToolSnkKeyText(const vrk_CToolSnkKey &Key);

// Elements of lists are matched by their name where every element of each
// list (null lists left out) has a string "name" field first of that name
// and no name is repeated in a list; else by position.
bool vrk_ToolSnkListByName(std::initializer_list<const vrk_CUtilSnkField *> Lists);
std::string_view vrk_ToolSnkElemName(const vrk_CUtilSnkChunk *Elem);

// Of a sequence of distinct numbers, which are not in one longest increasing
// subsequence: the fewest that moved.
std::vector<bool> vrk_ToolSnkMoved(const std::vector<int> &Seq);

// The differences from A to B, one line each ("changed objects/0/scale: 1.5
// -> 2.0", "added objects/4: {", "removed ...", "moved objects/1 ->
// objects/2"); chunks added or removed whole follow on their own lines.
std::vector<std::string> vrk_ToolSnkDiffTrees(const vrk_CUtilSnkChunk *A, const vrk_CUtilSnkChunk *B);

// Exit codes as in tool_snk_io.h: 1 when the files differ.
int vrk_ToolSnkDiff(vrk_CUtilMsgHandler *Handler, const std::string &A, const std::string &B);
