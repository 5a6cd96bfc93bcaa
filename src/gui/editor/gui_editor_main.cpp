// korvex_editor: reads the command line and, when it names a project, the
// configuration before the toolkit starts, so both are refused without a
// display; then opens the frame and runs the main loop. Without a project
// it starts on the start page.
#include <wx/app.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/persist/toplevel.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "gui/editor/gui_editor_app.h"
#include "gui/editor/gui_editor_start.h"

namespace {

// The person quit on the start page: no error.
bool QuitAtStart = false;

// What the editor remembers lives in the desktop's folder for settings.
std::string SettingsPath() {
  const char *Xdg = std::getenv("XDG_CONFIG_HOME");
  const char *Home = std::getenv("HOME");
  std::string Dir =
      Xdg != nullptr && *Xdg == '/' ? std::string(Xdg) : std::string(Home != nullptr ? Home : "/tmp") + "/.config";
  Dir += "/korvex";
  std::error_code Err;
  std::filesystem::create_directories(Dir, Err);
  return Dir + "/editor.conf";
}

bool HasDisplay() {
  const char *X = std::getenv("DISPLAY");
  const char *Wayland = std::getenv("WAYLAND_DISPLAY");
  return (X != nullptr && *X != '\0') || (Wayland != nullptr && *Wayland != '\0');
}

// The errors of a configuration, one a line, as the terminal shows them.
std::string ErrorsOf(const vrk_CGuiEditorMsgLog &Log) {
  std::string Out;
  for (const vrk_CGuiEditorMsgLog::Entry &E : Log.GetEntries())
    if (E.Kind == vrk_CUtilMsg::KindError) Out += vrk_UtilMsgFormat(E.Kind, E.Msg).Std() + "\n";
  return Out;
}

void ShowStartErrors(wxWindow *Parent, const std::string &Errors) {
  wxMessageDialog Dlg(Parent, wxString::FromUTF8(Errors), "Korvex editor: the project cannot be opened",
                      wxOK | wxICON_ERROR);
  Dlg.ShowModal();
}

// Only shows why the project cannot be opened, then ends.
class StartErrorsWxApp : public wxApp {
 public:
  explicit StartErrorsWxApp(std::string InErrors) : Errors(std::move(InErrors)) {}
  bool OnInit() override {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    ShowStartErrors(nullptr, Errors);
    return false;
  }

 private:
  std::string Errors;
};

class EditorWxApp : public wxApp {
 public:
  EditorWxApp(vrk_CGuiEditorApp *InApp, bool InAskProject) : App(InApp), AskProject(InAskProject) {}

  bool OnInit() override {
    // The toolkit's own complaints go to stderr; a log window would wait for a person.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    delete wxConfigBase::Set(new wxFileConfig("korvex_editor", wxString(), wxString::FromUTF8(SettingsPath()),
                                              wxString(), wxCONFIG_USE_LOCAL_FILE));
    vrk_CGuiEditorRecent Recent(wxConfigBase::Get());
    while (AskProject) {
      vrk_CUtilStr Dir = vrk_GuiEditorAskProject(nullptr, Recent);
      if (Dir.IsEmpty()) {
        QuitAtStart = true;
        return false;
      }
      if (App->Open(vrk_GuiEditorCfgOfProject("", Dir), Dir)) break;
      // The start page again, after the reasons.
      ShowStartErrors(nullptr, ErrorsOf(App->GetEnv()->GetLog()));
    }
    App->GetEnv()->GetLog().SetEcho(true);
    Recent.Add(App->GetEnv()->GetProjectDir());
    App->LoadModules();
    vrk_CGuiEditorFrame *Frame = App->CreateFrame();
    if (Frame == nullptr) return false;
    Frame->SetName("korvex_editor");
    wxPersistentRegisterAndRestore(Frame, "korvex_editor");
    Frame->RestoreState(wxConfigBase::Get());
    Frame->SetRecent(Recent.Load());
    SetTopWindow(Frame);
    Frame->Show();
    return true;
  }
  void OnEventLoopEnter(wxEventLoopBase *Loop) override {
    // The watcher needs the running loop.
    if (Loop != nullptr && Loop->IsMain())
      if (vrk_CGuiEditorFrame *Frame = App->GetFrame()) Frame->StartWatching();
  }
  int OnExit() override {
    App->Close();
    return wxApp::OnExit();
  }
  // Every event handler runs inside the boundary: nothing a node throws
  // reaches the main loop, which would end the program and what is open.
  void HandleEvent(wxEvtHandler *Handler, wxEventFunction Func, wxEvent &Event) const override {
    App->CallGuarded([&] { wxApp::HandleEvent(Handler, Func, Event); });
  }

 private:
  vrk_CGuiEditorApp *App;
  bool AskProject;
};

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
  vrk_CGuiEditorArgs Parsed = vrk_GuiEditorParseArgs(Args);
  if (Parsed.Action == vrk_CGuiEditorArgs::ActionHelp) {
    std::fputs(vrk_GuiEditorUsage().GetCStr(), stdout);
    return 0;
  }
  if (Parsed.Action == vrk_CGuiEditorArgs::ActionError) {
    std::fprintf(stderr, "korvex_editor: %s\n\n%s", Parsed.Error.GetCStr(), vrk_GuiEditorUsage().GetCStr());
    return 2;
  }
  // The toolkit gets only the program's name: the arguments are the editor's.
  int WxArgc = 1;
  char *WxArgv[] = {argv[0], nullptr};
  vrk_CGuiEditorApp App;
  bool AskProject = Parsed.Action == vrk_CGuiEditorArgs::ActionStart;
  if (!AskProject) {
    if (!App.Open(vrk_GuiEditorCfgOfProject(Parsed.CfgPath, Parsed.ProjectDir), Parsed.ProjectDir)) {
      std::string Errors = ErrorsOf(App.GetEnv()->GetLog());
      std::fputs(Errors.c_str(), stderr);
      // Started from a launcher nobody sees the terminal: the reasons in a window too.
      if (HasDisplay()) {
        wxApp::SetInstance(new StartErrorsWxApp(Errors));
        wxEntry(WxArgc, WxArgv);
      }
      return 2;
    }
    // From here on warnings and errors also reach the terminal the editor runs in.
    App.GetEnv()->GetLog().SetEcho(true);
  }
  wxApp::SetInstance(new EditorWxApp(&App, AskProject));
  int Code = wxEntry(WxArgc, WxArgv);
  return QuitAtStart ? 0 : Code;
}
