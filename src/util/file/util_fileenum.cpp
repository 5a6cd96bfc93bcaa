#include "util/file/util_fileenum.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "util/file/util_fileio.h"
#include "util/file/util_filesystem.h"
#include "util/file/util_wildcard.h"
#include "util/msg/util_msg.h"

namespace {
struct Walker {
  vrk_CUtilMsgHandler *Handler;
  const vrk_CUtilStr &Info;
  vrk_CUtilArray<vrk_CUtilStr> &Names;
  const vrk_CUtilWildcard &Wild;
  int Flags;
  bool Ok = true;

  void ReportDir(const vrk_CUtilStr &Dir, int Err) {
    Ok = false;
    vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "util/file/util_fileenum.read_failed",
                      "Reading the folder \"[1]\" failed: [2].", Info, {Dir, vrk_UtilFileErrText(Err)});
  }

  // Reads the names of Dir (ending in '/', or "" for the current folder).
  void ReadNames(const vrk_CUtilStr &Dir, std::vector<std::string> &Entries, std::vector<unsigned char> &Types) {
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    DIR *D = Io->Opendir(Dir.IsEmpty() ? "." : Dir.GetCStr());
    if (D == nullptr) {
      ReportDir(Dir, errno);
      return;
    }
    for (;;) {
      errno = 0;
      dirent *E = Io->Readdir(D);
      if (E == nullptr) {
        // What was read before the failure is still listed.
        if (errno != 0) ReportDir(Dir, errno);
        break;
      }
      if (std::strcmp(E->d_name, ".") == 0 || std::strcmp(E->d_name, "..") == 0) continue;
      Entries.emplace_back(E->d_name);
      Types.push_back(E->d_type);
    }
    Io->Closedir(D);
  }

  using FolderId = std::pair<dev_t, ino_t>;
  // The folders that hold Dir (Dir itself and every ancestor), by device and
  // inode: a link to one of them loops.
  static void ReadHolders(const vrk_CUtilStr &Dir, std::vector<FolderId> &Holders) {
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    vrk_CUtilStr Up = Dir.IsEmpty() ? vrk_CUtilStr("./") : Dir;
    struct stat St;
    // ".." of the root is the root: the walk ends there (or where stat fails).
    for (int Depth = 0; Depth < 4096 && Io->Stat(Up.GetCStr(), &St) == 0; ++Depth) {
      FolderId Id(St.st_dev, St.st_ino);
      if (!Holders.empty() && Holders.back() == Id) break;
      Holders.push_back(Id);
      Up = Up + "../";
    }
  }

  void Walk(const vrk_CUtilStr &Dir) {
    std::vector<std::string> Entries;
    std::vector<unsigned char> Types;
    ReadNames(Dir, Entries, Types);
    std::vector<std::size_t> Order(Entries.size());
    for (std::size_t I = 0; I < Order.size(); ++I) Order[I] = I;
    // std::string compares as unsigned bytes, the engine's order.
    std::sort(Order.begin(), Order.end(), [&](std::size_t A, std::size_t B) { return Entries[A] < Entries[B]; });
    vrk_CUtilFileIo *Io = vrk_UtilFileIoGet();
    // Read once per folder, and only when it has a link to a folder.
    std::vector<FolderId> Holders;
    bool HoldersRead = false;
    for (std::size_t Idx : Order) {
      vrk_CUtilStr Name(Entries[Idx]);
      vrk_CUtilStr Full = Dir + Name;
      unsigned char Type = Types[Idx];
      bool IsLink = Type == DT_LNK;
      bool IsDir = Type == DT_DIR;
      struct stat St;
      if (Type == DT_UNKNOWN) {
        // Some file systems leave the type to stat.
        if (Io->Lstat(Full.GetCStr(), &St) != 0) continue;  // gone meanwhile
        IsLink = S_ISLNK(St.st_mode);
        IsDir = S_ISDIR(St.st_mode);
      }
      if (IsLink) {
        bool Resolves = Io->Stat(Full.GetCStr(), &St) == 0;
        IsDir = Resolves && S_ISDIR(St.st_mode);
        if ((Flags & vrk_CUtilFileEnum::FlagSkipBadLinks) != 0) {
          if (!Resolves) continue;
          if (IsDir && !HoldersRead) {
            ReadHolders(Dir, Holders);
            HoldersRead = true;
          }
          if (IsDir && std::find(Holders.begin(), Holders.end(), FolderId(St.st_dev, St.st_ino)) != Holders.end())
            continue;
        }
      }
      if ((Flags & (IsDir ? vrk_CUtilFileEnum::FlagDirs : vrk_CUtilFileEnum::FlagFiles)) != 0 &&
          Wild.IsMatchingName(Name))
        Names.InsertBack(IsDir ? Full + "/" : Full);
      if (IsDir && !IsLink && (Flags & vrk_CUtilFileEnum::FlagDescend) != 0) Walk(Full + "/");
    }
  }
};
}  // namespace

bool vrk_CUtilFileEnum::FileEnum(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Info,
                                 vrk_CUtilArray<vrk_CUtilStr> &Names, const vrk_CUtilStr &Pattern, int Flags) {
  vrk_CUtilWildcard Wild;
  if (!Wild.Define(Handler, Info, vrk_CUtilFilesystem::GetName(Pattern))) return false;
  if (Wild.IsEmpty() || (Flags & (FlagFiles | FlagDirs)) == 0) return true;
  Walker W{Handler, Info, Names, Wild, Flags};
  W.Walk(vrk_CUtilFilesystem::GetDir(Pattern));
  return W.Ok;
}
