// The commands on whole files: check, fmt, convert, textconv.
#pragma once

#include <string>
#include <vector>

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;

// Each answers the exit code (tool_snk_io.h).
int vrk_ToolSnkCheck(vrk_CUtilMsgHandler *Handler, const std::vector<std::string> &Files);
int vrk_ToolSnkFmt(vrk_CUtilMsgHandler *Handler, const std::vector<std::string> &Files, bool CheckOnly);
int vrk_ToolSnkConvert(vrk_CUtilMsgHandler *Handler, int ToFormat, const std::string &In, const std::string &Out);
int vrk_ToolSnkTextconv(vrk_CUtilMsgHandler *Handler, const std::string &File);

// The file's tree in the canonical layout of Format.
std::string vrk_ToolSnkCanonical(const vrk_CUtilSnkChunk *Root, int Format);
