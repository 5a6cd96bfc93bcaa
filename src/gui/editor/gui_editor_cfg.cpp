/*
 * Turns one text chunk file into the data the environment works from. Read loads the chunk tree
 * and takes its keys through one extractor, handing the larger sections to a reader of their own.
 * A wrong entry is reported with its place and the reading goes on, so one run can show several
 * mistakes, and Read answers false at the end. Dir is set before the sections, because module and
 * icon paths are resolved against it. The path, folder and placeholder functions at the top also
 * serve the environment later.
 */
#include "gui/editor/gui_editor_cfg.h"

#include <filesystem>
#include <set>

#include "util/file/util_cachedfile.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr const char *Src = "gui/editor/gui_editor_cfg";
// A configuration is small; a huge file is a mistake, not a configuration.
constexpr long long MaxCfgSize = 16ll * 1024 * 1024;

using Fs = vrk_CUtilFilesystem;

// Fixes the kind to error. The handler passed in matters: Read and the readers learn of a failure
// by asking the evaluator that the report went through.
void Error(vrk_CUtilMsgHandler *Handler, const char *Code, const char *Text, const vrk_CUtilStr &Info,
           std::initializer_list<vrk_CUtilStr> Args) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, Code, Text, Info, Args);
}

// Every value of Field is a chunk; Visit gets each. Another value is one
// error naming the key.
template <class F>
void EachChunkVal(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field, const F &Visit) {
  // A missing key arrives as null and counts as an empty list.
  if (Field == nullptr) return;
  for (int I = 0; I < Field->GetValCnt(); ++I) {
    if (Field->GetValType(I) != vrk_UtilSnkValChunk) {
      // The walk ends here, but chunks before the wrong value were already visited: for chunk,
      // string, chunk only the first one is taken.
      Error(Handler, "gui/editor/gui_editor_cfg.chunks_only", "The key \"[1]\" takes chunks only.", Field->GetInfo(),
            {Field->GetName()});
      return;
    }
    Visit(Field->GetChunkAt(I));
  }
}

// Walks the fields of a chunk whose keys are names (texts, icons,
// templates): a repeated name is one error, and only its first field counts.
template <class F>
void EachNamedField(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk, const F &Visit) {
  if (Chunk == nullptr) return;
  std::set<std::string> Seen;
  for (int I = 0; I < Chunk->GetFieldCnt(); ++I) {
    const vrk_CUtilSnkField *Field = Chunk->GetFieldAt(I);
    // The second part of insert's answer is false when the name was there already. The name counts
    // as seen even if Visit refused its first field, so a later repeat does not replace it.
    if (!Seen.insert(Field->GetName().Std()).second) {
      Error(Handler, "gui/editor/gui_editor_cfg.repeated_key", "The key \"[1]\" is repeated; only the first counts.",
            Field->GetInfo(), {Field->GetName()});
      continue;
    }
    Visit(Field);
  }
}

// True when Field holds exactly one string; otherwise one error.
bool IsOneStr(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field) {
  // The count is tested first, so a field without values is not asked for the type of value 0.
  if (Field->GetValCnt() == 1 && Field->GetValType(0) == vrk_UtilSnkValStr) return true;
  Error(Handler, "gui/editor/gui_editor_cfg.one_string", "The key \"[1]\" takes exactly one string.", Field->GetInfo(),
        {Field->GetName()});
  return false;
}

// Gives every known name a value, so that the real filling function can be used as a check. Names
// must end with a null pointer, which stops the loop.
std::map<std::string, vrk_CUtilStr> DummyVars(const char *const *Names) {
  std::map<std::string, vrk_CUtilStr> Vars;
  for (const char *const *N = Names; *N != nullptr; ++N) Vars[*N] = "x";
  return Vars;
}

// One error unless every placeholder of Templ is one of Names.
bool CheckPlaceholders(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info, const vrk_CUtilStr &Templ,
                       const char *const *Names) {
  // The filled text is thrown away. Checking with the function that later fills the template keeps
  // both in agreement on what a placeholder is.
  vrk_CUtilStr Out, Bad;
  if (vrk_GuiEditorFillPlaceholders(Out, Bad, Templ, DummyVars(Names))) return true;
  Error(Handler, "gui/editor/gui_editor_cfg.unknown_placeholder", "\"[1]\" holds the unknown placeholder \"$([2])\".",
        Info, {Templ, Bad});
  return false;
}

// The name becomes part of a library's file name, so it must not lead to another folder: "a/b",
// ".." and ".x" are refused, "my-mod.2" is accepted. Letters outside ASCII are refused too.
bool IsBareName(const vrk_CUtilStr &Name) {
  if (Name.IsEmpty() || Name[0] == '.') return false;
  for (char C : Name.Std()) {
    bool Ok = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' ||
              C == '.' || C == '+';
    if (!Ok) return false;
  }
  return true;
}

}  // namespace

