/*
 * Exports the module's C entry point and supplies tree node objects by identifier. The entry
 * function hands out one static cover, the cover creates a supplier on request, and the supplier
 * looks the wanted identifier up in a table that pairs each name with a factory function. The
 * table is the one place where names and classes meet, so a new node class becomes reachable
 * through a row there and its include.
 */
#include "gui/stdnode/gui_stdnode_module.h"

#include <iterator>

#include "comp/comp_module.h"
#include "gui/stdnode/gui_stdnode_dir.h"
#include "gui/stdnode/gui_stdnode_editchunk.h"
#include "gui/stdnode/gui_stdnode_editfile.h"
#include "gui/stdnode/gui_stdnode_file.h"
#include "gui/stdnode/gui_stdnode_listchunk.h"
#include "gui/stdnode/gui_stdnode_snkfile.h"

namespace {

// Passed with the line number to the tagged new, and on its own to the table lookup.
constexpr const char *Src = "gui/stdnode/gui_stdnode_module";

// Compared in this order, exactly and case-sensitively.
const vrk_CCompTableEntry NodeKinds[] = {
    {"node_dir", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdNodeDir::Create()); }},
    {"node_file", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdNodeFile::Create()); }},
    {"node_editfile", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdNodeEditFile::Create()); }},
    {"node_snkfile", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdNodeSnkFile::Create()); }},
    {"node_editchunk", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdNodeEditChunk::Create()); }},
    {"node_listchunk", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdNodeListChunk::Create()); }},
};

}  // namespace

extern "C" void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover) {
  // Made on the first call, whatever the arguments; destroyed at unload.
  static vrk_CGuiStdNodeModuleCover Cover;
  // The cover has static storage, so whoever receives its address borrows it and must not delete
  // it.
  vrk_CompModuleAnswer(OutLen, BufSize, Buf, OutCover, &Cover);
}

vrk_CGuiStdNodeModuleCover::~vrk_CGuiStdNodeModuleCover() = default;

vrk_CUtilStr vrk_CGuiStdNodeModuleCover::CoverModuleName() { return vrk_CUtilStr("gui_stdnode"); }

vrk_CUtilStr vrk_CGuiStdNodeModuleCover::CoverModuleDesc() { return vrk_CUtilStr(vrk_GuiStdNodeBuildDesc); }

// All three arguments are ignored: each call makes a fresh supplier without configuration, and the
// message handler arrives later with each SupplCreateObj call.
vrk_CUtilPtr<vrk_CCompSuppl> vrk_CGuiStdNodeModuleCover::CoverCreateSuppl(vrk_CUtilMsgHandler *, const vrk_CUtilStr &,
                                                                          vrk_CUtilSnkChunk *) {
  return vrk_CUtilPtr<vrk_CCompSuppl>(new (Src, __LINE__) vrk_CGuiStdNodeSuppl);
}

vrk_CGuiStdNodeSuppl::~vrk_CGuiStdNodeSuppl() = default;

// The bounds are taken from the array itself, so a row added to or removed from the table needs no
// change here.
vrk_CUtilPtr<vrk_CCompObj> vrk_CGuiStdNodeSuppl::SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler,
                                                                const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                                                                const vrk_CUtilStr &Version) {
  return vrk_CompSupplFromTable(MsgHandler, Info, Ident, Version, Src, std::begin(NodeKinds), std::end(NodeKinds));
}
