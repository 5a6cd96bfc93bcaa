#include "gui/stdnode/gui_stdnode_listchunk.h"

#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/stdnode/gui_stdnode_ilkmenu.h"
#include "gui/util/gui_util_busy.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_stddlg.h"
#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkhistory.h"
#include "util/snk/util_snkwork.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_listchunk";

using Work = vrk_CUtilSnkWork;

// Where the last drop was recorded: a move whose element leaves the same
// file right after is one step with it. One drag at a time, on the main
// thread; a drag's offer forgets it.
struct DropMark {
  const vrk_CUtilSnkHistory *History = nullptr;
  int DoneCnt = -1;
};
DropMark LastDrop;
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
  EditorDesc.Configure(Extract, /*Required=*/false);
  EditorIlkInfo = Extract.GetInfo();
  EditorIlkIdent = Extract.ExtractStr("editor_ilk_ident", false, "");
  EditorIlkParam = Extract.ExtractChunk("editor_ilk_param", false);
  CfgInfo = NewCfgInfo;
  Extract.CheckForUnknown();
}

void vrk_CGuiStdNodeListChunk::NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) {
  Bound.Bind(Tree, NewItemId);
}

void vrk_CGuiStdNodeListChunk::DepRefresh() {
  UpdateLabel();
  RefreshEditor();
  SyncChildren(nullptr);
}

bool vrk_CGuiStdNodeListChunk::DepWantLeave() {
  if (Bound.GetTree() == nullptr) return true;
  if (vrk_CGuiInterfDep *Ed = Editor.Get())
    if (!Ed->DepWantLeave()) return false;
  return vrk_GuiStdNodeAskChildren(Bound.GetTree(), Bound.GetId(), false,
                                   [](vrk_CGuiInterfNode *N) { return N->DepWantLeave(); });
}

bool vrk_CGuiStdNodeListChunk::DepWantClose() {
  if (Bound.GetTree() == nullptr) return true;
  if (vrk_CGuiInterfDep *Ed = Editor.Get())
    if (!Ed->DepWantClose()) return false;
  return vrk_GuiStdNodeAskChildren(Bound.GetTree(), Bound.GetId(), false,
                                   [](vrk_CGuiInterfNode *N) { return N->DepWantClose(); });
}

void vrk_CGuiStdNodeListChunk::DepClose() {
  Chunk = nullptr;
  RefreshEditor();
  SyncChildren(nullptr);
}

bool vrk_CGuiStdNodeListChunk::DepIsDirty() { return Editor.Ask(&vrk_CGuiInterfDep::DepIsDirty, false); }

bool vrk_CGuiStdNodeListChunk::DepSaveDirty() {
  // The list's editor and every element's editor apply what was typed there.
  bool Applied = Editor.Ask(&vrk_CGuiInterfDep::DepSaveDirty);
  return vrk_GuiStdNodeAskEveryChild(Bound.GetTree(), Bound.GetId(),
                                     [](vrk_CGuiInterfNode *N) { return N->DepSaveDirty(); }) &&
         Applied;
}

bool vrk_CGuiStdNodeListChunk::DepUpdateCurrent() { return Editor.Ask(&vrk_CGuiInterfDep::DepUpdateCurrent); }

void vrk_CGuiStdNodeListChunk::DepSetOwn(vrk_CGuiInterfOwn *Own) {
  OwnRef.Attach(Own);
  if (Own == nullptr) return;
  vrk_CUtilStr Icon, IconInfo;
  if (vrk_CGuiInterfIlk *Ilk = Own->OwnGetDepIlk(this)) Ilk->IlkGetIcon(Icon, IconInfo);
  // Also without a kind: the item then shows no icon.
  Bound.SetIcon(IconInfo, Icon);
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
  vrk_GuiStdNodeEachChild(Bound.GetTree(), Bound.GetId(), [](int, vrk_CGuiInterfNode *N) { N->DepResetDirty(); });
  UpdateLabel();
}

