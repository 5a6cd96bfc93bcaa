#include "tool/snk/tool_snk_merge.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "tool/snk/tool_snk_diff.h"
#include "tool/snk/tool_snk_io.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

namespace {

// Fields by name and which of that name; elements by name or position.
// Copied, not viewed: merging changes the chunks the names live in.
using FieldKey = std::pair<std::string, int>;

template <class M>
int IdxIn(const M &Map, const typename M::key_type &Key) {
  auto It = Map.find(Key);
  return It == Map.end() ? -1 : It->second;
}

bool FieldEq(const vrk_CUtilSnkField *A, const vrk_CUtilSnkField *B) {
  return (A == nullptr || B == nullptr) ? A == B : vrk_CUtilSnkWork::IsFieldEqual(A, B);
}

bool ChunkEq(const vrk_CUtilSnkChunk *A, const vrk_CUtilSnkChunk *B) {
  return (A == nullptr || B == nullptr) ? A == B : vrk_CUtilSnkWork::IsChunkEqual(A, B);
}

// Insertions after an anchor (-1: at the start) and deletions of a list of
// things in OURS, applied from the back so earlier positions stay valid.
struct Edits {
  std::vector<std::pair<int, int>> Inserts;  // (anchor in OURS, index in THEIRS), in THEIRS' order
  std::vector<int> Deletes;

  template <class Ins, class Del>
  void Apply(int Cnt, Ins Insert, Del Delete) const {
    std::set<int> Gone(Deletes.begin(), Deletes.end());
    for (int P = Cnt - 1; P >= -1; --P) {
      for (auto It = Inserts.rbegin(); It != Inserts.rend(); ++It)
        if (It->first == P) Insert(P + 1, It->second);
      if (P >= 0 && Gone.count(P) != 0) Delete(P);
    }
  }
};

// One side's ordered list of keyed things: the keys in order, and where each is.
template <class K>
struct Side {
  std::vector<K> Order;
  std::map<K, int> In;
  void Add(const K &Key, int Idx) {
    In[Key] = Idx;
    Order.push_back(Key);
  }
};

// Where in OURS a thing THEIRS has at index IT goes: after the nearest
// thing before it in THEIRS that OURS has too, and after what OURS added
// there itself (ours first, then theirs).
template <class K>
int Anchor(const Side<K> &B, const Side<K> &O, const Side<K> &T, int IT) {
  int At = -1;
  for (int I = IT - 1; I >= 0 && At < 0; --I) At = IdxIn(O.In, T.Order[I]);
  while (At + 1 < static_cast<int>(O.Order.size()) && B.In.count(O.Order[At + 1]) == 0 &&
         T.In.count(O.Order[At + 1]) == 0)
    ++At;
  return At;
}

// What merging one key asks of OURS' list.
enum class Take { Nothing, DeleteOurs, InsertTheirs };

// Merges one ordered list of keyed things three ways (a chunk's fields, a
// list's elements): Visit(Key, IB, IO, IT) settles each key (-1: the side
// has none) and says what the list must do; the deletions and insertions
// are made at the end, from the back. True when OURS changed.
template <class K, class VisitOp, class InsOp, class DelOp>
bool MergeSeq(const Side<K> &B, const Side<K> &O, const Side<K> &T, int CntO, VisitOp Visit, InsOp Insert,
              DelOp Delete) {
  // Ours in order, then what only theirs has, then what only the base had.
  std::vector<K> All = O.Order;
  for (const K &Key : T.Order)
    if (O.In.count(Key) == 0) All.push_back(Key);
  for (const K &Key : B.Order)
    if (O.In.count(Key) == 0 && T.In.count(Key) == 0) All.push_back(Key);
  Edits E;
  for (const K &Key : All) {
    int IB = IdxIn(B.In, Key), IO = IdxIn(O.In, Key), IT = IdxIn(T.In, Key);
    Take What = Visit(Key, IB, IO, IT);
    if (What == Take::DeleteOurs) E.Deletes.push_back(IO);
    if (What == Take::InsertTheirs) E.Inserts.push_back({Anchor(B, O, T, IT), IT});
  }
  if (E.Inserts.empty() && E.Deletes.empty()) return false;
  E.Apply(CntO, Insert, Delete);
  return true;
}

Side<FieldKey> FieldsOf(const vrk_CUtilSnkChunk *Chunk) {
  Side<FieldKey> S;
  for (const vrk_CToolSnkKey &K : vrk_ToolSnkKeysOf(Chunk)) S.Add(FieldKey(std::string(K.Name), K.Occ), K.Idx);
  return S;
}

class Merger {
 public:
  explicit Merger(std::vector<vrk_CToolSnkConflict> &Out) : Conflicts(Out) {}
  bool Changed = false;

