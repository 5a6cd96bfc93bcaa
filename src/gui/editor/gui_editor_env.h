// The editor's environment: what the nodes of the loaded modules ask the
// host for, filled in from the host configuration.
#pragma once

#include <wx/bookctrl.h>
#include <wx/weakref.h>

#include <ctime>
#include <functional>
#include <vector>

#include "comp/comp_suppl.h"
#include "gui/editor/gui_editor_cfg.h"
#include "gui/editor/gui_editor_game.h"
#include "gui/interf/gui_interf_env.h"
#include "util/msg/util_msg.h"

// Keeps every report, in order, for the message pane; a listener hears of
// each new one. With echo on, warnings and errors also go to stderr.
class vrk_CGuiEditorMsgLog : public vrk_CUtilMsgRecorder {
 public:
  int GetCnt() const { return static_cast<int>(GetEntries().size()); }
  // Called with the index of every new entry.
  void SetListener(std::function<void(int)> Func) { Listener = std::move(Func); }
  void SetEcho(bool Flag) { Echo = Flag; }

 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override;

 private:
  std::function<void(int)> Listener;
  bool Echo = false;
};

class vrk_CGuiEditorEnv : public vrk_CGuiInterfEnv {
 public:
  vrk_CGuiEditorEnv();
  ~vrk_CGuiEditorEnv() override;
  vrk_CGuiEditorEnv(const vrk_CGuiEditorEnv &) = delete;
  vrk_CGuiEditorEnv &operator=(const vrk_CGuiEditorEnv &) = delete;

  // Reads the host configuration and takes ProjectDir (relative to the
  // current folder; "" is the configuration's folder) as the project
  // folder. False when the configuration has any error (in the log).
  bool ReadCfg(const vrk_CUtilStr &CfgPath, const vrk_CUtilStr &ProjectDir);

  vrk_CGuiEditorMsgLog &GetLog() { return Log; }
  const vrk_CGuiEditorCfg &GetCfg() const { return Cfg; }
  // Absolute, without a trailing '/'.
  const vrk_CUtilStr &GetProjectDir() const { return ProjectDir; }
  vrk_CCompSupplChain *GetSupplChain() const { return Suppl.Get(); }
  vrk_CGuiEditorGame &GetGame() { return Game; }
  void SetEditorBook(wxBookCtrlBase *Book);
  // Called with the log index of the entry EnvShowCfg adds.
  void SetOnShowCfg(std::function<void(int)> Func) { OnShowCfg = std::move(Func); }
  // Where EnvWatchDir goes (the frame's watcher); null: nowhere.
  void SetOnWatchDir(std::function<void(const vrk_CUtilStr &)> Func) { OnWatchDir = std::move(Func); }

  // The file of a target; false (with Rule and Source empty) for a target
  // that names no rule.
  bool ResolveTarget(const vrk_CUtilStr &Target, const vrk_CGuiEditorTargetRule *&Rule, vrk_CUtilStr &Source,
                     vrk_CUtilStr &Path);
  // The arguments of a launch template for a file and place; false (reported
  // with TemplInfo) when there is no such template.
  bool CalcLaunchArgs(std::vector<vrk_CUtilStr> &Argv, const vrk_CUtilStr &TemplInfo, const vrk_CUtilStr &Templ,
                      const vrk_CUtilTextStreamPos &Pos);
  // The process the last launch started, or 0 when it started none; the
  // editor never waits for it (vrk_CUtilLaunchWork reaps it).
  int GetLastLaunchPid() const { return LastLaunchPid; }

  vrk_CUtilMsgHandler *EnvGetMsgHandler() override;
  vrk_CCompSuppl *EnvGetSuppl() override;
  vrk_CUtilStr EnvGetText(const vrk_CUtilStr &Default, const vrk_CUtilStr &Key) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> EnvGetExternChunk(const vrk_CUtilStr &Info, const vrk_CUtilStr &Name) override;
  vrk_CUtilPtr<vrk_CUtilSnkField> EnvGetExternField(const vrk_CUtilStr &Ident) override;
  bool EnvLoadIcon(wxImage &Image, const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName) override;
  void EnvLaunchTempl(const vrk_CUtilStr &TemplInfo, const vrk_CUtilStr &Templ,
                      const vrk_CUtilTextStreamPos &Pos) override;
  void EnvShowCfg(const vrk_CUtilStr &CtxInfo) override;
  void EnvCollectTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray, const vrk_CUtilStr &SourcePath) override;
  void EnvMakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray) override;
  void EnvUpdateTarget(const vrk_CUtilStr &TargetPath) override;
  void EnvGetTargetPath(vrk_CUtilStr &Path, const vrk_CUtilStr &Target) override;
  bool EnvIsAutoUpdate() override;
  vrk_CUtilStr EnvCalcCopyResName(const vrk_CUtilStr &Path) override;
  void EnvUpdateCurrent(const vrk_CUtilStr &CopyResName, const vrk_CUtilStr &Path, vrk_CUtilSnkChunk *Chunk) override;
  void EnvClipboardClear() override;
  void EnvClipboardAdd(vrk_CUtilSnkChunk *Chunk) override;
  void EnvClipboardGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) override;
  void EnvDragClear() override;
  void EnvDragAdd(vrk_CUtilSnkChunk *Chunk) override;
  void EnvDragGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) override;
  bool IsDragEmpty() const { return Drag.IsEmpty(); }
  vrk_CUtilStr EnvGetDropDir() override { return DropDir; }
  // The folder of the file drop the window runs; "" after it.
  void SetDropDir(const vrk_CUtilStr &Dir) { DropDir = Dir; }
  wxBookCtrlBase *EnvGetEditorBook() override;
  void EnvWatchDir(const vrk_CUtilStr &Path) override;

 private:
  // Path relative to the project folder, or false when it lies outside.
  bool CalcRelPath(vrk_CUtilStr &Rel, const vrk_CUtilStr &Path) const;
  void MakeTarget(const vrk_CUtilStr &Target);

  vrk_CGuiEditorMsgLog Log;
  vrk_CGuiEditorCfg Cfg;
  vrk_CUtilStr ProjectDir;
  vrk_CUtilPtr<vrk_CCompSupplChain> Suppl;
  vrk_CGuiEditorGame Game;
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Clipboard;
  vrk_CUtilPtrArray<vrk_CUtilSnkChunk> Drag;
  vrk_CUtilStr DropDir;
  wxWeakRef<wxBookCtrlBase> Book;
  std::function<void(int)> OnShowCfg;
  std::function<void(const vrk_CUtilStr &)> OnWatchDir;
  int LastLaunchPid = 0;
};
