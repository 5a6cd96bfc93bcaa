#include "util/snk/util_snkhistory.h"

#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

struct vrk_CUtilSnkHistory::Step {
  vrk_CUtilStr Label;
  bool IsSplice = false;
  // One action with the step before it.
  bool WithPrev = false;
  // The splice's list, or the edited chunk.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Holder;
  vrk_CUtilStr FieldPath;
  int Pos = 0;
  // Splice: what the step took out and what it put in. Edit: Out is the
  // content before, In the content after (known once the step was undone).
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Out;
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> In;
};

namespace {

using Work = vrk_CUtilSnkWork;

// Chunk's fields become deep copies of those of From.
void SetContent(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilSnkChunk *From) {
  Chunk->DeleteAllFields();
  for (int I = 0; I < From->GetFieldCnt(); ++I) {
    vrk_CUtilPtr<vrk_CUtilSnkField> Copy = Work::CreateFieldCopy(From->GetFieldAt(I));
    Chunk->InsertFieldCopyAt(I, *Copy);
  }
}

// Takes the Want chunks out of Field at Pos (they must be there, by
// identity) and puts Put there instead. False, with nothing changed, when
// the field does not show Want at Pos.
bool SpliceIfAsExpected(vrk_CUtilSnkField *Field, int Pos, const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Want,
                        const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Put) {
  int WantCnt = Want.GetCnt();
  if (Pos < 0 || (Field == nullptr && (WantCnt > 0 || Put.GetCnt() > 0))) return false;
  if (Field == nullptr) return true;
  if (Pos > Field->GetValCnt() - WantCnt) return false;
  for (int I = 0; I < WantCnt; ++I)
    if (Field->GetChunkAt(Pos + I) != Want.FetchAt(I).Get()) return false;
  for (int I = 0; I < WantCnt; ++I) Field->DeleteValAt(Pos);
  for (int I = 0; I < Put.GetCnt(); ++I) Field->InsertChunkAt(Pos + I, Put.FetchAt(I));
  return true;
}

}  // namespace

vrk_CUtilSnkHistory::vrk_CUtilSnkHistory(int Max) : MaxSteps(Max < 1 ? 1 : Max) {}

vrk_CUtilSnkHistory::~vrk_CUtilSnkHistory() = default;

void vrk_CUtilSnkHistory::Push(Step &&NewStep) {
  // The saved content among the steps forgotten here cannot come back.
  if (SavedAt > Done) SavedAt = -1;
  Steps.resize(static_cast<std::size_t>(Done));
  Steps.push_back(std::move(NewStep));
  if (static_cast<int>(Steps.size()) > MaxSteps) {
    Steps.erase(Steps.begin());
    if (SavedAt >= 0) --SavedAt;
    // An action is kept whole or not at all.
    while (Steps.size() > 1 && Steps.front().WithPrev) {
      Steps.erase(Steps.begin());
      if (SavedAt >= 0) --SavedAt;
    }
    Steps.front().WithPrev = false;
  }
  Done = static_cast<int>(Steps.size());
}

void vrk_CUtilSnkHistory::RecordSplice(const vrk_CUtilStr &Label, vrk_CUtilSnkChunk *Holder,
                                       const vrk_CUtilStr &FieldPath, int Pos,
                                       const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Removed,
                                       const vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Inserted, bool WithPrev) {
  if (Holder == nullptr) return;
  Step S;
  S.Label = Label;
  S.IsSplice = true;
  S.WithPrev = WithPrev && Done > 0;
  S.Holder = Holder;
  S.FieldPath = FieldPath;
  S.Pos = Pos;
  S.Out = Removed;
  S.In = Inserted;
  Push(std::move(S));
}

void vrk_CUtilSnkHistory::RecordEdit(const vrk_CUtilStr &Label, vrk_CUtilSnkChunk *Chunk,
                                     const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Before) {
  if (Chunk == nullptr || !Before || Work::IsChunkEqual(Chunk, Before.Get())) return;
  Step S;
  S.Label = Label;
  S.Holder = Chunk;
  S.Out.InsertBack(Before);
  Push(std::move(S));
}

bool vrk_CUtilSnkHistory::CanRedo() const { return Done < static_cast<int>(Steps.size()); }

int vrk_CUtilSnkHistory::GetStepCnt() const { return static_cast<int>(Steps.size()); }

vrk_CUtilStr vrk_CUtilSnkHistory::GetUndoLabel() const {
  return CanUndo() ? Steps[static_cast<std::size_t>(Done - 1)].Label : vrk_CUtilStr();
}

vrk_CUtilStr vrk_CUtilSnkHistory::GetRedoLabel() const {
  return CanRedo() ? Steps[static_cast<std::size_t>(ActionEnd(Done))].Label : vrk_CUtilStr();
}

int vrk_CUtilSnkHistory::ActionEnd(int Idx) const {
  while (Idx + 1 < static_cast<int>(Steps.size()) && Steps[static_cast<std::size_t>(Idx + 1)].WithPrev) ++Idx;
  return Idx;
}

bool vrk_CUtilSnkHistory::Apply(Step &S, bool Back) {
  vrk_CUtilSnkChunk *Holder = S.Holder.Get();
  if (S.IsSplice) {
    vrk_CUtilSnkField *Field =
        vrk_CUtilSnkAccessTree::AccessFieldVal(nullptr, "", Holder, S.FieldPath, /*Report=*/false, /*Create=*/false);
    return Back ? SpliceIfAsExpected(Field, S.Pos, S.In, S.Out) : SpliceIfAsExpected(Field, S.Pos, S.Out, S.In);
  }
  if (Back) {
    // The content after is known exactly when it was undone before.
    if (!S.In.IsEmpty() && !Work::IsChunkEqual(Holder, S.In.FetchAt(0).Get())) return false;
    if (S.In.IsEmpty()) S.In.InsertBack(Work::CreateChunkCopy(Holder));
    SetContent(Holder, S.Out.FetchAt(0).Get());
    return true;
  }
  if (!Work::IsChunkEqual(Holder, S.Out.FetchAt(0).Get())) return false;
  SetContent(Holder, S.In.FetchAt(0).Get());
  return true;
}

bool vrk_CUtilSnkHistory::ApplyAt(int Idx, bool Back, vrk_CUtilSnkChunk **Changed) {
  Step &S = Steps[static_cast<std::size_t>(Idx)];
  if (!Apply(S, Back)) {
    Clear();
    return false;
  }
  if (Changed != nullptr) *Changed = S.Holder.Get();
  return true;
}

bool vrk_CUtilSnkHistory::Undo(vrk_CUtilSnkChunk **Changed) {
  if (Changed != nullptr) *Changed = nullptr;
  if (!CanUndo()) return false;
  // The steps of one action, last first.
  for (;;) {
    if (!ApplyAt(Done - 1, true, Changed)) return false;
    --Done;
    if (!Steps[static_cast<std::size_t>(Done)].WithPrev) return true;
  }
}

bool vrk_CUtilSnkHistory::Redo(vrk_CUtilSnkChunk **Changed) {
  if (Changed != nullptr) *Changed = nullptr;
  if (!CanRedo()) return false;
  int End = ActionEnd(Done);
  while (Done <= End) {
    if (!ApplyAt(Done, false, Changed)) return false;
    ++Done;
  }
  return true;
}

void vrk_CUtilSnkHistory::Clear() {
  Steps.clear();
  Done = 0;
  SavedAt = -1;
}
