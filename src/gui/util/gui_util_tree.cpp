#include "gui/util/gui_util_tree.h"

#include <wx/image.h>
#include <wx/imaglist.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_node.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/util/gui_util_busy.h"

namespace {

constexpr int IconSize = 16;

using NodeRef = vrk_CUtilPtr<vrk_CGuiInterfNode>;

// A key of the text from its last '.' (none when it has no '.' after its
// first character): what tells the kind of an entry, mostly. Worked out
// without a copy of the text, at every item made and every image given. Two
// suffixes may share a key, and a suffix written with other characters gets
// another key from an engine text than from a toolkit text: a guess is only
// a guess.
template <class Ch>
std::uint64_t SuffixKeyOf(const Ch *Text, std::size_t Len) {
  std::size_t At = Len;
  while (At > 0 && Text[At - 1] != '.') --At;
  std::uint64_t Key = 1469598103934665603ull;
  if (At <= 1) return Key;
  for (std::size_t I = At - 1; I < Len; ++I) {
    Key ^= static_cast<std::uint64_t>(Text[I]);
    Key *= 1099511628211ull;
  }
  return Key;
}

std::uint64_t SuffixKeyOf(const wxString &Text) { return SuffixKeyOf(Text.wc_str(), Text.length()); }

// A table of records by a pointer they hold (KeyOf): open addressing, one
// pointer a slot, so a tree of hundreds of thousands of items pays a few
// bytes an item for each way it is looked up, not a node of a hash map.
// Erasing shifts the probes after it back, so no slot is ever a tombstone.
template <class T, class KeyOf>
class FlatTable {
 public:
  FlatTable() = default;
  FlatTable(const FlatTable &) = delete;
  FlatTable &operator=(const FlatTable &) = delete;

  T *Find(const void *Key) const {
    if (Cnt == 0) return nullptr;
    for (std::size_t At = SlotOf(Key);; At = (At + 1) & Mask) {
      T *X = Slots[At];
      if (X == nullptr) return nullptr;
      if (KeyOf()(X) == Key) return X;
    }
  }
  // Answers what held the same key before, or null.
  T *Put(T *X) {
    if ((Cnt + 1) * 4 > Slots.size() * 3) Grow();
    const void *Key = KeyOf()(X);
    std::size_t At = SlotOf(Key);
    while (Slots[At] != nullptr && KeyOf()(Slots[At]) != Key) At = (At + 1) & Mask;
    T *Old = Slots[At];
    if (Old == nullptr) ++Cnt;
    Slots[At] = X;
    return Old;
  }
  // Takes out what is held at Key if it is Only (any when Only is null);
  // answers it, or null.
  T *Take(const void *Key, const T *Only = nullptr) {
    if (Cnt == 0) return nullptr;
    std::size_t At = SlotOf(Key);
    while (Slots[At] != nullptr && KeyOf()(Slots[At]) != Key) At = (At + 1) & Mask;
    T *X = Slots[At];
    if (X == nullptr || (Only != nullptr && X != Only)) return nullptr;
    Slots[At] = nullptr;
    --Cnt;
    // Every entry after it that probed past the hole moves into it.
    for (std::size_t Hole = At, Next = (At + 1) & Mask; Slots[Next] != nullptr; Next = (Next + 1) & Mask) {
      std::size_t Home = SlotOf(KeyOf()(Slots[Next]));
      if (((Next - Home) & Mask) >= ((Next - Hole) & Mask)) {
        Slots[Hole] = Slots[Next];
        Slots[Next] = nullptr;
        Hole = Next;
      }
    }
    return X;
  }
  std::size_t Size() const { return Cnt; }
  bool Empty() const { return Cnt == 0; }
  template <class Func>
  void ForEach(Func &&F) const {
    for (T *X : Slots)
      if (X != nullptr) F(X);
  }

 private:
  // Records and items made one after the other lie one after the other in
  // memory; so do their slots: within 64 KiB of addresses a key's slot
  // follows its address, and each 64 KiB starts at a place of its own.
  std::size_t SlotOf(const void *Key) const {
    const auto A = reinterpret_cast<std::uintptr_t>(Key);
    return static_cast<std::size_t>((A >> 4) + ((A >> 16) * 0x9E3779B97F4A7C15ull >> 32)) & Mask;
  }
  void Grow() {
    std::vector<T *> Old(Slots.empty() ? 16 : Slots.size() * 2, nullptr);
    Old.swap(Slots);
    Mask = Slots.size() - 1;
    Cnt = 0;
    for (T *X : Old)
      if (X != nullptr) Put(X);
  }
  std::vector<T *> Slots;
  std::size_t Mask = 0;
  std::size_t Cnt = 0;
};

// Deleting one child costs the toolkit a search and a shift of its
// siblings; sorting those that go to the front first costs a sort of the
// siblings, and leaves the shift. The sort pays when a sixteenth of the
// siblings go, or more (and at least BatchMin).
constexpr int BatchMin = 64;
constexpr int BatchShare = 16;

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
  // One item. The children of an item form a treap ordered by position
  // (Kids is its root): sizes give positions, random priorities keep it
  // balanced, so every step below costs O(log n) in the number of siblings.
  //
  // A level holds an item per element: the record is laid out to stay in
  // 120 bytes, the size of one small heap block.
  struct Rec {
    void *Id = nullptr;
    Rec *Parent = nullptr;
    Rec *Kids = nullptr;
    // This item's links among its siblings.
    Rec *Left = nullptr, *Right = nullptr, *Up = nullptr;
    // Where the last look-up among the children landed, so a walk by index
    // takes a step per child; cleared by every change of the children.
    Rec *CursorRec = nullptr;
    // The tree's one reference to the item's node.
    NodeRef Node;
    int Size = 1;
    std::uint32_t Prio = 0;
    // Told apart from a later item at the same address.
    std::uint32_t Serial = 0;
    int CursorIdx = -1;
    int PendingImage = -1;
    // Text and image that wait until the item can be seen.
    bool TextPending : 1 = false;
    bool ImagePending : 1 = false;
    // The control shows an image its node has not given yet (see Guessed).
    bool ImageGuessed : 1 = false;
    // Its node reported since the unsaved mark was worked out (see Reported).
    bool Reported : 1 = false;
    // Set only while a batch deletes its parent's children.
    bool Going : 1 = false;
    // One of many made or opened in a window on the screen: its text and
    // image wait until it is painted (see PaintSeen).
    bool Unseen : 1 = false;
    std::string PendingText;  // UTF-8: converted only when shown
  };
  static_assert(sizeof(Rec) <= 120, "a record outgrows its heap block");
  struct IdOf {
    const void *operator()(const Rec *R) const { return R->Id; }
  };
  struct DepOf {
    const void *operator()(const Rec *R) const { return static_cast<const vrk_CGuiInterfDep *>(R->Node.Get()); }
  };

  // Each record on the heap of its own: it stays where it is while others
  // come and go. Recs owns them; ItemOfDep names, for each node, the item
  // that holds it.
  FlatTable<Rec, IdOf> Recs;
  FlatTable<Rec, DepOf> ItemOfDep;

