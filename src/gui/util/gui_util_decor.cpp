/*
 * Builds the labels of tree items: a path is cut to its last component, made displayable, then
 * given the modified mark when dirty.
 */
#include "gui/util/gui_util_decor.h"

namespace {

constexpr const char *DirtyMark = " *";

// The last component of Path, or "" when Path has only slashes.
std::string_view LastComponent(std::string_view Path) {
  std::size_t End = Path.find_last_not_of('/');
  if (End == std::string_view::npos) return {};
  std::string_view Trimmed = Path.substr(0, End + 1);
  // For "a/b//" Trimmed is "a/b" and Slash is 1, which leaves "b".
  std::size_t Slash = Trimmed.rfind('/');
  return Slash == std::string_view::npos ? Trimmed : Trimmed.substr(Slash + 1);
}

}  // namespace

vrk_CUtilStr vrk_CGuiUtilDecor::CalcDirty(const vrk_CUtilStr &Label, bool Dirty) {
  if (!Dirty) return Label;
  return vrk_CUtilStrBuf(Label).Append(DirtyMark).GetStr();
}

vrk_CUtilStr vrk_CGuiUtilDecor::CalcPathName(vrk_CGuiInterfEnv *, const vrk_CUtilStr &Path, bool Dirty) {
  std::string_view Name = LastComponent(Path.View());
  return CalcDirty(CalcShown(Name.empty() ? Path : vrk_CUtilStr(Name)), Dirty);
}

vrk_CUtilStr vrk_CGuiUtilDecor::CalcShown(const vrk_CUtilStr &Name) {
  // Valid UTF-8 holding a literal "\x" is escaped too; otherwise it could look like another name's
  // escaped byte.
  if (vrk_CUtilStrUtil::IsValidUtf8(Name.View()) && Name.View().find("\\x") == std::string_view::npos) return Name;
  vrk_CUtilStrBuf Shown;
  vrk_CUtilStrLit::ExpandStr(Shown, Name, true, 0, 0);
  return Shown.GetStr();
}
