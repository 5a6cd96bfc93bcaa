// A module a host must refuse: its entry point answers the tag FAKE_TAG and
// hands out no cover.
#include <cstring>

#include "sys/sys_version.h"

class vrk_CCompModuleCover;

extern "C" __attribute__((visibility("default"))) void Korvex_Module_Entrance(int *OutLen, int BufSize, char *Buf,
                                                                              vrk_CCompModuleCover **OutCover) {
  if (OutLen != nullptr) *OutLen = static_cast<int>(std::strlen(FAKE_TAG)) + 1;
  if (Buf != nullptr && BufSize > 0) {
    std::strncpy(Buf, FAKE_TAG, static_cast<std::size_t>(BufSize));
    Buf[BufSize - 1] = '\0';
  }
  if (OutCover != nullptr) *OutCover = nullptr;
}
