/*
 * Reads chunk files into documents, saves them, prints results and messages, and compares, copies
 * and spells single field values for the tool's commands. Both ways of saving share one template
 * that takes the writing step as a callable and either closes or abandons the destination file.
 * Values are spelled by putting them in a temporary field named "v", running the text writer on it
 * and cutting the name off again, so output follows the text form's own spelling.
 */
#include "tool/snk/tool_snk_io.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/snk/util_snktext.h"
#include "util/snk/util_snkwork.h"

namespace {

const char *const Src = "tool/snk/tool_snk_io";

// Reading stops short of files no level reaches, as the editor does.
constexpr long long MaxFileSize = 1LL << 30;

}  // namespace

// Progress messages are dropped. A line starts with the message's context, or with the program's
// name when there is none.
void vrk_CToolSnkMsgPrinter::MsgHandle(int Kind, const vrk_CUtilMsg &Msg) {
  if (Kind == vrk_CUtilMsg::KindProgress) return;
  std::string Line = Msg.GetCtxInfo().IsEmpty() ? std::string("korvex_snk") : Msg.GetCtxInfo().Std();
  Line += Kind == vrk_CUtilMsg::KindWarning ? ": warning: " : ": ";
  Line += Msg.CalcFilledText().Std();
  Line += '\n';
  std::fwrite(Line.data(), 1, Line.size(), stderr);
}

// Bytes and State are filled before parsing, so they are there even when the answer is NotRead;
// vrk_ToolSnkTextconv needs this to show a text file that does not parse.
vrk_EToolSnkRead vrk_ToolSnkRead(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, vrk_CToolSnkDoc &Doc) {
  Doc = vrk_CToolSnkDoc();
  Doc.Path = Path;
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__)
                                             vrk_CUtilCachedFile(Handler, "", "", Path, 0, MaxFileSize));
  if (!File->IsOpen()) return vrk_EToolSnkRead::NotOpened;
  Doc.Bytes.assign(File->GetData(), File->GetSize());
  Doc.State = File->GetState();
  bool Ok = vrk_CUtilSnkWork::ReadStream(Handler, "", File.Get(), false, Doc.Format, Doc.Root);
  File->Close();
  return Ok ? vrk_EToolSnkRead::Ok : vrk_EToolSnkRead::NotRead;
}

namespace {

// Writes through Fill into a fresh destination file and replaces the target
// only when everything went well.
template <class F>
bool SaveWith(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const vrk_CUtilFileState *Expect, F Fill) {
  // Eval stands between the writers and Handler so that errors reported on the way can be asked
  // for at the end.
  vrk_CUtilSilentMsgEval Eval(Handler);
  vrk_CUtilPtr<vrk_CUtilDestFile> File(new (Src, __LINE__) vrk_CUtilDestFile(&Eval, "", "", Path, true, -1));
  // With a null Expect, or one whose file did not exist, no expectation is set on the target.
  if (Expect != nullptr && Expect->Exists) File->ExpectTarget(*Expect);
  // Fill runs only on a file that did open.
  bool Ok = File->IsOpen() && Fill(&Eval, File.Get());
  // A writer that gave up leaves the file open; closing it would put a
  // partial file over the old one.
  if (Ok) {
    // Closing can fail as well, so its answer becomes the result.
    Ok = File->Close();
  } else {
    File->Abandon();
  }
  // An error reported to Eval fails the save even where the calls themselves answered true.
  return Ok && !Eval.WasError();
}

}  // namespace

bool vrk_ToolSnkSave(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const vrk_CUtilFileState *Expect,
                     int Format, const vrk_CUtilSnkChunk *Chunk) {
  return SaveWith(Handler, Path, Expect, [&](vrk_CUtilMsgHandler *H, vrk_CUtilDestFile *File) {
    return vrk_CUtilSnkWork::WriteStream(H, Path, File, true, Format, Chunk);
  });
}

bool vrk_ToolSnkSaveBytes(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path, const vrk_CUtilFileState *Expect,
                          const std::string &Bytes) {
  return SaveWith(Handler, Path, Expect,
                  [&](vrk_CUtilMsgHandler *, vrk_CUtilDestFile *File) { return File->Write(Bytes); });
}

bool vrk_ToolSnkPrint(vrk_CUtilMsgHandler *Handler, const std::string &Text) {
  // Output is buffered, so a full disk may show only at the flush; both answers are needed.
  if (std::fwrite(Text.data(), 1, Text.size(), stdout) == Text.size() && std::fflush(stdout) == 0) return true;
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "tool/snk/tool_snk_io.output_failed",
                    "Writing the output failed: [1].", "", {vrk_CUtilStr(std::strerror(errno))});
  return false;
}

namespace {

// The text the writer gives a field named "v" holding the values, without
// the name and the final line end.
std::string TextOfTemp(const vrk_CUtilSnkField &Temp) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Holder(new (Src, __LINE__) vrk_CUtilSnkChunk);
  Holder->InsertFieldCopyAt(0, Temp);
  std::string Out;
  vrk_UtilSnkTextWrite(Holder.Get(), false, Out);
  // The line end goes first, because the test for "v =" below compares the whole text.
  if (!Out.empty() && Out.back() == '\n') Out.pop_back();
  // "v = 1 2", "v {" ... or "v =".
  if (Out == "v =") return "";
  // "v = 1 2" becomes "1 2"; a chunk's "v {" loses only two characters and starts with "{".
  if (Out.rfind("v = ", 0) == 0) return Out.substr(4);
  if (Out.rfind("v ", 0) == 0) return Out.substr(2);
  return "";
}

}  // namespace