  void Chunk(const std::string &Prefix, const vrk_CUtilSnkChunk *B, vrk_CUtilSnkChunk *O, const vrk_CUtilSnkChunk *T) {
    Side<FieldKey> InB = FieldsOf(B), InO = FieldsOf(O), InT = FieldsOf(T);
    auto Visit = [&](const FieldKey &K, int IB, int IO, int IT) {
      const vrk_CUtilSnkField *FB = IB >= 0 ? B->GetFieldAt(IB) : nullptr;
      vrk_CUtilSnkField *FO = IO >= 0 ? O->GetFieldAt(IO) : nullptr;
      const vrk_CUtilSnkField *FT = IT >= 0 ? T->GetFieldAt(IT) : nullptr;
      if (FieldEq(FO, FT) || FieldEq(FT, FB)) return Take::Nothing;
      std::string Path = Prefix + vrk_ToolSnkKeyText({K.first, K.second, 0});
      if (FB != nullptr && FO != nullptr && FT != nullptr) {
        Vals(Path, *FB, *FO, *FT);
        return Take::Nothing;
      }
      if (!FieldEq(FO, FB)) {
        Conflict(FO != nullptr ? FO->GetInfo().Std() : O->GetInfo().Std(), Path,
                 FB == nullptr
                     ? "both sides added it, differently (ours " + vrk_ToolSnkValsLine(FO) + ", theirs " +
                           vrk_ToolSnkValsLine(FT) + ")"
                     : (FO == nullptr ? "ours deleted it, theirs changed it" : "theirs deleted it, ours changed it"));
        return Take::Nothing;
      }
      return FT == nullptr ? Take::DeleteOurs : Take::InsertTheirs;
    };
    if (MergeSeq(
            InB, InO, InT, O->GetFieldCnt(), Visit,
            [&](int At, int FromT) { O->InsertFieldCopyAt(At, *T->GetFieldAt(FromT)); },
            [&](int At) { O->DeleteFieldAt(At); }))
      Changed = true;
  }

 private:
  std::vector<vrk_CToolSnkConflict> &Conflicts;

  void Conflict(const std::string &Place, const std::string &Path, const std::string &Text) {
    Conflicts.push_back({Place, Path, Text});
  }

  // A field both sides have, changed by THEIRS and not the same in both.
  void Vals(const std::string &Path, const vrk_CUtilSnkField &FB, vrk_CUtilSnkField &FO, const vrk_CUtilSnkField &FT) {
    if (vrk_ToolSnkIsList(FB) && vrk_ToolSnkIsList(FO) && vrk_ToolSnkIsList(FT)) return List(Path, FB, FO, FT);
    int Cnt = FO.GetValCnt();
    if (FB.GetValCnt() != Cnt || FT.GetValCnt() != Cnt) {
      if (FieldEq(&FO, &FB)) {
        Changed = vrk_ToolSnkAssignVals(FO, FT) || Changed;
      } else {
        Conflict(
            FO.GetInfo().Std(), Path,
            "both sides changed it (ours " + vrk_ToolSnkValsLine(&FO) + ", theirs " + vrk_ToolSnkValsLine(&FT) + ")");
      }
      return;
    }
    for (int I = 0; I < Cnt; ++I) {
      if (vrk_ToolSnkIsValEqual(FO, I, FT, I) || vrk_ToolSnkIsValEqual(FT, I, FB, I)) continue;
      std::string At = Cnt > 1 ? Path + "/" + std::to_string(I) : Path;
      vrk_CUtilSnkChunk *CO = FO.GetChunkAt(I);
      if (CO != nullptr && FB.GetChunkAt(I) != nullptr && FT.GetChunkAt(I) != nullptr) {
        Chunk(At + "/", FB.GetChunkAt(I), CO, FT.GetChunkAt(I));
      } else if (vrk_ToolSnkIsValEqual(FO, I, FB, I)) {
        vrk_ToolSnkSetVal(FO, I, FT, I);
        Changed = true;
      } else {
        Conflict(
            FO.GetInfo().Std(), At,
            "both sides changed it (ours " + vrk_ToolSnkValText(FO, I) + ", theirs " + vrk_ToolSnkValText(FT, I) + ")");
      }
    }
  }

