// Settings reads the sonar view modules share. The plain reads give the stored value whether or
// not it is still fresh, and the default when the key was never written; the ...Valid reads give
// the default unless the stored value is valid, and tell whether it was.
#pragma once

#include "h_database.h"

template <typename T>
using T_N_HISTORY_FETCH = BOOLEAN (*)(FOURCHARID, T*, BOOLEAN*, DB_ATTRIBUTES*);

template <typename T>
inline T T_N_HISTORY_tFetchStored(T_N_HISTORY_FETCH<T> fetch, FOURCHARID key, T tDefault)
{
  T v = tDefault;
  fetch(key, &v, nullptr, nullptr);
  return v;
}

template <typename T>
inline T T_N_HISTORY_tFetchValid(T_N_HISTORY_FETCH<T> fetch, FOURCHARID key, T tDefault, bool* pbValid)
{
  T v = tDefault;
  BOOLEAN valid = FALSE;
  const bool ok = fetch(key, &v, &valid, nullptr) && valid;
  if (pbValid) *pbValid = ok;
  return ok ? v : tDefault;
}

inline U32 T_N_HISTORY_u32Fetch(FOURCHARID key, U32 u32Default = 0)
{
  return T_N_HISTORY_tFetchStored<U32>(H_DATABASE_bFetchU32, key, u32Default);
}

inline S32 T_N_HISTORY_s32Fetch(FOURCHARID key, S32 s32Default = 0)
{
  return T_N_HISTORY_tFetchStored<S32>(H_DATABASE_bFetchS32, key, s32Default);
}

inline float T_N_HISTORY_fFetch(FOURCHARID key, float fDefault = 0.0f)
{
  return T_N_HISTORY_tFetchStored<F32>(H_DATABASE_bFetchFloat, key, fDefault);
}

// A Boolean item (its low byte).
inline bool T_N_HISTORY_bFetch(FOURCHARID key, BOOLEAN bDefault = FALSE)
{
  return T_N_HISTORY_tFetchStored<BOOLEAN>(H_DATABASE_bFetchBoolean, key, bDefault) != FALSE;
}

inline U32 T_N_HISTORY_u32FetchValid(FOURCHARID key, U32 u32Default, bool* pbValid = nullptr)
{
  return T_N_HISTORY_tFetchValid<U32>(H_DATABASE_bFetchU32, key, u32Default, pbValid);
}

inline S32 T_N_HISTORY_s32FetchValid(FOURCHARID key, S32 s32Default, bool* pbValid = nullptr)
{
  return T_N_HISTORY_tFetchValid<S32>(H_DATABASE_bFetchS32, key, s32Default, pbValid);
}

inline float T_N_HISTORY_fFetchValid(FOURCHARID key, float fDefault, bool* pbValid = nullptr)
{
  return T_N_HISTORY_tFetchValid<F32>(H_DATABASE_bFetchFloat, key, fDefault, pbValid);
}

// A Boolean item that is valid and on.
inline bool T_N_HISTORY_bFetchValidOn(FOURCHARID key)
{
  return T_N_HISTORY_tFetchValid<BOOLEAN>(H_DATABASE_bFetchBoolean, key, FALSE, nullptr) != FALSE;
}
