/*
 * Answers what the editor's components ask of their host: texts, icons, extern chunks, program
 * launches, build targets, the clipboard and the drag. ReadCfg comes first, since it fills the
 * configuration, the project folder and the game folder that the other calls use. Problems go to
 * the shared log, and the caller gets null, false or an empty value. A build target travels as the
 * text "rule:source path": EnvCollectTargets writes it and ResolveTarget takes it apart for the
 * calls that need its path or make it.
 */
#include "gui/editor/gui_editor_env.h"

#include <wx/bookctrl.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <filesystem>

#include "util/file/util_cachedfile.h"
#include "util/file/util_destfile.h"
#include "util/file/util_filesystem.h"
#include "util/launch/util_launch.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkwork.h"
#include "util/text/util_textstreampos.h"

namespace {

constexpr const char *Src = "gui/editor/gui_editor_env";
using Fs = vrk_CUtilFilesystem;

// Takes the kind as an argument, because progress and warnings are logged here as well as errors.
void Report(vrk_CUtilMsgHandler *Handler, int Kind, const char *Code, const char *Text, const vrk_CUtilStr &Info,
            std::initializer_list<vrk_CUtilStr> Args) {
  vrk_UtilMsgReport(Handler, Kind, Code, Text, Info, Args);
}

// Reads a chunk file of either form; null when it could not be read (reported).
vrk_CUtilPtr<vrk_CUtilSnkChunk> ReadChunkFile(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path) {
  vrk_CUtilPtr<vrk_CUtilCachedFile> File(new (Src, __LINE__) vrk_CUtilCachedFile(Handler, "", "", Path, 0, -1));
  // ReadStream tells the form it found, but it is dropped: a source may have either form, and the
  // rule decides the form that is written.
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  vrk_CUtilSnkWork::ReadStream(Handler, "", File.Get(), /*EmptyIsError=*/false, Format, Root);
  return Root;
}

// A position without a line or column gives 1, so 0 becomes "1" and 12 stays "12".
vrk_CUtilStr NumOrOne(int Num) { return vrk_CUtilStrUtil::StrOfIntps(Num > 0 ? Num : 1, 0, 0); }

}  // namespace

// The recorder stores the message first, because the listener is given its index: after the third
// message that is 2.
void vrk_CGuiEditorMsgLog::MsgHandle(int Kind, const vrk_CUtilMsg &Msg) {
  vrk_CUtilMsgRecorder::MsgHandle(Kind, Msg);
  // Relies on the kinds being ordered by weight; those below a warning are not echoed.
  if (Echo && Kind >= vrk_CUtilMsg::KindWarning) {
    std::fprintf(stderr, "%s\n", vrk_UtilMsgFormat(Kind, Msg).GetCStr());
    std::fflush(stderr);
  }
  if (Listener) Listener(GetCnt() - 1);
}

// The chain exists from the start, so EnvGetSuppl has something to answer before any module is
// loaded.
vrk_CGuiEditorEnv::vrk_CGuiEditorEnv() : Suppl(new (Src, __LINE__) vrk_CCompSupplChain) {}

// The members are destroyed only after this body, so the log and the configuration can still be
// used while the suppliers are unregistered.
vrk_CGuiEditorEnv::~vrk_CGuiEditorEnv() {
  // Components made by the suppliers may still ask for the environment while they go.
  EyeNotifDisconnect();
  Clipboard.DeleteAll();
  Drag.DeleteAll();
  Suppl->UnregisterAll();
}

// A broken configuration ends the call at once, while a missing project folder is reported and the
// rest is still set. The evaluator makes the answer false in both cases.
bool vrk_CGuiEditorEnv::ReadCfg(const vrk_CUtilStr &CfgPath, const vrk_CUtilStr &RawProjectDir) {
  vrk_CUtilSilentMsgEval Eval(&Log);
  if (!Cfg.Read(&Eval, CfgPath)) return false;
  std::error_code Ec;
  vrk_CUtilStr Cwd(std::filesystem::current_path(Ec).string());
  // A given folder is taken from the current folder, the default from the configuration's: started
  // in "/w", "demo" means "/w/demo". Both forms lack the trailing "/", which CalcRelPath needs for
  // its comparison with the folder itself.
  ProjectDir = RawProjectDir.IsEmpty() ? Fs::GetWithoutDelim(Cfg.Dir) : vrk_GuiEditorAbsPath(Cwd, RawProjectDir);
  if (!Fs::IsDirExisting(&Eval, "", ProjectDir))
    Report(&Eval, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.no_project_dir",
           "The project folder \"[1]\" does not exist.", "", {ProjectDir});
  // Must follow the line that sets ProjectDir, as a relative game folder starts there.
  if (!Cfg.GameDir.IsEmpty()) Game.SetDir(vrk_GuiEditorAbsPath(ProjectDir, Cfg.GameDir));
  return !Eval.WasError();
}

