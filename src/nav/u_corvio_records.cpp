// The autopilot's senders that carry a navigation record (see the header).
#include "u_corvio_records.h"

#include <string.h>

#include "h_memory.h"
#include "u_corvio.h"

static void s_postPath(U32 eCmd, const POINT* pPoints, U32 u32Count, const char* pName)
{
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvMallocNoWait(sizeof(TRAILIX));
  if (!t) return;
  memset(t, 0, sizeof *t);
  const U32 n = pPoints ? (u32Count < NAV_TRAILIX_POINTS ? u32Count : (U32)NAV_TRAILIX_POINTS) : 0;
  t->tHeader.nCount = n;
  if (n) memcpy(t->aTrackPoints, pPoints, n * sizeof(POINT));
  if (pName) memcpy(t->tHeader.sName, pName, strnlen(pName, NAV_NAME_SIZE));
  U_CORVIO_bPost(eCmd, 0, 0, 0, t);
}

void U_CORVIO_vFollowContour(POINT* pPoints, U32 u32Count, char* pName)
{
  s_postPath(KX_CMD_START_FTC, pPoints, u32Count, pName);
}
void U_CORVIO_vExtendFTContour(POINT* pPoints, U32 u32Count)
{
  s_postPath(KX_CMD_EXTEND_FTC, pPoints, u32Count, nullptr);
}
void U_CORVIO_vOffsetFTContour(POINT* pPoints, U32 u32Count)
{
  s_postPath(KX_CMD_OFFSET_FTC, pPoints, u32Count, nullptr);
}

static void s_postCopy(U32 eCmd, const void* pRecord, size_t size)
{
  if (!pRecord) return;
  void* copy = H_MEMORY_pvMallocNoWait(size);
  if (!copy) return;
  memcpy(copy, pRecord, size);
  U_CORVIO_bPost(eCmd, 0, 0, 0, copy);
}

void U_CORVIO_vDeleteWaypoint(const WAYPOINT* pWaypoint) { s_postCopy(KX_CMD_DELETE_WAYPOINT, pWaypoint, sizeof(WAYPOINT)); }
void U_CORVIO_vDeleteTrailix(const TRAILIX* pTrailix) { s_postCopy(KX_CMD_DELETE_TRAILIX, pTrailix, sizeof(TRAILIX)); }