// These names must match the map built in CalcLaunchArgs. A name listed only here would pass the
// check at reading and then fail when the template is filled.
const char *const vrk_GuiEditorLaunchVars[] = {"path", "line", "col", "dir", "name", "project", nullptr};
// The same agreement holds with the map in ResolveTarget. The null ends the list.
const char *const vrk_GuiEditorTargetVars[] = {"relpath", "reldir", "name", "stem", "suffix", nullptr};

// Works on the text alone: the path need not exist and links are not followed. Base "/p" with
// "../x/./y" gives "/x/y"; an absolute Path ignores Base.
vrk_CUtilStr vrk_GuiEditorAbsPath(const vrk_CUtilStr &Base, const vrk_CUtilStr &Path) {
  std::filesystem::path P(Path.Std());
  if (P.is_relative()) P = std::filesystem::path(Base.Std()) / P;
  std::string Out = P.lexically_normal().string();
  // "a/b/." normalises to "a/b/": the folder itself, without the delimiter.
  if (Out.size() > 1 && Out.back() == '/') Out.pop_back();
  return Out;
}

// Climbs until it meets a folder that exists, then makes the missing ones on the way back. With
// only "/a" there, "/a/b/c" makes "/a/b" first and "/a/b/c" after it.
bool vrk_GuiEditorMakeDirs(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Dir) {
  vrk_CUtilStr Path = Fs::GetWithoutDelim(Dir);
  if (Path.IsEmpty() || Fs::IsDirExisting(Handler, "", Path)) return true;
  vrk_CUtilStr Parent = Fs::GetWithoutDelim(Fs::GetDir(Path));
  // The comparison with Path ends the climb where taking the folder no longer shortens the path.
  if (!Parent.IsEmpty() && Parent != Path && !vrk_GuiEditorMakeDirs(Handler, Parent)) return false;
  return Fs::MakeDir(Handler, "", Path);
}

// Out is written only on success and Bad only on failure, so a caller's text survives a refused
// template.
bool vrk_GuiEditorFillPlaceholders(vrk_CUtilStr &Out, vrk_CUtilStr &Bad, const vrk_CUtilStr &Templ,
                                   const std::map<std::string, vrk_CUtilStr> &Vars) {
  const std::string &T = Templ.Std();
  std::string Res;
  Res.reserve(T.size());
  for (std::size_t I = 0; I < T.size(); ++I) {
    // A "$" at the very end has nothing after it and is kept as text.
    if (T[I] != '$' || I + 1 >= T.size()) {
      Res += T[I];
      continue;
    }
    if (T[I + 1] == '$') {
      Res += '$';
      // Steps over the second "$", so "$$(name)" comes out as the text "$(name)" and is not
      // filled.
      ++I;
      continue;
    }
    if (T[I + 1] != '(') {
      Res += '$';
      continue;
    }
    std::size_t Close = T.find(')', I + 2);
    if (Close == std::string::npos) {
      Bad = T.substr(I + 2);
      return false;
    }
    // For "$(line)" at I = 0, Close is 6, so the name starts at 2 and has 6 - 0 - 2 = 4
    // characters.
    std::string Name = T.substr(I + 2, Close - I - 2);
    auto It = Vars.find(Name);
    if (It == Vars.end()) {
      Bad = Name;
      return false;
    }
    Res += It->second.Std();
    I = Close;
  }
  Out = Res;
  return true;
}

