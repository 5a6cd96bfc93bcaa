// A file layer that refuses chosen paths the way a file or folder without
// permission does (EACCES), whoever runs the tests: root ignores file modes,
// so a test that made its failure with chmod would check nothing as root.
#pragma once

#include <cerrno>
#include <set>
#include <string>

#include "util/file/util_fileio.h"

class vrk_CTestFileIoDenied : public vrk_CUtilFileIo {
 public:
  // Every call naming Path (with or without a trailing '/') fails from now on.
  void Deny(std::string Path) { Denied.insert(Trim(std::move(Path))); }

  int Open(const char *Path, int Flags, mode_t Mode) override {
    return IsDenied(Path) ? -1 : vrk_CUtilFileIo::Open(Path, Flags, Mode);
  }
  DIR *Opendir(const char *Path) override { return IsDenied(Path) ? nullptr : vrk_CUtilFileIo::Opendir(Path); }
  int Unlink(const char *Path) override { return IsDenied(Path) ? -1 : vrk_CUtilFileIo::Unlink(Path); }
  int Rmdir(const char *Path) override { return IsDenied(Path) ? -1 : vrk_CUtilFileIo::Rmdir(Path); }
  int Rename(const char *OldPath, const char *NewPath) override {
    return IsDenied(OldPath) || IsDenied(NewPath) ? -1 : vrk_CUtilFileIo::Rename(OldPath, NewPath);
  }

 private:
  static std::string Trim(std::string Path) {
    while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
    return Path;
  }
  bool IsDenied(const char *Path) {
    if (Denied.count(Trim(Path != nullptr ? Path : "")) == 0) return false;
    errno = EACCES;
    return true;
  }

  std::set<std::string> Denied;
};
