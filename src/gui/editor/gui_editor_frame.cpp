#include "gui/editor/gui_editor_frame.h"

#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

#include "comp/comp_suppl.h"
#include "gui/editor/gui_editor_env.h"
#include "gui/editor/gui_editor_modules.h"
#include "gui/editor/gui_editor_panes.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_busy.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_tree.h"
#include "sys/sys_version.h"
#include "util/file/util_filesystem.h"
#include "util/launch/util_launch.h"
#include "util/msg/util_msg.h"

namespace {

wxString WxStr(const vrk_CUtilStr &Str) { return vrk_GuiInterfWxStrOfEngStr(Str); }

// Nodes name folders without the trailing delimiter.
vrk_CUtilStr EngPath(const wxString &Path) {
  return vrk_CUtilFilesystem::GetWithoutDelim(vrk_GuiInterfEngStrOfWxStr(Path));
}

}  // namespace

vrk_CGuiEditorFrame::vrk_CGuiEditorFrame(vrk_CGuiEditorEnv *InEnv)
    : wxFrame(nullptr, wxID_ANY, wxString()), Env(InEnv) {
  auto *Split = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
  TreeCtrl =
      new vrk_CGuiUtilTreeCtrl(Split, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT);
  auto *Right = new wxSplitterWindow(Split, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
  Book = new wxNotebook(Right, wxID_ANY);
  LowerBook = new wxNotebook(Right, wxID_ANY);
  MsgPane = new vrk_CGuiEditorMsgPane(LowerBook, &Env->GetLog(),
                                      [this](const vrk_CUtilStr &CtxInfo) { ShowCtxInfo(CtxInfo); });
  GamePanel = new vrk_CGuiEditorGamePanel(LowerBook, &Env->GetGame());
  LowerBook->AddPage(MsgPane, WxStr(Text("Messages", "editor_tab_messages")));
  LowerBook->AddPage(GamePanel, WxStr(Text("Running game", "editor_tab_game")));
  Right->SplitHorizontally(Book, LowerBook, -220);
  Right->SetSashGravity(1.0);
  Right->SetMinimumPaneSize(60);
  Split->SplitVertically(TreeCtrl, Right, 320);
  Split->SetMinimumPaneSize(80);
  CreateStatusBar();
  BuildMenu();
  // Sized by its client area, once the bars are in: sized by its outer size,
  // the window learns the desktop's decorations only when it is first shown
  // and shrinks its content below the notebooks' minimum for a moment.
  SetClientSize(FromDIP(wxSize(1100, 680)));

  vrk_CGuiUtilTree *Tree = TreeCtrl->GetTree();
  Tree->SetEnv(Env);
  Tree->SetOnExpanding([this](const wxTreeItemId &Item) {
    // One action, however many files the node reads for it.
    vrk_CGuiUtilBusy Busy(this, WxStr(Text("Reading", "progress_read")));
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(vrk_CGuiInterfNode::NodeOfTreeItemId(GetTree(), Item));
    if (Node) Node->DepMenuCmd(vrk_GuiInterfCmdRead);
  });
  TreeCtrl->Bind(wxEVT_TREE_ITEM_EXPANDED, &vrk_CGuiEditorFrame::OnItemExpanded, this);
  TreeCtrl->Bind(wxEVT_TREE_ITEM_MENU, &vrk_CGuiEditorFrame::OnItemMenu, this);
  TreeCtrl->Bind(wxEVT_TREE_ITEM_ACTIVATED, &vrk_CGuiEditorFrame::OnItemActivated, this);
  TreeCtrl->Bind(wxEVT_TREE_KEY_DOWN, &vrk_CGuiEditorFrame::OnTreeKeyDown, this);
  Bind(wxEVT_CLOSE_WINDOW, &vrk_CGuiEditorFrame::OnClose, this);
  Bind(wxEVT_FSWATCHER, &vrk_CGuiEditorFrame::OnFsEvent, this);
  Bind(wxEVT_IDLE, &vrk_CGuiEditorFrame::OnIdle, this);
  Bind(wxEVT_MENU, &vrk_CGuiEditorFrame::OnMenu, this, IdSaveAll, IdQuit);

  Env->SetEditorBook(Book);
  Env->GetLog().SetListener([this](int) { MsgPane->SyncWithLog(); });
  Env->SetOnShowCfg([this](int LogIdx) { OnShowCfg(LogIdx); });
  Env->SetOnWatchDir([this](const vrk_CUtilStr &Dir) { WatchDir(Dir); });
  Env->GetGame().SetOnHand([this](const vrk_CUtilStr &ResName) { GamePanel->ShowRes(ResName); });
  UpdateTitle();
}

vrk_CGuiEditorFrame::~vrk_CGuiEditorFrame() {
  Watcher.reset();
  Env->GetLog().SetListener(nullptr);
  Env->SetOnShowCfg(nullptr);
  Env->SetOnWatchDir(nullptr);
  Env->GetGame().SetOnHand(nullptr);
  Env->SetEditorBook(nullptr);
  // Editors first, while the nodes that own them are there; then the nodes,
  // while the tree object is.
  Book->DeleteAllPages();
  TreeCtrl->GetTree()->SetOnExpanding(nullptr);
  TreeCtrl->DeleteAllItems();
}

vrk_CGuiUtilTree *vrk_CGuiEditorFrame::GetTree() const { return TreeCtrl->GetTree(); }

vrk_CUtilStr vrk_CGuiEditorFrame::Text(const char *Default, const char *Key) { return Env->EnvGetText(Default, Key); }

void vrk_CGuiEditorFrame::BuildMenu() {
  auto *FileMenu = new wxMenu;
  FileMenu->Append(IdSaveAll, WxStr(Text("Save all", "editor_menu_save_all")) + "\tCtrl+S");
  FileMenu->Append(IdRefresh, WxStr(Text("Refresh", "editor_menu_refresh")) + "\tF5");
  FileMenu->AppendSeparator();
  FileMenu->Append(IdQuit, WxStr(Text("Quit", "editor_menu_quit")) + "\tCtrl+Q");
  auto *Bar = new wxMenuBar;
  Bar->Append(FileMenu, WxStr(Text("File", "editor_menu_file")));
  SetMenuBar(Bar);
}

void vrk_CGuiEditorFrame::CreateRoots() {
  vrk_CGuiUtilTree *Tree = GetTree();
  wxTreeItemId Root = Tree->GetRootId();
  for (const vrk_CGuiEditorRootCfg &RootCfg : Env->GetCfg().Roots) {
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node = vrk_CompSupplObjAs<vrk_CGuiInterfNode>(
        Env->EnvGetMsgHandler(), RootCfg.Info, Env->EnvGetSuppl(), RootCfg.Ident, vrk_SysCompVersion);
    if (!Node) continue;
    Node->NodeInit(RootCfg.Info, Env, RootCfg.Param.Get());
    wxTreeItemId Item = Tree->TreeInsertChildAt(Root, Tree->TreeGetChildCnt(Root));
    Node->NodeAttachItem(Tree, Item);
    vrk_CGuiInterfNode::NodeAssign(Tree, Item, Node.Get());
    Node->DepSetOwn(nullptr);
    Node->DepSetPath(vrk_GuiEditorAbsPath(Env->GetProjectDir(), RootCfg.Path));
    if (TreeCtrl->ItemHasChildren(Item)) TreeCtrl->Expand(Item);
  }
  UpdateTitle();
}

bool vrk_CGuiEditorFrame::StartWatching() {
  if (Watcher) return true;
  Watcher = std::make_unique<wxFileSystemWatcher>();
  Watcher->SetOwner(this);
  // The folders that are shown, each when it is: watching a whole large
  // project at start costs a second before the window answers.
  if (WatchDir(Env->GetProjectDir())) {
    std::set<std::string> Shown;
    Shown.swap(WantWatched);
    for (const std::string &Dir : Shown) WatchDir(vrk_CUtilStr(Dir));
    return true;
  }
  vrk_UtilMsgReport(Env->EnvGetMsgHandler(), vrk_CUtilMsg::KindWarning, "gui/editor/gui_editor_frame.no_watch",
                    "Changes made outside the editor in \"[1]\" are not seen: the system refuses to watch it.", "",
                    {Env->GetProjectDir()});
  Watcher.reset();
  return false;
}

bool vrk_CGuiEditorFrame::WatchDir(const vrk_CUtilStr &Dir) {
  if (Watched.count(Dir.Std()) != 0) return true;
  // Shown before the watcher runs (the main loop starts it): watched then.
  if (!Watcher) {
    WantWatched.insert(Dir.Std());
    return true;
  }
  wxLogNull NoLog;
  if (!Watcher->Add(wxFileName::DirName(WxStr(Dir)),
                    wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY))
    return false;
  Watched.insert(Dir.Std());
  return true;
}

std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> vrk_CGuiEditorFrame::GetRootNodes() {
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfNode>> Nodes;
  vrk_CGuiUtilTree *Tree = GetTree();
  wxTreeItemId Root = Tree->GetRootId();
  for (wxTreeItemId Item = Tree->TreeGetFirstChild(Root); Item.IsOk(); Item = Tree->TreeGetNextSibling(Item))
    if (vrk_CGuiInterfNode *Node = Tree->TreeGetNode(Item)) Nodes.emplace_back(Node);
  return Nodes;
}

void vrk_CGuiEditorFrame::PopupItemMenu(const wxTreeItemId &Item, const wxPoint &Pos) {
  vrk_CGuiUtilTree *Tree = GetTree();
  // Held for the call: a command of the menu may let the item go.
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(Tree->TreeGetNode(Item));
  if (!Node) return;
  Tree->TreeSelectItem(Item);
  wxPoint At = Pos;
  if (At == wxDefaultPosition) {
    wxRect Rect;
    At = TreeCtrl->GetBoundingRect(Item, Rect, true) ? Rect.GetBottomLeft() : wxPoint(0, 0);
  }
  Node->DepCtxMenu(At);
}

void vrk_CGuiEditorFrame::ActivateItem(const wxTreeItemId &Item) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(GetTree()->TreeGetNode(Item));
  if (Node) Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
}