void vrk_CGuiEditorEnv::SetEditorBook(wxBookCtrlBase *NewBook) { Book = NewBook; }

vrk_CUtilMsgHandler *vrk_CGuiEditorEnv::EnvGetMsgHandler() { return &Log; }

vrk_CCompSuppl *vrk_CGuiEditorEnv::EnvGetSuppl() { return Suppl.Get(); }

// Looks in the configuration first, then takes the default, then the key itself, so a text that
// nobody supplied shows as its key. Nothing is reported.
vrk_CUtilStr vrk_CGuiEditorEnv::EnvGetText(const vrk_CUtilStr &Default, const vrk_CUtilStr &Key) {
  auto It = Cfg.Texts.find(Key.Std());
  if (It != Cfg.Texts.end()) return It->second;
  return Default.IsEmpty() ? Key : Default;
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiEditorEnv::EnvGetExternChunk(const vrk_CUtilStr &Info,
                                                                     const vrk_CUtilStr &Name) {
  // An empty name means that no chunk is wanted, so null is answered without an error.
  if (Name.IsEmpty()) return nullptr;
  const vrk_CUtilSnkField *Field = Cfg.Extern->FindField(Name.View());
  if (Field == nullptr || Field->GetValType(0) != vrk_UtilSnkValChunk) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.no_extern_chunk",
           "The host configuration \"[1]\" has no extern chunk \"[2]\".", Info, {Cfg.Path, Name});
    return nullptr;
  }
  // This is the configuration's own chunk and not a copy, so a change made through it would be
  // seen by the next caller.
  return vrk_CUtilPtr<vrk_CUtilSnkChunk>(Field->GetChunkAt(0));
}

// Does not look at the types of the field's values; that is left to the caller.
vrk_CUtilPtr<vrk_CUtilSnkField> vrk_CGuiEditorEnv::EnvGetExternField(const vrk_CUtilStr &Ident) {
  if (Ident.IsEmpty()) return nullptr;
  const vrk_CUtilSnkField *Field = Cfg.Extern->FindField(Ident.View());
  if (Field == nullptr) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.no_extern_field",
           "The host configuration has no extern field \"[1]\".", Cfg.Path, {Ident});
    return nullptr;
  }
  // A field inside a chunk is not kept alive by a counted pointer: a standalone copy is.
  return vrk_CUtilPtr<vrk_CUtilSnkField>(new (Src, __LINE__) vrk_CUtilSnkField(*Field));
}

bool vrk_CGuiEditorEnv::EnvLoadIcon(wxImage &Image, const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) {
  // No icon is wanted, which is no error.
  if (IconName.IsEmpty()) return false;
  auto It = Cfg.Icons.find(IconName.Std());
  // An icon that is not configured is only a warning; one that is configured but cannot be loaded
  // is an error at its place in the configuration.
  if (It == Cfg.Icons.end()) {
    Report(&Log, vrk_CUtilMsg::KindWarning, "gui/editor/gui_editor_env.no_icon",
           "The host configuration names no icon \"[1]\".", IconInfo, {IconName});
    return false;
  }
  const vrk_CGuiEditorIconCfg &Icon = It->second;
  if (!Fs::IsFileExisting(&Log, Icon.Info, Icon.Path)) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.icon_missing",
           "The icon file \"[1]\" does not exist.", Icon.Info, {Icon.Path});
    return false;
  }
  // The toolkit's handler list is shared by the whole process and takes ownership of the new
  // handler, so it is added only when no PNG handler is there.
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  // The toolkit would show its own complaint; the report below says it.
  wxLogNull NoLog;
  if (!Image.LoadFile(wxString::FromUTF8(Icon.Path.GetCStr()), wxBITMAP_TYPE_PNG) || !Image.IsOk()) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.icon_unreadable",
           "The icon file \"[1]\" is no readable PNG image.", Icon.Info, {Icon.Path});
    return false;
  }
  return true;
}