bool vrk_CGuiStdNodeListChunk::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!Work::ChunkHasInfo(Chunk.Get(), CtxInfo)) return false;
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return false;
  Tree->TreeSelectItem(Bound.GetId());
  bool Shown = false;
  // Every child is asked, also after one has shown the place.
  vrk_GuiStdNodeEachChild(Tree, Bound.GetId(),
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
  // A child changed its own element: that element is the one looked at. The
  // list's own commands have said what they did; the editor may have
  // changed anything.
  if (Dep != this) {
    int Idx = Dep != Editor.Get() ? FindElemOfDep(Dep) : -1;
    LastEdit = Elems.IsValidIdx(Idx) ? Edit{EditChanged, Idx, Elems.FetchAt(Idx).Chunk.Get()} : Edit();
  }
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

bool vrk_CGuiStdNodeListChunk::EditorAllowsModify() { return Editor.Ask(&vrk_CGuiInterfDep::DepPreventModify); }

void vrk_CGuiStdNodeListChunk::RefreshEditor() {
  vrk_CGuiInterfDep *Ed = Editor.Get();
  if (Ed == nullptr) return;
  vrk_CGuiUtilBusy Busy;
  if (Chunk) {
    Ed->DepSetChunk(Chunk.Get());
    return;
  }
  Ed->DepClose();
  Editor.Forget();
}

void vrk_CGuiStdNodeListChunk::OpenEditor() {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  Bound.Select();
  if (vrk_CGuiInterfDep *Ed = Editor.Get()) {
    Ed->DepActivate();
    return;
  }
  if (!Chunk) return;
  // A child that is editing its element keeps the list closed for the editor.
  if (!vrk_GuiStdNodeAskChildren(Tree, Bound.GetId(), false,
                                 [](vrk_CGuiInterfNode *N) { return N->DepPreventModify(); }))
    return;
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  EditorIlk = vrk_GuiStdNodeCreateIlk(Env, EditorIlkInfo, EditorIlkIdent, EditorIlkParam.Get());
  if (vrk_CGuiInterfDep *Ed = Editor.Open(EditorDesc, Env, this)) Ed->DepSetChunk(Chunk.Get());
}

void vrk_CGuiStdNodeListChunk::UpdateLabel() {
  vrk_CUtilStr Label;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Label = Own->OwnGetDepLabel(this, /*WithDesc=*/false, /*WithMarks=*/true);
  Bound.SetLabel(Label);
}

void vrk_CGuiStdNodeListChunk::ShowCfg() {
  if (vrk_CGuiInterfEnv *Env = EnvRef.Get()) Env->EnvShowCfg(CfgInfo);
}

vrk_CUtilSnkField *vrk_CGuiStdNodeListChunk::GetArrayField() {
  return vrk_CUtilSnkAccessTree::AccessFieldVal(GetMsgHandler(), "", Chunk.Get(), ArrayFieldPath, true, false);
}

void vrk_CGuiStdNodeListChunk::AttachElemNode(int Idx, const wxTreeItemId &ChildItemId, vrk_CUtilSnkChunk *ElemChunk) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  vrk_CUtilPtr<vrk_CGuiInterfNode> NewNode;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> ElemIlk;
  if (ListIlk) ElemIlk = ListIlk->IlkGetElemIlk(ElemChunk);
  if (ElemIlk) NewNode = ElemIlk->IlkCreateNode();
  // A node that was there leaves the tree here, and the tree closes it.
  vrk_CGuiInterfNode::NodeAssign(Tree, ChildItemId, NewNode.Get());
  if (!NewNode) return;
  NewNode->NodeAttachItem(Tree, ChildItemId);
  NewNode->DepSetOwn(this);
  // The node stands for the live element, not the copy. Given it, the node
  // asks for its label and kind: known here, so a level's thousands of
  // elements are not each searched for twice.
  Attaching = AttachingElem{static_cast<vrk_CGuiInterfDep *>(NewNode.Get()), Idx, ElemIlk.Get()};
  NewNode->DepSetChunk(ElemChunk);
  Attaching = AttachingElem();
}

int vrk_CGuiStdNodeListChunk::IdxOfDep(vrk_CGuiInterfDep *Dep) {
  if (Dep != nullptr && Dep == Attaching.Dep) return Attaching.Idx;
  return vrk_CGuiInterfNode::NodeIdxOfDep(Bound.GetTree(), Bound.GetId(), Dep);
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeListChunk::IlkOfDep(vrk_CGuiInterfDep *Dep, int Idx) {
  if (Dep != nullptr && Dep == Attaching.Dep && Idx == Attaching.Idx) return Attaching.Ilk;
  return GetElemIlk(Idx);
}

namespace {

// A sum of a chunk's content, places ignored: equal content gives equal
// sums (as IsChunkEqual compares: names, order, types and values; reals by
// their bits, every NaN alike). Walked with a stack of its own, so a deep
// tree is safe.
class ContentSum {
 public:
  std::uint64_t Of(const vrk_CUtilSnkChunk *Root) {
    H = 0x243F6A8885A308D3ull;
    Stack.clear();
    if (Root != nullptr) Stack.push_back(Root);
    while (!Stack.empty()) {
      const vrk_CUtilSnkChunk *C = Stack.back();
      Stack.pop_back();
      // The nested chunks are summed after their parent, in reverse order;
      // the markers keep the shape in the sum.
      Mix(0xC0 + static_cast<std::uint64_t>(C->GetFieldCnt()));
      for (int F = 0; F < C->GetFieldCnt(); ++F) {
        const vrk_CUtilSnkField *Field = C->GetFieldAt(F);
        MixStr(Field->GetNameView());
        Mix(static_cast<std::uint64_t>(Field->GetValCnt()));
        for (int V = 0; V < Field->GetValCnt(); ++V) {
          int Type = Field->GetValType(V);
          Mix(static_cast<std::uint64_t>(Type));
          switch (Type) {
            case vrk_UtilSnkValStr:
              MixStr(Field->GetStrViewAt(V));
              break;
            case vrk_UtilSnkValInt:
              Mix(static_cast<std::uint64_t>(Field->GetIntAt(V)));
              break;
            case vrk_UtilSnkValReal: {
              double R = Field->GetRealAt(V);
              std::uint64_t Bits = 0x7FF8000000000000ull;
              if (R == R) std::memcpy(&Bits, &R, sizeof Bits);
              Mix(Bits);
              break;
            }
            case vrk_UtilSnkValChunk:
              if (const vrk_CUtilSnkChunk *Sub = Field->GetChunkAt(V)) Stack.push_back(Sub);
              break;
            default:
              break;
          }
        }
      }
    }
    return H;
  }

 private:
  void Mix(std::uint64_t V) {
    H = (H ^ V) * 0x9E3779B97F4A7C15ull;
    H ^= H >> 29;
  }
  void MixStr(std::string_view S) {
    Mix(S.size());
    std::size_t I = 0;
    for (; I + 8 <= S.size(); I += 8) {
      std::uint64_t W;
      std::memcpy(&W, S.data() + I, 8);
      Mix(W);
    }
    // The last bytes one by one: a copy of a length known only now is a call.
    std::uint64_t Rest = 0;
    for (std::size_t B = I; B < S.size(); ++B)
      Rest |= static_cast<std::uint64_t>(static_cast<unsigned char>(S[B])) << (8 * (B - I));
    Mix(Rest);
  }

  std::uint64_t H = 0;
  std::vector<const vrk_CUtilSnkChunk *> Stack;
};

std::uint64_t SumOf(const vrk_CUtilSnkChunk *Chunk) {
  ContentSum Sum;
  return Sum.Of(Chunk);
}

}  // namespace

void vrk_CGuiStdNodeListChunk::FollowElem(int Idx, vrk_CUtilSnkChunk *ElemChunk) {
  if (Elems.FetchAt(Idx).Chunk.Get() == ElemChunk) return;
  Elems.FetchAt(Idx).Chunk = ElemChunk;
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  // The same element in another chunk tree (the file read again): its node,
  // and an editor open on it, follow, so what they apply reaches the file.
  if (vrk_CGuiInterfNode *Node = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), Idx)))
    Node->DepSetChunk(ElemChunk);
}

