// The editor's window: the project tree with the root nodes, the area where
// editor components open, the message pane and the running-game panel, and
// the desktop habits that drive the nodes.
#pragma once

#include <wx/frame.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/util/gui_util_user.h"
#include "util/ptr/util_eye.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class wxAuiNotebook;
class wxConfigBase;
class wxAuiNotebookEvent;
class wxInfoBar;
class wxNotebook;
class wxSplitterWindow;
class wxListBox;
class wxMenu;
class wxTextCtrl;
class wxTreeEvent;
class vrk_CGuiInterfNode;
class vrk_CGuiUtilTree;
class vrk_CGuiUtilTreeCtrl;
class vrk_CGuiEditorEnv;
class vrk_CGuiEditorMsgPane;
class vrk_CGuiEditorGamePanel;

class vrk_CGuiEditorFrame : public wxFrame {
 public:
  // The commands of the frame's menus (their keys are in BuildMenu) and of
  // the tab menu. Above the ids of modules and of the format submenu.
  enum {
    IdSaveAll = 0x7000,
    IdRefresh,
    IdQuit,
    IdSave,
    IdCloseTab,
    IdCut,
    IdCopy,
    IdPaste,
    IdRename,
    IdDelete,
    IdShowLower,
    IdExpandAll,
    IdCollapseAll,
    IdAbout,
    IdDocs,
    IdTabClose,
    IdTabCloseOthers,
    IdTabCloseAll,
    IdFind,
    IdUndo,
    IdRedo,
    IdOpenFolder,
    IdRecentFirst,
    IdRecentLast = IdRecentFirst + 15,
    IdLast = IdRecentLast
  };
  // What the edit commands do to the selected item: the entry of its
  // context menu with the same meaning.
  // Undo and redo are the file's: the nearest item up from the selection
  // whose menu offers them.
  enum EEdit { EditCut, EditCopy, EditPaste, EditRename, EditDelete, EditUndo, EditRedo };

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
  // Double click or Enter: opens, and shows the children of an item that
  // has them (it never collapses one).
  void ActivateItem(const wxTreeItemId &Item);
  // Edit menu and keys in the tree: runs the entry of the selected item's
  // context menu that does Edit, exactly as choosing it there does; with the
  // keyboard in a text field of an editor, cut, copy and paste are the
  // field's. False (said in the status bar) when the item has no such entry.
  bool EditSelected(EEdit Edit);
  // Drag and drop in the tree. Where Source would go dropped on Target with
  // the pointer at Frac of the target's height (0: its top edge): a list
  // element before or after an element of a list (the upper or lower half;
  // a list that is itself an element takes the middle half), or into a list
  // (at its start, where a paste into it goes); a file into a folder, where
  // its folder offers to rename it. DropNone: no drop there (onto itself,
  // below itself, into its own folder, or where the menus offer no cut and
  // paste or rename); also where the drop would leave everything as it is.
  enum EDrop { DropNone, DropBefore, DropAfter, DropInto };
  EDrop DropPlace(const wxTreeItemId &Source, const wxTreeItemId &Target, double Frac);
  // Drops Source on Target at Where, as the end of a drag does: a list
  // element with the rules of a cut then a paste (Copy, Ctrl held: of a
  // copy then a paste), through the drag's own store so the clipboard stays
  // as it was; a file moved into the folder, both folders showing it at
  // once. False when nothing changed; the info bar says why unless the
  // person cancelled a question.
  bool DropItem(const wxTreeItemId &Source, const wxTreeItemId &Target, EDrop Where, bool Copy);
  // In-place rename: whether the item's menu offers a rename, and the name
  // the rename starts from.
  bool CanRenameInPlace(const wxTreeItemId &Item, wxString &Name);
  // Runs the item's rename with Name as the typed answer.
  bool RenameInPlace(const wxTreeItemId &Item, const wxString &Name);
  // Ctrl+S: the file of the tab in front when the keyboard is in the
  // editor area, else the file of the selected item. The status bar says
  // what happened; false when nothing was saved.
  bool SaveCurrent();
  // F5: the selected item's node reads again.
  void RefreshSelected();
  // Ctrl+Shift+S: every root node saves what is modified; false when one
  // failed. The status bar says what happened.
  bool SaveAll();
  // Tabs. Closing asks a page with unapplied edits first (its own
  // question); false when the person kept it open. Closing several stops at
  // the first that stays.
  bool ClosePage(wxWindow *Page);
  bool CloseOtherPages(wxWindow *Keep);
  bool CloseAllPages();
  // The tab menu of Page (right click on its tab).
  void PopupTabMenu(wxWindow *Page);
  // Closing: true when every root node lets go.
  bool WantClose();
  // Activating a message: the first root node that shows the place answers.
  bool ShowCtxInfo(const vrk_CUtilStr &CtxInfo);
  // A file changed outside: waits for the next idle moment, where each
  // path is passed once to every root node.
  void QueueExtChanged(const vrk_CUtilStr &Path);
  void FlushExtChanged();
  // Opens the project folder Dir in a window of its own (a new editor
  // process, as a desktop opens a second document); false (reported) when
  // the program could not be started.
  bool OpenProject(const vrk_CUtilStr &Dir);
  // The recent projects the File menu offers (the settings' list).
  void SetRecent(const std::vector<std::string> &Dirs);

