#include "gui/stdnode/gui_stdnode_dir.h"

#include <sys/stat.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <set>
#include <utility>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/interf/gui_interf_wxstr.h"
#include "gui/stdnode/gui_stdnode_ilkmenu.h"
#include "gui/util/gui_util_busy.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_stddlg.h"
#include "gui/util/gui_util_trash.h"
#include "util/cont/util_set.h"
#include "util/file/util_fileenum.h"
#include "util/file/util_fileio.h"
#include "util/file/util_filesystem.h"
#include "util/file/util_wildcard.h"
#include "util/launch/util_launch.h"
#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_dir";

using Fs = vrk_CUtilFilesystem;

void ReportProgress(vrk_CUtilMsgHandler *Handler, const char *Code, const char *Text, const vrk_CUtilStr &Arg) {
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindProgress, Code, Text, "", {Arg});
}

// A name as messages show it: what cannot be shown as it is, escaped.
vrk_CUtilStr ShownName(const vrk_CUtilStr &Name) {
  vrk_CUtilStrBuf Shown;
  vrk_CUtilStrLit::ExpandStr(Shown, Name, true, 0, 0);
  return Shown.GetStr();
}

// A name as the progress shows it.
wxString ShownText(const vrk_CUtilStr &Name) { return vrk_GuiInterfWxStrOfEngStr(vrk_CGuiUtilDecor::CalcShown(Name)); }

}  // namespace

vrk_CGuiStdNodeDirCfg *vrk_CGuiStdNodeDirCfg::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeDirCfg; }

vrk_CGuiStdNodeDirCfg::vrk_CGuiStdNodeDirCfg() = default;

vrk_CGuiStdNodeDirCfg::~vrk_CGuiStdNodeDirCfg() = default;

void vrk_CGuiStdNodeDirCfg::Init(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  EnvRef.Attach(Env);
  vrk_CUtilMsgHandler *Handler = vrk_GuiStdNodeMsgHandler(Env);
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(Handler, Param);
  vrk_CUtilStr FilePatIdent, FilePatIdentInfo, IlkIdent, IlkInfo;
  Extract.ExtractStr(FilePatIdentInfo, FilePatIdent, "file_pat_ident", true, "");
  Extract.ExtractStr(IconInfo, Icon, "icon", true, "");
  Extract.ExtractStr(IlkInfo, IlkIdent, "ilk_ident", true, "");
  vrk_CUtilPtr<vrk_CUtilSnkChunk> IlkParam = Extract.ExtractChunk("ilk_param", true);
  Extract.CheckForUnknown();
  Ilk = vrk_GuiStdNodeCreateIlk(Env, IlkInfo, IlkIdent, IlkParam.Get());
  // The pattern lives in a shared field of the host's configuration that the chunk names.
  vrk_CUtilPtr<vrk_CUtilSnkField> FilePatField;
  if (Env != nullptr) FilePatField = Env->EnvGetExternField(FilePatIdent);
  vrk_CUtilSnkAccess::GetStr(FilePatInfo, FilePat, Handler, FilePatField.Get(), "");
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeDirCfg::GetFileIlk(const vrk_CUtilStr &Path) {
  if (!Ilk) return nullptr;
  return Ilk->IlkGetFileIlk(Path).Get();
}

void vrk_CGuiStdNodeDirCfg::AppendIlkMenu(wxMenu *Menu, int FirstCmdId, const vrk_CUtilStr &Title, bool Creatable) {
  vrk_CUtilPtrArray<vrk_CGuiInterfIlk> IlkArray;
  if (Ilk) Ilk->IlkGetSubIlks(IlkArray);
  vrk_GuiStdNodeAppendIlkSubmenu(Menu, EnvRef.Get(), IlkArray, FirstCmdId, Title, false,
                                 [Creatable](vrk_CGuiInterfIlk *Kind) {
                                   return Creatable ? Kind->IlkIsFileCreatable() : Kind->IlkIsFileSelectable();
                                 });
}

void vrk_CGuiStdNodeDirCfg::SelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  if (Ilk) Ilk->IlkSelfTest(Problems);
}

vrk_CGuiStdNodeDir *vrk_CGuiStdNodeDir::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeDir(nullptr); }

vrk_CGuiStdNodeDir *vrk_CGuiStdNodeDir::Create(vrk_CGuiStdNodeDirCfg *SharedCfg) {
  return new (Src, __LINE__) vrk_CGuiStdNodeDir(SharedCfg);
}

vrk_CGuiStdNodeDir::vrk_CGuiStdNodeDir(vrk_CGuiStdNodeDirCfg *SharedCfg) : Cfg(SharedCfg) {}

vrk_CGuiStdNodeDir::~vrk_CGuiStdNodeDir() = default;

vrk_CGuiInterfEnv *vrk_CGuiStdNodeDir::GetEnv() const { return Cfg ? Cfg->GetEnv() : nullptr; }

vrk_CUtilMsgHandler *vrk_CGuiStdNodeDir::GetMsgHandler() const { return vrk_GuiStdNodeMsgHandler(GetEnv()); }

vrk_CUtilStr vrk_CGuiStdNodeDir::GetChildPath(int Idx) const {
  return Fs::GetCombinedPath(Path, ChildNames.IsValidIdx(Idx) ? ChildNames.FetchAt(Idx) : vrk_CUtilStr());
}

void vrk_CGuiStdNodeDir::NodeInit(const vrk_CUtilStr &, vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  // A fresh configuration: subdirectories made earlier keep the one they share.
  Cfg = vrk_CGuiStdNodeDirCfg::Create();
  Cfg->Init(Env, Param);
}

void vrk_CGuiStdNodeDir::NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) {
  Bound.Bind(Tree, NewItemId);
  if (Tree == nullptr || !Bound.GetId().IsOk()) return;
  // An expand button before the directory has been read.
  Tree->TreeSetHasChildren(Bound.GetId(), true);
  Tree->TreeSetItemState(Bound.GetId(), false);
  if (Cfg) Tree->TreeSetIcon(Bound.GetId(), Cfg->GetIconInfo(), Cfg->GetIcon());
}

