#include "gui/editor/gui_editor_frame.h"

#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/cursor.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>

#include "comp/comp_suppl.h"
#include "gui/editor/gui_editor_env.h"
#include "gui/editor/gui_editor_modules.h"
#include "gui/editor/gui_editor_panes.h"
#include "gui/editor/gui_editor_paths.h"
#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_tree.h"
#include "gui/util/gui_util_user.h"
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
  auto *Main = new wxPanel(this);
  InfoBar = new wxInfoBar(Main);
  MainSplit = new wxSplitterWindow(Main, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
  auto *Left = new wxPanel(MainSplit);
  FindBox = new wxTextCtrl(Left, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
  FindBox->SetHint(WxStr(Text("Find in tree (Ctrl+P)", "editor_find_hint")));
  TreeCtrl = new vrk_CGuiUtilTreeCtrl(Left, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_EDIT_LABELS);
  FindList = new wxListBox(Left, wxID_ANY);
  FindList->Hide();
  auto *LeftSizer = new wxBoxSizer(wxVERTICAL);
  LeftSizer->Add(FindBox, 0, wxEXPAND | wxALL, 2);
  LeftSizer->Add(TreeCtrl, 1, wxEXPAND);
  LeftSizer->Add(FindList, 1, wxEXPAND);
  Left->SetSizer(LeftSizer);
  RightSplit = new wxSplitterWindow(MainSplit, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
  Book = new wxAuiNotebook(RightSplit, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ALL_TABS |
                               wxAUI_NB_MIDDLE_CLICK_CLOSE | wxAUI_NB_WINDOWLIST_BUTTON);
  LowerBook = new wxNotebook(RightSplit, wxID_ANY);
  MsgPane = new vrk_CGuiEditorMsgPane(LowerBook, &Env->GetLog(),
                                      [this](const vrk_CUtilStr &CtxInfo) { ShowCtxInfo(CtxInfo); });
  GamePanel = new vrk_CGuiEditorGamePanel(LowerBook, &Env->GetGame());
  LowerBook->AddPage(MsgPane, WxStr(Text("Messages", "editor_tab_messages")));
  LowerBook->AddPage(GamePanel, WxStr(Text("Running game", "editor_tab_game")));
  RightSplit->SplitHorizontally(Book, LowerBook);
  // Growing the window grows the editors; the messages keep their height.
  RightSplit->SetSashGravity(1.0);
  RightSplit->SetMinimumPaneSize(60);
  MainSplit->SplitVertically(Left, RightSplit, FromDIP(320));
  MainSplit->SetMinimumPaneSize(80);
  auto *Sizer = new wxBoxSizer(wxVERTICAL);
  Sizer->Add(InfoBar, 0, wxEXPAND);
  Sizer->Add(MainSplit, 1, wxEXPAND);
  Main->SetSizer(Sizer);
  // What the person's last command did, and the progress of the work.
  CreateStatusBar(2);
  int Widths[] = {-3, -2};
  GetStatusBar()->SetStatusWidths(2, Widths);
  BuildMenu();
  SetRecent({});
  // Sized by its client area, once the bars are in: sized by its outer size,
  // the window learns the desktop's decorations only when it is first shown
  // and shrinks its content below the notebooks' minimum for a moment.
  SetClientSize(FromDIP(wxSize(1100, 680)));
  Layout();
  RightSplit->Bind(wxEVT_SIZE, &vrk_CGuiEditorFrame::OnLowerSize, this);

  vrk_CGuiUtilTree *Tree = TreeCtrl->GetTree();
  Tree->SetEnv(Env);
  Tree->SetOnExpanding([this](const wxTreeItemId &Item) {
    // The tree holds the expand as one action, however many files the node
    // reads for it.
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(vrk_CGuiInterfNode::NodeOfTreeItemId(GetTree(), Item));
    if (Node) Node->DepMenuCmd(vrk_GuiInterfCmdRead);
  });
  TreeCtrl->Bind(wxEVT_TREE_ITEM_EXPANDED, &vrk_CGuiEditorFrame::OnItemExpanded, this);
  TreeCtrl->Bind(wxEVT_TREE_ITEM_MENU, &vrk_CGuiEditorFrame::OnItemMenu, this);
  TreeCtrl->Bind(wxEVT_TREE_ITEM_ACTIVATED, &vrk_CGuiEditorFrame::OnItemActivated, this);
  TreeCtrl->Bind(wxEVT_TREE_KEY_DOWN, &vrk_CGuiEditorFrame::OnTreeKeyDown, this);
  TreeCtrl->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &vrk_CGuiEditorFrame::OnBeginLabelEdit, this);
  TreeCtrl->Bind(wxEVT_TREE_END_LABEL_EDIT, &vrk_CGuiEditorFrame::OnEndLabelEdit, this);
  TreeCtrl->Bind(wxEVT_TREE_BEGIN_DRAG, &vrk_CGuiEditorFrame::OnBeginDrag, this);
  TreeCtrl->Bind(wxEVT_TREE_END_DRAG, &vrk_CGuiEditorFrame::OnEndDrag, this);
  TreeCtrl->Bind(wxEVT_MOTION, &vrk_CGuiEditorFrame::OnDragMotion, this);
  // Before the control's own keys, which it does not send while it drags.
  TreeCtrl->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent &Key) {
    if (Key.GetKeyCode() != WXK_ESCAPE || !DragItem.IsOk()) {
      Key.Skip();
      return;
    }
    // The drag ends where the button is let go, and drops nothing.
    DragCancelled = true;
    TreeCtrl->SetCursor(wxCursor(wxCURSOR_NO_ENTRY));
  });
  FindBox->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { SetFindText(FindBox->GetValue()); });
  FindBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) {
    int Sel = FindList->GetSelection();
    if (!Found.empty()) RevealFound(Sel == wxNOT_FOUND ? 0 : static_cast<size_t>(Sel));
  });
  FindBox->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &Key) {
    int Code = Key.GetKeyCode();
    // Escape leaves the find; the arrows move in the list without leaving the box.
    if (Code == WXK_ESCAPE) {
      FindBox->Clear();
      TreeCtrl->SetFocus();
      return;
    }
    if ((Code == WXK_DOWN || Code == WXK_UP) && FindList->IsShown() && FindList->GetCount() > 0) {
      int Sel = FindList->GetSelection();
      int Last = static_cast<int>(FindList->GetCount()) - 1;
      Sel = Code == WXK_DOWN ? std::min(Sel + 1, Last) : std::max(Sel - 1, 0);
      FindList->SetSelection(Sel);
      return;
    }
    Key.Skip();
  });
  FindList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent &Event) {
    if (Event.GetSelection() >= 0) RevealFound(static_cast<size_t>(Event.GetSelection()));
  });
  Book->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &vrk_CGuiEditorFrame::OnPageClose, this);
  Book->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &vrk_CGuiEditorFrame::OnTabRightUp, this);
  Bind(wxEVT_CLOSE_WINDOW, &vrk_CGuiEditorFrame::OnClose, this);
  Bind(wxEVT_FSWATCHER, &vrk_CGuiEditorFrame::OnFsEvent, this);
  Bind(wxEVT_IDLE, &vrk_CGuiEditorFrame::OnIdle, this);
  ProgressGone.SetOwner(this);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent &) { SetStatusText(wxString(), 1); }, ProgressGone.GetId());
  Bind(wxEVT_MENU, &vrk_CGuiEditorFrame::OnMenu, this, IdSaveAll, IdLast);

  Env->SetEditorBook(Book);
  Env->GetLog().SetListener([this](int Idx) { OnLogEntry(Idx); });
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
  auto Entry = [this](wxMenu *Menu, int Id, const char *Default, const char *Key, const char *Accel) {
    wxString Label = WxStr(Text(Default, Key));
    if (Accel != nullptr) Label += wxString("\t") + Accel;
    Menu->Append(Id, Label);
  };
  auto *FileMenu = new wxMenu;
  Entry(FileMenu, IdOpenFolder, "Open folder...", "editor_menu_open_folder", "Ctrl+O");
  RecentMenu = new wxMenu;
  FileMenu->AppendSubMenu(RecentMenu, WxStr(Text("Open recent", "editor_menu_open_recent")));
  FileMenu->AppendSeparator();
  Entry(FileMenu, IdSave, "Save", "editor_menu_save", "Ctrl+S");
  Entry(FileMenu, IdSaveAll, "Save all", "editor_menu_save_all", "Ctrl+Shift+S");
  FileMenu->AppendSeparator();
  Entry(FileMenu, IdCloseTab, "Close tab", "editor_menu_close_tab", "Ctrl+W");
  FileMenu->AppendSeparator();
  Entry(FileMenu, IdQuit, "Quit", "editor_menu_quit", "Ctrl+Q");
  // The keys of the edit menu are the tree's own: the tree and a text field
  // get them first, the menu only when neither takes them.
  auto *EditMenu = new wxMenu;
  Entry(EditMenu, IdUndo, "Undo", "editor_menu_undo", "Ctrl+Z");
  Entry(EditMenu, IdRedo, "Redo", "editor_menu_redo", "Ctrl+Shift+Z");
  EditMenu->AppendSeparator();
  Entry(EditMenu, IdCut, "Cut", "editor_menu_cut", "Ctrl+X");
  Entry(EditMenu, IdCopy, "Copy", "editor_menu_copy", "Ctrl+C");
  Entry(EditMenu, IdPaste, "Paste", "editor_menu_paste", "Ctrl+V");
  EditMenu->AppendSeparator();
  Entry(EditMenu, IdRename, "Rename", "editor_menu_rename", "F2");
  Entry(EditMenu, IdDelete, "Delete", "editor_menu_delete", "Del");
  auto *ViewMenu = new wxMenu;
  ViewMenu->AppendCheckItem(IdShowLower, WxStr(Text("Messages and running game", "editor_menu_show_lower")));
  ViewMenu->Check(IdShowLower, true);
  ViewMenu->AppendSeparator();
  Entry(ViewMenu, IdExpandAll, "Expand all", "editor_menu_expand_all", nullptr);
  Entry(ViewMenu, IdCollapseAll, "Collapse all", "editor_menu_collapse_all", nullptr);
  Entry(ViewMenu, IdRefresh, "Refresh", "editor_menu_refresh", "F5");
  Entry(ViewMenu, IdFind, "Find in tree", "editor_menu_find", "Ctrl+P");
  auto *HelpMenu = new wxMenu;
  Entry(HelpMenu, IdDocs, "Documentation", "editor_menu_docs", "F1");
  Entry(HelpMenu, IdAbout, "About", "editor_menu_about", nullptr);
  auto *Bar = new wxMenuBar;
  Bar->Append(FileMenu, WxStr(Text("&File", "editor_menu_file")));
  Bar->Append(EditMenu, WxStr(Text("&Edit", "editor_menu_edit")));
  Bar->Append(ViewMenu, WxStr(Text("&View", "editor_menu_view")));
  Bar->Append(HelpMenu, WxStr(Text("&Help", "editor_menu_help")));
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
  // The keyboard has a place from the start.
  wxTreeItemId First = Tree->TreeGetFirstChild(Tree->GetRootId());
  if (First.IsOk() && !TreeCtrl->GetSelection().IsOk()) {
    Tree->TreeSelectItem(First);
    // The arrow keys move from the selection, not from the hidden root.
    TreeCtrl->SetFocusedItem(First);
  }
  TreeCtrl->SetFocus();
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
  int Before = ErrorCnt();
  std::vector<wxWindow *> Pages = CurPages();
  vrk_CGuiUtilMenuTrace Trace;
  vrk_GuiUtilTraceMenu([&] { Node->DepCtxMenu(At); }, Trace);
  NoteNewPages(Pages, Item);
  AskAgainWhileRefused(Item, Node.Get(), Trace, Before);
}

