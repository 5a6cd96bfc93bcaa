#include "util/snk/util_snklayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkinner.h"
#include "util/snk/util_snkwork.h"

namespace {

using Inner = vrk_CUtilSnkInner;
using RecField = vrk_CUtilSnkTextRecField;
using RecVal = vrk_CUtilSnkTextRecVal;

constexpr std::uint32_t NoRec = UINT32_MAX;

std::uint64_t PlaceKey(std::uint32_t Line, std::uint32_t Col) { return (std::uint64_t(Line) << 32) | Col; }

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// The blanks at the end of S: the indentation of a line, without a byte
// order mark or anything else before it.
std::string_view TrailingBlanks(std::string_view S) {
  std::size_t I = S.size();
  while (I > 0 && IsBlank(S[I - 1])) --I;
  return S.substr(I);
}

bool HasOnlyWhitespace(std::string_view S) {
  for (char C : S)
    if (!IsBlank(C) && C != '\r' && C != '\n') return false;
  return true;
}

// Same value, as the reader would have read it: kept values keep their bytes.
bool IsScalarEqual(const vrk_CUtilSnkVal &A, const vrk_CUtilSnkVal &B) {
  int Type = A.GetType();
  if (Type != B.GetType()) return false;
  switch (Type) {
    case vrk_UtilSnkValStr:
      return Inner::IsStrEqual(A, B);
    case vrk_UtilSnkValInt:
      return Inner::GetInt(A) == Inner::GetInt(B);
    case vrk_UtilSnkValReal: {
      double X = Inner::GetReal(A), Y = Inner::GetReal(B);
      return (std::isnan(X) && std::isnan(Y)) || std::memcmp(&X, &Y, sizeof X) == 0;
    }
    default:
      return false;
  }
}

// Room for N items: on the stack for the few a field or chunk usually has.
template <class T, std::size_t Few = 16>
class Room {
 public:
  explicit Room(std::size_t N, T Init) {
    P = N <= Few ? Inline : (Heap.resize(N), Heap.data());
    for (std::size_t I = 0; I < N; ++I) P[I] = Init;
  }
  T &operator[](std::size_t I) { return P[I]; }
  T *Data() { return P; }

 private:
  T Inline[Few];
  std::vector<T> Heap;
  T *P;
};

// Pairs the values New[NewIdx] with Old[OldIdx] (Match[new index] = old
// index): the longest run of equal values in order keeps its bytes, and the
// values between two of them pair up by position, as edits in place. Long
// lists pair the equal start and end, and the rest by position.
void PairScalars(const vrk_CUtilSnkVal *New, const std::vector<int> &NewIdx, const vrk_CUtilSnkVal *Old,
                 const std::vector<int> &OldIdx, int *Match) {
  const std::size_t N = NewIdx.size(), M = OldIdx.size();
  auto Eq = [&](std::size_t J, std::size_t I) { return IsScalarEqual(New[NewIdx[J]], Old[OldIdx[I]]); };
  std::vector<std::pair<std::size_t, std::size_t>> Anchors;
  if (N * M <= 4096) {
    // Longest common subsequence, from the ends.
    std::vector<std::uint16_t> L((N + 1) * (M + 1), 0);
    auto At = [&](std::size_t J, std::size_t I) -> std::uint16_t & { return L[J * (M + 1) + I]; };
    for (std::size_t J = N; J-- > 0;)
      for (std::size_t I = M; I-- > 0;)
        At(J, I) = Eq(J, I) ? At(J + 1, I + 1) + 1 : std::max(At(J + 1, I), At(J, I + 1));
    for (std::size_t J = 0, I = 0; J < N && I < M;) {
      if (Eq(J, I) && At(J, I) == At(J + 1, I + 1) + 1) {
        Anchors.emplace_back(J++, I++);
      } else if (At(J + 1, I) >= At(J, I + 1)) {
        ++J;
      } else {
        ++I;
      }
    }
  } else {
    std::size_t Head = 0;
    while (Head < N && Head < M && Eq(Head, Head)) Anchors.emplace_back(Head, Head), ++Head;
    std::size_t Tail = 0;
    while (Tail < N - Head && Tail < M - Head && Eq(N - 1 - Tail, M - 1 - Tail)) ++Tail;
    for (std::size_t K = Tail; K > 0; --K) Anchors.emplace_back(N - K, M - K);
  }
  std::size_t J = 0, I = 0;
  Anchors.emplace_back(N, M);
  for (auto [AJ, AI] : Anchors) {
    for (; J < AJ && I < AI; ++J, ++I) Match[NewIdx[J]] = OldIdx[I];
    J = AJ;
    I = AI;
    if (J < N && I < M) Match[NewIdx[J++]] = OldIdx[I++];
  }
}

// Writes a tree read from text again over the bytes it was read from. The
// text is read once more with the offsets of every field and value; the
// tree's fields and chunks are matched to what was read by their places
// (which every read node keeps), and only what differs is written anew.
class LayoutWriter {
 public:
  LayoutWriter(const vrk_CUtilSnkOrigin *InOrg, std::string &InOut) : Org(InOrg), T(InOrg->GetText()), Out(InOut) {}

