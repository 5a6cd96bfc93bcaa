// Small configurable kinds, editors and a supplier for tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "comp/comp_suppl.h"
#include "gui/interf/gui_interf_ilk.h"
#include "gui/interf/gui_interf_node.h"
#include "util/snk/util_snkchunk.h"

// An editor: records what it is told, answers as the test says.
class vrk_CTestEditor : public vrk_CGuiInterfDep {
 public:
  bool PreventModify = true, WantLeave = true, WantClose = true, SaveDirty = true, UpdateCurrent = true;
  bool Dirty = false, ShowCtxInfo = false;
  // Runs while DepPreventModify or DepWantClose "asks the person", as the
  // event loop runs the watcher, idle handlers and timers inside a dialog.
  std::function<void()> WhileAsked;

  std::vector<std::string> Calls;  // "DepActivate", "DepSetPath /a/b", "DepSetChunk", "DepMenuCmd 8", ...
  vrk_CUtilEyePtr<vrk_CGuiInterfOwn> Own;
  std::string Path;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Chunk;
  int CountCalls(const std::string &Prefix) const;

  bool DepPreventModify() override;
  bool DepWantLeave() override;
  bool DepWantClose() override;
  void DepClose() override;
  bool DepSaveDirty() override;
  bool DepUpdateCurrent() override;
  void DepActivate() override;
  void DepSetOwn(vrk_CGuiInterfOwn *NewOwn) override;
  void DepSetPath(const vrk_CUtilStr &NewPath) override;
  void DepSetChunk(vrk_CUtilSnkChunk *NewChunk) override;
  void DepResetDirty() override;
  bool DepIsDirty() override;
  bool DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) override;
  void DepOwnMenuItems(wxMenu *Menu) override;
  void DepMenuCmd(int CmdId) override;
};

// The editors made by test kinds live here (the host's arrangement), until a
// test destroys one or the fixture clears them all.
std::vector<std::unique_ptr<vrk_CTestEditor>> &vrk_TestEditors();

// A plain kind: every answer is what the test sets. As a table of file kinds
// it hands out the first sub kind whose FilePat matches a file's name; as a
// list kind it gives an element the sub kind whose Ident the element's
// KindField names.
class vrk_CTestIlk : public vrk_CGuiInterfIlk {
 public:
  std::string Ident;  // how elements and tests name this kind
  std::string Desc, IconName, IconInfo;
  bool CanRename = true, FileSelectable = true, FileCreatable = true, ElemCreatable = true;
  std::string FilePat;  // fnmatch pattern of the file names this kind takes
  std::vector<vrk_CUtilPtr<vrk_CGuiInterfIlk>> SubIlks;
  // IlkCreateNode: the node NodeIdent from the environment's supplier,
  // configured with NodeParam (text form; "" for none).
  std::string NodeIdent, NodeParam;
  std::string DefaultFileName = "new.txt", NewFileContent;
  std::string NameField = "name", KindField = "kind";
  std::string NewChunk;  // IlkCreateChunk: this text form, "" for none
  bool MakesEditor = false;
  std::string SelfTestProblem;  // added by IlkSelfTest when not empty

  // Adds a sub kind (a plain one unless the test names another) and answers it.
  template <class T = vrk_CTestIlk>
  T *AddSub(const std::string &SubIdent, const std::string &SubDesc);

  void IlkInit(vrk_CGuiInterfEnv *NewEnv, vrk_CUtilSnkChunk *Param) override;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetFileIlk(const vrk_CUtilStr &Path) override;
  void IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array) override;
  vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetElemIlk(vrk_CUtilSnkChunk *Chunk) override;
  void IlkGetDesc(vrk_CUtilStr &Text) override;
  void IlkGetIcon(vrk_CUtilStr &Name, vrk_CUtilStr &Info) override;
  bool IlkCanRename() override;
  void IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *Chunk) override;
  void IlkSetName(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Name) override;
  vrk_CUtilPtr<vrk_CGuiInterfNode> IlkCreateNode() override;
  vrk_CGuiInterfDep *IlkCreateEditor() override;
  bool IlkIsFileSelectable() override;
  bool IlkIsFileCreatable() override;
  bool IlkCreateFile(const vrk_CUtilStr &Path) override;
  void IlkGetDefaultFileName(vrk_CUtilStr &Name) override;
  bool IlkIsElemCreatable() override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> IlkCreateChunk() override;
  void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

 protected:
  vrk_CUtilEyePtr<vrk_CGuiInterfEnv> Env;  // from IlkInit; nodes come from its supplier
};