void vrk_CGuiStdNodeListChunk::SyncChildren(vrk_CGuiInterfDep *Exempt) {
  // What the list's own command did, or which child changed its element:
  // good for the pass it was made for only.
  Edit Done = LastEdit;
  LastEdit = Edit();
  // Closing a node may ask the person, and an answer may change the list
  // again: the pass that runs sees to it once it is through.
  if (Syncing) {
    SyncAgain = true;
    return;
  }
  Syncing = true;
  SyncAgain = false;
  if (!SyncByEdit(Done, Exempt)) SyncChildrenOnce(Exempt);
  while (SyncAgain) {
    SyncAgain = false;
    SyncChildrenOnce(Exempt);
  }
  Syncing = false;
}

bool vrk_CGuiStdNodeListChunk::SyncByEdit(const Edit &Done, vrk_CGuiInterfDep *Exempt) {
  vrk_CGuiInterfTree *Tree = Bound.GetBoundTree();
  if (Done.Kind == EditNone || Tree == nullptr) return false;
  vrk_CUtilSnkField *Field = GetArrayField();
  const int NewCnt = Field != nullptr ? Field->GetValCnt() : 0;
  const int OldCnt = Elems.GetCnt();
  const int At = Done.Idx;
  // The element at Old is the one at New: the same chunk object, held here.
  auto Same = [&](int Old, int New) { return Elems.FetchAt(Old).Chunk.Get() == Field->GetChunkAt(New); };
  // The edit is taken only where the field shows exactly it; anything else
  // is the full comparison's.
  switch (Done.Kind) {
    case EditInsert: {
      if (NewCnt != OldCnt + 1 || At < 0 || At > OldCnt || Field->GetChunkAt(At) != Done.Chunk) return false;
      if ((At > 0 && !Same(At - 1, At - 1)) || (At < OldCnt && !Same(At, At + 1))) return false;
      vrk_CGuiUtilBusy Busy;
      wxTreeItemId ChildItemId = At == OldCnt
                                     ? Tree->TreeGetWindow()->AppendItem(Bound.GetId(), wxString(), -1, -1, nullptr)
                                     : Tree->TreeInsertChildAt(Bound.GetId(), At);
      Elems.InsertAt(At, ElemRec{vrk_CUtilPtr<vrk_CUtilSnkChunk>(Done.Chunk), SumOf(Done.Chunk)});
      AttachElemNode(At, ChildItemId, Done.Chunk);
      break;
    }
    case EditDelete: {
      if (NewCnt != OldCnt - 1 || At < 0 || At >= OldCnt || Elems.FetchAt(At).Chunk.Get() != Done.Chunk) return false;
      if ((At > 0 && !Same(At - 1, At - 1)) || (At < NewCnt && !Same(At + 1, At))) return false;
      vrk_CGuiUtilBusy Busy;
      wxTreeItemId ChildItemId = Tree->TreeGetChildAt(Bound.GetId(), At);
      if (vrk_CUtilPtr<vrk_CGuiInterfNode> ChildNode = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, ChildItemId))
        ChildNode->DepClose();
      // Only this pass changes the items and their records, also while the
      // close asks the person.
      vrk_CGuiInterfNode::NodeDestroyItem(Tree, ChildItemId);
      Elems.DeleteAt(At);
      break;
    }
    case EditChanged: {
      if (NewCnt != OldCnt || At < 0 || At >= OldCnt || !Same(At, At)) return false;
      std::uint64_t Sum = SumOf(Field->GetChunkAt(At));
      if (Sum == Elems.FetchAt(At).Sum) return true;
      Elems.FetchAt(At).Sum = Sum;
      wxTreeItemId ChildItemId = Tree->TreeGetChildAt(Bound.GetId(), At);
      vrk_CUtilPtr<vrk_CGuiInterfNode> ChildNode(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, ChildItemId));
      // The dependent that reported its own change keeps its node.
      if (ChildNode && Exempt != nullptr && static_cast<vrk_CGuiInterfDep *>(ChildNode.Get()) == Exempt) break;
      if (ChildNode) ChildNode->DepClose();
      AttachElemNode(At, ChildItemId, Done.Chunk);
      break;
    }
    default:
      return false;
  }
  UpdateHasChildren();
  UpdateLabel();
  return true;
}