  bool Run(const vrk_CUtilSnkChunk *Root);

 private:
  struct Style {
    std::string Base0, Base1;
    std::string_view Assign;
  };

  void Put(std::string_view S) { Out.append(S); }
  void PutText(std::size_t From, std::size_t To) {
    if (To > From) Out.append(T.data() + From, To - From);
  }
  void EnsureLineStart() {
    if (Out.size() > Prefix && Out.back() != '\n') Put(Eol);
  }
  vrk_CUtilSnkTextStyle MakeStyle(const Style &S) const {
    vrk_CUtilSnkTextStyle St;
    St.Eol = Eol;
    St.Assign = S.Assign;
    St.Base0 = S.Base0;
    St.Base1 = S.Base1;
    St.Unit = Unit;
    return St;
  }
  // The record of a field of the text, by its place (the table is made on
  // the first need: fields are mostly found where they were).
  std::uint32_t RecOfField(const vrk_CUtilSnkField &F) {
    if (FieldAt.empty()) {
      FieldAt.reserve(Rec.Fields.size());
      for (std::uint32_t I = 0; I < Rec.Fields.size(); ++I)
        FieldAt.emplace(PlaceKey(Rec.Fields[I].Line, Rec.Fields[I].Col), I);
    }
    auto It = FieldAt.find(PlaceKey(F.GetLine(), F.GetCol()));
    return It != FieldAt.end() ? It->second : NoRec;
  }
  // The record of field I of a chunk as read.
  std::uint32_t RecOfOld(const vrk_CUtilSnkChunk *O, int I) const {
    auto It = Rec.ChunkStart.find(O);
    return It != Rec.ChunkStart.end() ? Rec.ChunkFields[It->second + static_cast<std::uint32_t>(I)] : NoRec;
  }
  std::string_view IndentOf(const RecField &R) const {
    return TrailingBlanks(T.substr(R.LineStart, R.NameStart - R.LineStart));
  }
  std::string_view HeadOf(const RecField &R) const {
    std::size_t To = R.ValCnt != 0 ? Rec.Vals[R.FirstVal].Start : R.TrailStart;
    return T.substr(R.NameEnd, To - R.NameEnd);
  }
  // The indentation of a chunk's "}" line.
  std::string_view CloseIndentOf(const RecVal &V) const {
    return TrailingBlanks(T.substr(V.CloseLineStart, V.End - 1 - V.CloseLineStart));
  }
  // Where the comment lines directly above the line at LineStart begin (not
  // before From).
  std::size_t LeadStart(std::size_t From, std::size_t LineStart) const;
  void DetectStyle();

