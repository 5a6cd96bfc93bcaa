// Context menus of the tree: a menu that pops up through the user seam, and
// the standard entries nodes share.
#pragma once

#include <memory>

#include "sys/sys_api.h"

class wxMenu;
class wxPoint;
class wxWindow;

VRK_API_BEGIN

class vrk_CGuiInterfEnv;

class vrk_CGuiUtilCtxMenu {
 public:
  vrk_CGuiUtilCtxMenu();
  vrk_CGuiUtilCtxMenu(const vrk_CGuiUtilCtxMenu &) = delete;
  vrk_CGuiUtilCtxMenu &operator=(const vrk_CGuiUtilCtxMenu &) = delete;
  ~vrk_CGuiUtilCtxMenu();

  // The menu being built; it lives as long as this object.
  wxMenu *GetMenu() const { return Menu.get(); }
  // Pops the menu up at Pos of Win (may be null) through the user seam and
  // answers the chosen command id, or wxID_NONE when nothing was chosen.
  int Popup(wxWindow *Win, const wxPoint &Pos);

  // Appends a separator only between entries: never as the first entry and
  // never right after another separator. A null Menu is ignored.
  static void CheckAppendSeparator(wxMenu *Menu);
  // Appends the rename entry (vrk_GuiInterfCmdRename, text of "menu_rename").
  static void AppendRename(vrk_CGuiInterfEnv *Env, wxMenu *Menu);
  // Appends, without separators, copy, copy-add, cut, cut-add, paste before,
  // paste after, delete and clear the clipboard (keys "menu_list_copy",
  // "menu_list_copy_add", "menu_list_cut", "menu_list_cut_add",
  // "menu_list_paste_before", "menu_list_paste_after", "menu_list_delete",
  // "menu_list_clear_clipboard").
  //
  // Both take the texts from Env->EnvGetText("", Key); when the host has no
  // text, the key itself stands in, since a menu entry cannot be blank. A
  // null Env or Menu appends nothing.
  static void AppendListBasicAdd(vrk_CGuiInterfEnv *Env, wxMenu *Menu);
  // Appends one command entry with the host's text of Key; the key itself
  // stands in when the host has no text or Env is null. A null Menu is ignored.
  static void AppendEntry(vrk_CGuiInterfEnv *Env, wxMenu *Menu, int CmdId, const char *Key);
  // The key that runs CmdId in the tree, as a menu shows it ("F2",
  // "Ctrl+C"), or null when no key does.
  static const char *KeyOfCmd(int CmdId);
  // Shows beside every entry of Menu (submenus included) the key that runs
  // it in the tree, so a person learns the keys from the menus. Popup does
  // it before the menu is shown.
  static void ShowKeys(wxMenu *Menu);

 private:
  std::unique_ptr<wxMenu> Menu;
};

VRK_API_END
