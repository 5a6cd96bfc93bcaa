// "node_editfile": a file opened through a launch template of the host, or
// in an editor component that the node owns.
#pragma once

#include "gui/stdnode/gui_stdnode_file.h"

class vrk_CGuiStdNodeEditFile : public vrk_CGuiStdNodeFile, public vrk_CGuiInterfOwn {
 public:
  static vrk_CGuiStdNodeEditFile *Create();

  void NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;

  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  // The open editor's unsaved state, for the host's unsaved mark.
  bool DepIsDirty() override;
  bool DepUpdateCurrent() override;
  void DepSetPath(const vrk_CUtilStr &Path) override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  // Handed to the open editor; false without one.
  bool DepExtChanged(const vrk_CUtilStr &ChangedPath) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;
  void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

  void OwnRefresh() override;
  void OwnActivate(vrk_CGuiInterfDep *Dep) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;

 protected:
  vrk_CGuiStdNodeEditFile();
  ~vrk_CGuiStdNodeEditFile() override;

 private:
  // Launches the template, or opens (or activates) the editor; CtxInfo is
  // "" when the opening comes from a command.
  bool OpenFile(const vrk_CUtilStr &CtxInfo);
  void UpdateLabel();

  vrk_CUtilStr LaunchTempl;
  vrk_CUtilStr LaunchTemplInfo;
  vrk_CGuiStdNodeEditorDesc EditorDesc;
  vrk_CGuiStdNodeEditorSlot Editor;
};
