/*
 * Manages a byte block backed either by malloc memory or by a string taken over, with Raw telling
 * which one owns the bytes.
 */
#include "util/cont/util_bytes.h"

#include <cstdlib>
#include <new>
#include <utility>

vrk_CUtilPtr<vrk_CUtilBytes> vrk_CUtilBytes::CreateRoom(std::size_t Cap) {
  vrk_CUtilPtr<vrk_CUtilBytes> B(new ("util/cont/util_bytes", __LINE__) vrk_CUtilBytes());
  // Set before Reserve, which picks the kind of storage by it. Even a Cap of 0 allocates one byte,
  // which SetSize then zeroes.
  B->Raw = true;
  B->Reserve(Cap);
  B->SetSize(0);
  return B;
}

vrk_CUtilPtr<vrk_CUtilBytes> vrk_CUtilBytes::CreateOf(std::string &&S) {
  vrk_CUtilPtr<vrk_CUtilBytes> B(new ("util/cont/util_bytes", __LINE__) vrk_CUtilBytes());
  B->Str = std::move(S);
  // Taken after the move, since a short string may keep its bytes inside the object.
  B->Data = B->Str.data();
  B->Size = B->Str.size();
  B->Cap = B->Size;
  return B;
}

vrk_CUtilBytes::~vrk_CUtilBytes() {
  if (Raw) std::free(Data);
}

void vrk_CUtilBytes::SetSize(std::size_t N) {
  if (N > Cap) N = Cap;
  Size = N;
  Data[N] = '\0';
  if (!Raw) Str.resize(N);
}

void vrk_CUtilBytes::Reserve(std::size_t NewCap) {
  if (Data != nullptr && NewCap <= Cap) return;
  if (!Raw) {
    Str.resize(NewCap);
    Data = Str.data();
    Cap = NewCap;
    return;
  }
  // One more for the zero byte; a size that wraps is no memory there is.
  if (NewCap + 1 == 0) throw std::bad_alloc();
  void *P = std::realloc(Data, NewCap + 1);
  if (P == nullptr) throw std::bad_alloc();
  // Data is replaced after the check, so a failed realloc leaves the old block owned.
  Data = static_cast<char *>(P);
  Cap = NewCap;
}