  // Find in the tree (Ctrl+P): the files of the project whose names hold
  // What (any case), read from the disk, so folders not expanded yet count
  // too; at most MaxFound, as paths from the project folder. While What is
  // not empty the list of them stands in for the tree.
  static constexpr size_t MaxFound = 500;
  void SetFindText(const wxString &What);
  const std::vector<std::string> &GetFound() const { return Found; }
  // Shows the found file at Idx in the tree, expanding (and so reading) the
  // folders on the way, selects it and ends the find; false (said in the
  // status bar) when the tree does not show it.
  bool RevealFound(size_t Idx);
  // The item of the file at Path (absolute), expanding on the way; invalid
  // when the tree does not show it.
  wxTreeItemId RevealPath(const vrk_CUtilStr &Path);
  wxTextCtrl *GetFindBox() const { return FindBox; }

  // What the window remembers of this project between runs: the sashes,
  // the expanded folders, the selected item and the items whose tabs are
  // open (by their names). Cfg may be
  // null.
  void SaveState(wxConfigBase *Cfg);
  void RestoreState(wxConfigBase *Cfg);
  // The settings group of a project: "/Projects/<hash of its folder>", with
  // "Project" naming the folder, "Expanded" the expanded items' paths one a
  // line, "Selected" the selected item's path.
  static wxString StateGroup(const vrk_CUtilStr &ProjectDir);
  // The names from the top item down to Item, joined by '/'.
  wxString ItemPath(const wxTreeItemId &Item);
  // The item the names lead to, expanding on the way; invalid when one is
  // not there.
  wxTreeItemId FindItemPath(const wxString &Path, bool Expand);
  // Whether any node holds modifications that saving would write; asks
  // every node. Idle moments ask only the nodes that reported.
  bool IsDirty();
  // The title with the unsaved mark when IsDirty.
  void UpdateTitle();

