// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

class vrk_CTestDir {
 public:
  vrk_CTestDir() {
    const char *Tmp = std::getenv("TMPDIR");
    std::string Templ = std::string(Tmp != nullptr && *Tmp != '\0' ? Tmp : "/tmp") + "/korvex_file_XXXXXX";
    if (::mkdtemp(Templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Root = Templ;
  }
  ~vrk_CTestDir() {
    // A test may leave a folder without permissions behind.
    std::error_code Ec;
    MakeWritable(Root);
    std::filesystem::remove_all(Root, Ec);
  }
  vrk_CTestDir(const vrk_CTestDir &) = delete;
  vrk_CTestDir &operator=(const vrk_CTestDir &) = delete;

  // The root, without a trailing '/'.
  const std::string &Get() const { return Root; }
  std::string operator/(const std::string &Rel) const { return Root + "/" + Rel; }

  void WriteFile(const std::string &Rel, const std::string &Content) const {
    std::ofstream Out(*this / Rel, std::ios::binary | std::ios::trunc);
    Out << Content;
    if (!Out) throw std::runtime_error("writing " + Rel + " failed");
  }
  std::string ReadFile(const std::string &Rel) const {
    std::ifstream In(*this / Rel, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
  }
  void MakeDir(const std::string &Rel) const { std::filesystem::create_directories(*this / Rel); }
  // Sorted names of the folder Rel ("" for the root), dot files included.
  std::vector<std::string> List(const std::string &Rel = "") const {
    std::vector<std::string> Names;
    for (const auto &E : std::filesystem::directory_iterator(Rel.empty() ? Root : *this / Rel))
      Names.push_back(E.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
  }
  unsigned GetMode(const std::string &Rel) const {
    struct stat St;
    if (::stat((*this / Rel).c_str(), &St) != 0) return ~0u;
    return St.st_mode & 07777;
  }

 private:
  static void MakeWritable(const std::filesystem::path &Dir) {
    std::error_code Ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(Dir, Ec))) return;
    ::chmod(Dir.c_str(), 0700);
    for (const auto &E : std::filesystem::directory_iterator(Dir, Ec)) MakeWritable(E.path());
  }

  std::string Root;
};