  // Writes the fields of C over the body [BodyStart, BodyEnd) of O, the
  // chunk C was read as. DefIndent: for fields without a neighbour to copy.
  void EmitBody(const vrk_CUtilSnkChunk *C, const vrk_CUtilSnkChunk *O, std::size_t BodyStart, std::size_t BodyEnd,
                std::string_view DefIndent);
  void EmitField(const vrk_CUtilSnkField &F, const vrk_CUtilSnkField &OF, const RecField &R);
  // Match[new value index] = the index of the value read it stands for, or -1.
  void MatchVals(const vrk_CUtilSnkField &F, const vrk_CUtilSnkField &OF, const RecField &R, int *Match);
  void EmitChunkVal(const vrk_CUtilSnkChunk *C, const vrk_CUtilSnkChunk *O, const RecVal &V,
                    std::string_view FieldIndent);
  void EmitNewChunkVal(const vrk_CUtilSnkChunk *C, const vrk_CUtilSnkField &OF, const RecField &R);

  const vrk_CUtilSnkOrigin *Org;
  std::string_view T;
  std::string &Out;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OrigRoot;
  vrk_CUtilSnkTextRec Rec;
  // Places of the fields and chunk values read, to their records.
  std::unordered_map<std::uint64_t, std::uint32_t> FieldAt;
  std::unordered_map<std::uint64_t, std::uint32_t> ChunkAt;
  std::vector<bool> FieldUsed, ValUsed;
  // For each field record: its chunk as read and its index there.
  std::vector<const vrk_CUtilSnkChunk *> OwnerOf;
  std::vector<int> IdxOf;
  std::string Eol = "\n";
  std::string Unit = "  ";
  // What stands before the first line (a byte order mark).
  std::size_t Prefix = 0;
  std::string_view FileAssign = " = ";
};

std::size_t LayoutWriter::LeadStart(std::size_t From, std::size_t LineStart) const {
  std::size_t Lead = LineStart;
  while (Lead > From) {
    // The line above: from after the line end before it.
    std::size_t Prev = Lead - 1;
    while (Prev > From && T[Prev - 1] != '\n') --Prev;
    std::size_t I = Prev;
    while (I < Lead && IsBlank(T[I])) ++I;
    if (I >= Lead || T[I] != '#') break;
    Lead = Prev;
  }
  return Lead;
}

void LayoutWriter::DetectStyle() {
  if (std::size_t Nl = T.find('\n'); Nl != std::string_view::npos && Nl > 0 && T[Nl - 1] == '\r') Eol = "\r\n";
  for (const RecField &R : Rec.Fields) {
    std::string_view Head = HeadOf(R);
    if (R.ValCnt != 0 && Head.find('=') != std::string_view::npos) {
      FileAssign = Head;
      break;
    }
  }
  // The step of indentation: the first chunk with fields, its first field
  // against its "}".
  std::vector<const vrk_CUtilSnkChunk *> Todo{OrigRoot.Get()};
  while (!Todo.empty()) {
    const vrk_CUtilSnkChunk *C = Todo.back();
    Todo.pop_back();
    for (int I = C->GetFieldCnt() - 1; I >= 0; --I) {
      const vrk_CUtilSnkField *F = C->GetFieldAt(I);
      for (int J = F->GetValCnt() - 1; J >= 0; --J)
        if (const vrk_CUtilSnkChunk *Sub = F->GetChunkAt(J)) Todo.push_back(Sub);
    }
    if (C == OrigRoot.Get() || C->GetFieldCnt() == 0) continue;
    auto It = ChunkAt.find(PlaceKey(C->GetLine(), C->GetCol()));
    std::uint32_t First = RecOfOld(C, 0);
    if (It == ChunkAt.end() || First == NoRec) continue;
    std::string_view Close = CloseIndentOf(Rec.Vals[It->second]);
    std::string_view Inside = IndentOf(Rec.Fields[First]);
    if (Inside.size() > Close.size() && Inside.substr(0, Close.size()) == Close)
      Unit = std::string(Inside.substr(Close.size()));
    break;
  }
}

bool LayoutWriter::Run(const vrk_CUtilSnkChunk *Root) {
  if (!vrk_UtilSnkTextReadRecorded(T.data(), T.size(), OrigRoot, Rec)) return false;
  FieldUsed.assign(Rec.Fields.size(), false);
  ValUsed.assign(Rec.Vals.size(), false);
  OwnerOf.assign(Rec.Fields.size(), nullptr);
  IdxOf.assign(Rec.Fields.size(), -1);
  // Chunk values by the place of their "{": the records of each field's
  // values are in the order of the chunk values read.
  std::vector<const vrk_CUtilSnkChunk *> Todo{OrigRoot.Get()};
  while (!Todo.empty()) {
    const vrk_CUtilSnkChunk *C = Todo.back();
    Todo.pop_back();
    for (int I = 0; I < C->GetFieldCnt(); ++I) {
      const vrk_CUtilSnkField *F = C->GetFieldAt(I);
      std::uint32_t R = RecOfOld(C, I);
      if (R == NoRec) return false;
      OwnerOf[R] = C;
      IdxOf[R] = I;
      for (int J = 0; J < F->GetValCnt(); ++J) {
        const vrk_CUtilSnkChunk *Sub = F->GetChunkAt(J);
        if (Sub == nullptr) continue;
        ChunkAt.emplace(PlaceKey(Sub->GetLine(), Sub->GetCol()), Rec.Fields[R].FirstVal + J);
        Todo.push_back(Sub);
      }
    }
  }
  DetectStyle();
  Out.clear();
  // A byte order mark stays first, whatever comes to stand before the first
  // line's field.
  std::size_t Start = T.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  PutText(0, Start);
  Prefix = Start;
  for (RecField &R : Rec.Fields)
    if (R.LineStart < Start) R.LineStart = Start;
  EmitBody(Root, OrigRoot.Get(), Start, T.size(), "");
  // A file that ended without a line end still does.
  if (!T.empty() && T.back() != '\n' && Out.size() > Prefix && Out.back() == '\n') {
    Out.pop_back();
    if (Out.size() > Prefix && Out.back() == '\r') Out.pop_back();
  }
  return true;
}

void LayoutWriter::EmitBody(const vrk_CUtilSnkChunk *C, const vrk_CUtilSnkChunk *O, std::size_t BodyStart,
                            std::size_t BodyEnd, std::string_view DefIndent) {
  const int OldCnt = O->GetFieldCnt();
  const int NewCnt = C->GetFieldCnt();
  Room<std::uint32_t> RecOf(static_cast<std::size_t>(OldCnt), NoRec);
  for (int I = 0; I < OldCnt; ++I) RecOf[I] = RecOfOld(O, I);
  // Each field read is matched once, by its place, to a field of C that has
  // it (the first; a copy with the same place is a new field).
  Room<int> Match(static_cast<std::size_t>(NewCnt), -1);
  Room<char> Kept(static_cast<std::size_t>(OldCnt), 0);
  for (int J = 0; J < NewCnt; ++J) {
    const vrk_CUtilSnkField &F = *C->GetFieldAt(J);
    const vrk_CUtilSnkKey *Key = Inner::FieldKey(F);
    if (Key == nullptr || Key->Org != Org || F.GetLine() == 0) continue;
    // Where it was read, else by its place.
    std::uint32_t R = J < OldCnt && RecOf[J] != NoRec && Rec.Fields[RecOf[J]].Line == F.GetLine() &&
                              Rec.Fields[RecOf[J]].Col == F.GetCol()
                          ? RecOf[J]
                          : RecOfField(F);
    if (R == NoRec || OwnerOf[R] != O || FieldUsed[R]) continue;
    FieldUsed[R] = true;
    Match[J] = IdxOf[R];
    Kept[IdxOf[R]] = 1;
  }
  auto GapStart = [&](int I) { return I == 0 ? BodyStart : Rec.Fields[RecOf[I - 1]].End; };
  // The text before a field read (blank lines, comments apart from it, the
  // header): it goes with a deleted field only when it is blank, and never
  // the first one, which holds what stands above all fields.
  bool HeadDone = false;
  auto EmitGap = [&](int I, bool Deleted) {
    if (I == 0 && std::exchange(HeadDone, true)) return;
    std::size_t From = GapStart(I);
    std::size_t To = LeadStart(From, Rec.Fields[RecOf[I]].LineStart);
    if (Deleted && I != 0 && HasOnlyWhitespace(T.substr(From, To - From))) return;
    if (To > From) EnsureLineStart();
    PutText(From, To);
  };
  int NextGap = 0;
  auto EmitGapsBefore = [&](int I) {
    for (; NextGap < I; ++NextGap)
      if (!Kept[NextGap]) EmitGap(NextGap, true);
  };
  // Without fields read, the body is what stands above all fields (the
  // header, comments): new fields go below it.
  if (OldCnt == 0) PutText(BodyStart, BodyEnd);
  // The neighbour whose style a new field takes: the one written last, else
  // the next one read.
  int LastOld = -1;
  for (int J = 0; J < NewCnt; ++J) {
    const vrk_CUtilSnkField &F = *C->GetFieldAt(J);
    if (int I = Match[J]; I >= 0) {
      const RecField &R = Rec.Fields[RecOf[I]];
      if (I >= NextGap) {
        EmitGapsBefore(I);
        NextGap = I + 1;
      }
      EmitGap(I, false);
      EnsureLineStart();
      PutText(LeadStart(GapStart(I), R.LineStart), R.LineStart);
      EmitField(F, *O->GetFieldAt(I), R);
      LastOld = I;
      continue;
    }
    int Near = LastOld;
    for (int K = J + 1; Near < 0 && K < NewCnt; ++K) Near = Match[K];
    Style S;
    S.Assign = FileAssign;
    S.Base0 = std::string(DefIndent);
    if (Near >= 0) {
      const RecField &N = Rec.Fields[RecOf[Near]];
      S.Base0 = std::string(IndentOf(N));
      if (std::string_view Head = HeadOf(N); N.ValCnt != 0 && Head.find('=') != std::string_view::npos) S.Assign = Head;
    }
    S.Base1 = S.Base0 + Unit;
    // What stands above all fields (the header) stays above a new first one.
    if (OldCnt != 0) EmitGap(0, !Kept[0]);
    EnsureLineStart();
    vrk_UtilSnkTextWriteFields(C, J, J + 1, MakeStyle(S), Out);
  }
  if (OldCnt == 0) return;
  EmitGapsBefore(OldCnt);
  std::size_t TailStart = Rec.Fields[RecOf[OldCnt - 1]].End;
  if (BodyEnd > TailStart) EnsureLineStart();
  PutText(TailStart, BodyEnd);
}

void LayoutWriter::MatchVals(const vrk_CUtilSnkField &F, const vrk_CUtilSnkField &OF, const RecField &R, int *Match) {
  const int NewCnt = F.GetValCnt();
  const int OldCnt = OF.GetValCnt();
  const vrk_CUtilSnkVal *NewVals = Inner::FieldVals(F);
  const vrk_CUtilSnkVal *OldVals = Inner::FieldVals(OF);
  // The common case, found without a search: as many values as were read,
  // each chunk the one read at its position, at most one other value changed
  // (more could be values shifted along, which the search below keeps).
  bool InPlace = NewCnt == OldCnt;
  int Changed = 0;
  for (int J = 0; InPlace && J < NewCnt; ++J) {
    const vrk_CUtilSnkChunk *Sub = F.GetChunkAt(J);
    const vrk_CUtilSnkChunk *OldSub = OF.GetChunkAt(J);
    if (Sub == nullptr || OldSub == nullptr) {
      InPlace = Sub == nullptr && OldSub == nullptr && (IsScalarEqual(NewVals[J], OldVals[J]) || ++Changed <= 1);
      continue;
    }
    InPlace = Inner::ChunkOrg(Sub) == Org && Inner::ChunkInArena(Sub) && Sub->GetLine() == OldSub->GetLine() &&
              Sub->GetCol() == OldSub->GetCol() && !ValUsed[R.FirstVal + J];
  }
  if (InPlace) {
    for (int J = 0; J < NewCnt; ++J) {
      Match[J] = J;
      if (NewVals[J].GetType() == vrk_UtilSnkValChunk) ValUsed[R.FirstVal + J] = true;
    }
    return;
  }
  for (int J = 0; J < NewCnt; ++J) Match[J] = -1;
  std::vector<bool> OldTaken(OldCnt, false);
  // Chunks by their place: those read first, then copies that carry it.
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (int J = 0; J < NewCnt; ++J) {
      const vrk_CUtilSnkChunk *Sub = F.GetChunkAt(J);
      if (Sub == nullptr || Match[J] >= 0 || Inner::ChunkOrg(Sub) != Org || Sub->GetLine() == 0) continue;
      if (Inner::ChunkInArena(Sub) != (Pass == 0)) continue;
      auto It = ChunkAt.find(PlaceKey(Sub->GetLine(), Sub->GetCol()));
      if (It == ChunkAt.end() || It->second < R.FirstVal || It->second >= R.FirstVal + R.ValCnt) continue;
      if (ValUsed[It->second]) continue;
      ValUsed[It->second] = true;
      Match[J] = static_cast<int>(It->second - R.FirstVal);
      OldTaken[Match[J]] = true;
    }
  }
  // Other values by position among the other values: the equal ones at the
  // start and at the end, then pairwise.
  std::vector<int> NewOthers, OldOthers;
  for (int J = 0; J < NewCnt; ++J)
    if (NewVals[J].GetType() != vrk_UtilSnkValChunk) NewOthers.push_back(J);
  for (int I = 0; I < OldCnt; ++I)
    if (!OldTaken[I] && OldVals[I].GetType() != vrk_UtilSnkValChunk) OldOthers.push_back(I);
  PairScalars(NewVals, NewOthers, OldVals, OldOthers, Match);
}

