/*
 * Turns the argument list into a command record and builds the help texts, both from one table of
 * commands. Parsing looks the command up first, then sorts the other arguments into options and
 * operands, and checks the operand count last. A usage error ends the parse at once through one
 * small helper, so the first error is the one reported.
 */
#include "tool/snk/tool_snk_cmdline.h"

#include <cstddef>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkformat.h"

namespace {

struct CmdEntry {
  const char *Name;
  // Operands: at least Min, at most Max (-1: any number).
  int Min;
  int Max;
  const char *Usage;
  const char *Help;
};

// The order here is the order of the general help. Min and Max count operands only, so options
// such as "--check" are left out. The parser compares against the names "fmt" and "convert" to
// accept their options, so renaming either needs a change there too.
const CmdEntry Cmds[] = {
    {"check", 1, -1, "check FILE...",
     "Reads each file in whichever form it is and reports every error with its place.\n"
     "Exit code 1 when a file does not read as a chunk file.\n"},
    {"fmt", 1, -1, "fmt [--check] FILE...",
     "Rewrites each file in the canonical layout of its form.\n"
     "  --check  change nothing; print the files that are not in it (exit code 1).\n"},
    {"convert", 2, 2, "convert --to text|binary IN OUT", "Writes IN to OUT in the form given (OUT may be IN).\n"},
    {"get", 2, 2, "get FILE PATH",
     "Prints the values of the field at PATH as the text form spells them.\n"
     "PATH is field names separated by \"/\", as the engine's accessor takes them;\n"
     "a number after a field picks one of its values (objects/3/scale).\n"
     "Exit code 1 when PATH is not in the file.\n"},
    {"set", 3, 3, "set FILE PATH VALUE",
     "Gives the field at PATH the values VALUE (in the text form: 1.5, \"oak\", 1 2 3)\n"
     "and saves the file atomically, changing only the values that differ.\n"
     "A missing last field is appended to its chunk.\n"},
    {"diff", 2, 2, "diff A B",
     "Prints the fields and elements added, removed, changed and moved from A to B,\n"
     "by path. Exit code 1 when the files differ.\n"},
    {"textconv", 1, 1, "textconv FILE",
     "Prints FILE as text: a text-form file as it is, a binary one in the canonical\n"
     "text layout (for git's diff.<driver>.textconv).\n"},
    {"merge", 3, 3, "merge BASE OURS THEIRS",
     "Merges the changes from BASE to THEIRS into OURS (a git merge driver:\n"
     "korvex_snk merge %O %A %B). Exit code 1 on a conflict: each is reported\n"
     "with its path and OURS is left as it was.\n"},
};

// The match is exact and case-sensitive. The answer points into the static table, so it stays
// valid; null means there is no such command.
const CmdEntry *FindCmd(const std::string &Name) {
  for (const CmdEntry &C : Cmds)
    if (Name == C.Name) return &C;
  return nullptr;
}

// Answers false so that a caller can report and fail in one return statement. Args fill the "[1]"
// and "[2]" places of Text.
bool Usage(vrk_CUtilMsgHandler *Handler, const char *Text, std::initializer_list<vrk_CUtilStr> Args) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "tool/snk/tool_snk_cmdline.usage", Text, "", Args);
  return false;
}

}  // namespace

