// The frame's panes below the editor area: the message pane, listing every
// report with its kind, and the running-game panel.
#pragma once

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <functional>

#include "util/str/util_str.h"

class wxTextCtrl;
class vrk_CGuiEditorMsgLog;
class vrk_CGuiEditorGame;

class vrk_CGuiEditorMsgPane : public wxListCtrl {
 public:
  enum { ColKind, ColPlace, ColText };

  // Log must outlive the pane. OnActivate gets the context info of an entry
  // the person activates (double click or Enter), when it has one.
  vrk_CGuiEditorMsgPane(wxWindow *Parent, const vrk_CGuiEditorMsgLog *Log,
                        std::function<void(const vrk_CUtilStr &)> OnActivate);

  // Shows the entries the log has now, scrolled to the last.
  void SyncWithLog();
  void SelectEntry(int Idx);
  // What activating entry Idx does; false when it has no context info.
  bool ActivateEntry(int Idx);

  static vrk_CUtilStr KindName(int Kind);

 protected:
  wxString OnGetItemText(long Item, long Col) const override;

 private:
  void OnItemActivated(wxListEvent &Event);

  const vrk_CGuiEditorMsgLog *Log;
  std::function<void(const vrk_CUtilStr &)> OnActivate;
};

class vrk_CGuiEditorGamePanel : public wxPanel {
 public:
  enum { ColRes, ColSeq, ColTime, ColFile };

  // Game must outlive the panel.
  vrk_CGuiEditorGamePanel(wxWindow *Parent, const vrk_CGuiEditorGame *Game);

  // Brings the row of ResName up to date, selects it and shows its content.
  void ShowRes(const vrk_CUtilStr &ResName);

  wxListCtrl *GetList() const { return List; }
  wxTextCtrl *GetContent() const { return Content; }

 private:
  void OnSelected(wxListEvent &Event);
  long FindRow(const vrk_CUtilStr &ResName) const;
  void ShowContentOf(long Row);

  const vrk_CGuiEditorGame *Game;
  wxListCtrl *List;
  wxTextCtrl *Content;
};
