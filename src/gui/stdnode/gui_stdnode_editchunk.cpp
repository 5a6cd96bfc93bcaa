/*
 * Presents one data chunk as a tree item and opens an editor on it on demand, standing between the
 * two: the editor has this node as its owner, and the node reports to its own owner in turn. Calls
 * from above go down to the open editor, while the editor's notices go up with this node named in
 * its place. Undo steps need a fixed order: a copy of the chunk is taken before an edit and
 * recorded once the edit is reported. Nodes set up from the same parameter chunk share one
 * configuration. The label, modified mark and icon are worked out afresh after a change, from the
 * owner, its kind and the editor.
 */
#include "gui/stdnode/gui_stdnode_editchunk.h"

#include <wx/treectrl.h>

#include <algorithm>
#include <vector>

#include "gui/interf/gui_interf_cmd.h"
#include "gui/util/gui_util_ctxmenu.h"
#include "gui/util/gui_util_decor.h"
#include "gui/util/gui_util_stddlg.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkhistory.h"
#include "util/snk/util_snkwork.h"

namespace {
constexpr const char *Src = "gui/stdnode/gui_stdnode_editchunk";

}  // namespace

vrk_CGuiStdNodeEditChunk *vrk_CGuiStdNodeEditChunk::Create() { return new (Src, __LINE__) vrk_CGuiStdNodeEditChunk; }

vrk_CGuiStdNodeEditChunk::vrk_CGuiStdNodeEditChunk() = default;

vrk_CGuiStdNodeEditChunk::~vrk_CGuiStdNodeEditChunk() = default;

namespace {
// The configurations in use, a few at most (one per element kind of the
// lists open); not counted: each one's destructor takes it out.
std::vector<vrk_CGuiStdNodeEditChunkCfg *> &KnownCfgs() {
  static std::vector<vrk_CGuiStdNodeEditChunkCfg *> Known;
  return Known;
}
constexpr std::size_t MaxKnownCfgs = 64;
}  // namespace

// Returns the configuration already made for the same chunk address, environment and info text, or
// makes and lists a new one. The chunk is compared by address, not by content, so two equal chunks
// give two configurations. A null chunk is never looked up or listed, so each such call makes its
// own.
vrk_CUtilPtr<vrk_CGuiStdNodeEditChunkCfg> vrk_CGuiStdNodeEditChunkCfg::Get(const vrk_CUtilStr &NewCfgInfo,
                                                                           vrk_CGuiInterfEnv *Env,
                                                                           vrk_CUtilSnkChunk *FromParam) {
  std::vector<vrk_CGuiStdNodeEditChunkCfg *> &Known = KnownCfgs();
  if (FromParam != nullptr)
    for (vrk_CGuiStdNodeEditChunkCfg *Cfg : Known)
      if (Cfg->Param.Get() == FromParam && Cfg->EnvRef.Get() == Env && Cfg->CfgInfo == NewCfgInfo)
        return vrk_CUtilPtr<vrk_CGuiStdNodeEditChunkCfg>(Cfg);
  vrk_CUtilPtr<vrk_CGuiStdNodeEditChunkCfg> Made(new (Src, __LINE__) vrk_CGuiStdNodeEditChunkCfg);
  Made->EnvRef.Attach(Env);
  Made->CfgInfo = NewCfgInfo;
  Made->Param = FromParam;
  vrk_CUtilSnkExtract Extract;
  Extract.Assign(vrk_GuiStdNodeMsgHandler(Env), FromParam);
  Made->EditorDesc.Configure(Extract, /*Required=*/true);
  Extract.CheckForUnknown();
  // Without a chunk there is no address to know it by again. Past the few,
  // the oldest is no longer offered (it lives on with its nodes).
  if (FromParam != nullptr) {
    // Dropping comes before adding, so the list never exceeds the limit: with 64 listed, the first
    // goes and the new one becomes the 64th. A node asking later for the dropped one's chunk gets
    // a new configuration.
    if (Known.size() >= MaxKnownCfgs) Known.erase(Known.begin());
    Known.push_back(Made.Get());
  }
  return Made;
}

