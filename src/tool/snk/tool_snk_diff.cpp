/*
 * Compares two chunk trees and lists their differences as lines of text. Fields are paired by name
 * and occurrence, list elements by name or position, and the comparison goes from chunk to field
 * to list and back into chunks, adding to one shared vector of lines. Pairs whose order changed
 * are found through a longest increasing subsequence. Keys and element names are views into the
 * trees, so the trees must stay alive and unchanged while those are in use.
 */
#include "tool/snk/tool_snk_diff.h"

#include <algorithm>
#include <map>
#include <set>

#include "tool/snk/tool_snk_io.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

std::vector<vrk_CToolSnkKey> vrk_ToolSnkKeysOf(const vrk_CUtilSnkChunk *Chunk) {
  std::vector<vrk_CToolSnkKey> Keys;
  if (Chunk == nullptr) return Keys;
  std::map<std::string_view, int> Seen;
  for (int I = 0; I < Chunk->GetFieldCnt(); ++I) {
    std::string_view Name = Chunk->GetFieldAt(I)->GetNameView();
    // A new name starts at 0 in Seen, so fields a, b, a get Occ 0, 0 and 1.
    Keys.push_back({Name, Seen[Name]++, I});
  }
  return Keys;
}

std::string vrk_ToolSnkKeyText(const vrk_CToolSnkKey &Key) {
  std::string Text(Key.Name);
  if (Key.Occ != 0) Text += "[" + std::to_string(Key.Occ) + "]";
  return Text;
}

// A missing element or name gives an empty view, so the result is a usable key only after
// vrk_ToolSnkListByName has answered true.
std::string_view vrk_ToolSnkElemName(const vrk_CUtilSnkChunk *Elem) {
  const vrk_CUtilSnkField *Name = Elem != nullptr ? Elem->FindField("name") : nullptr;
  return Name != nullptr ? Name->GetStrViewAt(0) : std::string_view();
}

bool vrk_ToolSnkListByName(std::initializer_list<const vrk_CUtilSnkField *> Lists) {
  bool Any = false;
  for (const vrk_CUtilSnkField *List : Lists) {
    if (List == nullptr) continue;
    // The set is made anew for each list: a name may stand in both lists, which is how elements
    // pair up, but not twice in one.
    std::set<std::string_view> Names;
    for (int I = 0; I < List->GetValCnt(); ++I) {
      const vrk_CUtilSnkChunk *Elem = List->GetChunkAt(I);
      const vrk_CUtilSnkField *Name = Elem != nullptr ? Elem->FindField("name") : nullptr;
      if (Name == nullptr || Name->GetValType(0) != vrk_UtilSnkValStr) return false;
      if (!Names.insert(Name->GetStrViewAt(0)).second) return false;
      Any = true;
    }
  }
  // Still false when the lists are all null or empty, which leaves the match to positions.
  return Any;
}

// For Seq 2, 0, 1 the longest run is 0, 1, so only the first element is marked as moved.
std::vector<bool> vrk_ToolSnkMoved(const std::vector<int> &Seq) {
  // Patience sorting: Tails[k] is the index in Seq ending the best run of
  // length k + 1; Prev links each element to the one before it in its run.
  std::vector<int> Tails, Prev(Seq.size(), -1);
  for (int I = 0; I < static_cast<int>(Seq.size()); ++I) {
    // The values that Tails points at are kept in rising order, which the binary search needs.
    auto At = std::lower_bound(Tails.begin(), Tails.end(), Seq[I], [&](int T, int V) { return Seq[T] < V; });
    // Prev is set before Tails changes, since push_back can make At invalid.
    if (At != Tails.begin()) Prev[I] = *(At - 1);
    if (At == Tails.end()) {
      Tails.push_back(I);
    } else {
      *At = I;
    }
  }
  std::vector<bool> Moved(Seq.size(), true);
  // Walks the longest run from its end; -1 stops the walk and also covers an empty Seq.
  for (int I = Tails.empty() ? -1 : Tails.back(); I >= 0; I = Prev[I]) Moved[I] = false;
  return Moved;
}

namespace {

class Differ {
 public:
  std::vector<std::string> Lines;

