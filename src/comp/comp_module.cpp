/*
 * Answers a module's entry point, and makes a component by checking the version and then searching
 * a table of identifiers. Neither function keeps state; the caller supplies the cover and the
 * table.
 */
#include "comp/comp_module.h"

#include <new>
#include <string>
#include <string_view>

#include "sys/sys_str.h"
#include "sys/sys_version.h"

void vrk_CompModuleAnswer(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover,
                          vrk_CCompModuleCover *Cover) {
  // The terminator is counted: a tag of 5 characters gives 6, the buffer size that holds it whole.
  if (OutLen != nullptr) *OutLen = static_cast<int>(vrk_SysStrlen(vrk_SysHeaderBuildTag)) + 1;
  // BufSize is tested before the cast, since a negative size would become a huge std::size_t.
  if (BufSize > 0 && Buf != nullptr) vrk_SysStrncpy(Buf, vrk_SysHeaderBuildTag, static_cast<std::size_t>(BufSize));
  if (OutCover != nullptr) *OutCover = Cover;
}

vrk_CUtilPtr<vrk_CCompObj> vrk_CompSupplFromTable(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                  const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version,
                                                  const char *Src, const vrk_CCompTableEntry *Begin,
                                                  const vrk_CCompTableEntry *End) {
  // A rejected version never reaches the identifiers.
  if (!vrk_CompSupplCheckVersion(MsgHandler, Info, Ident, vrk_SysCompVersion, Version)) return nullptr;
  for (const vrk_CCompTableEntry *Entry = Begin; Entry != End; ++Entry) {
    // Entries are tried in table order, so of two with the same Ident the later is never reached.
    if (Ident.View() != std::string_view(Entry->Ident)) continue;
    try {
      return vrk_CUtilPtr<vrk_CCompObj>(Entry->Make());
    } catch (const std::bad_alloc &) {
      std::string Code = std::string(Src) + ".out_of_memory";
      vrk_UtilMsgReport(MsgHandler, vrk_CUtilMsg::KindError, Code.c_str(),
                        "There is not enough memory to make the component \"[1]\".", Info, {Ident});
      return nullptr;
    }
  }
  vrk_CompSupplUnknownIdent(MsgHandler, Info, Ident);
  return nullptr;
}