// The list holds plain pointers, so an entry left behind would be read after its object is gone by
// the next search in Get. One that was dropped earlier or never listed is not found, and the list
// stays as it is.
vrk_CGuiStdNodeEditChunkCfg::~vrk_CGuiStdNodeEditChunkCfg() {
  std::vector<vrk_CGuiStdNodeEditChunkCfg *> &Known = KnownCfgs();
  Known.erase(std::remove(Known.begin(), Known.end(), this), Known.end());
}

void vrk_CGuiStdNodeEditChunk::NodeInit(const vrk_CUtilStr &NewCfgInfo, vrk_CGuiInterfEnv *Env,
                                        vrk_CUtilSnkChunk *Param) {
  Cfg = vrk_CGuiStdNodeEditChunkCfg::Get(NewCfgInfo, Env, Param);
}

void vrk_CGuiStdNodeEditChunk::NodeAttachItem(vrk_CGuiInterfTree *Tree, const wxTreeItemId &NewItemId) {
  // Label and icon come with the chunk.
  Bound.Bind(Tree, NewItemId);
}

bool vrk_CGuiStdNodeEditChunk::DepPreventModify() { return AskEditor(&vrk_CGuiInterfDep::DepPreventModify); }

bool vrk_CGuiStdNodeEditChunk::DepWantLeave() { return AskEditor(&vrk_CGuiInterfDep::DepWantLeave); }

bool vrk_CGuiStdNodeEditChunk::DepWantClose() { return AskEditor(&vrk_CGuiInterfDep::DepWantClose); }

void vrk_CGuiStdNodeEditChunk::DepClose() {
  if (vrk_CGuiInterfDep *Ed = GetEditor()) Ed->DepClose();
}

// Unlike its neighbours this passes false explicitly: with no editor there are no pending edits to
// report.
bool vrk_CGuiStdNodeEditChunk::DepIsDirty() { return AskEditor(&vrk_CGuiInterfDep::DepIsDirty, false); }

bool vrk_CGuiStdNodeEditChunk::DepSaveDirty() { return AskEditor(&vrk_CGuiInterfDep::DepSaveDirty); }

bool vrk_CGuiStdNodeEditChunk::DepUpdateCurrent() { return AskEditor(&vrk_CGuiInterfDep::DepUpdateCurrent); }

void vrk_CGuiStdNodeEditChunk::DepSetOwn(vrk_CGuiInterfOwn *Own) { OwnRef.Attach(Own); }

void vrk_CGuiStdNodeEditChunk::DepSetChunk(vrk_CUtilSnkChunk *NewChunk) {
  // Compared before the assignment, as afterwards the two would always be equal. Setting the same
  // chunk again therefore only renews the label and leaves the editor alone; a null chunk is
  // handed on like any other.
  bool Changed = NewChunk != Chunk.Get();
  Chunk = NewChunk;
  // An open editor follows another chunk (a file read again, or closed):
  // left on the old one, what it applies would never reach the file.
  if (Changed)
    if (vrk_CGuiInterfDep *Ed = GetEditor()) Ed->DepSetChunk(NewChunk);
  UpdateLabel();
}

void vrk_CGuiStdNodeEditChunk::DepRefresh() { UpdateLabel(); }

void vrk_CGuiStdNodeEditChunk::DepResetDirty() {
  vrk_CGuiInterfDep *Ed = GetEditor();
  if (Ed == nullptr) return;
  Ed->DepResetDirty();
  // The modified mark follows the editor, which has just forgotten its changes.
  UpdateLabel();
}

