// Small reads the sonar menu modules share: ice-fishing mode, the super-user menus, and whether
// a transducer id is in a list.
#pragma once

#include <stddef.h>

#include "h_database.h"
#include "l_types.h"

inline bool S_TRANSDUCER_bIceMode(void)
{
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  return ice;
}

// The super-user menus count only when 'SMSU' can be read, is valid and is on.
inline bool S_TRANSDUCER_bSuperUser(void)
{
  BOOLEAN on = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SMSU"), &on, &valid, nullptr) && valid && on;
}

template <size_t N>
inline bool S_TRANSDUCER_bIdIn(const U8 (&ids)[N], U32 u32Id)
{
  for (U8 id : ids)
    if (id == u32Id) return true;
  return false;
}
