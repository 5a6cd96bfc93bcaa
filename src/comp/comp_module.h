// What every module's face shares: the entry point's answer, and a supplier
// that makes components from a table of identifiers.
#pragma once

#include "comp/comp_suppl.h"
#include "sys/sys_api.h"

VRK_API_BEGIN

// One component a module makes: its identifier (compared exactly) and its
// maker, which gives a new component or throws std::bad_alloc.
struct vrk_CCompTableEntry {
  const char *Ident;
  vrk_CCompObj *(*Make)();
};

// The entry point's answers: OutLen takes the length of the build tag of
// these headers with its terminator, Buf (BufSize bytes, may be null) the
// tag, cut to fit and always terminated, OutCover the module's one cover.
// Null outputs are left alone.
void vrk_CompModuleAnswer(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover,
                          vrk_CCompModuleCover *Cover);

// A supplier's answer from a table: the version must be vrk_SysCompVersion
// (else the mismatch is reported), then the first entry named Ident makes the
// component. An unknown identifier is reported; an allocation failure is
// reported as "<Src>.out_of_memory" and gives no component: nothing thrown
// leaves the module.
vrk_CUtilPtr<vrk_CCompObj> vrk_CompSupplFromTable(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                  const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version,
                                                  const char *Src, const vrk_CCompTableEntry *Begin,
                                                  const vrk_CCompTableEntry *End);

VRK_API_END