void LayoutWriter::EmitField(const vrk_CUtilSnkField &F, const vrk_CUtilSnkField &OF, const RecField &R) {
  PutText(R.LineStart, R.NameStart);
  if (F.GetNameView() == OF.GetNameView())
    PutText(R.NameStart, R.NameEnd);
  else
    vrk_UtilSnkTextWriteName(F.GetNameView(), Out);
  const int NewCnt = F.GetValCnt();
  Room<int, 8> Match(static_cast<std::size_t>(NewCnt), -1);
  MatchVals(F, OF, R, Match.Data());
  const vrk_CUtilSnkVal *NewVals = Inner::FieldVals(F);
  const vrk_CUtilSnkVal *OldVals = Inner::FieldVals(OF);
  std::string_view Head = HeadOf(R);
  bool HeadAssigns = Head.find('=') != std::string_view::npos;
  std::string_view FieldIndent = IndentOf(R);
  if (NewCnt == 0) {
    // "name =" stays a field without values; "name {" needs its "=" now.
    while (R.ValCnt != 0 && !Head.empty() && IsBlank(Head.back())) Head.remove_suffix(1);
    Put(HeadAssigns ? Head : std::string_view(" ="));
  }
  for (int J = 0; J < NewCnt; ++J) {
    const int I = Match[J];
    if (J == 0) {
      bool IsChunk = NewVals[0].GetType() == vrk_UtilSnkValChunk;
      if (R.ValCnt == 0) {
        Put(Head);
        Put(" ");
      } else if (!HeadAssigns && !IsChunk) {
        Put(FileAssign.find('=') != std::string_view::npos ? FileAssign : std::string_view(" = "));
      } else {
        Put(Head);
      }
    } else if (I > 0) {
      PutText(Rec.Vals[R.FirstVal + I - 1].End, Rec.Vals[R.FirstVal + I].Start);
    } else {
      Put(" ");
    }
    const vrk_CUtilSnkChunk *Sub = F.GetChunkAt(J);
    if (I < 0) {
      if (Sub != nullptr)
        EmitNewChunkVal(Sub, OF, R);
      else
        vrk_UtilSnkTextWriteScalar(NewVals[J], Out);
      continue;
    }
    const RecVal &V = Rec.Vals[R.FirstVal + I];
    if (Sub != nullptr)
      EmitChunkVal(Sub, OF.GetChunkAt(I), V, FieldIndent);
    else if (IsScalarEqual(NewVals[J], OldVals[I]))
      PutText(V.Start, V.End);
    else
      vrk_UtilSnkTextWriteScalar(NewVals[J], Out);
  }
  PutText(R.TrailStart, R.End);
}

