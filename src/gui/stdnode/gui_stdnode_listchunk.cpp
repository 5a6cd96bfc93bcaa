#include "gui/stdnode/gui_stdnode_listchunk.h"

#include <wx/utils.h>

#include "gui/stdnode/gui_stdnode_dir.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_stddlg.h"
#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkwork.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_listchunk";

enum : int {
  CmdOpen = 8,
  CmdEdit = 9,
  CmdClearClipboard = 11,
  CmdCopy = 12,
  CmdCopyAdd = 13,
  CmdCut = 14,
  CmdCutAdd = 15,
  CmdPasteChild = 16,
  CmdPasteBefore = 17,
  CmdPasteAfter = 18,
  CmdDelete = 22,
  CmdRename = 23,
  CmdShowCfg = 25,
  CmdNewChildFirst = 0x1000,
  CmdNewChildLast = 0x1FFF,
  CmdNewAboveFirst = 0x2000,
  CmdNewAboveLast = 0x2FFF,
  CmdNewBelowFirst = 0x3000,
  CmdNewBelowLast = 0x3FFF,
};

using Work = vrk_CUtilSnkWork;
}  // namespace

vrk_CGuiStdNodeListChunk *vrk_CGuiStdNodeListChunk::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeListChunk; }

vrk_CGuiStdNodeListChunk::vrk_CGuiStdNodeListChunk() = default;

vrk_CGuiStdNodeListChunk::~vrk_CGuiStdNodeListChunk() = default;

vrk_CUtilMsgHandler *vrk_CGuiStdNodeListChunk::GetMsgHandler() const { return vrk_GuiStdNodeMsgHandler(EnvRef.Get()); }

void vrk_CGuiStdNodeListChunk::NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env,
                                        vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(vrk_GuiStdNodeMsgHandler(Env), Param);
  ArrayFieldPath = Extract.ExtractStr("array_field_path", true, "");
  Extract.ExtractStr(ListIlkInfo, ListIlkName, "list_ilk", true, "");
  EditorInfo = Extract.GetInfo();
  EditorIdent = Extract.ExtractStr("editor_ident", false, "");
  EditorParam = Extract.ExtractChunk("editor_param", false);
  EditorIlkInfo = Extract.GetInfo();
  EditorIlkIdent = Extract.ExtractStr("editor_ilk_ident", false, "");
  EditorIlkParam = Extract.ExtractChunk("editor_ilk_param", false);
  CfgInfo = NewCfgInfo;
  Extract.CheckForUnknown();
}

void vrk_CGuiStdNodeListChunk::NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) {
  TreeRef.Attach(Tree);
  ItemId = NewItemId;
}

void vrk_CGuiStdNodeListChunk::DepRefresh() {
  UpdateLabel();
  RefreshEditor();
  SyncChildren(nullptr);
}

bool vrk_CGuiStdNodeListChunk::DepWantLeave() {
  if (TreeRef.Get() == nullptr) return true;
  if (vrk_CGuiInterfDep *Ed = Editor.Get())
    if (!Ed->DepWantLeave()) return false;
  return vrk_GuiStdNodeAskChildren(TreeRef.Get(), ItemId, false,
                                   [](vrk_CGuiInterfNode *N) { return N->DepWantLeave(); });
}

bool vrk_CGuiStdNodeListChunk::DepWantClose() {
  if (TreeRef.Get() == nullptr) return true;
  if (vrk_CGuiInterfDep *Ed = Editor.Get())
    if (!Ed->DepWantClose()) return false;
  return vrk_GuiStdNodeAskChildren(TreeRef.Get(), ItemId, false,
                                   [](vrk_CGuiInterfNode *N) { return N->DepWantClose(); });
}

void vrk_CGuiStdNodeListChunk::DepClose() {
  Chunk = nullptr;
  RefreshEditor();
  SyncChildren(nullptr);
}

bool vrk_CGuiStdNodeListChunk::DepIsDirty() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepIsDirty, false);
}

bool vrk_CGuiStdNodeListChunk::DepSaveDirty() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepSaveDirty);
}

bool vrk_CGuiStdNodeListChunk::DepUpdateCurrent() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepUpdateCurrent);
}

