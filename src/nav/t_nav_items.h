// Settings reads and writes shared by the navigation task's route, track, man-overboard and
// default-settings modules, and their key click.
#pragma once

#include "g_bmp.h"
#include "h_database.h"
#include "l_types.h"

FOURCHARID T_NAV_ITEM_id(const char* pKey);
// The value when the item can be read, whatever its validity; else the fallback.
U32 T_NAV_ITEM_u32(const char* pKey, U32 u32Otherwise);
S32 T_NAV_ITEM_s32(const char* pKey, S32 s32Otherwise);
// TRUE only when the item can be read and holds TRUE.
BOOLEAN T_NAV_ITEM_bTrue(const char* pKey);
// The value when the item can be read and is valid.
bool T_NAV_ITEM_bValidU32(const char* pKey, U32* pValue);
bool T_NAV_ITEM_bValidFloat(const char* pKey, F32* pValue);
// The date-time 'IDTM' when valid, else 0.
U32 T_NAV_ITEM_u32DateTime(void);
// The boat's position: both items read, valid and non-zero.
bool T_NAV_ITEM_bBoatPosition(POINT* pPos);
// The boat's position when both items can be read and are non-zero, valid or stale.
bool T_NAV_ITEM_bLastPosition(POINT* pPos);
// The water depth 'IDEP' in centimetres, capped at 655.35 m; 0 when it is not valid.
U16 T_NAV_ITEM_u16DepthCm(void);
// Full writes at P_NORMAL that never go stale.
void T_NAV_ITEM_vU32(const char* pKey, U32 u32Value, DATA_TYPE type = D_UNKNOWN);
void T_NAV_ITEM_vS32(const char* pKey, S32 s32Value, DATA_TYPE type = D_UNKNOWN);
void T_NAV_ITEM_vFloat(const char* pKey, F32 fValue, DATA_TYPE type = D_UNKNOWN);
void T_NAV_ITEM_vBoolean(const char* pKey, BOOLEAN bValue, DATA_TYPE type = D_UNKNOWN);
// The system state is simulation or point of sale.
bool T_NAV_ITEM_bSimulating(void);
// The accepted or the refused key click.
void T_NAV_ITEM_vClick(bool bGood);