  vrk_CGuiUtilTreeBook() = default;
  vrk_CGuiUtilTreeBook(const vrk_CGuiUtilTreeBook &) = delete;
  vrk_CGuiUtilTreeBook &operator=(const vrk_CGuiUtilTreeBook &) = delete;
  ~vrk_CGuiUtilTreeBook() {
    Recs.ForEach([](Rec *R) { delete R; });
  }
  void Drop(Rec *R) { delete Recs.Take(R->Id, R); }
  // Items whose nodes reported since the unsaved mark was worked out (a
  // flag on the record, so each is listed once; the list may also name
  // items gone since, which are skipped), and the items whose nodes were
  // dirty then.
  std::vector<void *> Reported;
  std::unordered_set<void *> Dirty;
  // The toolkit measures an item at every image it is given, which costs
  // more than all else a folder of thousands does: an item made with a
  // label gets, with it, the image the last item of that label's suffix was
  // given. Its node gives the real one right after (nothing happens when it
  // is the same); a guess no node confirmed is taken back before the item
  // can be seen. Guessed holds the items whose guess waits.
  std::unordered_map<std::uint64_t, int> ImageOfSuffix;
  std::unordered_set<void *> Guessed;
  std::uint32_t NextSerial = 1;
  std::uint32_t Seed = 0x9e3779b9u;

  Rec *Find(const wxTreeItemId &Item) {
    if (!Item.IsOk()) return nullptr;
    return Recs.Find(Item.GetID());
  }
  // The item at Id, if it is still the one made with Serial: across the
  // event loop an item may go and another come at its address.
  Rec *Find(void *Id, std::uint64_t Serial) {
    Rec *R = Recs.Find(Id);
    return R != nullptr && R->Serial == Serial ? R : nullptr;
  }

  static int SizeOf(const Rec *R) { return R != nullptr ? R->Size : 0; }
  static int CntOf(const Rec *Parent) { return SizeOf(Parent->Kids); }

  static void Pull(Rec *R) {
    R->Size = 1 + SizeOf(R->Left) + SizeOf(R->Right);
    if (R->Left != nullptr) R->Left->Up = R;
    if (R->Right != nullptr) R->Right->Up = R;
  }

  // The first Cnt records of T in L, the rest in R.
  static void Split(Rec *T, int Cnt, Rec *&L, Rec *&R) {
    if (T == nullptr) {
      L = R = nullptr;
      return;
    }
    if (SizeOf(T->Left) < Cnt) {
      Split(T->Right, Cnt - SizeOf(T->Left) - 1, T->Right, R);
      L = T;
    } else {
      Split(T->Left, Cnt, L, T->Left);
      R = T;
    }
    Pull(T);
  }

  static Rec *Merge(Rec *L, Rec *R) {
    if (L == nullptr) return R;
    if (R == nullptr) return L;
    if (L->Prio > R->Prio) {
      L->Right = Merge(L->Right, R);
      Pull(L);
      return L;
    }
    R->Left = Merge(L, R->Left);
    Pull(R);
    return R;
  }

  static void SetKids(Rec *Parent, Rec *Kids) {
    Parent->Kids = Kids;
    if (Kids != nullptr) Kids->Up = nullptr;
    Parent->CursorRec = nullptr;
  }

  static Rec *Leftmost(Rec *R) {
    while (R->Left != nullptr) R = R->Left;
    return R;
  }

  // The next sibling, or null after the last.
  static Rec *Next(Rec *R) {
    if (R->Right != nullptr) return Leftmost(R->Right);
    while (R->Up != nullptr && R->Up->Right == R) R = R->Up;
    return R->Up;
  }

  static Rec *Prev(Rec *R) {
    if (R->Left != nullptr) {
      R = R->Left;
      while (R->Right != nullptr) R = R->Right;
      return R;
    }
    while (R->Up != nullptr && R->Up->Left == R) R = R->Up;
    return R->Up;
  }

  static Rec *FirstKid(const Rec *Parent) { return Parent->Kids != nullptr ? Leftmost(Parent->Kids) : nullptr; }

  // The child at Idx, or null.
  static Rec *At(Rec *Parent, int Idx) {
    if (Idx < 0 || Idx >= CntOf(Parent)) return nullptr;
    Rec *Found = nullptr;
    if (Rec *C = Parent->CursorRec) {
      if (Idx == Parent->CursorIdx)
        Found = C;
      else if (Idx == Parent->CursorIdx + 1)
        Found = Next(C);
      else if (Idx == Parent->CursorIdx - 1)
        Found = Prev(C);
    }
    if (Found == nullptr) {
      Rec *T = Parent->Kids;
      int Want = Idx;
      while (T != nullptr) {
        int L = SizeOf(T->Left);
        if (Want < L) {
          T = T->Left;
        } else if (Want == L) {
          break;
        } else {
          Want -= L + 1;
          T = T->Right;
        }
      }
      Found = T;
    }
    Parent->CursorRec = Found;
    Parent->CursorIdx = Idx;
    return Found;
  }

  // -1 for a root.
  static int IdxOf(const Rec *R) {
    if (R->Parent == nullptr) return -1;
    int Idx = SizeOf(R->Left);
    for (const Rec *X = R; X->Up != nullptr; X = X->Up)
      if (X->Up->Right == X) Idx += SizeOf(X->Up->Left) + 1;
    return Idx;
  }

  void Report(Rec *R) {
    if (R->Reported) return;
    R->Reported = true;
    Reported.push_back(R->Id);
  }

  Rec *NewRec(void *Id) {
    Rec *R = new Rec;
    R->Id = Id;
    R->Serial = NextSerial++;
    // xorshift: deterministic, and balanced whatever the order of insertion
    Seed ^= Seed << 13;
    Seed ^= Seed >> 17;
    Seed ^= Seed << 5;
    R->Prio = Seed;
    // A record left at a freed address is a stale one.
    if (Rec *Stale = Recs.Put(R)) {
      if (Stale->Node) ItemOfDep.Take(DepOf()(Stale), Stale);
      delete Stale;
    }
    return R;
  }

  Rec *AddRoot(void *Id) { return NewRec(Id); }

  // Pos past the end appends.
  Rec *AddChild(void *Id, Rec *Parent, size_t Pos) {
    Rec *R = NewRec(Id);
    Link(R, Parent, Pos);
    return R;
  }

  // R, in no parent's children yet, at Pos among Parent's.
  static void Link(Rec *R, Rec *Parent, size_t Pos) {
    R->Parent = Parent;
    int At = static_cast<int>(std::min(Pos, static_cast<size_t>(CntOf(Parent))));
    if (At == CntOf(Parent)) {
      LinkLast(R, Parent);
      return;
    }
    Rec *L, *Rt;
    Split(Parent->Kids, At, L, Rt);
    SetKids(Parent, Merge(Merge(L, R), Rt));
  }

  // After the last child, as a file's elements come: down the right edge to
  // where R's priority belongs, and what was below there goes to R's left.
  // No index changes, so the cursor stays.
  static void LinkLast(Rec *R, Rec *Parent) {
    Rec *Up = nullptr;
    Rec *T = Parent->Kids;
    while (T != nullptr && T->Prio > R->Prio) {
      ++T->Size;
      Up = T;
      T = T->Right;
    }
    R->Left = T;
    R->Right = nullptr;
    if (T != nullptr) T->Up = R;
    R->Size = 1 + SizeOf(T);
    R->Up = Up;
    if (Up == nullptr)
      Parent->Kids = R;
    else
      Up->Right = R;
  }

