// The tests' environment: records everything the module reports and asks
// for, and hands it texts, configuration, a supplier, icons and a clipboard.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "comp/comp_suppl.h"
#include "gui/interf/gui_interf_env.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkchunk.h"

// One report: kind, code, text and infos.
struct vrk_TestReport {
  int Kind;
  std::string Code;
  std::string Text;
  std::vector<std::string> Infos;
  std::string Filled;  // the text with its placeholders filled
};

// Counts through the engine's recorder; Reports holds the same messages as
// plain strings for the tests to read.
class vrk_CTestMsgHandler : public vrk_CUtilMsgRecorder {
 public:
  std::vector<vrk_TestReport> Reports;
  // Forgets every message (Reports and the counts).
  void Clear() {
    vrk_CUtilMsgRecorder::Clear();
    Reports.clear();
  }
  // The reports with this code, in order.
  std::vector<vrk_TestReport> WithCode(const std::string &Code) const;
  // "kind code: filled text", one line per report, for failure messages.
  std::string Dump() const;

 protected:
  void MsgHandle(int Kind, const vrk_CUtilMsg &Msg) override;
};

class vrk_CTestEnv : public vrk_CGuiInterfEnv {
 public:
  vrk_CTestEnv();
  ~vrk_CTestEnv() override;

  // Messages. With HandlerGone the environment gives no handler.
  vrk_CTestMsgHandler Msgs;
  bool HandlerGone = false;

  // Resource texts: the key itself unless a test sets one.
  std::map<std::string, std::string> Texts;

  // Reads the host configuration from the chunk text form. Its top-level
  // fields are the extern chunks (a field whose value is a chunk) and the
  // extern fields (any field), looked up by name. Fails the test on an error.
  void LoadConfig(const std::string &Text, const std::string &Path = "test.cfg");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Config;

  // The supplier: a chain to which a test adds the module's supplier and
  // test suppliers.
  vrk_CUtilPtr<vrk_CCompSupplChain> Suppl;

  // Icons: every name but one starting with "missing" loads a 16x16 image;
  // the calls are counted per name.
  std::map<std::string, int> IconLoads;

  struct LaunchCall {
    std::string TemplInfo, Templ, FileName;
    int Line, Col;
  };
  std::vector<LaunchCall> Launches;
  std::vector<std::string> ShownCfgs;

  // Targets: by default every source file "X" has the one target "target:X"
  // whose path is "X.target". A test may replace the rule.
  std::function<void(vrk_CUtilArray<vrk_CUtilStr> &, const vrk_CUtilStr &)> CollectRule;
  std::vector<std::string> CollectedSources;
  std::vector<std::vector<std::string>> Made;
  std::vector<std::string> UpdatedTargets;

  // The running game.
  bool AutoUpdate = false;
  struct UpdateCall {
    std::string CopyResName, Path;
    vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  };
  std::vector<UpdateCall> Updates;

  // The chunk clipboard: EnvClipboardAdd keeps the chunk it is given.
  std::vector<vrk_CUtilPtr<vrk_CUtilSnkChunk>> Clipboard;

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
  // Notes the folders shown, once each.
  void EnvWatchDir(const vrk_CUtilStr &Path) override;
  std::set<std::string> WatchedDirs;
  void EnvMakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray) override;
  void EnvUpdateTarget(const vrk_CUtilStr &TargetPath) override;
  void EnvGetTargetPath(vrk_CUtilStr &Path, const vrk_CUtilStr &Target) override;
  bool EnvIsAutoUpdate() override;
  vrk_CUtilStr EnvCalcCopyResName(const vrk_CUtilStr &Path) override;
  void EnvUpdateCurrent(const vrk_CUtilStr &CopyResName, const vrk_CUtilStr &Path, vrk_CUtilSnkChunk *Chunk) override;
  void EnvClipboardClear() override;
  void EnvClipboardAdd(vrk_CUtilSnkChunk *Chunk) override;
  void EnvClipboardGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) override;

  // The drag store and the folder of a file drop, as the clipboard.
  std::vector<vrk_CUtilPtr<vrk_CUtilSnkChunk>> Drag;
  std::string DropDir;
  void EnvDragClear() override { Drag.clear(); }
  void EnvDragAdd(vrk_CUtilSnkChunk *Chunk) override {
    if (Chunk != nullptr) Drag.emplace_back(Chunk);
  }
  void EnvDragGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array) override {
    for (const auto &C : Drag) Array.InsertBack(C);
  }
  vrk_CUtilStr EnvGetDropDir() override { return vrk_CUtilStr(DropDir); }

  // Where editor components open; none unless a test gives one.
  wxBookCtrlBase *EditorBook = nullptr;
  wxBookCtrlBase *EnvGetEditorBook() override { return EditorBook; }
};

// Reads a chunk from the text form; fails the test on an error.
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_TestReadChunk(const std::string &Text, const std::string &Path = "test.snk");
// The text form of a chunk.
std::string vrk_TestWriteChunk(const vrk_CUtilSnkChunk *Chunk);
