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

  // Configures the kind from its parameter chunk (may be null); mistakes are
  // reported through Env's message handler and the kind keeps what it read.
  virtual void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param);
  // The kind that handles the file, or null. The kind keeps it alive.
  virtual vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetFileIlk(const vrk_CUtilStr &Path);
  // Fills Array with the kinds below this one (the file kinds of a table,
  // the element kinds of a list); entries may be null.
  virtual void IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array);
  // The kind of a list element, or null.
  virtual vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetElemIlk(vrk_CUtilSnkChunk *Chunk);
  // The kind's description as the person reads it ("" without one).
  virtual void IlkGetDesc(vrk_CUtilStr &Desc);
  // The icon's name and the context info of where it was configured.
  virtual void IlkGetIcon(vrk_CUtilStr &IconName, vrk_CUtilStr &IconInfo);
  // True when chunks of this kind carry a name that the person may change.
  virtual bool IlkCanRename();
  // The name of Chunk ("" when it has none, or Chunk is null).
  virtual void IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *Chunk);
  // Sets the name of Chunk, in place.
  virtual void IlkSetName(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Name);
  // A new, configured node of this kind, or null.
  virtual vrk_CUtilPtr<vrk_CGuiInterfNode> IlkCreateNode();
  // A new editor; it lives under the host's arrangement (an open editor
  // area), not by a reference of the caller's: the raw pointer carries no
  // count, so hold it by weak reference. Null when there is none.
  virtual vrk_CGuiInterfDep *IlkCreateEditor();
  // May the person choose this kind for an existing file (select editor)?
  virtual bool IlkIsFileSelectable();
  // May the person create a new file of this kind?
  virtual bool IlkIsFileCreatable();
  // Creates a new file of this kind at Path; false on failure (reported).
  [[nodiscard]] virtual bool IlkCreateFile(const vrk_CUtilStr &Path);
  // The name offered for a new file of this kind ("" without one).
  virtual void IlkGetDefaultFileName(vrk_CUtilStr &Name);
  // May the person create a new list element of this kind?
  virtual bool IlkIsElemCreatable();
  // The chunk of a new element of this kind, or null.
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> IlkCreateChunk();
  // Adds a text for each problem found in the kind's configuration.
  virtual void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems);

  const char *RttiTypeName() const override;
  void *RttiCast(const char *TypeName) override;
};

VRK_API_END