  void Unlink(Rec *R) {
    Rec *Parent = R->Parent;
    if (Parent == nullptr) return;
    Rec *Joined = Merge(R->Left, R->Right);
    Rec *Up = R->Up;
    if (Up == nullptr) {
      SetKids(Parent, Joined);
    } else {
      (Up->Left == R ? Up->Left : Up->Right) = Joined;
      if (Joined != nullptr) Joined->Up = Up;
      for (Rec *X = Up; X != nullptr; X = X->Up) X->Size = 1 + SizeOf(X->Left) + SizeOf(X->Right);
      Parent->CursorRec = nullptr;
    }
    R->Parent = R->Left = R->Right = R->Up = nullptr;
    R->Size = 1;
  }

  // The records of Order (none linked yet) as Parent's children, in that
  // order: one pass with a stack of the right spine, as heap order on the
  // priorities wants, then the sizes and upward links.
  static void BuildKids(Rec *Parent, const std::vector<Rec *> &Order) {
    std::vector<Rec *> Spine;
    for (Rec *X : Order) {
      X->Parent = Parent;
      X->Left = X->Right = X->Up = nullptr;
      Rec *Last = nullptr;
      while (!Spine.empty() && Spine.back()->Prio < X->Prio) {
        Last = Spine.back();
        Spine.pop_back();
      }
      X->Left = Last;
      if (!Spine.empty()) Spine.back()->Right = X;
      Spine.push_back(X);
    }
    Rec *Top = Spine.empty() ? nullptr : Spine.front();
    FixSizes(Top, nullptr);
    SetKids(Parent, Top);
  }

  // Depth is logarithmic in a treap: recursion is fine.
  static int FixSizes(Rec *T, Rec *Up) {
    if (T == nullptr) return 0;
    T->Up = Up;
    T->Size = 1 + FixSizes(T->Left, T) + FixSizes(T->Right, T);
    return T->Size;
  }

  // Children in order.
  static void AppendKids(const Rec *Parent, std::vector<Rec *> &Out) {
    for (Rec *C = FirstKid(Parent); C != nullptr; C = Next(C)) Out.push_back(C);
  }

  // Takes the nodes of R's subtree (R itself when WithSelf) out of their
  // items into Released, parents first, and drops the subtree's records. The
  // items themselves are left to the control.
  void Forget(Rec *R, bool WithSelf, std::vector<NodeRef> &Released) {
    std::vector<Rec *> Order;
    if (WithSelf) {
      Order.push_back(R);
    } else {
      AppendKids(R, Order);
    }
    ReleaseBelow(Order, Released);
    if (WithSelf) {
      Unlink(R);
    } else {
      SetKids(R, nullptr);
    }
    for (Rec *D : Order) Drop(D);
  }

  // Order: the records that go, each before its children; it grows by their
  // descendants as it is read (a walk in breadth). Their nodes leave their
  // items for Released, and nothing of the record names them any more but
  // their links and Recs.
  void ReleaseBelow(std::vector<Rec *> &Order, std::vector<NodeRef> &Released) {
    for (size_t I = 0; I < Order.size(); ++I) AppendKids(Order[I], Order);
    for (Rec *D : Order) {
      // Empty tables cost nothing to ask; a folder's entries rarely are in them.
      if (!Guessed.empty()) Guessed.erase(D->Id);
      if (!Dirty.empty()) Dirty.erase(D->Id);
      if (!D->Node) continue;
      ItemOfDep.Take(DepOf()(D), D);
      Released.push_back(std::move(D->Node));
    }
  }
};

// The places children take while the toolkit sorts them (see SortKeys):
// open addressing on the item's address, so the sort's comparisons look a
// key up without a hash table's allocations and with few cache misses.
struct vrk_CGuiUtilTreeKeys {
  explicit vrk_CGuiUtilTreeKeys(std::size_t Cnt) {
    std::size_t Size = 16;
    while (Size < Cnt * 2) Size *= 2;
    Slots.assign(Size, {nullptr, 0});
    Mask = Size - 1;
  }
  void Put(void *Item, int Key) {
    std::size_t At = Slot(Item);
    while (Slots[At].first != nullptr && Slots[At].first != Item) At = (At + 1) & Mask;
    Slots[At] = {Item, Key};
  }
  int Get(void *Item) const {
    for (std::size_t At = Slot(Item); Slots[At].first != nullptr; At = (At + 1) & Mask)
      if (Slots[At].first == Item) return Slots[At].second;
    return 0;
  }
  std::size_t Slot(void *Item) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(Item) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & Mask;
  }
  std::vector<std::pair<void *, int>> Slots;
  std::size_t Mask = 0;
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
  return R != nullptr ? vrk_CGuiUtilTreeBook::CntOf(R) : 0;
}

wxTreeItemId vrk_CGuiUtilTree::TreeGetChildAt(const wxTreeItemId &Parent, int Idx) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Parent);
  vrk_CGuiUtilTreeBook::Rec *C = R != nullptr ? vrk_CGuiUtilTreeBook::At(R, Idx) : nullptr;
  return C != nullptr ? wxTreeItemId(C->Id) : wxTreeItemId();
}

wxTreeItemId vrk_CGuiUtilTree::TreeGetFirstChild(const wxTreeItemId &Item) { return TreeGetChildAt(Item, 0); }

wxTreeItemId vrk_CGuiUtilTree::TreeGetNextSibling(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  if (R == nullptr || R->Parent == nullptr) return wxTreeItemId();
  vrk_CGuiUtilTreeBook::Rec *Next = vrk_CGuiUtilTreeBook::Next(R);
  return Next != nullptr ? wxTreeItemId(Next->Id) : wxTreeItemId();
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
  size_t Pos = Idx < 0 ? 0 : static_cast<size_t>(std::min(Idx, vrk_CGuiUtilTreeBook::CntOf(R)));
  return Ctrl->InsertItem(Parent, Pos, wxString());
}

