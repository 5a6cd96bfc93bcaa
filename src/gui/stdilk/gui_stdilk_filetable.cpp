/*
 * Builds file kinds from configuration chunks, finds the kind for a path and creates new files of
 * a kind. The table's IlkInit turns the chunk values of "file_ilks" into kinds in their given
 * order, and a lookup returns the first kind whose pattern matches the last component of the path,
 * so order decides between overlapping patterns. A new file is first written under a staging name
 * beside its target, then moved into place without replacing anything. The self tests look for
 * default file names that would not lead back to their own kind. IlkInit has to come first, since
 * the other calls read what it stores.
 */
#include "gui/stdilk/gui_stdilk_filetable.h"

#include <unistd.h>

#include "gui/stdilk/gui_stdilk_module.h"
#include "util/file/util_destfile.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"

namespace {
constexpr const char *Src = "gui/stdilk/gui_stdilk_filetable";
using Fs = vrk_CUtilFilesystem;
}  // namespace

vrk_CGuiStdIlkFileKind *vrk_CGuiStdIlkFileKind::Create() { return new (Src, __LINE__) vrk_CGuiStdIlkFileKind; }

vrk_CGuiStdIlkFileKind::vrk_CGuiStdIlkFileKind() = default;

vrk_CGuiStdIlkFileKind::~vrk_CGuiStdIlkFileKind() = default;

void vrk_CGuiStdIlkFileKind::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  vrk_CUtilSnkExtract Extract(vrk_GuiStdIlkMsgHandler(Env), Param);
  ExtractShared(Env, Param, Extract);
  vrk_CUtilStr PatternInfo;
  Extract.ExtractStr(PatternInfo, Pattern, "pattern", true, "");
  DefaultFileName = Extract.ExtractStr("default_file_name", false, "");
  NewFileContent = Extract.ExtractStr("new_file_content", false, "");
  Selectable = Extract.ExtractBool("selectable", false, true);
  Creatable = Extract.ExtractBool("creatable", false, false);
  Extract.CheckForUnknown();
  // A malformed pattern is reported at its place and matches nothing.
  Wildcard.Define(GetMsgHandler(), PatternInfo, Pattern);
}

bool vrk_CGuiStdIlkFileKind::IlkIsFileSelectable() { return Selectable; }

bool vrk_CGuiStdIlkFileKind::IlkIsFileCreatable() { return Creatable; }

void vrk_CGuiStdIlkFileKind::IlkGetDefaultFileName(vrk_CUtilStr &Name) { Name = DefaultFileName; }

vrk_CUtilStr vrk_CGuiStdIlkFileKind::CalcShownName() const {
  return vrk_CUtilStr("\"") + Desc + "\" (" + CfgInfo + ")";
}

// Returns the path of a completely written and closed file, or an empty string on failure. On
// success the caller has to move or delete that file.
vrk_CUtilStr vrk_CGuiStdIlkFileKind::WriteStaging(const vrk_CUtilStr &Path) {
  vrk_CUtilSilentMsgEval Eval(GetMsgHandler());
  // A name nobody uses, beside the target so that the final move stays on
  // one file system.
  static unsigned Serial = 0;
  vrk_CUtilStr Staging;
  // Each try takes a new Serial, and the process id keeps two running programs apart: for
  // "notes.txt" in process 4711 the first names are ".notes.txt.new-4711-1" and
  // ".notes.txt.new-4711-2". After 100 taken names the search gives up.
  for (int Try = 0; Try < 100 && Staging.IsEmpty(); ++Try) {
    vrk_CUtilStr Name = vrk_CUtilStr(".") + Fs::GetName(Path) + ".new-" +
                        vrk_CUtilStrUtil::StrOfIntps(::getpid(), 0, 0) + "-" +
                        vrk_CUtilStrUtil::StrOfIntps(++Serial, 0, 0);
    vrk_CUtilStr Candidate = Fs::GetCombinedPath(Fs::GetDir(Path), Name);
    if (Fs::GetEntryKind(&Eval, "", Candidate) == Fs::EntryNone && !Eval.WasError()) Staging = Candidate;
    // A failed look-up doesn't tell whether the name is free, so it ends the search instead of
    // counting as a taken name.
    if (Eval.WasError()) return vrk_CUtilStr();
  }
  if (Staging.IsEmpty()) {
    vrk_UtilMsgReport(&Eval, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_filetable.no_staging",
                      "No free name was found beside \"[1]\" to write the new file under.", Path, {Path});
    return vrk_CUtilStr();
  }
  vrk_CUtilPtr<vrk_CUtilDestFile> File(new (Src, __LINE__) vrk_CUtilDestFile(&Eval, Path, "", Staging, true, -1));
  // Closing counts as part of writing: a file whose close fails is not handed on to be moved into
  // place.
  bool Written = File->Write(NewFileContent.Std()) && File->Close();
  if (!Written) {
    File->Abandon();
    return vrk_CUtilStr();
  }
  return Staging;
}