// Returns false with nothing touched when the chunk does not carry CtxInfo. Otherwise the result
// is true even if no editor opens, for instance because the owner refuses; the item is selected in
// any case.
bool vrk_CGuiStdNodeEditChunk::DepShowCtxInfo(const vrk_CUtilStr &CtxInfo) {
  if (!vrk_CUtilSnkWork::ChunkHasInfo(Chunk.Get(), CtxInfo)) return false;
  Bound.Select();
  OpenEditor();
  // Asked for again because OpenEditor may have returned without an editor.
  if (vrk_CGuiInterfDep *Ed = GetEditor()) Ed->DepShowCtxInfo(CtxInfo);
  return true;
}

// The owner's items come first, then those that need a chunk, then the configuration. The choice
// goes through DepMenuCmd, which hands the ids it does not know back to the owner, so the owner's
// items reach their handler that way.
void vrk_CGuiStdNodeEditChunk::DepCtxMenu(const wxPoint &Pos) {
  vrk_CGuiInterfTree *Tree = Bound.GetTree();
  if (Tree == nullptr) return;
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CGuiUtilCtxMenu Menu;
  wxMenu *M = Menu.GetMenu();
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  if (Own != nullptr) Own->OwnDepMenuItems(this, M);
  if (Chunk) {
    vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
    if (Cfg && Cfg->EditorDesc.IsConfigured()) vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdEdit, Env, "menu_edit");
    // The owner's items may have let the owner go.
    Own = OwnRef.Get();
    vrk_CGuiInterfIlk *Ilk = Own != nullptr ? Own->OwnGetDepIlk(this) : nullptr;
    if (Ilk != nullptr && Ilk->IlkCanRename()) vrk_CGuiUtilCtxMenu::AppendRename(Env, M);
  }
  vrk_CGuiUtilCtxMenu::CheckAppendSeparator(M);
  vrk_GuiStdNodeAppendItem(M, vrk_GuiInterfCmdShowCfg, Env, "menu_show_cfg");
  int CmdId = Menu.Popup(Tree->TreeGetWindow(), Pos);
  if (CmdId != wxID_NONE) DepMenuCmd(CmdId);
}

void vrk_CGuiStdNodeEditChunk::DepMenuCmd(int CmdId) {
  // Commands are never the editor's: it hands back what it wants done.
  switch (CmdId) {
    case vrk_GuiInterfCmdOpenDefault:
    case vrk_GuiInterfCmdEdit:
      OpenEditor();
      return;
    case vrk_GuiInterfCmdRename:
      Rename();
      return;
    case vrk_GuiInterfCmdShowCfg:
      // No environment without a configuration.
      if (vrk_CGuiInterfEnv *Env = GetEnv()) Env->EnvShowCfg(Cfg->CfgInfo);
      return;
    default:
      break;
  }
  // The owner learns which of its children the command is for from the first argument.
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}

void vrk_CGuiStdNodeEditChunk::DepSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  // The kind is asked; no editor is made.
  if (vrk_CUtilPtr<vrk_CGuiInterfIlk> Ilk = Cfg ? Cfg->EditorDesc.CreateIlk(GetEnv()) : nullptr)
    Ilk->IlkSelfTest(Problems);
}

void vrk_CGuiStdNodeEditChunk::OwnRefresh() { UpdateLabel(); }

// Called before the editor changes the chunk, the last moment at which the old state can be
// copied. The copy is made only if the editor itself asks and there is a history to record it in.
// This node never refuses; the owner's consent was obtained in OpenEditor.
bool vrk_CGuiStdNodeEditChunk::OwnWantModify(vrk_CGuiInterfDep *Dep) {
  // A copy from an announced change that never came must not become the starting point of a later
  // step.
  if (Edit) Edit->BeforeEdit = nullptr;
  if (Dep != nullptr && Dep == GetEditor() && Chunk && vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this) != nullptr)
    Edit->BeforeEdit = vrk_CUtilSnkWork::CreateChunkCopy(Chunk.Get());
  return true;
}