namespace {

// Under a collapsed parent (the hidden root never is one) nobody sees the item.
bool IsHidden(const wxTreeCtrl *Ctrl, const vrk_CGuiUtilTreeBook::Rec *R) {
  return R->Parent != nullptr && R->Parent->Parent != nullptr && !Ctrl->IsExpanded(wxTreeItemId(R->Parent->Id));
}

// Whether the item's text and image wait in the record.
bool Waits(const wxTreeCtrl *Ctrl, const vrk_CGuiUtilTreeBook::Rec *R) { return R->Unseen || IsHidden(Ctrl, R); }

// Gives the toolkit what waits for the item: the image first, so the text
// is measured once, with it.
void GiveWaiting(wxTreeCtrl *Ctrl, vrk_CGuiUtilTreeBook::Rec *R) {
  wxTreeItemId Id(R->Id);
  R->Unseen = false;
  if (R->ImagePending) {
    R->ImagePending = false;
    if (Ctrl->wxTreeCtrl::GetItemImage(Id, wxTreeItemIcon_Normal) != R->PendingImage)
      Ctrl->wxTreeCtrl::SetItemImage(Id, R->PendingImage, wxTreeItemIcon_Normal);
  }
  if (R->TextPending) {
    R->TextPending = false;
    if (!vrk_GuiInterfIsSameText(Ctrl->wxTreeCtrl::GetItemText(Id), R->PendingText))
      Ctrl->wxTreeCtrl::SetItemText(Id, vrk_GuiInterfWxStrOfUtf8(R->PendingText.data(), R->PendingText.size()));
    std::string().swap(R->PendingText);
  }
}

void DropGuess(wxTreeCtrl *Ctrl, vrk_CGuiUtilTreeBook::Rec *R) {
  R->ImageGuessed = false;
  if (Ctrl->wxTreeCtrl::GetItemImage(wxTreeItemId(R->Id), wxTreeItemIcon_Normal) != -1)
    Ctrl->wxTreeCtrl::SetItemImage(wxTreeItemId(R->Id), -1, wxTreeItemIcon_Normal);
}

// The toolkit measures an item at every text or image it is given: only
// what differs from what it holds is given.
void ShowPending(vrk_CGuiUtilTreeCtrl *Ctrl, vrk_CGuiUtilTreeBook *Book, vrk_CGuiUtilTreeBook::Rec *R) {
  wxTreeItemId Id(R->Id);
  R->Unseen = false;
  if (R->TextPending) {
    R->TextPending = false;
    if (!vrk_GuiInterfIsSameText(Ctrl->wxTreeCtrl::GetItemText(Id), R->PendingText))
      Ctrl->wxTreeCtrl::SetItemText(Id, vrk_GuiInterfWxStrOfUtf8(R->PendingText.data(), R->PendingText.size()));
    std::string().swap(R->PendingText);
  }
  if (R->ImageGuessed) {
    Book->Guessed.erase(R->Id);
    DropGuess(Ctrl, R);
  }
  if (R->ImagePending) {
    R->ImagePending = false;
    if (Ctrl->wxTreeCtrl::GetItemImage(Id, wxTreeItemIcon_Normal) != R->PendingImage)
      Ctrl->wxTreeCtrl::SetItemImage(Id, R->PendingImage, wxTreeItemIcon_Normal);
  }
}

void ShowPendingChildren(vrk_CGuiUtilTreeCtrl *Ctrl, vrk_CGuiUtilTreeBook *Book, vrk_CGuiUtilTreeBook::Rec *Parent) {
  for (vrk_CGuiUtilTreeBook::Rec *R = vrk_CGuiUtilTreeBook::FirstKid(Parent); R != nullptr;
       R = vrk_CGuiUtilTreeBook::Next(R))
    ShowPending(Ctrl, Book, R);
}

// The same for an item about to open. A level of many thousand elements
// takes seconds here (each text given is measured), so the action's
// progress is ticked between runs of children, and the person may cancel.
// A tick may run the event loop: the parent is found again by address and
// serial after each. False when the person cancelled or the parent went.
bool ShowPendingChildrenOpening(vrk_CGuiUtilTreeCtrl *Ctrl, vrk_CGuiUtilTreeBook *Book, void *ParentId,
                                std::uint64_t Serial) {
  using Rec = vrk_CGuiUtilTreeBook::Rec;
  constexpr int Run = 512;
  Rec *P = Book->Find(ParentId, Serial);
  if (P == nullptr || vrk_CGuiUtilBusy::IsCancelled()) return false;
  int Done = 0;
  bool Ticked = false;
  for (Rec *R = vrk_CGuiUtilTreeBook::FirstKid(P); R != nullptr;) {
    ShowPending(Ctrl, Book, R);
    R = vrk_CGuiUtilTreeBook::Next(R);
    if (++Done % Run != 0 || R == nullptr) continue;
    // A frozen tree (expand all) is thawed for the moment it repaints.
    bool Thawed = vrk_CGuiUtilBusy::IsStepDue() && Ctrl->IsFrozen();
    if (Thawed) Ctrl->Thaw();
    bool Going = vrk_CGuiUtilBusy::TickWith([&] { return Ctrl->GetItemText(wxTreeItemId(ParentId)); });
    if (Thawed) Ctrl->Freeze();
    Ticked = true;
    P = Book->Find(ParentId, Serial);
    if (!Going || P == nullptr) return false;
    R = vrk_CGuiUtilTreeBook::At(P, Done);
  }
  // Children that came before the run's place while the loop ran.
  if (Ticked) ShowPendingChildren(Ctrl, Book, P);
  return true;
}

}  // namespace

wxString vrk_CGuiUtilTreeCtrl::GetItemText(const wxTreeItemId &Item) const {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R != nullptr && R->TextPending) return vrk_GuiInterfWxStrOfUtf8(R->PendingText.data(), R->PendingText.size());
  return wxTreeCtrl::GetItemText(Item);
}

wxTextCtrl *vrk_CGuiUtilTreeCtrl::EditLabel(const wxTreeItemId &Item, wxClassInfo *TextCtrlClass) {
  // The toolkit's edit control takes the text the toolkit holds.
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R != nullptr && (R->TextPending || R->ImagePending)) GiveWaiting(this, R);
  return wxTreeCtrl::EditLabel(Item, TextCtrlClass);
}

int vrk_CGuiUtilTreeCtrl::GetItemImage(const wxTreeItemId &Item, wxTreeItemIcon Which) const {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R != nullptr && R->ImagePending && Which == wxTreeItemIcon_Normal) return R->PendingImage;
  if (R != nullptr && R->ImageGuessed && Which == wxTreeItemIcon_Normal) return -1;
  return wxTreeCtrl::GetItemImage(Item, Which);
}