std::string vrk_ToolSnkValsText(const vrk_CUtilSnkField &Field) {
  vrk_CUtilSnkField Temp(Field);
  // The copy takes the name that TextOfTemp cuts off; Field keeps its own.
  Temp.SetName("v");
  return TextOfTemp(Temp);
}

std::string vrk_ToolSnkValText(const vrk_CUtilSnkField &Field, int Idx) {
  vrk_CUtilSnkField Temp("v");
  // Index 0 is the value count of the new field, so the value is appended.
  vrk_ToolSnkSetVal(Temp, 0, Field, Idx);
  return TextOfTemp(Temp);
}

// Keeps chunks to a short mark so the result fits a one-line message: 1 and an empty chunk give "1
// {}".
std::string vrk_ToolSnkValsLine(const vrk_CUtilSnkField *Field) {
  if (Field == nullptr) return "(none)";
  if (Field->GetValCnt() == 0) return "(no values)";
  std::string Line;
  for (int I = 0; I < Field->GetValCnt(); ++I) {
    if (I != 0) Line += ' ';
    const vrk_CUtilSnkChunk *Chunk = Field->GetChunkAt(I);
    if (Chunk != nullptr) {
      Line += Chunk->GetFieldCnt() == 0 ? "{}" : "{...}";
    } else {
      Line += vrk_ToolSnkValText(*Field, I);
    }
  }
  return Line;
}

bool vrk_ToolSnkIsValEqual(const vrk_CUtilSnkField &A, int IdxA, const vrk_CUtilSnkField &B, int IdxB) {
  int Type = A.GetValType(IdxA);
  // Types are compared before values, so the integer 1 and the real 1.0 differ.
  if (Type != B.GetValType(IdxB)) return false;
  switch (Type) {
    case vrk_UtilSnkValStr:
      return A.GetStrViewAt(IdxA) == B.GetStrViewAt(IdxB);
    case vrk_UtilSnkValInt:
      return A.GetIntAt(IdxA) == B.GetIntAt(IdxB);
    case vrk_UtilSnkValReal: {
      double X = A.GetRealAt(IdxA), Y = B.GetRealAt(IdxB);
      // NaN is unequal to itself under ==, so without this test an unchanged NaN would count as a
      // change.
      if (std::isnan(X) && std::isnan(Y)) return true;
      // Comparing bytes tells 0.0 from -0.0, which == takes as equal.
      return std::memcmp(&X, &Y, sizeof X) == 0;
    }
    case vrk_UtilSnkValChunk:
      return vrk_CUtilSnkWork::IsChunkEqual(A.GetChunkAt(IdxA), B.GetChunkAt(IdxB));
    default:
      return true;
  }
}

// An Idx equal to the value count appends and a lower one overwrites; a higher one is outside what
// this handles.
void vrk_ToolSnkSetVal(vrk_CUtilSnkField &Dst, int Idx, const vrk_CUtilSnkField &From, int FromIdx) {
  bool Append = Idx == Dst.GetValCnt();
  switch (From.GetValType(FromIdx)) {
    case vrk_UtilSnkValStr:
      if (Append) {
        Dst.InsertStrAt(Idx, From.GetStrViewAt(FromIdx));
      } else {
        Dst.SetStrAt(Idx, From.GetStrViewAt(FromIdx));
      }
      break;
    case vrk_UtilSnkValInt:
      if (Append) {
        Dst.InsertIntAt(Idx, From.GetIntAt(FromIdx));
      } else {
        Dst.SetIntAt(Idx, From.GetIntAt(FromIdx));
      }
      break;
    case vrk_UtilSnkValReal:
      if (Append) {
        Dst.InsertRealAt(Idx, From.GetRealAt(FromIdx));
      } else {
        Dst.SetRealAt(Idx, From.GetRealAt(FromIdx));
      }
      break;
    case vrk_UtilSnkValChunk: {
      vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk(From.GetChunkAt(FromIdx));
      if (Append) {
        Dst.InsertChunkAt(Idx, Chunk);
      } else {
        Dst.SetChunkAt(Idx, Chunk);
      }
      break;
    }
    default:
      break;
  }
}

// Touches only what differs and answers whether anything did: 1 2 3 assigned from 1 5 sets index
// 1, deletes the last value and answers true.
bool vrk_ToolSnkAssignVals(vrk_CUtilSnkField &Dst, const vrk_CUtilSnkField &From) {
  bool Changed = false;
  int Common = std::min(Dst.GetValCnt(), From.GetValCnt());
  for (int I = 0; I < Common; ++I) {
    if (vrk_ToolSnkIsValEqual(Dst, I, From, I)) continue;
    vrk_ToolSnkSetVal(Dst, I, From, I);
    Changed = true;
  }
  // Deleting from the end leaves the indices of the other values as they are.
  while (Dst.GetValCnt() > From.GetValCnt()) {
    Dst.DeleteValAt(Dst.GetValCnt() - 1);
    Changed = true;
  }
  for (int I = Dst.GetValCnt(); I < From.GetValCnt(); ++I) {
    vrk_ToolSnkSetVal(Dst, I, From, I);
    Changed = true;
  }
  return Changed;
}

// True for a field without values as well, since no value speaks against it.
bool vrk_ToolSnkIsList(const vrk_CUtilSnkField &Field) {
  for (int I = 0; I < Field.GetValCnt(); ++I)
    if (Field.GetValType(I) != vrk_UtilSnkValChunk) return false;
  return true;
}
