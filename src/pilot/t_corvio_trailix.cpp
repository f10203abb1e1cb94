// Trailix exchange with the trolling motor (see the header).
#include "t_corvio_trailix.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "gp_navig.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_state.h"
#include "t_corvio_waypt.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_group_bulk.h"
#include "t_nav_group_data.h"
#include "t_nav_trailix.h"
#include "t_nav_twr_list.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_convert.h"
#include "u_crcst.h"
#include "u_mapgenerator.h"
#include "u_nav_corvio.h"

// Converts Trailix records between the link's message form and the stored form, and answers the
// motor's query, fetch, store, upload, delete and record messages. A received body becomes a
// zeroed TRAILIX on the heap, which is then saved or used to find the stored one to delete; a
// stored record goes out as a body whose point array the handler must free after the reply.
// Pointers into the Trailix store are read under RES_NAV_DATA. The handlers return TRUE in every
// case, so success or failure reaches the motor only in the reply.
static const G_DATA_TYPE* const s_nameMembers[] = {&DT_UNSIGNED16, nullptr};
static const G_DATA_TYPE s_DT_NAME =
    G_DATATYPE_STANDARD(s_DT_NAME, G_DF_FIXED_ARRAY, G_DU_NONE, 0, sizeof(U16[12]), alignof(U16), s_nameMembers);
static const G_DATA_TYPE* const s_hdrMembers[] = {&DT_UNSIGNED32, &s_DT_NAME,  &DT_UNSIGNED32, &DT_UNSIGNED32,
                                                  &DT_UNSIGNED32, &DT_SIGNED32, &DT_SIGNED32,  nullptr};
const G_DATA_TYPE DT_CRVO_U_TRAILIX_HDR = G_DATATYPE_STRUCT(DT_CRVO_U_TRAILIX_HDR, GMSG_CRVO_U_TRAILIX_HDR, s_hdrMembers);

// A group refers to a Trailix by TRAILIX_LINK_BASE plus its index, so index 3 is link 0x4C03.
// NO_TRAILIX serves both as the missing index and as the missing link.
enum : U16 { TRAILIX_LINK_BASE = 0x4C00, NO_TRAILIX = 0xFFFF };
enum : U8 { TRAILIX_TYPE_NONE = 255 };
enum : U32 { TRAILIX_COLOR_AUTOPILOT = 23 };

// The length counts 32-bit words, two per point, and the words are the coordinates as they came
// over the link, before conversion to metres.
U32 T_CORVIO_u32PointsHash(const S32* ps32Words, U32 u32Words)
{
  return U_CRCST_u32Calc(0xFFFFFFFFu, (const U32*)ps32Words, (int)u32Words);
}

// The name a received Trailix takes while a contour is followed, or none.
static bool s_contourName(char asName[NAV_NAME_SIZE])
{
  // Types 4 and 5 give the fixed name FTC; type 2 gives the minimum depth as text, and only when
  // that depth is known and above zero. In the other cases asName is left untouched and the caller
  // uses the received name.
  const S32 type = T_NAV_s32GetContourLineType();
  if (type == 4 || type == 5) {
    memset(asName, 0, NAV_NAME_SIZE);
    memcpy(asName, "FTC", 3);
    return true;
  }
  double metres = 0;
  if (type == 2 && U_MAPGENERATOR_bGetFtcMinimumDepth(&metres) && metres > 0) {
    U32 unit = U_FEET;
    H_DATABASE_bFetchU32(FCC("YUDP"), &unit, nullptr, nullptr);
    // The depth is in metres, and a unit other than metres or fathoms is treated as feet: 3.048 m
    // becomes "10.0" in feet, 1.8288 m becomes "1.0" in fathoms.
    const double value = unit == U_METRES ? metres : unit == U_FATHOMS ? metres / 1.8288 : metres / 0.3048;
    char text[32];
    snprintf(text, sizeof text, "%.1f", value);
    memset(asName, 0, NAV_NAME_SIZE);
    // The name is a fixed field padded with zeros, so text that fills it has no closing NUL.
    memcpy(asName, text, std::min(strlen(text), (size_t)NAV_NAME_SIZE));
    return true;
  }
  return false;
}