// The check at the start avoids writing content for a name already taken; it can't cover the time
// until the move, which therefore refuses to replace as well.
bool vrk_CGuiStdIlkFileKind::IlkCreateFile(const vrk_CUtilStr &Path) {
  vrk_CUtilSilentMsgEval Eval(GetMsgHandler());
  int Entry = Fs::GetEntryKind(&Eval, Path, Path);
  if (Eval.WasError()) return false;
  // Anything at the path counts as taken, a directory included.
  if (Entry != Fs::EntryNone) {
    vrk_UtilMsgReport(&Eval, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_filetable.file_exists",
                      "\"[1]\" exists already; a new file never replaces it.", Path, {Path});
    return false;
  }
  vrk_CUtilStr Staging = WriteStaging(Path);
  if (Staging.IsEmpty()) return false;
  // Never replacing: a file that appeared meanwhile stays and is reported.
  if (Fs::MovFile(&Eval, Path, Staging, Path, false)) return true;
  // WriteStaging left this file to the caller; without the deletion each failed move would leave
  // one beside the target.
  Fs::DelFileSilent(Staging);
  return false;
}

void vrk_CGuiStdIlkFileKind::IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  if (!Creatable) return;
  if (DefaultFileName.IsEmpty()) {
    Problems.DefineAt(vrk_CUtilStr("file kind ") + CalcShownName() + ": creatable without a default file name");
    return;
  }
  // A malformed pattern matches nothing, so a creatable kind that has one and a default name is
  // reported here too.
  if (!IsMatchingName(DefaultFileName))
    Problems.DefineAt(vrk_CUtilStr("file kind ") + CalcShownName() + ": the default file name \"" + DefaultFileName +
                      "\" does not match its own pattern \"" + Pattern + "\"");
}

vrk_CGuiStdIlkFileTable *vrk_CGuiStdIlkFileTable::Create() { return new (Src, __LINE__) vrk_CGuiStdIlkFileTable; }

vrk_CGuiStdIlkFileTable::vrk_CGuiStdIlkFileTable() = default;

vrk_CGuiStdIlkFileTable::~vrk_CGuiStdIlkFileTable() = default;

void vrk_CGuiStdIlkFileTable::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  // A repeated call replaces the kinds instead of adding to them.
  Kinds.DeleteAll();
  vrk_CUtilMsgHandler *Handler = vrk_GuiStdIlkMsgHandler(Env);
  vrk_CUtilSnkExtract Extract(Handler, Param);
  const vrk_CUtilSnkField *Field = Extract.ExtractField("file_ilks", true);
  Extract.CheckForUnknown();
  if (Field == nullptr) return;
  for (int Idx = 0; Idx < Field->GetValCnt(); ++Idx) {
    vrk_CUtilSnkChunk *KindParam = Field->GetChunkAt(Idx);
    if (KindParam == nullptr) {
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_filetable.not_chunk",
                        "Value [1] of \"file_ilks\" is not a chunk; every file kind is one.", Field->GetInfo(),
                        {vrk_CUtilStrUtil::StrOfIntps(Idx + 1, 0, 0)});
      // One bad value costs only itself; the kinds after it are still read.
      continue;
    }
    vrk_CUtilPtr<vrk_CGuiStdIlkFileKind> Kind(vrk_CGuiStdIlkFileKind::Create());
    Kind->IlkInit(Env, KindParam);
    Kinds.InsertBack(Kind);
  }
}

// Null when no kind matches. The trailing delimiter goes first, so that "data/maps/" is looked up
// as "maps".
vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiStdIlkFileTable::IlkGetFileIlk(const vrk_CUtilStr &Path) {
  vrk_CUtilStr Name = Fs::GetName(Fs::GetWithoutDelim(Path));
  for (const vrk_CUtilPtr<vrk_CGuiStdIlkFileKind> &Kind : Kinds)
    if (Kind->IsMatchingName(Name)) return vrk_CUtilPtr<vrk_CGuiInterfIlk>(Kind.Get());
  return nullptr;
}

// Appends in table order and leaves what Array already holds.
void vrk_CGuiStdIlkFileTable::IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array) {
  for (const vrk_CUtilPtr<vrk_CGuiStdIlkFileKind> &Kind : Kinds)
    Array.InsertBack(vrk_CUtilPtr<vrk_CGuiInterfIlk>(Kind.Get()));
}

void vrk_CGuiStdIlkFileTable::IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  for (int Idx = 0; Idx < Kinds.GetCnt(); ++Idx) {
    vrk_CGuiStdIlkFileKind *Kind = Kinds.FetchAt(Idx).Get();
    Kind->IlkSelfTest(Problems);
    // Without a default name there is nothing to compare; for a creatable kind the kind's own test
    // has already reported that.
    if (!Kind->IlkIsFileCreatable() || Kind->GetDefaultFileName().IsEmpty()) continue;
    // A new file would be taken for an earlier kind the moment it is shown.
    for (int Earlier = 0; Earlier < Idx; ++Earlier) {
      vrk_CGuiStdIlkFileKind *Other = Kinds.FetchAt(Earlier).Get();
      if (!Other->IsMatchingName(Kind->GetDefaultFileName())) continue;
      Problems.DefineAt(vrk_CUtilStr("file kind ") + Kind->CalcShownName() + ": its default file name \"" +
                        Kind->GetDefaultFileName() + "\" is taken by the earlier kind " + Other->CalcShownName());
      // The first earlier match is the kind IlkGetFileIlk would return, so further ones add
      // nothing.
      break;
    }
  }
}