  void List(const std::string &Path, const vrk_CUtilSnkField &FB, vrk_CUtilSnkField &FO, const vrk_CUtilSnkField &FT) {
    bool ByName = vrk_ToolSnkListByName({&FB, &FO, &FT});
    auto Ids = [&](const vrk_CUtilSnkField &F) {
      Side<std::string> S;
      for (int I = 0; I < F.GetValCnt(); ++I)
        S.Add(ByName ? std::string(vrk_ToolSnkElemName(F.GetChunkAt(I))) : std::to_string(I), I);
      return S;
    };
    Side<std::string> InB = Ids(FB), InO = Ids(FO), InT = Ids(FT);
    auto Visit = [&](const std::string &Id, int IB, int IO, int IT) {
      const vrk_CUtilSnkChunk *EB = IB >= 0 ? FB.GetChunkAt(IB) : nullptr;
      vrk_CUtilSnkChunk *EO = IO >= 0 ? FO.GetChunkAt(IO) : nullptr;
      const vrk_CUtilSnkChunk *ET = IT >= 0 ? FT.GetChunkAt(IT) : nullptr;
      if (ChunkEq(EO, ET) || ChunkEq(ET, EB)) return Take::Nothing;
      std::string At = Path + "/" + std::to_string(IO >= 0 ? IO : IT);
      std::string Named = ByName ? " (\"" + Id + "\")" : "";
      if (EB != nullptr && EO != nullptr && ET != nullptr) {
        Chunk(At + "/", EB, EO, ET);
        return Take::Nothing;
      }
      if (!ChunkEq(EO, EB)) {
        Conflict(EO != nullptr ? EO->GetInfo().Std() : FO.GetInfo().Std(), At,
                 EB == nullptr   ? "both sides added an element here, differently" + Named
                 : EO == nullptr ? "ours deleted the element" + Named + ", theirs changed it"
                                 : "theirs deleted the element" + Named + ", ours changed it");
        return Take::Nothing;
      }
      return ET == nullptr ? Take::DeleteOurs : Take::InsertTheirs;
    };
    if (MergeSeq(
            InB, InO, InT, FO.GetValCnt(), Visit,
            [&](int At, int FromT) { FO.InsertChunkAt(At, vrk_CUtilPtr<vrk_CUtilSnkChunk>(FT.GetChunkAt(FromT))); },
            [&](int At) { FO.DeleteValAt(At); }))
      Changed = true;
  }
};

}  // namespace

bool vrk_ToolSnkMergeTrees(const vrk_CUtilSnkChunk *Base, vrk_CUtilSnkChunk *Ours, const vrk_CUtilSnkChunk *Theirs,
                           std::vector<vrk_CToolSnkConflict> &Conflicts) {
  Merger M(Conflicts);
  M.Chunk("", Base, Ours, Theirs);
  return M.Changed;
}

int vrk_ToolSnkMerge(vrk_CUtilMsgHandler *Handler, const std::string &Base, const std::string &Ours,
                     const std::string &Theirs) {
  vrk_CToolSnkDoc DocB, DocO, DocT;
  bool Ok = vrk_ToolSnkRead(Handler, Base, DocB) == vrk_EToolSnkRead::Ok;
  Ok = vrk_ToolSnkRead(Handler, Ours, DocO) == vrk_EToolSnkRead::Ok && Ok;
  Ok = vrk_ToolSnkRead(Handler, Theirs, DocT) == vrk_EToolSnkRead::Ok && Ok;
  if (!Ok) return vrk_ToolSnkExitError;
  std::vector<vrk_CToolSnkConflict> Conflicts;
  bool Changed = vrk_ToolSnkMergeTrees(DocB.Root.Get(), DocO.Root.Get(), DocT.Root.Get(), Conflicts);
  if (!Conflicts.empty()) {
    for (const vrk_CToolSnkConflict &C : Conflicts)
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "tool/snk/tool_snk_merge.conflict",
                        "Conflict at \"[1]\": [2].", vrk_CUtilStr(C.Place.empty() ? Ours : C.Place),
                        {vrk_CUtilStr(C.Path), vrk_CUtilStr(C.Text)});
    return vrk_ToolSnkExitFound;
  }
  if (Changed && !vrk_ToolSnkSave(Handler, Ours, &DocO.State, DocO.Format, DocO.Root.Get()))
    return vrk_ToolSnkExitError;
  return vrk_ToolSnkExitOk;
}
