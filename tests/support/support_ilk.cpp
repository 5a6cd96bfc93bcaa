#include "support_ilk.h"

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <filesystem>
#include <fstream>

#include "gui/interf/gui_interf_env.h"
#include "support_env.h"
#include "sys/sys_version.h"

namespace {
constexpr const char *Src = "tests/support/support_ilk";
// Both sides of a request use this: IlkCreateNode asks for it and SupplCreateObj offers it.
constexpr const char *Version = vrk_SysCompVersion;

// Answers the last part of a path, ignoring trailing slashes: "/a/b//" gives "b" and "b" stays
// "b". The size check keeps "/" from being emptied in the loop, though its result is still "".
std::string BareName(const std::string &Path) {
  std::string P = Path;
  while (P.size() > 1 && P.back() == '/') P.pop_back();
  std::size_t Slash = P.find_last_of('/');
  return Slash == std::string::npos ? P : P.substr(Slash + 1);
}
}  // namespace

// Matches by prefix, so "DepSetPath" counts calls with any path, but "DepMenuCmd 2" also counts
// "DepMenuCmd 25". An empty prefix counts every call.
int vrk_CTestEditor::CountCalls(const std::string &Prefix) const {
  int N = 0;
  for (const std::string &C : Calls) N += C.compare(0, Prefix.size(), Prefix) == 0;
  return N;
}

bool vrk_CTestEditor::DepPreventModify() {
  Calls.push_back("DepPreventModify");
  // Runs before the answer is read, so the callback can still change PreventModify, and it finds
  // this call already noted.
  if (WhileAsked) WhileAsked();
  return PreventModify;
}
bool vrk_CTestEditor::DepWantLeave() {
  Calls.push_back("DepWantLeave");
  return WantLeave;
}
bool vrk_CTestEditor::DepWantClose() {
  Calls.push_back("DepWantClose");
  if (WhileAsked) WhileAsked();
  return WantClose;
}
void vrk_CTestEditor::DepClose() { Calls.push_back("DepClose"); }
// Leaves Dirty as it is, even when the answer is true; DepResetDirty is what clears it.
bool vrk_CTestEditor::DepSaveDirty() {
  Calls.push_back("DepSaveDirty");
  return SaveDirty;
}
bool vrk_CTestEditor::DepUpdateCurrent() {
  Calls.push_back("DepUpdateCurrent");
  return UpdateCurrent;
}
void vrk_CTestEditor::DepActivate() { Calls.push_back("DepActivate"); }
void vrk_CTestEditor::DepSetOwn(vrk_CGuiInterfOwn *NewOwn) {
  Calls.push_back("DepSetOwn");
  Own.Attach(NewOwn);
}
void vrk_CTestEditor::DepSetPath(const vrk_CUtilStr &NewPath) {
  Calls.push_back("DepSetPath " + NewPath.Std());
  Path = NewPath.Std();
}
void vrk_CTestEditor::DepSetChunk(vrk_CUtilSnkChunk *NewChunk) {
  Calls.push_back("DepSetChunk");
  Chunk = NewChunk;
}
void vrk_CTestEditor::DepResetDirty() {
  Calls.push_back("DepResetDirty");
  Dirty = false;
}
// Adds nothing to Calls, so repeated polling does not disturb counts or the order of entries.
bool vrk_CTestEditor::DepIsDirty() { return Dirty; }
bool vrk_CTestEditor::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  Calls.push_back("DepShowCtxInfo " + CtxInfo.Std());
  return ShowCtxInfo;
}
void vrk_CTestEditor::DepOwnMenuItems(wxMenu * /*Menu*/) { Calls.push_back("DepOwnMenuItems"); }
void vrk_CTestEditor::DepMenuCmd(int CmdId) { Calls.push_back("DepMenuCmd " + std::to_string(CmdId)); }

// The list is built on first use and lasts until the program ends. Holding the editors by pointer
// keeps their addresses stable when the list grows.
std::vector<std::unique_ptr<vrk_CTestEditor>> &vrk_TestEditors() {
  static std::vector<std::unique_ptr<vrk_CTestEditor>> Editors;
  return Editors;
}