void LayoutWriter::EmitChunkVal(const vrk_CUtilSnkChunk *C, const vrk_CUtilSnkChunk *O, const RecVal &V,
                                std::string_view FieldIndent) {
  if (V.BodyStart == 0) {
    if (C->GetFieldCnt() == 0) {
      PutText(V.Start, V.End);
      return;
    }
    // "{}" that gained fields: they stand one step in from the field's line.
    Style S{std::string(FieldIndent), std::string(FieldIndent) + Unit, FileAssign};
    vrk_UtilSnkTextWriteChunkVal(C, MakeStyle(S), Out);
    return;
  }
  PutText(V.Start, V.BodyStart);
  std::string Inside;
  if (O->GetFieldCnt() != 0)
    if (std::uint32_t First = RecOfOld(O, 0); First != NoRec) Inside = std::string(IndentOf(Rec.Fields[First]));
  if (Inside.empty()) Inside = std::string(CloseIndentOf(V)) + Unit;
  EmitBody(C, O, V.BodyStart, V.CloseLineStart, Inside);
  EnsureLineStart();
  PutText(V.CloseLineStart, V.End);
}

void LayoutWriter::EmitNewChunkVal(const vrk_CUtilSnkChunk *C, const vrk_CUtilSnkField &OF, const RecField &R) {
  // Laid out like the field's first chunk with fields: its "}" and its
  // fields' indentation; else one step in from the field's line.
  Style S{std::string(IndentOf(R)), std::string(), FileAssign};
  S.Base1 = S.Base0 + Unit;
  for (std::uint32_t I = 0; I < R.ValCnt; ++I) {
    const RecVal &V = Rec.Vals[R.FirstVal + I];
    const vrk_CUtilSnkChunk *Sub = OF.GetChunkAt(static_cast<int>(I));
    if (Sub == nullptr || V.BodyStart == 0 || Sub->GetFieldCnt() == 0) continue;
    std::uint32_t First = RecOfOld(Sub, 0);
    if (First == NoRec) continue;
    S.Base0 = std::string(CloseIndentOf(V));
    S.Base1 = std::string(IndentOf(Rec.Fields[First]));
    if (std::string_view Head = HeadOf(Rec.Fields[First]);
        Rec.Fields[First].ValCnt != 0 && Head.find('=') != std::string_view::npos)
      S.Assign = Head;
    break;
  }
  vrk_UtilSnkTextWriteChunkVal(C, MakeStyle(S), Out);
}

