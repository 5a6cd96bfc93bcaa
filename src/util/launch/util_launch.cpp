/*
 * Starts child processes with posix_spawnp and keeps a list of those whose end has not been
 * collected. LaunchOpen and Spawn both lead to SpawnIn, which reaps ended children, checks the
 * arguments, starts the program and lists it. A child leaves the list through ReapFinished, which
 * polls, or WaitFinished, which blocks. One mutex guards the list and the opener's name, and
 * messages are reported with it released.
 */
#include "util/launch/util_launch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "util/file/util_fileio.h"
#include "util/msg/util_msg.h"

namespace {
const char *const DefaultOpener = "xdg-open";

std::mutex &GetLock() {
  static std::mutex Lock;
  return Lock;
}
// Answers a reference to the shared string itself, so callers hold GetLock() for as long as they
// use it.
std::string &GetOpenerName() {
  static std::string Name = DefaultOpener;
  return Name;
}
// A child started here: what to name it by when it fails.
struct Child {
  pid_t Pid;
  vrk_CUtilStr Program;
  vrk_CUtilStr Info;
};
// Guarded by GetLock(). An entry stands for a child whose status has not been claimed yet.
std::vector<Child> &GetChildren() {
  static std::vector<Child> Children;
  return Children;
}

// OwnGroup puts the child in a new process group: LaunchOpen asks for that, Spawn does not.
bool SpawnIn(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const std::vector<vrk_CUtilStr> &Argv,
             bool OwnGroup, int *OutPid) {
  if (OutPid != nullptr) *OutPid = 0;
  // This may report failures of earlier children through Handler, so an error seen there does not
  // mean that this start failed; the return value tells.
  vrk_CUtilLaunchWork::ReapFinished(Handler);
  if (Argv.empty() || Argv[0].IsEmpty()) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.no_program",
                      "No program to start was given.", Info, {});
    return false;
  }
  for (const vrk_CUtilStr &Arg : Argv) {
    // The program would see the argument cut off at the zero byte.
    if (Arg.Std().find('\0') != std::string::npos) {
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.zero_byte",
                        "An argument for \"[1]\" holds a zero byte.", Info, {Argv[0]});
      return false;
    }
  }
  // These pointers are borrowed from Argv, which stays alive past the spawn. The extra slot is for
  // the null that ends the array; posix_spawnp does not write to the strings, so the const_cast is
  // harmless.
  std::vector<char *> Args;
  Args.reserve(Argv.size() + 1);
  for (const vrk_CUtilStr &Arg : Argv) Args.push_back(const_cast<char *>(Arg.GetCStr()));
  Args.push_back(nullptr);

  posix_spawnattr_t Attr;
  if (int Err = ::posix_spawnattr_init(&Attr); Err != 0) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.spawn_failed",
                      "Starting \"[1]\" failed: [2].", Info, {Argv[0], vrk_UtilFileErrText(Err)});
    return false;
  }
  // A host that blocks or ignores signals must not pass that on.
  sigset_t Mask, Dflt;
  sigemptyset(&Mask);
  // All signals go back to their default action except SIGKILL and SIGSTOP, whose action cannot be
  // set.
  sigfillset(&Dflt);
  sigdelset(&Dflt, SIGKILL);
  sigdelset(&Dflt, SIGSTOP);
  short SpawnFlags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  // The group 0 set below means "a new group named by the child's own pid", and it counts only
  // with this flag.
  if (OwnGroup) SpawnFlags |= POSIX_SPAWN_SETPGROUP;
  ::posix_spawnattr_setsigmask(&Attr, &Mask);
  ::posix_spawnattr_setsigdefault(&Attr, &Dflt);
  ::posix_spawnattr_setpgroup(&Attr, 0);
  ::posix_spawnattr_setflags(&Attr, SpawnFlags);

  pid_t Pid = 0;
  int Err;
  {
    // Held across the spawn so ReapFinished in another thread cannot miss
    // the new child between its start and its entry in the list.
    std::lock_guard<std::mutex> Guard(GetLock());
    // The error number is the return value; errno is not consulted.
    Err = ::posix_spawnp(&Pid, Args[0], nullptr, &Attr, Args.data(), environ);
    if (Err == 0) GetChildren().push_back({Pid, Argv[0], Info});
  }
  ::posix_spawnattr_destroy(&Attr);
  if (Err == ENOENT) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.program_missing",
                      "The program \"[1]\" was not found.", Info, {Argv[0]});
    return false;
  }
  if (Err != 0) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.spawn_failed",
                      "Starting \"[1]\" failed: [2].", Info, {Argv[0], vrk_UtilFileErrText(Err)});
    return false;
  }
  if (OutPid != nullptr) *OutPid = Pid;
  return true;
}
}  // namespace

