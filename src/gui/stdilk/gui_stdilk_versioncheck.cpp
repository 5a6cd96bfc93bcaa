/*
 * Hands the module's name and build tag to the version check during static initialisation.
 */
#include "gui/stdilk/gui_stdilk_versioncheck.h"

#include "gui/stdilk/gui_stdilk_module.h"
#include "sys/sys_version.h"

vrk_CGuiStdIlkVersionCheck::vrk_CGuiStdIlkVersionCheck() {
  vrk_SysVersionCheckWith("gui/stdilk/gui_stdilk_versioncheck", vrk_SysHeaderBuildTag);
}

namespace {
// Nothing reads this object; constructing it makes the call.
const vrk_CGuiStdIlkVersionCheck VersionCheck;
}  // namespace