void vrk_CGuiStdNodeListChunk::DepSetOwn(vrk_CGuiInterfOwn *Own) {
  OwnRef.Attach(Own);
  if (Own == nullptr) return;
  vrk_CUtilStr Icon, IconInfo;
  if (vrk_CGuiInterfIlk *Ilk = Own->OwnGetDepIlk(this)) Ilk->IlkGetIcon(Icon, IconInfo);
  // Also without a kind: the item then shows no icon.
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree != nullptr && ItemId.IsOk()) Tree->TreeSetIcon(ItemId, IconInfo, Icon);
}

void vrk_CGuiStdNodeListChunk::DepSetChunk(vrk_CUtilSnkChunk *NewChunk) {
  Chunk = NewChunk;
  BuildListIlk();
  RefreshEditor();
  SyncChildren(nullptr);
  UpdateLabel();
}

void vrk_CGuiStdNodeListChunk::DepResetDirty() {
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepResetDirty();
  // Every child, whatever it answers.
  vrk_GuiStdNodeEachChild(TreeRef.Get(), ItemId, [](int, vrk_CGuiInterfNode *N) { N->DepResetDirty(); });
  UpdateLabel();
}

bool vrk_CGuiStdNodeListChunk::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!Work::ChunkHasInfo(Chunk.Get(), CtxInfo)) return false;
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree == nullptr) return false;
  Tree->TreeSelectItem(ItemId);
  bool Shown = false;
  // Every child is asked, also after one has shown the place.
  vrk_GuiStdNodeEachChild(Tree, ItemId,
                          [&](int, vrk_CGuiInterfNode *N) { Shown = N->DepShowCtxInfo(CtxInfo) || Shown; });
  if (!Shown) {
    OpenEditor();
    if (vrk_CGuiInterfDep *Ed = Editor.Get()) Ed->DepShowCtxInfo(CtxInfo);
  }
  return true;
}

void vrk_CGuiStdNodeListChunk::DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk =
          vrk_GuiStdNodeCreateIlk(Env, EditorIlkInfo, EditorIlkIdent, EditorIlkParam.Get()))
    Ilk->IlkSelfTest(Problems);
  // A list kind that several lists share is tested once per pass.
  if (Problems.DefineAt(ListIlkName)) return;
  BuildListIlk();
  if (ListIlk) ListIlk->IlkSelfTest(Problems);
}

bool vrk_CGuiStdNodeListChunk::OwnWantModify(vrk_CGuiInterfDep *Dep) {
  return Dep == Editor.Get() || EditorAllowsModify();
}

void vrk_CGuiStdNodeListChunk::OwnModified(vrk_CGuiInterfDep *Dep) {
  SyncChildren(Dep);
  // The editor that made the change has the chunk already.
  if (Dep != Editor.Get()) RefreshEditor();
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnModified(this);
  UpdateLabel();
}

void vrk_CGuiStdNodeListChunk::OwnMakeDirty(vrk_CGuiInterfDep *) {
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnMakeDirty(this);
  UpdateLabel();
}

void vrk_CGuiStdNodeListChunk::BuildListIlk() {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr) return;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> IlkExternChunk = Env->EnvGetExternChunk(ListIlkInfo, ListIlkName);
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(Env->EnvGetMsgHandler(), IlkExternChunk.Get());
  vrk_CUtilStr CompIdentInfo, CompIdent;
  Extract.ExtractStr(CompIdentInfo, CompIdent, "ilk_ident", true, "");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> CompParam = Extract.ExtractChunk("ilk_param", true);
  Extract.CheckForUnknown();
  // Replaces the earlier kind, also with none.
  ListIlk = vrk_GuiStdNodeCreateIlk(Env, CompIdentInfo, CompIdent, CompParam.Get());
}

bool vrk_CGuiStdNodeListChunk::EditorAllowsModify() {
  return vrk_GuiStdNodeAskEditor(Editor.Get(), &vrk_CGuiInterfDep::DepPreventModify);
}

void vrk_CGuiStdNodeListChunk::RefreshEditor() {
  vrk_CGuiInterfDep *Ed = Editor.Get();
  if (Ed == nullptr) return;
  wxBusyCursor BusyCursor(wxHOURGLASS_CURSOR);
  if (Chunk) {
    Ed->DepSetChunk(Chunk.Get());
    return;
  }
  Ed->DepClose();
  Editor.Attach(nullptr);
}

