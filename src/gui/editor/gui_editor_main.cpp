// korvex_editor: reads the command line and the configuration before the
// toolkit starts, so both are refused without a display; then opens the
// frame and runs the main loop.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gui/editor/gui_editor_app.h"

namespace {

class EditorWxApp : public wxApp {
 public:
  explicit EditorWxApp(vrk_CGuiEditorApp *InApp) : App(InApp) {}

  bool OnInit() override {
    // The toolkit's own complaints go to stderr; a log window would wait for a person.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    App->LoadModules();
    vrk_CGuiEditorFrame *Frame = App->CreateFrame();
    if (Frame == nullptr) return false;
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
  vrk_CGuiEditorApp App;
  bool Opened = App.Open(Parsed.CfgPath, Parsed.ProjectDir);
  vrk_CGuiEditorMsgLog &Log = App.GetEnv()->GetLog();
  if (!Opened) {
    for (const vrk_CGuiEditorMsgLog::Entry &E : Log.GetEntries())
      if (E.Kind == vrk_CUtilMsg::KindError) std::fprintf(stderr, "%s\n", vrk_UtilMsgFormat(E.Kind, E.Msg).GetCStr());
    return 2;
  }
  // From here on warnings and errors also reach the terminal the editor runs in.
  Log.SetEcho(true);
  wxApp::SetInstance(new EditorWxApp(&App));
  // The toolkit gets only the program's name: the arguments are the editor's.
  int WxArgc = 1;
  char *WxArgv[] = {argv[0], nullptr};
  return wxEntry(WxArgc, WxArgv);
}
