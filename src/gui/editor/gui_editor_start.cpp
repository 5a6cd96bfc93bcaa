/*
 * Keeps the recent project folders in the configuration and runs the modal start page that yields
 * one folder to open. The page fills its list through Load, and its three ways in (a recent
 * project, another folder, a fresh copy of the demo) end in one lambda that stores the folder and
 * closes the dialog. A step that is cancelled or fails leaves the page open; quitting yields an
 * empty string. The page does not record the choice: calling Add is left to the caller.
 */
#include "gui/editor/gui_editor_start.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>
#include <system_error>

#include "gui/editor/gui_editor_paths.h"
#include "gui/interf/gui_interf_wxstr.h"

namespace {

bool IsDir(const std::string &Path) {
  std::error_code Err;
  return std::filesystem::is_directory(Path, Err);
}

}  // namespace

std::vector<std::string> vrk_CGuiEditorRecent::Load() const {
  std::vector<std::string> Dirs;
  if (Cfg == nullptr) return Dirs;
  // Each slot is judged by itself, so a missing, empty or stale one is passed over and later ones
  // still count: with 0 and 2 filled and 1 missing, two folders come back.
  for (int I = 0; I < MaxCnt; ++I) {
    wxString Dir;
    if (!Cfg->Read(wxString::Format("/Recent/Project%d", I), &Dir) || Dir.empty()) continue;
    std::string Path = Dir.utf8_string();
    if (IsDir(Path)) Dirs.push_back(Path);
  }
  return Dirs;
}

void vrk_CGuiEditorRecent::Add(const vrk_CUtilStr &Dir) {
  if (Cfg == nullptr || Dir.IsEmpty()) return;
  // The new folder takes the first place and the old ones follow without it: B, A, C with A added
  // becomes A, B, C. With eight others stored, the last one drops out.
  std::vector<std::string> Dirs{Dir.Std()};
  for (const std::string &Old : Load())
    if (Old != Dir.Std() && static_cast<int>(Dirs.size()) < MaxCnt) Dirs.push_back(Old);
  // Load has read the old entries by now. Deleting the group keeps slots beyond the end of a
  // shorter new list from surviving.
  Cfg->DeleteGroup("/Recent");
  for (size_t I = 0; I < Dirs.size(); ++I)
    Cfg->Write(wxString::Format("/Recent/Project%d", static_cast<int>(I)), wxString::FromUTF8(Dirs[I]));
  Cfg->Flush();
}

vrk_CUtilStr vrk_GuiEditorCopyDemo(const vrk_CUtilStr &Demo, const vrk_CUtilStr &Parent, vrk_CUtilStr &Error) {
  namespace fs = std::filesystem;
  std::error_code Err;
  if (!fs::is_directory(Demo.Std(), Err)) {
    Error = "the demo is not installed at \"" + Demo + "\"";
    return vrk_CUtilStr();
  }
  fs::path Target;
  // The first free name wins: with korvex_demo and korvex_demo_2 present, N stops at 3 and the
  // target is korvex_demo_3.
  for (int N = 1; N < 1000; ++N) {
    Target = fs::path(Parent.Std()) / (N == 1 ? std::string("korvex_demo") : "korvex_demo_" + std::to_string(N));
    if (!fs::exists(Target, Err)) break;
  }
  fs::copy(Demo.Std(), Target, fs::copy_options::recursive, Err);
  if (!Err) {
    // Installed files may be read-only; the copy is the person's to edit.
    for (const fs::directory_entry &E : fs::recursive_directory_iterator(Target, Err))
      fs::permissions(E.path(), fs::perms::owner_write, fs::perm_options::add, Err);
    if (!Err) return vrk_CUtilStr(Target.string());
  }
  // A code of its own, so that the clean-up does not overwrite Err, whose message still goes into
  // Error.
  std::error_code Ignored;
  fs::remove_all(Target, Ignored);
  Error = "the demo could not be copied to \"" + vrk_CUtilStr(Target.string()) + "\": " + vrk_CUtilStr(Err.message());
  return vrk_CUtilStr();
}