// Each string of the template becomes exactly one argument, so a path with spaces is not split.
bool vrk_CGuiEditorEnv::CalcLaunchArgs(std::vector<vrk_CUtilStr> &Argv, const vrk_CUtilStr &TemplInfo,
                                       const vrk_CUtilStr &Templ, const vrk_CUtilTextStreamPos &Pos) {
  // Cleared before the search, so an unknown template leaves no old arguments behind.
  Argv.clear();
  auto It = Cfg.Launch.find(Templ.Std());
  if (It == Cfg.Launch.end()) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.no_templ",
           "The host configuration has no launch template \"[1]\".", TemplInfo, {Templ});
    return false;
  }
  const vrk_CUtilStr &Path = Pos.FileName;
  const std::map<std::string, vrk_CUtilStr> Vars = {
      {"path", Path},
      {"line", NumOrOne(Pos.Line)},
      {"col", NumOrOne(Pos.Col)},
      {"dir", Fs::GetWithoutDelim(Fs::GetDir(Path))},
      {"name", Fs::GetName(Path)},
      {"project", ProjectDir},
  };
  for (std::size_t I = 0; I < It->second.Args.size(); ++I) {
    const vrk_CUtilStr &Arg = It->second.Args[I];
    vrk_CUtilStr Out, Bad;
    // The placeholders were checked when the configuration was read.
    vrk_GuiEditorFillPlaceholders(Out, Bad, Arg, Vars);
    // A file's name or path that starts an argument is never taken for an
    // option ("-h.lua"), as the opener does it.
    bool StartsWithFile = false;
    // Looks at the template's text and not at the filled one, so an option written in the
    // template, such as "-n", stays an option.
    for (const char *FileVar : {"$(path)", "$(name)", "$(dir)", "$(project)"})
      StartsWithFile = StartsWithFile || Arg.View().starts_with(FileVar);
    // "$(name)" filled with "-h.lua" becomes "./-h.lua". The program itself, at index 0, is left
    // alone.
    if (I > 0 && StartsWithFile && Out.View().starts_with("-")) Out = vrk_CUtilStr("./") + Out;
    Argv.push_back(Out);
  }
  return true;
}

void vrk_CGuiEditorEnv::EnvLaunchTempl(const vrk_CUtilStr &TemplInfo, const vrk_CUtilStr &Templ,
                                       const vrk_CUtilTextStreamPos &Pos) {
  // Reset first, so an unknown template does not leave the pid of an earlier launch.
  LastLaunchPid = 0;
  std::vector<vrk_CUtilStr> Argv;
  if (!CalcLaunchArgs(Argv, TemplInfo, Templ, Pos)) return;
  // A failed start is reported by the launcher and leaves no pid.
  if (!vrk_CUtilLaunchWork::Spawn(&Log, TemplInfo, Argv, &LastLaunchPid)) LastLaunchPid = 0;
}

void vrk_CGuiEditorEnv::EnvWatchDir(const vrk_CUtilStr &Path) {
  if (OnWatchDir) OnWatchDir(Path);
}

void vrk_CGuiEditorEnv::EnvShowCfg(const vrk_CUtilStr &CtxInfo) {
  Report(&Log, vrk_CUtilMsg::KindProgress, "gui/editor/gui_editor_env.show_cfg", "Configured at [1].", CtxInfo,
         {CtxInfo});
  // The message was just added to the log, so its index is the count less one.
  if (OnShowCfg) OnShowCfg(Log.GetCnt() - 1);
}

// Compares texts only. With the project "/p", "/p/a/b.txt" gives "a/b.txt" and "/p" gives "". A
// path outside answers false and leaves Rel as it was.
bool vrk_CGuiEditorEnv::CalcRelPath(vrk_CUtilStr &Rel, const vrk_CUtilStr &Path) const {
  vrk_CUtilStr Norm = vrk_GuiEditorAbsPath(ProjectDir, Path);
  if (Norm == ProjectDir) {
    Rel = vrk_CUtilStr();
    return true;
  }
  // The prefix ends with the delimiter; without it "/p2/x" would pass as lying inside "/p".
  vrk_CUtilStr Prefix = Fs::GetCombinedPath(ProjectDir, "");
  if (!Norm.IsEqualAt(0, Prefix)) return false;
  Rel = Norm.Sub(Prefix.GetLen());
  return true;
}