void vrk_CGuiStdNodeListChunk::OpenEditor() {
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree != nullptr) Tree->TreeSelectItem(ItemId);
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) {
    Ed->DepActivate();
    return;
  }
  if (!Chunk) return;
  // A child that is editing its element keeps the list closed for the editor.
  if (!vrk_GuiStdNodeAskChildren(Tree, ItemId, false, [](vrk_CGuiInterfNode *N) { return N->DepPreventModify(); }))
    return;
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  EditorIlk = vrk_GuiStdNodeCreateIlk(Env, EditorIlkInfo, EditorIlkIdent, EditorIlkParam.Get());
  vrk_CUtilPtr<vrk_CGuiInterfIlk> GenIlk = vrk_GuiStdNodeCreateIlk(Env, EditorInfo, EditorIdent, EditorParam.Get());
  if (!GenIlk) return;
  Editor.Attach(GenIlk->IlkCreateEditor());
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) {
    Ed->DepSetOwn(this);
    Ed->DepSetChunk(Chunk.Get());
  }
}

void vrk_CGuiStdNodeListChunk::UpdateLabel() {
  vrk_CUtilStr Label;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Label = Own->OwnGetDepLabel(this, false, true);
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree != nullptr && ItemId.IsOk()) Tree->TreeSetLabel(ItemId, Label);
}

void vrk_CGuiStdNodeListChunk::ShowCfg() {
  if (vrk_CGuiInterfEnv *Env = EnvRef.Get()) Env->EnvShowCfg(CfgInfo);
}

vrk_CUtilSnkField *vrk_CGuiStdNodeListChunk::GetArrayField() {
  return vrk_CUtilSnkAccessTree::AccessFieldVal(GetMsgHandler(), "", Chunk.Get(), ArrayFieldPath, true, false);
}

bool vrk_CGuiStdNodeListChunk::IsListChanged() {
  vrk_CUtilSnkField *Field = GetArrayField();
  int Cnt = Field != nullptr ? Field->GetValCnt() : 0;
  if (ChildChunkCopies.GetCnt() != Cnt) return true;
  for (int I = 0; I < Cnt; ++I)
    if (!Work::IsChunkEqual(ChildChunkCopies.FetchAt(I).Get(), Field->GetChunkAt(I))) return true;
  return false;
}

void vrk_CGuiStdNodeListChunk::SyncChildren(vrk_CGuiInterfDep *Exempt) {
  if (!IsListChanged()) return;
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree == nullptr || !ItemId.IsOk()) return;
  wxBusyCursor BusyCursor(wxHOURGLASS_CURSOR);
  vrk_CUtilSnkField *Field = GetArrayField();
  int Cnt = Field != nullptr ? Field->GetValCnt() : 0;
  for (int I = 0; I < Cnt; ++I) {
    vrk_CUtilSnkChunk *ChildChunk = Field->GetChunkAt(I);
    int CopyCnt = ChildChunkCopies.GetCnt();
    if (I < CopyCnt && Work::IsChunkEqual(ChildChunk, ChildChunkCopies.FetchAt(I).Get())) continue;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> ChildChunkCopy = Work::CreateChunkCopy(ChildChunk);
    wxTreeItemId ChildItemId;
    vrk_CUtilPtr<vrk_CGuiInterfNode> ChildNode;
    if (I < CopyCnt) {
      ChildItemId = Tree->TreeGetChildAt(ItemId, I);
      ChildNode = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, ChildItemId);
      ChildChunkCopies.SetAt(I, ChildChunkCopy);
    } else {
      // Items and copies grow together: a new element is always the next one.
      wxASSERT(I == CopyCnt);
      ChildItemId = Tree->TreeGetWindow()->AppendItem(ItemId, wxString(), -1, -1, nullptr);
      ChildChunkCopies.InsertBack(ChildChunkCopy);
    }
    // The dependent that reported its own change keeps its node.
    if (Exempt != nullptr && ChildNode && static_cast<vrk_CGuiInterfDep *>(ChildNode.Get()) == Exempt) continue;
    if (ChildNode) ChildNode->DepClose();
    vrk_CUtilPtr<vrk_CGuiInterfNode> NewNode;
    if (ListIlk)
      if (vrk_CUtilPtr<vrk_CGuiInterfIlk> ElemIlk = ListIlk->IlkGetElemIlk(ChildChunk))
        NewNode = ElemIlk->IlkCreateNode();
    vrk_CGuiInterfNode::NodeAssign(Tree, ChildItemId, NewNode.Get());
    if (!NewNode) continue;
    NewNode->NodeAttachItem(Tree, ChildItemId);
    NewNode->DepSetOwn(this);
    // The node stands for the live element, not the copy.
    NewNode->DepSetChunk(ChildChunk);
  }
  while (ChildChunkCopies.GetCnt() > Cnt) {
    int Last = ChildChunkCopies.GetCnt() - 1;
    vrk_CGuiInterfNode::NodeDestroyItem(Tree, Tree->TreeGetChildAt(ItemId, Last));
    ChildChunkCopies.DeleteAt(Last);
  }
  UpdateHasChildren();
  UpdateLabel();
}

