// korvex_snk: checks, formats, converts, reads, edits, compares and merges
// chunk files from the command line and from git.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tool/snk/tool_snk_cmdline.h"
#include "tool/snk/tool_snk_diff.h"
#include "tool/snk/tool_snk_file.h"
#include "tool/snk/tool_snk_io.h"
#include "tool/snk/tool_snk_merge.h"
#include "tool/snk/tool_snk_path.h"
#include "util/msg/util_msg.h"

namespace {

int Run(vrk_CUtilMsgHandler *Handler, const vrk_CToolSnkCmdLine &Cmd) {
  const std::vector<std::string> &Ops = Cmd.Operands;
  if (Cmd.Help)
    return vrk_ToolSnkPrint(Handler, vrk_ToolSnkHelpText(Cmd.Cmd)) ? vrk_ToolSnkExitOk : vrk_ToolSnkExitError;
  if (Cmd.Cmd == "check") return vrk_ToolSnkCheck(Handler, Ops);
  if (Cmd.Cmd == "fmt") return vrk_ToolSnkFmt(Handler, Ops, Cmd.CheckOnly);
  if (Cmd.Cmd == "convert") return vrk_ToolSnkConvert(Handler, Cmd.ToFormat, Ops[0], Ops[1]);
  if (Cmd.Cmd == "get") return vrk_ToolSnkGet(Handler, Ops[0], Ops[1]);
  if (Cmd.Cmd == "set") return vrk_ToolSnkSet(Handler, Ops[0], Ops[1], Ops[2]);
  if (Cmd.Cmd == "diff") return vrk_ToolSnkDiff(Handler, Ops[0], Ops[1]);
  if (Cmd.Cmd == "textconv") return vrk_ToolSnkTextconv(Handler, Ops[0]);
  if (Cmd.Cmd == "merge") return vrk_ToolSnkMerge(Handler, Ops[0], Ops[1], Ops[2]);
  return vrk_ToolSnkExitError;
}

}  // namespace

int main(int Argc, char **Argv) {
  vrk_CToolSnkMsgPrinter Printer;
  try {
    vrk_CToolSnkCmdLine Cmd;
    if (!vrk_ToolSnkParseCmdLine(&Printer, std::vector<std::string>(Argv + 1, Argv + Argc), Cmd))
      return vrk_ToolSnkExitError;
    return Run(&Printer, Cmd);
  } catch (const vrk_CUtilMsg &Msg) {
    // The engine's index errors are messages; nothing a file holds should
    // reach one, but a script gets an answer all the same.
    Printer.Report(vrk_CUtilMsg::KindError, Msg);
  } catch (const std::exception &Ex) {
    std::fprintf(stderr, "korvex_snk: %s\n", Ex.what());
  }
  return vrk_ToolSnkExitError;
}