bool vrk_CGuiStdNodeDir::DepWantLeave() {
  return vrk_GuiStdNodeAskChildren(Bound.GetTree(), Bound.GetId(), false,
                                   [](vrk_CGuiInterfNode *N) { return N->DepWantLeave(); });
}

bool vrk_CGuiStdNodeDir::DepWantClose() {
  return vrk_GuiStdNodeAskChildren(Bound.GetTree(), Bound.GetId(), false,
                                   [](vrk_CGuiInterfNode *N) { return N->DepWantClose(); });
}

// One file that fails to save or update does not keep the others from it.
bool vrk_CGuiStdNodeDir::DepSaveDirty() {
  return vrk_GuiStdNodeAskEveryChild(Bound.GetTree(), Bound.GetId(),
                                     [](vrk_CGuiInterfNode *N) { return N->DepSaveDirty(); });
}

bool vrk_CGuiStdNodeDir::DepUpdateCurrent() {
  return vrk_GuiStdNodeAskEveryChild(Bound.GetTree(), Bound.GetId(),
                                     [](vrk_CGuiInterfNode *N) { return N->DepUpdateCurrent(); });
}

void vrk_CGuiStdNodeDir::DepClose() {
  vrk_GuiStdNodeDestroyChildren(Bound.GetTree(), Bound.GetId());
  // Forgotten, so the next refresh reads the directory afresh.
  ChildNames.DeleteAll();
  ChildIlks.DeleteAll();
  ChildNamesSorted = true;
}

void vrk_CGuiStdNodeDir::DepSetOwn(vrk_CGuiInterfOwn *Own) { OwnRef.Attach(Own); }

void vrk_CGuiStdNodeDir::DepSetPath(const vrk_CUtilStr &NewPath) {
  Path = NewPath;
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  if (Bound.GetId().IsOk()) Tree->TreeSetLabel(Bound.GetId(), vrk_CGuiUtilDecor::CalcPathName(GetEnv(), Path, false));
  // Renaming or moving a directory passes the new paths down the loaded subtree.
  vrk_GuiStdNodeEachChild(Tree, Bound.GetId(),
                          [this](int Idx, vrk_CGuiInterfNode *Node) { Node->DepSetPath(GetChildPath(Idx)); });
}

bool vrk_CGuiStdNodeDir::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!CtxInfo.IsEqualAt(0, Path)) return false;
  // A file that appeared since the last reading can be shown too.
  Refresh();
  return vrk_GuiStdNodeAskChildren(Bound.GetTree(), Bound.GetId(), true,
                                   [&CtxInfo](vrk_CGuiInterfNode *N) { return N->DepShowCtxInfo(CtxInfo); });
}

bool vrk_CGuiStdNodeDir::DepExtChanged(const vrk_CUtilStr &ChangedPath) {
  if (!ChangedPath.IsEqualAt(0, Path)) return false;
  vrk_CGuiInterfTree *Tree = Bound.GetBoundTree();
  if (Tree == nullptr || !Tree->TreeIsExpanded(Bound.GetId())) return false;
  vrk_CUtilStr PathDir = Fs::GetWithoutDelim(Fs::GetDir(ChangedPath));
  if (ChangedPath == Path) {
    Refresh();
  } else if (PathDir == Path) {
    // One entry changed: that entry is looked at, not the whole folder.
    RefreshEntry(Fs::GetName(ChangedPath));
  }
  // Only the child the path leads into can take it: the others' paths do
  // not begin it. One look-up, not a question to every child.
  const std::string &Changed = ChangedPath.Std();
  size_t From = Path.Std().size();
  if (From < Changed.size() && Changed[From] == '/') ++From;
  if (From >= Changed.size() || (From == Path.Std().size() && !Path.Std().ends_with('/'))) return true;
  vrk_CUtilStr Name(Changed.substr(From, Changed.find('/', From) - From));
  Tree = Bound.GetTree();
  int Idx = FindChildByName(Name);
  if (Tree == nullptr || Idx < 0) return true;
  // Held for the call, so a node that lets its own item go survives its answer.
  vrk_CUtilPtr<vrk_CGuiInterfNode> Node(
      vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), Idx)));
  if (Node) Node->DepExtChanged(ChangedPath);
  return true;
}

void vrk_CGuiStdNodeDir::DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  if (Cfg) Cfg->SelfTest(Problems);
}

