/*
 * Hands out one process-wide trash object, the desktop's unless another is installed, and sends
 * files to the desktop's trash through GIO.
 */
#include "gui/util/gui_util_trash.h"

#include <gio/gio.h>

#include <atomic>

vrk_CGuiUtilTrash::~vrk_CGuiUtilTrash() = default;

vrk_CGuiUtilDesktopTrash::~vrk_CGuiUtilDesktopTrash() = default;

bool vrk_CGuiUtilDesktopTrash::TrashMove(const vrk_CUtilStr &Path, vrk_CUtilStr &Why) {
  GFile *File = g_file_new_for_path(Path.GetCStr());
  GError *Err = nullptr;
  bool Moved = g_file_trash(File, nullptr, &Err) != FALSE;
  // GIO sets Err only on failure; Why stays untouched on success.
  if (!Moved) Why = vrk_CUtilStr(Err != nullptr && Err->message != nullptr ? Err->message : "unknown reason");
  if (Err != nullptr) g_error_free(Err);
  g_object_unref(File);
  return Moved;
}

namespace {
vrk_CGuiUtilTrash &DesktopTrash() {
  static vrk_CGuiUtilDesktopTrash Desktop;
  return Desktop;
}
// Null stands for the desktop's trash, which DesktopTrash builds at first use.
std::atomic<vrk_CGuiUtilTrash *> Current{nullptr};
}  // namespace

vrk_CGuiUtilTrash *vrk_GuiUtilTrashGet() {
  vrk_CGuiUtilTrash *Trash = Current.load(std::memory_order_acquire);
  return Trash != nullptr ? Trash : &DesktopTrash();
}

vrk_CGuiUtilTrash *vrk_GuiUtilTrashSet(vrk_CGuiUtilTrash *Trash) {
  // One atomic step, so two callers at once each get the object they really replaced.
  vrk_CGuiUtilTrash *Prev = Current.exchange(Trash, std::memory_order_acq_rel);
  return Prev != nullptr ? Prev : &DesktopTrash();
}
