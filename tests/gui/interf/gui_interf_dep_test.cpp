/*
 * Asks the base classes of the host interface what they answer when no subclass overrides them:
 * permission questions say yes, while state and look-up questions say false or nothing. One table
 * of named lambdas runs against plain objects on the stack, and a second test covers the
 * environment's text look-up.
 */
#include "gui/interf/gui_interf_dep.h"

#include <gtest/gtest.h>

#include <functional>

#include "gui/interf/gui_interf_env.h"
#include "util/snk/util_snkchunk.h"

namespace {

// The host's defaults decide whether a plain dependent blocks leaving,
// closing or saving: every "may I" must let the caller go ahead, and nothing
// may look dirty or found.
TEST(GuiInterfDefaults, LetTheCallerGoAheadAndFindNothing) {
  vrk_CGuiInterfDep Dep;
  vrk_CGuiInterfOwn Own;
  vrk_CGuiInterfEnv Env;
  const struct {
    const char *Name;
    // Each answer is reduced to a bool, so that pointers and chunk handles fit the same table as
    // found or not found.
    std::function<bool()> Ask;
    bool Expected;
  } Cases[] = {
      {"DepPreventModify", [&] { return Dep.DepPreventModify(); }, true},
      {"DepWantLeave", [&] { return Dep.DepWantLeave(); }, true},
      {"DepWantClose", [&] { return Dep.DepWantClose(); }, true},
      {"DepSaveDirty", [&] { return Dep.DepSaveDirty(); }, true},
      {"DepUpdateCurrent", [&] { return Dep.DepUpdateCurrent(); }, true},
      {"OwnWantModify", [&] { return Own.OwnWantModify(&Dep); }, true},
      {"DepIsDirty", [&] { return Dep.DepIsDirty(); }, false},
      {"OwnIsDirty", [&] { return Own.OwnIsDirty(); }, false},
      {"DepGetRefChunk", [&] { return static_cast<bool>(Dep.DepGetRefChunk("x")); }, false},
      {"OwnGetDepIlk", [&] { return Own.OwnGetDepIlk(&Dep) != nullptr; }, false},
      {"EnvGetSuppl", [&] { return Env.EnvGetSuppl() != nullptr; }, false},
      {"EnvGetExternChunk", [&] { return static_cast<bool>(Env.EnvGetExternChunk("cfg", "x")); }, false},
  };
  for (const auto &C : Cases) EXPECT_EQ(C.Ask(), C.Expected) << C.Name;
}

TEST(GuiInterfDefaults, EnvironmentTextFallsBackToTheDefault) {
  vrk_CGuiInterfEnv Env;
  // The default text comes first, the key second. The default is handed back even when it is
  // empty, and never the key.
  EXPECT_EQ(Env.EnvGetText("Rename", "menu_rename"), vrk_CUtilStr("Rename"));
  EXPECT_EQ(Env.EnvGetText("", "menu_rename"), vrk_CUtilStr(""));
}

}  // namespace