// Passes the environment down the whole tree of sub kinds, but gives them no parameter. A sub kind
// added after this call has to be initialised separately before it can create nodes.
void vrk_CTestIlk::IlkInit(vrk_CGuiInterfEnv *NewEnv, vrk_CUtilSnkChunk * /*Param*/) {
  Env.Attach(NewEnv);
  for (const auto &Sub : SubIlks)
    if (Sub) Sub->IlkInit(NewEnv, nullptr);
}

// Matches the bare name and not the folders, and the first match wins, so a specific pattern must
// come before "*". Null entries and sub kinds that are not test kinds are skipped by the cast.
vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CTestIlk::IlkGetFileIlk(const vrk_CUtilStr &Path) {
  std::string Name = BareName(Path.Std());
  for (const auto &Sub : SubIlks) {
    auto *Test = dynamic_cast<vrk_CTestIlk *>(Sub.Get());
    // fnmatch answers 0 for a match. With no flags, "*" also matches a name starting with a dot.
    if (Test != nullptr && fnmatch(Test->FilePat.c_str(), Name.c_str(), 0) == 0) return Sub;
  }
  return nullptr;
}

void vrk_CTestIlk::IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array) {
  for (const auto &Sub : SubIlks) Array.InsertBack(Sub);
}

// Compares the kind exactly, without patterns. A missing chunk, a missing field or an unknown kind
// gives null.
vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CTestIlk::IlkGetElemIlk(vrk_CUtilSnkChunk *Chunk) {
  if (Chunk == nullptr) return nullptr;
  const vrk_CUtilSnkField *Field = Chunk->FindField(KindField);
  if (Field == nullptr) return nullptr;
  std::string Kind(Field->GetStrViewAt(0));
  for (const auto &Sub : SubIlks) {
    auto *Test = dynamic_cast<vrk_CTestIlk *>(Sub.Get());
    if (Test != nullptr && Test->Ident == Kind) return Sub;
  }
  return nullptr;
}

void vrk_CTestIlk::IlkGetDesc(vrk_CUtilStr &Text) { Text = Desc; }

void vrk_CTestIlk::IlkGetIcon(vrk_CUtilStr &Name, vrk_CUtilStr &Info) {
  Name = IconName;
  Info = IconInfo;
}

bool vrk_CTestIlk::IlkCanRename() { return CanRename; }

void vrk_CTestIlk::IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *Chunk) {
  const vrk_CUtilSnkField *Field = Chunk != nullptr ? Chunk->FindField(NameField) : nullptr;
  // Assigned in every case, so the caller's old text does not survive when there is no name.
  Name = Field != nullptr ? Field->GetStrAt(0) : vrk_CUtilStr();
}

void vrk_CTestIlk::IlkSetName(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Name) {
  if (Chunk == nullptr) return;
  vrk_CUtilSnkField *Field = Chunk->FindField(NameField);
  if (Field == nullptr) Field = Chunk->AppendField(NameField);
  // A field without values has no index 0 to set, so the first value is appended. Otherwise just
  // the first value changes and later ones stay.
  if (Field->GetValCnt() == 0)
    Field->AppendStr(Name.View());
  else
    Field->SetStrAt(0, Name.View());
}

// Creates the node first and configures it afterwards. For Ident "dir" the node is initialised as
// "kind:dir", and its parameter text is read under the name "kind_dir.cfg". Without a NodeIdent or
// an environment, or when the supplier gives no such node, the answer is null.
vrk_CUtilPtr<vrk_CGuiInterfNode> vrk_CTestIlk::IlkCreateNode() {
  vrk_CGuiInterfEnv *E = Env.Get();
  if (NodeIdent.empty() || E == nullptr) return nullptr;
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node =
      vrk_CompSupplObjAs<vrk_CGuiInterfNode>(E->EnvGetMsgHandler(), "", E->EnvGetSuppl(), NodeIdent, Version);
  if (!Node) return nullptr;
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Param;
  if (!NodeParam.empty()) Param = vrk_TestReadChunk(NodeParam, "kind_" + Ident + ".cfg");
  Node->NodeInit("kind:" + Ident, E, Param.Get());
  return Node;
}