void vrk_CGuiEditorFrame::RefreshSelected() {
  wxTreeItemId Item = TreeCtrl->GetSelection();
  if (!Item.IsOk()) return;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(GetTree()->TreeGetNode(Item));
  if (Node) Node->DepMenuCmd(vrk_GuiInterfCmdRead);
}

bool vrk_CGuiEditorFrame::SaveAll() {
  bool Ok = true;
  // Every root saves, also after one failed: each reports its own failure.
  for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &Node : GetRootNodes())
    if (!Node->DepSaveDirty()) Ok = false;
  UpdateTitle();
  return Ok;
}

bool vrk_CGuiEditorFrame::WantClose() {
  for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &Node : GetRootNodes())
    if (!Node->DepWantClose()) return false;
  return true;
}

bool vrk_CGuiEditorFrame::ShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &Node : GetRootNodes())
    if (Node->DepShowCtxInfo(CtxInfo)) return true;
  SetStatusText(WxStr(Text("Nothing in the tree shows", "editor_status_not_shown")) + " " + WxStr(CtxInfo));
  return false;
}

void vrk_CGuiEditorFrame::QueueExtChanged(const vrk_CUtilStr &Path) {
  PendingChanges.insert(Path.Std());
  if (FlushQueued) return;
  FlushQueued = true;
  CallAfter([this] { FlushExtChanged(); });
}

