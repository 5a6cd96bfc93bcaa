/*
 * Starts a program with its own environment and redirected streams, waits for it to end and reads
 * back what it wrote. Output is caught in files of a temporary folder and not in pipes, so a child
 * that prints a lot cannot block on a full pipe. The tool's runner only puts the program's path
 * before the arguments, while the binary fixtures are made in this process by reading text and
 * writing it back.
 */
#include "tool/snk/tool_snk_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

extern char **environ;

vrk_CToolSnkRunResult vrk_ToolSnkRunProgram(const std::vector<std::string> &Argv, const std::string &Cwd,
                                            const std::vector<std::string> &Env, const std::string &Stdout) {
  vrk_CTestDir Io;
  std::string OutPath = Io / "out", ErrPath = Io / "err";
  // A name given replaces the inherited one (the child would see the first
  // of two); a name given without "=" is left out.
  auto NameOf = [](const std::string &E) { return E.substr(0, E.find('=')); };
  std::vector<std::string> EnvStr;
  for (char **E = environ; *E != nullptr; ++E) {
    std::string Name = NameOf(*E);
    bool Given = false;
    // Names are compared without their values, so an entry "LANG" drops the inherited LANG=C, and
    // "LANG=de" drops it too but is added below.
    for (const std::string &G : Env) Given = Given || NameOf(G) == Name;
    if (!Given) EnvStr.push_back(*E);
  }
  for (const std::string &E : Env)
    if (E.find('=') != std::string::npos) EnvStr.push_back(E);
  // These hold pointers into Argv and EnvStr, so neither may change before the spawn. A null
  // pointer has to end both lists.
  std::vector<char *> Args, Envp;
  for (const std::string &A : Argv) Args.push_back(const_cast<char *>(A.c_str()));
  Args.push_back(nullptr);
  for (std::string &E : EnvStr) Envp.push_back(E.data());
  Envp.push_back(nullptr);

  posix_spawn_file_actions_t Acts;
  posix_spawn_file_actions_init(&Acts);
  posix_spawn_file_actions_addopen(&Acts, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&Acts, 1, Stdout.empty() ? OutPath.c_str() : Stdout.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Acts, 2, ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added, so a relative Stdout is opened before the folder
  // changes.
  if (!Cwd.empty()) posix_spawn_file_actions_addchdir_np(&Acts, Cwd.c_str());
  pid_t Pid = 0;
  // The error comes back as the result, not in errno, and Pid counts only when it is 0.
  int Err = posix_spawnp(&Pid, Args[0], &Acts, nullptr, Args.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Acts);
  if (Err != 0) throw std::runtime_error("starting " + Argv[0] + " failed");
  int Status = 0;
  // A signal may interrupt the wait, which is then started again.
  while (waitpid(Pid, &Status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waiting for " + Argv[0] + " failed");
  vrk_CToolSnkRunResult R;
  // A child ended by signal 9 gives 137.
  R.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
  if (Stdout.empty()) R.Out = Io.ReadFile("out");
  R.Err = Io.ReadFile("err");
  return R;
}

vrk_CToolSnkRunResult vrk_ToolSnkRun(const std::vector<std::string> &Args, const std::string &Cwd) {
  std::vector<std::string> Argv{vrk_ToolSnkProgram()};
  Argv.insert(Argv.end(), Args.begin(), Args.end());
  return vrk_ToolSnkRunProgram(Argv, Cwd);
}

std::string vrk_CToolSnkFixture::BinaryOf(const std::string &Text) {
  vrk_CUtilMsgRecorder Rec;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  std::string Bytes;
  // A text that does not parse throws, so a slip in a fixture is not taken for a failure of the
  // tool.
  if (!vrk_CUtilSnkWork::ReadBuffer(&Rec, "fixture", Text.data(), Text.size(), Format, Root) ||
      !vrk_CUtilSnkWork::WriteBuffer(&Rec, vrk_UtilSnkFormatBinary, Root.Get(), Bytes))
    throw std::runtime_error("the fixture's text does not read: " + Text);
  return Bytes;
}
