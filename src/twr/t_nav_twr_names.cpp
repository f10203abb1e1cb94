// Waypoint names in the store: the wide form and mark of the Unicode languages, the default
// name of an unnamed waypoint, and the counter 'SWID' behind the default names.
#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "model.h"
#include "t_nav_twr.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_seam.h"
#include "u_wstring.h"

// Fills and marks the name field of a new waypoint, and reads such names back to keep the counter
// in step. T_NAV_TWR_vCompleteWaypointName supplies a default name, then widens or marks it by
// language. In the other direction a stored name is reduced to narrow text, its number is parsed,
// and the result is weighed against 'SWID'. The field has a fixed size and may lack a terminator,
// so the work is done in larger zeroed buffers.
static const U16 CHINESE_WAYPOINT_BLANK = 0xFDFF;  // marks a Korean or Chinese name

static U16 s_unit(const char* p) { return (U16)(((U8)p[0] << 8) | (U8)p[1]); }
static BOOLEAN s_isDigitUnit(const char* p) { return p[0] == 0 && p[1] >= '0' && p[1] <= '9'; }

void T_NAV_TWR_vWidenName(char* pName, U32 u32Size)
{
  // A first byte of 0 means an empty name or Latin text that is already wide ("W" is 00 57), so a
  // second call changes nothing.
  if (!U_WSTRING_bIsUnicodeLanguage() || pName[0] == 0 || u32Size > NAV_LONG_NAME_SIZE) return;
  char text[2 * (NAV_LONG_NAME_SIZE + 1) + 2] = {};
  memcpy(text, pName, u32Size);
  U_WSTRING_vReplaceNarrowWithWide(text);
  // Widening doubles the length but the field does not grow: of twelve narrow characters in a
  // 12-byte field the first six remain.
  memcpy(pName, text, u32Size);
}

static void s_defaultName(char* pName)
{
  if (U_WSTRING_bIsUnicodeLanguage()) {
    char wide[NAV_NAME_SIZE + 2] = {};
    U_WSTRING_vw_strncpy(wide, T_NAV_TWR_pCalls()->pfnGetDefaultWaypointNameForUNICODE(), NAV_NAME_SIZE, TRUE);
    memcpy(pName, wide, NAV_NAME_SIZE);
  } else {
    // the field: a full name has no terminator, a shorter one is padded with zeros
    const char* name = T_NAV_TWR_pCalls()->pfnGetDefaultWaypointName();
    memset(pName, 0, NAV_NAME_SIZE);
    memcpy(pName, name, strnlen(name, NAV_NAME_SIZE));
  }
}

// The mark goes in front; the name keeps to its 12 bytes, so a full name loses its last character.
static void s_markChinese(char* pName)
{
  const U16 first = s_unit(pName);
  // A name that already starts with a unit of this range is left alone, otherwise each call would
  // shift it again and drop another character.
  if (first >= 0xFDD0 && first <= 0xFDFF) return;
  memmove(pName + 2, pName, NAV_NAME_SIZE - 2);
  pName[0] = (char)(CHINESE_WAYPOINT_BLANK >> 8);
  pName[1] = (char)(CHINESE_WAYPOINT_BLANK & 0xFF);
}

void T_NAV_TWR_vCompleteWaypointName(WAYPOINT* w)
{
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  // The wide test needs both bytes, since Latin wide text also starts with a zero byte. The
  // default must be filled in before the mark, because a marked field no longer looks empty.
  if (bWide ? s_unit(w->sName) == 0 : w->sName[0] == 0) s_defaultName(w->sName);
  const int language = nCurrentLanguage();
  if (language == LANGUAGE_JAPANESE && w->sName[0] != 0) T_NAV_TWR_vWidenName(w->sName, NAV_NAME_SIZE);
  if (language == LANGUAGE_KOREAN || language == LANGUAGE_CHINESE_SIMPLIFIED || language == LANGUAGE_CHINESE_TRADITIONAL)
    s_markChinese(w->sName);
}

