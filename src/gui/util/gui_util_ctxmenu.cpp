/*
 * Builds context menus whose entries pair a command id with a text looked up by key in the
 * environment. Callers append entries and separators to a wxMenu, and Popup then writes the
 * shortcuts of the commands that have one into the labels, submenus included, before it hands the
 * menu to the current user object.
 */
#include "gui/util/gui_util_ctxmenu.h"

#include <wx/menu.h>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_user.h"

const char *vrk_CGuiUtilCtxMenu::KeyOfCmd(int CmdId) {
  switch (CmdId) {
    case vrk_GuiInterfCmdRename:
    case vrk_GuiInterfCmdRenameFile:
      return "F2";
    case vrk_GuiInterfCmdDelete:
      return "Del";
    case vrk_GuiInterfCmdListCopy:
      return "Ctrl+C";
    case vrk_GuiInterfCmdListCut:
      return "Ctrl+X";
    case vrk_GuiInterfCmdListPasteAfter:
    case vrk_GuiInterfCmdListPasteChild:
      return "Ctrl+V";
    case vrk_GuiInterfCmdSave:
      return "Ctrl+S";
    case vrk_GuiInterfCmdUndo:
      return "Ctrl+Z";
    case vrk_GuiInterfCmdRedo:
      return "Ctrl+Shift+Z";
    default:
      return nullptr;
  }
}

void vrk_CGuiUtilCtxMenu::ShowKeys(wxMenu *Menu) {
  if (Menu == nullptr) return;
  for (wxMenuItem *Item : Menu->GetMenuItems()) {
    if (Item->IsSubMenu()) {
      ShowKeys(Item->GetSubMenu());
      continue;
    }
    if (Item->IsSeparator()) continue;
    const char *Key = KeyOfCmd(Item->GetId());
    if (Key == nullptr) continue;
    // Anything from the first tab on is cut before the key is added, so a second run over the same
    // menu does not pile up shortcuts: "Copy\tCtrl+C" becomes "Copy" and then the same label
    // again.
    wxString Label = Item->GetItemLabel().BeforeFirst('\t');
    Item->SetItemLabel(Label + "\t" + Key);
  }
}

void vrk_CGuiUtilCtxMenu::AppendEntry(vrk_CGuiInterfEnv *Env, wxMenu *Menu, int CmdId, const char *Key) {
  if (Menu == nullptr) return;
  // Without an environment the text is empty and the key itself becomes the label below, so Env
  // may be null here.
  vrk_CUtilStr Text = Env != nullptr ? Env->EnvGetText("", Key) : vrk_CUtilStr();
  // A blank entry is a toolkit assertion, and a person could not tell it.
  if (Text.IsEmpty()) Text = Key;
  Menu->Append(CmdId, vrk_GuiInterfWxStrOfEngStr(Text), wxString(), wxITEM_NORMAL);
}

vrk_CGuiUtilCtxMenu::vrk_CGuiUtilCtxMenu() : Menu(std::make_unique<wxMenu>()) {}

vrk_CGuiUtilCtxMenu::~vrk_CGuiUtilCtxMenu() = default;

int vrk_CGuiUtilCtxMenu::Popup(wxWindow *Win, const wxPoint &Pos) {
  ShowKeys(Menu.get());
  return vrk_GuiUtilUserGet()->UserPopupMenu(Win, Menu.get(), Pos);
}

void vrk_CGuiUtilCtxMenu::CheckAppendSeparator(wxMenu *Menu) {
  if (Menu == nullptr) return;
  size_t Cnt = Menu->GetMenuItemCount();
  if (Cnt == 0) return;
  // With the check for an empty menu above, this keeps a separator from coming first or twice in a
  // row; one left at the end is not removed.
  if (Menu->FindItemByPosition(Cnt - 1)->IsSeparator()) return;
  Menu->AppendSeparator();
}

void vrk_CGuiUtilCtxMenu::AppendRename(vrk_CGuiInterfEnv *Env, wxMenu *Menu) {
  if (Env == nullptr || Menu == nullptr) return;
  AppendEntry(Env, Menu, vrk_GuiInterfCmdRename, "menu_rename");
}

void vrk_CGuiUtilCtxMenu::AppendListBasicAdd(vrk_CGuiInterfEnv *Env, wxMenu *Menu) {
  if (Env == nullptr || Menu == nullptr) return;
  static const struct {
    int CmdId;
    const char *Key;
  } Entries[] = {
      {vrk_GuiInterfCmdListCopy, "menu_list_copy"},
      {vrk_GuiInterfCmdListCopyAdd, "menu_list_copy_add"},
      {vrk_GuiInterfCmdListCut, "menu_list_cut"},
      {vrk_GuiInterfCmdListCutAdd, "menu_list_cut_add"},
      {vrk_GuiInterfCmdListPasteBefore, "menu_list_paste_before"},
      {vrk_GuiInterfCmdListPasteAfter, "menu_list_paste_after"},
      {vrk_GuiInterfCmdDelete, "menu_list_delete"},
      {vrk_GuiInterfCmdListClearClipboard, "menu_list_clear_clipboard"},
  };
  // The table's order is the order in the menu, after whatever it already holds.
  for (const auto &E : Entries) AppendEntry(Env, Menu, E.CmdId, E.Key);
}
