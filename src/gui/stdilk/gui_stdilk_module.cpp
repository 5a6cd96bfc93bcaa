#include "gui/stdilk/gui_stdilk_module.h"

#include <new>

#include "gui/stdilk/gui_stdilk_chunkeditor.h"
#include "gui/stdilk/gui_stdilk_filetable.h"
#include "gui/stdilk/gui_stdilk_list.h"
#include "gui/stdilk/gui_stdilk_texteditor.h"
#include "sys/sys_str.h"
#include "sys/sys_version.h"
#include "util/msg/util_msg.h"

namespace {

constexpr const char *Src = "gui/stdilk/gui_stdilk_module";

using KindMaker = vrk_CGuiInterfIlk *(*)();

// Compared in this order, exactly and case-sensitively.
struct KindEntry {
  const char *Ident;
  KindMaker Make;
};

const KindEntry Kinds[] = {
    {"ilk_filetable", [] { return static_cast<vrk_CGuiInterfIlk *>(vrk_CGuiStdIlkFileTable::Create()); }},
    {"ilk_list", [] { return static_cast<vrk_CGuiInterfIlk *>(vrk_CGuiStdIlkList::Create()); }},
    {"ilk_chunkeditor", [] { return static_cast<vrk_CGuiInterfIlk *>(vrk_CGuiStdIlkChunkEditorIlk::Create()); }},
    {"ilk_texteditor", [] { return static_cast<vrk_CGuiInterfIlk *>(vrk_CGuiStdIlkTextEditorIlk::Create()); }},
};

}  // namespace

extern "C" void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover) {
  // Made on the first call, whatever the arguments; destroyed at unload.
  static vrk_CGuiStdIlkModuleCover Cover;
  if (OutLen != nullptr) *OutLen = static_cast<int>(vrk_SysStrlen(vrk_SysHeaderBuildTag)) + 1;
  if (BufSize > 0 && Buf != nullptr) vrk_SysStrncpy(Buf, vrk_SysHeaderBuildTag, static_cast<std::size_t>(BufSize));
  if (OutCover != nullptr) *OutCover = &Cover;
}

vrk_CGuiStdIlkModuleCover::~vrk_CGuiStdIlkModuleCover() = default;

vrk_CUtilStr vrk_CGuiStdIlkModuleCover::CoverModuleName() { return vrk_CUtilStr("gui_stdilk"); }

vrk_CUtilStr vrk_CGuiStdIlkModuleCover::CoverModuleDesc() { return vrk_CUtilStr(vrk_GuiStdIlkBuildDesc); }

vrk_CUtilPtr<vrk_CCompSuppl> vrk_CGuiStdIlkModuleCover::CoverCreateSuppl(vrk_CUtilMsgHandler *, const vrk_CUtilStr &,
                                                                         vrk_CUtilSnkChunk *) {
  return vrk_CUtilPtr<vrk_CCompSuppl>(new (Src, __LINE__) vrk_CGuiStdIlkSuppl);
}

vrk_CGuiStdIlkSuppl::~vrk_CGuiStdIlkSuppl() = default;

vrk_CUtilPtr<vrk_CCompObj> vrk_CGuiStdIlkSuppl::SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler,
                                                               const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                                                               const vrk_CUtilStr &Version) {
  // A rejected version never reaches the identifiers.
  if (!vrk_CompSupplCheckVersion(MsgHandler, Info, Ident, vrk_SysCompVersion, Version)) return nullptr;
  for (const KindEntry &Kind : Kinds) {
    if (Ident != vrk_CUtilStr(Kind.Ident)) continue;
    // Nothing thrown crosses the module's face: no memory is no component.
    try {
      return vrk_CUtilPtr<vrk_CCompObj>(Kind.Make());
    } catch (const std::bad_alloc &) {
      vrk_UtilMsgReport(MsgHandler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_module.out_of_memory",
                        "There is not enough memory to make the component \"[1]\".", Info, {Ident});
      return nullptr;
    }
  }
  vrk_CompSupplUnknownIdent(MsgHandler, Info, Ident);
  return nullptr;
}

vrk_CUtilMsgHandler *vrk_GuiStdIlkMsgHandler(vrk_CGuiInterfEnv *Env) {
  return Env != nullptr ? Env->EnvGetMsgHandler() : nullptr;
}

vrk_CUtilStr vrk_GuiStdIlkText(vrk_CGuiInterfEnv *Env, const char *Key, const char *Default) {
  if (Env == nullptr) return vrk_CUtilStr(Default);
  return Env->EnvGetText(vrk_CUtilStr(Default), vrk_CUtilStr(Key));
}
