/*
 * Builds a submenu of kinds in two passes. The first maps the description of each accepted kind to
 * its array index; the second walks that map and makes the entries with their icons. The index
 * survives the sorting, so a command id leads back to its kind.
 */
#include "gui/stdnode/gui_stdnode_ilkmenu.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include "gui/interf/gui_interf_wxstr.h"
#include "util/cont/util_set.h"

vrk_CGuiStdNodeIlkMenu::vrk_CGuiStdNodeIlkMenu(long Style) : wxMenu(Style) {}

vrk_CGuiStdNodeIlkMenu::~vrk_CGuiStdNodeIlkMenu() = default;

vrk_CGuiStdNodeIlkMenuItem::vrk_CGuiStdNodeIlkMenuItem(wxMenu *ParentMenu, int Id, const wxString &Text,
                                                       const wxString &Help, wxItemKind Kind, wxMenu *SubMenu)
    : wxMenuItem(ParentMenu, Id, Text, Help, Kind, SubMenu) {}

vrk_CGuiStdNodeIlkMenuItem::~vrk_CGuiStdNodeIlkMenuItem() = default;

void vrk_GuiStdNodeAppendIlkSubmenu(wxMenu *Menu, vrk_CGuiInterfEnv *Env,
                                    const vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &IlkArray, int FirstCmdId,
                                    const vrk_CUtilStr &Title, bool FilterFirst,
                                    const std::function<bool(vrk_CGuiInterfIlk *)> &Filter) {
  vrk_CUtilMap<vrk_CUtilStr, int> IlkMap;
  for (int iIlk = 0; iIlk < IlkArray.GetCnt(); ++iIlk) {
    vrk_CGuiInterfIlk *Ilk = IlkArray.FetchAt(iIlk).Get();
    if (Ilk == nullptr) continue;
    if (FilterFirst && !Filter(Ilk)) continue;
    vrk_CUtilStr IlkDesc;
    Ilk->IlkGetDesc(IlkDesc);
    if (IlkDesc.IsEmpty()) continue;
    // The filter runs once per kind at most; in this order it never sees a kind without a
    // description.
    if (!FilterFirst && !Filter(Ilk)) continue;
    // Descriptions B, A, B at 0, 1, 2 leave A with 1 and B with 2, so the ids are FirstCmdId + 1
    // and FirstCmdId + 2.
    IlkMap.SetAt(IlkDesc, iIlk);
  }
  if (IlkMap.IsEmpty()) return;
  auto *SubMenu = new vrk_CGuiStdNodeIlkMenu(0);
  for (const auto &[Key, iIlk] : IlkMap) {
    vrk_CGuiInterfIlk *Ilk = IlkArray.FetchAt(iIlk).Get();
    vrk_CUtilStr Desc, Icon, IconInfo;
    Ilk->IlkGetDesc(Desc);
    Ilk->IlkGetIcon(Icon, IconInfo);
    wxImage WxImage;
    if (Env != nullptr) Env->EnvLoadIcon(WxImage, IconInfo, Icon);
    auto *Item = new vrk_CGuiStdNodeIlkMenuItem(SubMenu, FirstCmdId + iIlk, vrk_GuiInterfWxStrOfEngStr(Desc),
                                                wxString(), wxITEM_NORMAL, nullptr);
    // A kind without a loadable icon gets an entry without a bitmap.
    if (WxImage.IsOk()) Item->SetBitmap(wxBitmap(WxImage, -1));
    SubMenu->Append(Item);
  }
  // Menu owns the submenu from here on, as the submenu owns its items, so nothing is deleted here.
  Menu->Append(0, vrk_GuiInterfWxStrOfEngStr(Title), SubMenu, wxString());
}