void vrk_CGuiEditorFrame::FlushExtChanged() {
  FlushQueued = false;
  std::set<std::string> Paths;
  Paths.swap(PendingChanges);
  for (const std::string &Path : Paths)
    for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &Node : GetRootNodes()) Node->DepExtChanged(Path);
  ShowTitle(GetTree()->IsAnyDirty());
}

bool vrk_CGuiEditorFrame::IsDirty() { return GetTree()->IsAnyDirty(true); }

void vrk_CGuiEditorFrame::UpdateTitle() { ShowTitle(IsDirty()); }

void vrk_CGuiEditorFrame::ShowTitle(bool Dirty) {
  vrk_CUtilStr Title = Text("korvex editor", "editor_title") + " - " + Env->GetProjectDir();
  wxString New = WxStr(vrk_CGuiUtilDecor::CalcDirty(Title, Dirty));
  if (GetTitle() != New) SetTitle(New);
}

void vrk_CGuiEditorFrame::OnMenu(wxCommandEvent &Event) {
  switch (Event.GetId()) {
    case IdSaveAll:
      SaveAll();
      return;
    case IdRefresh:
      RefreshSelected();
      return;
    case IdQuit:
      Close();
      return;
    default:
      Event.Skip();
  }
}

void vrk_CGuiEditorFrame::OnItemExpanded(wxTreeEvent &Event) {
  Event.Skip();
  // Children a node made while its item was expanding were still unseen, so
  // the control kept their labels and icons waiting: now they are seen.
  vrk_CGuiUtilTree *Tree = GetTree();
  for (wxTreeItemId Child = Tree->TreeGetFirstChild(Event.GetItem()); Child.IsOk();
       Child = Tree->TreeGetNextSibling(Child)) {
    TreeCtrl->SetItemText(Child, TreeCtrl->GetItemText(Child));
    TreeCtrl->SetItemImage(Child, TreeCtrl->GetItemImage(Child));
  }
}

