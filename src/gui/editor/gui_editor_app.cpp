/*
 * Turns the command line into a choice of action, picks the configuration file, and owns the
 * editor's environment and main frame. Open makes the environment that LoadModules and CreateFrame
 * depend on; without it they do nothing and return 0 or null. The frame holds a pointer to the
 * environment, so it is always deleted first.
 */
#include "gui/editor/gui_editor_app.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "gui/editor/gui_editor_paths.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"

vrk_CUtilStr vrk_GuiEditorUsage() {
  return vrk_CUtilStr(
             "Usage: korvex_editor [--config FILE] [PROJECT_DIR]\n"
             "       korvex_editor --help\n"
             "\n"
             "Opens the editor on PROJECT_DIR with the host configuration FILE.\n"
             "Without either, a start page offers recent projects, a folder and the demo.\n"
             "  --config FILE  the host configuration (docs/editor.md); without it the\n"
             "                 project's own korvex.cfg, or else\n"
             "                 ") +
         vrk_GuiEditorDefaultCfgPath() +
         "\n"
         "  PROJECT_DIR    the project folder (default: the configuration's folder)\n"
         "  --help         prints this text\n"
         "\n"
         "A configuration that cannot be read is reported with its place and ends\n"
         "the program with exit code 2.\n";
}

vrk_CGuiEditorArgs vrk_GuiEditorParseArgs(const std::vector<std::string> &Args) {
  vrk_CGuiEditorArgs Out;
  bool HaveCfg = false, HaveDir = false, OptionsDone = false;
  auto Refuse = [&Out](const std::string &Why) {
    Out.Action = vrk_CGuiEditorArgs::ActionError;
    Out.Error = Why;
    return Out;
  };
  // Arguments are taken left to right and the first help option or error decides: "--bogus --help"
  // is an error, while "--config --help" takes "--help" as the file name.
  for (std::size_t I = 0; I < Args.size(); ++I) {
    const std::string &A = Args[I];
    if (!OptionsDone && (A == "--help" || A == "-h")) {
      Out.Action = vrk_CGuiEditorArgs::ActionHelp;
      return Out;
    }
    if (!OptionsDone && A == "--") {
      OptionsDone = true;
    } else if (!OptionsDone && (A == "--config" || A.rfind("--config=", 0) == 0)) {
      if (HaveCfg) return Refuse("--config is given twice");
      std::string Val;
      if (A == "--config") {
        if (I + 1 >= Args.size()) return Refuse("--config needs a file");
        Val = Args[++I];
      } else {
        // 9 is the length of "--config=", so "--config=a.cfg" gives "a.cfg" and a bare "--config="
        // gives an empty value, refused below.
        Val = A.substr(9);
      }
      if (Val.empty()) return Refuse("--config needs a file");
      Out.CfgPath = Val;
      HaveCfg = true;
    } else if (!OptionsDone && A.size() > 1 && A[0] == '-') {
      return Refuse("unknown option " + A);
    } else {
      if (HaveDir) return Refuse("only one project folder may be given");
      Out.ProjectDir = A;
      HaveDir = true;
    }
  }
  // Decided after the loop, so "--" alone also leads to the start page.
  if (!HaveCfg && !HaveDir) Out.Action = vrk_CGuiEditorArgs::ActionStart;
  return Out;
}

vrk_CUtilStr vrk_GuiEditorCfgOfProject(const vrk_CUtilStr &CfgPath, const vrk_CUtilStr &ProjectDir) {
  if (!CfgPath.IsEmpty()) return CfgPath;
  std::error_code Err;
  std::string Own = vrk_CUtilFilesystem::GetCombinedPath(ProjectDir, "korvex.cfg").Std();
  // The form with an error code does not throw: a path that cannot be examined counts as no file,
  // and the default configuration is used.
  if (!ProjectDir.IsEmpty() && std::filesystem::is_regular_file(Own, Err)) return vrk_CUtilStr(Own);
  return vrk_GuiEditorDefaultCfgPath();
}

vrk_CGuiEditorApp::vrk_CGuiEditorApp() = default;

vrk_CGuiEditorApp::~vrk_CGuiEditorApp() { Close(); }

bool vrk_CGuiEditorApp::Open(const vrk_CUtilStr &CfgPath, const vrk_CUtilStr &ProjectDir) {
  Close();
  Env = std::make_unique<vrk_CGuiEditorEnv>();
  // The new environment stays in place even when the read fails, until the next Open or Close.
  return Env->ReadCfg(CfgPath, ProjectDir);
}

int vrk_CGuiEditorApp::LoadModules() {
  if (!Env) return 0;
  return Modules.LoadAll(Env->EnvGetMsgHandler(), Env->GetCfg().ModuleDir, Env->GetCfg().Modules, Env->GetSupplChain());
}

vrk_CGuiEditorFrame *vrk_CGuiEditorApp::CreateFrame() {
  if (!Env) return nullptr;
  if (vrk_CGuiEditorFrame *Old = Frame.get()) delete Old;
  auto *New = new vrk_CGuiEditorFrame(Env.get());
  // Stored before CreateRoots runs, so that Close can still find and delete the frame if that call
  // throws.
  Frame = New;
  New->CreateRoots();
  return New;
}

void vrk_CGuiEditorApp::Close() {
  // A frame closed by the person waits for the toolkit to delete it; the
  // environment it uses must not go first.
  if (vrk_CGuiEditorFrame *Old = Frame.get()) delete Old;
  Frame = nullptr;
  Env.reset();
}

bool vrk_CGuiEditorApp::CallGuarded(const std::function<void()> &Handle) {
  // Copied inside the handler: the exception is gone after it.
  vrk_CUtilStr What;
  try {
    Handle();
    return true;
  } catch (const std::exception &E) {
    What = vrk_CUtilStr(E.what() != nullptr ? E.what() : "");
  } catch (...) {
    What = "an unknown failure";
  }
  // Env is tested here, after the command has run, because there may be none open or the command
  // itself may have closed it.
  vrk_UtilMsgReport(
      Env ? Env->EnvGetMsgHandler() : nullptr, vrk_CUtilMsg::KindError, "gui/editor/gui_editor_app.uncaught",
      "A command stopped with an error and was left undone: [1]. The open files are as they were.", "", {What});
  return false;
}