// The pointer is valid only while the editor's entry stays in vrk_TestEditors.
vrk_CGuiInterfDep *vrk_CTestIlk::IlkCreateEditor() {
  if (!MakesEditor) return nullptr;
  vrk_TestEditors().push_back(std::make_unique<vrk_CTestEditor>());
  return vrk_TestEditors().back().get();
}

bool vrk_CTestIlk::IlkIsFileSelectable() { return FileSelectable; }
bool vrk_CTestIlk::IlkIsFileCreatable() { return FileCreatable; }

bool vrk_CTestIlk::IlkCreateFile(const vrk_CUtilStr &Path) {
  std::error_code Ec;
  // Opening the stream would empty an existing file, so that case is refused first. The error code
  // form keeps a failed check from throwing.
  if (std::filesystem::exists(Path.Std(), Ec)) return false;
  std::ofstream Out(Path.Std(), std::ios::binary);
  Out << NewFileContent;
  // False when the file could not be opened, for example because its folder does not exist.
  return static_cast<bool>(Out);
}

void vrk_CTestIlk::IlkGetDefaultFileName(vrk_CUtilStr &Name) { Name = DefaultFileName; }
bool vrk_CTestIlk::IlkIsElemCreatable() { return ElemCreatable; }

// Reads the text anew on each call, so every new element starts from a chunk of its own.
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CTestIlk::IlkCreateChunk() {
  if (NewChunk.empty()) return nullptr;
  return vrk_TestReadChunk(NewChunk, "new_" + Ident + ".snk");
}

// Reports for this kind alone; sub kinds are not visited.
void vrk_CTestIlk::IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  if (!SelfTestProblem.empty()) Problems.DefineAt(SelfTestProblem);
}

void vrk_CTestRecIlk::IlkInit(vrk_CGuiInterfEnv *NewEnv, vrk_CUtilSnkChunk *Param) {
  ++InitCalls;
  // Kept here because the base method ignores the parameter.
  InitParam = Param;
  vrk_CTestIlk::IlkInit(NewEnv, Param);
}

vrk_CUtilPtr<vrk_CGuiInterfNode> vrk_CTestRecIlk::IlkCreateNode() {
  ++CreateNodeCalls;
  return vrk_CTestIlk::IlkCreateNode();
}

bool vrk_CTestRecIlk::IlkCreateFile(const vrk_CUtilStr &Path) {
  CreatedFiles.push_back(Path.Std());
  return vrk_CTestIlk::IlkCreateFile(Path);
}

void vrk_CTestRecIlk::IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  ++SelfTestCalls;
  vrk_CTestIlk::IlkSelfTest(Problems);
}

// Skips the recording base method, which would go on to create the file, and so has to note the
// path itself.
bool vrk_CTestRefusingIlk::IlkCreateFile(const vrk_CUtilStr &Path) {
  CreatedFiles.push_back(Path.Std());
  return false;
}

// The factory's copy of the pointer keeps the component alive, and state left in it by one request
// is seen by the next. Offering the same identifier again replaces the earlier one. For a new
// component on each request, put a factory into Factories directly.
void vrk_CTestSuppl::Offer(const std::string &Ident, const vrk_CUtilPtr<vrk_CCompObj> &Obj) {
  Factories[Ident] = [Obj] { return Obj; };
}

// A request with an unsuitable version ends before it is noted, so Asked lacks it. An unknown
// identifier is noted first and then reported.
vrk_CUtilPtr<vrk_CCompObj> vrk_CTestSuppl::SupplCreateObj(vrk_CUtilMsgHandler *MsgHandler, const vrk_CUtilStr &Info,
                                                          const vrk_CUtilStr &Ident, const vrk_CUtilStr &Ver) {
  if (!vrk_CompSupplCheckVersion(MsgHandler, Info, Ident, Version, Ver)) return nullptr;
  Asked.push_back(Ident.Std());
  auto It = Factories.find(Ident.Std());
  if (It == Factories.end()) {
    vrk_CompSupplUnknownIdent(MsgHandler, Info, Ident);
    return nullptr;
  }
  return It->second();
}

vrk_CUtilPtr<vrk_CTestSuppl> vrk_TestNewSuppl() {
  return vrk_CUtilPtr<vrk_CTestSuppl>(new (Src, __LINE__) vrk_CTestSuppl);
}