// Adds to the array without clearing it. Several rules may match one source, and each of them
// gives a target of its own.
void vrk_CGuiEditorEnv::EnvCollectTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray, const vrk_CUtilStr &SourcePath) {
  vrk_CUtilStr Rel;
  // Rules match relative paths, so a source outside the project, or the project folder itself, has
  // no targets.
  if (!CalcRelPath(Rel, SourcePath) || Rel.IsEmpty()) return;
  for (const vrk_CGuiEditorTargetRule &Rule : Cfg.Targets)
    if (Rule.Source.IsMatchingName(Rel)) TargetArray.InsertBack(Rule.Name + ":" + SourcePath);
}

bool vrk_CGuiEditorEnv::ResolveTarget(const vrk_CUtilStr &Target, const vrk_CGuiEditorTargetRule *&Rule,
                                      vrk_CUtilStr &Source, vrk_CUtilStr &Path) {
  // The outputs are reset before any return; EnvGetTargetPath ignores the answer and relies on the
  // empty path.
  Rule = nullptr;
  Source = Path = vrk_CUtilStr();
  // The first colon is the right one, since ReadTargets refuses rule names that hold one. The
  // source may have its own: "txt:/p/a:b.txt" splits into "txt" and "/p/a:b.txt".
  std::size_t Colon = Target.Find(":");
  if (Colon == vrk_CUtilStr::npos) return false;
  vrk_CUtilStr Name = Target.Sub(0, Colon);
  vrk_CUtilStr SourcePath = Target.Sub(Colon + 1);
  vrk_CUtilStr Rel;
  if (!CalcRelPath(Rel, SourcePath) || Rel.IsEmpty()) return false;
  for (const vrk_CGuiEditorTargetRule &R : Cfg.Targets) {
    if (R.Name != Name) continue;
    vrk_CUtilStr FileName = Fs::GetName(Rel);
    vrk_CUtilStr Suffix = Fs::GetSuffix(FileName);
    // The keys must cover vrk_GuiEditorTargetVars. The stem is the name less the suffix's length,
    // so stem and suffix together give the name again.
    const std::map<std::string, vrk_CUtilStr> Vars = {
        {"relpath", Rel},   {"reldir", Fs::GetDir(Rel)},
        {"name", FileName}, {"stem", FileName.Sub(0, FileName.GetLen() - Suffix.GetLen())},
        {"suffix", Suffix},
    };
    vrk_CUtilStr Filled, Bad;
    // The answer is not tested, because ReadTargets kept only rules whose placeholders are known.
    vrk_GuiEditorFillPlaceholders(Filled, Bad, R.Target, Vars);
    // Points into the configuration's list, so it holds only as long as that list is unchanged.
    Rule = &R;
    Source = SourcePath;
    Path = vrk_GuiEditorAbsPath(ProjectDir, Filled);
    return true;
  }
  return false;
}

void vrk_CGuiEditorEnv::EnvGetTargetPath(vrk_CUtilStr &Path, const vrk_CUtilStr &Target) {
  const vrk_CGuiEditorTargetRule *Rule;
  vrk_CUtilStr Source;
  ResolveTarget(Target, Rule, Source, Path);
}

void vrk_CGuiEditorEnv::EnvMakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  // A target that fails is reported by itself and does not stop those after it.
  for (const vrk_CUtilStr &Target : TargetArray) MakeTarget(Target);
}