void vrk_CGuiStdNodeListChunk::UpdateHasChildren() {
  if (vrk_CGuiInterfTree *Tree = TreeRef.Get()) Tree->TreeSetHasChildren(ItemId, ChildChunkCopies.GetCnt() > 0);
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeListChunk::GetElemIlk(int Idx) {
  if (!ListIlk || !ChildChunkCopies.IsValidIdx(Idx)) return nullptr;
  // The list kind keeps its element kinds alive.
  return ListIlk->IlkGetElemIlk(ChildChunkCopies.FetchAt(Idx).Get()).Get();
}

vrk_CUtilStr vrk_CGuiStdNodeListChunk::GetElemName(int Idx) {
  vrk_CUtilStr Name;
  if (vrk_CGuiInterfIlk *Ilk = GetElemIlk(Idx)) Ilk->IlkGetName(Name, ChildChunkCopies.FetchAt(Idx).Get());
  return Name;
}

int vrk_CGuiStdNodeListChunk::FindElemByName(const vrk_CUtilStr &Name) {
  for (int I = 0; I < ChildChunkCopies.GetCnt(); ++I)
    if (GetElemName(I) == Name) return I;
  return -1;
}

vrk_CUtilStr vrk_CGuiStdNodeListChunk::OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool Flag1, bool Flag2) {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  // The editor shows the node's own label.
  if (Dep != nullptr && Dep == Editor.Get() && Own != nullptr) return Own->OwnGetDepLabel(this, Flag1, Flag2);
  int Idx = vrk_CGuiInterfNode::NodeIdxOfDep(TreeRef.Get(), ItemId, Dep);
  if (Idx < 0) return vrk_CUtilStr();
  vrk_CGuiInterfIlk *Ilk = GetElemIlk(Idx);
  if (Ilk == nullptr) return vrk_CUtilStr("?");
  vrk_CUtilStr Name, Desc;
  Ilk->IlkGetName(Name, ChildChunkCopies.FetchAt(Idx).Get());
  Ilk->IlkGetDesc(Desc);
  vrk_CUtilStrBuf Label;
  vrk_CUtilStrLit::ExpandStr(Label, Name, true, 0, 0);
  if (Label.IsEmpty() || Flag1) {
    if (!Label.IsEmpty()) Label.AppendChar(' ');
    Label.AppendChar('<').Append(Desc).AppendChar('>');
  }
  return Label.GetStr();
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeListChunk::OwnGetDepIlk(vrk_CGuiInterfDep *Dep) {
  if (Dep != nullptr && Dep == Editor.Get()) return EditorIlk.Get();
  return GetElemIlk(vrk_CGuiInterfNode::NodeIdxOfDep(TreeRef.Get(), ItemId, Dep));
}

void vrk_CGuiStdNodeListChunk::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool Flag) {
  int Cnt = ChildChunkCopies.GetCnt();
  if (Flag) {
    int Idx = vrk_CGuiInterfNode::NodeIdxOfDep(TreeRef.Get(), ItemId, Dep);
    if (Idx >= 0) Cnt = std::min(Idx, Cnt);
  }
  for (int I = 0; I < Cnt; ++I) {
    vrk_CUtilStr Name = GetElemName(I);
    if (!Name.IsEmpty()) List.InsertBack(Name);
  }
  if (Flag) return;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnGetRefList(List, nullptr, false);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeListChunk::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  int Idx = FindElemByName(Name);
  if (Idx >= 0) return ChildChunkCopies.FetchAt(Idx);
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) return Own->OwnGetRefChunk(Name);
  return nullptr;
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeListChunk::DepGetRefChunk(const vrk_CUtilStr &Name) {
  int Idx = FindElemByName(Name);
  return Idx >= 0 ? ChildChunkCopies.FetchAt(Idx) : nullptr;
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiStdNodeListChunk::GetSubIlk(int Idx) {
  vrk_CUtilPtrArray<vrk_CGuiInterfIlk> IlkArray;
  if (ListIlk) ListIlk->IlkGetSubIlks(IlkArray);
  return IlkArray.IsValidIdx(Idx) ? IlkArray.FetchAt(Idx) : nullptr;
}

void vrk_CGuiStdNodeListChunk::BuildNewSubmenu(wxMenu *Menu, int FirstCmdId, const char *TitleKey) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr) return;
  vrk_CUtilPtrArray<vrk_CGuiInterfIlk> IlkArray;
  if (ListIlk) ListIlk->IlkGetSubIlks(IlkArray);
  vrk_GuiStdNodeAppendIlkSubmenu(Menu, Env, IlkArray, FirstCmdId, Env->EnvGetText("", TitleKey), true,
                                 [](vrk_CGuiInterfIlk *Ilk) { return Ilk->IlkIsElemCreatable(); });
}

