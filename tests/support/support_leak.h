// After each test: no block allocated for the module's sources is alive.
#pragma once

#include <string>

// Installs a test listener that fails a test after which a block allocated
// for a source beginning with Prefix ("gui/stdnode/") is still alive.
void vrk_TestInstallLeakCheck(const std::string &Prefix);
