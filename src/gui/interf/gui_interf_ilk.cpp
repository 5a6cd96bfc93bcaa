/*
 * Supplies the defaults of a kind, so that a derived kind overrides just the operations it
 * answers. Look-ups and makers give null, questions give false, and actions do nothing.
 */
#include "gui/interf/gui_interf_ilk.h"

#include "gui/interf/gui_interf_node.h"
#include "util/snk/util_snkchunk.h"

vrk_CGuiInterfIlk::~vrk_CGuiInterfIlk() = default;

void vrk_CGuiInterfIlk::IlkInit(vrk_CGuiInterfEnv *, vrk_CUtilSnkChunk *) {}
vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiInterfIlk::IlkGetFileIlk(const vrk_CUtilStr &) { return nullptr; }
// The array stays as the caller passed it, neither cleared nor filled: one that is reused keeps
// its earlier entries.
void vrk_CGuiInterfIlk::IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &) {}
vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiInterfIlk::IlkGetElemIlk(vrk_CUtilSnkChunk *) { return nullptr; }
// The look-ups that fill a string leave it empty: the caller never sees a
// value of an earlier call.
void vrk_CGuiInterfIlk::IlkGetDesc(vrk_CUtilStr &Desc) { Desc = vrk_CUtilStr(); }
void vrk_CGuiInterfIlk::IlkGetIcon(vrk_CUtilStr &IconName, vrk_CUtilStr &IconInfo) {
  IconName = vrk_CUtilStr();
  IconInfo = vrk_CUtilStr();
}
bool vrk_CGuiInterfIlk::IlkCanRename() { return false; }
void vrk_CGuiInterfIlk::IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *) { Name = vrk_CUtilStr(); }
void vrk_CGuiInterfIlk::IlkSetName(vrk_CUtilSnkChunk *, const vrk_CUtilStr &) {}
vrk_CUtilPtr<vrk_CGuiInterfNode> vrk_CGuiInterfIlk::IlkCreateNode() { return nullptr; }
vrk_CGuiInterfDep *vrk_CGuiInterfIlk::IlkCreateEditor() { return nullptr; }
bool vrk_CGuiInterfIlk::IlkIsFileSelectable() { return false; }
bool vrk_CGuiInterfIlk::IlkIsFileCreatable() { return false; }
bool vrk_CGuiInterfIlk::IlkCreateFile(const vrk_CUtilStr &) { return false; }
void vrk_CGuiInterfIlk::IlkGetDefaultFileName(vrk_CUtilStr &Name) { Name = vrk_CUtilStr(); }
bool vrk_CGuiInterfIlk::IlkIsElemCreatable() { return false; }
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiInterfIlk::IlkCreateChunk() { return nullptr; }
void vrk_CGuiInterfIlk::IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &) {}

const char *vrk_CGuiInterfIlk::RttiTypeName() const { return RttiStaticTypeName(); }

// Answers to its own name and hands other names to the base, so a derived class that ends in this
// call can be cast to each class on the way up. The result is untyped: the caller must cast it
// back to exactly the class it named.
void *vrk_CGuiInterfIlk::RttiCast(const char *TypeName) {
  if (vrk_UtilRttiIsName(TypeName, RttiStaticTypeName())) return this;
  return vrk_CCompObj::RttiCast(TypeName);
}