void vrk_CGuiStdNodeListChunk::DepCtxMenu(const wxPoint &Pos) {
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Tree == nullptr) return;
  vrk_CGuiUtilCtxMenu Menu;
  wxMenu *M = Menu.GetMenu();
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  if (Own != nullptr) Own->OwnDepMenuItems(this, M);
  if (Chunk) {
    vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
    vrk_CGuiInterfIlk *Ilk = Own != nullptr ? Own->OwnGetDepIlk(this) : nullptr;
    if (!EditorIdent.IsEmpty()) vrk_GuiStdNodeAppendItem(M, CmdEdit, Env, "menu_edit");
    if (Ilk != nullptr && Ilk->IlkCanRename()) vrk_CGuiUtilCtxMenu::AppendRename(Env, M);
    vrk_GuiStdNodeAppendItem(M, CmdPasteChild, Env, "menu_paste_child");
    BuildNewSubmenu(M, CmdNewChildFirst, "menu_new_child_sub");
  }
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
  vrk_GuiStdNodeAppendItem(M, CmdShowCfg, Env, "menu_show_cfg");
  int CmdId = Menu.Popup(Tree->TreeGetWindow(), Pos);
  if (CmdId != wxID_NONE) DepMenuCmd(CmdId);
}

void vrk_CGuiStdNodeListChunk::DepMenuCmd(int CmdId) {
  if (CmdId == CmdOpen || CmdId == CmdEdit) {
    OpenEditor();
  } else if (CmdId == CmdRename) {
    RenameSelf();
  } else if (CmdId >= CmdNewChildFirst && CmdId <= CmdNewChildLast) {
    if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = GetSubIlk(CmdId - CmdNewChildFirst)) NewElem(0, Ilk.Get());
  } else if (CmdId == CmdPasteChild || CmdId == CmdPasteBefore || CmdId == CmdPasteAfter) {
    // A list that is itself an element pastes into its own list.
    PasteElems(0);
  } else if (CmdId == CmdShowCfg) {
    ShowCfg();
  } else if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) {
    Own->OwnDepMenuCmd(this, CmdId);
  }
}

void vrk_CGuiStdNodeListChunk::OwnDepMenuItems(vrk_CGuiInterfDep *, wxMenu *Menu) {
  if (!Chunk) return;
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu);
  vrk_CGuiUtilCtxMenu::AppendListBasicAdd(EnvRef.Get(), Menu);
  BuildNewSubmenu(Menu, CmdNewAboveFirst, "menu_new_above_sub");
  BuildNewSubmenu(Menu, CmdNewBelowFirst, "menu_new_below_sub");
}

