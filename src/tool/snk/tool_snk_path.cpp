/*
 * Resolves a slash-separated path to a field or one of its values, and builds get and set on that
 * lookup. Set parses the new value as a small text-form document of its own, then reads the file,
 * finds or appends the field, and saves if something changed. The place found points into the
 * tree, so the document has to outlive it.
 */
#include "tool/snk/tool_snk_path.h"

#include <vector>

#include "tool/snk/tool_snk_io.h"
#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkwork.h"

namespace {

// A value index: digits only, short enough to be one.
bool IsIndex(const std::string &Seg) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi can't overflow on
  // what passes here.
  if (Seg.empty() || Seg.size() > 9) return false;
  for (char C : Seg)
    if (C < '0' || C > '9') return false;
  return true;
}

bool NotThere(vrk_CUtilMsgHandler *Handler, const std::string &File, const std::string &Path, const std::string &Why) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "tool/snk/tool_snk_path.not_there",
                    "The path \"[1]\" is not in the file: [2].", vrk_CUtilStr(File),
                    {vrk_CUtilStr(Path), vrk_CUtilStr(Why)});
  return false;
}

// To is excluded: for objects, 3, scale, the range 0 to 2 gives "objects/3".
std::string Join(const std::vector<std::string> &Segs, std::size_t From, std::size_t To) {
  std::string Out;
  for (std::size_t I = From; I < To; ++I) Out += (I == From ? "" : "/") + Segs[I];
  return Out;
}

}  // namespace

// While Cur is set, the next segment is a name to look up in it; after a field is found Cur is
// null, and the next segment is an index or a name inside a value. For "objects/3/scale", step one
// finds objects, step two sets Idx to 3, step three enters that chunk and finds scale, with Idx
// back at -1. Root must not be null. After false, Place may hold the part already resolved.
bool vrk_ToolSnkFindPath(vrk_CUtilMsgHandler *Handler, const std::string &File, vrk_CUtilSnkChunk *Root,
                         const std::string &Path, bool Create, vrk_CToolSnkPlace &Place) {
  Place = vrk_CToolSnkPlace();
  std::vector<std::string> Segs;
  for (std::size_t From = 0;;) {
    std::size_t Slash = Path.find('/', From);
    // Empty pieces are kept so the next loop can refuse them: "a//b" gives a, an empty name and b.
    Segs.push_back(Path.substr(From, Slash == std::string::npos ? std::string::npos : Slash - From));
    if (Slash == std::string::npos) break;
    From = Slash + 1;
  }
  for (const std::string &S : Segs)
    if (S.empty()) return NotThere(Handler, File, Path, "it has an empty name in it");
  vrk_CUtilSnkChunk *Cur = Root;
  for (std::size_t I = 0; I < Segs.size(); ++I) {
    bool Last = I + 1 == Segs.size();
    std::string Upto = Join(Segs, 0, I + 1);
    if (Cur == nullptr) {
      // Idx is -1 directly after a field, so in "a/1/2" the 2 is taken as a field name inside
      // value 1.
      if (Place.Idx < 0 && IsIndex(Segs[I])) {
        // A number right after a field picks one of its values.
        int Idx = std::stoi(Segs[I]);
        if (Idx >= Place.Field->GetValCnt())
          return NotThere(Handler, File, Path,
                          "\"" + Join(Segs, 0, I) + "\" has " + std::to_string(Place.Field->GetValCnt()) + " values");
        Place.Idx = Idx;
        continue;
      }
      // A name after a field is looked up in its first (or picked) value.
      Cur = Place.Field->GetChunkAt(Place.Idx < 0 ? 0 : Place.Idx);
      if (Cur == nullptr) return NotThere(Handler, File, Path, "\"" + Join(Segs, 0, I) + "\" is not a chunk");
    }
    // One name at a time through the engine's accessor, so the message can
    // say which one is missing.
    vrk_CUtilSnkField *Field = vrk_CUtilSnkAccessTree::AccessFieldVal(nullptr, "", Cur, Segs[I], false, false);
    // Missing names before the last are errors even with Create, so a mistyped one can't grow a
    // new branch.
    if (Field == nullptr && Create && Last) {
      Field = Cur->AppendField(Segs[I]);
      Place.Created = true;
    }
    if (Field == nullptr) return NotThere(Handler, File, Path, "\"" + Upto + "\" is missing");
    Place.Field = Field;
    Place.Idx = -1;
    Cur = nullptr;
  }
  return true;
}