// The lists are added to and not cleared first, so a second call on the same object would keep the
// entries of the first.
bool vrk_CGuiEditorCfg::Read(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &CfgPath) {
  vrk_CUtilSilentMsgEval Eval(Handler);
  std::error_code Ec;
  // With Ec the call does not throw; if the current folder cannot be found, the base is empty and
  // a relative CfgPath stays relative.
  Path = vrk_GuiEditorAbsPath(vrk_CUtilStr(std::filesystem::current_path(Ec).string()), CfgPath);
  Dir = Fs::GetDir(Path);
  // Set before the first return, since the environment looks into Extern without testing it for
  // null.
  Extern = new (Src, __LINE__) vrk_CUtilSnkChunk;
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__) vrk_CUtilCachedFile(&Eval, Path, "", Path, 0, MaxCfgSize));
  int Format = 0;
  if (!vrk_CUtilSnkWork::ReadStream(&Eval, Path, File.Get(), /*EmptyIsError=*/false, Format, Root)) return false;
  // The tree is still read after this error, so mistakes in the sections show up in the same run.
  if (Format != vrk_UtilSnkFormatText)
    Error(&Eval, "gui/editor/gui_editor_cfg.not_text", "The configuration must be in the text form.", Path + ":1:1",
          {});

  // A new key must be taken from Extract before CheckForUnknown at the end, or it would be
  // reported as unknown.
  vrk_CUtilSnkExtract Extract(&Eval, Root.Get());
  vrk_CUtilStr ModuleDirInfo, RawModuleDir;
  Extract.ExtractStr(ModuleDirInfo, RawModuleDir, "module_dir", false, "");
  if (!RawModuleDir.IsEmpty()) ModuleDir = vrk_GuiEditorAbsPath(Dir, RawModuleDir);
  ReadModules(&Eval, Extract.ExtractField("modules", false));
  ReadTexts(&Eval, Extract.ExtractChunk("texts", false).Get());
  if (vrk_CUtilPtr<vrk_CUtilSnkChunk> Ext = Extract.ExtractChunk("extern", false)) Extern = Ext;
  ReadIcons(&Eval, Extract.ExtractChunk("icons", false).Get());
  ReadRoots(&Eval, Extract.ExtractField("roots", false));
  AutoUpdate = Extract.ExtractBool("auto_update", false, false);
  ReadLaunch(&Eval, Extract.ExtractChunk("launch", false).Get());
  ReadTargets(&Eval, Extract.ExtractField("targets", false));
  // Kept as written, because the project folder it is relative to is not known here; ReadCfg
  // resolves it.
  Extract.ExtractStr(GameDirInfo, GameDir, "game_dir", false, "");
  Extract.CheckForUnknown();
  return !Eval.WasError();
}

void vrk_CGuiEditorCfg::ReadModules(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field) {
  std::set<std::string> Seen;
  EachChunkVal(Handler, Field, [&](vrk_CUtilSnkChunk *Chunk) {
    // A key already reported is not checked again.
    vrk_CUtilSilentMsgEval ChunkEval(Handler);
    vrk_CUtilSnkExtract Extract(&ChunkEval, Chunk);
    vrk_CGuiEditorModuleCfg Module;
    vrk_CUtilStr NameInfo;
    Module.Info = Chunk->GetInfo();
    Extract.ExtractStr(NameInfo, Module.Name, "name", true, "");
    Module.Param = Extract.ExtractChunk("param", false);
    Extract.CheckForUnknown();
    if (ChunkEval.WasError()) return;
    if (!IsBareName(Module.Name)) {
      Error(Handler, "gui/editor/gui_editor_cfg.bad_module_name",
            "The module name \"[1]\" must be a bare file name (letters, digits, '_', '-', '.', '+').", NameInfo,
            {Module.Name});
      return;
    }
    // Reached only by well-formed names. The first module of a name stays and the later one is
    // dropped.
    if (!Seen.insert(Module.Name.Std()).second) {
      Error(Handler, "gui/editor/gui_editor_cfg.repeated_module", "The module \"[1]\" is named twice.", NameInfo,
            {Module.Name});
      return;
    }
    Modules.push_back(std::move(Module));
  });
}

void vrk_CGuiEditorCfg::ReadTexts(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk) {
  EachNamedField(Handler, Chunk, [&](const vrk_CUtilSnkField *Field) {
    // An empty string is a real entry: EnvGetText then answers the empty text and not its default.
    if (IsOneStr(Handler, Field)) Texts[Field->GetName().Std()] = Field->GetStrAt(0);
  });
}

void vrk_CGuiEditorCfg::ReadIcons(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk) {
  EachNamedField(Handler, Chunk, [&](const vrk_CUtilSnkField *Field) {
    if (!IsOneStr(Handler, Field)) return;
    // Whether the file exists is not tested here but when the icon is loaded; the place is kept
    // for that report.
    Icons[Field->GetName().Std()] = {Field->GetInfo(), vrk_GuiEditorAbsPath(Dir, Field->GetStrAt(0))};
  });
}

void vrk_CGuiEditorCfg::ReadRoots(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field) {
  EachChunkVal(Handler, Field, [&](vrk_CUtilSnkChunk *Chunk) {
    vrk_CUtilSnkExtract Extract(Handler, Chunk);
    vrk_CGuiEditorRootCfg RootCfg;
    RootCfg.Info = Chunk->GetInfo();
    RootCfg.Ident = Extract.ExtractStr("ident", true, "");
    RootCfg.Path = Extract.ExtractStr("path", false, "");
    RootCfg.Param = Extract.ExtractChunk("param", false);
    Extract.CheckForUnknown();
    // Unlike a module or a rule, a root with an ident is kept even when another of its keys was
    // wrong. The error went to Handler, so Read answers false all the same.
    if (!RootCfg.Ident.IsEmpty()) Roots.push_back(std::move(RootCfg));
  });
}

