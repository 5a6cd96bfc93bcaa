/*
 * Gives both interfaces neutral defaults that hold no state: what a setter is given is dropped,
 * and the getters answer with fixed values. A derived class overrides only the calls that matter
 * to it, and a caller need not ask first whether a call is supported. Nothing here passes a call
 * on between dependent and owner; that link is the derived class's work.
 */
#include "gui/interf/gui_interf_dep.h"

#include "util/snk/util_snkchunk.h"

vrk_CGuiInterfDep::~vrk_CGuiInterfDep() = default;

bool vrk_CGuiInterfDep::DepPreventModify() { return true; }
void vrk_CGuiInterfDep::DepRefresh() {}
bool vrk_CGuiInterfDep::DepWantLeave() { return true; }
bool vrk_CGuiInterfDep::DepWantClose() { return true; }
void vrk_CGuiInterfDep::DepClose() {}
// True here stands for nothing to save, so a dependent without data does not look like a failed
// save.
bool vrk_CGuiInterfDep::DepSaveDirty() { return true; }
bool vrk_CGuiInterfDep::DepUpdateCurrent() { return true; }
void vrk_CGuiInterfDep::DepActivate() {}
void vrk_CGuiInterfDep::DepSetOwn(vrk_CGuiInterfOwn *) {}
// The path is not kept, so DepGetPath below stays empty; a class that stands for a file overrides
// both.
void vrk_CGuiInterfDep::DepSetPath(const vrk_CUtilStr &) {}

vrk_CUtilStr vrk_CGuiInterfDep::DepGetPath() { return vrk_CUtilStr(); }
void vrk_CGuiInterfDep::DepSetChunk(vrk_CUtilSnkChunk *) {}
void vrk_CGuiInterfDep::DepResetDirty() {}
bool vrk_CGuiInterfDep::DepIsDirty() { return false; }
bool vrk_CGuiInterfDep::DepShowCtxInfo(const vrk_CUtilStr &) { return false; }
bool vrk_CGuiInterfDep::DepExtChanged(const vrk_CUtilStr &) { return false; }
void vrk_CGuiInterfDep::DepGetRefList(vrk_CUtilArray<vrk_CUtilStr> &) {}
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiInterfDep::DepGetRefChunk(const vrk_CUtilStr &) { return nullptr; }
void vrk_CGuiInterfDep::DepCtxMenu(const wxPoint &) {}
void vrk_CGuiInterfDep::DepOwnMenuItems(wxMenu *) {}
// With no owner stored there is nowhere to hand the id on to, so the base drops it.
void vrk_CGuiInterfDep::DepMenuCmd(int) {}
void vrk_CGuiInterfDep::DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &) {}

vrk_CGuiInterfOwn::~vrk_CGuiInterfOwn() = default;

void vrk_CGuiInterfOwn::OwnRefresh() {}
bool vrk_CGuiInterfOwn::OwnWantModify(vrk_CGuiInterfDep *) { return true; }
void vrk_CGuiInterfOwn::OwnModified(vrk_CGuiInterfDep *) {}
void vrk_CGuiInterfOwn::OwnMakeDirty(vrk_CGuiInterfDep *) {}
bool vrk_CGuiInterfOwn::OwnIsDirty() { return false; }
void vrk_CGuiInterfOwn::OwnSave() {}
void vrk_CGuiInterfOwn::OwnActivate(vrk_CGuiInterfDep *) {}
// List stays as it came, including names already in it.
void vrk_CGuiInterfOwn::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &, vrk_CGuiInterfDep *, bool) {}
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiInterfOwn::OwnGetRefChunk(const vrk_CUtilStr &) { return nullptr; }
void vrk_CGuiInterfOwn::OwnDepMenuItems(vrk_CGuiInterfDep *, wxMenu *) {}
void vrk_CGuiInterfOwn::OwnDepMenuCmd(vrk_CGuiInterfDep *, int) {}
vrk_CGuiInterfIlk *vrk_CGuiInterfOwn::OwnGetDepIlk(vrk_CGuiInterfDep *) { return nullptr; }
vrk_CUtilStr vrk_CGuiInterfOwn::OwnGetDepLabel(vrk_CGuiInterfDep *, bool, bool) { return vrk_CUtilStr(); }
vrk_CUtilSnkHistory *vrk_CGuiInterfOwn::OwnGetHistory(vrk_CGuiInterfDep *) { return nullptr; }
