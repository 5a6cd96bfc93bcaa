#include "gui/util/gui_util_tree.h"

#include <wx/image.h>
#include <wx/imaglist.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/interf/gui_interf_wxstr.h"

namespace {

constexpr int IconSize = 16;

using NodeRef = vrk_CUtilPtr<vrk_CGuiInterfNode>;

// What an item holds: the tree's one reference to its node.
class NodeData : public wxTreeItemData {
 public:
  NodeRef Node;
};

// A node that leaves the tree closes what it has open (its editor): no
// editor stays bound to a node that is gone. Closing twice is harmless.
void CloseLeaving(vrk_CGuiInterfNode *Node) {
  if (Node != nullptr) Node->DepClose();
}

// Lets the nodes go last one first, so children go before their parents.
// Each reference leaves the list before it is released: a destructor that
// deletes items again works on a list of its own.
void ReleaseAll(std::vector<NodeRef> &Released) {
  while (!Released.empty()) {
    NodeRef Last = std::move(Released.back());
    Released.pop_back();
    CloseLeaving(Last.Get());
    Last.Reset();
  }
}

}  // namespace

// The record of every item of one control.
struct vrk_CGuiUtilTreeBook {
  struct Rec {
    void *Id = nullptr;
    Rec *Parent = nullptr;
    std::vector<Rec *> Children;
    // Position among the parent's children; trusted only while the parent's
    // ChildIdxStale is false. Appending keeps it exact, an insertion in the
    // middle or a removal makes the parent renumber once, when next asked.
    int Idx = -1;
    bool ChildIdxStale = false;
    // Text and image that wait until the item can be seen: the toolkit
    // measures an item's text on every change, which costs far more than
    // everything else a large folder does.
    bool TextPending = false;
    bool ImagePending = false;
    int PendingImage = -1;
    std::string PendingText;  // UTF-8: converted only when shown
  };

  // Node-based: a Rec stays where it is while others come and go.
  std::unordered_map<void *, Rec> Recs;
  std::unordered_map<vrk_CGuiInterfDep *, void *> ItemOfDep;

  Rec *Find(const wxTreeItemId &Item) {
    if (!Item.IsOk()) return nullptr;
    auto It = Recs.find(Item.GetID());
    return It != Recs.end() ? &It->second : nullptr;
  }

  Rec *AddRoot(void *Id) {
    Rec &R = Recs[Id];
    R.Id = Id;
    return &R;
  }

  // Pos past the end appends.
  Rec *AddChild(void *Id, Rec *Parent, size_t Pos) {
    Rec &R = Recs[Id];
    R.Id = Id;
    R.Parent = Parent;
    std::vector<Rec *> &Siblings = Parent->Children;
    if (Pos >= Siblings.size()) {
      R.Idx = static_cast<int>(Siblings.size());
      Siblings.push_back(&R);
    } else {
      Siblings.insert(Siblings.begin() + static_cast<std::ptrdiff_t>(Pos), &R);
      Parent->ChildIdxStale = true;
    }
    return &R;
  }

  static void Renumber(Rec *Parent) {
    int Idx = 0;
    for (Rec *C : Parent->Children) C->Idx = Idx++;
    Parent->ChildIdxStale = false;
  }

  // -1 for a root.
  static int IdxOf(Rec *R) {
    if (R->Parent == nullptr) return -1;
    if (R->Parent->ChildIdxStale) Renumber(R->Parent);
    return R->Idx;
  }

  // Takes the nodes of R's subtree (R itself when WithSelf) out of their
  // items into Released, parents first, and drops the subtree's records. The
  // items themselves are left to the control.
  void Forget(wxTreeCtrl *Ctrl, Rec *R, bool WithSelf, std::vector<NodeRef> &Released) {
    std::vector<Rec *> Order;
    if (WithSelf) {
      Order.push_back(R);
    } else {
      Order.insert(Order.end(), R->Children.begin(), R->Children.end());
    }
    // Order grows as it is read: a walk in breadth, parents before children.
    for (size_t I = 0; I < Order.size(); ++I)
      Order.insert(Order.end(), Order[I]->Children.begin(), Order[I]->Children.end());
    for (Rec *D : Order) {
      auto *Data = dynamic_cast<NodeData *>(Ctrl->GetItemData(wxTreeItemId(D->Id)));
      if (Data == nullptr || !Data->Node) continue;
      auto It = ItemOfDep.find(Data->Node.Get());
      if (It != ItemOfDep.end() && It->second == D->Id) ItemOfDep.erase(It);
      Released.push_back(std::move(Data->Node));
    }
    if (WithSelf) {
      Unlink(R);
    } else {
      R->Children.clear();
      R->ChildIdxStale = false;
    }
    for (Rec *D : Order) Recs.erase(D->Id);
  }

