/*
 * Lets nodes run against an environment that offers no services: queries answer with null, false,
 * an empty string or the caller's own default, and commands have no effect. No state is kept, so a
 * chunk added to the clipboard or the drag store cannot be read back. An environment that wants
 * either one overrides its clear, add and get together.
 */
#include "gui/interf/gui_interf_env.h"

#include "util/snk/util_snkchunk.h"

vrk_CGuiInterfEnv::~vrk_CGuiInterfEnv() = default;

vrk_CUtilMsgHandler *vrk_CGuiInterfEnv::EnvGetMsgHandler() { return nullptr; }
vrk_CCompSuppl *vrk_CGuiInterfEnv::EnvGetSuppl() { return nullptr; }
vrk_CUtilStr vrk_CGuiInterfEnv::EnvGetText(const vrk_CUtilStr &Default, const vrk_CUtilStr &) { return Default; }
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiInterfEnv::EnvGetExternChunk(const vrk_CUtilStr &, const vrk_CUtilStr &) {
  return nullptr;
}
vrk_CUtilPtr<vrk_CUtilSnkField> vrk_CGuiInterfEnv::EnvGetExternField(const vrk_CUtilStr &) { return nullptr; }
// Image is left untouched, so the caller has to look at the result before using it.
bool vrk_CGuiInterfEnv::EnvLoadIcon(wxImage &, const vrk_CUtilStr &, const vrk_CUtilStr &) { return false; }
void vrk_CGuiInterfEnv::EnvLaunchTempl(const vrk_CUtilStr &, const vrk_CUtilStr &, const vrk_CUtilTextStreamPos &) {}
void vrk_CGuiInterfEnv::EnvShowCfg(const vrk_CUtilStr &) {}

// Nothing is appended, so an array that came in empty stays empty.
void vrk_CGuiInterfEnv::EnvCollectTargets(vrk_CUtilArray<vrk_CUtilStr> &, const vrk_CUtilStr &) {}
void vrk_CGuiInterfEnv::EnvMakeTargets(vrk_CUtilArray<vrk_CUtilStr> &) {}
void vrk_CGuiInterfEnv::EnvUpdateTarget(const vrk_CUtilStr &) {}
// No target stands for a file here.
void vrk_CGuiInterfEnv::EnvGetTargetPath(vrk_CUtilStr &Path, const vrk_CUtilStr &) { Path = vrk_CUtilStr(); }

bool vrk_CGuiInterfEnv::EnvIsAutoUpdate() { return false; }
// The empty name says that no game knows the file, which fits EnvUpdateCurrent below doing
// nothing.
vrk_CUtilStr vrk_CGuiInterfEnv::EnvCalcCopyResName(const vrk_CUtilStr &) { return vrk_CUtilStr(); }
void vrk_CGuiInterfEnv::EnvUpdateCurrent(const vrk_CUtilStr &, const vrk_CUtilStr &, vrk_CUtilSnkChunk *) {}

void vrk_CGuiInterfEnv::EnvClipboardClear() {}
void vrk_CGuiInterfEnv::EnvClipboardAdd(vrk_CUtilSnkChunk *) {}
// The host's clipboard is empty: nothing is added to Array.
void vrk_CGuiInterfEnv::EnvClipboardGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &) {}

wxBookCtrlBase *vrk_CGuiInterfEnv::EnvGetEditorBook() { return nullptr; }
void vrk_CGuiInterfEnv::EnvDragClear() {}

void vrk_CGuiInterfEnv::EnvDragAdd(vrk_CUtilSnkChunk *) {}

// Chunks already in Array stay; none are added.
void vrk_CGuiInterfEnv::EnvDragGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &) {}

vrk_CUtilStr vrk_CGuiInterfEnv::EnvGetDropDir() { return vrk_CUtilStr(); }

// No folder is watched, so no outside change is reported from here.
void vrk_CGuiInterfEnv::EnvWatchDir(const vrk_CUtilStr &) {}