// Pairs of a tree and the same tree read back from what was saved.
using PlacePairs = std::vector<std::pair<vrk_CUtilSnkChunk *, const vrk_CUtilSnkChunk *>>;

// The last text written with its layout, read back to check it: a save
// adopts its places right after the write, without reading it once more,
// and without comparing it once more while no node changed since (Changes).
// The tree read back keeps a copy of that text, to tell it is the one
// saved. Held until the next write or adoption (one tree at most).
struct LastWrite {
  const vrk_CUtilSnkChunk *Chunk = nullptr;
  std::uint64_t Changes = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Back;
};
thread_local LastWrite TheLastWrite;

// Whether Back was read from Saved and keeps it.
bool IsReadFrom(const vrk_CUtilSnkChunk *Back, std::string_view Saved) {
  const vrk_CUtilSnkOrigin *Org = Back != nullptr ? Inner::ChunkOrg(Back) : nullptr;
  return Org != nullptr && Org->Text && Org->GetText() == Saved;
}

}  // namespace

bool vrk_UtilSnkLayoutWrite(const vrk_CUtilSnkChunk *Chunk, std::string &Out) {
  Out.clear();
  const vrk_CUtilSnkOrigin *Org = Chunk != nullptr ? Inner::ChunkOrg(Chunk) : nullptr;
  // An empty file has no layout to keep: it gets the canonical one, header included.
  if (Org == nullptr || Org->TextRoot != Chunk || Org->GetText().empty()) return false;
  TheLastWrite = LastWrite();
  bool Ok = false;
  {
    LayoutWriter W(Org, Out);
    Ok = W.Run(Chunk);
  }
  // Counted after the writer's own tree went and before the compare.
  const std::uint64_t Changes = Inner::ChangeCnt();
  // What does not read back as the tree is never handed out.
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Back;
  Ok = Ok && vrk_CUtilSnkWork::ReadBuffer(nullptr, vrk_CUtilStr(Org->Path), Out.data(), Out.size(), Format, Back) &&
       Format == vrk_UtilSnkFormatText && vrk_CUtilSnkWork::IsChunkEqual(Chunk, Back.Get());
  if (!Ok) {
    Out.clear();
    return false;
  }
  TheLastWrite = LastWrite{Chunk, Changes, Back};
  return true;
}