void vrk_CGuiStdNodeDir::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *, bool BeforeDepOnly) {
  if (BeforeDepOnly) return;
  vrk_GuiStdNodeEachChild(Bound.GetTree(), Bound.GetId(),
                          [&List](int, vrk_CGuiInterfNode *Node) { Node->DepGetRefList(List); });
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeDir::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Found;
  vrk_GuiStdNodeAskChildren(Bound.GetTree(), Bound.GetId(), true, [&](vrk_CGuiInterfNode *N) {
    Found = N->DepGetRefChunk(Name);
    return static_cast<bool>(Found);
  });
  return Found;
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeDir::OwnGetDepIlk(vrk_CGuiInterfDep *Dep) {
  int Idx = vrk_CGuiInterfNode::NodeIdxOfDep(Bound.GetTree(), Bound.GetId(), Dep);
  return ChildIlks.IsValidIdx(Idx) ? ChildIlks.FetchAt(Idx).Get() : nullptr;
}

void vrk_CGuiStdNodeDir::Refresh() {
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiInterfTree *Tree = Bound.GetBoundTree();
  if (Env == nullptr || Tree == nullptr) return;
  vrk_CGuiUtilBusy Busy(Tree->TreeGetWindow(), vrk_GuiInterfWxStrOfEngStr(Env->EnvGetText("Reading", "progress_read")));
  vrk_CUtilMsgHandler *Handler = Env->EnvGetMsgHandler();
  ReportProgress(Handler, "gui/stdnode/gui_stdnode_dir.enumdir", "Refreshing directory \"[1]\".", Path);
  // Its entries are items from now on: changes made outside must reach them.
  Env->EnvWatchDir(Path);
  vrk_CUtilArray<vrk_CUtilStr> EnumArray;
  // Links that name nothing or loop back to a folder above get no item: a
  // walk down the tree could not end.
  vrk_CUtilFileEnum::FileEnum(
      Handler, "", EnumArray, Fs::GetCombinedPath(Path, "*"),
      vrk_CUtilFileEnum::FlagFiles | vrk_CUtilFileEnum::FlagDirs | vrk_CUtilFileEnum::FlagSkipBadLinks);
  // The pattern is read once per refresh: a malformed one is reported once.
  vrk_CUtilWildcard Pattern;
  Pattern.Define(Handler, Cfg->GetFilePatInfo(), Cfg->GetFilePat());
  std::vector<DirEntry> Entries;
  Entries.reserve(static_cast<size_t>(EnumArray.GetCnt()));
  for (const vrk_CUtilStr &Enum : EnumArray) {
    vrk_CUtilStr Name = Fs::GetName(Fs::GetWithoutDelim(Enum));
    if (!Pattern.IsMatchingName(Name)) continue;
    // The enumeration read the entry's kind from the directory just now: a
    // directory's entry ends in the delimiter.
    bool IsDir = !Enum.IsEmpty() && Enum[Enum.GetLen() - 1] == '/';
    Entries.push_back({std::move(Name), IsDir ? Fs::EntryDir : Fs::EntryFile});
  }
  EnumArray.DeleteAll();
  std::sort(Entries.begin(), Entries.end(), [](const DirEntry &A, const DirEntry &B) { return A.Name < B.Name; });
  // The children's names in order, whatever a rename did to ChildNames.
  std::vector<vrk_CUtilStr> OldNames(ChildNames.Std());
  if (!ChildNamesSorted) std::sort(OldNames.begin(), OldNames.end());
  OldNames.erase(std::unique(OldNames.begin(), OldNames.end()), OldNames.end());
  // Left-over names, in ascending order.
  std::vector<vrk_CUtilStr> LeftOver;
  auto Seen = [&Entries](const vrk_CUtilStr &Name) {
    auto It = std::lower_bound(Entries.begin(), Entries.end(), Name,
                               [](const DirEntry &E, const vrk_CUtilStr &N) { return E.Name < N; });
    return It != Entries.end() && It->Name == Name;
  };
  for (const vrk_CUtilStr &Name : OldNames)
    if (!Seen(Name)) LeftOver.push_back(Name);
  std::vector<DirEntry> NewEntries;
  for (DirEntry &E : Entries)
    if (!std::binary_search(OldNames.begin(), OldNames.end(), E.Name)) NewEntries.push_back(std::move(E));
  Entries.clear();
  if (!CreateChildren(NewEntries)) return;
  RemoveChildren(LeftOver);
}

bool vrk_CGuiStdNodeDir::CreateChildren(std::vector<DirEntry> &NewEntries) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr || NewEntries.empty()) return true;
  if (!ChildNamesSorted) {
    // A rename left the names out of order: one by one, where a scan puts them.
    for (const DirEntry &E : NewEntries) {
      if (!vrk_CGuiUtilBusy::TickWith([&E] { return ShownText(E.Name); })) break;
      CreateChild(FindInsertIdx(E.Name), E.Name, E.Kind);
    }
    return true;
  }
  bool FirstRead = ChildNames.IsEmpty();
  // First every item at its place, each name and kind beside it; only then
  // the nodes, so that whatever a node asks of its owner finds the names and
  // kinds in step with the items. One merge: the cost is the children, not
  // the children times the new entries.
  struct Made {
    wxTreeItemId Id;
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node;
    const vrk_CUtilStr *Name;
  };
  std::vector<Made> MadeList;
  MadeList.reserve(NewEntries.size());
  std::vector<vrk_CUtilStr> &OldNames = ChildNames.Std();
  auto &OldIlks = ChildIlks.Std();
  std::vector<vrk_CUtilStr> Names;
  std::remove_reference_t<decltype(OldIlks)> Ilks;
  Names.reserve(OldNames.size() + NewEntries.size());
  Ilks.reserve(OldNames.size() + NewEntries.size());
  size_t Old = 0;
  bool Going = true;
  vrk_CUtilArray<int> Idxs;
  vrk_CUtilArray<vrk_CUtilStr> Labels;
  for (const DirEntry &E : NewEntries) {
    // Equal names go after the existing one, as FindInsertIdx puts them.
    while (Old < OldNames.size() && !(E.Name < OldNames[Old])) {
      Names.push_back(std::move(OldNames[Old]));
      Ilks.push_back(std::move(OldIlks[Old]));
      ++Old;
    }
    if (!(Going = vrk_CGuiUtilBusy::TickWith([&E] { return ShownText(E.Name); }))) break;
    vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk;
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node;
    if (E.Kind == Fs::EntryDir) {
      Node = Create(Cfg.Get());
    } else {
      Ilk = Cfg->GetFileIlk(Fs::GetCombinedPath(Path, E.Name));
      if (Ilk) Node = Ilk->IlkCreateNode();
    }
    Idxs.InsertBack(static_cast<int>(Names.size()));
    Labels.InsertBack(vrk_CGuiUtilDecor::CalcShown(E.Name));
    Names.push_back(E.Name);
    Ilks.push_back(Ilk);
    MadeList.push_back({wxTreeItemId(), std::move(Node), &E.Name});
  }
  for (; Old < OldNames.size(); ++Old) {
    Names.push_back(std::move(OldNames[Old]));
    Ilks.push_back(std::move(OldIlks[Old]));
  }
  OldNames.swap(Names);
  OldIlks.swap(Ilks);
  // All items in one step: the tree makes many children of one parent for
  // less than one by one.
  vrk_CUtilArray<wxTreeItemId> Items;
  Tree->TreeInsertChildren(Bound.GetId(), Idxs, Labels, Items);
  for (size_t I = 0; I < MadeList.size() && I < Items.Std().size(); ++I) MadeList[I].Id = Items.Std()[I];
  for (const Made &M : MadeList) {
    if (!M.Node) continue;
    // Only a first reading stops here: a refresh binds what it made.
    if (!vrk_CGuiUtilBusy::TickWith([&M] { return ShownText(*M.Name); }) && FirstRead) {
      Going = false;
      break;
    }
    M.Node->NodeAttachItem(Tree, M.Id);
    vrk_CGuiInterfNode::NodeAssign(Tree, M.Id, M.Node.Get());
    M.Node->DepSetOwn(this);
    M.Node->DepSetPath(Fs::GetCombinedPath(Path, *M.Name));
  }
  if (Going || !FirstRead) return true;
  // A first reading cancelled: the folder shows nothing, not a part, and is
  // read when it is opened again.
  DepClose();
  Tree->TreeSetItemState(Bound.GetId(), false);
  return false;
}