void vrk_CGuiEditorFrame::AskAgainWhileRefused(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node,
                                               vrk_CGuiUtilMenuTrace Trace, int Before) {
  // A name (or any text) the command refused: asked again from what was
  // typed, with the reason, until it is taken or the person cancels. A
  // refusal names what it refused; other errors meanwhile (the running
  // game's update, say) are no refusal and ask nothing.
  wxString Reason;
  while (Trace.TextOk && Trace.CmdId != wxID_NONE && RefusalSince(Before, Trace.Text, Reason)) {
    // The question ran the event loop: the item must still be the node's.
    if (GetTree()->TreeGetNode(Item) != Node) return;
    Before = ErrorCnt();
    vrk_CGuiUtilMenuTrace Next;
    wxRect Rect;
    wxPoint At = TreeCtrl->GetBoundingRect(Item, Rect, true) ? Rect.GetBottomLeft() : wxPoint(0, 0);
    if (!vrk_GuiUtilRetryMenuCmd([&] { Node->DepCtxMenu(At); }, Trace.CmdId, Trace.Text, Reason, Next)) return;
    Trace = Next;
  }
}

std::vector<wxWindow *> vrk_CGuiEditorFrame::CurPages() const {
  std::vector<wxWindow *> Pages;
  for (size_t I = 0; I < Book->GetPageCount(); ++I) Pages.push_back(Book->GetPage(I));
  return Pages;
}

void vrk_CGuiEditorFrame::NoteNewPages(const std::vector<wxWindow *> &Before, const wxTreeItemId &Item) {
  if (!Item.IsOk() || GetTree()->TreeGetNode(Item) == nullptr) return;
  for (wxWindow *Page : CurPages())
    if (std::find(Before.begin(), Before.end(), Page) == Before.end()) PageItems.emplace_back(Page, ItemPath(Item));
}

void vrk_CGuiEditorFrame::ActivateItem(const wxTreeItemId &Item) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(GetTree()->TreeGetNode(Item));
  if (!Node) return;
  std::vector<wxWindow *> Before = CurPages();
  Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
  NoteNewPages(Before, Item);
  // What opened gets the keyboard, as a document a person opens does.
  if (CurPages() != Before)
    if (wxWindow *Page = Book->GetCurrentPage()) Page->SetFocus();
  // Opening may have let the item go, or given it its children.
  if (GetTree()->TreeGetNode(Item) != Node.Get()) return;
  if (TreeCtrl->ItemHasChildren(Item) && !TreeCtrl->IsExpanded(Item)) TreeCtrl->Expand(Item);
}

bool vrk_CGuiEditorFrame::RunItemCmd(const wxTreeItemId &Item, std::initializer_list<int> CmdIds,
                                     const wxString *Typed) {
  vrk_CGuiUtilTree *Tree = GetTree();
  // Held for the call: the command may let the item go.
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(Tree->TreeGetNode(Item));
  if (!Node) return false;
  wxPoint At(0, 0);
  wxRect Rect;
  if (TreeCtrl->GetBoundingRect(Item, Rect, true)) At = Rect.GetBottomLeft();
  for (int CmdId : CmdIds) {
    // Only the first menu is looked at; an entry that is not there runs nothing.
    int Before = ErrorCnt();
    vrk_CGuiUtilMenuTrace Trace;
    if (vrk_GuiUtilChooseMenuCmd([&] { Node->DepCtxMenu(At); }, CmdId, Typed, &Trace)) {
      AskAgainWhileRefused(Item, Node.Get(), Trace, Before);
      return true;
    }
    // Looking ran nobody's command, but the node may have let its item go.
    if (Tree->TreeGetNode(Item) != Node.Get()) return false;
  }
  return false;
}