// Second half of OwnWantModify: the kept copy and the chunk as it is now make one history step.
// The copy is used once, so a second report without a new OwnWantModify records nothing, yet still
// reaches the owner and the label.
void vrk_CGuiStdNodeEditChunk::OwnModified(vrk_CGuiInterfDep *Dep) {
  if (Dep != nullptr && Dep == GetEditor() && Edit->BeforeEdit && Chunk) {
    if (vrk_CUtilSnkHistory *History = vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this))
      History->RecordEdit(vrk_GuiStdNodeStepName(GetEnv(), "step_edit", "Edit"), Chunk.Get(), Edit->BeforeEdit);
  }
  if (Edit) Edit->BeforeEdit = nullptr;
  // The owner is fetched anew here, after the history was written, and is told of this node, since
  // the editor is not its child.
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnModified(this);
  UpdateLabel();
}

vrk_CUtilSnkHistory *vrk_CGuiStdNodeEditChunk::OwnGetHistory(vrk_CGuiInterfDep *) {
  // There is no history of the node's own: the owner's is used, so edits made here join the same
  // sequence of steps. Null when none is to be had.
  return vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this);
}

void vrk_CGuiStdNodeEditChunk::OwnMakeDirty(vrk_CGuiInterfDep *) {
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnMakeDirty(this);
  UpdateLabel();
}

void vrk_CGuiStdNodeEditChunk::OwnSave() {
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnSave();
}

void vrk_CGuiStdNodeEditChunk::OwnActivate(vrk_CGuiInterfDep *) { Bound.Select(); }

void vrk_CGuiStdNodeEditChunk::OwnGetRefList(vrk_CUtilArray<vrk_CUtilStr> &List, vrk_CGuiInterfDep *,
                                             bool BeforeDepOnly) {
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnGetRefList(List, this, BeforeDepOnly);
}

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdNodeEditChunk::OwnGetRefChunk(const vrk_CUtilStr &Name) {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  return Own != nullptr ? Own->OwnGetRefChunk(Name) : nullptr;
}

// Opening is handled here, as it concerns this node's own editor; other commands climb to the
// owner as if the node had sent them.
void vrk_CGuiStdNodeEditChunk::OwnDepMenuCmd(vrk_CGuiInterfDep *, int CmdId) {
  if (CmdId == vrk_GuiInterfCmdOpenDefault) {
    OpenEditor();
    return;
  }
  if (vrk_CGuiInterfOwn *Own = OwnRef.Get()) Own->OwnDepMenuCmd(this, CmdId);
}

vrk_CGuiInterfIlk *vrk_CGuiStdNodeEditChunk::OwnGetDepIlk(vrk_CGuiInterfDep *) {
  // The editor sees this node's kind.
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  return Own != nullptr ? Own->OwnGetDepIlk(this) : nullptr;
}

vrk_CUtilStr vrk_CGuiStdNodeEditChunk::OwnGetDepLabel(vrk_CGuiInterfDep *, bool WithDesc, bool WithMarks) {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  // Without an owner the label is empty, because the node itself has no text to offer.
  return Own != nullptr ? Own->OwnGetDepLabel(this, WithDesc, WithMarks) : vrk_CUtilStr();
}

void vrk_CGuiStdNodeEditChunk::OpenEditor() {
  // Only with the owner's consent: a gone owner consents to nothing.
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  if (Own == nullptr || !Own->OwnWantModify(this)) return;
  // Selection follows consent, so a refusal leaves the tree as it was.
  Bound.Select();
  // An editor already open is only brought forward. It needs no chunk here, since DepSetChunk has
  // kept it on the current one.
  if (vrk_CGuiInterfDep *Ed = GetEditor()) {
    Ed->DepActivate();
    return;
  }
  if (!Cfg) return;
  // Made at the first opening, so a node that is never edited carries no editing state.
  if (!Edit) Edit = std::make_unique<Editing>();
  // The editor gets this node as its owner, which is how its later notices arrive here. The chunk
  // follows only if opening gave an editor.
  if (vrk_CGuiInterfDep *Ed = Edit->Editor.Open(Cfg->EditorDesc, GetEnv(), this)) Ed->DepSetChunk(Chunk.Get());
}

