// "node_snkfile": a file in the engine's chunk-file format. It reads the file
// on first need, lets its root chunk node show and edit the chunk tree,
// tracks modifications, writes the tree back in its format and hands it to
// the running environment on request.
#pragma once

#include "gui/stdnode/gui_stdnode_nodeutil.h"
#include "util/file/util_filestate.h"
#include "util/snk/util_snkhistory.h"

class vrk_CGuiStdNodeSnkFile : public vrk_CGuiInterfNode, public vrk_CGuiInterfOwn {
 public:
  static vrk_CGuiStdNodeSnkFile *Create();

  void NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  void NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) override;

  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  // Modified content in memory: what the host shows as the unsaved mark.
  bool DepIsDirty() override;
  bool DepUpdateCurrent() override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepSetPath(const vrk_CUtilStr &NewPath) override;
  vrk_CUtilStr DepGetPath() override { return Path; }
  void DepResetDirty() override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  bool DepExtChanged(const vrk_CUtilStr &ChangedPath) override;
  void DepGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> DepGetRefChunk(const vrk_CUtilStr &Name) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;
  void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

  void OwnModified(vrk_CGuiInterfDep *Dep) override;
  void OwnMakeDirty(vrk_CGuiInterfDep *Dep) override;
  void OwnSave() override;
  void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name) override;
  void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;
  vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep) override;
  vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) override;
  // The file's history while it has content.
  vrk_CUtilSnkHistory *OwnGetHistory(vrk_CGuiInterfDep *Dep) override;

 protected:
  vrk_CGuiStdNodeSnkFile();
  ~vrk_CGuiStdNodeSnkFile() override;

 private:
  vrk_CUtilMsgHandler *GetMsgHandler() const;
  void LoadIfNeeded();
  void Load();
  bool Save();
  // Reads the file at Path. False: the read was cancelled, or the node was
  // renamed or let go of its item while it ran; nothing is to change.
  bool ReadFile(vrk_CUtilPtr<vrk_CUtilSnkChunk> &NewRoot, int &NewFormat, vrk_CUtilFileState &NewState,
                vrk_CUtilMsgHandler *Handler, bool KeepLayout = true);
  // The title of a read's progress.
  wxString ReadingTitle() const;
  // The content and format in memory are those of the file on disk, which
  // no other program changed since it was read or saved.
  bool IsAsOnDisk();
  bool CloseFile();
  // Keeps the version on disk after a second question: reads it again,
  // dropping the changes here. True when memory and disk agree after.
  bool KeepDiskVersion();
  bool AskSaveModified();
  void UpdateCurrent();
  // Takes back (Back) or does again the last change, after the open editors
  // gave up their unapplied edits.
  void UndoRedo(bool Back);
  // The content is replaced or gone: its history goes with it.
  void SetContent(const vrk_CUtilPtr<vrk_CUtilSnkChunk> &NewChunk);

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> OwnRef;
  vrk_CGuiStdNodeBoundItem Bound;
  // The one child held by count: it shares this node's item, which holds
  // only this node.
  vrk_CUtilPtr<vrk_CGuiInterfNode> RootNode;
  vrk_CUtilStr Path;
  bool Dirty = false;
  int Format = 0;
  // Null while nothing is loaded; set only through SetContent.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  // The changes of this content, for undo and redo.
  vrk_CUtilSnkHistory History;
  bool UpdatePending = false;
  // Set while a successful save resets the modified state, so that the
  // reports this causes schedule no update.
  bool InSave = false;
  // The same while closing drops the content: an update then would read
  // the file again from inside the read that is closing it.
  bool InClose = false;
  // A read runs (a big file's lets the event loop run), and another was
  // asked for meanwhile.
  bool InLoad = false;
  bool LoadAgain = false;
  // Files larger than this are not read (parameter "max_file_size").
  long long MaxFileSize = 1LL << 30;
  // The file on disk as it was last read or saved, and whether another
  // program has changed it since, while this one has unsaved changes.
  vrk_CUtilFileState DiskState;
  bool ChangedOnDisk = false;
};
