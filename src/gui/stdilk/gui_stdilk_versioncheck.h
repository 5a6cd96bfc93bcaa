// The load-time check of the module's build tag against the engine's.
#pragma once

// Data-less; its one static instance runs the check while the module's
// statics are initialised, before the host can call the entry point.
class vrk_CGuiStdIlkVersionCheck {
 public:
  vrk_CGuiStdIlkVersionCheck();
};