void vrk_CGuiStdNodeListChunk::SyncChildrenOnce(vrk_CGuiInterfDep *Exempt) {
  vrk_CGuiInterfTree *Tree = Bound.GetBoundTree();
  if (Tree == nullptr) return;
  // Closing a node may ask the person, and the content may be replaced while
  // the question runs: the pass keeps working on the content it began with
  // (held), and the pass after it takes the new one.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Held = Chunk;
  vrk_CUtilSnkField *Field = GetArrayField();
  const int NewCnt = Field != nullptr ? Field->GetValCnt() : 0;
  const int OldCnt = Elems.GetCnt();
  if (NewCnt == 0 && OldCnt > 0) {
    RemoveAllChildren();
    return;
  }
  // Every element's sum, once: they tell an element changed in place.
  std::vector<std::uint64_t> Sums(static_cast<std::size_t>(NewCnt));
  {
    ContentSum Summer;
    for (int I = 0; I < NewCnt; ++I) Sums[static_cast<std::size_t>(I)] = Summer.Of(Field->GetChunkAt(I));
  }
  // Unchanged: the same sum, and the same chunk or an equal one (the file
  // read again gives other chunk objects).
  auto Same = [&](int Old, int New) {
    const ElemRec &Rec = Elems.FetchAt(Old);
    vrk_CUtilSnkChunk *NewChunk = Field->GetChunkAt(New);
    return Rec.Sum == Sums[static_cast<std::size_t>(New)] &&
           (Rec.Chunk.Get() == NewChunk || Work::IsChunkEqual(Rec.Chunk.Get(), NewChunk));
  };
  // The elements that did not change keep their nodes, and with them their
  // open editors: only what lies between the unchanged start and the
  // unchanged end of the list is renewed.
  int Head = 0;
  while (Head < OldCnt && Head < NewCnt && Same(Head, Head)) ++Head;
  int Tail = 0;
  while (Tail < OldCnt - Head && Tail < NewCnt - Head && Same(OldCnt - 1 - Tail, NewCnt - 1 - Tail)) ++Tail;
  const int OldMid = OldCnt - Head - Tail;
  const int NewMid = NewCnt - Head - Tail;
  if (OldMid > 0 || NewMid > 0) {
    vrk_CGuiUtilBusy Busy;
    // A level's hundred thousand elements take a while: the window repaints
    // between runs of them. A Cancel chosen meanwhile stops the action at
    // its next step; this pass ends first, so every element has its child.
    int Done = 0;
    auto Step = [&] {
      if ((++Done & 1023) != 0) return;
      (void)vrk_CGuiUtilBusy::TickWith([this] {
        wxTreeCtrl *Window = Bound.GetWindow();
        return Window != nullptr ? Window->GetItemText(Bound.GetId()) : wxString();
      });
    };
    const int Common = std::min(OldMid, NewMid);
    for (int I = Head; I < Head + Common; ++I) {
      Step();
      vrk_CUtilSnkChunk *ElemChunk = Field->GetChunkAt(I);
      if (Same(I, I)) {
        FollowElem(I, ElemChunk);
        continue;
      }
      wxTreeItemId ChildItemId = Tree->TreeGetChildAt(Bound.GetId(), I);
      vrk_CUtilPtr<vrk_CGuiInterfNode> ChildNode(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, ChildItemId));
      // The dependent that reported its own change keeps its node.
      bool Keep = Exempt != nullptr && ChildNode && static_cast<vrk_CGuiInterfDep *>(ChildNode.Get()) == Exempt;
      if (ChildNode && !Keep) ChildNode->DepClose();
      Elems.SetAt(I, ElemRec{vrk_CUtilPtr<vrk_CUtilSnkChunk>(ElemChunk), Sums[static_cast<std::size_t>(I)]});
      if (Keep) continue;
      AttachElemNode(I, ChildItemId, ElemChunk);
    }
    // The gone ones from the last: the tree finds a last child fastest.
    for (int Idx = Head + OldMid - 1; Idx >= Head + Common; --Idx) {
      Step();
      wxTreeItemId ChildItemId = Tree->TreeGetChildAt(Bound.GetId(), Idx);
      if (vrk_CUtilPtr<vrk_CGuiInterfNode> ChildNode = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, ChildItemId))
        ChildNode->DepClose();
      vrk_CGuiInterfNode::NodeDestroyItem(Tree, ChildItemId);
      Elems.DeleteAt(Idx);
    }
    for (int Idx = Head + Common; Idx < Head + NewMid; ++Idx) {
      Step();
      vrk_CUtilSnkChunk *ElemChunk = Field->GetChunkAt(Idx);
      wxTreeItemId ChildItemId = Idx == Elems.GetCnt()
                                     ? Tree->TreeGetWindow()->AppendItem(Bound.GetId(), wxString(), -1, -1, nullptr)
                                     : Tree->TreeInsertChildAt(Bound.GetId(), Idx);
      Elems.InsertAt(Idx, ElemRec{vrk_CUtilPtr<vrk_CUtilSnkChunk>(ElemChunk), Sums[static_cast<std::size_t>(Idx)]});
      AttachElemNode(Idx, ChildItemId, ElemChunk);
    }
  }
  for (int I = 0; I < Head; ++I) FollowElem(I, Field->GetChunkAt(I));
  for (int I = NewCnt - Tail; I < NewCnt; ++I) FollowElem(I, Field->GetChunkAt(I));
  if (OldMid == 0 && NewMid == 0) return;
  UpdateHasChildren();
  UpdateLabel();
}

