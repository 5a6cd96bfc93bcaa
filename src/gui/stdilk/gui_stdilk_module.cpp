/*
 * Makes the module's kinds by identifier. The entry point answers with a single static cover, the
 * cover creates suppliers, and a supplier looks the identifier up in the Kinds table, whose
 * entries hold the functions that make the objects. Both editor entries make the same page kind
 * and differ just in the function that opens the editor. The helpers at the end accept a null
 * environment, so callers need not check for one.
 */
#include "gui/stdilk/gui_stdilk_module.h"

#include <iterator>

#include "comp/comp_module.h"
#include "gui/stdilk/gui_stdilk_chunkeditor.h"
#include "gui/stdilk/gui_stdilk_filetable.h"
#include "gui/stdilk/gui_stdilk_list.h"
#include "gui/stdilk/gui_stdilk_texteditor.h"
#include "util/msg/util_msg.h"

namespace {

constexpr const char *Src = "gui/stdilk/gui_stdilk_module";

// Compared in this order, exactly and case-sensitively.
const vrk_CCompTableEntry Kinds[] = {
    {"ilk_filetable", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdIlkFileTable::Create()); }},
    {"ilk_list", [] { return static_cast<vrk_CCompObj *>(vrk_CGuiStdIlkList::Create()); }},
    {"ilk_chunkeditor",
     [] {
       return static_cast<vrk_CCompObj *>(
           vrk_CGuiStdIlkPageIlk::Create([](vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book) -> vrk_CGuiStdIlkPage * {
             // Runs on each IlkCreateEditor that finds a book, not when the kind is made. The
             // lambda must capture nothing, because OpenFunc is a plain function pointer.
             return vrk_CGuiStdIlkChunkEditor::Open(Env, Book);
           }));
     }},
    {"ilk_texteditor",
     [] {
       return static_cast<vrk_CCompObj *>(
           vrk_CGuiStdIlkPageIlk::Create([](vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book) -> vrk_CGuiStdIlkPage * {
             // Open returns the derived editor type, so the lambda spells out the base page as its
             // return type; without that it would not convert to OpenFunc.
             return vrk_CGuiStdIlkTextEditor::Open(Env, Book);
           }));
     }},
};

}  // namespace

extern "C" void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf, vrk_CCompModuleCover **OutCover) {
  // Made on the first call, whatever the arguments; destroyed at unload.
  static vrk_CGuiStdIlkModuleCover Cover;
  vrk_CompModuleAnswer(OutLen, BufSize, Buf, OutCover, &Cover);
}

vrk_CGuiStdIlkModuleCover::~vrk_CGuiStdIlkModuleCover() = default;

vrk_CUtilStr vrk_CGuiStdIlkModuleCover::CoverModuleName() { return vrk_CUtilStr("gui_stdilk"); }

vrk_CUtilStr vrk_CGuiStdIlkModuleCover::CoverModuleDesc() { return vrk_CUtilStr(vrk_GuiStdIlkBuildDesc); }

vrk_CUtilPtr<vrk_CCompSuppl> vrk_CGuiStdIlkModuleCover::CoverCreateSuppl(vrk_CUtilMsgHandler *, const vrk_CUtilStr &,
                                                                         vrk_CUtilSnkChunk *) {
  // The arguments are not used: every call gives a new supplier, and all of them work from the
  // same constant table.
  return vrk_CUtilPtr<vrk_CCompSuppl>(new (Src, __LINE__) vrk_CGuiStdIlkSuppl);
}

vrk_CGuiStdIlkSuppl::~vrk_CGuiStdIlkSuppl() = default;

vrk_CUtilPtr<vrk_CCompObj> vrk_CGuiStdIlkSuppl::SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler,
                                                               const vrk_CUtilStr &Info, const vrk_CUtilStr &Ident,
                                                               const vrk_CUtilStr &Version) {
  return vrk_CompSupplFromTable(MsgHandler, Info, Ident, Version, Src, std::begin(Kinds), std::end(Kinds));
}

vrk_CUtilMsgHandler *vrk_GuiStdIlkMsgHandler(vrk_CGuiInterfEnv *Env) {
  return Env != nullptr ? Env->EnvGetMsgHandler() : nullptr;
}

vrk_CUtilStr vrk_GuiStdIlkText(vrk_CGuiInterfEnv *Env, const char *Key, const char *Default) {
  if (Env == nullptr) return vrk_CUtilStr(Default);
  // EnvGetText takes the default first and the key second, the reverse of this function; both are
  // strings, so a swap would still compile.
  return Env->EnvGetText(vrk_CUtilStr(Default), vrk_CUtilStr(Key));
}
