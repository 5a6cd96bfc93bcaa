// The module frame: the entry point and its cover, the supplier of the kinds,
// and the few helpers every unit shares (messages, resource texts).
#pragma once

#include <initializer_list>

#include "comp/comp_suppl.h"
#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_ilk.h"
#include "util/msg/util_msg.h"
#include "util/str/util_str.h"

// The module's description (the interface version and build tag are the
// headers' own: sys/sys_version.h).
inline constexpr const char *vrk_GuiStdIlkBuildDesc =
    "korvex_v5x0x6_t164x12u_c164x12u_tavrel_win32_vc7x1_debug_fwin32vc7x1debug";

extern "C" __attribute__((visibility("default"))) void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf,
                                                                              vrk_CCompModuleCover **OutCover);

class vrk_CGuiStdIlkModuleCover : public vrk_CCompModuleCover {
 public:
  ~vrk_CGuiStdIlkModuleCover() override;
  vrk_CUtilStr CoverModuleName() override;
  vrk_CUtilStr CoverModuleDesc() override;
  vrk_CUtilPtr<vrk_CCompSuppl> CoverCreateSuppl(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                vrk_CUtilSnkChunk *Param) override;
};

// Makes the module's kinds by identifier.
class vrk_CGuiStdIlkSuppl : public vrk_CCompSuppl {
 public:
  ~vrk_CGuiStdIlkSuppl() override;
  vrk_CUtilPtr<vrk_CCompObj> SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                            const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version) override;
};

// The environment's message handler, or null without an environment.
vrk_CUtilMsgHandler *vrk_GuiStdIlkMsgHandler(vrk_CGuiInterfEnv *Env);

// The host's text of a resource key, or Default (also without an environment).
vrk_CUtilStr vrk_GuiStdIlkText(vrk_CGuiInterfEnv *Env, const char *Key, const char *Default);
