// "ilk_list": the element kinds of a list of chunks, chosen by a field of
// each element ("kind_field") whose string value names the kind's "ident".
#pragma once

#include "gui/stdilk/gui_stdilk_kind.h"

// One element kind: how its elements are named and shown, and what a new
// one starts as.
class vrk_CGuiStdIlkElemKind : public vrk_CGuiStdIlkKind {
 public:
  // KindField: the list's field that names an element's kind.
  static vrk_CGuiStdIlkElemKind *Create(const vrk_CUtilStr &KindField);

  void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  // True when the kind has a name field.
  bool IlkCanRename() override;
  // The string at the name field, or "".
  void IlkGetName(vrk_CUtilStr &Name, vrk_CUtilSnkChunk *Chunk) override;
  // Sets the name field's first value, making the field when it is missing.
  void IlkSetName(vrk_CUtilSnkChunk *Chunk, const vrk_CUtilStr &Name) override;
  bool IlkIsElemCreatable() override;
  // A copy of the template, its kind field set to this kind.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> IlkCreateChunk() override;

  const vrk_CUtilStr &GetIdent() const { return Ident; }
  const vrk_CUtilStr &GetCfgInfo() const { return CfgInfo; }

 private:
  explicit vrk_CGuiStdIlkElemKind(const vrk_CUtilStr &KindField);
  ~vrk_CGuiStdIlkElemKind() override;

  vrk_CUtilStr KindField;
  vrk_CUtilStr Ident;
  vrk_CUtilStr NameField;
  // Never handed out: every new element gets its own copy.
  vrk_CUtilPtr<vrk_CUtilSnkChunk> Templ;
  bool Creatable = false;
};

class vrk_CGuiStdIlkList : public vrk_CGuiInterfIlk {
 public:
  static vrk_CGuiStdIlkList *Create();

  // Reads "kind_field" and "elem_ilks" (one chunk per element kind).
  void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  // The element kinds in order; they live as long as the list kind.
  void IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array) override;
  // The kind whose ident the element's kind field holds, or null.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetElemIlk(vrk_CUtilSnkChunk *Chunk) override;
  void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

 private:
  vrk_CGuiStdIlkList();
  ~vrk_CGuiStdIlkList() override;

  vrk_CUtilStr KindField;
  vrk_CUtilPtrArray<vrk_CGuiStdIlkElemKind> Kinds;
};