void vrk_CGuiStdNodeListChunk::RemoveAllChildren() {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  vrk_CGuiUtilBusy Busy;
  // In one step: item by item, the toolkit searches its children for each.
  // The tree closes every node once the items are gone; the record is
  // already empty then, should a close ask the person.
  Elems.DeleteAll();
  Tree->TreeGetWindow()->DeleteChildren(Bound.GetId());
  UpdateHasChildren();
  UpdateLabel();
}

void vrk_CGuiStdNodeListChunk::UpdateHasChildren() {
  if (vrk_CGuiInterfTree *Tree = Bound.GetTree()) Tree->TreeSetHasChildren(Bound.GetId(), Elems.GetCnt() > 0);
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeListChunk::GetElemIlk(int Idx) {
  if (!ListIlk || !Elems.IsValidIdx(Idx)) return nullptr;
  // The list kind keeps its element kinds alive.
  return ListIlk->IlkGetElemIlk(Elems.FetchAt(Idx).Chunk.Get()).Get();
}

vrk_CUtilStr vrk_CGuiStdNodeListChunk::GetElemName(int Idx) {
  vrk_CUtilStr Name;
  if (vrk_CGuiInterfIlk *Ilk = GetElemIlk(Idx)) Ilk->IlkGetName(Name, Elems.FetchAt(Idx).Chunk.Get());
  return Name;
}

int vrk_CGuiStdNodeListChunk::FindElemByName(const vrk_CUtilStr &Name) {
  // No element is named by nothing: one without a kind or a name is never found.
  if (Name.IsEmpty()) return -1;
  for (int I = 0; I < Elems.GetCnt(); ++I)
    if (GetElemName(I) == Name) return I;
  return -1;
}

vrk_CUtilStr vrk_CGuiStdNodeListChunk::OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  // The editor shows the node's own label.
  if (Dep != nullptr && Dep == Editor.Get() && Own != nullptr) return Own->OwnGetDepLabel(this, WithDesc, WithMarks);
  int Idx = IdxOfDep(Dep);
  if (Idx < 0) return vrk_CUtilStr();
  vrk_CGuiInterfIlk *Ilk = IlkOfDep(Dep, Idx);
  if (Ilk == nullptr) return vrk_CUtilStr("?");
  vrk_CUtilStr Name, Desc;
  Ilk->IlkGetName(Name, Elems.FetchAt(Idx).Chunk.Get());
  Ilk->IlkGetDesc(Desc);
  vrk_CUtilStrBuf Label;
  vrk_CUtilStrLit::ExpandStr(Label, Name, true, 0, 0);
  if (Label.IsEmpty() || WithDesc) {
    if (!Label.IsEmpty()) Label.AppendChar(' ');
    Label.AppendChar('<').Append(Desc).AppendChar('>');
  }
  return Label.GetStr();
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeListChunk::OwnGetDepIlk(vrk_CGuiInterfDep *Dep) {
  if (Dep != nullptr && Dep == Editor.Get()) return EditorIlk.Get();
  return IlkOfDep(Dep, IdxOfDep(Dep));
}

void vrk_CGuiStdNodeListChunk::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep,
                                             bool BeforeDepOnly) {
  int Cnt = Elems.GetCnt();
  if (BeforeDepOnly) {
    int Idx = vrk_CGuiInterfNode::NodeIdxOfDep(Bound.GetTree(), Bound.GetId(), Dep);
    if (Idx >= 0) Cnt = std::min(Idx, Cnt);
  }
  for (int I = 0; I < Cnt; ++I) {
    vrk_CUtilStr Name = GetElemName(I);
    if (!Name.IsEmpty()) List.InsertBack(Name);
  }
  if (BeforeDepOnly) return;
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnGetRefList(List, nullptr, /*BeforeDepOnly=*/false);
}

