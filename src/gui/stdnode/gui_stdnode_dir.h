// "node_dir": a directory on disk, and the configuration its tree of
// directory nodes shares.
#pragma once

#include <wx/menu.h>

#include <functional>
#include <vector>

#include "gui/stdnode/gui_stdnode_nodeutil.h"

// What a directory node and all its subdirectory nodes share: the
// environment, the kind component, the file pattern and the directory icon.
class vrk_CGuiStdNodeDirCfg : public vrk_CUtilPtrBase {
 public:
  static vrk_CGuiStdNodeDirCfg *Create();
  ~vrk_CGuiStdNodeDirCfg() override;

  // Reads the parameter chunk and makes the kind component; once per object.
  void Init(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param);
  // The kind that takes the file, or null. The kind component keeps it alive.
  vrk_CGuiInterfIlk *GetFileIlk(const vrk_CUtilStr &Path);
  // The submenu of the kinds that can create (Creatable) or be selected for a file.
  void AppendIlkMenu(wxMenu *Menu, int FirstCmdId, const vrk_CUtilStr &Title, bool Creatable);
  void SelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems);

  vrk_CGuiInterfEnv *GetEnv() const { return EnvRef.Get(); }
  vrk_CGuiInterfIlk *GetIlk() const { return Ilk.Get(); }
  const vrk_CUtilStr &GetFilePat() const { return FilePat; }
  const vrk_CUtilStr &GetFilePatInfo() const { return FilePatInfo; }
  const vrk_CUtilStr &GetIcon() const { return Icon; }
  const vrk_CUtilStr &GetIconInfo() const { return IconInfo; }

 private:
  vrk_CGuiStdNodeDirCfg();

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  vrk_CUtilStr FilePat;
  vrk_CUtilStr FilePatInfo;
  vrk_CUtilStr Icon;
  vrk_CUtilStr IconInfo;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;
};

// The directory node. Its child items are the directory's entries that
// match the shared file pattern, in ascending name order: subdirectories as
// directory nodes sharing the configuration, files as nodes of their kinds
// (or items without a node when no kind takes them). It owns the nodes of
// its child items.
class vrk_CGuiStdNodeDir : public vrk_CGuiInterfNode, public vrk_CGuiInterfOwn {
 public:
  // A node without configuration: NodeInit must come first.
  static vrk_CGuiStdNodeDir *Create();
  // A subdirectory node sharing Cfg; it skips NodeInit.
  static vrk_CGuiStdNodeDir *Create(vrk_CGuiStdNodeDirCfg *Cfg);