void vrk_CGuiStdNodeDir::RemoveChildren(const std::vector<vrk_CUtilStr> &LeftOver) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr || LeftOver.empty()) return;
  // Each is asked, in ascending order, until one refuses; a question runs
  // the event loop, so what agreed is found again by its name afterwards,
  // and must still be the item and node that were asked.
  struct Asked {
    vrk_CUtilStr Name;
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node;
    wxTreeItemId Item;
  };
  std::vector<Asked> Agreed;
  for (const vrk_CUtilStr &Name : LeftOver) {
    if (!vrk_CGuiUtilBusy::TickWith([&Name] { return ShownText(Name); })) break;
    Tree = Bound.GetTree();
    if (Tree == nullptr) return;
    int Idx = FindChildByName(Name);
    if (Idx < 0) continue;
    wxTreeItemId Item = Tree->TreeGetChildAt(Bound.GetId(), Idx);
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item));
    if (Node && !Node->DepWantClose()) break;
    Agreed.push_back({Name, std::move(Node), Item});
  }
  Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  std::vector<std::pair<int, wxTreeItemId>> Gone;
  for (const Asked &A : Agreed) {
    int Idx = FindChildByName(A.Name);
    if (Idx < 0) continue;
    // Another child of the same name came meanwhile: it was not asked.
    wxTreeItemId Item = Tree->TreeGetChildAt(Bound.GetId(), Idx);
    if (Item != A.Item || vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Item) != A.Node.Get()) continue;
    Gone.emplace_back(Idx, Item);
  }
  Agreed.clear();
  std::sort(Gone.begin(), Gone.end(), [](const auto &A, const auto &B) { return A.first < B.first; });
  Gone.erase(std::unique(Gone.begin(), Gone.end(), [](const auto &A, const auto &B) { return A.first == B.first; }),
             Gone.end());
  // All at once: the tree removes many children of one parent for less than
  // one by one.
  vrk_CUtilArray<wxTreeItemId> GoneItems;
  GoneItems.Std().reserve(Gone.size());
  for (const auto &[Idx, Item] : Gone) GoneItems.InsertBack(Item);
  Tree->TreeDestroyItems(GoneItems);
  // The names and kinds follow in one pass.
  std::vector<vrk_CUtilStr> &Names = ChildNames.Std();
  auto &Ilks = ChildIlks.Std();
  size_t Kept = 0, Next = 0;
  for (size_t I = 0; I < Names.size(); ++I) {
    if (Next < Gone.size() && static_cast<size_t>(Gone[Next].first) == I) {
      ++Next;
      continue;
    }
    if (Kept != I) {
      Names[Kept] = std::move(Names[I]);
      if (I < Ilks.size()) Ilks[Kept] = std::move(Ilks[I]);
    }
    ++Kept;
  }
  Names.resize(Kept);
  Ilks.resize(std::min(Ilks.size(), Kept));
}

void vrk_CGuiStdNodeDir::RefreshEntry(const vrk_CUtilStr &Name) {
  vrk_CUtilStr EntryPath = Fs::GetCombinedPath(Path, Name);
  struct stat St;
  // A link may dangle or loop, which only the enumeration tells: the folder
  // is read as a whole then.
  if (vrk_UtilFileIoGet()->Lstat(EntryPath.GetCStr(), &St) == 0 && S_ISLNK(St.st_mode)) {
    Refresh();
    return;
  }
  vrk_CUtilWildcard Pattern;
  Pattern.Define(GetMsgHandler(), Cfg->GetFilePatInfo(), Cfg->GetFilePat());
  int Kind = Pattern.IsMatchingName(Name) ? Fs::GetEntryKind(nullptr, "", EntryPath) : Fs::EntryNone;
  int Idx = FindChildByName(Name);
  if (Idx >= 0) {
    // A folder that became a file (or the other way) is a new child.
    bool WasDir = false;
    if (vrk_CGuiInterfTree *Tree = Bound.GetTree())
      WasDir = dynamic_cast<vrk_CGuiStdNodeDir *>(
                   vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), Idx))) != nullptr;
    if (Kind != Fs::EntryNone && (Kind == Fs::EntryDir) == WasDir) return;
    if (!RemoveChildByName(Name)) return;
  }
  if (Kind != Fs::EntryNone && FindChildByName(Name) < 0) CreateChild(FindInsertIdx(Name), Name, Kind);
}

int vrk_CGuiStdNodeDir::FindInsertIdx(const vrk_CUtilStr &Name) const {
  const std::vector<vrk_CUtilStr> &Names = ChildNames.Std();
  // The first name greater than Name; in sorted order a binary search finds the same.
  if (ChildNamesSorted) return static_cast<int>(std::upper_bound(Names.begin(), Names.end(), Name) - Names.begin());
  for (int I = 0; I < ChildNames.GetCnt(); ++I)
    if (Names[I] > Name) return I;
  return ChildNames.GetCnt();
}

int vrk_CGuiStdNodeDir::FindChildByName(const vrk_CUtilStr &Name) const {
  const std::vector<vrk_CUtilStr> &Names = ChildNames.Std();
  if (ChildNamesSorted) {
    auto It = std::lower_bound(Names.begin(), Names.end(), Name);
    return It != Names.end() && *It == Name ? static_cast<int>(It - Names.begin()) : -1;
  }
  auto It = std::find(Names.begin(), Names.end(), Name);
  return It != Names.end() ? static_cast<int>(It - Names.begin()) : -1;
}

