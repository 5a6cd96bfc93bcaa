// The dependent and owner interfaces: what the host and the owners call on a
// node (or an editor), and what a dependent calls on its owner.
//
// The base implementations are the host's: a "may I" query answers true,
// "is it dirty" false, a look-up null, an action does nothing.
#pragma once

#include "sys/sys_api.h"
#include "util/cont/util_array.h"
#include "util/cont/util_set.h"
#include "util/ptr/util_eye.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class wxMenu;
class wxPoint;
class vrk_CUtilSnkChunk;

VRK_API_BEGIN

class vrk_CGuiInterfOwn;
class vrk_CGuiInterfIlk;

class vrk_CGuiInterfDep : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfDep() override;

  // Somebody else is about to change the data the dependent shows: it ends
  // its own modifying. True: the caller may go ahead.
  virtual bool DepPreventModify();
  virtual void DepRefresh();
  virtual bool DepWantLeave();
  virtual bool DepWantClose();
  virtual void DepClose();
  // False: saving failed.
  virtual bool DepSaveDirty();
  virtual bool DepUpdateCurrent();
  virtual void DepActivate();
  virtual void DepSetOwn(vrk_CGuiInterfOwn *Own);
  virtual void DepSetPath(const vrk_CUtilStr &Path);
  virtual void DepSetChunk(vrk_CUtilSnkChunk *Chunk);
  virtual void DepResetDirty();
  virtual bool DepIsDirty();
  virtual bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo);
  virtual bool DepExtChanged(const vrk_CUtilStr &Path);
  virtual void DepGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List);
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> DepGetRefChunk(const vrk_CUtilStr &Name);
  virtual void DepCtxMenu(const wxPoint &Pos);
  virtual void DepOwnMenuItems(wxMenu *Menu);
  virtual void DepMenuCmd(int CmdId);
  virtual void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems);
};

class vrk_CGuiInterfOwn : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfOwn() override;

  virtual void OwnRefresh();
  virtual bool OwnWantModify(vrk_CGuiInterfDep *Dep);
  virtual void OwnModified(vrk_CGuiInterfDep *Dep);
  virtual void OwnMakeDirty(vrk_CGuiInterfDep *Dep);
  virtual bool OwnIsDirty();
  virtual void OwnSave();
  virtual void OwnActivate(vrk_CGuiInterfDep *Dep);
  virtual void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool Flag);
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name);
  virtual void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu);
  virtual void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId);
  // A plain pointer: the owner (or the kind it asks) keeps the kind alive.
  virtual vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep);
  virtual vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool Flag1, bool Flag2);
};

VRK_API_END