void vrk_CGuiEditorEnv::MakeTarget(const vrk_CUtilStr &Target) {
  const vrk_CGuiEditorTargetRule *Rule;
  vrk_CUtilStr Source, Path;
  if (!ResolveTarget(Target, Rule, Source, Path)) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.unknown_target",
           "\"[1]\" is no target of a build rule.", "", {Target});
    return;
  }
  // Both sides are normalised, so different spellings of one file compare equal. A rule whose
  // target is "$(relpath)" ends here, before the source could be overwritten.
  if (Path == vrk_GuiEditorAbsPath(ProjectDir, Source)) {
    Report(&Log, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_env.target_is_source",
           "The rule \"[1]\" would write \"[2]\" over itself.", Rule->Info, {Rule->Name, Source});
    return;
  }
  Report(&Log, vrk_CUtilMsg::KindProgress, "gui/editor/gui_editor_env.making_target", "Making \"[1]\" from \"[2]\".",
         "", {Path, Source});
  // The source is read completely before a folder or file is made, so an unreadable source leaves
  // nothing new on the disk.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = ReadChunkFile(&Log, Source);
  if (!Root || !vrk_GuiEditorMakeDirs(&Log, Fs::GetDir(Path))) return;
  vrk_CUtilPtr<vrk_CUtilDestFile> Dest(new (Src, __LINE__) vrk_CUtilDestFile(&Log, "", "", Path, false, -1));
  if (!vrk_CUtilSnkWork::WriteStream(&Log, "", Dest.Get(), /*WithHeader=*/true, Rule->Format, Root.Get())) return;
  // Success is told only after Close agrees, since a write can still fail while the file is being
  // closed.
  if (Dest->Close())
    Report(&Log, vrk_CUtilMsg::KindProgress, "gui/editor/gui_editor_env.made_target", "Made \"[1]\".", "", {Path});
}

// Hands over the file as it is on the disk, whereas EnvUpdateCurrent passes on a chunk already in
// memory.
void vrk_CGuiEditorEnv::EnvUpdateTarget(const vrk_CUtilStr &TargetPath) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root = ReadChunkFile(&Log, TargetPath);
  if (!Root) return;
  Game.Hand(&Log, EnvCalcCopyResName(TargetPath), TargetPath, Root.Get());
}

bool vrk_CGuiEditorEnv::EnvIsAutoUpdate() { return Cfg.AutoUpdate; }

vrk_CUtilStr vrk_CGuiEditorEnv::EnvCalcCopyResName(const vrk_CUtilStr &Path) {
  vrk_CUtilStr Rel;
  // With the project "/p", "/p/maps/a.bin" is named "maps/a.bin"; a path outside the project keeps
  // its full form.
  return CalcRelPath(Rel, Path) ? Rel : Path;
}

void vrk_CGuiEditorEnv::EnvUpdateCurrent(const vrk_CUtilStr &CopyResName, const vrk_CUtilStr &Path,
                                         vrk_CUtilSnkChunk *Chunk) {
  Game.Hand(&Log, CopyResName, Path, Chunk);
}

void vrk_CGuiEditorEnv::EnvClipboardClear() { Clipboard.DeleteAll(); }

void vrk_CGuiEditorEnv::EnvClipboardAdd(vrk_CUtilSnkChunk *Chunk) {
  if (Chunk == nullptr) return;
  // A copy: the element may change or go after it was copied.
  Clipboard.InsertBack(vrk_CUtilSnkWork::CreateChunkCopy(Chunk));
}

// Adds to the array and leaves the clipboard filled, so the same content can be pasted again.
void vrk_CGuiEditorEnv::EnvClipboardGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) {
  // Fresh copies, so two pastes never share one chunk.
  for (const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk : Clipboard)
    Array.InsertBack(vrk_CUtilSnkWork::CreateChunkCopy(Chunk.Get()));
}

void vrk_CGuiEditorEnv::EnvDragClear() { Drag.DeleteAll(); }

// Dragged chunks are kept apart from the clipboard, so a drag does not disturb what was copied.
// They are copied in and out for the same reasons as there.
void vrk_CGuiEditorEnv::EnvDragAdd(vrk_CUtilSnkChunk *Chunk) {
  if (Chunk != nullptr) Drag.InsertBack(vrk_CUtilSnkWork::CreateChunkCopy(Chunk));
}

void vrk_CGuiEditorEnv::EnvDragGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) {
  for (const vrk_CUtilPtr<vrk_CUtilSnkChunk> &Chunk : Drag)
    Array.InsertBack(vrk_CUtilSnkWork::CreateChunkCopy(Chunk.Get()));
}

wxBookCtrlBase *vrk_CGuiEditorEnv::EnvGetEditorBook() { return Book.get(); }