void vrk_CGuiStdNodeDir::UpdateSortedAt(int Idx) {
  if (!ChildNamesSorted) return;
  const std::vector<vrk_CUtilStr> &Names = ChildNames.Std();
  if ((Idx > 0 && Names[Idx - 1] > Names[Idx]) ||
      (Idx + 1 < static_cast<int>(Names.size()) && Names[Idx] > Names[Idx + 1]))
    ChildNamesSorted = false;
}

void vrk_CGuiStdNodeDir::CreateChild(int Idx, const vrk_CUtilStr &Name) {
  // A directory, a file, or an entry that vanished meanwhile: one look tells.
  CreateChild(Idx, Name, Fs::GetEntryKind(GetMsgHandler(), "", Fs::GetCombinedPath(Path, Name)));
}

void vrk_CGuiStdNodeDir::CreateChild(int Idx, const vrk_CUtilStr &Name, int Kind) {
  vrk_CUtilStr ChildPath = Fs::GetCombinedPath(Path, Name);
  if (Kind == Fs::EntryDir) {
    vrk_CUtilPtr<vrk_CGuiInterfNode> ChildDir(Create(Cfg.Get()));
    InsertChild(Idx, Name, nullptr, ChildDir.Get());
  } else if (Kind == Fs::EntryFile) {
    CreateFileChild(Idx, Name, Cfg->GetFileIlk(ChildPath));
  }
}

void vrk_CGuiStdNodeDir::CreateFileChild(int Idx, const vrk_CUtilStr &Name, vrk_CGuiInterfIlk *Ilk) {
  vrk_CUtilPtr<vrk_CGuiInterfNode> ChildNode;
  if (Ilk != nullptr) ChildNode = Ilk->IlkCreateNode();
  InsertChild(Idx, Name, Ilk, ChildNode.Get());
}

void vrk_CGuiStdNodeDir::InsertChild(int Idx, const vrk_CUtilStr &Name, vrk_CGuiInterfIlk *Ilk,
                                     vrk_CGuiInterfNode *Node) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  ChildNames.InsertAt(Idx, Name);
  ChildIlks.InsertAt(Idx, vrk_CUtilPtr<vrk_CGuiInterfIlk>(Ilk));
  UpdateSortedAt(Idx);
  wxTreeItemId ChildId = InsertItemAt(Tree, Idx, Name);
  if (Node == nullptr) return;
  Node->NodeAttachItem(Tree, ChildId);
  vrk_CGuiInterfNode::NodeAssign(Tree, ChildId, Node);
  Node->DepSetOwn(this);
  Node->DepSetPath(Fs::GetCombinedPath(Path, Name));
}

wxTreeItemId vrk_CGuiStdNodeDir::InsertItemAt(vrk_CGuiInterfTree *Tree, int Idx, const vrk_CUtilStr &Name) {
  wxTreeCtrl *Ctrl = Tree->TreeGetWindow();
  if (Ctrl == nullptr) {
    wxTreeItemId ChildId = Tree->TreeInsertChildAt(Bound.GetId(), Idx);
    Tree->TreeSetLabel(ChildId, vrk_CGuiUtilDecor::CalcShown(Name));
    return ChildId;
  }
  // Made with its label: the control measures it when it lays its items out,
  // all with one drawing context, instead of at every label it is given.
  return Ctrl->InsertItem(Bound.GetId(), static_cast<size_t>(Idx),
                          vrk_GuiInterfWxStrOfEngStr(vrk_CGuiUtilDecor::CalcShown(Name)));
}

bool vrk_CGuiStdNodeDir::RemoveChildByName(const vrk_CUtilStr &Name, bool Ask, int *RemovedAt) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return true;
  int Idx = FindChildByName(Name);
  if (Idx < 0) return true;
  if (Ask) {
    // Held while it answers: the question may run a refresh that lets it go.
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(
        vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), Idx)));
    if (Node && !Node->DepWantClose()) return false;
    Idx = FindChildByName(Name);
    if (Idx < 0) return true;
  }
  wxTreeItemId ChildId = Tree->TreeGetChildAt(Bound.GetId(), Idx);
  if (ChildNames.IsValidIdx(Idx)) ChildNames.DeleteAt(Idx);
  if (ChildIlks.IsValidIdx(Idx)) ChildIlks.DeleteAt(Idx);
  vrk_CGuiInterfNode::NodeDestroyItem(Tree, ChildId);
  if (RemovedAt != nullptr) *RemovedAt = Idx;
  return true;
}

void vrk_CGuiStdNodeDir::GoneReport(const vrk_CUtilStr &Name) {
  vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindWarning, "gui/stdnode/gui_stdnode_dir.entry_gone",
                    "\"[1]\" is no longer in the directory \"[2]\"; nothing was done.", "", {ShownName(Name), Path});
}

void vrk_CGuiStdNodeDir::CollectTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray, bool Recursive) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  if (Env == nullptr) return;
  vrk_CUtilMsgHandler *Handler = Env->EnvGetMsgHandler();
  if (Recursive)
    ReportProgress(Handler, "tool/targets/tool_targets.dir_rec", "Enumerating directory \"[1]\" recursively...", Path);
  else
    ReportProgress(Handler, "tool/targets/tool_targets.dir_nonrec", "Enumerating directory \"[1]\" non-recursively...",
                   Path);
  // Every file counts, whatever the directory's pattern shows.
  vrk_CUtilArray<vrk_CUtilStr> PathArray;
  vrk_CUtilFileEnum::FileEnum(
      Handler, "", PathArray, Fs::GetCombinedPath(Path, "*"),
      Recursive ? vrk_CUtilFileEnum::FlagFiles | vrk_CUtilFileEnum::FlagDescend : vrk_CUtilFileEnum::FlagFiles);
  ReportProgress(Handler, "tool/targets/tool_targets.file_cnt", "[1] files found.",
                 vrk_CUtilStrUtil::StrOfIntps(PathArray.GetCnt(), 0, 0));
  for (const vrk_CUtilStr &Entry : PathArray) Env->EnvCollectTargets(TargetArray, Entry);
  ReportProgress(Handler, "tool/targets/tool_targets.target_cnt", "[1] targets found.",
                 vrk_CUtilStrUtil::StrOfIntps(TargetArray.GetCnt(), 0, 0));
}

