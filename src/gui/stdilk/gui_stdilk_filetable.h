// "ilk_filetable": the file kinds of a directory, in the order of the
// configuration. A file belongs to the first kind whose pattern matches its
// bare name.
#pragma once

#include "gui/stdilk/gui_stdilk_kind.h"
#include "util/file/util_wildcard.h"

// One file kind: its pattern, how its files are shown and how a new file of
// it starts.
class vrk_CGuiStdIlkFileKind : public vrk_CGuiStdIlkKind {
 public:
  static vrk_CGuiStdIlkFileKind *Create();

  void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  bool IlkIsFileSelectable() override;
  bool IlkIsFileCreatable() override;
  // Writes the kind's new content to Path, which must not exist: an
  // existing file (or folder) is never replaced, it is reported instead.
  bool IlkCreateFile(const vrk_CUtilStr &Path) override;
  void IlkGetDefaultFileName(vrk_CUtilStr &Name) override;
  void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

  bool IsMatchingName(const vrk_CUtilStr &Name) const { return Wildcard.IsMatchingName(Name); }
  const vrk_CUtilStr &GetDefaultFileName() const { return DefaultFileName; }
  // "desc" (place), for problem texts.
  vrk_CUtilStr CalcShownName() const;

 private:
  vrk_CGuiStdIlkFileKind();
  ~vrk_CGuiStdIlkFileKind() override;
  // Writes the content to a fresh name beside Path and answers that name,
  // or "" when it could not be written (reported).
  vrk_CUtilStr WriteStaging(const vrk_CUtilStr &Path);

  vrk_CUtilWildcard Wildcard;
  vrk_CUtilStr Pattern;
  vrk_CUtilStr DefaultFileName;
  vrk_CUtilStr NewFileContent;
  bool Selectable = true;
  bool Creatable = false;
};

class vrk_CGuiStdIlkFileTable : public vrk_CGuiInterfIlk {
 public:
  static vrk_CGuiStdIlkFileTable *Create();

  // Reads "file_ilks": one chunk per file kind.
  void IlkInit(vrk_CGuiInterfEnv *Env, vrk_CUtilSnkChunk *Param) override;
  // The first kind whose pattern matches the bare name of Path, or null.
  vrk_CUtilPtr<vrk_CGuiInterfIlk> IlkGetFileIlk(const vrk_CUtilStr &Path) override;
  // The file kinds in order; they live as long as the table.
  void IlkGetSubIlks(vrk_CUtilPtrArray<vrk_CGuiInterfIlk> &Array) override;
  void IlkSelfTest(vrk_CUtilSet<vrk_CUtilStr> &Problems) override;

 private:
  vrk_CGuiStdIlkFileTable();
  ~vrk_CGuiStdIlkFileTable() override;

  vrk_CUtilPtrArray<vrk_CGuiStdIlkFileKind> Kinds;
};
