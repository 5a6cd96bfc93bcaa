// Allocation hooks of the engine.
//
// Every object of the engine and of its modules comes from these hooks, so
// one process has one count of live blocks per source name: a test can ask
// what a module left alive.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sys/sys_api.h"

VRK_API_BEGIN

// Allocates Size bytes on behalf of the source file Source at Line. Source is
// the source path without suffix, "gui/stdnode/gui_stdnode_dir" for instance.
// Never answers null: an exhausted heap throws std::bad_alloc.
void *vrk_SysNewInfoFunc(std::size_t Size, const char *Source, int Line);
// Releases a block of vrk_SysNewInfoFunc or vrk_SysNewFunc; null is ignored.
// The block is counted off under the source it was allocated for, whatever
// Source says here.
void vrk_SysDeleteInfoFunc(void *Addr, const char *Source, int Line);

// The same without a source; counted under the source name "sys/anonymous".
void *vrk_SysNewFunc(std::size_t Size);
void vrk_SysDeleteFunc(void *Addr);

// Number of blocks allocated for Source that are still alive.
long vrk_SysLiveBlockCnt(const char *Source);
// Number of live blocks of every source whose name begins with Prefix.
long vrk_SysLiveBlockCntWithPrefix(const char *Prefix);
// "source: count" for every source with live blocks, for failure messages.
std::vector<std::string> vrk_SysLiveBlockReport();

// For tests: every allocation for a source whose name begins with Prefix
// throws std::bad_alloc from now on, as an exhausted heap does; null (or
// "") lets every allocation through again.
void vrk_SysFailAllocFor(const char *Prefix);

VRK_API_END

// Class-level operators for heap objects of the engine: `new (Src, __LINE__) T`
// allocates through the hooks, `delete p` releases through them.
#define VRK_SYS_HEAP_OPERATORS                                                                       \
  static void *operator new(std::size_t Size) { return vrk_SysNewInfoFunc(Size, "sys/unnamed", 0); } \
  static void *operator new(std::size_t Size, const char *Source, int Line) {                        \
    return vrk_SysNewInfoFunc(Size, Source, Line);                                                   \
  }                                                                                                  \
  static void operator delete(void *Addr) { vrk_SysDeleteInfoFunc(Addr, "", 0); }                    \
  static void operator delete(void *Addr, const char *, int) { vrk_SysDeleteInfoFunc(Addr, "", 0); }
