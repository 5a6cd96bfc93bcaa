// Runs korvex_snk (or another program, such as git) as a child process and
// gives back its exit code and what it printed.
#pragma once

#include <string>
#include <vector>

#include "util/file/util_file_testdir.h"

struct vrk_CToolSnkRunResult {
  // The exit code, or 128 + the signal that ended it.
  int Code = -1;
  std::string Out;
  std::string Err;
};

// Runs Argv[0] (looked up in PATH) in Cwd ("" the test's own folder) with
// the test's environment changed by Env: "NAME=value" sets NAME, "NAME"
// leaves it out; stdin is empty. Stdout,
// when not "", is that file instead (then Out stays empty).
vrk_CToolSnkRunResult vrk_ToolSnkRunProgram(const std::vector<std::string> &Argv, const std::string &Cwd = "",
                                            const std::vector<std::string> &Env = {}, const std::string &Stdout = "");
// Runs the tool with Args.
vrk_CToolSnkRunResult vrk_ToolSnkRun(const std::vector<std::string> &Args, const std::string &Cwd = "");

// The tool's path as built.
inline const char *vrk_ToolSnkProgram() { return KORVEX_SNK_PROGRAM; }

// A temporary folder with chunk files in it, for the tools' tests.
class vrk_CToolSnkFixture {
 public:
  vrk_CTestDir Dir;
  std::string Put(const std::string &Name, const std::string &Bytes) const {
    Dir.WriteFile(Name, Bytes);
    return Dir / Name;
  }
  std::string Get(const std::string &Name) const { return Dir.ReadFile(Name); }
  // Text in the binary form, made by the engine's writer.
  static std::string BinaryOf(const std::string &Text);
  std::string PutBinary(const std::string &Name, const std::string &Text) const { return Put(Name, BinaryOf(Text)); }
};
