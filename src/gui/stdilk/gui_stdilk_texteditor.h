// "ilk_texteditor" (a page kind, vrk_CGuiStdIlkPageIlk, that opens this
// editor): shows a text file on a page of the host's editor book, in a
// styled text control named "text" (line numbers, the current line marked,
// undo and redo), and saves it (Ctrl+S on the page,
// or the host's save walk). Ctrl+F opens the find bar under the text: the
// control "find", Enter and F3 find the next match, Shift+Enter and
// Shift+F3 the one before, Escape closes the bar; "find:result" says when
// there is no match.
#pragma once

#include "gui/interf/gui_interf_ilk.h"
#include "gui/stdilk/gui_stdilk_page.h"
#include "util/file/util_filestate.h"

class wxKeyEvent;
class wxPanel;
class wxStaticText;
class wxStyledTextCtrl;
class wxTextCtrl;

class vrk_CGuiStdIlkTextEditor final : public vrk_CGuiStdIlkPage {
 public:
  // Larger files are refused: the control is no place for them.
  static constexpr long long MaxFileSize = 16ll << 20;

  static vrk_CGuiStdIlkTextEditor *Open(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book);

  // Saves when there are unsaved edits; false when saving failed.
  bool DepSaveDirty() override;
  // The first path opens the file. A later one is the file's new name after
  // a rename: unsaved edits stay, a clean editor reads the file again.
  void DepSetPath(const vrk_CUtilStr &NewPath) override;
  // Puts the caret at the line and column when the place is in this file.
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  // A clean editor reads its file again when it changed outside.
  bool DepExtChanged(const vrk_CUtilStr &ChangedPath) override;

 private:
  vrk_CGuiStdIlkTextEditor(vrk_CGuiInterfEnv *Env, wxBookCtrlBase *Book);
  ~vrk_CGuiStdIlkTextEditor() override;

  bool CommitPending() override;
  void DropPending() override;
  vrk_CUtilStr CalcLabel() override;
  void GetAskTexts(vrk_CUtilStr &Title, vrk_CUtilStr &Text) override;

  // Reads the file into the control. A file that cannot be read, or is not
  // UTF-8 text, is reported and leaves the control empty and read-only, so
  // nothing can ever be saved over it.
  void Load();
  bool Save();
  void OnCharHook(wxKeyEvent &Event);
  // The text's modified state follows its undo history: undoing back to
  // the saved text leaves nothing unsaved.
  void OnModifiedChange(bool Modified);
  void ShowFind();
  void HideFind();
  // Selects the next (or previous) match of the find text, round the end.
  bool FindNext(bool Forward);
  void UpdateMarginWidth();

  wxStyledTextCtrl *Text = nullptr;
  wxPanel *FindBar = nullptr;
  wxTextCtrl *FindText = nullptr;
  wxStaticText *FindResult = nullptr;
  vrk_CUtilStr Path;
  bool Loaded = false;
  bool Opened = false;
  // The file as last read or saved, and whether another program changed it
  // since while the page has unsaved edits.
  vrk_CUtilFileState DiskState;
  bool ChangedOnDisk = false;
  bool Loading = false;
};