void vrk_CGuiEditorCfg::ReadLaunch(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk) {
  EachNamedField(Handler, Chunk, [&](const vrk_CUtilSnkField *Field) {
    vrk_CGuiEditorLaunchTempl Templ;
    Templ.Info = Field->GetInfo();
    bool Ok = Field->GetValCnt() >= 1;
    // Ok in the condition stops the loop at the first value that is no string. The test below
    // reads string 0 only when there is a value and all of them are strings.
    for (int I = 0; I < Field->GetValCnt() && Ok; ++I) Ok = Field->GetValType(I) == vrk_UtilSnkValStr;
    if (!Ok || Field->GetStrAt(0).IsEmpty()) {
      Error(Handler, "gui/editor/gui_editor_cfg.bad_templ",
            "The launch template \"[1]\" takes strings: the program, then its arguments.", Templ.Info,
            {Field->GetName()});
      return;
    }
    for (int I = 0; I < Field->GetValCnt(); ++I) {
      Templ.Args.push_back(Field->GetStrAt(I));
      // The loop goes on after a bad argument, so each one gets its error. In "ed", "$(path)",
      // "+$(row)" the last is reported and the template is not stored.
      if (!CheckPlaceholders(Handler, Templ.Info, Templ.Args.back(), vrk_GuiEditorLaunchVars)) Ok = false;
    }
    if (Ok) Launch[Field->GetName().Std()] = std::move(Templ);
  });
}

void vrk_CGuiEditorCfg::ReadTargets(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field) {
  std::set<std::string> Seen;
  EachChunkVal(Handler, Field, [&](vrk_CUtilSnkChunk *Chunk) {
    vrk_CUtilSilentMsgEval ChunkEval(Handler);
    vrk_CUtilSnkExtract Extract(&ChunkEval, Chunk);
    vrk_CGuiEditorTargetRule Rule;
    vrk_CUtilStr NameInfo, SourceInfo, Source, TargetInfo, FormatInfo, FormatName;
    Rule.Info = Chunk->GetInfo();
    Extract.ExtractStr(NameInfo, Rule.Name, "name", true, "");
    Extract.ExtractStr(SourceInfo, Source, "source", true, "");
    Extract.ExtractStr(TargetInfo, Rule.Target, "target", true, "");
    Extract.ExtractStr(FormatInfo, FormatName, "format", true, "");
    Extract.CheckForUnknown();
    // A missing or mistyped key would leave an empty string, which the checks below would report a
    // second time.
    if (ChunkEval.WasError()) return;
    // From here a failed check only clears Ok, so one rule can show several mistakes. Its name
    // stays taken in Seen even when the rule is dropped.
    bool Ok = true;
    // A target is written "name:source path", so the name must not hold the delimiter.
    if (Rule.Name.IsEmpty() || Rule.Name.Find(":") != vrk_CUtilStr::npos) {
      Error(Handler, "gui/editor/gui_editor_cfg.bad_rule_name", "The rule name \"[1]\" must be non-empty without ':'.",
            NameInfo, {Rule.Name});
      Ok = false;
    } else if (!Seen.insert(Rule.Name.Std()).second) {
      Error(Handler, "gui/editor/gui_editor_cfg.repeated_rule", "The rule \"[1]\" is named twice.", NameInfo,
            {Rule.Name});
      Ok = false;
    }
    if (!Rule.Source.Define(Handler, SourceInfo, Source)) Ok = false;
    if (Rule.Target.IsEmpty()) {
      Error(Handler, "gui/editor/gui_editor_cfg.empty_target", "The rule \"[1]\" has an empty target.", TargetInfo,
            {Rule.Name});
      Ok = false;
    } else if (!CheckPlaceholders(Handler, TargetInfo, Rule.Target, vrk_GuiEditorTargetVars)) {
      Ok = false;
    }
    // The comparison is exact, so "Text" is refused.
    if (FormatName == vrk_CUtilStr("text")) {
      Rule.Format = vrk_UtilSnkFormatText;
    } else if (FormatName == vrk_CUtilStr("binary")) {
      Rule.Format = vrk_UtilSnkFormatBinary;
    } else {
      Error(Handler, "gui/editor/gui_editor_cfg.bad_format", "The format \"[1]\" is neither \"text\" nor \"binary\".",
            FormatInfo, {FormatName});
      Ok = false;
    }
    if (Ok) Targets.push_back(std::move(Rule));
  });
}