vrk_CUtilSnkHistory *vrk_CGuiStdNodeListChunk::OwnGetHistory(vrk_CGuiInterfDep *) {
  return vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeListChunk::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  int Idx = FindElemByName(Name);
  if (Idx >= 0) return CopyOfElem(Idx);
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) return Own->OwnGetRefChunk(Name);
  return nullptr;
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeListChunk::DepGetRefChunk(const vrk_CUtilStr &Name) {
  int Idx = FindElemByName(Name);
  return Idx >= 0 ? CopyOfElem(Idx) : nullptr;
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
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Tree == nullptr) return;
  vrk_CGuiUtilCtxMenu Menu;
  wxMenu *M = Menu.GetMenu();
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  if (Own != nullptr) Own->OwnDepMenuItems(this, M);
  if (Chunk) {
    vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
    vrk_CGuiInterfIlk *Ilk = Own != nullptr ? Own->OwnGetDepIlk(this) : nullptr;
    if (EditorDesc.IsConfigured()) vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdEdit, Env, "menu_edit");
    if (Ilk != nullptr && Ilk->IlkCanRename()) vrk_CGuiUtilCtxMenu::AppendRename(Env, M);
    vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdListPasteChild, Env, "menu_paste_child");
    BuildNewSubmenu(M, vrk_GuiInterfCmdNewChildFirst, "menu_new_child_sub");
  }
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdShowCfg, Env, "menu_show_cfg");
  int CmdId = Menu.Popup(Tree->TreeGetWindow(), Pos);
  if (CmdId != wxID_NONE) DepMenuCmd(CmdId);
}

void vrk_CGuiStdNodeListChunk::DepMenuCmd(int CmdId) {
  if (CmdId == vrk_GuiInterfCmdOpenDefault || CmdId == vrk_GuiInterfCmdEdit) {
    OpenEditor();
  } else if (CmdId == vrk_GuiInterfCmdRename) {
    RenameSelf();
  } else if (CmdId >= vrk_GuiInterfCmdNewChildFirst && CmdId <= vrk_GuiInterfCmdNewChildLast) {
    if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = GetSubIlk(CmdId - vrk_GuiInterfCmdNewChildFirst))
      if (EditorAllowsModify()) NewElem(0, Ilk.Get());
  } else if (CmdId == vrk_GuiInterfCmdListPasteChild || CmdId == vrk_GuiInterfCmdListPasteBefore ||
             CmdId == vrk_GuiInterfCmdListPasteAfter) {
    // A list that is itself an element pastes into its own list.
    if (EditorAllowsModify()) PasteElems(0);
  } else if (CmdId == vrk_GuiInterfCmdDropChild) {
    // Dropped on the list itself: where a paste into it goes.
    if (Chunk && EditorAllowsModify()) PasteElems(0, /*FromDrag=*/true);
  } else if (CmdId == vrk_GuiInterfCmdShowCfg) {
    ShowCfg();
  } else if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) {
    Own->OwnDepMenuCmd(this, CmdId);
  }
}

void vrk_CGuiStdNodeListChunk::OwnDepMenuItems(vrk_CGuiInterfDep *, wxMenu *Menu) {
  if (!Chunk) return;
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu);
  vrk_CGuiUtilCtxMenu::AppendListBasicAdd(EnvRef.Get(), Menu);
  BuildNewSubmenu(Menu, vrk_GuiInterfCmdNewAboveFirst, "menu_new_above_sub");
  BuildNewSubmenu(Menu, vrk_GuiInterfCmdNewBelowFirst, "menu_new_below_sub");
}