bool vrk_CGuiEditorFrame::EditSelected(EEdit Edit) {
  // Cut, copy and paste in a text field of an editor are the field's.
  if (Edit == EditCut || Edit == EditCopy || Edit == EditPaste || Edit == EditDelete) {
    wxWindow *Focus = wxWindow::FindFocus();
    if (auto *Field = dynamic_cast<wxTextEntry *>(Focus); Field != nullptr && Focus != TreeCtrl) {
      if (Edit == EditCut) Field->Cut();
      if (Edit == EditCopy) Field->Copy();
      if (Edit == EditPaste) Field->Paste();
      if (Edit == EditDelete) {
        long From = 0, To = 0;
        Field->GetSelection(&From, &To);
        if (From != To) Field->Remove(From, To);
      }
      return true;
    }
  }
  wxTreeItemId Item = Edit == EditUndo || Edit == EditRedo ? CurrentItem() : TreeCtrl->GetSelection();
  bool Done = false;
  if (Item.IsOk()) {
    switch (Edit) {
      case EditUndo:
        Done = RunUpCmd(Item, vrk_GuiInterfCmdUndo);
        break;
      case EditRedo:
        Done = RunUpCmd(Item, vrk_GuiInterfCmdRedo);
        break;
      case EditCut:
        Done = RunItemCmd(Item, {vrk_GuiInterfCmdListCut});
        break;
      case EditCopy:
        Done = RunItemCmd(Item, {vrk_GuiInterfCmdListCopy});
        break;
      case EditPaste:
        Done = RunItemCmd(Item, {vrk_GuiInterfCmdListPasteAfter, vrk_GuiInterfCmdListPasteChild});
        break;
      case EditRename:
        // A chunk file's own rename renames the file the person sees.
        Done = RunItemCmd(Item, {vrk_GuiInterfCmdRenameFile, vrk_GuiInterfCmdRename});
        break;
      case EditDelete:
        Done = RunItemCmd(Item, {vrk_GuiInterfCmdDelete});
        break;
    }
  }
  if (!Done) {
    static const char *const What[] = {"cut", "copy", "paste", "rename", "delete", "undo", "redo"};
    SetStatusText(WxStr(Text("Nothing here to", "editor_status_nothing_to")) + " " + What[Edit] + ".");
  }
  return Done;
}

wxTreeItemId vrk_CGuiEditorFrame::CurrentItem() {
  wxWindow *Focus = wxWindow::FindFocus();
  wxWindow *Page = Book->GetCurrentPage();
  if (Page != nullptr && Focus != nullptr && (Focus == Page || Page->IsDescendant(Focus)))
    if (auto *Dep = dynamic_cast<vrk_CGuiInterfDep *>(Page)) Dep->DepActivate();
  return TreeCtrl->GetSelection();
}

bool vrk_CGuiEditorFrame::RunUpCmd(const wxTreeItemId &Item, int CmdId) {
  vrk_CGuiUtilTree *Tree = GetTree();
  for (wxTreeItemId At = Item; At.IsOk() && At != Tree->GetRootId(); At = TreeCtrl->GetItemParent(At)) {
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(Tree->TreeGetNode(At));
    if (Node && vrk_GuiUtilHasMenuCmd([&] { Node->DepCtxMenu(wxPoint(0, 0)); }, CmdId)) return RunItemCmd(At, {CmdId});
  }
  return false;
}

namespace {

bool Offers(vrk_CGuiInterfNode *Node, int CmdId) {
  return vrk_GuiUtilHasMenuCmd([&] { Node->DepCtxMenu(wxPoint(0, 0)); }, CmdId);
}

bool IsDir(const vrk_CUtilStr &Path) {
  std::error_code Err;
  return !Path.IsEmpty() && std::filesystem::is_directory(Path.Std(), Err);
}

bool Exists(const vrk_CUtilStr &Path) {
  std::error_code Err;
  return std::filesystem::symlink_status(Path.Std(), Err).type() != std::filesystem::file_type::not_found && !Err;
}

}  // namespace

vrk_CGuiEditorFrame::EDrop vrk_CGuiEditorFrame::DropPlace(const wxTreeItemId &Source, const wxTreeItemId &Target,
                                                          double Frac) {
  vrk_CGuiUtilTree *Tree = GetTree();
  vrk_CUtilPtr<vrk_CGuiInterfNode> S(Tree->TreeGetNode(Source));
  vrk_CUtilPtr<vrk_CGuiInterfNode> T(Tree->TreeGetNode(Target));
  if (!S || !T || Source == Target) return DropNone;
  // Nothing goes into itself or below itself.
  for (wxTreeItemId At = TreeCtrl->GetItemParent(Target); At.IsOk(); At = TreeCtrl->GetItemParent(At))
    if (At == Source) return DropNone;
  vrk_CUtilStr From = S->DepGetPath();
  if (!From.IsEmpty()) {
    vrk_CUtilStr Dest = T->DepGetPath();
    if (!IsDir(Dest) || vrk_CUtilFilesystem::GetWithoutDelim(vrk_CUtilFilesystem::GetDir(From)) == Dest ||
        Dest == From || Dest.Std().starts_with(From.Std() + "/"))
      return DropNone;
    return Offers(S.Get(), vrk_GuiInterfCmdRenameFile) || Offers(S.Get(), vrk_GuiInterfCmdRename) ? DropInto : DropNone;
  }
  if (!Offers(S.Get(), vrk_GuiInterfCmdListCut)) return DropNone;
  bool Between = Offers(T.Get(), vrk_GuiInterfCmdListPasteBefore);
  bool Into = Offers(T.Get(), vrk_GuiInterfCmdListPasteChild);
  EDrop Where = DropNone;
  if (Between && Into) {
    Where = Frac < 0.25 ? DropBefore : Frac > 0.75 ? DropAfter : DropInto;
  } else if (Between) {
    Where = Frac < 0.5 ? DropBefore : DropAfter;
  } else if (Into) {
    Where = DropInto;
  }
  // Beside itself in its own list: it would stay where it is.
  if (TreeCtrl->GetItemParent(Source) == TreeCtrl->GetItemParent(Target) &&
      ((Where == DropBefore && Tree->TreeGetNextSibling(Source) == Target) ||
       (Where == DropAfter && Tree->TreeGetNextSibling(Target) == Source)))
    return DropNone;
  return Where;
}

void vrk_CGuiEditorFrame::TellNotDropped(int ErrorsBefore, const wxString &Why) {
  SetStatusText(Why);
  // A node that refused has said why already, and that is shown.
  if (ErrorCnt() == ErrorsBefore) ShowError(Why);
}