// FALSE means that at least one point did not convert or that pTrailix is null. The header is
// filled in even when points fail, which the delete handler relies on for the UID.
BOOLEAN T_CORVIO_bGmsgToTrailix(const GMSG_CRVO_U_TRAILIX* pBody, TRAILIX* pTrailix)
{
  if (!pTrailix) return FALSE;
  memset(pTrailix, 0, sizeof *pTrailix);
  TRAILIX_HEADER* h = &pTrailix->tHeader;
  const S32* words = (const S32*)pBody->daPoints.pData;
  // nCount counts coordinates, not points: 7 words give 3 points and the odd word is ignored. A
  // null array gives a Trailix with no points.
  U32 points = words && pBody->daPoints.nCount > 0 ? (U32)pBody->daPoints.nCount / 2 : 0;
  if (points > NAV_TRAILIX_POINTS) {
    log_me("[%d]%s: %u points received, the first %u kept", __LINE__, __func__, (unsigned)points,
           (unsigned)NAV_TRAILIX_POINTS);
    points = NAV_TRAILIX_POINTS;
  }
  h->nCount = points;
  if (!s_contourName(h->sName)) T_CORVIO_vNameFromLink(h->sName, pBody->uName);
  h->u64UID = (U64)pBody->u32UID_L | (U64)pBody->u32UID_H << 32;
  h->u32DateTime = pBody->u32DateTime;
  h->u32DateTimeLastUsed = pBody->u32LastUsed;
  h->u32TotalLengthFt = pBody->u32TotalLength;
  h->u32Style = pBody->u32Style;
  h->u32Color = pBody->u32Color;
  h->u32Visible = 1;
  h->u32ClosestTP = pBody->u32ClosestPt;
  h->ptOriginPt = {pBody->s32OriginPtX, pBody->s32OriginPtY};  // degrees units: the caller converts
  // Integer division drops the last digit, so a received 1234 is stored as 123.
  h->u32ClosestDTG = pBody->u16distance / 10u;
  h->u32ClosestBRG = pBody->u16bearing / 10u;
  // Taken from the received words and only over the points that were kept, so it matches what
  // aTrackPoints holds.
  h->u32PointsHash = T_CORVIO_u32PointsHash(words, points * 2);
  BOOLEAN ok = TRUE;
  for (U32 i = 0; i < points; i++) {
    POINT pt = {};
    if (!T_CORVIO_bLinkToMeter(words[2 * i], words[2 * i + 1], &pt)) ok = FALSE;
    pTrailix->aTrackPoints[i] = pt;
    // The first point seeds both corners, since the zeroed corners would otherwise stretch the box
    // to 0,0. Points (5,9) and (3,12) give lower left (3,9) and upper right (5,12).
    if (i == 0) {
      h->ptLowerLeft = h->ptUpperRight = pt;
    } else {
      h->ptLowerLeft = {std::min(h->ptLowerLeft.x, pt.x), std::min(h->ptLowerLeft.y, pt.y)};
      h->ptUpperRight = {std::max(h->ptUpperRight.x, pt.x), std::max(h->ptUpperRight.y, pt.y)};
    }
  }
  return ok;
}

// The caller owns daPoints.pData and frees it even when the result is FALSE. Fields not assigned
// here, such as u8Type and u32commFlags, keep the caller's values, so the body should start
// zeroed. With bConvertFromMM FALSE the coordinates are copied unchanged.
BOOLEAN T_CORVIO_bTrailixToGmsg(GMSG_CRVO_U_TRAILIX* pBody, const TRAILIX* pTrailix, BOOLEAN bConvertFromMM)
{
  const TRAILIX_HEADER* h = &pTrailix->tHeader;
  const U32 points = std::min<U32>(h->nCount, NAV_TRAILIX_POINTS);
  pBody->daPoints = {0, nullptr};
  BOOLEAN ok = TRUE;
  if (points) {
    S32* words = (S32*)H_MEMORY_pvCalloc(points * 2, sizeof(S32));
    if (!words) {
      ok = FALSE;
    } else {
      pBody->daPoints = {(int)(points * 2), words};
      for (U32 i = 0; i < points; i++) {
        if (!bConvertFromMM) {
          words[2 * i] = pTrailix->aTrackPoints[i].x;
          words[2 * i + 1] = pTrailix->aTrackPoints[i].y;
        } else if (!T_CORVIO_bMeterToLink(pTrailix->aTrackPoints[i], &words[2 * i], &words[2 * i + 1])) {
          ok = FALSE;
        }
      }
    }
  }
  T_CORVIO_vNameToLink(pBody->uName, h->sName);
  pBody->u32DateTime = h->u32DateTime;
  pBody->u32LastUsed = h->u32DateTimeLastUsed;
  pBody->u32TotalLength = h->u32TotalLengthFt;
  pBody->u32Style = h->u32Style;
  pBody->u32Color = h->u32Color;
  pBody->u32ClosestPt = h->u32ClosestTP;
  pBody->u32UID_L = (U32)h->u64UID;
  pBody->u32UID_H = (U32)(h->u64UID >> 32);
  return ok;
}

