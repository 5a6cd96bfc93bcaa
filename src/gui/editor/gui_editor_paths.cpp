/*
 * Derives every location from one prefix: the folder above the running program's, or the one set
 * in its place. The prefix is worked out again on each call and nothing is cached, so a newly set
 * one takes effect with the next path asked for. The subfolders below it are fixed at compile time
 * by three macros.
 */
#include "gui/editor/gui_editor_paths.h"

#include <filesystem>
#include <string>
#include <system_error>

#ifndef KORVEX_EDITOR_MODULE_SUBDIR
#error "KORVEX_EDITOR_MODULE_SUBDIR names the modules' folder below the prefix"
#endif
#ifndef KORVEX_EDITOR_DATA_SUBDIR
#error "KORVEX_EDITOR_DATA_SUBDIR names the data folder below the prefix"
#endif
#ifndef KORVEX_EDITOR_DOC_SUBDIR
#error "KORVEX_EDITOR_DOC_SUBDIR names the documentation's folder below the prefix"
#endif

namespace {

// Local to the function, so it exists from its first use; empty means that no override is set.
std::string &PrefixOverride() {
  static std::string Prefix;
  return Prefix;
}

// The overload with an error code does not throw: a failed look-up counts as no folder.
bool IsDir(const std::string &Path) {
  std::error_code Err;
  return std::filesystem::is_directory(Path, Err);
}

}  // namespace

vrk_CUtilStr vrk_GuiEditorExeDir() {
  std::error_code Err;
  std::filesystem::path Exe = std::filesystem::read_symlink("/proc/self/exe", Err);
  if (Err || Exe.empty()) return vrk_CUtilStr();
  return vrk_CUtilStr(Exe.parent_path().string());
}

vrk_CUtilStr vrk_GuiEditorPrefix() {
  if (!PrefixOverride().empty()) return vrk_CUtilStr(PrefixOverride());
  std::string Exe = vrk_GuiEditorExeDir().Std();
  if (Exe.empty()) return vrk_CUtilStr();
  // With the program at /opt/k/bin/ed, the folder is /opt/k/bin and the prefix /opt/k.
  return vrk_CUtilStr(std::filesystem::path(Exe).parent_path().string());
}

void vrk_GuiEditorSetPrefix(const vrk_CUtilStr &Prefix) { PrefixOverride() = Prefix.Std(); }

vrk_CUtilStr vrk_GuiEditorDataDir() { return vrk_GuiEditorPrefix() + "/" KORVEX_EDITOR_DATA_SUBDIR; }

vrk_CUtilStr vrk_GuiEditorModuleDir() {
  vrk_CUtilStr Own = vrk_GuiEditorPrefix() + "/" KORVEX_EDITOR_MODULE_SUBDIR;
  if (IsDir(Own.Std())) return Own;
  return vrk_GuiEditorPrefix() + "/lib";
}

vrk_CUtilStr vrk_GuiEditorDefaultCfgPath() { return vrk_GuiEditorDataDir() + "/korvex.cfg"; }

vrk_CUtilStr vrk_GuiEditorDemoDir() { return vrk_GuiEditorDataDir() + "/demo"; }

vrk_CUtilStr vrk_GuiEditorDocPath() { return vrk_GuiEditorPrefix() + "/" KORVEX_EDITOR_DOC_SUBDIR "/editor.md"; }
