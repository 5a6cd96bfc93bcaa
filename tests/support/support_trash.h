// The desktop's trash as tests script it: what is trashed moves into a
// holding folder of its own, or the trash refuses as a file system without
// one does. Every toolkit test program has one installed (support_wx.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "gui/util/gui_util_trash.h"

class vrk_CTestTrash : public vrk_CGuiUtilTrash {
 public:
  bool Refuse = false;               // answer "not supported" and move nothing
  std::vector<std::string> Trashed;  // the paths moved, in order

  explicit vrk_CTestTrash(std::string HoldingDir) : Holding(std::move(HoldingDir)) {}
  bool TrashMove(const vrk_CUtilStr &Path, vrk_CUtilStr &Why) override {
    if (Refuse) {
      Why = "Trashing on this file system is not supported";
      return false;
    }
    std::error_code Ec;
    std::filesystem::create_directories(Holding, Ec);
    std::filesystem::rename(Path.Std(), Holding + "/" + std::to_string(Trashed.size()), Ec);
    if (Ec) {
      Why = Ec.message();
      return false;
    }
    Trashed.push_back(Path.Std());
    return true;
  }

 private:
  std::string Holding;
};

// The test program's trash; there while the tests run. Reset (nothing
// trashed, not refusing) before every toolkit test.
vrk_CTestTrash &vrk_TestTrash();
