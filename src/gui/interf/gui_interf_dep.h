// The dependent and owner interfaces: what the host and the owners call on a
// node (or an editor), and what a dependent calls on its owner.
//
// The base implementations are the host's: a "may I" query answers true,
// "is it dirty" false, a look-up null, an action does nothing.
#pragma once

#include "sys/sys_api.h"
#include "util/cont/util_array.h"
#include "util/cont/util_set.h"
#include "util/ptr/util_eye.h"
#include "util/ptr/util_ptr.h"
#include "util/str/util_str.h"

class wxMenu;
class wxPoint;
class vrk_CUtilSnkChunk;
class vrk_CUtilSnkHistory;

VRK_API_BEGIN

class vrk_CGuiInterfOwn;
class vrk_CGuiInterfIlk;

// What the host and an owner call on a dependent: a node of the tree, or an
// editor that a node opened. Every call runs on the toolkit's thread and may
// run the event loop (a question, a busy cursor): afterwards the caller finds
// its objects again by what they are.
class vrk_CGuiInterfDep : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfDep() override;

  // Somebody else is about to change the data the dependent shows: it ends
  // its own modifying (an open editor applies or drops its pending edits).
  // True: the caller may go ahead; false: the caller leaves the data alone.
  [[nodiscard]] virtual bool DepPreventModify();
  // Reads the dependent's data again and updates what it shows.
  virtual void DepRefresh();
  // May the person leave this dependent (switch to another editor)? A
  // dependent with unapplied edits asks; false: it stays where it is.
  [[nodiscard]] virtual bool DepWantLeave();
  // May it be closed? A dependent with unsaved or unapplied data asks the
  // person; false: nothing is closed. Asked before every DepClose that the
  // person caused.
  [[nodiscard]] virtual bool DepWantClose();
  // Drops loaded data, child items and the open editor, without a question;
  // the dependent stays usable (a later command loads again).
  virtual void DepClose();
  // Saves the dependent's data if it is modified. False: a save failed
  // (reported); true also when nothing needed saving.
  [[nodiscard]] virtual bool DepSaveDirty();
  // Hands modifications not yet passed to the running game on to it. False:
  // that failed (reported).
  [[nodiscard]] virtual bool DepUpdateCurrent();
  // The person activated the dependent (its editor page came to the front).
  virtual void DepActivate();
  // Sets the owner; null detaches. The owner is held weakly: it may go first.
  virtual void DepSetOwn(vrk_CGuiInterfOwn *Own);
  // Sets the file-system path the dependent stands for (absolute).
  virtual void DepSetPath(const vrk_CUtilStr &Path);
  // The path DepSetPath gave; "" for a dependent that stands for no file or
  // folder (a chunk, an editor).
  virtual vrk_CUtilStr DepGetPath();
  // Sets the chunk the dependent stands for. The chunk is the owner's and
  // shared: the dependent keeps a counted reference, edits it in place and
  // reports each edit to its owner (OwnMakeDirty, OwnModified). Null clears.
  virtual void DepSetChunk(vrk_CUtilSnkChunk *Chunk);
  // Forgets the modified state (after a save or a reload), without a save.
  virtual void DepResetDirty();
  // True while the dependent holds modifications that no save wrote yet.
  virtual bool DepIsDirty();
  // If the context info ("path:line:col") points into this dependent, shows
  // that place (selects the item, opens or tells the editor) and answers
  // true; false: not this dependent's.
  virtual bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo);
  // The file or folder at Path was changed by another program. True: the
  // dependent took it into account (read it again, or marked it changed).
  virtual bool DepExtChanged(const vrk_CUtilStr &Path);
  // Appends the names of the chunks this dependent can give by reference.
  virtual void DepGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List);
  // The chunk of that name that this dependent gives by reference, or null.
  // The chunk is shared, not a copy.
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> DepGetRefChunk(const vrk_CUtilStr &Name);
  // Builds the dependent's context menu (its owner's entries first), pops it
  // up at Pos of the tree window and carries out the chosen command.
  virtual void DepCtxMenu(const wxPoint &Pos);
  // Appends to Menu the entries that this dependent, as an owner's
  // dependent, adds to menus of its own (the base adds none).
  virtual void DepOwnMenuItems(wxMenu *Menu);
  // Carries out a command (gui_interf_cmd.h). An id the dependent does not
  // know goes on to its owner's OwnDepMenuCmd; an unknown id reaching the
  // top does nothing.
  virtual void DepMenuCmd(int CmdId);
  // Adds a text for each problem found in the dependent's configuration.
  virtual void DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems);
};

// What a dependent calls on its owner (a node whose child items, or whose
// editor, are its dependents). Dep is the dependent that asks; it may be
// null where the call is made for the owner itself.
class vrk_CGuiInterfOwn : public virtual vrk_CUtilEyeBase {
 public:
  ~vrk_CGuiInterfOwn() override;

  // Reads the owner's data again (a dependent changed it underneath).
  virtual void OwnRefresh();
  // May Dep modify its data now? False: it leaves the data alone (another
  // dependent is modifying it, or the person refused).
  virtual bool OwnWantModify(vrk_CGuiInterfDep *Dep);
  // Dep modified its data (applied an edit): the owner takes it in (labels,
  // the running game).
  virtual void OwnModified(vrk_CGuiInterfDep *Dep);
  // Marks the owner modified on Dep's behalf; the unsaved mark follows.
  virtual void OwnMakeDirty(vrk_CGuiInterfDep *Dep);
  // True while the owner holds modifications that no save wrote yet.
  virtual bool OwnIsDirty();
  // Saves the owner's data (a dependent's "Save"); failures are reported.
  virtual void OwnSave();
  // Dep was activated (its editor page came to the front).
  virtual void OwnActivate(vrk_CGuiInterfDep *Dep);
  // Appends the names of the chunks that Dep may refer to. BeforeDepOnly:
  // only those of the elements before Dep in this owner, and none from the
  // owners above; false: all of this owner's, then its owner's.
  virtual void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly);
  // A chunk that may be referred to, by name, or null. Shared, not a copy.
  virtual vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name);
  // Appends the owner's entries for Dep to Dep's context menu (before Dep's
  // own). Null Menu: nothing.
  virtual void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu);
  // Carries out a command of those entries, or one Dep did not know; an id
  // the owner does not know either goes on to its own owner.
  virtual void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId);
  // The kind of Dep, or null. A plain pointer: the owner (or the kind it
  // asks) keeps the kind alive.
  virtual vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep);
  // The label Dep's item (or editor page) shows. WithDesc: add the kind's
  // description in angle brackets even where the name is not empty.
  // WithMarks: add the state marks (modified, changed on disk). "" when the
  // owner does not know Dep.
  virtual vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks);
  // Where Dep records the changes it makes to the content, so that the
  // person can take them back: the history of the file the content belongs
  // to, or null (nothing is recorded). Borrowed; valid until the content is
  // replaced or closed, so ask again for each change.
  virtual vrk_CUtilSnkHistory *OwnGetHistory(vrk_CGuiInterfDep *Dep);
};

VRK_API_END
