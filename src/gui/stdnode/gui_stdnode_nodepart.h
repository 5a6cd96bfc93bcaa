// The pieces every node class is built from: the item it is bound to, and
// the slot of the editor it opens.
#pragma once

#include <wx/treebase.h>

#include "gui/interf/gui_interf_dep.h"
#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_ilk.h"
#include "gui/interf/gui_interf_tree.h"
#include "util/ptr/util_eye.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class wxTreeCtrl;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkExtract;

// The tree item a node is bound to. The tree is held weakly: every call
// does nothing (answers null, false) while the node is not bound, or once
// the tree is gone.
class vrk_CGuiStdNodeBoundItem {
 public:
  void Bind(vrk_CGuiInterfTree *Tree, const wxTreeItemId &Id);
  // The tree, whether or not the item is bound; null once it is gone.
  vrk_CGuiInterfTree *GetTree() const { return TreeRef.Get(); }
  // The tree while it is there and the item is bound; else null.
  vrk_CGuiInterfTree *GetBoundTree() const;
  const wxTreeItemId &GetId() const { return ItemId; }
  // The parent window of menus and dialogs; null without a tree.
  wxTreeCtrl *GetWindow() const;

  void SetLabel(const vrk_CUtilStr &Label) const;
  void SetIcon(const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) const;
  void Select() const;
  // Shows the expand button and collapses the item, so that expanding it
  // asks the node to read.
  void SetUnread() const;

 private:
  vrk_CUtilEyePtr<vrk_CGuiInterfTree> TreeRef;
  wxTreeItemId ItemId;
};

// What a node's editor is: the kind "editor_ident", configured with
// "editor_param". Nodes made from one configuration may share one.
class vrk_CGuiStdNodeEditorDesc {
 public:
  // Reads "editor_ident" and "editor_param" (required when Required).
  void Configure(vrk_CUtilSnkExtract &Extract, bool Required);
  bool IsConfigured() const { return !Ident.IsEmpty(); }
  // The kind that makes the editors, initialised; null when it cannot be
  // made (reported).
  vrk_CUtilPtr<vrk_CGuiInterfIlk> CreateIlk(vrk_CGuiInterfEnv *Env) const;

 private:
  vrk_CUtilStr Info;
  vrk_CUtilStr Ident;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
};

// The editor a node has open. It lives under the host's arrangement (an
// editor page), so the slot holds it weakly: once it is gone this reads
// null and the next opening makes a new one.
class vrk_CGuiStdNodeEditorSlot {
 public:
  vrk_CGuiInterfDep *Get() const { return Editor.Get(); }
  // The open editor, or a new one from Desc with Own as its owner; null when
  // the kind cannot be made or makes none. A new editor is only owned here:
  // the caller gives it its chunk or path.
  vrk_CGuiInterfDep *Open(const vrk_CGuiStdNodeEditorDesc &Desc, vrk_CGuiInterfEnv *Env, vrk_CGuiInterfOwn *Own,
                          bool *IsNew = nullptr);
  void Forget() { Editor.Attach(nullptr); }
  // The open editor's answer to Query; Default without an editor (a "may
  // I" is true, "is it dirty" false).
  bool Ask(bool (vrk_CGuiInterfDep::*Query)(), bool Default = true) const {
    vrk_CGuiInterfDep *Ed = Editor.Get();
    return Ed == nullptr ? Default : (Ed->*Query)();
  }

 private:
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> Editor;
};