  void NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  void NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) override;

  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  bool DepUpdateCurrent() override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepSetPath(const vrk_CUtilStr &NewPath) override;
  vrk_CUtilStr DepGetPath() override { return Path; }
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  bool DepExtChanged(const vrk_CUtilStr &ChangedPath) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;
  void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

  void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name) override;
  void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;
  vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep) override;

 protected:
  explicit vrk_CGuiStdNodeDir(vrk_CGuiStdNodeDirCfg *SharedCfg);
  ~vrk_CGuiStdNodeDir() override;

 private:
  vrk_CGuiInterfEnv *GetEnv() const;
  vrk_CUtilMsgHandler *GetMsgHandler() const;
  vrk_CUtilStr GetChildPath(int Idx) const;

  struct DirEntry {
    vrk_CUtilStr Name;
    int Kind;  // vrk_CUtilFilesystem::EntryDir or EntryFile
  };
  // Brings the child items in line with the directory on disk: one sort of
  // the entries and one merge with the children, whatever changed.
  void Refresh();
  // The children of the entries (in ascending order, none shown yet) at their
  // places. False when the person cancelled the first reading of the folder:
  // it is left unread then.
  bool CreateChildren(std::vector<DirEntry> &NewEntries);
  // The children of the names (ascending) that agree to go, until one refuses.
  void RemoveChildren(const std::vector<vrk_CUtilStr> &LeftOver);
  // The same for the one entry Name: its item made, removed or kept.
  void RefreshEntry(const vrk_CUtilStr &Name);
  int FindInsertIdx(const vrk_CUtilStr &Name) const;
  void CreateChild(int Idx, const vrk_CUtilStr &Name);
  // The same for an entry whose kind (vrk_CUtilFilesystem::EntryDir or
  // EntryFile) is known already.
  void CreateChild(int Idx, const vrk_CUtilStr &Name, int Kind);
  void CreateFileChild(int Idx, const vrk_CUtilStr &Name, vrk_CGuiInterfIlk *Ilk);
  void InsertChild(int Idx, const vrk_CUtilStr &Name, vrk_CGuiInterfIlk *Ilk, vrk_CGuiInterfNode *Node);
  // A child item at Idx showing Name.
  wxTreeItemId InsertItemAt(vrk_CGuiInterfTree *Tree, int Idx, const vrk_CUtilStr &Name);
  // False when the child refused to close; true when removed or not there.
  // The child is asked first unless Ask is false (it was asked already); it
  // is found again by its name after the question.
  // RemovedAt, when given, learns the index the child had.
  bool RemoveChildByName(const vrk_CUtilStr &Name, bool Ask = true, int *RemovedAt = nullptr);
  int FindChildByName(const vrk_CUtilStr &Name) const;
  // Whether ChildNames is still in ascending order (a rename may break it).
  void UpdateSortedAt(int Idx);

  void CollectTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray, bool Recursive);
  void CollectChildTargets(int Idx, vrk_CUtilArray<vrk_CUtilStr> &TargetArray);
  // For each target: its file's path, a progress message with it, then Act.
  void ForEachTargetPath(const vrk_CUtilArray<vrk_CUtilStr> &TargetArray, const char *Code, const char *Text,
                         const std::function<void(const vrk_CUtilStr &)> &Act);
  void ClearTargets(const vrk_CUtilArray<vrk_CUtilStr> &TargetArray);
  void MakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray);
  void UpdateTargets(const vrk_CUtilArray<vrk_CUtilStr> &TargetArray);
  void RunTargetCmd(int CmdId, vrk_CUtilArray<vrk_CUtilStr> &TargetArray);

  void ForwardCmd(int CmdId);
  // Refreshes this folder and every folder below it, each one once.
  void RefreshDown();
  // The kind at Idx of the kind component's kinds, or null.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> GetSubIlk(int Idx);
  // False (with an error report) unless Name names one entry of this directory.
  bool CheckEntryName(const vrk_CUtilStr &Name);
  void NewFile(vrk_CGuiInterfIlk *Ilk);
  // The commands on a child take its name: after each dialog or question
  // the child is found again by it, and a child gone meanwhile is reported.
  void RenameChild(const vrk_CUtilStr &Name);
  // Moves the child into the folder DestDir (the rename of a drag): the
  // child is asked as a close asks (its unsaved edits), an entry of that
  // name there is never replaced, and the item goes once the file did.
  // Into this folder, or a folder into itself or below it: nothing.
  void MoveChild(const vrk_CUtilStr &Name, const vrk_CUtilStr &DestDir);
  void DeleteChild(const vrk_CUtilStr &Name);
  void SetChildIlk(const vrk_CUtilStr &Name, vrk_CGuiInterfIlk *Ilk);
  void DetectChildIlk(const vrk_CUtilStr &Name);
  // The child Name went while the person answered; nothing was done.
  void GoneReport(const vrk_CUtilStr &Name);

  vrk_CUtilPtr<vrk_CGuiStdNodeDirCfg> Cfg;
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> OwnRef;
  vrk_CGuiStdNodeBoundItem Bound;
  vrk_CUtilStr Path;
  vrk_CUtilArray<vrk_CUtilStr> ChildNames;
  vrk_CUtilPtrArray<vrk_CGuiInterfIlk> ChildIlks;
  bool ChildNamesSorted = true;
};