  // Keys compare without Idx, so a field that only changed its place still finds its partner. A
  // null chunk has no keys, so the other side's fields all show as added or removed.
  void Chunk(const std::string &Prefix, const vrk_CUtilSnkChunk *A, const vrk_CUtilSnkChunk *B) {
    std::vector<vrk_CToolSnkKey> KeysA = vrk_ToolSnkKeysOf(A), KeysB = vrk_ToolSnkKeysOf(B);
    std::map<vrk_CToolSnkKey, int> InB;
    for (const vrk_CToolSnkKey &K : KeysB) InB[K] = K.Idx;
    std::set<vrk_CToolSnkKey> InA(KeysA.begin(), KeysA.end());
    std::vector<int> Order;
    std::vector<const vrk_CToolSnkKey *> Common;
    for (const vrk_CToolSnkKey &K : KeysA) {
      auto It = InB.find(K);
      std::string Path = Prefix + vrk_ToolSnkKeyText(K);
      if (It == InB.end()) {
        Line("removed", Path, vrk_ToolSnkValsText(*A->GetFieldAt(K.Idx)));
        continue;
      }
      Field(Path, A->GetFieldAt(K.Idx), B->GetFieldAt(It->second));
      Order.push_back(It->second);
      Common.push_back(&K);
    }
    for (const vrk_CToolSnkKey &K : KeysB)
      if (InA.count(K) == 0) Line("added", Prefix + vrk_ToolSnkKeyText(K), vrk_ToolSnkValsText(*B->GetFieldAt(K.Idx)));
    // Only shared fields count here, so a new field in front moves nothing: x, y against n, x, y
    // gives Order 1, 2, which is already rising.
    std::vector<bool> Moved = vrk_ToolSnkMoved(Order);
    for (std::size_t I = 0; I < Moved.size(); ++I)
      if (Moved[I])
        Lines.push_back("moved " + Prefix + vrk_ToolSnkKeyText(*Common[I]) + " (field " +
                        std::to_string(Common[I]->Idx) + " -> " + std::to_string(Order[I]) + ")");
  }

 private:
  void Line(const char *What, const std::string &Path, const std::string &Text) {
    Lines.push_back(std::string(What) + " " + Path + ": " + (Text.empty() ? "(no values)" : Text));
  }

  void Field(const std::string &Path, const vrk_CUtilSnkField *A, const vrk_CUtilSnkField *B) {
    if (vrk_CUtilSnkWork::IsFieldEqual(A, B)) return;
    // A field without values counts as a list, so an empty list against a filled one is reported
    // element by element, while empty against plain values becomes one "changed" line.
    bool ListA = vrk_ToolSnkIsList(*A), ListB = vrk_ToolSnkIsList(*B);
    if (ListA && ListB) return List(Path, A, B);
    bool AnyChunk = false;
    for (const vrk_CUtilSnkField *F : {A, B})
      for (int I = 0; I < F->GetValCnt(); ++I) AnyChunk = AnyChunk || F->GetValType(I) == vrk_UtilSnkValChunk;
    if (!AnyChunk) {
      Lines.push_back("changed " + Path + ": " + vrk_ToolSnkValsLine(A) + " -> " + vrk_ToolSnkValsLine(B));
      return;
    }
    // Values and chunks mixed: value by value.
    int Common = std::min(A->GetValCnt(), B->GetValCnt());
    for (int I = 0; I < Common; ++I) {
      std::string At = Path + "/" + std::to_string(I);
      // Only a pair of chunks is compared in depth; a chunk against a plain value is one changed
      // value.
      if (A->GetChunkAt(I) != nullptr && B->GetChunkAt(I) != nullptr) {
        Chunk(At + "/", A->GetChunkAt(I), B->GetChunkAt(I));
      } else if (!vrk_ToolSnkIsValEqual(*A, I, *B, I)) {
        Lines.push_back("changed " + At + ": " + vrk_ToolSnkValText(*A, I) + " -> " + vrk_ToolSnkValText(*B, I));
      }
    }
    for (int I = Common; I < A->GetValCnt(); ++I)
      Line("removed", Path + "/" + std::to_string(I), vrk_ToolSnkValText(*A, I));
    for (int I = Common; I < B->GetValCnt(); ++I)
      Line("added", Path + "/" + std::to_string(I), vrk_ToolSnkValText(*B, I));
  }

