/*
 * Passes this module's path and vrk_SysHeaderBuildTag to the version check during static
 * initialization.
 */
#include "gui/stdnode/gui_stdnode_versioncheck.h"

#include "sys/sys_version.h"

vrk_CGuiStdNodeVersionCheck::vrk_CGuiStdNodeVersionCheck() {
  vrk_SysVersionCheckWith("gui/stdnode/gui_stdnode_versioncheck", vrk_SysHeaderBuildTag);
}

namespace {
const vrk_CGuiStdNodeVersionCheck VersionCheck;
}  // namespace