bool vrk_CGuiEditorFrame::DropItem(const wxTreeItemId &Source, const wxTreeItemId &Target, EDrop Where, bool Copy) {
  if (Where == DropNone) return false;
  vrk_CGuiUtilTree *Tree = GetTree();
  // Held for the drop: a question may let the items go.
  vrk_CUtilPtr<vrk_CGuiInterfNode> S(Tree->TreeGetNode(Source));
  vrk_CUtilPtr<vrk_CGuiInterfNode> T(Tree->TreeGetNode(Target));
  if (!S || !T) return false;
  if (!S->DepGetPath().IsEmpty()) return DropFile(S.Get(), T.Get(), Copy);
  int Before = ErrorCnt();
  const wxString NotMoved =
      WxStr(Copy ? Text("Not copied", "editor_drop_not_copied") : Text("Not moved", "editor_drop_not_moved")) + ": ";
  // The drag's own store: what the person copied stays on the clipboard.
  // The list it lands in, and what that list held before: the element new
  // there afterwards is the one dropped.
  wxTreeItemId Into = Where == DropInto ? Target : TreeCtrl->GetItemParent(Target);
  vrk_CUtilPtr<vrk_CGuiInterfNode> IntoNode(Tree->TreeGetNode(Into));
  std::unordered_set<const vrk_CGuiInterfNode *> Held;
  for (wxTreeItemId C = Tree->TreeGetFirstChild(Into); C.IsOk(); C = Tree->TreeGetNextSibling(C))
    Held.insert(Tree->TreeGetNode(C));
  Env->EnvDragClear();
  S->DepMenuCmd(Copy ? vrk_GuiInterfCmdDragCopy : vrk_GuiInterfCmdDragOffer);
  if (Env->IsDragEmpty()) {
    TellNotDropped(Before, NotMoved + WxStr(Text("the element's list or its editor kept it where it is.",
                                                 "editor_drop_source_refused")));
    return false;
  }
  // The questions ran the event loop: the place must still be there.
  if (Tree->TreeGetNode(Target) != T.Get()) {
    Env->EnvDragClear();
    TellNotDropped(Before, NotMoved + WxStr(Text("the place it was dropped on is gone.", "editor_drop_target_gone")));
    return false;
  }
  T->DepMenuCmd(Where == DropBefore  ? vrk_GuiInterfCmdDropBefore
                : Where == DropAfter ? vrk_GuiInterfCmdDropAfter
                                     : vrk_GuiInterfCmdDropChild);
  if (!Env->IsDragEmpty()) {
    Env->EnvDragClear();
    TellNotDropped(Before,
                   NotMoved + WxStr(Text("the list it was dropped on did not take it.", "editor_drop_target_refused")));
    return false;
  }
  // In its new place: only now does the old one go, without asking again.
  if (!Copy && Tree->TreeGetNode(Source) == S.Get()) S->DepMenuCmd(vrk_GuiInterfCmdDragRemove);
  Env->EnvDragClear();
  // The person goes on with what they dropped, in its new place.
  if (IntoNode && Tree->TreeGetNode(Into) == IntoNode.Get())
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Into); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      if (!Held.contains(Tree->TreeGetNode(C))) {
        Tree->TreeSelectItem(C);
        break;
      }
  SetStatusText(
      WxStr(Copy ? Text("Copied.", "editor_status_dropped_copy") : Text("Moved.", "editor_status_dropped_move")));
  UpdateTitle();
  return true;
}

bool vrk_CGuiEditorFrame::DropFile(vrk_CGuiInterfNode *Source, vrk_CGuiInterfNode *Target, bool Copy) {
  int Before = ErrorCnt();
  const vrk_CUtilStr From = Source->DepGetPath();
  const vrk_CUtilStr Dest = Target->DepGetPath();
  if (Copy) {
    // The folder offers no copy of a file: nothing is done rather than a move.
    TellNotDropped(Before,
                   WxStr(Text("A file is moved by a drag, not copied; nothing was done.", "editor_drop_no_file_copy")));
    return false;
  }
  const vrk_CUtilStr To = vrk_CUtilFilesystem::GetCombinedPath(Dest, vrk_CUtilFilesystem::GetName(From));
  Env->SetDropDir(Dest);
  Source->DepMenuCmd(vrk_GuiInterfCmdMoveToDropDir);
  Env->SetDropDir(vrk_CUtilStr());
  if (Exists(From) || !Exists(To)) {
    TellNotDropped(Before, WxStr(Text("Not moved.", "editor_drop_file_not_moved")));
    return false;
  }
  // The folder it went to shows it now; the watcher's later news of both
  // paths finds the folders as they are.
  for (const vrk_CUtilPtr<vrk_CGuiInterfNode> &Node : GetRootNodes()) Node->DepExtChanged(To);
  FileIndexStale = true;
  wxTreeItemId Item = RevealPath(To);
  if (Item.IsOk()) GetTree()->TreeSelectItem(Item);
  SetStatusText(WxStr(Text("Moved.", "editor_status_dropped_move")));
  UpdateTitle();
  return true;
}

void vrk_CGuiEditorFrame::OnBeginDrag(wxTreeEvent &Event) {
  wxTreeItemId Item = Event.GetItem();
  vrk_CGuiInterfNode *Node = Item.IsOk() ? GetTree()->TreeGetNode(Item) : nullptr;
  if (Node == nullptr) return;
  // Only what can go somewhere is dragged: a list element that its list
  // lets cut, a file that its folder lets rename.
  vrk_CUtilPtr<vrk_CGuiInterfNode> Hold(Node);
  bool Movable = Node->DepGetPath().IsEmpty()
                     ? Offers(Node, vrk_GuiInterfCmdListCut)
                     : Offers(Node, vrk_GuiInterfCmdRenameFile) || Offers(Node, vrk_GuiInterfCmdRename);
  if (!Movable || GetTree()->TreeGetNode(Item) != Node) return;
  DragItem = Item;
  DragNode.Attach(Node);
  DragCancelled = false;
  DragOverItem = wxTreeItemId();
  DragOverBand = -1;
  Event.Allow();
}

void vrk_CGuiEditorFrame::OnDragMotion(wxMouseEvent &Event) {
  Event.Skip();
  if (!DragItem.IsOk() || DragCancelled) return;
  int Flags = 0;
  wxTreeItemId Over = TreeCtrl->HitTest(Event.GetPosition(), Flags);
  int Band = -1;
  wxRect Rect;
  if (Over.IsOk() && TreeCtrl->GetBoundingRect(Over, Rect) && Rect.height > 0)
    Band = std::clamp((Event.GetPosition().y - Rect.y) * 4 / Rect.height, 0, 3);
  if (Over != DragOverItem || Band != DragOverBand) {
    DragOverItem = Over;
    DragOverBand = Band;
    DragOverOk = Over.IsOk() && GetTree()->TreeGetNode(DragItem) == DragNode.Get() &&
                 DropPlace(DragItem, Over, (Band + 0.5) / 4.0) != DropNone;
  }
  // The highlight shows the item under the pointer; the pointer, whether it takes the drop.
  TreeCtrl->SetCursor(DragOverOk ? wxNullCursor : wxCursor(wxCURSOR_NO_ENTRY));
}

