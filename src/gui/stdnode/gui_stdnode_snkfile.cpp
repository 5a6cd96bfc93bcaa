#include "gui/stdnode/gui_stdnode_snkfile.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_snkfile";
}  // namespace

vrk_CGuiStdNodeSnkFile *vrk_CGuiStdNodeSnkFile::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeSnkFile; }

vrk_CGuiStdNodeSnkFile::vrk_CGuiStdNodeSnkFile() = default;

vrk_CGuiStdNodeSnkFile::~vrk_CGuiStdNodeSnkFile() = default;
