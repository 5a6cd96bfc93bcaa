// The editor's host configuration: one chunk file in the text form that
// names the modules to load, the resource texts, the extern chunks and
// fields, the icons, the root nodes, the launch templates, the build rules
// and the running game's folder (docs/editor.md lists every key).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/file/util_wildcard.h"
#include "util/ptr/util_ptr.h"
#include "util/snk/util_snkchunk.h"
#include "util/str/util_str.h"

class vrk_CUtilMsgHandler;

// Creates the folder Dir and those above it that are missing; false when
// one could not be made (reported).
bool vrk_GuiEditorMakeDirs(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Dir);

// The absolute, normalised form of Path taken from the folder Base, without
// a trailing '/'.
vrk_CUtilStr vrk_GuiEditorAbsPath(const vrk_CUtilStr &Base, const vrk_CUtilStr &Path);

// Fills the placeholders "$(name)" of Templ with Vars in one pass, so a value
// that itself holds "$(...)" stays as it is; "$$" stands for one "$", and a
// "$" before anything else is kept. False, with the offending name in Bad
// (or the rest of the text for an unclosed "$("), when a placeholder is not
// in Vars.
bool vrk_GuiEditorFillPlaceholders(vrk_CUtilStr &Out, vrk_CUtilStr &Bad, const vrk_CUtilStr &Templ,
                                   const std::map<std::string, vrk_CUtilStr> &Vars);

// The placeholders of a launch template and of a target path.
extern const char *const vrk_GuiEditorLaunchVars[];
extern const char *const vrk_GuiEditorTargetVars[];

struct vrk_CGuiEditorModuleCfg {
  vrk_CUtilStr Info;  // the place of its chunk
  vrk_CUtilStr Name;  // the file is lib<Name>.so
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
};

struct vrk_CGuiEditorRootCfg {
  vrk_CUtilStr Info;
  vrk_CUtilStr Ident;
  vrk_CUtilStr Path;  // relative to the project folder; "" is the folder itself
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
};

struct vrk_CGuiEditorLaunchTempl {
  vrk_CUtilStr Info;
  std::vector<vrk_CUtilStr> Args;  // the program first
};

struct vrk_CGuiEditorTargetRule {
  vrk_CUtilStr Info;
  vrk_CUtilStr Name;
  vrk_CUtilWildcard Source;  // matched against the path relative to the project folder
  vrk_CUtilStr Target;       // with placeholders; relative to the project folder
  int Format = 0;
};

struct vrk_CGuiEditorIconCfg {
  vrk_CUtilStr Info;
  vrk_CUtilStr Path;  // absolute
};

class vrk_CGuiEditorCfg {
 public:
  // Reads the file at Path. Any problem (unreadable, broken, an unknown or
  // repeated key, a value of the wrong type) is one error with its place;
  // the answer is false when there was any.
  bool Read(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &Path);

  vrk_CUtilStr Path;  // absolute
  vrk_CUtilStr Dir;   // its folder, with a trailing '/'
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Root;

  vrk_CUtilStr ModuleDir;  // absolute; "" for the build's library folder
  std::vector<vrk_CGuiEditorModuleCfg> Modules;
  std::map<std::string, vrk_CUtilStr> Texts;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Extern;  // never null after Read
  std::map<std::string, vrk_CGuiEditorIconCfg> Icons;
  std::vector<vrk_CGuiEditorRootCfg> Roots;
  bool AutoUpdate = false;
  std::map<std::string, vrk_CGuiEditorLaunchTempl> Launch;
  std::vector<vrk_CGuiEditorTargetRule> Targets;
  vrk_CUtilStr GameDir;  // relative to the project folder unless absolute; "" for none
  vrk_CUtilStr GameDirInfo;

 private:
  void ReadModules(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field);
  void ReadTexts(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk);
  void ReadIcons(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk);
  void ReadRoots(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field);
  void ReadLaunch(vrk_CUtilMsgHandler *Handler, vrk_CUtilSnkChunk *Chunk);
  void ReadTargets(vrk_CUtilMsgHandler *Handler, const vrk_CUtilSnkField *Field);
};
