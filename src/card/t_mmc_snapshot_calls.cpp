// The card module's part in a screen snapshot, handed to the card task below it at start-up (a
// static registration): the progress and outcome on the message layer, and the waypoints the
// snapshot marks.
#include <stdio.h>

#include "t_mmc_message.h"
#include "t_mmc_nbr.h"
#include "t_mmc_record.h"
#include "t_nav_marks.h"
#include "t_nav_twr.h"

static void s_vSaving(const char* pFile, U32 u32Percent) { T_MMC_MESSAGE_vShowFile(BUSY, pFile, u32Percent); }

static void s_vSaved(BOOLEAN bSaved, const char* pFile) { T_MMC_MESSAGE_vShowFile(bSaved ? SUCCESS : FAILURE, pFile, 0); }

static void s_vNoCard(void)
{
  T_NAV_vHandleMark();
  T_MMC_MESSAGE_vShow(NO_MMC);
}

static BOOLEAN s_bMarkSnapshot(U32 u32Number, POINT* pPosition)
{
  char file[16], name[16] = {};
  snprintf(file, sizeof file, "S%05u", (unsigned)(u32Number % 100000));
  T_MMC_vHandleWaypointLanguage(name, file);
  BOOLEAN bMarked = FALSE;
  T_NAV_vHandleNamedMarkWithIcon(name, WAYPOINT_SNAPSHOT_ICON, pPosition, &bMarked);
  return bMarked;
}

static const MMC_SNAPSHOT_CALLS s_calls = {s_vSaving, s_vSaved, s_vNoCard, s_bMarkSnapshot};

[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vRegisterSnapshotCalls(&s_calls), true);
