/*
 * Sorts the chunks of a list into kinds by the string in one field of each chunk, and makes, names
 * and renames such chunks. The list's IlkInit reads the path of that field first and gives each
 * element kind a copy, so the lookup in IlkGetElemIlk and the marking in IlkCreateChunk use the
 * same path. The lookup takes the first kind whose ident matches, and IlkSelfTest names the later
 * kinds that this leaves without elements.
 */
#include "gui/stdilk/gui_stdilk_list.h"

#include "gui/stdilk/gui_stdilk_module.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkaccess.h"
#include "util/snk/util_snkchunk.h"
#include "util/snk/util_snkextract.h"
#include "util/snk/util_snkwork.h"

namespace {
constexpr const char *Src = "gui/stdilk/gui_stdilk_list";

// The field at Path below Chunk, or null; nothing is made or reported.
const vrk_CUtilSnkField *FindAt(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Path) {
  return vrk_CUtilSnkAccessTree::AccessFieldVal(nullptr, "", Chunk, Path, false, false);
}
}  // namespace

vrk_CGuiStdIlkElemKind *vrk_CGuiStdIlkElemKind::Create(const vrk_CUtilStr &KindField) {
  return new (Src, __LINE__) vrk_CGuiStdIlkElemKind(KindField);
}

vrk_CGuiStdIlkElemKind::vrk_CGuiStdIlkElemKind(const vrk_CUtilStr &InKindField) : KindField(InKindField) {}

vrk_CGuiStdIlkElemKind::~vrk_CGuiStdIlkElemKind() = default;

void vrk_CGuiStdIlkElemKind::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  vrk_CUtilSnkExtract Extract(vrk_GuiStdIlkMsgHandler(Env), Param);
  ExtractShared(Env, Param, Extract);
  Ident = Extract.ExtractStr("ident", true, "");
  NameField = Extract.ExtractStr("name_field", false, "");
  Templ = Extract.ExtractChunk("templ", false);
  Creatable = Extract.ExtractBool("creatable", false, false);
  // Comes last, because a key counts as known only once it has been read, the shared ones in
  // ExtractShared included.
  Extract.CheckForUnknown();
}

bool vrk_CGuiStdIlkElemKind::IlkCanRename() { return !NameField.IsEmpty(); }

void vrk_CGuiStdIlkElemKind::IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *Chunk) {
  Name = vrk_CUtilStr();
  if (NameField.IsEmpty()) return;
  const vrk_CUtilSnkField *Field = FindAt(Chunk, NameField);
  if (Field != nullptr) Name = Field->GetStrAt(0);
}

void vrk_CGuiStdIlkElemKind::IlkSetName(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Name) {
  if (Chunk == nullptr || NameField.IsEmpty()) return;
  // A field on the way that holds no chunk is never replaced: reported.
  vrk_CUtilSnkField *Field =
      vrk_CUtilSnkAccessTree::AccessFieldVal(GetMsgHandler(), CfgInfo, Chunk, NameField, true, true);
  if (Field == nullptr) return;
  // A field without values gets the name as its first one; otherwise only value 0 changes and any
  // further values stay.
  if (Field->GetValCnt() == 0) {
    Field->AppendStr(Name.View());
    return;
  }
  Field->SetStrAt(0, Name.View());
}

bool vrk_CGuiStdIlkElemKind::IlkIsElemCreatable() { return Creatable; }

vrk_CUtilPtr<vrk_CUtilSnkChunk> vrk_CGuiStdIlkElemKind::IlkCreateChunk() {
  // Without a template the element starts as an empty chunk.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Copy = Templ ? vrk_CUtilSnkWork::CreateChunkCopy(Templ.Get())
                                               : vrk_CUtilPtr<vrk_CUtilSnkChunk>(new (Src, __LINE__) vrk_CUtilSnkChunk);
  // The new element must be recognised as this kind, whatever the template says.
  if (KindField.IsEmpty()) return Copy;
  vrk_CUtilSnkField *Field = nullptr;
  // A plain name that the copy lacks is inserted at index 0, so the kind field leads the new
  // element. A path such as "head/type" has a slash and goes through AccessFieldVal, which makes
  // the field when it is missing; a name the template already has goes there too and keeps its
  // position.
  if (KindField.Find("/") == vrk_CUtilStr::npos && Copy->FindField(KindField.View()) == nullptr)
    Field = Copy->InsertFieldAt(0, KindField.View());
  else
    Field = vrk_CUtilSnkAccessTree::AccessFieldVal(GetMsgHandler(), CfgInfo, Copy.Get(), KindField, true, true);
  if (Field == nullptr) return Copy;
  if (Field->GetValCnt() == 0) {
    Field->AppendStr(Ident.View());
  } else {
    // With the ident "box", a template whose kind field says "circle" still yields a "box"
    // element.
    Field->SetStrAt(0, Ident.View());
  }
  return Copy;
}

