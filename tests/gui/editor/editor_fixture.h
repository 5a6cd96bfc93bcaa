// The fixture of the editor's tests: a temporary project folder with the
// host configuration written into it, the application built in process on
// it, a supplier of test components chained after the modules, and the
// scripted user. A probe node stands in for a module's node where a test
// watches what the host asks of its roots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/editor/gui_editor_app.h"
#include "gui/interf/gui_interf_node.h"
#include "support/support_ilk.h"
#include "support/support_user.h"
#include "util/file/util_file_testdir.h"

// Records every call the host makes as a line ("DepMenuCmd 8", "DepSetPath
// /p", ...) and answers as the test says.
class vrk_CTestProbeNode : public vrk_CGuiInterfNode {
 public:
  bool WantClose = true, SaveOk = true, Dirty = false, HasChildren = true;
  std::string ShowsCtx;  // DepShowCtxInfo answers true for this context
  std::vector<std::string> Calls;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
  vrk_CUtilEyePtr<vrk_CGuiInterfTree> Tree;
  wxTreeItemId Item;
  int Count(const std::string &Prefix) const;

  void NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *NewParam) override;
  void NodeAttachItem(vrk_CGuiInterfTree *NewTree, const wxTreeItemId &NewItem) override;
  bool DepWantClose() override;
  bool DepSaveDirty() override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepSetPath(const vrk_CUtilStr &Path) override;
  bool DepIsDirty() override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  bool DepExtChanged(const vrk_CUtilStr &Path) override;
  void DepCtxMenu(const wxPoint &Pos) override;
  void DepMenuCmd(int CmdId) override;
};

vrk_CUtilPtr<vrk_CTestProbeNode> vrk_TestNewProbeNode();

class EditorTest : public testing::Test {
 protected:
  void TearDown() override;

  // Writes the host configuration into the project folder; answers its path.
  std::string WriteCfg(const std::string &Text, const std::string &Name = "korvex.cfg");
  // The environment of that configuration; the test fails when it has errors.
  vrk_CGuiEditorEnv *OpenEnv(const std::string &CfgText);
  // The same, with the modules loaded, the test supplier chained and the frame made.
  vrk_CGuiEditorFrame *OpenFrame(const std::string &CfgText);
  vrk_CGuiEditorEnv *Env() const { return App.GetEnv(); }
  // "kind code: context: text" per entry of the log, for failure messages.
  std::string Dump() const;
  int Count(const std::string &Code) const;
  int Errors() const;
  // The entries with this code.
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> WithCode(const std::string &Code) const;

  vrk_CTestUser User;
  vrk_CTestDir Dir;
  vrk_CUtilPtr<vrk_CTestSuppl> Kinds = vrk_TestNewSuppl();
  vrk_CGuiEditorApp App;
};

// The text form of a chunk file's content; fails the test when it cannot be read.
std::string vrk_TestReadFileChunkText(const std::string &Path);
