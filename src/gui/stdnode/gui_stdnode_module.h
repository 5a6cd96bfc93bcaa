// The module's face: the entry point and its cover, and the node supplier.
#pragma once

#include "comp/comp_suppl.h"

// Returned unchanged by CoverModuleDesc. Being inline, it can be included in several sources and
// still be one definition.
inline constexpr const char *vrk_GuiStdNodeBuildDesc =
    "korvex_v5x0x6_t164x12u_c164x12u_tavrel_win32_vc7x1_debug_fwin32vc7x1debug";

// C linkage keeps the exported name unmangled, so it can be looked up by exactly this name; the
// visibility attribute keeps it exported even when the build hides symbols by default.
extern "C" __attribute__((visibility("default"))) void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf,
                                                                              vrk_CCompModuleCover **OutCover);

class vrk_CGuiStdNodeModuleCover : public vrk_CCompModuleCover {
 public:
  ~vrk_CGuiStdNodeModuleCover() override;
  vrk_CUtilStr CoverModuleName() override;
  vrk_CUtilStr CoverModuleDesc() override;
  // The implementation uses none of these parameters, so every supplier starts out the same.
  vrk_CUtilPtr<vrk_CCompSuppl> CoverCreateSuppl(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                vrk_CUtilSnkChunk *Param) override;
};

// Makes the six node kinds by identifier.
class vrk_CGuiStdNodeSuppl : public vrk_CCompSuppl {
 public:
  ~vrk_CGuiStdNodeSuppl() override;
  vrk_CUtilPtr<vrk_CCompObj> SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                            const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version) override;
};
