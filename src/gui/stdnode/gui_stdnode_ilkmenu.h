// The submenus of kinds ("new file", "select editor", "new element"), with
// the kinds' icons as bitmaps.
#pragma once

#include <wx/menu.h>

#include <functional>

#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_ilk.h"
#include "sys/sys_mem.h"
#include "util/cont/util_array.h"

// A submenu of kinds. Made with the module's own allocation hook, so its
// deleting destructor returns the memory through the module's release hook.
class vrk_CGuiStdNodeIlkMenu : public wxMenu {
 public:
  explicit vrk_CGuiStdNodeIlkMenu(long Style);
  ~vrk_CGuiStdNodeIlkMenu() override;
  static void *operator new(std::size_t Size) { return vrk_SysNewFunc(Size); }
  static void operator delete(void *Addr) { vrk_SysDeleteFunc(Addr); }
};

// An entry of a kind submenu, carrying the kind's icon as its bitmap.
class vrk_CGuiStdNodeIlkMenuItem : public wxMenuItem {
 public:
  vrk_CGuiStdNodeIlkMenuItem(wxMenu *ParentMenu, int Id, const wxString &Text, const wxString &Help, wxItemKind Kind,
                             wxMenu *SubMenu);
  ~vrk_CGuiStdNodeIlkMenuItem() override;
  static void *operator new(std::size_t Size) { return vrk_SysNewFunc(Size); }
  static void operator delete(void *Addr) { vrk_SysDeleteFunc(Addr); }
};

// Appends to Menu a submenu titled Title of the kinds in IlkArray that
// Filter lets through and that have a description, sorted by description (a
// later kind with the same description replaces an earlier one). The entry
// of the kind at index i gets the id FirstCmdId + i. With FilterFirst the
// filter is asked before the description. Nothing at all is appended when
// no kind is listed.
void vrk_GuiStdNodeAppendIlkSubmenu(wxMenu *Menu, vrk_CGuiInterfEnv *Env,
                                    const vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &IlkArray, int FirstCmdId,
                                    const vrk_CUtilStr &Title, bool FilterFirst,
                                    const std::function<bool(vrk_CGuiInterfIlk *)> &Filter);