// ---- Handlers ----
BOOLEAN T_CORVIO_bGmsgQueryTrailixs(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_QUERY* pQuery = (const GMSG_CORVIO_QUERY*)pMsgInfo->pStructMsg;
  QUERY_LIST_DATA* entries = (QUERY_LIST_DATA*)H_MEMORY_pvCalloc(NAV_MAX_TRAILIX, sizeof(QUERY_LIST_DATA));
  int n = 0;
  POINT from = {};
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (entries && pQuery && T_CORVIO_bLinkToMeter(pQuery->s32coordX, pQuery->s32coordY, &from)) {
    // Refreshes the closest distance and bearing in the stored headers, which the loop below
    // reads; it has to come first and under the same lock.
    T_NAV_vSetAllTrailixClosest2Pos(&from);
    U32 count = 0;
    U16 indexes[NAV_MAX_TRAILIX] = {};
    T_NAV_vGetTrailixs(&count, indexes);
    for (U32 i = 0; i < count && i < NAV_MAX_TRAILIX; i++) {
      TRAILIX* t = T_NAV_pGetTrailix(indexes[i]);
      if (!t) continue;
      TRAILIX_HEADER* h = &t->tHeader;
      const U32 distance = h->u32ClosestDTG;  // internal distance units
      h->u32ClosestTP = 0;
      if (distance > pQuery->u16range) continue;
      QUERY_LIST_DATA& d = entries[n++];
      d.u16Index = indexes[i];
      d.u32UID_L = (U32)h->u64UID;
      d.u32UID_H = (U32)(h->u64UID >> 32);
      T_CORVIO_vNameToLink(d.uName, h->sName);
      d.u32CreationTime = h->u32DateTime;
      d.u32LastUsed = h->u32DateTimeLastUsed;
      d.u16Distance = (U16)(U32)dConvertFromInternal(distance, D_DISTANCE, U_FEET);
      d.u16Bearing = (U16)h->u32ClosestBRG;
    }
  }
  // The list borrows the entries array, so that is freed only after the reply. With nothing in
  // range, or when allocation or conversion fails, an empty list is still sent.
  G_DYNAMIC_ARRAY list = {n, n ? entries : nullptr};
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CRVO_U_TRAILIX_LIST, &DT_CRVO_U_QUERY_LIST, &list);
  L_MUTEX_Unlock(RES_NAV_DATA);
  H_MEMORY_vFree(entries);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgGetTrailixData(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const U16 index = T_CORVIO_u16TokenIndex(pMsgInfo->pMsgHeader->u64Token);
  GMSG_CRVO_U_TRAILIX body = {};
  BOOLEAN send = TRUE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const TRAILIX* t = index < NAV_MAX_TRAILIX ? T_NAV_pGetTrailix(index) : nullptr;
  // A Trailix without points is answered like a missing one, with TRAILIX_TYPE_NONE.
  if (t && t->tHeader.nCount) {
    send = T_CORVIO_bTrailixToGmsg(&body, t, TRUE);
    // Returns the request's first word to the sender, or 0 when the request had no body.
    body.u32commFlags = pMsgInfo->pStructMsg ? *(const U32*)pMsgInfo->pStructMsg : 0;
  } else {
    body.u8Type = TRAILIX_TYPE_NONE;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  if (send)
    T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_TRAILIX_DATA, &DT_CRVO_U_TRAILIX, &body);
  else
    log_me("[%d]%s: Trailix %u does not convert: not sent", __LINE__, __func__, (unsigned)index);
  H_MEMORY_vFree(body.daPoints.pData);
  return TRUE;
}

// The acknowledgement: the received body without its points, with the result.
static void s_ack(GMSG_INFO* pMsgInfo, GMSG_ID_TYPE eAck, const GMSG_CRVO_U_TRAILIX* pBody, U32 u32Result)
{
  // A shallow copy: clearing daPoints here leaves the received body's array alone.
  GMSG_CRVO_U_TRAILIX ack = *pBody;
  ack.daPoints = {0, nullptr};
  ack.u32commFlags = u32Result;
  T_CORVIO_vReply(pMsgInfo, eAck, &DT_CRVO_U_TRAILIX, &ack);
}

