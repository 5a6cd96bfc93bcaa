// "node_file": a plain file under a directory, shown with its kind's icon.
#pragma once

#include "gui/stdnode/gui_stdnode_nodeutil.h"

class vrk_CGuiStdNodeFile : public vrk_CGuiInterfNode {
 public:
  // A new node, allocated through the hooks.
  static vrk_CGuiStdNodeFile *Create();

  void NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  void NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) override;

  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  bool DepUpdateCurrent() override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepSetPath(const vrk_CUtilStr &Path) override;
  vrk_CUtilStr DepGetPath() override { return FilePath; }
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;

 protected:
  vrk_CGuiStdNodeFile();
  ~vrk_CGuiStdNodeFile() override;

  // Selects the item when CtxInfo names this very file; false otherwise.
  bool SelectIfOwnFile(const vrk_CUtilStr &CtxInfo);
  // Pops the menu up and carries out the chosen command.
  void PopupAndRun(class vrk_CGuiUtilCtxMenu &Menu, const wxPoint &Pos);
  // Command 25: shows the configuration that defined the node.
  void ShowCfg();

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  vrk_CUtilStr CfgInfo;
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> OwnRef;
  vrk_CUtilStr IconName;
  vrk_CUtilStr IconInfo;
  vrk_CGuiStdNodeBoundItem Bound;
  vrk_CUtilStr FilePath;
};