// A path that isn't there exits with 1, a failed read or print with 2, so a script can tell them
// apart.
int vrk_ToolSnkGet(vrk_CUtilMsgHandler *Handler, const std::string &File, const std::string &Path) {
  vrk_CToolSnkDoc Doc;
  if (vrk_ToolSnkRead(Handler, File, Doc) != vrk_EToolSnkRead::Ok) return vrk_ToolSnkExitError;
  vrk_CToolSnkPlace Place;
  if (!vrk_ToolSnkFindPath(Handler, File, Doc.Root.Get(), Path, false, Place)) return vrk_ToolSnkExitFound;
  std::string Text = Place.Idx < 0 ? vrk_ToolSnkValsText(*Place.Field) : vrk_ToolSnkValText(*Place.Field, Place.Idx);
  return vrk_ToolSnkPrint(Handler, Text + "\n") ? vrk_ToolSnkExitOk : vrk_ToolSnkExitError;
}

namespace {

// VALUE read by the text form's own reader, as the values of one field.
vrk_CUtilPtr<vrk_CUtilSnkChunk> ParseValue(vrk_CUtilMsgHandler *Handler, const std::string &Value) {
  auto Bad = [&](const std::string &Why) {
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "tool/snk/tool_snk_path.bad_value",
                      "The value \"[1]\" is not in the text form: [2].", "", {vrk_CUtilStr(Value), vrk_CUtilStr(Why)});
    return vrk_CUtilPtr<vrk_CUtilSnkChunk>();
  };
  // The value becomes part of one line below; a line end could bring in further lines.
  if (Value.find_first_of("\r\n") != std::string::npos) return Bad("it holds a line end");
  std::string Text = "v = " + Value + "\n";
  vrk_CUtilMsgRecorder Rec;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  if (!vrk_CUtilSnkWork::ReadBuffer(&Rec, "value", Text.data(), Text.size(), Format, Root)) {
    std::string Why = Rec.GetEntries().empty() ? "unreadable" : Rec.GetEntries().front().Msg.CalcFilledText().Std();
    while (!Why.empty() && Why.back() == '.') Why.pop_back();
    // The reason follows a colon and the template adds the period, hence the lower-case start and
    // the dots cut above.
    if (!Why.empty() && Why[0] >= 'A' && Why[0] <= 'Z') Why[0] = static_cast<char>(Why[0] - 'A' + 'a');
    // A bare word is most often a string without its quotes.
    char First = Value.empty() ? '"' : Value[0];
    bool Word = (First >= 'a' && First <= 'z') || (First >= 'A' && First <= 'Z') || First == '_';
    return Bad(Word ? Why + "; a string is written in double quotes" : Why);
  }
  if (Root->GetFieldCnt() != 1 || !Root->GetFieldAt(0)->IsName("v")) return Bad("it is more than values");
  return Root;
}

}  // namespace

int vrk_ToolSnkSet(vrk_CUtilMsgHandler *Handler, const std::string &File, const std::string &Path,
                   const std::string &Value) {
  // Parsed before the file is read, and kept alive to the end because New refers into it.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Parsed = ParseValue(Handler, Value);
  if (!Parsed) return vrk_ToolSnkExitError;
  const vrk_CUtilSnkField &New = *Parsed->GetFieldAt(0);
  vrk_CToolSnkDoc Doc;
  if (vrk_ToolSnkRead(Handler, File, Doc) != vrk_EToolSnkRead::Ok) return vrk_ToolSnkExitError;
  vrk_CToolSnkPlace Place;
  if (!vrk_ToolSnkFindPath(Handler, File, Doc.Root.Get(), Path, true, Place)) return vrk_ToolSnkExitError;
  // An appended field is a change by itself, even if the assignment below finds nothing to set.
  bool Changed = Place.Created;
  if (Place.Idx < 0) {
    // Only the values that differ are set, so the rest keep their spelling.
    Changed = vrk_ToolSnkAssignVals(*Place.Field, New) || Changed;
  } else {
    if (New.GetValCnt() != 1) {
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "tool/snk/tool_snk_path.one_value",
                        "The path \"[1]\" names one value; \"[2]\" is [3] values.", vrk_CUtilStr(File),
                        {vrk_CUtilStr(Path), vrk_CUtilStr(Value), vrk_CUtilStr(std::to_string(New.GetValCnt()))});
      return vrk_ToolSnkExitError;
    }
    // Overwriting Changed loses nothing here: a created field is the last segment, which leaves
    // Idx at -1.
    Changed = !vrk_ToolSnkIsValEqual(*Place.Field, Place.Idx, New, 0);
    if (Changed) vrk_ToolSnkSetVal(*Place.Field, Place.Idx, New, 0);
  }
  // An unchanged tree leaves the file as it is, byte for byte.
  if (!Changed) return vrk_ToolSnkExitOk;
  if (!vrk_ToolSnkSave(Handler, File, &Doc.State, Doc.Format, Doc.Root.Get())) return vrk_ToolSnkExitError;
  return vrk_ToolSnkExitOk;
}
