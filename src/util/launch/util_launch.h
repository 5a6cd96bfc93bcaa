// Starts other programs: the desktop's opener for a file, or any program.
//
// Programs are started with posix_spawnp, never through a shell: each
// argument reaches the program exactly as given, spaces, quotes and "$(...)"
// included.
//
// Children are reaped without a SIGCHLD handler: the pids started here are
// kept, and ReapFinished collects those that have ended. Every Spawn calls
// it, and a host calls it from its idle time, so no child stays a zombie; it
// never touches children this class did not start.
#pragma once

#include <vector>

#include "sys/sys_api.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;

VRK_API_BEGIN

class vrk_CUtilLaunchWork {
 public:
  // Names the program LaunchOpen starts (looked up in PATH); "" restores the
  // default "xdg-open". Process-wide; answers the previous one.
  static vrk_CUtilStr SetOpener(const vrk_CUtilStr &Program);
  static vrk_CUtilStr GetOpener();

  // Opens Path with the opener: runs "opener [Arg1] [Arg2] Path", where Arg1
  // and Arg2 are left out when empty and lead the opener's arguments (options
  // of the opener, say). Path is one argument; a relative one that begins
  // with '-' is passed as "./-..." so no opener takes it for an option. The
  // opener runs in a process group of its own, so a signal meant for the host
  // (Ctrl-C in its terminal) does not reach what it opened. A missing opener
  // is one error naming it. OutPid, when not null, receives the child's pid.
  [[nodiscard]] static bool LaunchOpen(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Path,
                                       const vrk_CUtilStr &Arg1, const vrk_CUtilStr &Arg2, int *OutPid = nullptr);

  // Starts Argv[0] (looked up in PATH unless it holds a '/') with the
  // elements of Argv as its arguments, each exactly one. The child gets the
  // host's environment and descriptors 0-2, default signal handling and an
  // empty signal mask. An empty Argv or program, an argument holding a zero
  // byte, and a failed start are reported. OutPid, when not null, receives
  // the pid (0 on failure).
  [[nodiscard]] static bool Spawn(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                  const std::vector<vrk_CUtilStr> &Argv, int *OutPid = nullptr);

  // Reaps the children started here that have ended; answers how many are
  // still running. A child that ended with a nonzero exit status or by a
  // signal is one error through Handler (when not null), naming the program
  // and the status, with the context of its start.
  static int ReapFinished(vrk_CUtilMsgHandler *Handler = nullptr);
  // Waits until the child Pid, started here and not reaped yet, ends. Its
  // status as waitpid gives it goes to OutStatus when not null. False when
  // Pid is no such child.
  static bool WaitFinished(int Pid, int *OutStatus = nullptr);
};

VRK_API_END