  void List(const std::string &Path, const vrk_CUtilSnkField *A, const vrk_CUtilSnkField *B) {
    auto At = [&](int I) { return Path + "/" + std::to_string(I); };
    if (!vrk_ToolSnkListByName({A, B})) {
      int Common = std::min(A->GetValCnt(), B->GetValCnt());
      for (int I = 0; I < Common; ++I) Chunk(At(I) + "/", A->GetChunkAt(I), B->GetChunkAt(I));
      for (int I = Common; I < A->GetValCnt(); ++I) Line("removed", At(I), vrk_ToolSnkValText(*A, I));
      for (int I = Common; I < B->GetValCnt(); ++I) Line("added", At(I), vrk_ToolSnkValText(*B, I));
      return;
    }
    // The names are known to be distinct within each list here, so no index overwrites another.
    std::map<std::string_view, int> InB, InA;
    for (int I = 0; I < B->GetValCnt(); ++I) InB[vrk_ToolSnkElemName(B->GetChunkAt(I))] = I;
    for (int I = 0; I < A->GetValCnt(); ++I) InA[vrk_ToolSnkElemName(A->GetChunkAt(I))] = I;
    std::vector<int> Order, From;
    for (int I = 0; I < A->GetValCnt(); ++I) {
      auto It = InB.find(vrk_ToolSnkElemName(A->GetChunkAt(I)));
      if (It == InB.end()) {
        Line("removed", At(I), vrk_ToolSnkValText(*A, I));
        continue;
      }
      // Changes inside are named by where the element stands in B.
      Chunk(At(It->second) + "/", A->GetChunkAt(I), B->GetChunkAt(It->second));
      Order.push_back(It->second);
      From.push_back(I);
    }
    for (int I = 0; I < B->GetValCnt(); ++I)
      if (InA.count(vrk_ToolSnkElemName(B->GetChunkAt(I))) == 0) Line("added", At(I), vrk_ToolSnkValText(*B, I));
    // Elements oak, elm against elm, oak give Order 1, 0; the run kept is the last element alone,
    // so only oak is reported, as 0 -> 1.
    std::vector<bool> Moved = vrk_ToolSnkMoved(Order);
    for (std::size_t I = 0; I < Moved.size(); ++I)
      if (Moved[I])
        Lines.push_back("moved " + At(From[I]) + " -> " + At(Order[I]) + " (\"" +
                        std::string(vrk_ToolSnkElemName(B->GetChunkAt(Order[I]))) + "\")");
  }
};

}  // namespace

std::vector<std::string> vrk_ToolSnkDiffTrees(const vrk_CUtilSnkChunk *A, const vrk_CUtilSnkChunk *B) {
  Differ D;
  // The empty prefix makes top-level paths start with the field name, without a slash.
  D.Chunk("", A, B);
  return D.Lines;
}

int vrk_ToolSnkDiff(vrk_CUtilMsgHandler *Handler, const std::string &A, const std::string &B) {
  vrk_CToolSnkDoc DocA, DocB;
  bool Ok = vrk_ToolSnkRead(Handler, A, DocA) == vrk_EToolSnkRead::Ok;
  // Both are read, so one call names every file that does not read.
  Ok = vrk_ToolSnkRead(Handler, B, DocB) == vrk_EToolSnkRead::Ok && Ok;
  if (!Ok) return vrk_ToolSnkExitError;
  std::vector<std::string> Lines = vrk_ToolSnkDiffTrees(DocA.Root.Get(), DocB.Root.Get());
  std::string Out;
  for (const std::string &L : Lines) Out += L + "\n";
  // A failed print answers the error code even when differences were found, so a cut-off listing
  // is not taken for a full result.
  if (!vrk_ToolSnkPrint(Handler, Out)) return vrk_ToolSnkExitError;
  return Lines.empty() ? vrk_ToolSnkExitOk : vrk_ToolSnkExitFound;
}