void vrk_CGuiStdNodeDir::CollectChildTargets(int Idx, vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  if (vrk_CGuiInterfEnv *Env = GetEnv()) Env->EnvCollectTargets(TargetArray, GetChildPath(Idx));
}

void vrk_CGuiStdNodeDir::ForEachTargetPath(const vrk_CUtilArray<vrk_CUtilStr> &TargetArray, const char *Code,
                                           const char *Text, const std::function<void(const vrk_CUtilStr &)> &Act) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  if (Env == nullptr) return;
  for (const vrk_CUtilStr &Target : TargetArray) {
    vrk_CUtilStr TargetPath;
    Env->EnvGetTargetPath(TargetPath, Target);
    // Cancel stops before the next target.
    if (!vrk_CGuiUtilBusy::Tick(vrk_GuiInterfWxStrOfEngStr(vrk_CGuiUtilDecor::CalcShown(TargetPath)))) return;
    ReportProgress(Env->EnvGetMsgHandler(), Code, Text, TargetPath);
    Act(TargetPath);
  }
}

void vrk_CGuiStdNodeDir::ClearTargets(const vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  // A target that was never made is no error.
  ForEachTargetPath(TargetArray, "gui/stdnode/gui_stdnode_dir.deleting_target_file", "Deleting target file \"[1]\".",
                    [](const vrk_CUtilStr &TargetPath) { Fs::DelFileSilent(TargetPath); });
}

void vrk_CGuiStdNodeDir::MakeTargets(vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  if (vrk_CGuiInterfEnv *Env = GetEnv()) Env->EnvMakeTargets(TargetArray);
}

void vrk_CGuiStdNodeDir::UpdateTargets(const vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  ForEachTargetPath(TargetArray, "gui/stdnode/gui_stdnode_dir.updating_target_file", "Updating target file \"[1]\".",
                    [Env](const vrk_CUtilStr &TargetPath) { Env->EnvUpdateTarget(TargetPath); });
}

void vrk_CGuiStdNodeDir::RunTargetCmd(int CmdId, vrk_CUtilArray<vrk_CUtilStr> &TargetArray) {
  if (CmdId == vrk_GuiInterfCmdClear)
    ClearTargets(TargetArray);
  else if (CmdId == vrk_GuiInterfCmdMake)
    MakeTargets(TargetArray);
  else
    UpdateTargets(TargetArray);
}

void vrk_CGuiStdNodeDir::DepCtxMenu(const wxPoint &Pos) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Env == nullptr || Tree == nullptr) return;
  // The directory shows only its own items, never its owner's.
  vrk_CGuiUtilCtxMenu Menu;
  wxMenu *M = Menu.GetMenu();
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdRefresh, Env, "menu_refresh");
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdClear, Env, "menu_clear");
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdMake, Env, "menu_make");
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdUpdate, Env, "menu_update");
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
  Cfg->AppendIlkMenu(M, vrk_GuiInterfCmdNewFileFirst, Env->EnvGetText("", "menu_new_file"), true);
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdExplore, Env, "menu_explore");
  int CmdId = Menu.Popup(Tree->TreeGetWindow(), Pos);
  if (CmdId != wxID_NONE) DepMenuCmd(CmdId);
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiStdNodeDir::GetSubIlk(int Idx) {
  vrk_CUtilPtrArray<vrk_CGuiInterfIlk> IlkArray;
  if (Cfg && Cfg->GetIlk() != nullptr) Cfg->GetIlk()->IlkGetSubIlks(IlkArray);
  return IlkArray.IsValidIdx(Idx) ? IlkArray.FetchAt(Idx) : nullptr;
}

void vrk_CGuiStdNodeDir::DepMenuCmd(int CmdId) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  if (Env == nullptr) return;
  if (CmdId == vrk_GuiInterfCmdRead) {
    Refresh();
  } else if (CmdId == vrk_GuiInterfCmdRefresh) {
    RefreshDown();
  } else if (CmdId == vrk_GuiInterfCmdClear || CmdId == vrk_GuiInterfCmdMake || CmdId == vrk_GuiInterfCmdUpdate) {
    vrk_CGuiUtilBusy Busy(Bound.GetWindow(),
                          vrk_GuiInterfWxStrOfEngStr(Env->EnvGetText("Targets", "progress_targets")));
    vrk_CUtilArray<vrk_CUtilStr> TargetArray;
    CollectTargets(TargetArray, true);
    RunTargetCmd(CmdId, TargetArray);
  } else if (CmdId >= vrk_GuiInterfCmdNewFileFirst && CmdId <= vrk_GuiInterfCmdNewFileLast) {
    if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = GetSubIlk(CmdId - vrk_GuiInterfCmdNewFileFirst)) NewFile(Ilk.Get());
  } else if (CmdId == vrk_GuiInterfCmdExplore) {
    // The opener is started without a shell; the path is one argument.
    // A failure is reported by the launcher, and nothing follows either way.
    (void)vrk_CUtilLaunchWork::LaunchOpen(Env->EnvGetMsgHandler(), "", Path, "", "");
  }
}

namespace {
// The folders a refresh going down has read, by device and inode: one that
// two links (or a link and its real place) lead to is read once.
std::set<std::pair<dev_t, ino_t>> *RefreshDownSeen = nullptr;
}  // namespace

void vrk_CGuiStdNodeDir::RefreshDown() {
  // One action however many folders: one busy cursor, one progress.
  vrk_CGuiInterfEnv *Env = GetEnv();
  if (Env == nullptr) return;
  vrk_CGuiUtilBusy Busy(Bound.GetWindow(), vrk_GuiInterfWxStrOfEngStr(Env->EnvGetText("Reading", "progress_read")));
  if (vrk_CGuiUtilBusy::IsCancelled()) return;
  std::set<std::pair<dev_t, ino_t>> Seen;
  bool Outer = RefreshDownSeen == nullptr;
  if (Outer) RefreshDownSeen = &Seen;
  struct stat St;
  if (vrk_UtilFileIoGet()->Stat(Path.GetCStr(), &St) != 0 || RefreshDownSeen->insert({St.st_dev, St.st_ino}).second) {
    Refresh();
    ForwardCmd(vrk_GuiInterfCmdRefresh);
  }
  if (Outer) RefreshDownSeen = nullptr;
}