bool vrk_ToolSnkParseCmdLine(vrk_CUtilMsgHandler *Handler, const std::vector<std::string> &Args,
                             vrk_CToolSnkCmdLine &Out) {
  // A reused Out keeps nothing of an earlier parse. After a usage error it may be partly filled.
  Out = vrk_CToolSnkCmdLine();
  if (Args.empty()) return Usage(Handler, "No command given; \"korvex_snk --help\" lists them.", {});
  std::size_t Pos = 0;
  if (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "help") {
    Out.Help = true;
    // An unknown name after "help" is no error: Cmd stays empty, and vrk_ToolSnkHelpText answers
    // an empty name with the general text.
    if (Args.size() > 1 && FindCmd(Args[1]) != nullptr) Out.Cmd = Args[1];
    return true;
  }
  const CmdEntry *Entry = FindCmd(Args[0]);
  if (Entry == nullptr)
    return Usage(Handler, "Unknown command \"[1]\"; \"korvex_snk --help\" lists them.", {vrk_CUtilStr(Args[0])});
  Out.Cmd = Entry->Name;
  bool OptionsEnd = false;
  for (Pos = 1; Pos < Args.size(); ++Pos) {
    const std::string &A = Args[Pos];
    // A lone "-", or a single dash before anything but "h", makes an operand: "-4.5" goes to
    // Operands while "--x" goes on to the option tests.
    if (OptionsEnd || A.size() < 2 || A[0] != '-' || (A[1] != '-' && A != "-h")) {
      Out.Operands.push_back(A);
      continue;
    }
    // The first "--" is itself dropped; after it even "--help" is an operand.
    if (A == "--") {
      OptionsEnd = true;
    } else if (A == "--help" || A == "-h") {
      Out.Help = true;
    } else if (Out.Cmd == "fmt" && A == "--check") {
      Out.CheckOnly = true;
    } else if (Out.Cmd == "convert" && (A == "--to" || A.rfind("--to=", 0) == 0)) {
      std::string Form;
      if (A == "--to") {
        if (Pos + 1 == Args.size()) return Usage(Handler, "\"--to\" needs a form: text or binary.", {});
        // Stepping Pos consumes the form, so "convert --to text a b" is left with the two operands
        // a and b.
        Form = Args[++Pos];
      } else {
        // Skips the five characters of "--to=". With nothing after them Form is empty and is
        // reported as unknown.
        Form = A.substr(5);
      }
      if (Form == "text") {
        Out.ToFormat = vrk_UtilSnkFormatText;
      } else if (Form == "binary") {
        Out.ToFormat = vrk_UtilSnkFormatBinary;
      } else {
        return Usage(Handler, "Unknown form \"[1]\"; \"--to\" takes text or binary.", {vrk_CUtilStr(Form)});
      }
    } else {
      return Usage(Handler, "Unknown option \"[1]\" for \"[2]\".", {vrk_CUtilStr(A), vrk_CUtilStr(Out.Cmd)});
    }
  }
  // This comes before the checks below so that "convert --help" works without a form or files.
  if (Out.Help) return true;
  // 0 stands for "not given", so no form may have the number 0.
  if (Out.Cmd == "convert" && Out.ToFormat == 0) return Usage(Handler, "\"convert\" needs \"--to text|binary\".", {});
  int Cnt = static_cast<int>(Out.Operands.size());
  // "get FILE" has Cnt 1 below Min 2 and fails; "check" with Max -1 has no upper limit.
  if (Cnt < Entry->Min || (Entry->Max >= 0 && Cnt > Entry->Max))
    return Usage(Handler, "Usage: korvex_snk [1]", {vrk_CUtilStr(Entry->Usage)});
  return true;
}

std::string vrk_ToolSnkHelpText(const std::string &Cmd) {
  if (const CmdEntry *Entry = FindCmd(Cmd))
    return std::string("Usage: korvex_snk ") + Entry->Usage + "\n\n" + Entry->Help;
  std::string Text =
      "Usage: korvex_snk COMMAND ARGS...\n"
      "Reads, checks, edits, compares and merges chunk files in either form.\n\nCommands:\n";
  for (const CmdEntry &C : Cmds) Text += std::string("  ") + C.Usage + "\n";
  Text +=
      "\n\"korvex_snk COMMAND --help\" tells more about one command.\n"
      "Exit codes: 0 success, 1 a check, difference or conflict found, 2 a usage or read error.\n"
      "Errors go to stderr as \"path:line:col: reason\".\n";
  return Text;
}
