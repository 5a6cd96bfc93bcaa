#include "gui/stdnode/gui_stdnode_editchunk.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_editchunk";
}  // namespace

vrk_CGuiStdNodeEditChunk *vrk_CGuiStdNodeEditChunk::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeEditChunk; }

vrk_CGuiStdNodeEditChunk::vrk_CGuiStdNodeEditChunk() = default;

vrk_CGuiStdNodeEditChunk::~vrk_CGuiStdNodeEditChunk() = default;