// Asks for a new name and writes it into the chunk in place, as one history step. Owner, chunk,
// consent and a kind that can rename are all needed before the dialog appears; cancelling it
// changes nothing.
void vrk_CGuiStdNodeEditChunk::Rename() {
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  if (Own == nullptr || !Chunk || !Own->OwnWantModify(this)) return;
  vrk_CGuiInterfIlk *Ilk = Own->OwnGetDepIlk(this);
  if (Ilk == nullptr || !Ilk->IlkCanRename()) return;
  vrk_CUtilStr Val;
  // The dialog starts with the current name, and the same variable brings back the answer.
  Ilk->IlkGetName(Val, Chunk.Get());
  vrk_CGuiInterfEnv *Env = GetEnv();
  vrk_CUtilStr Title = Env != nullptr ? Env->EnvGetText("", "dlg_rename_title") : vrk_CUtilStr();
  vrk_CUtilStr Prompt = Env != nullptr ? Env->EnvGetText("", "dlg_rename_text") : vrk_CUtilStr();
  if (!vrk_CGuiUtilStdDlg::DoTextDlg(Bound.GetWindow(), Val, Title, Prompt)) return;
  // The question ran the event loop: the chunk, its owner and the kind the
  // owner keeps may have gone or changed meanwhile.
  Own = OwnRef.Get();
  Ilk = Own != nullptr && Chunk ? Own->OwnGetDepIlk(this) : nullptr;
  if (Ilk == nullptr || !Ilk->IlkCanRename()) return;
  Env = GetEnv();
  // Set also when unchanged or empty: the kind decides what a name is.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Before = vrk_CUtilSnkWork::CreateChunkCopy(Chunk.Get());
  Ilk->IlkSetName(Chunk.Get(), Val);
  if (vrk_CUtilSnkHistory *History = vrk_GuiStdNodeHistoryOf(OwnRef.Get(), this))
    History->RecordEdit(vrk_GuiStdNodeStepName(Env, "step_rename", "Rename"), Chunk.Get(), Before);
  // The chunk is still the same object, so this node's DepSetChunk would see no change and skip
  // the editor. It is told directly, or it would go on showing the old name.
  if (vrk_CGuiInterfDep *Ed = GetEditor()) Ed->DepSetChunk(Chunk.Get());
  if (vrk_CGuiInterfOwn *Up = OwnRef.Get()) {
    Up->OwnModified(this);
    Up->OwnMakeDirty(this);
  }
  UpdateLabel();
}

// Does nothing until the node is bound to a tree item. With the owner gone, label and icon are set
// to empty texts instead of keeping the old ones.
void vrk_CGuiStdNodeEditChunk::UpdateLabel() {
  vrk_CGuiInterfTree *Tree = Bound.GetBoundTree();
  if (Tree == nullptr) return;
  vrk_CGuiInterfOwn *Own = OwnRef.Get();
  // One mark: the editor's pending edits, else the owner's (a file's unsaved changes).
  vrk_CGuiInterfDep *Ed = GetEditor();
  // Example: with pending edits EdDirty is true, the owner is asked for a label without marks and
  // CalcDirty adds the one mark. Without them the owner's label comes with its marks and CalcDirty
  // is passed false. Asking for both would mark the item twice.
  bool EdDirty = Ed != nullptr && Ed->DepIsDirty();
  vrk_CUtilStr Label =
      Own != nullptr ? Own->OwnGetDepLabel(this, /*WithDesc=*/false, /*WithMarks=*/!EdDirty) : vrk_CUtilStr();
  Tree->TreeSetLabel(Bound.GetId(), vrk_CGuiUtilDecor::CalcDirty(Label, EdDirty));
  vrk_CUtilStr Icon;
  vrk_CUtilStr IconInfo;
  if (vrk_CGuiInterfIlk *Ilk = Own != nullptr ? Own->OwnGetDepIlk(this) : nullptr) Ilk->IlkGetIcon(Icon, IconInfo);
  Tree->TreeSetIcon(Bound.GetId(), IconInfo, Icon);
}
