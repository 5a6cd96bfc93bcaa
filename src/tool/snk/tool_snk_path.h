// Field paths and the commands that take them: get and set.
//
// A path is field names separated by "/", as the engine's accessor
// (vrk_CUtilSnkAccessTree) takes them: each name but the last is a field
// whose first value is a chunk, and the first field of a name counts. A
// number right after a field picks one of its values, counted from 0
// ("objects/3/scale": the scale of the fourth object).
#pragma once

#include <string>

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkField;

struct vrk_CToolSnkPlace {
  // Borrowed, valid until the field list of its chunk changes.
  vrk_CUtilSnkField *Field = nullptr;
  // The value picked, or -1 for the whole field.
  int Idx = -1;
  // The last name was appended (set to a field that was not there).
  bool Created = false;
};

// Finds Path below Root. Create true: a missing last name is appended to
// the chunk it belongs in (that chunk must be there). A path that is not
// there is reported (context: File) and answers false.
bool vrk_ToolSnkFindPath(vrk_CUtilMsgHandler *Handler, const std::string &File, vrk_CUtilSnkChunk *Root,
                         const std::string &Path, bool Create, vrk_CToolSnkPlace &Place);

// Exit codes as in tool_snk_io.h.
int vrk_ToolSnkGet(vrk_CUtilMsgHandler *Handler, const std::string &File, const std::string &Path);
int vrk_ToolSnkSet(vrk_CUtilMsgHandler *Handler, const std::string &File, const std::string &Path,
                   const std::string &Value);