vrk_CUtilStr vrk_CUtilLaunchWork::SetOpener(const vrk_CUtilStr &Program) {
  std::lock_guard<std::mutex> Guard(GetLock());
  std::string Prev = GetOpenerName();
  GetOpenerName() = Program.IsEmpty() ? std::string(DefaultOpener) : Program.Std();
  return vrk_CUtilStr(std::move(Prev));
}

vrk_CUtilStr vrk_CUtilLaunchWork::GetOpener() {
  std::lock_guard<std::mutex> Guard(GetLock());
  return vrk_CUtilStr(GetOpenerName());
}

bool vrk_CUtilLaunchWork::LaunchOpen(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path,
                                     const vrk_CUtilStr &Arg1, const vrk_CUtilStr &Arg2, int *OutPid) {
  if (OutPid != nullptr) *OutPid = 0;
  if (Path.IsEmpty()) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.no_path",
                      "Nothing to open: the path is empty.", Info, {});
    return false;
  }
  // GetOpener releases the lock before SpawnIn takes it; the mutex is not recursive. With both
  // extra arguments empty, the default opener and the path "-a.txt", Argv becomes "xdg-open",
  // "./-a.txt".
  std::vector<vrk_CUtilStr> Argv{GetOpener()};
  if (!Arg1.IsEmpty()) Argv.push_back(Arg1);
  if (!Arg2.IsEmpty()) Argv.push_back(Arg2);
  Argv.push_back(Path[0] == '-' ? vrk_CUtilStr("./") + Path : Path);
  return SpawnIn(Handler, Info, Argv, true, OutPid);
}

bool vrk_CUtilLaunchWork::Spawn(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                const std::vector<vrk_CUtilStr> &Argv, int *OutPid) {
  return SpawnIn(Handler, Info, Argv, false, OutPid);
}

int vrk_CUtilLaunchWork::ReapFinished(vrk_CUtilMsgHandler *Handler) {
  // Holds a copy of the entry, because the original is erased before the failure is reported.
  struct Failed {
    Child Who;
    int Status;
  };
  std::vector<Failed> Failures;
  int Running;
  {
    std::lock_guard<std::mutex> Guard(GetLock());
    std::vector<Child> &Children = GetChildren();
    // The test itself collects the child: waitpid gives its pid once it has ended, and 0 while it
    // runs, which keeps the entry. remove_if asks once per entry, so no status is lost.
    auto IsGone = [&](const Child &C) {
      int Status = 0;
      pid_t Res = ::waitpid(C.Pid, &Status, WNOHANG);
      if (Res == C.Pid && ((WIFEXITED(Status) && WEXITSTATUS(Status) != 0) || WIFSIGNALED(Status)))
        Failures.push_back({C, Status});
      // ECHILD: someone else reaped it already.
      return Res == C.Pid || (Res < 0 && errno == ECHILD);
    };
    Children.erase(std::remove_if(Children.begin(), Children.end(), IsGone), Children.end());
    // Counted before the reports, so a program that a handler starts meanwhile is not included.
    Running = static_cast<int>(Children.size());
  }
  // Reported outside the lock: a handler may start programs itself.
  for (const Failed &F : Failures) {
    if (WIFSIGNALED(F.Status))
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.program_killed",
                        "The program \"[1]\" was ended by signal [2].", F.Who.Info,
                        {F.Who.Program, vrk_CUtilStrUtil::StrOfIntps(WTERMSIG(F.Status), 0, 0)});
    else
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/launch/util_launch.program_failed",
                        "The program \"[1]\" ended with exit status [2].", F.Who.Info,
                        {F.Who.Program, vrk_CUtilStrUtil::StrOfIntps(WEXITSTATUS(F.Status), 0, 0)});
  }
  return Running;
}

// Claims the entry under the lock, then waits without it, so other threads can start and reap
// children meanwhile. Once the entry is gone, ReapFinished cannot take the status first, and a
// nonzero exit is not reported to a handler: the caller judges OutStatus.
bool vrk_CUtilLaunchWork::WaitFinished(int Pid, int *OutStatus) {
  {
    std::lock_guard<std::mutex> Guard(GetLock());
    std::vector<Child> &Children = GetChildren();
    auto It = std::find_if(Children.begin(), Children.end(), [Pid](const Child &C) { return C.Pid == Pid; });
    if (It == Children.end()) return false;
    Children.erase(It);
  }
  int Status = 0;
  pid_t Res;
  // A signal handled in this thread can interrupt the wait; that is no end of the child, so wait
  // again.
  do Res = ::waitpid(Pid, &Status, 0);
  while (Res < 0 && errno == EINTR);
  if (Res != Pid) return false;
  if (OutStatus != nullptr) *OutStatus = Status;
  return true;
}
