/*
 * Compares a module's build tag with the engine's own and keeps a process-wide atomic count of the
 * mismatches.
 */
#include "sys/sys_version.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char *BuildTag = vrk_SysHeaderBuildTag;
std::atomic<int> MismatchCnt{0};
}  // namespace

const char *vrk_SysBuildTag() { return BuildTag; }

void vrk_SysVersionCheckWith(const char *Source, const char *Tag) {
  // A null Tag is a mismatch too, and is printed as an empty string.
  if (Tag != nullptr && std::strcmp(Tag, BuildTag) == 0) return;
  ++MismatchCnt;
  std::fprintf(stderr, "korvex: build tag mismatch in \"%s\": it has \"%s\", the engine has \"%s\"\n",
               Source != nullptr ? Source : "", Tag != nullptr ? Tag : "", BuildTag);
  std::fflush(stderr);
}

int vrk_SysVersionMismatchCnt() { return MismatchCnt.load(); }
