// A kind ("ilk"): a host component that describes a kind of file or list
// element: its description and icon, how its chunks are named, and how its
// nodes, files, chunks and editors are made. A file-table kind answers the
// file operations, a list kind the element operations; the base
// implementations answer nothing.
#pragma once

#include "comp/comp_obj.h"
#include "gui/interf/gui_interf_dep.h"
#include "sys/sys_api.h"
#include "util/cont/util_array.h"
#include "util/cont/util_set.h"

VRK_API_BEGIN

class vrk_CGuiInterfEnv;
class vrk_CGuiInterfNode;

class vrk_CGuiInterfIlk : public vrk_CCompObj {
 public:
  VRK_UTIL_RTTI_NAME(vrk_CGuiInterfIlk)
  ~vrk_CGuiInterfIlk() override;

  virtual void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param);
  // The kind that handles the file, or null. The kind keeps it alive.
  virtual vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetFileIlk(const vrk_CUtilStr &Path);
  // Fills Array with the kinds below this one (the file kinds of a table,
  // the element kinds of a list); entries may be null.
  virtual void IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array);
  // The kind of a list element, or null.
  virtual vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetElemIlk(vrk_CUtilSnkChunk *Chunk);
  virtual void IlkGetDesc(vrk_CUtilStr &Desc);
  virtual void IlkGetIcon(vrk_CUtilStr &IconName, vrk_CUtilStr &IconInfo);
  virtual bool IlkCanRename();
  virtual void IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *Chunk);
  virtual void IlkSetName(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Name);
  // A new, configured node of this kind, or null.
  virtual vrk_CUtilPtr<vrk_CGuiInterfNode> IlkCreateNode();
  // A new editor; it lives under the host's arrangement (an open editor
  // area), not by a reference of the caller's. Null when there is none.
  virtual vrk_CGuiInterfDep *IlkCreateEditor();
  virtual bool IlkIsFileSelectable();
  virtual bool IlkIsFileCreatable();
  // Creates a new file of this kind at Path; false on failure (reported).
  virtual bool IlkCreateFile(const vrk_CUtilStr &Path);
  virtual void IlkGetDefaultFileName(vrk_CUtilStr &Name);
  virtual bool IlkIsElemCreatable();
  // The chunk of a new element of this kind, or null.
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> IlkCreateChunk();
  // Adds a text for each problem found in the kind's configuration.
  virtual void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems);

  const char *RttiTypeName() const override;
  void *RttiCast(const char *TypeName) override;
};

VRK_API_END
