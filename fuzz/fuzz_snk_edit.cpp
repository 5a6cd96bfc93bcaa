// Reads a text file, edits the tree through the chunk interface (choices
// drawn from the input itself) and writes it with its layout kept: what is
// written reads back as the edited tree, and every line outside the edited
// fields and elements stands in the output unchanged and in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_snk_check.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snklayout.h"
#include "util/snk/util_snkwork.h"

namespace {

using Work = vrk_CUtilSnkWork;

// A small generator seeded by the input: the same input edits the same way.
struct Draw {
  std::uint64_t S;
  std::uint32_t Next(std::uint32_t Below) {
    S = S * 6364136223846793005ull + 1442695040888963407ull;
    return Below == 0 ? 0 : static_cast<std::uint32_t>((S >> 33) % Below);
  }
};

struct Slot {
  vrk_CUtilSnkChunk *Chunk;
  int Idx;
};

void CollectFields(vrk_CUtilSnkChunk *Root, std::vector<Slot> &Out) {
  Out.clear();
  std::vector<vrk_CUtilSnkChunk *> Todo{Root};
  while (!Todo.empty()) {
    vrk_CUtilSnkChunk *C = Todo.back();
    Todo.pop_back();
    for (int I = 0; I < C->GetFieldCnt(); ++I) {
      Out.push_back(Slot{C, I});
      const vrk_CUtilSnkField *F = C->GetFieldAt(I);
      for (int J = 0; J < F->GetValCnt(); ++J)
        if (vrk_CUtilSnkChunk *Sub = F->GetChunkAt(J)) Todo.push_back(Sub);
    }
  }
}

// The lines a field read from the file spans: its name's line to the end of
// its last chunk; none for a field made here.
std::pair<std::uint32_t, std::uint32_t> LinesOf(const vrk_CUtilSnkField &F) {
  if (F.GetLine() == 0) return {1, 0};
  std::uint32_t Last = F.GetLine();
  for (int J = 0; J < F.GetValCnt(); ++J)
    if (const vrk_CUtilSnkChunk *Sub = F.GetChunkAt(J); Sub != nullptr && Sub->GetEndLine() > Last)
      Last = Sub->GetEndLine();
  return {F.GetLine(), Last};
}

// The lines without their line ends and carriage returns (a last line that
// gains a line end, because a new line follows it, is unchanged) and without
// a byte order mark (which belongs to the file, not to its first line).
std::vector<std::string_view> Lines(std::string_view S) {
  std::vector<std::string_view> Out;
  if (S.substr(0, 3) == "\xEF\xBB\xBF") S.remove_prefix(3);
  while (!S.empty()) {
    std::size_t Nl = S.find('\n');
    std::string_view L = S.substr(0, Nl);
    while (!L.empty() && L.back() == '\r') L.remove_suffix(1);
    Out.push_back(L);
    if (Nl == std::string_view::npos) break;
    S.remove_prefix(Nl + 1);
  }
  return Out;
}

bool IsBlankOrComment(std::string_view L) {
  std::size_t I = L.find_first_not_of(" \t\r");
  return I == std::string_view::npos || L[I] == '#';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const char *Text = reinterpret_cast<const char *>(Data);
  if (Size == 0 || Work::DetectFormat(Text, Size) != vrk_UtilSnkFormatText) return 0;
  vrk_CFuzzSnkCounter Counter;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  int Format = 0;
  bool Ok = Work::ReadBuffer(&Counter, "fuzz", Text, Size, Format, Root);
  vrk_FuzzSnkCheckRead(Ok, Root, Counter, "fuzz");
  if (!Ok) return 0;
  Draw D{0xCBF29CE484222325ull};
  for (std::size_t I = 0; I < Size; ++I) D.S = (D.S ^ Data[I]) * 0x100000001B3ull;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Edited;
  std::vector<Slot> Fields;
  const int Edits = 1 + static_cast<int>(D.Next(4));
  for (int E = 0; E < Edits; ++E) {
    CollectFields(Root.Get(), Fields);
    if (Fields.empty()) {
      Root->AppendField("added")->AppendInt(E);
      continue;
    }
    Slot S = Fields[D.Next(static_cast<std::uint32_t>(Fields.size()))];
    vrk_CUtilSnkField *F = S.Chunk->GetFieldAt(S.Idx);
    const int Cnt = F->GetValCnt();
    const int At = static_cast<int>(D.Next(static_cast<std::uint32_t>(Cnt + 1)));
    vrk_CUtilSnkChunk *Sub = At < Cnt ? F->GetChunkAt(At) : nullptr;
    switch (D.Next(7)) {
      case 0:
        Edited.push_back(LinesOf(*F));
        if (At < Cnt)
          F->SetIntAt(At, static_cast<std::int64_t>(D.Next(1000)) - 500);
        else
          F->AppendReal(0.5);
        break;
      case 1:
        Edited.push_back(LinesOf(*F));
        F->InsertStrAt(At, "new \"text\"");
        break;
      case 2:
        if (At == Cnt) break;
        // An element goes with its own lines only.
        Edited.push_back(Sub != nullptr && Sub->GetLine() != 0
                             ? std::pair<std::uint32_t, std::uint32_t>{Sub->GetLine(), Sub->GetEndLine()}
                             : LinesOf(*F));
        F->DeleteValAt(At);
        break;
      case 3:
        Edited.push_back(LinesOf(*F));
        F->SetName(D.Next(2) != 0 ? "renamed" : "new name");
        break;
      case 4:
        Edited.push_back(LinesOf(*F));
        S.Chunk->DeleteFieldAt(S.Idx);
        break;
      case 5: {
        vrk_CUtilSnkField *New = S.Chunk->InsertFieldAt(S.Idx + static_cast<int>(D.Next(2)), "fresh");
        New->AppendInt(7);
        if (D.Next(2) != 0) New->AppendChunk(nullptr)->AppendField("inner")->AppendStr("x");
        break;
      }
      default:
        if (Sub == nullptr) break;
        // A copy pasted after its element: the element's "}" line gains it.
        if (Sub->GetLine() != 0) Edited.push_back({Sub->GetEndLine(), Sub->GetEndLine()});
        F->InsertChunkAt(At + 1, Work::CreateChunkCopy(Sub));
        break;
    }
  }
  std::string Out;
  vrk_FuzzSnkCheck(vrk_UtilSnkLayoutWrite(Root.Get(), Out), "an edited text tree is written with its layout");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Back;
  int BackFormat = 0;
  vrk_FuzzSnkCheck(Work::ReadBuffer(nullptr, "fuzz", Out.data(), Out.size(), BackFormat, Back), "it reads back");
  vrk_FuzzSnkCheck(Work::IsChunkEqual(Root.Get(), Back.Get()), "it reads back as the edited tree");
  std::vector<std::string_view> In = Lines(std::string_view(Text, Size)), Got = Lines(Out);
  std::size_t Pos = 0;
  for (std::size_t L = 0; L < In.size(); ++L) {
    std::uint32_t Line = static_cast<std::uint32_t>(L + 1);
    bool InEdit = false;
    for (auto [From, To] : Edited) InEdit = InEdit || (Line >= From && Line <= To);
    if (InEdit || IsBlankOrComment(In[L])) continue;
    while (Pos < Got.size() && Got[Pos] != In[L]) ++Pos;
    vrk_FuzzSnkCheck(Pos < Got.size(), "a line outside the edits stands unchanged and in order");
    ++Pos;
  }
  return 0;
}
