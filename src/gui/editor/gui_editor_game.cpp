/*
 * Keeps one record per resource name with the content last handed over, converts each chunk to
 * text and, when a folder is set, mirrors that text into a file there. Hand fills the record, then
 * tries the file, then reports, and calls the callback last, so a listener that calls Find gets
 * the finished record. The file name depends on the resource name alone, so a later update lands
 * on the same file.
 */
#include "gui/editor/gui_editor_game.h"

#include <cstdint>
#include <filesystem>

#include "gui/editor/gui_editor_cfg.h"
#include "util/file/util_destfile.h"
#include "util/file/util_filesystem.h"
#include "util/msg/util_msg.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snkwork.h"

namespace {

constexpr const char *Src = "gui/editor/gui_editor_game";
// Well below the 255 bytes a file name may have on common file systems.
constexpr std::size_t MaxNameLen = 200;
// Leaves room for the suffix: 180 bytes plus "~" and 16 hex digits make at most 197, still within
// MaxNameLen.
constexpr std::size_t CutLen = 180;

bool IsKept(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == '.';
}

// Fills from the right, lowest four bits first, so short values get leading zeros: Hex(10, 2)
// gives "0A".
std::string Hex(std::uint64_t Val, int Digits) {
  static const char Digit[] = "0123456789ABCDEF";
  std::string Out(Digits, '0');
  for (int I = Digits - 1; I >= 0; --I, Val >>= 4) Out[I] = Digit[Val & 15];
  return Out;
}

}  // namespace

vrk_CUtilStr vrk_CGuiEditorGame::CalcFileName(const vrk_CUtilStr &ResName) {
  if (ResName.IsEmpty()) return vrk_CUtilStr("%");
  std::string Out;
  const std::string &Name = ResName.Std();
  for (std::size_t I = 0; I < Name.size(); ++I) {
    char C = Name[I];
    // "a/b" becomes "a%2Fb" and ".x" becomes "%2Ex". A '%' in the name is escaped too, so two
    // names that are not cut never share a file name.
    if (IsKept(C) && !(I == 0 && C == '.')) {
      Out += C;
    } else {
      Out += '%';
      Out += Hex(static_cast<unsigned char>(C), 2);
    }
  }
  if (Out.size() <= MaxNameLen) return Out;
  // FNV-1a over the whole name tells cut names apart; '~' never appears otherwise.
  std::uint64_t Hash = 14695981039346656037ull;
  // Without the cast, bytes from 128 up would be sign-extended where char is signed, giving
  // another hash there.
  for (char C : Name) Hash = (Hash ^ static_cast<unsigned char>(C)) * 1099511628211ull;
  std::size_t Cut = CutLen;
  // Not inside an escape: its '%' starts at most two bytes before the cut.
  if (Out[Cut - 1] == '%')
    Cut -= 1;
  else if (Out[Cut - 2] == '%')
    Cut -= 2;
  return Out.substr(0, Cut) + "~" + Hex(Hash, 16);
}

const vrk_CGuiEditorGame::Res *vrk_CGuiEditorGame::Find(const vrk_CUtilStr &ResName) const {
  auto It = Resources.find(ResName.Std());
  return It != Resources.end() ? &It->second : nullptr;
}

void vrk_CGuiEditorGame::Hand(vrk_CUtilMsgHandler *Handler, const vrk_CUtilStr &ResName, const vrk_CUtilStr &Path,
                              const vrk_CUtilSnkChunk *Chunk) {
  // Creates the record on the first hand-over and overwrites it in place later; map nodes do not
  // move, so a pointer from Find stays usable.
  Res &R = Resources[ResName.Std()];
  R.Name = ResName;
  R.Path = Path;
  R.Seq = ++Seq;
  R.Time = std::time(nullptr);
  std::string Text;
  if (Chunk != nullptr) vrk_CUtilSnkWork::WriteBuffer(Handler, vrk_UtilSnkFormatText, Chunk, Text);
  R.Text = Text;
  // Cleared first, so a failed write leaves "" and not the path of an earlier update.
  R.File = vrk_CUtilStr();
  if (!GameDir.IsEmpty() && vrk_GuiEditorMakeDirs(Handler, GameDir)) {
    vrk_CUtilStr File = vrk_CUtilFilesystem::GetCombinedPath(GameDir, CalcFileName(ResName));
    // The write file follows a link; a link planted in the folder must not carry content outside it.
    std::error_code Ec;
    if (std::filesystem::is_symlink(File.Std(), Ec)) vrk_CUtilFilesystem::DelFileSilent(File);
    vrk_CUtilPtr<vrk_CUtilDestFile> Dest(new (Src, __LINE__) vrk_CUtilDestFile(Handler, "", "", File, false, -1));
    if (Dest->Write(Text) && Dest->Close()) R.File = File;
  }
  vrk_UtilMsgReport(Handler, vrk_CUtilMsg::KindProgress, "gui/editor/gui_editor_game.handed",
                    "The running game took \"[1]\" (update [2]).", Path,
                    {ResName, vrk_CUtilStrUtil::StrOfIntps(R.Seq, 0, 0)});
  if (OnHand) OnHand(ResName);
}