  void Unlink(Rec *R) {
    Rec *Parent = R->Parent;
    if (Parent == nullptr) return;
    int Idx = IdxOf(R);
    Parent->Children.erase(Parent->Children.begin() + Idx);
    if (static_cast<size_t>(Idx) != Parent->Children.size()) Parent->ChildIdxStale = true;
    R->Parent = nullptr;
  }
};

// Image list positions by icon name; -1 for a name that did not load.
struct vrk_CGuiUtilTree::IconCache {
  std::unordered_map<std::string, int> IdxOfName;
};

vrk_CGuiUtilTree::vrk_CGuiUtilTree(vrk_CGuiUtilTreeCtrl *InCtrl) : Ctrl(InCtrl), Icons(std::make_unique<IconCache>()) {}

vrk_CGuiUtilTree::~vrk_CGuiUtilTree() = default;

wxTreeCtrl *vrk_CGuiUtilTree::TreeGetWindow() { return Ctrl; }

int vrk_CGuiUtilTree::TreeGetChildCnt(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  return R != nullptr ? static_cast<int>(R->Children.size()) : 0;
}

wxTreeItemId vrk_CGuiUtilTree::TreeGetChildAt(const wxTreeItemId &Parent, int Idx) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Parent);
  if (R == nullptr || Idx < 0 || static_cast<size_t>(Idx) >= R->Children.size()) return wxTreeItemId();
  return wxTreeItemId(R->Children[static_cast<size_t>(Idx)]->Id);
}

wxTreeItemId vrk_CGuiUtilTree::TreeGetFirstChild(const wxTreeItemId &Item) { return TreeGetChildAt(Item, 0); }

wxTreeItemId vrk_CGuiUtilTree::TreeGetNextSibling(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  if (R == nullptr || R->Parent == nullptr) return wxTreeItemId();
  size_t Next = static_cast<size_t>(vrk_CGuiUtilTreeBook::IdxOf(R)) + 1;
  if (Next >= R->Parent->Children.size()) return wxTreeItemId();
  return wxTreeItemId(R->Parent->Children[Next]->Id);
}

bool vrk_CGuiUtilTree::TreeIsExpanded(const wxTreeItemId &Item) {
  return Ctrl->Book->Find(Item) != nullptr && Ctrl->IsExpanded(Item);
}

void vrk_CGuiUtilTree::TreeSetHasChildren(const wxTreeItemId &Item, bool HasChildren) {
  if (Ctrl->Book->Find(Item) == nullptr) return;
  Ctrl->SetItemHasChildren(Item, HasChildren);
}

void vrk_CGuiUtilTree::TreeSetItemState(const wxTreeItemId &Item, bool Expanded) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  if (R == nullptr) return;
  if (Expanded) {
    Ctrl->Expand(Item);
    return;
  }
  // The toolkit refuses to collapse a hidden root.
  if (R->Parent == nullptr && Ctrl->HasFlag(wxTR_HIDE_ROOT)) return;
  Ctrl->Collapse(Item);
}

wxTreeItemId vrk_CGuiUtilTree::TreeInsertChildAt(const wxTreeItemId &Parent, int Idx) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Parent);
  if (R == nullptr) return wxTreeItemId();
  size_t Pos = Idx < 0 ? 0 : std::min(static_cast<size_t>(Idx), R->Children.size());
  return Ctrl->InsertItem(Parent, Pos, wxString());
}