void vrk_CGuiEditorFrame::OnEndDrag(wxTreeEvent &Event) {
  wxTreeItemId Source = DragItem;
  vrk_CUtilEyePtr<vrk_CGuiInterfNode> SourceNode = DragNode;
  bool Cancelled = DragCancelled;
  DragItem = wxTreeItemId();
  DragNode.Attach(nullptr);
  DragOverItem = wxTreeItemId();
  TreeCtrl->SetCursor(wxNullCursor);
  wxTreeItemId Target = Event.GetItem();
  if (Cancelled || !Source.IsOk() || !Target.IsOk() || SourceNode.Get() == nullptr ||
      GetTree()->TreeGetNode(Source) != SourceNode.Get())
    return;
  wxRect Rect;
  double Frac = 0.5;
  if (TreeCtrl->GetBoundingRect(Target, Rect) && Rect.height > 0)
    Frac = static_cast<double>(Event.GetPoint().y - Rect.y) / Rect.height;
  bool Copy = wxGetKeyState(WXK_CONTROL);
  EDrop Where = DropPlace(Source, Target, Frac);
  if (Where == DropNone) return;
  vrk_CUtilEyePtr<vrk_CGuiInterfNode> TargetNode;
  TargetNode.Attach(GetTree()->TreeGetNode(Target));
  // Once the control has ended its drag: the drop may ask, and a question
  // runs the event loop. The items must still be the nodes' then.
  CallAfter([this, Source, Target, SourceNode, TargetNode, Where, Copy] {
    vrk_CGuiUtilTree *Tree = GetTree();
    if (SourceNode.Get() == nullptr || TargetNode.Get() == nullptr || Tree->TreeGetNode(Source) != SourceNode.Get() ||
        Tree->TreeGetNode(Target) != TargetNode.Get())
      return;
    DropItem(Source, Target, Where, Copy);
  });
}

bool vrk_CGuiEditorFrame::CanRenameInPlace(const wxTreeItemId &Item, wxString &Name) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(GetTree()->TreeGetNode(Item));
  if (!Node) return false;
  for (int CmdId : {vrk_GuiInterfCmdRenameFile, vrk_GuiInterfCmdRename})
    if (vrk_GuiUtilPeekMenuCmdText([&] { Node->DepCtxMenu(wxPoint(0, 0)); }, CmdId, Name)) return true;
  return false;
}

bool vrk_CGuiEditorFrame::RenameInPlace(const wxTreeItemId &Item, const wxString &Name) {
  return RunItemCmd(Item, {vrk_GuiInterfCmdRenameFile, vrk_GuiInterfCmdRename}, &Name);
}

int vrk_CGuiEditorFrame::ErrorCnt() const { return Env->GetLog().CountKind(vrk_CUtilMsg::KindError); }

bool vrk_CGuiEditorFrame::RefusalSince(int Before, const wxString &Typed, wxString &Reason) const {
  std::string Name = Typed.utf8_string();
  if (Name.empty()) return false;
  // Messages quote a name as a literal, with its escapes.
  vrk_CUtilStrBuf Quoted;
  vrk_CUtilStrLit::ExpandStr(Quoted, Name, true, 0, 0);
  int Seen = 0;
  for (const vrk_CGuiEditorMsgLog::Entry &E : Env->GetLog().GetEntries()) {
    if (E.Kind != vrk_CUtilMsg::KindError || Seen++ < Before) continue;
    vrk_CUtilStr Text = E.Msg.CalcFilledText();
    if (Text.Std().find(Name) == std::string::npos && Text.Std().find(Quoted.GetStr().Std()) == std::string::npos)
      continue;
    Reason = WxStr(Text);
    return true;
  }
  return false;
}

void vrk_CGuiEditorFrame::TellSaved(bool Ok, const wxString &What) {
  // The save's own answer: errors of other work meanwhile (the running game
  // taking the file, an icon) are in the messages, and the file is saved.
  if (Ok) {
    SetStatusText(wxString::Format(WxStr(Text("Saved %s.", "editor_status_saved")), What));
    return;
  }
  SetStatusText(wxString::Format(WxStr(Text("Not saved: %s. The messages say why.", "editor_status_not_saved")), What));
}

bool vrk_CGuiEditorFrame::SaveCurrent() {
  // The keyboard in the editor area: the tab in front names the file.
  wxTreeItemId Item = CurrentItem();
  vrk_CGuiUtilTree *Tree = GetTree();
  if (!Item.IsOk() || Tree->TreeGetNode(Item) == nullptr) {
    SetStatusText(WxStr(Text("Select a file to save.", "editor_status_select_to_save")));
    return false;
  }
  // The nearest item up from the selection whose menu saves is the file; it
  // saves as the window's save does, with what was typed in its editors.
  wxTreeItemId File = Item;
  for (wxTreeItemId At = Item; At.IsOk() && At != Tree->GetRootId(); At = TreeCtrl->GetItemParent(At)) {
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(Tree->TreeGetNode(At));
    if (Node && vrk_GuiUtilHasMenuCmd([&] { Node->DepCtxMenu(wxPoint(0, 0)); }, vrk_GuiInterfCmdSave)) {
      File = At;
      break;
    }
  }
  // A file whose editor saves it (a text file) has no save entry: its node saves.
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(Tree->TreeGetNode(File));
  wxString What = TreeCtrl->GetItemText(File);
  if (What.EndsWith(" *")) What.RemoveLast(2);
  bool Ok = Node && Node->DepSaveDirty();
  TellSaved(Ok, What);
  UpdateTitle();
  return Ok;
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
  TellSaved(Ok, WxStr(Text("every modified file", "editor_status_all_files")));
  return Ok;
}

bool vrk_CGuiEditorFrame::ClosePage(wxWindow *Page) {
  if (Page == nullptr || Book->GetPageIndex(Page) == wxNOT_FOUND) return true;
  wxWeakRef<wxWindow> Ref(Page);
  // An editor page asks about its unapplied edits and leaves the book
  // itself; a page that does not answer is simply deleted.
  wxCloseEvent Event(wxEVT_CLOSE_WINDOW, Page->GetId());
  Event.SetEventObject(Page);
  Event.SetCanVeto(true);
  bool Handled = Page->GetEventHandler()->ProcessEvent(Event);
  // The question ran the event loop: the page may be gone anyway.
  if (!Ref) return true;
  if (Handled && Event.GetVeto()) return false;
  int Idx = Book->GetPageIndex(Ref.get());
  if (Idx != wxNOT_FOUND && !(Handled && !Ref->IsShown())) Book->DeletePage(static_cast<size_t>(Idx));
  return true;
}

bool vrk_CGuiEditorFrame::CloseOtherPages(wxWindow *Keep) {
  std::vector<wxWeakRef<wxWindow>> Pages;
  for (size_t I = 0; I < Book->GetPageCount(); ++I)
    if (Book->GetPage(I) != Keep) Pages.emplace_back(Book->GetPage(I));
  // Each question runs the event loop: the pages are found again by what
  // they are, and one the person keeps ends the round.
  for (wxWeakRef<wxWindow> &Page : Pages)
    if (Page && !ClosePage(Page.get())) return false;
  return true;
}

bool vrk_CGuiEditorFrame::CloseAllPages() { return CloseOtherPages(nullptr); }

void vrk_CGuiEditorFrame::PopupTabMenu(wxWindow *Page) {
  if (Page == nullptr || Book->GetPageIndex(Page) == wxNOT_FOUND) return;
  wxWeakRef<wxWindow> Ref(Page);
  wxMenu Menu;
  Menu.Append(IdTabClose, WxStr(Text("Close", "editor_menu_tab_close")) + "\tCtrl+W");
  Menu.Append(IdTabCloseOthers, WxStr(Text("Close others", "editor_menu_tab_close_others")));
  Menu.Append(IdTabCloseAll, WxStr(Text("Close all", "editor_menu_tab_close_all")));
  Menu.Enable(IdTabCloseOthers, Book->GetPageCount() > 1);
  // At the pointer, where the tab was clicked.
  int Chosen = vrk_GuiUtilUserGet()->UserPopupMenu(Book, &Menu, wxDefaultPosition);
  if (!Ref) return;
  if (Chosen == IdTabClose) ClosePage(Ref.get());
  if (Chosen == IdTabCloseOthers) CloseOtherPages(Ref.get());
  if (Chosen == IdTabCloseAll) CloseAllPages();
}

