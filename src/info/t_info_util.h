// Small helpers the readout modules share.
#pragma once

#include <initializer_list>

#include "h_database.h"

// The stored value of a setting, or fallback when it cannot be fetched.
U32 T_INFO_u32Setting(FOURCHARID id, U32 u32Fallback);
// Whether v is one of set (a view in a list of views, a value in a list of values).
BOOLEAN T_INFO_bIsOneOf(S32 v, std::initializer_list<S32> set);
