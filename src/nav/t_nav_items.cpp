#include "t_nav_items.h"

#include <math.h>

#include "l_sema.h"
#include "t_startup.h"

FOURCHARID T_NAV_ITEM_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

U32 T_NAV_ITEM_u32(const char* pKey, U32 u32Otherwise)
{
  U32 v = u32Otherwise;
  return H_DATABASE_bFetchU32(T_NAV_ITEM_id(pKey), &v, nullptr, nullptr) ? v : u32Otherwise;
}

S32 T_NAV_ITEM_s32(const char* pKey, S32 s32Otherwise)
{
  S32 v = s32Otherwise;
  return H_DATABASE_bFetchS32(T_NAV_ITEM_id(pKey), &v, nullptr, nullptr) ? v : s32Otherwise;
}

BOOLEAN T_NAV_ITEM_bTrue(const char* pKey)
{
  BOOLEAN v = FALSE;
  return H_DATABASE_bFetchBoolean(T_NAV_ITEM_id(pKey), &v, nullptr, nullptr) && v ? TRUE : FALSE;
}

bool T_NAV_ITEM_bValidU32(const char* pKey, U32* pValue) { return H_DATABASE_bFetchValidU32(T_NAV_ITEM_id(pKey), pValue); }
bool T_NAV_ITEM_bValidFloat(const char* pKey, F32* pValue) { return H_DATABASE_bFetchValidFloat(T_NAV_ITEM_id(pKey), pValue); }

U32 T_NAV_ITEM_u32DateTime(void)
{
  U32 t = 0;
  return T_NAV_ITEM_bValidU32("IDTM", &t) ? t : 0;
}

static bool s_position(POINT* pPos, bool bValidOnly)
{
  S32 y = 0, x = 0;
  BOOLEAN bY = FALSE, bX = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("ILAT"), &y, &bY, nullptr) || !H_DATABASE_bFetchS32(FCC("ILON"), &x, &bX, nullptr))
    return false;
  if ((bValidOnly && (!bY || !bX)) || y == 0 || x == 0) return false;
  *pPos = POINT{x, y};
  return true;
}

bool T_NAV_ITEM_bBoatPosition(POINT* pPos) { return s_position(pPos, true); }
bool T_NAV_ITEM_bLastPosition(POINT* pPos) { return s_position(pPos, false); }

U16 T_NAV_ITEM_u16DepthCm(void)
{
  F32 d = 0;
  if (!T_NAV_ITEM_bValidFloat("IDEP", &d) || d <= 0) return 0;
  return d > 655.35f ? (U16)65535 : (U16)lrint(d * 100.0);
}

void T_NAV_ITEM_vU32(const char* pKey, U32 u32Value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingU32(T_NAV_ITEM_id(pKey), u32Value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

void T_NAV_ITEM_vS32(const char* pKey, S32 s32Value, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingS32(T_NAV_ITEM_id(pKey), s32Value, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

void T_NAV_ITEM_vFloat(const char* pKey, F32 fValue, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingFloat(T_NAV_ITEM_id(pKey), fValue, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

void T_NAV_ITEM_vBoolean(const char* pKey, BOOLEAN bValue, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingBoolean(T_NAV_ITEM_id(pKey), bValue, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

bool T_NAV_ITEM_bSimulating(void)
{
  const U32 state = T_NAV_ITEM_u32("CCST", 0);
  return state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
}

void T_NAV_ITEM_vClick(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