void vrk_CGuiStdNodeDir::ForwardCmd(int CmdId) {
  vrk_GuiStdNodeEachChild(Bound.GetTree(), Bound.GetId(), [CmdId](int, vrk_CGuiInterfNode *Node) {
    vrk_CUtilPtr<vrk_CGuiInterfNode> Hold(Node);
    Node->DepMenuCmd(CmdId);
  });
}

void vrk_CGuiStdNodeDir::OwnDepMenuItems(vrk_CGuiInterfDep *, wxMenu *Menu) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  if (Env == nullptr || Bound.GetTree() == nullptr) return;
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(Menu);
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdRename, Env, "menu_rename");
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdDelete, Env, "menu_delete");
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdDetectEditor, Env, "menu_detect_editor");
  Cfg->AppendIlkMenu(Menu, vrk_GuiInterfCmdSelectEditorFirst, Env->EnvGetText("", "menu_select_editor"), false);
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdClear, Env, "menu_clear");
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdMake, Env, "menu_make");
  vrk_GuiStdNodeAppendItem(Menu, vrk_GuiInterfCmdUpdate, Env, "menu_update");
}

void vrk_CGuiStdNodeDir::OwnDepMenuCmd(vrk_CGuiInterfDep *Dep, int CmdId) {
  if (GetEnv() == nullptr) return;
  int Idx = vrk_CGuiInterfNode::NodeIdxOfDep(Bound.GetTree(), Bound.GetId(), Dep);
  if (Idx < 0) return;
  if (CmdId == vrk_GuiInterfCmdClear || CmdId == vrk_GuiInterfCmdMake || CmdId == vrk_GuiInterfCmdUpdate) {
    vrk_CUtilArray<vrk_CUtilStr> TargetArray;
    CollectChildTargets(Idx, TargetArray);
    RunTargetCmd(CmdId, TargetArray);
    return;
  }
  // A copy: the names move while a dialog is open.
  const vrk_CUtilStr Name = ChildNames.FetchAt(Idx);
  if (CmdId == vrk_GuiInterfCmdRename) {
    RenameChild(Name);
  } else if (CmdId == vrk_GuiInterfCmdMoveToDropDir) {
    MoveChild(Name, Fs::GetWithoutDelim(GetEnv()->EnvGetDropDir()));
  } else if (CmdId == vrk_GuiInterfCmdDelete) {
    DeleteChild(Name);
  } else if (CmdId == vrk_GuiInterfCmdDetectEditor) {
    DetectChildIlk(Name);
  } else if (CmdId >= vrk_GuiInterfCmdSelectEditorFirst && CmdId <= vrk_GuiInterfCmdSelectEditorLast) {
    if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = GetSubIlk(CmdId - vrk_GuiInterfCmdSelectEditorFirst))
      SetChildIlk(Name, Ilk.Get());
  }
}

bool vrk_CGuiStdNodeDir::CheckEntryName(const vrk_CUtilStr &Name) {
  const std::string &N = Name.Std();
  bool Bad =
      N.empty() || N == "." || N == ".." || N.find('/') != std::string::npos || N.find('\0') != std::string::npos;
  if (!Bad) return true;
  vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindError, "gui/stdnode/gui_stdnode_dir.bad_name",
                    "\"[1]\" does not name an entry of the directory \"[2]\": a name must not be empty, \".\" or "
                    "\"..\" and must not hold \"/\".",
                    "", {ShownName(Name), Path});
  return false;
}

void vrk_CGuiStdNodeDir::NewFile(vrk_CGuiInterfIlk *Ilk) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Ilk == nullptr || Env == nullptr || Tree == nullptr) return;
  vrk_CUtilStr DefaultName;
  Ilk->IlkGetDefaultFileName(DefaultName);
  vrk_CUtilStr RawName = DefaultName;
  if (!vrk_CGuiUtilStdDlg::DoTextDlg(Tree->TreeGetWindow(), RawName, Env->EnvGetText("", "dlg_newname_title"),
                                     Env->EnvGetText("", "dlg_newname_text")))
    return;
  // What was typed must name an entry before a suffix is added to it.
  if (!CheckEntryName(RawName)) return;
  vrk_CUtilStr Name = Fs::GetDefaultSuffix(RawName, Fs::GetSuffix(DefaultName));
  vrk_CUtilStr NewPath = Fs::GetCombinedPath(Path, Name);
  // A kind that failed has reported why; an item stands only for an entry
  // that is there (one the kind would not replace is).
  if (!Ilk->IlkCreateFile(NewPath) && Fs::GetEntryKind(nullptr, "", NewPath) == Fs::EntryNone) return;
  // One item per entry: a file that is shown already keeps its item.
  if (FindChildByName(Name) >= 0) return;
  CreateFileChild(FindInsertIdx(Name), Name, Ilk);
}

void vrk_CGuiStdNodeDir::RenameChild(const vrk_CUtilStr &OldName) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Env == nullptr || Tree == nullptr || FindChildByName(OldName) < 0) return;
  vrk_CUtilStr RawName = OldName;
  if (!vrk_CGuiUtilStdDlg::DoTextDlg(Tree->TreeGetWindow(), RawName, Env->EnvGetText("", "dlg_renamefile_title"),
                                     Env->EnvGetText("", "dlg_renamefile_text")))
    return;
  if (!CheckEntryName(RawName)) return;
  vrk_CUtilStr NewName = Fs::GetDefaultSuffix(RawName, Fs::GetSuffix(OldName));
  if (NewName == OldName) return;
  // The dialog ran the event loop: the tree and the child are found again.
  Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  if (FindChildByName(OldName) < 0) {
    GoneReport(OldName);
    return;
  }
  vrk_CUtilStr NewPath = Fs::GetCombinedPath(Path, NewName);
  // The child learns the new path only when the file really moved: a loaded
  // chunk file must never be saved over another file.
  if (!Fs::MovFile(Env->EnvGetMsgHandler(), "", Fs::GetCombinedPath(Path, OldName), NewPath, false)) return;
  int Idx = FindChildByName(OldName);
  if (Idx < 0) return;
  wxTreeItemId ChildId = Tree->TreeGetChildAt(Bound.GetId(), Idx);
  Tree->TreeSetLabel(ChildId, vrk_CGuiUtilDecor::CalcShown(NewName));
  ChildNames.SetAt(Idx, NewName);
  UpdateSortedAt(Idx);
  // The child keeps its index and its kind.
  if (vrk_CGuiInterfNode *Node = vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, ChildId)) Node->DepSetPath(NewPath);
}