vrk_CUtilStr vrk_GuiEditorAskProject(wxWindow *Parent, vrk_CGuiEditorRecent &Recent) {
  // Starting above wxID_HIGHEST keeps these ids apart from the toolkit's stock ones, such as
  // wxID_CANCEL below.
  enum { IdOpenRecent = wxID_HIGHEST + 1, IdOpenFolder, IdCopyDemo };
  std::vector<std::string> Dirs = Recent.Load();
  wxDialog Dlg(Parent, wxID_ANY, "Korvex editor", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  Dlg.SetName("korvex_start");
  auto *Sizer = new wxBoxSizer(wxVERTICAL);
  Sizer->Add(new wxStaticText(&Dlg, wxID_ANY, Dirs.empty() ? "No recent projects." : "Recent projects:"), 0, wxALL, 10);
  wxListBox *List = new wxListBox(&Dlg, wxID_ANY, wxDefaultPosition, Dlg.FromDIP(wxSize(520, 180)));
  for (const std::string &Dir : Dirs) List->Append(wxString::FromUTF8(Dir));
  if (!Dirs.empty()) List->SetSelection(0);
  Sizer->Add(List, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto *Buttons = new wxBoxSizer(wxHORIZONTAL);
  auto *Open = new wxButton(&Dlg, IdOpenRecent, "&Open");
  Open->Enable(!Dirs.empty());
  Buttons->Add(Open, 0, wxRIGHT, 6);
  Buttons->Add(new wxButton(&Dlg, IdOpenFolder, "Open &folder..."), 0, wxRIGHT, 6);
  Buttons->Add(new wxButton(&Dlg, IdCopyDemo, "Copy the &demo..."), 0, wxRIGHT, 6);
  Buttons->AddStretchSpacer();
  Buttons->Add(new wxButton(&Dlg, wxID_CANCEL, "&Quit"));
  Sizer->Add(Buttons, 0, wxEXPAND | wxALL, 10);
  Dlg.SetSizerAndFit(Sizer);
  // Enter then opens the preselected project, the newest one whose folder still exists.
  if (!Dirs.empty()) Open->SetDefault();

  vrk_CUtilStr Chosen;
  // The lambdas and handlers capture these locals by reference, which works because ShowModal
  // returns before they go out of scope. An empty folder is ignored and the page stays open.
  auto Finish = [&](const vrk_CUtilStr &Dir) {
    if (Dir.IsEmpty()) return;
    Chosen = Dir;
    Dlg.EndModal(wxID_OK);
  };
  auto OpenSelected = [&] {
    int Sel = List->GetSelection();
    if (Sel != wxNOT_FOUND) Finish(vrk_GuiInterfEngStrOfWxStr(List->GetString(static_cast<unsigned>(Sel))));
  };
  Dlg.Bind(
      wxEVT_BUTTON, [&](wxCommandEvent &) { OpenSelected(); }, IdOpenRecent);
  List->Bind(wxEVT_LISTBOX_DCLICK, [&](wxCommandEvent &) { OpenSelected(); });
  Dlg.Bind(
      wxEVT_BUTTON,
      [&](wxCommandEvent &) {
        wxDirDialog Ask(&Dlg, "Open a project folder", wxString(), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (Ask.ShowModal() == wxID_OK) Finish(vrk_GuiInterfEngStrOfWxStr(Ask.GetPath()));
      },
      IdOpenFolder);
  Dlg.Bind(
      wxEVT_BUTTON,
      [&](wxCommandEvent &) {
        wxDirDialog Ask(&Dlg, "Where the copy of the demo goes", wxGetHomeDir(), wxDD_DEFAULT_STYLE);
        if (Ask.ShowModal() != wxID_OK) return;
        vrk_CUtilStr Error;
        vrk_CUtilStr Copy =
            vrk_GuiEditorCopyDemo(vrk_GuiEditorDemoDir(), vrk_GuiInterfEngStrOfWxStr(Ask.GetPath()), Error);
        if (Copy.IsEmpty()) {
          // The start page stays, with the reason.
          wxMessageBox(vrk_GuiInterfWxStrOfEngStr("Not copied: " + Error + "."), "Korvex editor", wxOK | wxICON_ERROR,
                       &Dlg);
          return;
        }
        Finish(Copy);
      },
      IdCopyDemo);
  // Quit carries wxID_CANCEL, which wxDialog handles itself, so it needs no handler above and ends
  // up here.
  if (Dlg.ShowModal() != wxID_OK) return vrk_CUtilStr();
  return Chosen;
}