vrk_CGuiStdIlkList *vrk_CGuiStdIlkList::Create() { return new (Src, __LINE__) vrk_CGuiStdIlkList; }

vrk_CGuiStdIlkList::vrk_CGuiStdIlkList() = default;

vrk_CGuiStdIlkList::~vrk_CGuiStdIlkList() = default;

void vrk_CGuiStdIlkList::IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) {
  // Makes a repeated IlkInit start over; kinds left from an earlier call would stand in front and
  // win the lookup.
  Kinds.DeleteAll();
  vrk_CUtilMsgHandler *Handler = vrk_GuiStdIlkMsgHandler(Env);
  vrk_CUtilSnkExtract Extract(Handler, Param);
  // Has to be read before the loop below, since each kind copies it when it is created.
  KindField = Extract.ExtractStr("kind_field", true, "");
  const vrk_CUtilSnkField *Field = Extract.ExtractField("elem_ilks", true);
  Extract.CheckForUnknown();
  if (Field == nullptr) return;
  for (int Idx = 0; Idx < Field->GetValCnt(); ++Idx) {
    vrk_CUtilSnkChunk *KindParam = Field->GetChunkAt(Idx);
    if (KindParam == nullptr) {
      // Idx counts from 0 and the message from 1, so a bad first value is reported as value 1. The
      // kinds after it are still read.
      vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindError, "gui/stdilk/gui_stdilk_list.not_chunk",
                        "Value [1] of \"elem_ilks\" is not a chunk; every element kind is one.", Field->GetInfo(),
                        {vrk_CUtilStrUtil::StrOfIntps(Idx + 1, 0, 0)});
      continue;
    }
    vrk_CUtilPtr<vrk_CGuiStdIlkElemKind> Kind(vrk_CGuiStdIlkElemKind::Create(KindField));
    Kind->IlkInit(Env, KindParam);
    Kinds.InsertBack(Kind);
  }
}

void vrk_CGuiStdIlkList::IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array) {
  // Adds to what the array already holds; the entries are the list's own kinds, not copies.
  for (const vrk_CUtilPtr<vrk_CGuiStdIlkElemKind> &Kind : Kinds)
    Array.InsertBack(vrk_CUtilPtr<vrk_CGuiInterfIlk>(Kind.Get()));
}

vrk_CUtilPtr<vrk_CGuiInterfIlk> vrk_CGuiStdIlkList::IlkGetElemIlk(vrk_CUtilSnkChunk *Chunk) {
  const vrk_CUtilSnkField *Field = FindAt(Chunk, KindField);
  // Only a string names a kind: the number 3 is not the ident "3".
  if (Field == nullptr || Field->GetValType(0) != vrk_UtilSnkValStr) return nullptr;
  std::string_view Value = Field->GetStrViewAt(0);
  for (const vrk_CUtilPtr<vrk_CGuiStdIlkElemKind> &Kind : Kinds)
    if (Kind->GetIdent().View() == Value) return vrk_CUtilPtr<vrk_CGuiInterfIlk>(Kind.Get());
  return nullptr;
}

void vrk_CGuiStdIlkList::IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) {
  // Elements of a repeated ident always go to the first of them.
  for (int Idx = 1; Idx < Kinds.GetCnt(); ++Idx) {
    const vrk_CGuiStdIlkElemKind *Kind = Kinds.FetchAt(Idx).Get();
    for (int Earlier = 0; Earlier < Idx; ++Earlier) {
      const vrk_CGuiStdIlkElemKind *Other = Kinds.FetchAt(Earlier).Get();
      // Each repeating kind is reported once, against the earliest kind with its ident: for the
      // idents a, b, a, a the kinds at index 2 and 3 are both reported against index 0.
      if (Other->GetIdent() != Kind->GetIdent()) continue;
      Problems.DefineAt(vrk_CUtilStr("element kind \"") + Kind->GetIdent() + "\" (" + Kind->GetCfgInfo() +
                        ") repeats the ident of the kind at " + Other->GetCfgInfo());
      break;
    }
  }
}