void vrk_CGuiEditorFrame::OnItemMenu(wxTreeEvent &Event) {
  wxPoint Pos = Event.GetPoint();
  PopupItemMenu(Event.GetItem(), Pos);
}

void vrk_CGuiEditorFrame::OnItemActivated(wxTreeEvent &Event) {
  wxTreeItemId Item = Event.GetItem();
  ActivateItem(Item);
  // An item with children also opens or closes, as a person expects.
  if (Item.IsOk() && TreeCtrl->ItemHasChildren(Item)) Event.Skip();
}

void vrk_CGuiEditorFrame::OnTreeKeyDown(wxTreeEvent &Event) {
  const wxKeyEvent &Key = Event.GetKeyEvent();
  int Code = Key.GetKeyCode();
  if (Code == WXK_MENU || (Code == WXK_F10 && Key.GetModifiers() == wxMOD_SHIFT)) {
    wxTreeItemId Item = TreeCtrl->GetSelection();
    if (Item.IsOk()) PopupItemMenu(Item, wxDefaultPosition);
    return;
  }
  if (Code == WXK_F5 && Key.GetModifiers() == wxMOD_NONE) {
    RefreshSelected();
    return;
  }
  Event.Skip();
}

void vrk_CGuiEditorFrame::OnClose(wxCloseEvent &Event) {
  if (Event.CanVeto() && !WantClose()) {
    Event.Veto();
    return;
  }
  Destroy();
}

void vrk_CGuiEditorFrame::OnFsEvent(wxFileSystemWatcherEvent &Event) {
  int Kind = Event.GetChangeType();
  if ((Kind & (wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY)) == 0) return;
  wxString Path = Event.GetPath().GetFullPath();
  QueueExtChanged(EngPath(Path));
  if (Kind & wxFSW_EVENT_RENAME) QueueExtChanged(EngPath(Event.GetNewPath().GetFullPath()));
  // A folder that went is watched again if it comes back and is shown.
  if (Kind & (wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME)) Watched.erase(EngPath(Path).Std());
}

void vrk_CGuiEditorFrame::OnIdle(wxIdleEvent &Event) {
  // From what the nodes reported since: an idle moment costs what changed,
  // not the size of the tree.
  ShowTitle(GetTree()->IsAnyDirty());
  // Programs started from the editor that have ended go, and a failed one
  // is named in the message pane.
  vrk_CUtilLaunchWork::ReapFinished(Env->EnvGetMsgHandler());
  Event.Skip();
}

void vrk_CGuiEditorFrame::OnShowCfg(int LogIdx) {
  LowerBook->SetSelection(0);
  MsgPane->SelectEntry(LogIdx);
}
