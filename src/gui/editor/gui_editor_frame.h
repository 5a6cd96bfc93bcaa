// The editor's window: the project tree with the root nodes, the area where
// editor components open, the message pane and the running-game panel, and
// the desktop habits that drive the nodes.
#pragma once

#include <wx/frame.h>
#include <wx/fswatcher.h>
#include <wx/treebase.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class wxNotebook;
class wxTreeEvent;
class vrk_CGuiInterfNode;
class vrk_CGuiUtilTree;
class vrk_CGuiUtilTreeCtrl;
class vrk_CGuiEditorEnv;
class vrk_CGuiEditorMsgPane;
class vrk_CGuiEditorGamePanel;

class vrk_CGuiEditorFrame : public wxFrame {
 public:
  // The commands of the frame's menu; Ctrl+S, F5 and Ctrl+Q are their
  // accelerators. Above the ids of modules and of the format submenu.
  enum { IdSaveAll = 0x7000, IdRefresh, IdQuit };

  // Env must outlive the frame.
  explicit vrk_CGuiEditorFrame(vrk_CGuiEditorEnv *Env);
  ~vrk_CGuiEditorFrame() override;

  // Makes the configured root nodes through the supplier and binds them
  // under the hidden root; a root that cannot be made is reported and left
  // out. Each is expanded, so its node reads.
  void CreateRoots();
  // Watches for changes made outside: the project folder, and each folder
  // when it is shown (not the whole tree at once); needs a running event
  // loop. False (reported) when the system refuses.
  bool StartWatching();
  // Watches the folder Dir (not below it) from now on, or once watching
  // starts; false when the system refuses.
  bool WatchDir(const vrk_CUtilStr &Dir);
  // The number of folders watched now (for tests).
  int GetWatchedCnt() const { return static_cast<int>(Watched.size()); }

  // What the person's habits do.
  // Right click or the menu key: the node's context menu at Pos (tree
  // client coordinates; wxDefaultPosition: at the item).
  void PopupItemMenu(const wxTreeItemId &Item, const wxPoint &Pos);
  // Double click or Enter.
  void ActivateItem(const wxTreeItemId &Item);
  // F5: the selected item's node reads again.
  void RefreshSelected();
  // Ctrl+S: every root node saves what is modified; false when one failed.
  bool SaveAll();
  // Closing: true when every root node lets go.
  bool WantClose();
  // Activating a message: the first root node that shows the place answers.
  bool ShowCtxInfo(const vrk_CUtilStr &CtxInfo);
  // A file changed outside: waits for the next idle moment, where each
  // path is passed once to every root node.
  void QueueExtChanged(const vrk_CUtilStr &Path);
  void FlushExtChanged();
  // Whether any node holds modifications that saving would write; asks
  // every node. Idle moments ask only the nodes that reported.
  bool IsDirty();
  // The title with the unsaved mark when IsDirty.
  void UpdateTitle();

  vrk_CGuiUtilTreeCtrl *GetTreeCtrl() const { return TreeCtrl; }
  vrk_CGuiUtilTree *GetTree() const;
  wxNotebook *GetEditorBook() const { return Book; }
  vrk_CGuiEditorMsgPane *GetMsgPane() const { return MsgPane; }
  vrk_CGuiEditorGamePanel *GetGamePanel() const { return GamePanel; }
  // The nodes of the items under the hidden root, in order.
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> GetRootNodes();
  vrk_CGuiEditorEnv *GetEnv() const { return Env; }

 private:
  void BuildMenu();
  vrk_CUtilStr Text(const char *Default, const char *Key);
  void OnMenu(wxCommandEvent &Event);
  void OnItemExpanded(wxTreeEvent &Event);
  void OnItemMenu(wxTreeEvent &Event);
  void OnItemActivated(wxTreeEvent &Event);
  void OnTreeKeyDown(wxTreeEvent &Event);
  void OnClose(wxCloseEvent &Event);
  void OnFsEvent(wxFileSystemWatcherEvent &Event);
  void OnIdle(wxIdleEvent &Event);
  void OnShowCfg(int LogIdx);
  void ShowTitle(bool Dirty);

  vrk_CGuiEditorEnv *Env;
  vrk_CGuiUtilTreeCtrl *TreeCtrl = nullptr;
  wxNotebook *Book = nullptr;
  wxNotebook *LowerBook = nullptr;
  vrk_CGuiEditorMsgPane *MsgPane = nullptr;
  vrk_CGuiEditorGamePanel *GamePanel = nullptr;
  std::unique_ptr<wxFileSystemWatcher> Watcher;
  std::set<std::string> PendingChanges;
  std::set<std::string> Watched, WantWatched;
  bool FlushQueued = false;
};