void vrk_CGuiStdNodeListChunk::OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  // Every question below runs the event loop, and the list may change
  // meanwhile: the element is found again by its node after each one.
  if (CmdId == vrk_GuiInterfCmdListClearClipboard) {
    if (Env != nullptr) Env->EnvClipboardClear();
    return;
  }
  if (Dep == nullptr) return;
  vrk_CUtilEyePtr<vrk_CGuiInterfDep> DepRef(Dep);
  bool Above = CmdId >= vrk_GuiInterfCmdNewAboveFirst && CmdId <= vrk_GuiInterfCmdNewAboveLast;
  bool Below = CmdId >= vrk_GuiInterfCmdNewBelowFirst && CmdId <= vrk_GuiInterfCmdNewBelowLast;
  switch (CmdId) {
    case vrk_GuiInterfCmdDelete:
      DeleteElem(DepRef);
      break;
    case vrk_GuiInterfCmdListCopy:
    case vrk_GuiInterfCmdListCopyAdd:
    case vrk_GuiInterfCmdListCut:
    case vrk_GuiInterfCmdListCutAdd:
      if (Env != nullptr && (CmdId == vrk_GuiInterfCmdListCopy || CmdId == vrk_GuiInterfCmdListCut))
        Env->EnvClipboardClear();
      CopyElem(FindElemOfDep(DepRef.Get()));
      if (CmdId == vrk_GuiInterfCmdListCut || CmdId == vrk_GuiInterfCmdListCutAdd) DeleteElem(DepRef, /*IsCut=*/true);
      break;
    case vrk_GuiInterfCmdListPasteBefore:
    case vrk_GuiInterfCmdListPasteAfter:
    case vrk_GuiInterfCmdDropBefore:
    case vrk_GuiInterfCmdDropAfter: {
      if (!EditorAllowsModify()) break;
      if (!DepRef) {
        GoneReport();
        break;
      }
      bool After = CmdId == vrk_GuiInterfCmdListPasteAfter || CmdId == vrk_GuiInterfCmdDropAfter;
      bool FromDrag = CmdId == vrk_GuiInterfCmdDropBefore || CmdId == vrk_GuiInterfCmdDropAfter;
      // A dependent without an element pastes after nothing: at the start.
      if (int Pos = FindElemOfDep(DepRef.Get()) + (After ? 1 : 0); Pos >= 0) PasteElems(Pos, FromDrag);
      break;
    }
    case vrk_GuiInterfCmdDragCopy:
    case vrk_GuiInterfCmdDragOffer: {
      // A move asks what a cut asks, before anything changes; a copy asks nothing.
      LastDrop = {};
      if (CmdId == vrk_GuiInterfCmdDragOffer && !MayTakeElem(DepRef)) break;
      int Idx = FindElemOfDep(DepRef.Get());
      Env = EnvRef.Get();
      if (Env == nullptr || !Elems.IsValidIdx(Idx)) break;
      Env->EnvDragClear();
      Env->EnvDragAdd(CopyOfElem(Idx).Get());
      break;
    }
    case vrk_GuiInterfCmdDragRemove:
      TakeElem(DepRef, "step_move", "Move", /*AfterDrop=*/true);
      LastDrop = {};
      break;
    default:
      if (Above || Below) {
        vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk =
            GetSubIlk(CmdId - (Above ? vrk_GuiInterfCmdNewAboveFirst : vrk_GuiInterfCmdNewBelowFirst));
        if (!Ilk || !EditorAllowsModify()) break;
        if (!DepRef) {
          GoneReport();
          break;
        }
        if (int Pos = FindElemOfDep(DepRef.Get()) + (Below ? 1 : 0); Pos >= 0) NewElem(Pos, Ilk.Get());
      } else if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) {
        Own->OwnDepMenuCmd(this, CmdId);
      }
  }
}

void vrk_CGuiStdNodeListChunk::GoneReport() {
  vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindWarning, "gui/stdnode/gui_stdnode_listchunk.elem_gone",
                    "The element is no longer in the list; nothing was done.", CfgInfo, {});
}

int vrk_CGuiStdNodeListChunk::FindElemOfDep(vrk_CGuiInterfDep *Dep) {
  // The list's own editor, or another dependent without an item: no element.
  return vrk_CGuiInterfNode::NodeIdxOfDep(Bound.GetTree(), Bound.GetId(), Dep);
}

void vrk_CGuiStdNodeListChunk::ReportOwnChange() {
  OwnModified(this);
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnMakeDirty(this);
  UpdateLabel();
}

vrk_CUtilSnkChunk *vrk_CGuiStdNodeListChunk::InsertElem(int Pos, vrk_CUtilSnkChunk *ElemChunk) {
  if (!EditorAllowsModify() || ElemChunk == nullptr) return nullptr;
  vrk_CUtilSnkField *Field = GetArrayField();
  if (Field == nullptr || Pos < 0 || Pos > Field->GetValCnt()) return nullptr;
  // Held: the reports below may let the list go.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Inserted(Field->InsertChunkAt(Pos, Work::CreateChunkCopy(ElemChunk)));
  LastEdit = Edit{EditInsert, Pos, Inserted.Get()};
  ReportOwnChange();
  return Inserted.Get();
}

vrk_CUtilSnkHistory *vrk_CGuiStdNodeListChunk::RecordSplice(const char *StepKey, const char *StepDefault, int Pos,
                                                            const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Removed,
                                                            const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Inserted,
                                                            bool AfterDrop) {
  if (!Chunk || (Removed.IsEmpty() && Inserted.IsEmpty())) return nullptr;
  vrk_CUtilSnkHistory *History = vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this);
  if (History == nullptr) return nullptr;
  bool WithPrev = AfterDrop && LastDrop.History == History && LastDrop.DoneCnt == History->GetDoneCnt();
  History->RecordSplice(vrk_GuiStdNodeStepName(EnvRef.Get(), StepKey, StepDefault), Chunk.Get(), ArrayFieldPath, Pos,
                        Removed, Inserted, WithPrev);
  return History;
}

void vrk_CGuiStdNodeListChunk::NewElem(int Pos, vrk_CGuiInterfIlk *Ilk) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> NewChunk;
  if (Ilk != nullptr) NewChunk = Ilk->IlkCreateChunk();
  // Only a new element is opened, never one that was there before.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Inserted(InsertElem(Pos, NewChunk.Get()));
  if (!Inserted) return;
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Added;
  Added.InsertBack(Inserted);
  RecordSplice("step_new", "New", Pos, {}, Added);
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(
      vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), Pos)));
  if (Node) Node->DepMenuCmd(vrk_GuiInterfCmdOpenDefault);
}

void vrk_CGuiStdNodeListChunk::DeleteElem(const vrk_CUtilEyePtr<vrk_CGuiInterfDep> &DepRef, bool IsCut) {
  if (!MayTakeElem(DepRef)) return;
  TakeElem(DepRef, IsCut ? "step_cut" : "step_delete", IsCut ? "Cut" : "Delete");
}

