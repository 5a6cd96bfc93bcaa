/*
 * Opens the application in process for a test, reads its message log, and closes it again with
 * checks for leaks and unanswered questions. OpenFrame builds on OpenEnv, which builds on
 * WriteCfg, and the log readers work on the environment these open. The probe node writes the
 * host's calls into Calls as text and answers from fields the test sets beforehand. The leak
 * checks are installed during static initialization, before any test runs.
 */
#include "editor_fixture.h"

#include <wx/treectrl.h>

#include <fstream>
#include <sstream>

#include "support/support_env.h"
#include "support/support_leak.h"
#include "support/support_wx.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr const char *Src = "tests/gui/editor/editor_fixture";
// After every test: nothing of the editor or the module it loaded is left alive.
const bool LeakChecks = (vrk_TestInstallLeakCheck("gui/editor/"), vrk_TestInstallLeakCheck("gui/stdnode/"), true);

}  // namespace

int vrk_CTestProbeNode::Count(const std::string &Prefix) const {
  int N = 0;
  // The comparison adds 1 for each line that starts with Prefix: "DepSetOwn" counts both
  // "DepSetOwn null" and "DepSetOwn owner", and "DepMenuCmd 8" also counts "DepMenuCmd 80".
  for (const std::string &C : Calls) N += C.rfind(Prefix, 0) == 0;
  return N;
}

void vrk_CTestProbeNode::NodeInit(const vrk_CUtilStr &CfgInfo, vrk_CGuiInterfEnv *, vrk_CUtilSnkChunk *NewParam) {
  Calls.push_back("NodeInit " + CfgInfo.Std());
  Param = NewParam;
}

void vrk_CTestProbeNode::NodeAttachItem(vrk_CGuiInterfTree *NewTree, const wxTreeItemId &NewItem) {
  Calls.push_back("NodeAttachItem");
  Tree.Attach(NewTree);
  Item = NewItem;
  if (NewTree != nullptr && HasChildren) NewTree->TreeSetHasChildren(NewItem, true);
}

bool vrk_CTestProbeNode::DepWantClose() {
  Calls.push_back("DepWantClose");
  return WantClose;
}

bool vrk_CTestProbeNode::DepSaveDirty() {
  Calls.push_back("DepSaveDirty");
  return SaveOk;
}

void vrk_CTestProbeNode::DepSetOwn(vrk_CGuiInterfOwn *Own) {
  Calls.push_back(Own == nullptr ? "DepSetOwn null" : "DepSetOwn owner");
}

void vrk_CTestProbeNode::DepSetPath(const vrk_CUtilStr &Path) {
  Calls.push_back("DepSetPath " + Path.Std());
  // The tree is held weakly and may be gone or not attached yet; the call is then only recorded.
  if (vrk_CGuiInterfTree *T = Tree.Get()) T->TreeSetLabel(Item, Path);
}

// Leaves no line in Calls, so Count cannot tell whether the host asked.
bool vrk_CTestProbeNode::DepIsDirty() { return Dirty; }

bool vrk_CTestProbeNode::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  Calls.push_back("DepShowCtxInfo " + CtxInfo.Std());
  // An empty ShowsCtx matches nothing, not even an empty context.
  return !ShowsCtx.empty() && CtxInfo.Std() == ShowsCtx;
}

bool vrk_CTestProbeNode::DepExtChanged(const vrk_CUtilStr &Path) {
  Calls.push_back("DepExtChanged " + Path.Std());
  return false;
}

void vrk_CTestProbeNode::DepCtxMenu(const wxPoint &Pos) {
  Calls.push_back("DepCtxMenu " + std::to_string(Pos.x) + "," + std::to_string(Pos.y));
}

void vrk_CTestProbeNode::DepMenuCmd(int CmdId) { Calls.push_back("DepMenuCmd " + std::to_string(CmdId)); }

vrk_CUtilPtr<vrk_CTestProbeNode> vrk_TestNewProbeNode() {
  return vrk_CUtilPtr<vrk_CTestProbeNode>(new (Src, __LINE__) vrk_CTestProbeNode);
}

void EditorTest::TearDown() {
  (void)LeakChecks;
  // Closing comes first and the check of the scripted user last, so that questions asked while
  // closing are counted too.
  App.Close();
  vrk_TestWxYield();
  vrk_TestEditors().clear();
  User.ExpectAllAnswered();
}

std::string EditorTest::WriteCfg(const std::string &Text, const std::string &Name) {
  Dir.WriteFile(Name, Text);
  return Dir / Name;
}

vrk_CGuiEditorEnv *EditorTest::OpenEnv(const std::string &CfgText) {
  // A failed open is recorded without ending the test, so callers must still check the result for
  // null.
  bool Ok = App.Open(WriteCfg(CfgText), "");
  EXPECT_TRUE(Ok) << Dump();
  return App.GetEnv();
}

vrk_CGuiEditorFrame *EditorTest::OpenFrame(const std::string &CfgText) {
  if (OpenEnv(CfgText) == nullptr) return nullptr;
  EXPECT_EQ(App.LoadModules(), 0) << Dump();
  // Registered after LoadModules, so the modules' suppliers stand ahead of it, and before
  // CreateFrame, so the frame already finds the test components in the chain.
  Env()->GetSupplChain()->Register(Kinds);
  return App.CreateFrame();
}

std::string EditorTest::Dump() const {
  if (Env() == nullptr) return "(no environment)";
  std::string Out;
  for (const vrk_CGuiEditorMsgLog::Entry &E : Env()->GetLog().GetEntries())
    Out += std::to_string(E.Kind) + " " + E.Msg.GetCode().Std() + ": " + E.Msg.GetCtxInfo().Std() + ": " +
           E.Msg.CalcFilledText().Std() + "\n";
  return Out;
}

// Also 0 without an environment, so expecting 0 says something only once OpenEnv has succeeded;
// the same holds for Errors.
int EditorTest::Count(const std::string &Code) const { return Env() != nullptr ? Env()->GetLog().CountCode(Code) : 0; }

int EditorTest::Errors() const { return Env() != nullptr ? Env()->GetLog().CountKind(vrk_CUtilMsg::KindError) : 0; }

// The pointers lead into the log's own entries: don't keep them past App.Close, and ask again
// after new messages.
std::vector<const vrk_CGuiEditorMsgLog::Entry *> EditorTest::WithCode(const std::string &Code) const {
  std::vector<const vrk_CGuiEditorMsgLog::Entry *> Out;
  if (Env() == nullptr) return Out;
  for (const vrk_CGuiEditorMsgLog::Entry &E : Env()->GetLog().GetEntries())
    if (E.Msg.GetCode().Std() == Code) Out.push_back(&E);
  return Out;
}

std::string vrk_TestReadFileChunkText(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Data;
  // A file that cannot be opened leaves Bytes empty here; it is then up to ReadBuffer to judge the
  // empty input.
  Data << In.rdbuf();
  std::string Bytes = Data.str();
  vrk_CTestMsgHandler H;
  int Format = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;
  EXPECT_TRUE(vrk_CUtilSnkWork::ReadBuffer(&H, Path, Bytes.data(), Bytes.size(), Format, Root)) << H.Dump();
  // After a failed read Root may be null; the empty string lets the caller's comparison fail
  // instead of crashing.
  return Root ? vrk_TestWriteChunk(Root.Get()) : std::string();
}