namespace {

// Under a collapsed parent (the hidden root never is one) nobody sees the item.
bool IsHidden(const wxTreeCtrl *Ctrl, const vrk_CGuiUtilTreeBook::Rec *R) {
  return R->Parent != nullptr && R->Parent->Parent != nullptr && !Ctrl->IsExpanded(wxTreeItemId(R->Parent->Id));
}

void ShowPendingChildren(wxTreeCtrl *Ctrl, vrk_CGuiUtilTreeBook::Rec *Parent) {
  for (vrk_CGuiUtilTreeBook::Rec *R : Parent->Children) {
    if (R->TextPending) {
      R->TextPending = false;
      Ctrl->wxTreeCtrl::SetItemText(wxTreeItemId(R->Id), wxString::FromUTF8(R->PendingText));
      std::string().swap(R->PendingText);
    }
    if (R->ImagePending) {
      R->ImagePending = false;
      Ctrl->wxTreeCtrl::SetItemImage(wxTreeItemId(R->Id), R->PendingImage, wxTreeItemIcon_Normal);
    }
  }
}

}  // namespace

wxString vrk_CGuiUtilTreeCtrl::GetItemText(const wxTreeItemId &Item) const {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R != nullptr && R->TextPending) return wxString::FromUTF8(R->PendingText);
  return wxTreeCtrl::GetItemText(Item);
}

int vrk_CGuiUtilTreeCtrl::GetItemImage(const wxTreeItemId &Item, wxTreeItemIcon Which) const {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R != nullptr && R->ImagePending && Which == wxTreeItemIcon_Normal) return R->PendingImage;
  return wxTreeCtrl::GetItemImage(Item, Which);
}

void vrk_CGuiUtilTreeCtrl::SetItemText(const wxTreeItemId &Item, const wxString &Text) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  if (IsHidden(this, R)) {
    R->TextPending = true;
    R->PendingText = Text.utf8_string();
    return;
  }
  R->TextPending = false;
  if (wxTreeCtrl::GetItemText(Item) != Text) wxTreeCtrl::SetItemText(Item, Text);
}

void vrk_CGuiUtilTreeCtrl::SetItemImage(const wxTreeItemId &Item, int Image, wxTreeItemIcon Which) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  if (Which != wxTreeItemIcon_Normal) {
    wxTreeCtrl::SetItemImage(Item, Image, Which);
    return;
  }
  if (IsHidden(this, R)) {
    R->ImagePending = true;
    R->PendingImage = Image;
    return;
  }
  R->ImagePending = false;
  if (wxTreeCtrl::GetItemImage(Item, Which) != Image) wxTreeCtrl::SetItemImage(Item, Image, Which);
}

void vrk_CGuiUtilTree::TreeSetLabel(const wxTreeItemId &Item, const vrk_CUtilStr &Text) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  if (R == nullptr) return;
  // Unseen: keep the engine's text as it is, without converting it.
  if (IsHidden(Ctrl, R)) {
    R->TextPending = true;
    R->PendingText = Text.Std();
    return;
  }
  Ctrl->SetItemText(Item, vrk_GuiInterfWxStrOfEngStr(Text));
}

int vrk_CGuiUtilTree::CalcIconIdx(const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) {
  if (IconName.IsEmpty()) return -1;
  auto It = Icons->IdxOfName.find(IconName.Std());
  if (It != Icons->IdxOfName.end()) return It->second;
  vrk_CGuiInterfEnv *Env = EnvRef.Get();
  if (Env == nullptr) return -1;
  wxImage Image;
  int Idx = -1;
  if (Env->EnvLoadIcon(Image, IconInfo, IconName) && Image.IsOk()) {
    if (Image.GetWidth() != IconSize || Image.GetHeight() != IconSize)
      Image.Rescale(IconSize, IconSize, wxIMAGE_QUALITY_HIGH);
    if (Ctrl->GetImageList() == nullptr) Ctrl->AssignImageList(new wxImageList(IconSize, IconSize, true));
    Idx = Ctrl->GetImageList()->Add(wxBitmap(Image));
  }
  Icons->IdxOfName.emplace(IconName.Std(), Idx);
  return Idx;
}