static BOOLEAN s_narrowForm(const char* pField, char* pString)
{
  char name[NAV_NAME_SIZE + 2] = {};
  memcpy(name, pField, NAV_NAME_SIZE);
  if (!U_WSTRING_bIsUnicodeLanguage()) {
    if (name[0] == 0) return FALSE;
    // The first two characters are not checked here: "WP0012" passes, "WP12A" does not.
    // s_defaultNumber looks at the prefix later.
    for (U32 i = 2; i < NAV_NAME_SIZE && name[i]; i++)
      if (name[i] < '0' || name[i] > '9') return FALSE;
    memcpy(pString, name, NAV_NAME_SIZE + 1);
    return TRUE;
  }
  if (s_unit(name) == 0) return FALSE;
  const BOOLEAN bJapanese = nCurrentLanguage() == LANGUAGE_JAPANESE;
  // Outside Japanese, unit 0 holds the mark, so the check starts at unit 1. A zero unit ends the
  // name early.
  for (U32 c = bJapanese ? 0 : 1; c <= 2 && s_unit(name + 2 * c) != 0; c++)
    if (!s_isDigitUnit(name + 2 * c)) return FALSE;
  if (bJapanese)
    U_WSTRING_vUnicode2Ascii(pString, name, 0, TRUE);
  else
    U_WSTRING_vUnicode2Ascii(pString, name + 2, NAV_NAME_SIZE, TRUE);
  pString[NAV_NAME_SIZE] = 0;
  return TRUE;
}

// pString needs room for at least NAV_NAME_SIZE + 1 bytes. On FALSE nothing has been written to
// it, so the caller must not read it.
BOOLEAN T_NAV_bConvertW2NforWaypointName(char* pString, int nIndex)
{
  if (!pString || nIndex < 0 || nIndex >= NAV_WAYPOINTS_PER_TABLE) return FALSE;
  return s_narrowForm(T_NAV_pGetWaypoint((U32)nIndex)->sName, pString);
}

// The number of a default-style name; 1 for another name or a number above 9,999.
static S32 s_defaultNumber(const char* pNarrow)
{
  int n = 0;
  // "WP0012" gives 12 and "WP12000" gives 1.
  if (sscanf(pNarrow, "WP%010d", &n) != 1 && sscanf(pNarrow, "IC%010d", &n) != 1) return 1;
  return n > 9999 ? 1 : n;
}

static S32 s_swid(void)
{
  S32 swid = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("SWID"), &swid, &bValid, nullptr) || !bValid) return 0;
  return swid;
}

static void s_writeSwid(S32 s32Value)
{
  H_DATABASE_bUpdateEverythingS32(FCC("SWID"), s32Value, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
}

// Takes the larger of 'SWID' and the highest number found in the names, and stores nothing itself.
S32 T_NAV_s32GetMaxWayPointCounter(void)
{
  S32 highest = s_swid();
  const S32 top = T_NAV_TWR_nGetMaxUsedWaypointIndex(0);
  char narrow[2 * NAV_NAME_SIZE + 2];
  for (S32 s = 0; s <= top && s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const U32 status = T_NAV_pGetWaypoint((U32)s)->u8Status;
    if (status < NAV_STATUS_WAYPOINT || status > NAV_STATUS_MOB || !T_NAV_bConvertW2NforWaypointName(narrow, s)) continue;
    const S32 n = s_defaultNumber(narrow);
    if (n > highest) highest = n;
  }
  return highest;
}

// Raises the counter to the number in this waypoint's name: with 'SWID' at 7, "WP0012" makes it
// 12, and a later "WP0003" leaves it at 12.
void T_NAV_vUpdateWaypointCounter(U32 nIndex)
{
  if (nIndex >= NAV_WAYPOINTS_PER_TABLE) return;
  const U32 status = T_NAV_pGetWaypoint(nIndex)->u8Status;
  char narrow[2 * NAV_NAME_SIZE + 2];
  if ((status != NAV_STATUS_WAYPOINT && status != NAV_STATUS_MOB) || !T_NAV_bConvertW2NforWaypointName(narrow, (int)nIndex))
    return;
  const S32 k = s_defaultNumber(narrow), before = s_swid(), limit = MODEL_bInternationalModel3() ? 99999 : 9999;
  S32 swid = before < k ? k : before;
  // Parsed numbers end at 9999, so the higher limit matters only for a value already stored in
  // 'SWID'.
  if (swid > limit) swid = limit;
  if (swid != before) s_writeSwid(swid);
}

void T_NAV_vCancelWaypointCounterIncrease(void)
{
  S32 swid = 0;
  BOOLEAN bValid = FALSE;
  // Fetched directly rather than through s_swid, which returns 0 for a missing entry too: a
  // missing entry is created as 0, while a stored 0 is not written again or taken below zero.
  if (!H_DATABASE_bFetchS32(FCC("SWID"), &swid, &bValid, nullptr) || !bValid)
    s_writeSwid(0);
  else if (swid > 0)
    s_writeSwid(swid - 1);
}