void vrk_CGuiEditorFrame::ShowError(const wxString &Message) {
  // One line: the bar is not a log, the message pane is.
  wxString Line = Message.BeforeFirst('\n');
  if (Line.length() > 300) Line = Line.Left(300) + "...";
  InfoBar->ShowMessage(Line, wxICON_ERROR);
}

void vrk_CGuiEditorFrame::OnLogEntry(int Idx) {
  MsgPane->SyncWithLog();
  const std::vector<vrk_CGuiEditorMsgLog::Entry> &Entries = Env->GetLog().GetEntries();
  if (Idx < 0 || Idx >= static_cast<int>(Entries.size())) return;
  const vrk_CGuiEditorMsgLog::Entry &E = Entries[static_cast<size_t>(Idx)];
  if (E.Kind == vrk_CUtilMsg::KindProgress) {
    SetStatusText(WxStr(E.Msg.CalcFilledText()), 1);
    ProgressGone.StartOnce(ProgressShownMs);
  }
  if (E.Kind != vrk_CUtilMsg::KindError) return;
  wxString Line = WxStr(E.Msg.CalcFilledText());
  vrk_CUtilStr Place = E.Msg.GetCtxInfo();
  if (!Place.IsEmpty()) Line = WxStr(Place) + ": " + Line;
  ShowError(Line);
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
  // Files came or went: the next find reads the folders again.
  FileIndexStale = true;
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
    case IdSave:
      SaveCurrent();
      return;
    case IdSaveAll:
      SaveAll();
      return;
    case IdRefresh:
      RefreshSelected();
      return;
    case IdQuit:
      Close();
      return;
    case IdCloseTab:
      ClosePage(Book->GetCurrentPage());
      return;
    case IdCut:
      EditSelected(EditCut);
      return;
    case IdCopy:
      EditSelected(EditCopy);
      return;
    case IdPaste:
      EditSelected(EditPaste);
      return;
    case IdRename:
      EditSelected(EditRename);
      return;
    case IdDelete:
      EditSelected(EditDelete);
      return;
    case IdUndo:
      EditSelected(EditUndo);
      return;
    case IdRedo:
      EditSelected(EditRedo);
      return;
    case IdShowLower:
      if (Event.IsChecked() && !RightSplit->IsSplit()) {
        LowerBook->Show();
        RightSplit->SplitHorizontally(Book, LowerBook, RightSplit->GetSize().y - FromDIP(220));
      } else if (!Event.IsChecked() && RightSplit->IsSplit()) {
        RightSplit->Unsplit(LowerBook);
      }
      return;
    case IdExpandAll:
      // One action with progress and Cancel, reading what was not read yet.
      TreeCtrl->ExpandAllBelow(GetTree()->GetRootId());
      return;
    case IdCollapseAll:
      // The roots stay open: a folded root hides the whole project.
      for (wxTreeItemId R = GetTree()->TreeGetFirstChild(GetTree()->GetRootId()); R.IsOk();
           R = GetTree()->TreeGetNextSibling(R))
        for (wxTreeItemId C = GetTree()->TreeGetFirstChild(R); C.IsOk(); C = GetTree()->TreeGetNextSibling(C))
          if (TreeCtrl->IsExpanded(C)) TreeCtrl->CollapseAllChildren(C);
      return;
    case IdDocs:
      ShowDocs();
      return;
    case IdFind:
      FindBox->SetFocus();
      FindBox->SelectAll();
      return;
    case IdOpenFolder: {
      wxDirDialog Ask(this, WxStr(Text("Open a project folder", "editor_dlg_open_folder")), WxStr(Env->GetProjectDir()),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
      if (Ask.ShowModal() == wxID_OK) OpenProject(vrk_GuiInterfEngStrOfWxStr(Ask.GetPath()));
      return;
    }
    case IdAbout:
      ShowAbout();
      return;
    default:
      if (Event.GetId() >= IdRecentFirst && Event.GetId() <= IdRecentLast) {
        size_t Idx = static_cast<size_t>(Event.GetId() - IdRecentFirst);
        if (Idx < Recent.size()) OpenProject(vrk_CUtilStr(Recent[Idx]));
        return;
      }
      Event.Skip();
  }
}

bool vrk_CGuiEditorFrame::OpenProject(const vrk_CUtilStr &Dir) {
  // The project open here is shown here already.
  if (vrk_GuiEditorAbsPath(Env->GetProjectDir(), Dir) == Env->GetProjectDir()) {
    Raise();
    return true;
  }
  vrk_CUtilStr Exe = vrk_GuiEditorExeDir() + "/korvex_editor";
  bool Ok = vrk_CUtilLaunchWork::Spawn(Env->EnvGetMsgHandler(), "", {Exe, "--", Dir});
  SetStatusText(Ok ? WxStr(Text("Opening in a new window:", "editor_status_opening")) + " " + WxStr(Dir)
                   : WxStr(Text("The editor could not be started for", "editor_status_not_opened")) + " " + WxStr(Dir));
  return Ok;
}

