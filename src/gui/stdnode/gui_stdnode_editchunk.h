// "node_editchunk": one chunk of a loaded chunk file, edited by an editor
// that the node makes on demand and owns. The node passes its owner's
// queries down to the editor and the editor's reports up to its owner, on
// its own behalf; it renames the chunk through its kind.
#pragma once

#include <memory>

#include "gui/stdnode/gui_stdnode_nodeutil.h"

// What NodeInit read from one parameter chunk, shared by every node made
// from it in one environment: the thousands of elements of one kind in a
// level hold it once.
class vrk_CGuiStdNodeEditChunkCfg : public vrk_CUtilPtrBase {
 public:
  // The configuration read from Param, or the one read from it before while
  // that one is still in use (same chunk, environment and context info).
  // Reading reports what is missing or unknown, so a kind's faulty parameter
  // chunk is reported once, not once per element.
  static vrk_CUtilPtr<vrk_CGuiStdNodeEditChunkCfg> Get(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env,
                                                       vrk_CUtilSnkChunk *FromParam);
  ~vrk_CGuiStdNodeEditChunkCfg() override;

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  vrk_CUtilStr CfgInfo;
  vrk_CGuiStdNodeEditorDesc EditorDesc;

 private:
  vrk_CGuiStdNodeEditChunkCfg() = default;
  // Held, so no other chunk takes its address while this is shared.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
};

class vrk_CGuiStdNodeEditChunk : public vrk_CGuiInterfNode, public vrk_CGuiInterfOwn {
 public:
  static vrk_CGuiStdNodeEditChunk *Create();

  void NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  void NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) override;

  bool DepPreventModify() override;
  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  // The open editor's unsaved state, for the host's unsaved mark.
  bool DepIsDirty() override;
  bool DepUpdateCurrent() override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepSetChunk(vrk_CUtilSnkChunk *NewChunk) override;
  // Labels the item again (a file renamed or marked modified).
  void DepRefresh() override;
  void DepResetDirty() override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;
  void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

  void OwnRefresh() override;
  // The editor asks before it writes: the content before is kept for undo.
  bool OwnWantModify(vrk_CGuiInterfDep *Dep) override;
  void OwnModified(vrk_CGuiInterfDep *Dep) override;
  void OwnMakeDirty(vrk_CGuiInterfDep *Dep) override;
  void OwnSave() override;
  void OwnActivate(vrk_CGuiInterfDep *Dep) override;
  void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name) override;
  vrk_CUtilSnkHistory *OwnGetHistory(vrk_CGuiInterfDep *Dep) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;
  vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep) override;
  vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) override;

 protected:
  vrk_CGuiStdNodeEditChunk();
  // An open editor stays: it lives under the host's arrangement.
  ~vrk_CGuiStdNodeEditChunk() override;

 private:
  void OpenEditor();
  void Rename();
  void UpdateLabel();

  vrk_CGuiInterfEnv *GetEnv() const { return Cfg ? Cfg->EnvRef.Get() : nullptr; }
  vrk_CGuiInterfDep *GetEditor() const { return Edit ? Edit->Editor.Get() : nullptr; }
  bool AskEditor(bool (vrk_CGuiInterfDep::*Query)(), bool Default = true) const {
    return Edit ? Edit->Editor.Ask(Query, Default) : Default;
  }

  // Null until NodeInit.
  vrk_CUtilPtr<vrk_CGuiStdNodeEditChunkCfg> Cfg;
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> OwnRef;
  vrk_CGuiStdNodeBoundItem Bound;
  // What only an edited element needs, made when its editor first opens:
  // a level holds a node per element and edits a few.
  struct Editing {
    vrk_CGuiStdNodeEditorSlot Editor;
    // A copy of the chunk from when the editor last asked to write, until
    // its change is recorded in the file's history.
    vrk_CUtilPtr<vrk_CUtilSnkChunk> BeforeEdit;
  };
  std::unique_ptr<Editing> Edit;
  // Shared with the owner and changed in place, never copied.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
};
