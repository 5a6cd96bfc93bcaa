// A host environment for the util tests: resource texts from a table, and
// icons drawn in a size per name, counting every load.
#pragma once

#include <wx/image.h>

#include <map>
#include <string>

#include "gui/interf/gui_interf_env.h"

class vrk_CTestGuiEnv : public vrk_CGuiInterfEnv {
 public:
  std::map<std::string, std::string> Texts;
  std::map<std::string, int> IconSizes;  // name -> width and height of its image
  std::map<std::string, int> LoadCnts;   // name -> loads asked for

  vrk_CUtilStr EnvGetText(const vrk_CUtilStr &Default, const vrk_CUtilStr &Key) override {
    auto It = Texts.find(Key.Std());
    return It != Texts.end() ? vrk_CUtilStr(It->second) : Default;
  }

  bool EnvLoadIcon(wxImage &Image, const vrk_CUtilStr &, const vrk_CUtilStr &IconName) override {
    ++LoadCnts[IconName.Std()];
    auto It = IconSizes.find(IconName.Std());
    if (It == IconSizes.end()) return false;
    Image = wxImage(It->second, It->second);
    return true;
  }
};
