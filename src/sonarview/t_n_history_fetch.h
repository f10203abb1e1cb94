// Settings reads the sonar view modules share. The plain reads give the stored value whether or
// not it is still fresh, and the default when the key was never written; the ...Valid reads give
// the default unless the stored value is valid, and tell whether it was.
#pragma once

#include "h_database.h"

inline U32 T_N_HISTORY_u32Fetch(FOURCHARID key, U32 u32Default = 0)
{
  U32 v = u32Default;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

inline S32 T_N_HISTORY_s32Fetch(FOURCHARID key, S32 s32Default = 0)
{
  S32 v = s32Default;
  H_DATABASE_bFetchS32(key, &v, nullptr, nullptr);
  return v;
}

inline float T_N_HISTORY_fFetch(FOURCHARID key, float fDefault = 0.0f)
{
  F32 v = fDefault;
  H_DATABASE_bFetchFloat(key, &v, nullptr, nullptr);
  return v;
}

// A Boolean item (its low byte).
inline bool T_N_HISTORY_bFetch(FOURCHARID key, BOOLEAN bDefault = FALSE)
{
  BOOLEAN v = bDefault;
  H_DATABASE_bFetchBoolean(key, &v, nullptr, nullptr);
  return v != FALSE;
}

inline U32 T_N_HISTORY_u32FetchValid(FOURCHARID key, U32 u32Default, bool* pbValid = nullptr)
{
  U32 v = u32Default;
  BOOLEAN valid = FALSE;
  const bool ok = H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid;
  if (pbValid) *pbValid = ok;
  return ok ? v : u32Default;
}

inline S32 T_N_HISTORY_s32FetchValid(FOURCHARID key, S32 s32Default, bool* pbValid = nullptr)
{
  S32 v = s32Default;
  BOOLEAN valid = FALSE;
  const bool ok = H_DATABASE_bFetchS32(key, &v, &valid, nullptr) && valid;
  if (pbValid) *pbValid = ok;
  return ok ? v : s32Default;
}

inline float T_N_HISTORY_fFetchValid(FOURCHARID key, float fDefault, bool* pbValid = nullptr)
{
  F32 v = fDefault;
  BOOLEAN valid = FALSE;
  const bool ok = H_DATABASE_bFetchFloat(key, &v, &valid, nullptr) && valid;
  if (pbValid) *pbValid = ok;
  return ok ? v : fDefault;
}

// A Boolean item that is valid and on.
inline bool T_N_HISTORY_bFetchValidOn(FOURCHARID key)
{
  BOOLEAN v = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(key, &v, &valid, nullptr) && valid && v;
}
