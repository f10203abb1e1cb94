// Small reads the sonar menu modules share: settings values, ice-fishing mode, playback, the
// super-user menus, and whether a transducer id is in a list.
#pragma once

#include <stddef.h>

#include "h_database.h"
#include "l_types.h"
#include "t_startup.h"

// The stored value, valid or not; u32Default when the item does not exist.
inline U32 S_TRANSDUCER_u32Fetch(FOURCHARID key, U32 u32Default = 0)
{
  U32 v = u32Default;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

// TRUE with the value only when the item exists and is valid.
inline bool S_TRANSDUCER_bFetchValidU32(FOURCHARID key, U32* pValue)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, pValue, &valid, nullptr) && valid;
}

// The value when the item exists and is valid, else u32Default.
inline U32 S_TRANSDUCER_u32FetchValid(FOURCHARID key, U32 u32Default = 0)
{
  U32 v = u32Default;
  return S_TRANSDUCER_bFetchValidU32(key, &v) ? v : u32Default;
}

inline bool S_TRANSDUCER_bValidOn(FOURCHARID key) { return S_TRANSDUCER_u32FetchValid(key) != 0; }

// Playback of a recording ('CCST'); an unreadable or invalid state is not playback.
inline bool S_TRANSDUCER_bPlayback(void) { return S_TRANSDUCER_u32FetchValid(FCC("CCST")) == STATE_PLAYBACK; }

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
