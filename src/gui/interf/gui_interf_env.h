// The host environment as nodes see it: messages, the supplier, resource
// texts, configuration, icons, launching, build targets, the running game
// and the chunk clipboard. The base implementations give nothing and do
// nothing; the editor's environment and the tests' fill them in.
#pragma once

#include "sys/sys_api.h"
#include "util/cont/util_array.h"
#include "util/ptr/util_eye.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class wxBookCtrlBase;
class wxImage;
class vrk_CUtilMsgHandler;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkField;
class vrk_CCompSuppl;
struct vrk_CUtilTextStreamPos;

VRK_API_BEGIN

class vrk_CGuiInterfEnv : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfEnv() override;

  // Where nodes report; may be null (then nothing is reported). Borrowed:
  // the environment keeps it.
  virtual vrk_CUtilMsgHandler *EnvGetMsgHandler();
  // The supplier of every component: the host's chain of module suppliers.
  // Borrowed; may be null.
  virtual vrk_CCompSuppl *EnvGetSuppl();
  // The text of a resource key, or Default when the host has none.
  virtual vrk_CUtilStr EnvGetText(const vrk_CUtilStr &Default, const vrk_CUtilStr &Key);
  // A chunk of the host's configuration by name, or null; Info is the
  // context of the request for messages.
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> EnvGetExternChunk(const vrk_CUtilStr &Info, const vrk_CUtilStr &Name);
  // A field of the host's configuration by identifier, or null.
  virtual vrk_CUtilPtr<vrk_CUtilSnkField> EnvGetExternField(const vrk_CUtilStr &Ident);
  // Loads the icon of that name into Image; false when there is none.
  virtual bool EnvLoadIcon(wxImage &Image, const vrk_CUtilStr &IconInfo, const vrk_CUtilStr &IconName);
  // Starts the program of a launch template on the file and place in Pos.
  virtual void EnvLaunchTempl(const vrk_CUtilStr &TemplInfo, const vrk_CUtilStr &Templ,
                              const vrk_CUtilTextStreamPos &Pos);
  // Shows the place of the configuration that a context info names.
  virtual void EnvShowCfg(const vrk_CUtilStr &CtxInfo);

  // Build targets: appends the targets that SourcePath is a source of.
  virtual void EnvCollectTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray, const vrk_CUtilStr &SourcePath);
  // Builds the targets, one after the other; failures are reported.
  virtual void EnvMakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray);
  // Hands a built target to the running game.
  virtual void EnvUpdateTarget(const vrk_CUtilStr &TargetPath);
  // Fills Path with the file that Target stands for.
  virtual void EnvGetTargetPath(vrk_CUtilStr &Path, const vrk_CUtilStr &Target);

  // The running game. True: every applied edit goes to it at once.
  virtual bool EnvIsAutoUpdate();
  // The name the game knows the file at Path by; "" when it has none.
  virtual vrk_CUtilStr EnvCalcCopyResName(const vrk_CUtilStr &Path);
  // Hands Chunk, the content of the file at Path, to the game under
  // CopyResName. Chunk is borrowed for the call.
  virtual void EnvUpdateCurrent(const vrk_CUtilStr &CopyResName, const vrk_CUtilStr &Path, vrk_CUtilSnkChunk *Chunk);

  // The chunk clipboard, shared by every list of the project.
  virtual void EnvClipboardClear();
  // Adds Chunk at the end (null: nothing). The caller passes a copy that it
  // will not change (the editor's clipboard copies once more).
  virtual void EnvClipboardAdd(vrk_CUtilSnkChunk *Chunk);
  // Appends the clipboard's chunks to Array, in order. A caller that changes
  // or inserts one copies it first.
  virtual void EnvClipboardGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array);

  // What a drag of list elements carries, apart from the clipboard: a drag
  // leaves what the person copied alone. The same contract as the
  // clipboard's; the host empties it before and after each drop.
  virtual void EnvDragClear();
  virtual void EnvDragAdd(vrk_CUtilSnkChunk *Chunk);
  virtual void EnvDragGet(vrk_CUtilPtrArray<vrk_CUtilSnkChunk> &Array);
  // The folder a dragged file is dropped on, while the host runs the drop
  // (vrk_GuiInterfCmdMoveToDropDir); "" otherwise.
  virtual vrk_CUtilStr EnvGetDropDir();

  // The host's area where editor components open, one page each; null when
  // the host has none. An editor that adds a page lives as long as its page.
  virtual wxBookCtrlBase *EnvGetEditorBook();

  // The folder Path is shown (its entries are items now): the host watches
  // it for changes made outside, and tells its nodes through DepExtChanged.
  // Asking again for a watched folder changes nothing. The base does nothing.
  virtual void EnvWatchDir(const vrk_CUtilStr &Path);
};

VRK_API_END