void vrk_CGuiUtilTree::TreeSetIcon(const wxTreeItemId &Item, const vrk_CUtilStr &IconInfo,
                                   const vrk_CUtilStr &IconName) {
  if (Ctrl->Book->Find(Item) == nullptr) return;
  Ctrl->SetItemImage(Item, CalcIconIdx(IconInfo, IconName), wxTreeItemIcon_Normal);
}

void vrk_CGuiUtilTree::TreeSelectItem(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  if (R == nullptr) return;
  if (R->Parent == nullptr && Ctrl->HasFlag(wxTR_HIDE_ROOT)) return;
  Ctrl->SelectItem(Item);
  Ctrl->EnsureVisible(Item);
}

vrk_CGuiInterfNode *vrk_CGuiUtilTree::TreeGetNode(const wxTreeItemId &Item) {
  if (Ctrl->Book->Find(Item) == nullptr) return nullptr;
  auto *Data = dynamic_cast<NodeData *>(Ctrl->GetItemData(Item));
  return Data != nullptr ? Data->Node.Get() : nullptr;
}

void vrk_CGuiUtilTree::TreeAssignNode(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node) {
  vrk_CGuiUtilTreeBook *Book = Ctrl->Book.get();
  if (Book->Find(Item) == nullptr) return;
  wxTreeItemData *Old = Ctrl->GetItemData(Item);
  auto *Data = dynamic_cast<NodeData *>(Old);
  if (Data == nullptr) {
    if (Node == nullptr) return;
    Data = new NodeData;
    Ctrl->SetItemData(Item, Data);
    // The toolkit does not delete data it no longer holds.
    delete Old;
  }
  // The earlier node goes last, once the record names the new one.
  NodeRef Earlier = std::move(Data->Node);
  Data->Node = Node;
  if (Earlier) {
    auto It = Book->ItemOfDep.find(Earlier.Get());
    if (It != Book->ItemOfDep.end() && It->second == Item.GetID()) Book->ItemOfDep.erase(It);
  }
  if (Node != nullptr) Book->ItemOfDep[Node] = Item.GetID();
  if (Earlier.Get() != Node) CloseLeaving(Earlier.Get());
}

int vrk_CGuiUtilTree::TreeGetIdxOfDep(const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep) {
  if (Dep == nullptr || !Parent.IsOk()) return -1;
  vrk_CGuiUtilTreeBook *Book = Ctrl->Book.get();
  auto It = Book->ItemOfDep.find(Dep);
  if (It == Book->ItemOfDep.end()) return -1;
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(wxTreeItemId(It->second));
  if (R == nullptr || R->Parent == nullptr || R->Parent->Id != Parent.GetID()) return -1;
  return vrk_CGuiUtilTreeBook::IdxOf(R);
}

void vrk_CGuiUtilTree::TreeDestroyItem(const wxTreeItemId &Item) { Ctrl->Delete(Item); }

wxTreeItemId vrk_CGuiUtilTree::GetRootId() {
  if (Ctrl->Dying) return wxTreeItemId();
  wxTreeItemId Root = Ctrl->GetRootItem();
  if (Root.IsOk()) return Root;
  return Ctrl->AddRoot(wxString());
}

void vrk_CGuiUtilTree::SetEnv(vrk_CGuiInterfEnv *Env) {
  if (Env == EnvRef.Get()) return;
  EnvRef.Attach(Env);
  Icons->IdxOfName.clear();
}

void vrk_CGuiUtilTree::SetOnExpanding(std::function<void(const wxTreeItemId &)> Func) { OnExpanding = std::move(Func); }

vrk_CGuiUtilTreeCtrl::vrk_CGuiUtilTreeCtrl(wxWindow *Parent, wxWindowID Id, const wxPoint &Pos, const wxSize &Size,
                                           long Style)
    : wxTreeCtrl(Parent, Id, Pos, Size, Style),
      Book(std::make_unique<vrk_CGuiUtilTreeBook>()),
      Tree(new vrk_CGuiUtilTree(this)) {
  Bind(wxEVT_TREE_ITEM_EXPANDING, &vrk_CGuiUtilTreeCtrl::OnItemExpanding, this);
  Tree->GetRootId();
}

