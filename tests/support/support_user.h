// The scripted user: stands in for the person at the screen. Each test says
// beforehand what the person will answer; every menu and dialog is recorded,
// and a question nobody scripted fails the test instead of waiting.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gui/util/gui_util_user.h"

// One entry of a menu as the person saw it.
struct vrk_CTestMenuEntry {
  enum EKind { KindNormal, KindCheck, KindRadio, KindSeparator, KindSubMenu };
  int Id = 0;
  std::string Text;  // without mnemonics and accelerators
  EKind Kind = KindNormal;
  bool Checked = false;
  bool Enabled = true;
  bool HasBitmap = false;
  int BitmapWidth = 0;
  int BitmapHeight = 0;
  std::vector<vrk_CTestMenuEntry> SubEntries;
};

// One dialog as the person saw it.
struct vrk_CTestDlg {
  enum EKind { KindText, KindMsg };
  EKind Kind = KindMsg;
  std::string Title;
  std::string Text;   // the prompt of a text dialog, the message of a message dialog
  std::string Value;  // the text a text dialog started with
  long Style = 0;     // the buttons of a message dialog
};

// The entries of Menu, submenus included.
std::vector<vrk_CTestMenuEntry> vrk_TestMenuEntries(const wxMenu *Menu);
// The entry with that id anywhere in Entries (submenus included), or null.
const vrk_CTestMenuEntry *vrk_TestFindMenuEntry(const std::vector<vrk_CTestMenuEntry> &Entries, int Id);

// Installs itself for its lifetime and puts the earlier user back after.
class vrk_CTestUser : public vrk_CGuiUtilUser {
 public:
  vrk_CTestUser();
  vrk_CTestUser(const vrk_CTestUser &) = delete;
  vrk_CTestUser &operator=(const vrk_CTestUser &) = delete;
  // Fails the test for answers nobody asked for.
  ~vrk_CTestUser() override;

  // The answers, in the order the questions will come. A menu answer must
  // name an enabled command entry of the menu; a message answer a button the
  // dialog shows.
  void ChooseId(int CmdId);
  void ChooseText(const std::string &Text);
  void ChooseNone();
  void AnswerTextOk(const std::string &Text);
  void AnswerTextCancel();
  void AnswerMsg(int ButtonId);
  // Runs Meanwhile inside the next dialog, before it is answered, as the
  // event loop runs the file watcher, idle handlers and timers while a
  // dialog is open.
  void WhileNextDlgIsOpen(std::function<void()> Meanwhile);

  // What the person was shown, in order.
  const std::vector<std::vector<vrk_CTestMenuEntry>> &GetMenus() const { return Menus; }
  const std::vector<vrk_CTestDlg> &GetDlgs() const { return Dlgs; }
  // Fails the test for every answer still waiting, then drops them.
  void ExpectAllAnswered();

  int UserPopupMenu(wxWindow *Parent, wxMenu *Menu, const wxPoint &Pos) override;
  bool UserTextDlg(wxWindow *Parent, wxString &Text, const wxString &Title, const wxString &Prompt) override;
  int UserMsgDlg(wxWindow *Parent, const wxString &Title, const wxString &Text, long Style) override;

 private:
  struct Answer {
    enum EKind { KindMenuId, KindMenuText, KindMenuNone, KindTextOk, KindTextCancel, KindMsg };
    EKind Kind;
    int Id = 0;
    std::string Text;
  };
  enum EQuestion { QuestionMenu, QuestionText, QuestionMsg };
  // The next answer when it is of a kind the question takes; fails the test
  // otherwise. False: answer the question neutrally.
  bool TakeAnswer(Answer &Out, EQuestion Question, const std::string &What);

  // Runs what waits for the dialog being shown, once.
  void RunMeanwhile();

  std::deque<Answer> Answers;
  std::function<void()> Meanwhile;
  std::vector<std::vector<vrk_CTestMenuEntry>> Menus;
  std::vector<vrk_CTestDlg> Dlgs;
  vrk_CGuiUtilUser *Prev;
};