int vrk_CTestOwn::CountCalls(const std::string &Prefix) const {
  int N = 0;
  for (const std::string &C : Calls) N += C.compare(0, Prefix.size(), Prefix) == 0;
  return N;
}

void vrk_CTestOwn::OwnRefresh() { Calls.push_back("OwnRefresh"); }
bool vrk_CTestOwn::OwnWantModify(vrk_CGuiInterfDep *) {
  Calls.push_back("OwnWantModify");
  return WantModify;
}
void vrk_CTestOwn::OwnModified(vrk_CGuiInterfDep *) { Calls.push_back("OwnModified"); }
void vrk_CTestOwn::OwnMakeDirty(vrk_CGuiInterfDep *) { Calls.push_back("OwnMakeDirty"); }
void vrk_CTestOwn::OwnSave() { Calls.push_back("OwnSave"); }
void vrk_CTestOwn::OwnActivate(vrk_CGuiInterfDep *) { Calls.push_back("OwnActivate"); }
// The call is noted even with MenuItemId 0, in which case the menu is not touched.
void vrk_CTestOwn::OwnDepMenuItems(vrk_CGuiInterfDep *, wxMenu *Menu) {
  Calls.push_back("OwnDepMenuItems");
  if (MenuItemId != 0) Menu->Append(MenuItemId, "owner_item");
}
void vrk_CTestOwn::OwnDepMenuCmd(vrk_CGuiInterfDep *, int CmdId) {
  Calls.push_back("OwnDepMenuCmd " + std::to_string(CmdId));
  Cmds.push_back(CmdId);
}
// Leaves the list as it came.
void vrk_CTestOwn::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &, vrk_CGuiInterfDep *, bool) {
  Calls.push_back("OwnGetRefList");
}
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CTestOwn::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  Calls.push_back("OwnGetRefChunk " + Name.Std());
  return nullptr;
}
// A plain pointer into what Ilk holds, so it must not outlive that; null while the test has set no
// kind.
vrk_CGuiInterfIlk *vrk_CTestOwn::OwnGetDepIlk(vrk_CGuiInterfDep *) {
  Calls.push_back("OwnGetDepIlk");
  return Ilk.Get();
}
vrk_CUtilStr vrk_CTestOwn::OwnGetDepLabel(vrk_CGuiInterfDep *, bool, bool) {
  Calls.push_back("OwnGetDepLabel");
  return Label;
}

// Does not call the base method, which would note the call twice. The flag is recorded as
// "OwnGetRefList 1" or "OwnGetRefList 0", yet has no effect on the names added.
void vrk_CTestRefOwn::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *Dep, bool BeforeDepOnly) {
  Calls.push_back(std::string("OwnGetRefList ") + (BeforeDepOnly ? "1" : "0"));
  Asking.push_back(Dep);
  for (const std::string &Name : RefNames) List.InsertBack(Name);
}
// Has no dependent to note, so Asking gains no entry, and its positions do not line up with those
// in Calls.
vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CTestRefOwn::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  Calls.push_back("OwnGetRefChunk " + Name.Std());
  return RefChunk;
}
void vrk_CTestRefOwn::OwnDepMenuItems(vrk_CGuiInterfDep *Dep, wxMenu *Menu) {
  // Asking holds plain pointers that do not keep dependents alive: compare them, but do not follow
  // them once an editor may be gone.
  Asking.push_back(Dep);
  vrk_CTestOwn::OwnDepMenuItems(Dep, Menu);
}
void vrk_CTestRefOwn::OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) {
  Asking.push_back(Dep);
  vrk_CTestOwn::OwnDepMenuCmd(Dep, CmdId);
}
vrk_CGuiInterfIlk *vrk_CTestRefOwn::OwnGetDepIlk(vrk_CGuiInterfDep *Dep) {
  Asking.push_back(Dep);
  return vrk_CTestOwn::OwnGetDepIlk(Dep);
}
// The two flags change neither the label nor what is recorded.
vrk_CUtilStr vrk_CTestRefOwn::OwnGetDepLabel(vrk_CGuiInterfDep *Dep, bool WithDesc, bool WithMarks) {
  Asking.push_back(Dep);
  return vrk_CTestOwn::OwnGetDepLabel(Dep, WithDesc, WithMarks);
}
