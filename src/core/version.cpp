/*
 * Formats the version, build date, processor speed and hardware revision into a text record, and
 * checks the compiled-in version number against the one held in the database. The record is filled
 * in a local and then copied under a mutex into the one static whose address callers get. The
 * start-up check has to run before the two flag queries mean anything, since both flags start as
 * FALSE.
 */
#include "version.h"

#include <stdio.h>
#include <string.h>

#include <mutex>

#include "h_database.h"
#include "u_wstring.h"

static const int VERSION_MAJOR = 2;
static const int VERSION_MINOR = 320;
static const char s_acBuildDate[] = "Jul 27 2020";
static const int PROCESSOR_MHZ = 800;

static VERSION_INFO s_versionInfo;
static std::mutex s_versionLock;  // no caller sees a half-written record
static BOOLEAN s_bVersionChanged = FALSE;
static BOOLEAN s_bUpgradingToGroupedWaypointManagement = FALSE;

// A value counts only when the read succeeds and its valid flag is set, so an entry marked invalid
// is treated like a missing one.
static BOOLEAN s_bFetchValid(FOURCHARID id, U32* pValue) {
  BOOLEAN bValid = FALSE;
  return (H_DATABASE_bFetchU32(id, pValue, &bValid, NULL) && bValid) ? TRUE : FALSE;
}

static void s_vFill(VERSION_INFO* pInfo) {
  char text[24];
  snprintf(text, sizeof text, "%1d.%03d", VERSION_MAJOR, VERSION_MINOR);
  U_WSTRING_vAscii2Unicode(pInfo->version, text, sizeof pInfo->version, FALSE);
  U_WSTRING_vAscii2Unicode(pInfo->date, s_acBuildDate, sizeof pInfo->date, FALSE);
  snprintf(text, sizeof text, "%d", PROCESSOR_MHZ);
  U_WSTRING_vAscii2Unicode(pInfo->speed, text, sizeof pInfo->speed, FALSE);
  // bounded by the room the number left, in either string form
  U_WSTRING_vAscii2UnicodeCat(pInfo->speed, "Mhz", sizeof pInfo->speed - 2 * strlen(text));
  U32 u32Rev = 0;
  if (H_DATABASE_bFetchU32(FCC("CREV"), &u32Rev, NULL, NULL))
    snprintf(text, sizeof text, "%d", (int)u32Rev);
  else
    strcpy(text, "---");
  U_WSTRING_vAscii2Unicode(pInfo->rev, text, sizeof pInfo->rev, FALSE);
}

const VERSION_INFO* VERSION_pversion_infoGetCurrentVersion(void) {
  VERSION_INFO info;
  memset(&info, 0, sizeof info);
  s_vFill(&info);
  std::lock_guard<std::mutex> lock(s_versionLock);
  s_versionInfo = info;
  return &s_versionInfo;
}

BOOLEAN VERSION_bDetectVersionChange(void) {
  U32 u32Stored = 0, u32Start = 0, u32End = 0;
  BOOLEAN bHaveVersion = s_bFetchValid(FCC("SFVR"), &u32Stored);
  // A missing 'SFVR' counts as a change, as does 2310 stored against 2320. Both flags are settled
  // from the stored values before 'SFVR' is overwritten below.
  s_bVersionChanged = (bHaveVersion && u32Stored == VERSION_NUMBER) ? FALSE : TRUE;
  BOOLEAN bGroupsReady = bHaveVersion && s_bFetchValid(FCC("SAGS"), &u32Start) && s_bFetchValid(FCC("SAGE"), &u32End) &&
                         u32End == u32Start;
  s_bUpgradingToGroupedWaypointManagement = bGroupsReady ? FALSE : TRUE;
  if (!s_bVersionChanged) return FALSE;
  H_DATABASE_bUpdateValueU32(FCC("SFVR"), VERSION_NUMBER, P_NORMAL);
  return TRUE;
}

BOOLEAN VERSION_bIsVersionChanged(void) { return s_bVersionChanged; }

BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement(void) {
  return s_bUpgradingToGroupedWaypointManagement;
}