// A kind that notes what it was asked, and answers as a plain kind.
class vrk_CTestRecIlk : public vrk_CTestIlk {
 public:
  int InitCalls = 0, SelfTestCalls = 0, CreateNodeCalls = 0;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> InitParam;  // the last IlkInit's parameter
  std::vector<std::string> CreatedFiles;      // every IlkCreateFile's path, made or not

  void IlkInit(vrk_CGuiInterfEnv *NewEnv, vrk_CUtilSnkChunk *Param) override;
  vrk_CUtilPtr<vrk_CGuiInterfNode> IlkCreateNode() override;
  bool IlkCreateFile(const vrk_CUtilStr &Path) override;
  void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;
};

// A kind that refuses to create a file: IlkCreateFile notes the path and
// fails without creating anything.
class vrk_CTestRefusingIlk : public vrk_CTestRecIlk {
 public:
  bool IlkCreateFile(const vrk_CUtilStr &Path) override;
};

// An owner: records what its dependents ask and answers as the test says.
class vrk_CTestOwn : public vrk_CGuiInterfOwn {
 public:
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;  // OwnGetDepIlk's answer
  bool WantModify = true;
  std::string Label = "owned";
  // OwnDepMenuItems appends one item with this id ("owner_item"); 0: none.
  int MenuItemId = 777;
  std::vector<std::string> Calls;  // "OwnDepMenuCmd 25", "OwnModified", ...
  std::vector<int> Cmds;           // the ids OwnDepMenuCmd received
  int CountCalls(const std::string &Prefix) const;

  void OwnRefresh() override;
  bool OwnWantModify(vrk_CGuiInterfDep *Dep) override;
  void OwnModified(vrk_CGuiInterfDep *Dep) override;
  void OwnMakeDirty(vrk_CGuiInterfDep *Dep) override;
  void OwnSave() override;
  void OwnActivate(vrk_CGuiInterfDep *Dep) override;
  void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;
  vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep) override;
  vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) override;
  // Noted ("OwnGetRefList", "OwnGetRefChunk <name>"); they list and find nothing.
  void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name) override;
};

// Makes a test kind (a plain one unless the test names another) allocated
// through the hooks.
template <class T = vrk_CTestIlk>
vrk_CUtilPtr<T> vrk_TestNewIlk(const std::string &Ident, const std::string &Desc) {
  vrk_CUtilPtr<T> Ilk(new ("tests/support/support_ilk", __LINE__) T);
  Ilk->Ident = Ident;
  Ilk->Desc = Desc;
  return Ilk;
}

template <class T>
T *vrk_CTestIlk::AddSub(const std::string &SubIdent, const std::string &SubDesc) {
  vrk_CUtilPtr<T> Sub = vrk_TestNewIlk<T>(SubIdent, SubDesc);
  SubIlks.push_back(Sub);
  return Sub.Get();
}

// A supplier of test components by identifier; it checks the version first,
// as suppliers do, and reports identifiers it does not know.
class vrk_CTestSuppl : public vrk_CCompSuppl {
 public:
  using Factory = std::function<vrk_CUtilPtr<vrk_CCompObj>()>;
  std::map<std::string, Factory> Factories;
  // Every request for Ident gives this same component.
  void Offer(const std::string &Ident, const vrk_CUtilPtr<vrk_CCompObj> &Obj);
  std::vector<std::string> Asked;  // identifiers asked for, in order

  vrk_CUtilPtr<vrk_CCompObj> SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                            const vrk_CUtilStr &Ident, const vrk_CUtilStr &Version) override;
};

vrk_CUtilPtr<vrk_CTestSuppl> vrk_TestNewSuppl();

// An owner that also answers references, and notes which dependent each of
// its kind, menu and reference calls names (a node that asks on another's
// behalf shows here).
class vrk_CTestRefOwn : public vrk_CTestOwn {
 public:
  std::vector<std::string> RefNames;         // added by OwnGetRefList
  vrk_CUtilPtr<vrk_CUtilSnkChunk> RefChunk;  // OwnGetRefChunk's answer
  std::vector<vrk_CGuiInterfDep *> Asking;   // the dependent of each such call, in order

  void OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) override;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> OwnGetRefChunk(const vrk_CUtilStr &Name) override;
  void OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu) override;
  void OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) override;
  vrk_CGuiInterfIlk *OwnGetDepIlk(vrk_CGuiInterfDep *Dep) override;
  vrk_CUtilStr OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) override;
};
