#include "gui/stdnode/gui_stdnode_module.h"

#include <wx/menu.h>

#include <new>

#include "gui/stdnode/gui_stdnode_dir.h"
#include "gui/stdnode/gui_stdnode_editchunk.h"
#include "gui/stdnode/gui_stdnode_editfile.h"
#include "gui/stdnode/gui_stdnode_file.h"
#include "gui/stdnode/gui_stdnode_listchunk.h"
#include "gui/stdnode/gui_stdnode_snkfile.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "sys/sys_str.h"
#include "sys/sys_version.h"
#include "util/msg/util_msg.h"

namespace {

constexpr const char *Src = "gui/stdnode/gui_stdnode_module";

using NodeMaker = vrk_CGuiInterfNode *(*)();

// Compared in this order, exactly and case-sensitively.
struct NodeKind {
  const char *Ident;
  NodeMaker Make;
};

const NodeKind NodeKinds[] = {
    {"node_dir", [] { return static_cast<vrk_CGuiInterfNode *>(vrk_CGuiStdNodeDir::Create()); }},
    {"node_file", [] { return static_cast<vrk_CGuiInterfNode *>(vrk_CGuiStdNodeFile::Create()); }},
    {"node_editfile", [] { return static_cast<vrk_CGuiInterfNode *>(vrk_CGuiStdNodeEditFile::Create()); }},
    {"node_snkfile", [] { return static_cast<vrk_CGuiInterfNode *>(vrk_CGuiStdNodeSnkFile::Create()); }},
    {"node_editchunk", [] { return static_cast<vrk_CGuiInterfNode *>(vrk_CGuiStdNodeEditChunk::Create()); }},
    {"node_listchunk", [] { return static_cast<vrk_CGuiInterfNode *>(vrk_CGuiStdNodeListChunk::Create()); }},
};

}  // namespace

extern "C" void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover) {
  // Made on the first call, whatever the arguments; destroyed at unload.
  static vrk_CGuiStdNodeModuleCover Cover;
  if (OutLen != nullptr) *OutLen = static_cast<int>(vrk_SysStrlen(vrk_SysHeaderBuildTag)) + 1;
  if (BufSize > 0 && Buf != nullptr) vrk_SysStrncpy(Buf, vrk_SysHeaderBuildTag, static_cast<std::size_t>(BufSize));
  if (OutCover != nullptr) *OutCover = &Cover;
}

vrk_CGuiStdNodeModuleCover::~vrk_CGuiStdNodeModuleCover() = default;

vrk_CUtilStr vrk_CGuiStdNodeModuleCover::CoverModuleName() { return vrk_CUtilStr("gui_stdnode"); }

vrk_CUtilStr vrk_CGuiStdNodeModuleCover::CoverModuleDesc() { return vrk_CUtilStr(vrk_GuiStdNodeBuildDesc); }

vrk_CUtilPtr<vrk_CCompSuppl> vrk_CGuiStdNodeModuleCover::CoverCreateSuppl(vrk_CUtilMsgHandler *, const vrk_CUtilStr &,
                                                                          vrk_CUtilSnkChunk *) {
  return vrk_CUtilPtr<vrk_CCompSuppl>(new (Src, __LINE__) vrk_CGuiStdNodeSuppl);
}

vrk_CGuiStdNodeSuppl::~vrk_CGuiStdNodeSuppl() = default;

vrk_CUtilPtr<vrk_CCompObj> vrk_CGuiStdNodeSuppl::SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler,
                                                                const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                                                                const vrk_CUtilStr &Version) {
  // A rejected version never reaches the identifiers.
  if (!vrk_CompSupplCheckVersion(MsgHandler, Info, Ident, vrk_SysCompVersion, Version)) return nullptr;
  for (const NodeKind &Kind : NodeKinds) {
    if (Ident != vrk_CUtilStr(Kind.Ident)) continue;
    // Nothing thrown crosses the module's face: no memory is no component.
    try {
      return vrk_CUtilPtr<vrk_CCompObj>(Kind.Make());
    } catch (const std::bad_alloc &) {
      vrk_UtilMsgReport(MsgHandler, vrk_CUtilMsg::KindError, "gui/stdnode/gui_stdnode_module.out_of_memory",
                        "There is not enough memory to make the component \"[1]\".", Info, {Ident});
      return nullptr;
    }
  }
  vrk_CompSupplUnknownIdent(MsgHandler, Info, Ident);
  return nullptr;
}