void vrk_CGuiUtilTreeCtrl::SetItemText(const wxTreeItemId &Item, const wxString &Text) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  // A node shows a change of its state in its label.
  Book->Report(R);
  if (Waits(this, R)) {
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
  if (R->ImageGuessed) {
    // A node that knows its image only later (a file learns it from its
    // owner) says "none" first: taking the guess back here, then giving the
    // same image, would measure the item twice. The guess stays until the
    // real image comes or it is taken back as any other (the getter answers
    // none meanwhile, as it would).
    if (Image < 0) return;
    R->ImageGuessed = false;
    Book->Guessed.erase(R->Id);
  }
  if (Image >= 0)
    Book->ImageOfSuffix[R->TextPending ? SuffixKeyOf(R->PendingText.data(), R->PendingText.size())
                                       : SuffixKeyOf(wxTreeCtrl::GetItemText(Item))] = Image;
  if (Waits(this, R)) {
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
  if (Waits(Ctrl, R)) {
    Ctrl->Book->Report(R);
    if (R->Unseen) {
      if (!R->TextPending || R->PendingText != Text.Std()) R->PendingText = Text.Std();
      R->TextPending = true;
      return;
    }
    // The text it was made with (a folder's entry shows its name): nothing
    // waits.
    if (vrk_GuiInterfIsSameText(Ctrl->wxTreeCtrl::GetItemText(Item), Text.Std())) {
      R->TextPending = false;
      std::string().swap(R->PendingText);
      return;
    }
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
  vrk_CGuiUtilTreeBook::Rec *R = Ctrl->Book->Find(Item);
  return R != nullptr ? R->Node.Get() : nullptr;
}

void vrk_CGuiUtilTree::TreeAssignNode(const wxTreeItemId &Item, vrk_CGuiInterfNode *Node) {
  vrk_CGuiUtilTreeBook *Book = Ctrl->Book.get();
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  // The earlier node goes last, once the record names the new one.
  if (R->Node) Book->ItemOfDep.Take(vrk_CGuiUtilTreeBook::DepOf()(R), R);
  NodeRef Earlier = std::move(R->Node);
  R->Node = Node;
  // A node bound to a second item is found at the second.
  if (Node != nullptr) Book->ItemOfDep.Put(R);
  Book->Report(R);
  if (Earlier.Get() != Node) CloseLeaving(Earlier.Get());
}

int vrk_CGuiUtilTree::TreeGetIdxOfDep(const wxTreeItemId &Parent, vrk_CGuiInterfDep *Dep) {
  if (Dep == nullptr || !Parent.IsOk()) return -1;
  vrk_CGuiUtilTreeBook *Book = Ctrl->Book.get();
  vrk_CGuiUtilTreeBook::Rec *R = Book->ItemOfDep.Find(Dep);
  if (R == nullptr || R->Parent == nullptr || R->Parent->Id != Parent.GetID()) return -1;
  // A walk by index asks each child's place right after taking the child:
  // the place of the last look-up needs no walk up the siblings' tree.
  if (R->Parent->CursorRec == R) return R->Parent->CursorIdx;
  return vrk_CGuiUtilTreeBook::IdxOf(R);
}

void vrk_CGuiUtilTree::TreeDestroyItem(const wxTreeItemId &Item) { Ctrl->Delete(Item); }

void vrk_CGuiUtilTree::TreeDestroyItems(const vrk_CUtilArray<wxTreeItemId> &Items) { Ctrl->DeleteMany(Items.Std()); }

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

bool vrk_CGuiUtilTree::IsAnyDirty(bool AskAll) {
  vrk_CGuiUtilTreeBook *Book = Ctrl->Book.get();
  std::vector<void *> Ask;
  if (AskAll) {
    Ask.reserve(Book->Recs.Size());
    Book->Recs.ForEach([&](const vrk_CGuiUtilTreeBook::Rec *R) { Ask.push_back(R->Id); });
  } else {
    Ask.swap(Book->Reported);
    Ask.insert(Ask.end(), Book->Dirty.begin(), Book->Dirty.end());
  }
  Book->Reported.clear();
  for (void *Id : Ask)
    if (vrk_CGuiUtilTreeBook::Rec *R = Book->Find(wxTreeItemId(Id))) R->Reported = false;
  for (void *Id : Ask) {
    // A node's answer may let items go: each is looked up again.
    if (Book->Recs.Find(Id) == nullptr) continue;
    vrk_CGuiInterfNode *Node = TreeGetNode(wxTreeItemId(Id));
    if (Node != nullptr && Node->DepIsDirty())
      Book->Dirty.insert(Id);
    else
      Book->Dirty.erase(Id);
  }
  return !Book->Dirty.empty();
}

vrk_CGuiUtilTreeCtrl::vrk_CGuiUtilTreeCtrl(wxWindow *Parent, wxWindowID Id, const wxPoint &Pos, const wxSize &Size,
                                           long Style)
    : wxTreeCtrl(Parent, Id, Pos, Size, Style),
      Book(std::make_unique<vrk_CGuiUtilTreeBook>()),
      Tree(new vrk_CGuiUtilTree(this)) {
  Bind(wxEVT_TREE_ITEM_EXPANDING, &vrk_CGuiUtilTreeCtrl::OnItemExpanding, this);
  // The toolkit's own expand-all of the '*' key would freeze the window
  // until the last folder is read.
  Bind(wxEVT_CHAR, &vrk_CGuiUtilTreeCtrl::OnChar, this);
  Bind(wxEVT_IDLE, &vrk_CGuiUtilTreeCtrl::OnIdle, this);
  // Before the toolkit paints: what waits for the rows it paints is given.
  Bind(wxEVT_PAINT, &vrk_CGuiUtilTreeCtrl::OnPaintSeen, this);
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
  Book->Forget(R, true, Released);
  wxTreeCtrl::Delete(Item);
  ReleaseAll(Released);
}

void vrk_CGuiUtilTreeCtrl::DeleteChildren(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  std::vector<NodeRef> Released;
  Book->Forget(R, false, Released);
  wxTreeCtrl::DeleteChildren(Item);
  ReleaseAll(Released);
}

void vrk_CGuiUtilTreeCtrl::DeleteMany(const std::vector<wxTreeItemId> &Items) {
  using Rec = vrk_CGuiUtilTreeBook::Rec;
  using Ref = std::pair<void *, std::uint64_t>;
  std::unordered_set<void *> All, Asked;
  for (const wxTreeItemId &Item : Items)
    if (Book->Find(Item) != nullptr) All.insert(Item.GetID());
  Asked = All;
  // By parent, in the order the parents first come; items below another of
  // Items go with it. Items by address and serial: a node that goes may
  // delete others, and another item may come at a freed address.
  std::vector<std::pair<void *, std::vector<Ref>>> Groups;
  std::unordered_map<void *, size_t> GroupOf;
  for (const wxTreeItemId &Item : Items) {
    Rec *R = Book->Find(Item);
    if (R == nullptr || Asked.count(R->Id) == 0) continue;
    Asked.erase(R->Id);
    bool Below = false;
    for (Rec *Up = R->Parent; Up != nullptr && !Below; Up = Up->Parent) Below = All.count(Up->Id) != 0;
    if (Below) continue;
    void *ParentId = R->Parent != nullptr ? R->Parent->Id : nullptr;
    auto [It, New] = GroupOf.try_emplace(ParentId, Groups.size());
    if (New) Groups.emplace_back(ParentId, std::vector<Ref>());
    Groups[It->second].second.emplace_back(R->Id, R->Serial);
  }
  auto Found = [this](const Ref &At) { return Book->Find(At.first, At.second); };
  std::vector<Ref> OneByOne;
  for (auto &[ParentId, Doomed] : Groups) {
    Rec *P = ParentId != nullptr ? Book->Find(wxTreeItemId(ParentId)) : nullptr;
    // Each place is worked out once, not at every comparison.
    std::vector<std::pair<int, Rec *>> Places;
    for (const Ref &D : Doomed)
      if (Rec *R = Found(D)) Places.emplace_back(vrk_CGuiUtilTreeBook::IdxOf(R), R);
    int Cnt = static_cast<int>(Places.size());
    if (P != nullptr && Cnt >= BatchMin && Cnt * BatchShare >= vrk_CGuiUtilTreeBook::CntOf(P)) {
      for (auto &[Idx, R] : Places) R->Going = true;
      DeleteKidsAtOnce(P->Id);
      continue;
    }
    // From the last, as a caller deleting one by one would.
    std::sort(Places.begin(), Places.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
    for (auto R = Places.rbegin(); R != Places.rend(); ++R) OneByOne.emplace_back(R->second->Id, R->second->Serial);
  }
  for (const Ref &At : OneByOne)
    if (Found(At) != nullptr) Delete(wxTreeItemId(At.first));
}

void vrk_CGuiUtilTreeCtrl::DeleteKidsAtOnce(void *ParentId) {
  using Rec = vrk_CGuiUtilTreeBook::Rec;
  Rec *P = Book->Find(wxTreeItemId(ParentId));
  std::vector<Rec *> Kids;
  vrk_CGuiUtilTreeBook::AppendKids(P, Kids);
  // Where the selection goes when its item goes, as the toolkit moves it
  // when it deletes one item: to the next sibling that stays, else the
  // parent.
  auto Leaving = [&](void *Item) -> Rec * {
    for (Rec *R = Book->Find(wxTreeItemId(Item)); R != nullptr; R = R->Parent)
      if (R->Parent == P) return R->Going ? R : nullptr;
    return nullptr;
  };
  Rec *Moved = Leaving(m_current);
  if (Moved == nullptr) Moved = Leaving(m_select_me);
  void *NextSel = nullptr;
  // The items that go first, each group in its order: the toolkit finds a
  // child by searching from the first.
  const int Cnt = static_cast<int>(Kids.size());
  vrk_CGuiUtilTreeKeys Keys(Kids.size());
  std::vector<Rec *> Kept, Gone;
  Kept.reserve(Kids.size());
  bool PastMoved = false;
  for (int I = 0; I < Cnt; ++I) {
    Rec *K = Kids[static_cast<size_t>(I)];
    if (K == Moved)
      PastMoved = true;
    else if (PastMoved && !K->Going && NextSel == nullptr)
      NextSel = K->Id;
    Keys.Put(K->Id, K->Going ? I - Cnt : I);
    (K->Going ? Gone : Kept).push_back(K);
  }
  if (Moved != nullptr && NextSel == nullptr) NextSel = P->Id;
  std::vector<void *> GoneIds;
  GoneIds.reserve(Gone.size());
  for (const Rec *G : Gone) GoneIds.push_back(G->Id);
  // The record first, in one pass over the children: the nodes leave their
  // items, the children that stay are linked again as they are.
  std::vector<NodeRef> Released;
  Book->ReleaseBelow(Gone, Released);
  vrk_CGuiUtilTreeBook::BuildKids(P, Kept);
  for (Rec *D : Gone) Book->Drop(D);
  SortKeys = &Keys;
  wxTreeCtrl::SortChildren(wxTreeItemId(ParentId));
  SortKeys = nullptr;
  // Each deletion still shifts every child after it in the toolkit's list:
  // k of n children cost k times n moves. Deleting all the children and
  // making those that stay again would take one pass, but would give them
  // new ids, and ids are held across the event loop where the tree cannot
  // follow them (a drop or a rename waiting for idle, a folder's children
  // asked before they go, any module's node).
  for (void *Id : GoneIds) wxTreeCtrl::Delete(wxTreeItemId(Id));
  if (NextSel != nullptr) m_select_me = static_cast<wxGenericTreeItem *>(NextSel);
  ReleaseAll(Released);
}

int vrk_CGuiUtilTreeCtrl::OnCompareItems(const wxTreeItemId &Item1, const wxTreeItemId &Item2) {
  if (SortKeys == nullptr) return wxTreeCtrl::OnCompareItems(Item1, Item2);
  int Key1 = SortKeys->Get(Item1.GetID()), Key2 = SortKeys->Get(Item2.GetID());
  return Key1 < Key2 ? -1 : Key1 > Key2 ? 1 : 0;
}

void vrk_CGuiUtilTreeCtrl::DeleteAllItems() {
  wxTreeItemId Root = GetRootItem();
  if (Root.IsOk()) Delete(Root);
}

void vrk_CGuiUtilTreeCtrl::SortChildren(const wxTreeItemId &Item) {
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Item);
  if (R == nullptr) return;
  // The toolkit sorts by the texts it holds.
  ShowPendingChildren(this, Book.get(), R);
  wxTreeCtrl::SortChildren(Item);
  // Read the new order back once; the toolkit's cookie walk takes a step per
  // child.
  vrk_CGuiUtilTreeBook::Rec *Sorted = nullptr;
  wxTreeItemIdValue Cookie;
  for (wxTreeItemId C = GetFirstChild(Item, Cookie); C.IsOk(); C = GetNextChild(Item, Cookie)) {
    vrk_CGuiUtilTreeBook::Rec *CR = Book->Find(C);
    if (CR == nullptr) continue;
    CR->Left = CR->Right = CR->Up = nullptr;
    CR->Size = 1;
    Sorted = vrk_CGuiUtilTreeBook::Merge(Sorted, CR);
  }
  vrk_CGuiUtilTreeBook::SetKids(R, Sorted);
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
  Pos = std::min(Pos, static_cast<size_t>(vrk_CGuiUtilTreeBook::CntOf(P)));
  int Shown = GuessImage(Text, Image);
  wxTreeItemId Id = wxTreeCtrl::DoInsertItem(Parent, Pos, Text, Shown, SelImage, Data);
  if (!Id.IsOk()) return Id;
  vrk_CGuiUtilTreeBook::Rec *R = Book->AddChild(Id.GetID(), P, Pos);
  if (Shown != Image) {
    R->ImageGuessed = true;
    Book->Guessed.insert(R->Id);
  }
  return Id;
}

int vrk_CGuiUtilTreeCtrl::GuessImage(const wxString &Text, int Image) const {
  if (Image >= 0 || Text.empty()) return Image;
  auto It = Book->ImageOfSuffix.find(SuffixKeyOf(Text));
  return It != Book->ImageOfSuffix.end() && It->second >= 0 ? It->second : Image;
}

void vrk_CGuiUtilTree::TreeInsertChildren(const wxTreeItemId &Parent, const vrk_CUtilArray<int> &Idxs,
                                          const vrk_CUtilArray<vrk_CUtilStr> &Labels,
                                          vrk_CUtilArray<wxTreeItemId> &Made) {
  Made.DeleteAll();
  vrk_CGuiUtilTreeBook::Rec *P = Ctrl->Book->Find(Parent);
  if (P == nullptr) return;
  const int Cnt = Idxs.GetCnt(), Before = vrk_CGuiUtilTreeBook::CntOf(P);
  // Clamped, as one insertion after the other would place them.
  std::vector<int> At(static_cast<size_t>(Cnt));
  std::vector<wxString> Texts(static_cast<size_t>(Cnt));
  for (int I = 0; I < Cnt; ++I) {
    int Idx = std::clamp(Idxs.FetchAt(I), 0, Before + I);
    At[static_cast<size_t>(I)] = Idx;
    if (I < Labels.GetCnt()) Texts[static_cast<size_t>(I)] = vrk_GuiInterfWxStrOfEngStr(Labels.FetchAt(I));
  }
  bool Ascending = std::is_sorted(At.begin(), At.end()) && std::adjacent_find(At.begin(), At.end()) == At.end();
  if (Ascending && Cnt >= BatchMin && Cnt * BatchShare >= Before + Cnt) {
    Ctrl->InsertKidsAtOnce(Parent.GetID(), At, Texts, Made.Std());
    return;
  }
  for (int I = 0; I < Cnt; ++I)
    Made.InsertBack(
        Ctrl->InsertItem(Parent, static_cast<size_t>(At[static_cast<size_t>(I)]), Texts[static_cast<size_t>(I)]));
}

void vrk_CGuiUtilTreeCtrl::InsertKidsAtOnce(void *ParentId, const std::vector<int> &Idxs,
                                            const std::vector<wxString> &Labels, std::vector<wxTreeItemId> &Made) {
  using Rec = vrk_CGuiUtilTreeBook::Rec;
  Rec *P = Book->Find(wxTreeItemId(ParentId));
  std::vector<Rec *> Kids;
  // All after the children there (a first reading): made where they go.
  const bool Appended = Idxs.empty() || Idxs.front() == vrk_CGuiUtilTreeBook::CntOf(P);
  if (!Appended) vrk_CGuiUtilTreeBook::AppendKids(P, Kids);
  // The places the children have once all are made.
  vrk_CGuiUtilTreeKeys Keys(Appended ? 0 : Kids.size() + Idxs.size());
  size_t New = 0;
  int Place = 0;
  for (Rec *K : Kids) {
    while (New < Idxs.size() && Idxs[New] == Place) ++New, ++Place;
    Keys.Put(K->Id, Place++);
  }
  wxTreeItemId Parent(ParentId);
  size_t End = static_cast<size_t>(vrk_CGuiUtilTreeBook::CntOf(P));
  // In a window on the screen, only what is painted is measured: the texts
  // of the others wait (a folder of thousands shows a few dozen).
  const bool Later = IsShownOnScreen();
  for (size_t I = 0; I < Idxs.size(); ++I) {
    int Shown = Later ? -1 : GuessImage(Labels[I], -1);
    wxTreeItemId Id = wxTreeCtrl::DoInsertItem(Parent, End++, Later ? wxString() : Labels[I], Shown, -1, nullptr);
    if (!Appended) Keys.Put(Id.GetID(), Idxs[I]);
    Rec *R = Book->NewRec(Id.GetID());
    vrk_CGuiUtilTreeBook::Link(R, P, static_cast<size_t>(Idxs[I]));
    if (Later) {
      R->Unseen = true;
      R->TextPending = !Labels[I].empty();
      if (R->TextPending) R->PendingText = Labels[I].utf8_string();
    }
    if (Shown >= 0) {
      R->ImageGuessed = true;
      Book->Guessed.insert(R->Id);
    }
    Made.push_back(Id);
  }
  if (Appended) return;
  SortKeys = &Keys;
  wxTreeCtrl::SortChildren(Parent);
  SortKeys = nullptr;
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

void vrk_CGuiUtilTreeCtrl::ExpandAllBelow(const wxTreeItemId &Item) {
  if (Book->Find(Item) == nullptr) return;
  vrk_CGuiUtilBusy Busy(this, ExpandingTitle());
  Freeze();
  // Items by address and serial: an item may go while a node reads, and
  // another may come at its address.
  std::vector<std::pair<void *, std::uint64_t>> Todo{{Item.GetID(), Book->Find(Item)->Serial}};
  while (!Todo.empty()) {
    auto [Id, Serial] = Todo.back();
    Todo.pop_back();
    vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Id, Serial);
    if (R == nullptr) continue;
    // Thawed for the moments the window repaints, so the tree paints too.
    bool Due = vrk_CGuiUtilBusy::IsStepDue();
    if (Due) Thaw();
    bool Going = vrk_CGuiUtilBusy::Tick(GetItemText(wxTreeItemId(Id)));
    if (Due) Freeze();
    if (!Going) break;
    if (R->Parent != nullptr || !HasFlag(wxTR_HIDE_ROOT)) Expand(wxTreeItemId(Id));
    // The node read its children while the item expanded.
    R = Book->Find(Id, Serial);
    if (R == nullptr) continue;
    std::vector<vrk_CGuiUtilTreeBook::Rec *> Kids;
    vrk_CGuiUtilTreeBook::AppendKids(R, Kids);
    // Last first on the stack, so the first child is expanded first.
    for (auto K = Kids.rbegin(); K != Kids.rend(); ++K)
      if (ItemHasChildren(wxTreeItemId((*K)->Id))) Todo.emplace_back((*K)->Id, (*K)->Serial);
  }
  Thaw();
}

void vrk_CGuiUtilTreeCtrl::OnIdle(wxIdleEvent &Event) {
  Event.Skip();
  DropGuesses();
  // Items painted for the first time got their widths: the scrollbars
  // follow, once the painting is over.
  if (WidthsMoved && !m_dirty) {
    WidthsMoved = false;
    AdjustMyScrollbars();
  }
}

void vrk_CGuiUtilTreeCtrl::OnPaintSeen(wxPaintEvent &Event) {
  Event.Skip();
  PaintSeen();
}

void vrk_CGuiUtilTreeCtrl::PaintSeen() {
  using Rec = vrk_CGuiUtilTreeBook::Rec;
  // Laid out afresh first: the toolkit paints again then.
  if (m_dirty || Dying || !GetRootItem().IsOk()) return;
  const wxSize Client = GetClientSize();
  if (Client.y <= 0) return;
  // The toolkit finds the item of a row by its position: the first row
  // that shows at the top.
  wxTreeItemId First;
  for (int Y : {1, 2, 3, std::max(1, m_lineHeight / 2)}) {
    int Flags = 0;
    First = HitTest(wxPoint(1, Y), Flags);
    if (First.IsOk()) break;
  }
  Rec *R = Book->Find(First);
  // Rows at the window's height, and one more in part.
  int Rows = m_lineHeight > 0 ? Client.y / m_lineHeight + 2 : 64;
  while (R != nullptr && Rows-- > 0) {
    if (R->Unseen) {
      GiveWaiting(this, R);
      WidthsMoved = true;
    }
    // The next row: the first child of an open item, else the next sibling
    // of it or of the nearest ancestor that has one.
    if (R->Kids != nullptr && IsExpanded(wxTreeItemId(R->Id))) {
      R = vrk_CGuiUtilTreeBook::FirstKid(R);
      continue;
    }
    Rec *Next = nullptr;
    for (; R != nullptr && R->Parent != nullptr && Next == nullptr; R = R->Parent) Next = vrk_CGuiUtilTreeBook::Next(R);
    R = Next;
  }
}

void vrk_CGuiUtilTreeCtrl::DropGuesses() {
  // Guesses of items that can be seen and whose node gave no image; those
  // under a collapsed parent wait until it opens.
  std::vector<void *> Seen;
  for (void *Id : Book->Guessed) {
    vrk_CGuiUtilTreeBook::Rec *R = Book->Find(wxTreeItemId(Id));
    if (R != nullptr && !IsHidden(this, R)) Seen.push_back(Id);
  }
  for (void *Id : Seen) {
    Book->Guessed.erase(Id);
    if (vrk_CGuiUtilTreeBook::Rec *R = Book->Find(wxTreeItemId(Id))) DropGuess(this, R);
  }
}

void vrk_CGuiUtilTreeCtrl::OnChar(wxKeyEvent &Event) {
  int Code = Event.GetKeyCode();
  wxTreeItemId Item = GetFocusedItem();
  if ((Code == '*' || Code == WXK_MULTIPLY || Code == WXK_NUMPAD_MULTIPLY) && Item.IsOk() && !IsExpanded(Item)) {
    ExpandAllBelow(Item);
    return;
  }
  Event.Skip();
}

void vrk_CGuiUtilTreeCtrl::OnItemExpanding(wxTreeEvent &Event) {
  Event.Skip();
  vrk_CGuiUtilTreeBook::Rec *R = Book->Find(Event.GetItem());
  if (R == nullptr) return;
  void *Id = R->Id;
  std::uint64_t Serial = R->Serial;
  // One action: the node reads its children first; then they are about to
  // be seen and get their texts and images.
  vrk_CGuiUtilBusy Busy(this, ExpandingTitle());
  if (Tree != nullptr && Tree->OnExpanding) Tree->OnExpanding(Event.GetItem());
  // Many children in a window on the screen wait until they are painted.
  R = Book->Find(Id, Serial);
  if (R != nullptr && !vrk_CGuiUtilBusy::IsCancelled() && vrk_CGuiUtilTreeBook::CntOf(R) >= BatchMin &&
      IsShownOnScreen()) {
    for (vrk_CGuiUtilTreeBook::Rec *K = vrk_CGuiUtilTreeBook::FirstKid(R); K != nullptr;
         K = vrk_CGuiUtilTreeBook::Next(K))
      if (K->TextPending || K->ImagePending || K->ImageGuessed) K->Unseen = true;
    return;
  }
  if (ShowPendingChildrenOpening(this, Book.get(), Id, Serial)) return;
  // Cancelled, or the item went meanwhile: the toolkit must not open it (a
  // skipped event's veto is not heard).
  Event.Skip(false);
  Event.Veto();
}

wxString vrk_CGuiUtilTreeCtrl::ExpandingTitle() const {
  vrk_CGuiInterfEnv *Env = Tree != nullptr ? Tree->GetEnv() : nullptr;
  return vrk_GuiInterfWxStrOfEngStr(Env != nullptr ? Env->EnvGetText("Expanding", "progress_expand")
                                                   : vrk_CUtilStr("Expanding"));
}

namespace {

// The treap under T: links, sizes and priorities; Cnt learns its size.
bool CheckKids(const vrk_CGuiUtilTreeBook::Rec *T, const vrk_CGuiUtilTreeBook::Rec *Up,
               const vrk_CGuiUtilTreeBook::Rec *Parent, int &Cnt, std::string &Why) {
  Cnt = 0;
  if (T == nullptr) return true;
  if (T->Up != Up || T->Parent != Parent) {
    Why = "a child's links do not lead to its parent";
    return false;
  }
  if ((Up != nullptr && T->Prio > Up->Prio)) {
    Why = "the children are out of balance";
    return false;
  }
  int L = 0, R = 0;
  if (!CheckKids(T->Left, T, Parent, L, Why) || !CheckKids(T->Right, T, Parent, R, Why)) return false;
  Cnt = L + R + 1;
  if (T->Size != Cnt) {
    Why = "a child count is wrong";
    return false;
  }
  return true;
}

}  // namespace

bool vrk_CGuiUtilTreeCtrl::CheckRecord(std::string &Why) const {
  using Rec = vrk_CGuiUtilTreeBook::Rec;
  auto Fail = [this, &Why](const std::string &What, const wxTreeItemId &Item) {
    Why = What + " (item \"" + wxTreeCtrl::GetItemText(Item).utf8_string() + "\")";
    return false;
  };
  wxTreeItemId Root = GetRootItem();
  if (!Root.IsOk()) {
    if (!Book->Recs.Empty()) return Fail("the record holds items the control has not", Root);
    return true;
  }
  size_t Visited = 0;
  std::vector<wxTreeItemId> Stack{Root};
  while (!Stack.empty()) {
    wxTreeItemId Item = Stack.back();
    Stack.pop_back();
    ++Visited;
    Rec *R = Book->Find(Item);
    if (R == nullptr) return Fail("an item of the control is missing from the record", Item);
    if ((Item == Root) != (R->Parent == nullptr)) return Fail("the record's root is not the control's", Item);
    int Cnt = 0;
    if (!CheckKids(R->Kids, nullptr, R, Cnt, Why)) return Fail(Why, Item);
    if (R->CursorRec != nullptr && vrk_CGuiUtilTreeBook::At(R, R->CursorIdx) != R->CursorRec)
      return Fail("the place of the last look-up is wrong", Item);
    wxTreeItemIdValue Cookie;
    Rec *Kid = vrk_CGuiUtilTreeBook::FirstKid(R);
    int CtrlCnt = 0;
    for (wxTreeItemId C = GetFirstChild(Item, Cookie); C.IsOk(); C = GetNextChild(Item, Cookie), ++CtrlCnt) {
      if (Kid == nullptr || Kid->Id != C.GetID()) return Fail("the children are not the control's, in its order", Item);
      if (vrk_CGuiUtilTreeBook::IdxOf(Kid) != CtrlCnt) return Fail("a child's index is wrong", C);
      Stack.push_back(C);
      Kid = vrk_CGuiUtilTreeBook::Next(Kid);
    }
    if (Kid != nullptr || CtrlCnt != Cnt) return Fail("the record holds children the control has not", Item);
    if ((R->TextPending || R->ImagePending) && !Waits(this, R))
      return Fail("a text or image waits while it can be seen", Item);
    if (R->ImageGuessed != (Book->Guessed.count(R->Id) != 0)) return Fail("a guessed image is not noted", Item);
    if (R->Node) {
      const Rec *At = Book->ItemOfDep.Find(vrk_CGuiUtilTreeBook::DepOf()(R));
      if (At == nullptr) return Fail("a node is not found at its item", Item);
      if (At->Node.Get() != R->Node.Get()) return Fail("a node is found at another item", Item);
    }
  }
  if (Visited != Book->Recs.Size()) return Fail("the record holds items the control has not", Root);
  std::string Bad;
  Book->ItemOfDep.ForEach([&](const Rec *At) {
    if (!Bad.empty()) return;
    if (Book->Recs.Find(At->Id) != At)
      Bad = "a node is found at an item that is gone";
    else if (!At->Node)
      Bad = "a node is found at an item that holds none";
  });
  if (!Bad.empty()) return Fail(Bad, Root);
  for (const auto *Set : {&Book->Dirty, &Book->Guessed})
    for (void *Id : *Set)
      if (Book->Recs.Find(Id) == nullptr) return Fail("a report names an item that is gone", Root);
  std::unordered_set<void *> Listed(Book->Reported.begin(), Book->Reported.end());
  wxTreeItemId Unlisted;
  Book->Recs.ForEach([&](const Rec *R) {
    if (R->Reported && Listed.count(R->Id) == 0) Unlisted = wxTreeItemId(R->Id);
  });
  if (Unlisted.IsOk()) return Fail("a report is not listed", Unlisted);
  return true;
}