// Stores a received Trailix unless one with the same points is there: the result (*pu16New the
// index of a newly stored one, else 0xFFFF).
static U32 s_store(const GMSG_CRVO_U_TRAILIX* pBody, U16* pu16New = nullptr)
{
  if (pu16New) *pu16New = NO_TRAILIX;
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  U32 result = KX_STATUS_FAIL;
  if (t && T_CORVIO_bGmsgToTrailix(pBody, t)) {
    // A duplicate counts as success but leaves *pu16New at NO_TRAILIX, so the caller can tell it
    // from a new one.
    if (T_NAV_u16FindTrailixTrackPoints(t) != NO_TRAILIX) {
      result = KX_STATUS_SUCCESS;
    } else {
      // The received style and colour are replaced before saving.
      t->tHeader.u32Style = TRAILIX_STYLE_WIDE_LINE;
      t->tHeader.u32Color = TRAILIX_COLOR_AUTOPILOT;
      const U16 index = T_NAV_u16SaveTrailixFromCorvio(t);
      if (index != NO_TRAILIX) result = KX_STATUS_SUCCESS;
      if (pu16New) *pu16New = index;
    }
  }
  H_MEMORY_vFree(t);
  return result;
}

BOOLEAN T_CORVIO_bGmsgStoreTrailix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_U_TRAILIX* pBody = (const GMSG_CRVO_U_TRAILIX*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  // With navigation disabled nothing is stored, yet the motor gets a success result.
  const U32 result = T_CORVIO_pLink()->bNavEnabled ? s_store(pBody) : KX_STATUS_SUCCESS;
  s_ack(pMsgInfo, GMSG_ID_CRVO_U_STORE_TRAILIX_ACK, pBody, result);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgUploadTrailix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_U_TRAILIX* pBody = (const GMSG_CRVO_U_TRAILIX*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  U16 stored = NO_TRAILIX;
  const U32 result = s_store(pBody, &stored);
  // Unlike the plain store, an upload does not depend on bNavEnabled, and each one is counted with
  // its result before it is acknowledged.
  T_CORVIO_vUploadCounted(TRUE, result == KX_STATUS_SUCCESS, stored);
  s_ack(pMsgInfo, GMSG_ID_CORVIO_UPLOAD_TX_ACK, pBody, result);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgDeleteTrailix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_U_TRAILIX* pBody = (const GMSG_CRVO_U_TRAILIX*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  if (t) {
    // The result is ignored because the UID is usable even when a point fails to convert.
    T_CORVIO_bGmsgToTrailix(pBody, t);
    U16 index = T_NAV_u16FindTrailixByUid(t->tHeader.u64UID);
    // The UID decides first; matching by the record itself is the fallback.
    if (index == NO_TRAILIX) index = T_NAV_u16FindTrailix(t);
    if (index != NO_TRAILIX && T_NAV_bDeleteTrailix(index, FALSE)) {
      L_MUTEX_LockWait(RES_NAV_DATA);
      const U16 link = index < NAV_MAX_TRAILIX ? (U16)(TRAILIX_LINK_BASE + index) : (U16)NO_TRAILIX;
      // Group links go only after the deletion has succeeded, so a Trailix that stays keeps its
      // place in the groups.
      T_NAV_GROUP_vDeleteAllInstancesFromGroup((U16)T_NAV_GROUP_DATA_nGetRootGroup(), link);
      L_MUTEX_Unlock(RES_NAV_DATA);
      if (T_NAV_nCursorTrailix() == index) T_NAV_vUpdateCursorTrailix(NO_TRAILIX);
    }
    H_MEMORY_vFree(t);
  }
  // The acknowledgement reports success whether or not a Trailix was found.
  s_ack(pMsgInfo, GMSG_ID_CORVIO_DELETE_TRAILIX_ACK, pBody, KX_STATUS_SUCCESS);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgRecordTrailix(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_U_TRAILIX_HDR* pBody = (const GMSG_CRVO_U_TRAILIX_HDR*)pMsgInfo->pStructMsg;
  if (pBody && T_CORVIO_pLink()->bNavEnabled) {
    POINT start = {};
    T_CORVIO_bLinkToMeter(pBody->s32Lon, pBody->s32Lat, &start);
    // One character longer than the link name and zeroed, so a name of full length still ends with
    // NUL for T_CORVIO_vSetActiveStr.
    char name[NAV_NAME_SIZE + 1] = {};
    T_CORVIO_vNameFromLink(name, pBody->uName);
    T_CORVIO_vSetActiveStr(name);
    U_NAV_CORVIO_vTrlxRecordingStarted(start);
    T_CORVIO_vStatusChange(CORVIO_STATUS_RECORDING, 1);
  }
  // The reply is 1 even when the body is missing or navigation is disabled and no recording was
  // started.
  U32 one = 1;
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_ACK, &DT_UNSIGNED32, &one);
  return TRUE;
}