void vrk_CGuiEditorFrame::SetRecent(const std::vector<std::string> &Dirs) {
  Recent.assign(Dirs.begin(), Dirs.begin() + std::min<size_t>(Dirs.size(), IdRecentLast - IdRecentFirst + 1));
  while (RecentMenu->GetMenuItemCount() > 0) RecentMenu->Destroy(RecentMenu->FindItemByPosition(0));
  for (size_t I = 0; I < Recent.size(); ++I)
    RecentMenu->Append(IdRecentFirst + static_cast<int>(I), wxString::FromUTF8(Recent[I]));
  if (Recent.empty()) {
    RecentMenu->Append(IdRecentFirst, WxStr(Text("No recent projects", "editor_menu_no_recent")));
    RecentMenu->Enable(IdRecentFirst, false);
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
  // Handled here, so the control does not also fold the item up: opening
  // shows the children and never hides them.
  ActivateItem(Event.GetItem());
}

void vrk_CGuiEditorFrame::OnBeginLabelEdit(wxTreeEvent &Event) {
  wxTreeItemId Item = Event.GetItem();
  wxString Name;
  // Only where the item's menu offers a rename; the field starts from the
  // name the rename would, without the item's marks.
  if (!Item.IsOk() || !CanRenameInPlace(Item, Name)) {
    Event.Veto();
    return;
  }
  CallAfter([this, Name] {
    if (wxTextCtrl *Field = TreeCtrl->GetEditControl()) {
      Field->ChangeValue(Name);
      Field->SelectAll();
    }
  });
}

void vrk_CGuiEditorFrame::OnEndLabelEdit(wxTreeEvent &Event) {
  // The node labels its item itself, once the rename is done.
  Event.Veto();
  if (Event.IsEditCancelled()) return;
  wxString Name = Event.GetLabel();
  wxTreeItemId Item = Event.GetItem();
  vrk_CUtilEyePtr<vrk_CGuiInterfNode> NodeRef;
  NodeRef.Attach(GetTree()->TreeGetNode(Item));
  // After the field is gone: the rename may ask, and runs the event loop.
  CallAfter([this, Item, Name, NodeRef]() mutable {
    vrk_CGuiInterfNode *Node = NodeRef.Get();
    if (Node == nullptr || GetTree()->TreeGetNode(Item) != Node) return;
    RenameInPlace(Item, Name);
  });
}

void vrk_CGuiEditorFrame::OnPageClose(wxAuiNotebookEvent &Event) {
  // The page decides, after its question; the book must not delete it first.
  Event.Veto();
  wxWeakRef<wxWindow> Page(Book->GetPage(static_cast<size_t>(Event.GetSelection())));
  CallAfter([this, Page] {
    if (Page) ClosePage(Page.get());
  });
}

void vrk_CGuiEditorFrame::OnTabRightUp(wxAuiNotebookEvent &Event) {
  int Idx = Event.GetSelection();
  if (Idx < 0 || static_cast<size_t>(Idx) >= Book->GetPageCount()) return;
  PopupTabMenu(Book->GetPage(static_cast<size_t>(Idx)));
}

void vrk_CGuiEditorFrame::OnLowerSize(wxSizeEvent &Event) {
  Event.Skip();
  // The first real size places the messages: a third of the height, so the
  // first error is seen without dragging the sash.
  if (SashPlaced || !RightSplit->IsSplit()) return;
  int Height = Event.GetSize().y;
  if (Height < FromDIP(300)) return;
  SashPlaced = true;
  int Lower = WantLowerHeight > 0 ? std::min(WantLowerHeight, Height - 60) : std::max(FromDIP(200), Height / 3);
  RightSplit->SetSashPosition(Height - Lower);
}

void vrk_CGuiEditorFrame::OnTreeKeyDown(wxTreeEvent &Event) {
  const wxKeyEvent &Key = Event.GetKeyEvent();
  int Code = Key.GetKeyCode();
  int Mods = Key.GetModifiers();
  if (Code == WXK_MENU || (Code == WXK_F10 && Mods == wxMOD_SHIFT)) {
    wxTreeItemId Item = TreeCtrl->GetSelection();
    if (Item.IsOk()) PopupItemMenu(Item, wxDefaultPosition);
    return;
  }
  if (Code == WXK_F5 && Mods == wxMOD_NONE) {
    RefreshSelected();
    return;
  }
  // F2 renames in place where the item's menu offers a rename.
  if (Code == WXK_F2 && Mods == wxMOD_NONE) {
    wxTreeItemId Item = TreeCtrl->GetSelection();
    wxString Name;
    if (Item.IsOk() && CanRenameInPlace(Item, Name)) {
      TreeCtrl->EditLabel(Item);
      return;
    }
  }
  // The keys the edit menu shows, as its entries do.
  struct KeyEdit {
    int Code, Mods;
    EEdit Edit;
  };
  static const KeyEdit Keys[] = {
      {WXK_F2, wxMOD_NONE, EditRename},
      {WXK_DELETE, wxMOD_NONE, EditDelete},
      {WXK_NUMPAD_DELETE, wxMOD_NONE, EditDelete},
      {'C', wxMOD_CONTROL, EditCopy},
      {'X', wxMOD_CONTROL, EditCut},
      {'V', wxMOD_CONTROL, EditPaste},
      {'Z', wxMOD_CONTROL, EditUndo},
      {'Z', wxMOD_CONTROL | wxMOD_SHIFT, EditRedo},
      {'Y', wxMOD_CONTROL, EditRedo},
  };
  for (const KeyEdit &K : Keys)
    if (Code == K.Code && Mods == K.Mods) {
      EditSelected(K.Edit);
      return;
    }
  Event.Skip();
}

void vrk_CGuiEditorFrame::OnClose(wxCloseEvent &Event) {
  if (Event.CanVeto() && !WantClose()) {
    Event.Veto();
    return;
  }
  SaveState(wxConfigBase::Get(false));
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

void vrk_CGuiEditorFrame::ShowFound(bool Show) {
  if (FindList->IsShown() == Show) return;
  FindList->Show(Show);
  TreeCtrl->Show(!Show);
  FindList->GetParent()->Layout();
}

void vrk_CGuiEditorFrame::SetFindText(const wxString &What) {
  if (FindBox->GetValue() != What) FindBox->ChangeValue(What);
  Found.clear();
  wxString Want = What.Lower();
  if (Want.empty()) {
    FindList->Clear();
    ShowFound(false);
    return;
  }
  if (FileIndexStale) {
    // One walk of the disk, kept until files come or go: a project of
    // a hundred thousand files is read in a moment, while reading it
    // through the tree would make an item for each.
    namespace fs = std::filesystem;
    FileIndex.clear();
    std::error_code Err;
    fs::path Base(Env->GetProjectDir().Std());
    for (fs::recursive_directory_iterator It(Base, fs::directory_options::skip_permission_denied, Err), End;
         !Err && It != End; It.increment(Err)) {
      std::error_code TypeErr;
      if (It->is_regular_file(TypeErr)) FileIndex.push_back(It->path().lexically_relative(Base).string());
    }
    std::sort(FileIndex.begin(), FileIndex.end());
    // The names in small letters, once: each key typed then only searches.
    FileNames.clear();
    FileNames.reserve(FileIndex.size());
    for (const std::string &Rel : FileIndex) {
      size_t Slash = Rel.rfind('/');
      std::string Name = Rel.substr(Slash == std::string::npos ? 0 : Slash + 1);
      std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return std::tolower(C); });
      FileNames.push_back(std::move(Name));
    }
    FileIndexStale = false;
  }
  std::string Needle = Want.utf8_string();
  for (size_t I = 0; I < FileIndex.size() && Found.size() < MaxFound; ++I)
    if (FileNames[I].find(Needle) != std::string::npos) Found.push_back(FileIndex[I]);
  wxArrayString Rows;
  for (const std::string &Rel : Found) Rows.Add(wxString::FromUTF8(Rel));
  FindList->Set(Rows);
  if (!Found.empty()) FindList->SetSelection(0);
  ShowFound(true);
  SetStatusText(Found.empty() ? WxStr(Text("No file of the project has that in its name.", "editor_status_find_none"))
                              : wxString());
}

wxTreeItemId vrk_CGuiEditorFrame::RevealPath(const vrk_CUtilStr &Path) {
  vrk_CGuiUtilTree *Tree = GetTree();
  const std::vector<vrk_CGuiEditorRootCfg> &Roots = Env->GetCfg().Roots;
  // The roots in the order they were made: the configured ones that could be.
  std::string Want = Path.Std();
  for (wxTreeItemId R = Tree->TreeGetFirstChild(Tree->GetRootId()); R.IsOk(); R = Tree->TreeGetNextSibling(R)) {
    for (const vrk_CGuiEditorRootCfg &Cfg : Roots) {
      std::string RootPath = vrk_GuiEditorAbsPath(Env->GetProjectDir(), Cfg.Path).Std();
      if (Want.rfind(RootPath + "/", 0) != 0) continue;
      wxTreeItemId At = R;
      std::string Rest = Want.substr(RootPath.size() + 1);
      for (size_t From = 0; At.IsOk();) {
        size_t To = Rest.find('/', From);
        wxString Name = wxString::FromUTF8(Rest.substr(From, To == std::string::npos ? std::string::npos : To - From));
        if (!TreeCtrl->IsExpanded(At)) TreeCtrl->Expand(At);
        wxTreeItemId Next;
        for (wxTreeItemId C = Tree->TreeGetFirstChild(At); C.IsOk(); C = Tree->TreeGetNextSibling(C)) {
          wxString Label = TreeCtrl->GetItemText(C);
          // A label may carry marks after the name.
          if (Label == Name || Label.StartsWith(Name + " ")) {
            Next = C;
            break;
          }
        }
        At = Next;
        if (To == std::string::npos) break;
        From = To + 1;
      }
      if (At.IsOk()) return At;
    }
  }
  return wxTreeItemId();
}

