// The running game as the editor shows it: for each resource name, the
// latest content handed to it and when, also written as one file per
// resource into the game folder, so a person sees an update arrive.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;

class vrk_CGuiEditorGame {
 public:
  struct Res {
    vrk_CUtilStr Name;
    vrk_CUtilStr Path;  // the file the content came from
    vrk_CUtilStr Text;  // the content in the text form
    int Seq = 0;        // counts every hand-over, of any resource
    std::time_t Time = 0;
    vrk_CUtilStr File;  // where it was written, or "" without a game folder
  };

  // The folder the resources are written into (created when missing); ""
  // writes nothing.
  void SetDir(const vrk_CUtilStr &Dir) { GameDir = Dir; }
  const vrk_CUtilStr &GetDir() const { return GameDir; }

  // Takes Chunk as the latest content of ResName, read from Path. A failed
  // write is reported; the panel shows the content either way.
  void Hand(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &ResName, const vrk_CUtilStr &Path,
            const vrk_CUtilSnkChunk *Chunk);

  const std::map<std::string, Res> &GetResources() const { return Resources; }
  // The resource of that name, or null.
  const Res *Find(const vrk_CUtilStr &ResName) const;
  // Called after every hand-over with the resource's name.
  void SetOnHand(std::function<void(const vrk_CUtilStr &)> Func) { OnHand = std::move(Func); }

  // The file name of a resource in the game folder: letters, digits, '_',
  // '-' and '.' stay, every other byte (and a leading '.') becomes "%XX",
  // so the name never holds a '/' and is never "." or ".."; the empty name
  // is "%". A very long name is cut and ends in "~" and a hash of the whole.
  static vrk_CUtilStr CalcFileName(const vrk_CUtilStr &ResName);

 private:
  vrk_CUtilStr GameDir;
  std::map<std::string, Res> Resources;
  int Seq = 0;
  std::function<void(const vrk_CUtilStr &)> OnHand;
};