vrk_CGuiUtilTreeCtrl::~vrk_CGuiUtilTreeCtrl() {
  // The toolkit's own destructor would delete the items without us, after
  // the record and the tree object are gone.
  Dying = true;
  DeleteAllItems();
  Tree.reset();
}

wxTreeItemId vrk_CGuiUtilTreeCtrl::AddRoot(const wxString &Text, int Image, int SelImage, wxTreeItemData *Data) {
  if (Dying) {
    delete Data;
    return wxTreeItemId();
  }
  wxTreeItemId Id = wxTreeCtrl::AddRoot(Text, Image, SelImage, Data);
  if (Id.IsOk() && Book->Find(Id) == nullptr) Book->AddRoot(Id.GetID());
  return Id;
}

void vrk_CGuiUtilTreeCtrl::Delete(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  std::vector<NodeRef> Released;
  Book->Forget(this, R, true, Released);
  wxTreeCtrl::Delete(Item);
  ReleaseAll(Released);
}

void vrk_CGuiUtilTreeCtrl::DeleteChildren(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  std::vector<NodeRef> Released;
  Book->Forget(this, R, false, Released);
  wxTreeCtrl::DeleteChildren(Item);
  ReleaseAll(Released);
}

void vrk_CGuiUtilTreeCtrl::DeleteAllItems() {
  wxTreeItemId Root = GetRootItem();
  if (Root.IsOk()) Delete(Root);
}

void vrk_CGuiUtilTreeCtrl::SortChildren(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  // The toolkit sorts by the texts it holds.
  ShowPendingChildren(this, R);
  wxTreeCtrl::SortChildren(Item);
  // Read the new order back once; the toolkit's cookie walk takes a step per
  // child.
  R->Children.clear();
  wxTreeItemIdValue Cookie;
  for (wxTreeItemId C = GetFirstChild(Item, Cookie); C.IsOk(); C = GetNextChild(Item, Cookie))
    if (vrk_CGuiUtilTreeBook::Rec *CR = Book->Find(C)) R->Children.push_back(CR);
  R->ChildIdxStale = true;
}

wxTreeItemId vrk_CGuiUtilTreeCtrl::DoInsertItem(const wxTreeItemId &Parent, size_t Pos, const wxString &Text, int Image,
                                                int SelImage, wxTreeItemData *Data) {
  if (!Parent.IsOk()) return AddRoot(Text, Image, SelImage, Data);
  vrk_CGuiUtilTreeBook::Rec *P = Book->Find(Parent);
  if (P == nullptr || Dying) {
    delete Data;
    return wxTreeItemId();
  }
  // The toolkit does not check the position itself.
  Pos = std::min(Pos, P->Children.size());
  wxTreeItemId Id = wxTreeCtrl::DoInsertItem(Parent, Pos, Text, Image, SelImage, Data);
  if (Id.IsOk()) Book->AddChild(Id.GetID(), P, Pos);
  return Id;
}

wxTreeItemId vrk_CGuiUtilTreeCtrl::DoInsertAfter(const wxTreeItemId &Parent, const wxTreeItemId &Previous,
                                                 const wxString &Text, int Image, int SelImage, wxTreeItemData *Data) {
  // Our own position of Previous, instead of the toolkit's search.
  size_t Pos = 0;
  vrk_CGuiUtilTreeBook::Rec *Prev = Book->Find(Previous);
  if (Prev != nullptr && Prev->Parent != nullptr && Prev->Parent->Id == Parent.GetID())
    Pos = static_cast<size_t>(vrk_CGuiUtilTreeBook::IdxOf(Prev)) + 1;
  return DoInsertItem(Parent, Pos, Text, Image, SelImage, Data);
}

void vrk_CGuiUtilTreeCtrl::OnItemExpanding(wxTreeEvent &Event) {
  Event.Skip();
  // The node reads its children first; then they are about to be seen and
  // get their texts and images.
  if (Tree != nullptr && Tree->OnExpanding) Tree->OnExpanding(Event.GetItem());
  if (vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Event.GetItem())) ShowPendingChildren(this, R);
}