bool vrk_CGuiEditorFrame::RevealFound(size_t Idx) {
  if (Idx >= Found.size()) return false;
  std::string Rel = Found[Idx];
  vrk_CUtilStr Path = vrk_CUtilFilesystem::GetCombinedPath(Env->GetProjectDir(), vrk_CUtilStr(Rel));
  FindBox->ChangeValue(wxString());
  SetFindText(wxString());
  wxTreeItemId Item = RevealPath(Path);
  if (!Item.IsOk()) {
    SetStatusText(wxString::FromUTF8(Rel) + ": " +
                  WxStr(Text("the tree does not show this file.", "editor_status_not_in_tree")));
    return false;
  }
  GetTree()->TreeSelectItem(Item);
  TreeCtrl->SetFocusedItem(Item);
  TreeCtrl->SetFocus();
  return true;
}

wxString vrk_CGuiEditorFrame::StateGroup(const vrk_CUtilStr &ProjectDir) {
  return wxString::Format("/Projects/%016zx", std::hash<std::string>()(ProjectDir.Std()));
}

wxString vrk_CGuiEditorFrame::ItemPath(const wxTreeItemId &Item) {
  wxString Path;
  wxTreeItemId Root = GetTree()->GetRootId();
  for (wxTreeItemId At = Item; At.IsOk() && At != Root; At = TreeCtrl->GetItemParent(At))
    Path = Path.empty() ? TreeCtrl->GetItemText(At) : TreeCtrl->GetItemText(At) + "/" + Path;
  return Path;
}

wxTreeItemId vrk_CGuiEditorFrame::FindItemPath(const wxString &Path, bool Expand) {
  vrk_CGuiUtilTree *Tree = GetTree();
  wxTreeItemId At = Tree->GetRootId();
  wxArrayString Names = wxSplit(Path, '/', '\0');
  for (size_t I = 0; I < Names.size(); ++I) {
    if (I > 0 && Expand && !TreeCtrl->IsExpanded(At)) TreeCtrl->Expand(At);
    wxTreeItemId Hit;
    for (wxTreeItemId C = Tree->TreeGetFirstChild(At); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      if (TreeCtrl->GetItemText(C) == Names[I]) {
        Hit = C;
        break;
      }
    if (!Hit.IsOk()) return Hit;
    At = Hit;
  }
  return At;
}

void vrk_CGuiEditorFrame::SaveState(wxConfigBase *Cfg) {
  if (Cfg == nullptr) return;
  wxString Group = StateGroup(Env->GetProjectDir());
  Cfg->DeleteGroup(Group);
  Cfg->Write(Group + "/Project", WxStr(Env->GetProjectDir()));
  Cfg->Write(Group + "/TreeWidth", MainSplit->GetSashPosition());
  if (RightSplit->IsSplit())
    Cfg->Write(Group + "/LowerHeight", RightSplit->GetSize().y - RightSplit->GetSashPosition());
  Cfg->Write(Group + "/ShowLower", RightSplit->IsSplit());
  // Expanded items below the roots, parents first.
  wxString Expanded;
  vrk_CGuiUtilTree *Tree = GetTree();
  std::vector<wxTreeItemId> Order;
  for (wxTreeItemId R = Tree->TreeGetFirstChild(Tree->GetRootId()); R.IsOk(); R = Tree->TreeGetNextSibling(R))
    Order.push_back(R);
  for (size_t I = 0; I < Order.size(); ++I) {
    if (!TreeCtrl->IsExpanded(Order[I])) continue;
    Expanded += ItemPath(Order[I]) + "\n";
    for (wxTreeItemId C = Tree->TreeGetFirstChild(Order[I]); C.IsOk(); C = Tree->TreeGetNextSibling(C))
      Order.push_back(C);
  }
  Cfg->Write(Group + "/Expanded", Expanded);
  wxTreeItemId Sel = TreeCtrl->GetSelection();
  Cfg->Write(Group + "/Selected", Sel.IsOk() ? ItemPath(Sel) : wxString());
  wxString Tabs;
  for (wxWindow *Page : CurPages())
    for (const auto &[Ref, Path] : PageItems)
      if (Ref.get() == Page) {
        Tabs += Path + "\n";
        break;
      }
  Cfg->Write(Group + "/Tabs", Tabs);
  Cfg->Flush();
}

void vrk_CGuiEditorFrame::RestoreState(wxConfigBase *Cfg) {
  if (Cfg == nullptr) return;
  wxString Group = StateGroup(Env->GetProjectDir());
  if (Cfg->Read(Group + "/Project", wxString()) != WxStr(Env->GetProjectDir())) return;
  int Width = Cfg->Read(Group + "/TreeWidth", 0L);
  if (Width > 0) MainSplit->SetSashPosition(Width);
  WantLowerHeight = static_cast<int>(Cfg->Read(Group + "/LowerHeight", 0L));
  if (!Cfg->ReadBool(Group + "/ShowLower", true)) {
    RightSplit->Unsplit(LowerBook);
    GetMenuBar()->Check(IdShowLower, false);
  }
  // Each folder is read as it expands; one that is gone is left out.
  for (const wxString &Path : wxSplit(Cfg->Read(Group + "/Expanded", wxString()), '\n', '\0'))
    if (!Path.empty()) {
      wxTreeItemId Item = FindItemPath(Path, true);
      if (Item.IsOk() && TreeCtrl->ItemHasChildren(Item) && !TreeCtrl->IsExpanded(Item)) TreeCtrl->Expand(Item);
    }
  // The tabs, each opened from its item as a double click opens it.
  for (const wxString &Path : wxSplit(Cfg->Read(Group + "/Tabs", wxString()), '\n', '\0'))
    if (!Path.empty()) {
      wxTreeItemId Item = FindItemPath(Path, true);
      if (Item.IsOk()) ActivateItem(Item);
    }
  wxString Selected = Cfg->Read(Group + "/Selected", wxString());
  if (!Selected.empty()) {
    wxTreeItemId Item = FindItemPath(Selected, false);
    if (Item.IsOk()) {
      GetTree()->TreeSelectItem(Item);
      TreeCtrl->SetFocusedItem(Item);
    }
  }
  // The keyboard starts in the tree, where it was left.
  TreeCtrl->SetFocus();
}

void vrk_CGuiEditorFrame::ShowDocs() {
  // The desktop's program for the installed page; a missing opener is one
  // error, shown where the person looks.
  if (!vrk_CUtilLaunchWork::LaunchOpen(Env->EnvGetMsgHandler(), "", vrk_GuiEditorDocPath(), "", ""))
    SetStatusText(WxStr(Text("The documentation could not be opened.", "editor_status_no_docs")));
}

void vrk_CGuiEditorFrame::ShowAbout() {
  wxString Name = WxStr(Text("korvex editor", "editor_title"));
  wxString About = WxStr(Text("Edits a project's folders, chunk files and their elements.", "editor_about_text")) +
                   "\n\n" + WxStr(Env->GetProjectDir()) + "\n" + WxStr(Env->GetCfg().Path);
  vrk_GuiUtilUserGet()->UserMsgDlg(this, Name, About, wxOK);
}

void vrk_CGuiEditorFrame::OnShowCfg(int LogIdx) {
  LowerBook->SetSelection(0);
  MsgPane->SelectEntry(LogIdx);
}