void vrk_CGuiStdNodeListChunk::OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  int Idx = vrk_CGuiInterfNode::NodeIdxOfDep(TreeRef.Get(), ItemId, Dep);
  switch (CmdId) {
    case CmdClearClipboard:
      if (Env != nullptr) Env->EnvClipboardClear();
      return;
    case CmdDelete:
      DeleteElem(Idx);
      return;
    case CmdCopy:
      if (Env != nullptr) Env->EnvClipboardClear();
      CopyElem(Idx);
      return;
    case CmdCopyAdd:
      CopyElem(Idx);
      return;
    case CmdCut:
      if (Env != nullptr) Env->EnvClipboardClear();
      CopyElem(Idx);
      DeleteElem(Idx);
      return;
    case CmdCutAdd:
      CopyElem(Idx);
      DeleteElem(Idx);
      return;
    case CmdPasteBefore:
      PasteElems(Idx);
      return;
    case CmdPasteAfter:
      PasteElems(Idx + 1);
      return;
    default:
      break;
  }
  if (CmdId >= CmdNewAboveFirst && CmdId <= CmdNewAboveLast) {
    if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = GetSubIlk(CmdId - CmdNewAboveFirst)) NewElem(Idx, Ilk.Get());
  } else if (CmdId >= CmdNewBelowFirst && CmdId <= CmdNewBelowLast) {
    if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = GetSubIlk(CmdId - CmdNewBelowFirst)) NewElem(Idx + 1, Ilk.Get());
  } else if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) {
    Own->OwnDepMenuCmd(this, CmdId);
  }
}

void vrk_CGuiStdNodeListChunk::ReportOwnChange() {
  OwnModified(this);
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnMakeDirty(this);
  UpdateLabel();
}

bool vrk_CGuiStdNodeListChunk::InsertElem(int Pos, vrk_CUtilSnkChunk *ElemChunk) {
  if (!EditorAllowsModify() || ElemChunk == nullptr) return false;
  vrk_CUtilSnkField *Field = GetArrayField();
  if (Field == nullptr || Pos < 0 || Pos > Field->GetValCnt()) return false;
  Field->InsertChunkAt(Pos, Work::CreateChunkCopy(ElemChunk));
  ReportOwnChange();
  return true;
}

void vrk_CGuiStdNodeListChunk::NewElem(int Pos, vrk_CGuiInterfIlk *Ilk) {
  if (!EditorAllowsModify()) return;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> NewChunk;
  if (Ilk != nullptr) NewChunk = Ilk->IlkCreateChunk();
  // Only a new element is opened, never one that was there before.
  if (!InsertElem(Pos, NewChunk.Get())) return;
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  if (Tree == nullptr) return;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(ItemId, Pos)));
  if (Node) Node->DepMenuCmd(CmdOpen);
}

void vrk_CGuiStdNodeListChunk::DeleteElem(int Idx) {
  if (!EditorAllowsModify()) return;
  vrk_CUtilSnkField *Field = GetArrayField();
  if (Field == nullptr || Idx < 0 || Idx >= Field->GetValCnt()) return;
  Field->DeleteValAt(Idx);
  ReportOwnChange();
}

void vrk_CGuiStdNodeListChunk::CopyElem(int Idx) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr || !ChildChunkCopies.IsValidIdx(Idx)) return;
  Env->EnvClipboardAdd(ChildChunkCopies.FetchAt(Idx).Get());
}

void vrk_CGuiStdNodeListChunk::PasteElems(int Pos) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr || !EditorAllowsModify()) return;
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> ChunkArray;
  Env->EnvClipboardGet(ChunkArray);
  for (int J = 0; J < ChunkArray.GetCnt(); ++J) InsertElem(Pos + J, ChunkArray.FetchAt(J).Get());
}

void vrk_CGuiStdNodeListChunk::RenameSelf() {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  vrk_CGuiInterfTree *Tree = TreeRef.Get();
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Own == nullptr || Env == nullptr) return;
  vrk_CGuiInterfIlk *Ilk = Own->OwnGetDepIlk(this);
  if (Ilk == nullptr || !Ilk->IlkCanRename()) return;
  vrk_CUtilStr Val;
  Ilk->IlkGetName(Val, Chunk.Get());
  if (!vrk_CGuiUtilStdDlg::DoTextDlg(Tree != nullptr ? Tree->TreeGetWindow() : nullptr, Val,
                                     Env->EnvGetText("", "dlg_rename_title"), Env->EnvGetText("", "dlg_rename_text")))
    return;
  // Set also when unchanged: the kind decides what a name is.
  Ilk->IlkSetName(Chunk.Get(), Val);
  SyncChildren(nullptr);
  RefreshEditor();
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) {
    Up->OwnModified(this);
    Up->OwnMakeDirty(this);
  }
  UpdateLabel();
}