  vrk_CGuiUtilTreeCtrl *GetTreeCtrl() const { return TreeCtrl; }
  vrk_CGuiUtilTree *GetTree() const;
  wxAuiNotebook *GetEditorBook() const { return Book; }
  // How long a progress message stays in the status bar (4 s).
  void SetProgressShownMs(int Ms) { ProgressShownMs = Ms; }
  wxInfoBar *GetInfoBar() const { return InfoBar; }
  // Shows the window's latest error over the tree, where the person looks.
  void ShowError(const wxString &Text);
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
  void OnBeginDrag(wxTreeEvent &Event);
  void OnEndDrag(wxTreeEvent &Event);
  void OnDragMotion(wxMouseEvent &Event);
  bool DropFile(vrk_CGuiInterfNode *Source, vrk_CGuiInterfNode *Target, bool Copy);
  // What a refused drop says in the info bar, unless a node said why.
  void TellNotDropped(int ErrorsBefore, const wxString &Why);
  void OnClose(wxCloseEvent &Event);
  void OnFsEvent(wxFileSystemWatcherEvent &Event);
  void OnIdle(wxIdleEvent &Event);
  // The progress beside the status goes this long after the last one came:
  // it tells what is being done, not what was.
  wxTimer ProgressGone;
  int ProgressShownMs = 4000;
  void OnShowCfg(int LogIdx);
  void ShowTitle(bool Dirty);
  void OnLogEntry(int Idx);
  void ShowDocs();
  void ShowAbout();
  void OnBeginLabelEdit(wxTreeEvent &Event);
  void OnEndLabelEdit(wxTreeEvent &Event);
  void OnPageClose(wxAuiNotebookEvent &Event);
  void OnTabRightUp(wxAuiNotebookEvent &Event);
  void OnLowerSize(wxSizeEvent &Event);
  // After a command of Node's menu that took a text (Trace): while an error
  // came after it, the same command asks again from what was typed.
  void AskAgainWhileRefused(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node, vrk_CGuiUtilMenuTrace Trace,
                            int Before);
  // The item of the tab in front when the keyboard is in it (its node is
  // told, and selects its item), else the selected item.
  wxTreeItemId CurrentItem();
  // Runs CmdId on the nearest item up from Item whose menu offers it; false
  // when none does.
  bool RunUpCmd(const wxTreeItemId &Item, int CmdId);
  // Runs the first of CmdIds that the item's context menu offers; false
  // when it offers none.
  bool RunItemCmd(const wxTreeItemId &Item, std::initializer_list<int> CmdIds, const wxString *Typed = nullptr);
  // The number of errors in the log now.
  int ErrorCnt() const;
  // The first error after the first Before that names Typed: the refusal of
  // what was typed, its text in Reason.
  bool RefusalSince(int Before, const wxString &Typed, wxString &Reason) const;
  // The status bar after a save, from the save's own answer.
  void TellSaved(bool Ok, const wxString &What);

  vrk_CGuiEditorEnv *Env;
  vrk_CGuiUtilTreeCtrl *TreeCtrl = nullptr;
  wxInfoBar *InfoBar = nullptr;
  wxSplitterWindow *MainSplit = nullptr;
  wxSplitterWindow *RightSplit = nullptr;
  bool SashPlaced = false;
  wxTextCtrl *FindBox = nullptr;
  wxListBox *FindList = nullptr;
  std::vector<std::string> FileIndex;  // every file's path from the project folder, read when first asked
  std::vector<std::string> FileNames;  // their names in small letters
  bool FileIndexStale = true;
  std::vector<std::string> Found;
  std::vector<std::string> Recent;
  // The item each tab was opened from, to open it again next time.
  std::vector<std::pair<wxWeakRef<wxWindow>, wxString>> PageItems;
  std::vector<wxWindow *> CurPages() const;
  void NoteNewPages(const std::vector<wxWindow *> &Before, const wxTreeItemId &Item);
  wxMenu *RecentMenu = nullptr;
  void ShowFound(bool Show);
  int WantLowerHeight = 0;  // remembered from the last run; 0: a third
  wxAuiNotebook *Book = nullptr;
  wxNotebook *LowerBook = nullptr;
  vrk_CGuiEditorMsgPane *MsgPane = nullptr;
  vrk_CGuiEditorGamePanel *GamePanel = nullptr;
  std::unique_ptr<wxFileSystemWatcher> Watcher;
  std::set<std::string> PendingChanges;
  std::set<std::string> Watched, WantWatched;
  bool FlushQueued = false;
  // The drag under way: its item and node (the node tells whether the item
  // still is what was dragged); Escape cancels it.
  wxTreeItemId DragItem;
  vrk_CUtilEyePtr<vrk_CGuiInterfNode> DragNode;
  bool DragCancelled = false;
  // The last place the pointer was looked at, so a move over one item asks
  // the menus once.
  wxTreeItemId DragOverItem;
  int DragOverBand = -1;
  bool DragOverOk = false;
};