namespace {
// Own, when not null, holds Saved and may give its bytes up to be kept.
bool AdoptSaved(vrk_CUtilSnkChunk *Chunk, int Format, std::string_view Saved, std::string *Own) {
  vrk_CUtilSnkOrigin *Org = Chunk != nullptr ? Inner::ChunkOrg(Chunk) : nullptr;
  if (Org == nullptr) return false;
  int Got = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Back;
  LastWrite Last = std::exchange(TheLastWrite, LastWrite());
  // The text just written was read back already, and compared with the
  // tree: no node changed or went since, so the tree is still as compared.
  bool Compared = false;
  if (Format == vrk_UtilSnkFormatText && Last.Chunk == Chunk && IsReadFrom(Last.Back.Get(), Saved)) {
    Back = Last.Back;
    Got = Format;
    Compared = Last.Changes == Inner::ChangeCnt();
  } else if (!vrk_CUtilSnkWork::ReadBuffer(nullptr, vrk_CUtilStr(Org->Path), Saved.data(), Saved.size(), Got, Back)) {
    return false;
  }
  if (Got != Format || (!Compared && !vrk_CUtilSnkWork::IsChunkEqual(Chunk, Back.Get()))) return false;
  PlacePairs Todo{{Chunk, Back.Get()}};
  while (!Todo.empty()) {
    auto [C, B] = Todo.back();
    Todo.pop_back();
    Inner::ChunkSetPlace(C, Org, B->GetLine(), B->GetCol(), B->GetEndLine(), B->GetEndCol());
    for (int I = 0; I < C->GetFieldCnt(); ++I) {
      vrk_CUtilSnkField *F = C->GetFieldAt(I);
      const vrk_CUtilSnkField *BF = B->GetFieldAt(I);
      Inner::FieldSetPlace(*F, Org, BF->GetLine(), BF->GetCol());
      // The walk hands no chunk out: it takes them as they stand.
      const vrk_CUtilSnkVal *Vals = Inner::FieldVals(*F);
      const vrk_CUtilSnkVal *BVals = Inner::FieldVals(*BF);
      for (int J = 0; J < F->GetValCnt(); ++J)
        if (Vals[J].GetType() == vrk_UtilSnkValChunk)
          Todo.emplace_back(Inner::GetChunk(Vals[J]), Inner::GetChunk(BVals[J]));
    }
  }
  if (Format == vrk_UtilSnkFormatText) {
    vrk_CUtilPtr<vrk_CUtilBytes> Kept;
    if (Own != nullptr) {
      Kept = vrk_CUtilBytes::CreateOf(std::move(*Own));
      Own->clear();
    } else {
      Kept = vrk_CUtilBytes::CreateRoom(Saved.size());
      if (!Saved.empty()) std::memcpy(Kept->GetRoom(), Saved.data(), Saved.size());
      Kept->SetSize(Saved.size());
    }
    Org->SetText(std::move(Kept));
    Org->TextRoot = Chunk;
  } else {
    Org->SetText(nullptr);
    Org->TextRoot = nullptr;
  }
  return true;
}
}  // namespace

bool vrk_UtilSnkLayoutAdopt(vrk_CUtilSnkChunk *Chunk, int Format, std::string_view Saved) {
  return AdoptSaved(Chunk, Format, Saved, nullptr);
}

bool vrk_UtilSnkLayoutAdoptTaking(vrk_CUtilSnkChunk *Chunk, int Format, std::string &Saved) {
  return AdoptSaved(Chunk, Format, Saved, &Saved);
}
