// An editor on a page of the host's editor book. The page is the editor: it
// lives as long as the page does, destroying the page destroys it, and weak
// references to it read null from the moment it leaves the book.
//
// The host closes a page by calling its Close(): with pending changes the
// page asks the person (Yes applies or saves them, No drops them, Cancel
// vetoes the close), then leaves the book and is destroyed.
//
// Pending changes are in no file, so DepResetDirty (a file saved or dropped)
// leaves them: only the person's answer, applying, reverting or saving ends
// them.
#pragma once

#include <wx/panel.h>

#include "gui/interf/gui_interf_dep.h"
#include "gui/interf/gui_interf_env.h"
#include "gui/interf/gui_interf_ilk.h"
#include "util/ptr/util_eye.h"

class wxBookCtrlBase;
class wxCloseEvent;

class vrk_CGuiStdIlkPage : public wxPanel, public vrk_CGuiInterfDep {
 public:
  // Ask the person about pending changes: Yes applies or saves them, No
  // drops them, Cancel answers false.
  bool DepWantLeave() override;
  bool DepWantClose() override;
  // Asks the same, then leaves the book unless the person cancelled.
  void DepClose() override;
  // Brings the page to the front and tells the owner.
  void DepActivate() override;
  void DepMenuCmd(int CmdId) override;
  void DepSetOwn(vrk_CGuiInterfOwn *Own) override;
  void DepRefresh() override;
  // True while there are pending changes.
  bool DepIsDirty() override;

 protected:
  vrk_CGuiStdIlkPage(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book, const wxString &Name);
  ~vrk_CGuiStdIlkPage() override;

  // Adds the page to the book and shows it; the maker calls it once the
  // page's controls are there.
  void AddToBook(wxBookCtrlBase *Book);
  // Keeps the pending changes; false when that failed (reported).
  virtual bool CommitPending() = 0;
  virtual void DropPending() = 0;
  // The page's text, without the modified mark.
  virtual vrk_CUtilStr CalcLabel() = 0;
  virtual void GetAskTexts(vrk_CUtilStr &Title, vrk_CUtilStr &Text) = 0;

  // Notes whether there are pending changes; a change of state updates the
  // page's text and tells the owner (OwnRefresh), so its label follows.
  void SetDirty(bool NewDirty);
  void UpdateLabel();
  void BringToFront();
  // The question about pending changes; true: the caller may go on. When
  // the page is about to go, No only forgets the changes. Without MayCancel
  // the person applies or drops (Yes, No), and the answer is always true.
  bool AskPending(bool Closing, bool MayCancel = true);
  vrk_CUtilMsgHandler *GetMsgHandler() const;

  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> OwnRef;

 private:
  void OnCloseWindow(wxCloseEvent &Event);
  // Leaves the book now and is destroyed once the toolkit is back in its
  // loop, so a caller up the stack (a handler of this very page) never runs
  // on a destroyed window.
  void LeaveBook();
  wxBookCtrlBase *GetBook() const;

  bool Dirty = false;
  bool Leaving = false;
};

// The kind of an editor that is a page: it takes no keys, and makes a new
// editor on a new page of the host's editor book (none without a book).
// The chunk editor and the text editor are kinds of this one, told apart
// by how they open.
class vrk_CGuiStdIlkPageIlk : public vrk_CGuiInterfIlk {
 public:
  using OpenFunc = vrk_CGuiStdIlkPage *(*)(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book);
  static vrk_CGuiStdIlkPageIlk *Create(OpenFunc Open);
  void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  vrk_CGuiInterfDep *IlkCreateEditor() override;

 private:
  explicit vrk_CGuiStdIlkPageIlk(OpenFunc InOpen) : Open(InOpen) {}
  ~vrk_CGuiStdIlkPageIlk() override;

  OpenFunc Open;
  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> EnvRef;
};
