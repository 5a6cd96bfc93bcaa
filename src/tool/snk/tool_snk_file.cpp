#include "tool/snk/tool_snk_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "tool/snk/tool_snk_io.h"
#include "util/snk/util_snkbinary.h"
#include "util/snk/util_snkformat.h"
#include "util/snk/util_snktext.h"
#include "util/snk/util_snkwork.h"

std::string vrk_ToolSnkCanonical(const vrk_CUtilSnkChunk *Root, int Format) {
  std::string Out;
  if (Format == vrk_UtilSnkFormatBinary) {
    vrk_UtilSnkBinaryWrite(Root, Out);
  } else {
    // The canonical writer itself, whatever layout a save would keep.
    vrk_UtilSnkTextWrite(Root, true, Out);
  }
  return Out;
}

int vrk_ToolSnkCheck(vrk_CUtilMsgHandler *Handler, const std::vector<std::string> &Files) {
  int Code = vrk_ToolSnkExitOk;
  for (const std::string &File : Files) {
    vrk_CToolSnkDoc Doc;
    vrk_EToolSnkRead Got = vrk_ToolSnkRead(Handler, File, Doc);
    // A file that does not read is what the check is for; one that cannot be
    // opened is an error of the call.
    if (Got == vrk_EToolSnkRead::NotOpened) Code = vrk_ToolSnkExitError;
    if (Got == vrk_EToolSnkRead::NotRead) Code = std::max(Code, vrk_ToolSnkExitFound);
  }
  return Code;
}

int vrk_ToolSnkFmt(vrk_CUtilMsgHandler *Handler, const std::vector<std::string> &Files, bool CheckOnly) {
  int Code = vrk_ToolSnkExitOk;
  for (const std::string &File : Files) {
    vrk_CToolSnkDoc Doc;
    if (vrk_ToolSnkRead(Handler, File, Doc) != vrk_EToolSnkRead::Ok) {
      Code = vrk_ToolSnkExitError;
      continue;
    }
    std::string Canon = vrk_ToolSnkCanonical(Doc.Root.Get(), Doc.Format);
    if (Canon == Doc.Bytes) continue;
    if (CheckOnly) {
      if (!vrk_ToolSnkPrint(Handler, File + "\n")) return vrk_ToolSnkExitError;
      Code = std::max(Code, vrk_ToolSnkExitFound);
      continue;
    }
    if (!vrk_ToolSnkSaveBytes(Handler, File, &Doc.State, Canon)) Code = vrk_ToolSnkExitError;
  }
  return Code;
}

int vrk_ToolSnkConvert(vrk_CUtilMsgHandler *Handler, int ToFormat, const std::string &In, const std::string &Out) {
  vrk_CToolSnkDoc Doc;
  if (vrk_ToolSnkRead(Handler, In, Doc) != vrk_EToolSnkRead::Ok) return vrk_ToolSnkExitError;
  // Converting a file in place replaces only the version that was read.
  std::error_code Ec;
  bool Same = std::filesystem::equivalent(In, Out, Ec);
  if (!vrk_ToolSnkSave(Handler, Out, Same ? &Doc.State : nullptr, ToFormat, Doc.Root.Get()))
    return vrk_ToolSnkExitError;
  return vrk_ToolSnkExitOk;
}

int vrk_ToolSnkTextconv(vrk_CUtilMsgHandler *Handler, const std::string &File) {
  vrk_CToolSnkDoc Doc;
  vrk_CUtilMsgRecorder Rec;
  vrk_EToolSnkRead Got = vrk_ToolSnkRead(&Rec, File, Doc);
  // A text-form file is shown as written, comments and all, even when it
  // does not read: a diff should show what is in it.
  bool Text = Got != vrk_EToolSnkRead::NotOpened &&
              vrk_CUtilSnkWork::DetectFormat(Doc.Bytes.data(), Doc.Bytes.size()) == vrk_UtilSnkFormatText;
  if (Text) return vrk_ToolSnkPrint(Handler, Doc.Bytes) ? vrk_ToolSnkExitOk : vrk_ToolSnkExitError;
  for (const vrk_CUtilMsgRecorder::Entry &E : Rec.GetEntries())
    if (Handler != nullptr) Handler->Report(E.Kind, E.Msg);
  if (Got != vrk_EToolSnkRead::Ok) return vrk_ToolSnkExitError;
  std::string Out;
  vrk_UtilSnkTextWrite(Doc.Root.Get(), true, Out);
  return vrk_ToolSnkPrint(Handler, Out) ? vrk_ToolSnkExitOk : vrk_ToolSnkExitError;
}
