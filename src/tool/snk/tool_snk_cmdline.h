// The tool's command line: the command, its options and operands.
#pragma once

#include <string>
#include <vector>

class vrk_CUtilMsgHandler;

struct vrk_CToolSnkCmdLine {
  // "check", "fmt", ... or "" when only the help was asked for.
  std::string Cmd;
  std::vector<std::string> Operands;
  bool Help = false;
  // fmt --check: only say which files are not in the canonical layout.
  bool CheckOnly = false;
  // convert --to: the form's number (util_snkformat.h).
  int ToFormat = 0;
};

// Parses Args (without the program's name). A usage error is reported
// through Handler and answers false. Options are recognised by their exact
// spelling only, so an operand such as "-4.5" is a value; "--" ends them.
bool vrk_ToolSnkParseCmdLine(vrk_CUtilMsgHandler *Handler, const std::vector<std::string> &Args,
                             vrk_CToolSnkCmdLine &Out);

// The help text: the program's or one command's.
std::string vrk_ToolSnkHelpText(const std::string &Cmd);
