/*
 * Ends a counted object's life through its virtual destructor.
 */
#include "util/ptr/util_ptr.h"

vrk_CUtilPtrBase::~vrk_CUtilPtrBase() = default;

void vrk_CUtilPtrBase::RefCntGotDownToZero() { delete this; }