void vrk_CGuiStdNodeDir::MoveChild(const vrk_CUtilStr &Name, const vrk_CUtilStr &DestDir) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Env == nullptr || Tree == nullptr || DestDir.IsEmpty() || FindChildByName(Name) < 0) return;
  const vrk_CUtilStr OldPath = Fs::GetCombinedPath(Path, Name);
  const std::string &Dest = DestDir.Std();
  if (DestDir == Path || DestDir == OldPath || Dest.starts_with(OldPath.Std() + "/")) return;
  const vrk_CUtilStr NewPath = Fs::GetCombinedPath(DestDir, Name);
  auto Taken = [&] {
    if (Fs::GetEntryKind(nullptr, "", NewPath) == Fs::EntryNone) return false;
    vrk_UtilMsgReport(GetMsgHandler(), vrk_CUtilMsg::KindError, "gui/stdnode/gui_stdnode_dir.move_exists",
                      "\"[1]\" was not moved: \"[2]\" is there already, and a move never replaces it.", "",
                      {ShownName(Name), vrk_CGuiUtilDecor::CalcShown(NewPath)});
    return true;
  };
  if (Taken()) return;
  // The child goes from this folder, so it is asked as a close asks: its
  // unsaved edits are saved, or dropped, or the move is cancelled.
  {
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(
        vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), FindChildByName(Name))));
    if (Node && !Node->DepWantClose()) return;
  }
  // The question ran the event loop: the tree, the child and the target are
  // looked at again.
  Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  if (FindChildByName(Name) < 0) {
    GoneReport(Name);
    return;
  }
  if (Taken()) return;
  if (!Fs::MovFile(Env->EnvGetMsgHandler(), "", OldPath, NewPath, false)) return;
  RemoveChildByName(Name, false);
}

void vrk_CGuiStdNodeDir::DeleteChild(const vrk_CUtilStr &Name) {
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Env == nullptr || Tree == nullptr || FindChildByName(Name) < 0) return;
  vrk_CUtilStr ChildPath = Fs::GetCombinedPath(Path, Name);
  vrk_CUtilStr Shown = vrk_CGuiUtilDecor::CalcShown(ChildPath);
  vrk_CUtilStr DlgTitle = Env->EnvGetText("", "dlg_deletefile_title");
  // The question says what happens: the file goes to the trash.
  vrk_CUtilStrBuf DlgText(Env->EnvGetText("Move [path] to the trash?", "dlg_trashfile_text"));
  DlgText.Replace("[path]", Shown);
  // Every question runs the event loop: the tree and the child are found
  // again after each.
  auto StillThere = [&] {
    Tree = Bound.GetTree();
    if (Tree == nullptr) return false;
    if (FindChildByName(Name) >= 0) return true;
    GoneReport(Name);
    return false;
  };
  if (vrk_CGuiUtilStdDlg::DoMsgDlg(Tree->TreeGetWindow(), DlgTitle, DlgText.GetStr(), wxOK | wxCANCEL) != wxID_OK)
    return;
  if (!StillThere()) return;
  // The child is asked first (its modified question, its editors'): Cancel
  // leaves the file and the item as they were; only then does the file go.
  {
    vrk_CUtilPtr<vrk_CGuiInterfNode> Node(
        vrk_CGuiInterfNode::NodeOfTreeItemId(Tree, Tree->TreeGetChildAt(Bound.GetId(), FindChildByName(Name))));
    if (Node && !Node->DepWantClose()) return;
  }
  if (!StillThere()) return;
  vrk_CUtilStr Why;
  if (vrk_GuiUtilTrashGet()->TrashMove(ChildPath, Why)) {
    RemoveChildByName(Name, false);
    return;
  }
  // No trash for it: deleted for good only when the person says so, in a
  // question that says so.
  vrk_CUtilStrBuf Again(
      Env->EnvGetText("[path] cannot be moved to the trash ([reason]). Delete it permanently?", "dlg_deletefile_text"));
  Again.Replace("[path]", Shown);
  Again.Replace("[reason]", Why);
  if (vrk_CGuiUtilStdDlg::DoMsgDlg(Tree->TreeGetWindow(), DlgTitle, Again.GetStr(), wxOK | wxCANCEL) != wxID_OK) return;
  if (!StillThere()) return;
  bool Failed = !Fs::DelFile(Env->EnvGetMsgHandler(), "", ChildPath);
  // The item stays exactly when the file is still there.
  if (Failed) {
    Refresh();
  } else {
    RemoveChildByName(Name, false);
  }
}

void vrk_CGuiStdNodeDir::SetChildIlk(const vrk_CUtilStr &Name, vrk_CGuiInterfIlk *Ilk) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr || FindChildByName(Name) < 0) return;
  // Held: removing the child may release the last reference to its kind.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> Hold(Ilk);
  // The child keeps its place, where it was when it went.
  int Idx = -1;
  if (!RemoveChildByName(Name, true, &Idx) || Idx < 0) return;
  CreateFileChild(Idx, Name, Ilk);
  Tree->TreeSelectItem(Tree->TreeGetChildAt(Bound.GetId(), Idx));
}

void vrk_CGuiStdNodeDir::DetectChildIlk(const vrk_CUtilStr &Name) {
  if (!Cfg || FindChildByName(Name) < 0) return;
  SetChildIlk(Name, Cfg->GetFileIlk(Fs::GetCombinedPath(Path, Name)));
}