bool vrk_CGuiStdNodeListChunk::MayTakeElem(const vrk_CUtilEyePtr<vrk_CGuiInterfDep> &DepRef) {
  if (!EditorAllowsModify()) return false;
  // The element's own editor is asked first: Cancel keeps the element. The
  // node is held while it answers; it may leave the tree meanwhile.
  if (int Idx = FindElemOfDep(DepRef.Get()); Idx >= 0) {
    vrk_CGuiInterfTree *Tree = Bound.GetTree();
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(
        vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), Idx)));
    if (Node && !Node->DepWantClose()) return false;
  }
  if (!DepRef) {
    GoneReport();
    return false;
  }
  return true;
}

void vrk_CGuiStdNodeListChunk::TakeElem(const vrk_CUtilEyePtr<vrk_CGuiInterfDep> &DepRef, const char *StepKey,
                                        const char *StepDefault, bool AfterDrop) {
  int Idx = FindElemOfDep(DepRef.Get());
  vrk_CUtilSnkField *Field = GetArrayField();
  if (Field == nullptr || !Elems.IsValidIdx(Idx)) return;
  // The dependent's own element, wherever the field has it by now.
  vrk_CUtilSnkChunk *Gone = Elems.FetchAt(Idx).Chunk.Get();
  if (Field->GetChunkAt(Idx) != Gone) {
    Idx = -1;
    for (int I = 0; I < Field->GetValCnt() && Idx < 0; ++I)
      if (Field->GetChunkAt(I) == Gone) Idx = I;
  }
  if (Idx < 0) {
    GoneReport();
    return;
  }
  // The element itself is kept for undo, so that it comes back as itself.
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Removed;
  Removed.InsertBack(vrk_CUtilPtr<vrk_CUtilSnkChunk>(Gone));
  Field->DeleteValAt(Idx);
  LastEdit = Edit{EditDelete, Idx, Gone};
  RecordSplice(StepKey, StepDefault, Idx, Removed, {}, AfterDrop);
  ReportOwnChange();
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeListChunk::CopyOfElem(int Idx) {
  return Work::CreateChunkCopy(Elems.FetchAt(Idx).Chunk.Get());
}

void vrk_CGuiStdNodeListChunk::CopyElem(int Idx) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr || !Elems.IsValidIdx(Idx)) return;
  Env->EnvClipboardAdd(CopyOfElem(Idx).Get());
}

void vrk_CGuiStdNodeListChunk::PasteElems(int Pos, bool FromDrag) {
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr) return;
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> ChunkArray;
  if (FromDrag) {
    Env->EnvDragGet(ChunkArray);
  } else {
    Env->EnvClipboardGet(ChunkArray);
  }
  // One step for the whole paste; a refused element ends it, so what was
  // pasted stays together.
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Added;
  for (int J = 0; J < ChunkArray.GetCnt(); ++J) {
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Inserted(InsertElem(Pos + J, ChunkArray.FetchAt(J).Get()));
    if (!Inserted) break;
    Added.InsertBack(Inserted);
  }
  if (FromDrag) {
    vrk_CUtilSnkHistory *History = RecordSplice("step_drop", "Drop", Pos, {}, Added);
    LastDrop = {History, History != nullptr ? History->GetDoneCnt() : -1};
    // Taken: the list the element came from may let it go now.
    if (Added.GetCnt() == ChunkArray.GetCnt())
      if (vrk_CGuiInterfEnv *Now = EnvRef.Get()) Now->EnvDragClear();
    return;
  }
  RecordSplice("step_paste", "Paste", Pos, {}, Added);
}

void vrk_CGuiStdNodeListChunk::RenameSelf() {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  // Without a chunk there is no name to change, and nothing is marked modified.
  if (Own == nullptr || Env == nullptr || !Chunk) return;
  vrk_CGuiInterfIlk *Ilk = Own->OwnGetDepIlk(this);
  if (Ilk == nullptr || !Ilk->IlkCanRename()) return;
  vrk_CUtilStr Val;
  Ilk->IlkGetName(Val, Chunk.Get());
  if (!vrk_CGuiUtilStdDlg::DoTextDlg(Bound.GetWindow(), Val, Env->EnvGetText("", "dlg_rename_title"),
                                     Env->EnvGetText("", "dlg_rename_text")))
    return;
  // The question ran the event loop: the chunk, its owner and the kind the
  // owner keeps may have gone or changed meanwhile.
  Own = OwnRef.Get();
  Ilk = Own != nullptr && Chunk ? Own->OwnGetDepIlk(this) : nullptr;
  if (Ilk == nullptr || !Ilk->IlkCanRename()) return;
  Env = EnvRef.Get();
  // Set also when unchanged: the kind decides what a name is.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Before = Work::CreateChunkCopy(Chunk.Get());
  Ilk->IlkSetName(Chunk.Get(), Val);
  if (vrk_CUtilSnkHistory *History = vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this))
    History->RecordEdit(vrk_GuiStdNodeStepName(Env, "step_rename", "Rename"), Chunk.Get(), Before);
  SyncChildren(nullptr);
  RefreshEditor();
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) {
    Up->OwnModified(this);
    Up->OwnMakeDirty(this);
  }
  UpdateLabel();
}
