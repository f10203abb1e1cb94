/*
 * Carries settings, position data, pictures and sets of stored items between the unit and the
 * motor. Handlers that need a message body return TRUE at once when it is null; the others write
 * to the database and to the shared CORVIO_LINK. Settings are dated by one stamp, 'SICT', kept
 * next to the synchronised keys. A picture is gathered piece by piece in one static buffer and
 * given away when complete. Upload, export and deletion share one KX_MULTIPOINT_DATA; export and
 * deletion send at most one item per call, so the next incoming message drives the next step.
 */
#include "t_corvio_config.h"

#include <math.h>
#include <stddef.h>
#include <string.h>

#include <algorithm>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_navops.h"
#include "t_corvio_nbr.h"
#include "t_corvio_state.h"
#include "t_corvio_trailix.h"
#include "t_corvio_waypt.h"
#include "t_ethernet_sources.h"
#include "t_mmc_nbr.h"
#include "t_nav_alarm.h"
#include "t_nav_twr_track.h"
#include "t_nmea.h"
#include "t_nmea_compass.h"
#include "u_corvio.h"
#include "u_wstring.h"

// ---- Bodies ----
static const G_DATA_TYPE* const s_cfgitemMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
// The member list must follow the field order of the struct in the header and end with nullptr.
// The version word is not listed: three U32 members make 12 bytes, 16 with that word.
const G_DATA_TYPE DT_CORVIO_CFGITEM = G_DATATYPE_STRUCT(DT_CORVIO_CFGITEM, GMSG_CORVIO_CFGITEM, s_cfgitemMembers);

static const G_DATA_TYPE* const s_gpsMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_SIGNED32,
                                                  &DT_SIGNED32,   &DT_SIGNED32,   &DT_SIGNED32,   &DT_SIGNED32,
                                                  &DT_SIGNED32,   &DT_SIGNED32,   &DT_UNSIGNED32, &DT_UNSIGNED32,
                                                  nullptr};
// Twelve members of four bytes give 48, or 52 with the version word. Signed and unsigned entries
// must match the struct, since height, speed and coordinates are signed there.
const G_DATA_TYPE DT_CRVO_GPS_DATA = G_DATATYPE_STRUCT(DT_CRVO_GPS_DATA, GMSG_CRVO_GPS_DATA, s_gpsMembers);

static const G_DATA_TYPE* const s_hdgMembers[] = {&DT_UNSIGNED32, &DT_SIGNED32, &DT_SIGNED32, &DT_SIGNED32, nullptr};
const G_DATA_TYPE DT_CRVO_HDG_DATA = G_DATATYPE_STRUCT(DT_CRVO_HDG_DATA, GMSG_CRVO_HDG_DATA, s_hdgMembers);

static const G_DATA_TYPE* const s_byteMembers[] = {&DT_UNSIGNED8, nullptr};
// Describes the variable-length tail of a picture message: a dynamic array whose element type is
// the single entry of s_byteMembers.
static const G_DATA_TYPE s_DT_SCREENSHOT_BYTES = G_DATATYPE_STANDARD(
    s_DT_SCREENSHOT_BYTES, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(G_DYNAMIC_ARRAY), alignof(G_DYNAMIC_ARRAY), s_byteMembers);
static const G_DATA_TYPE* const s_screenshotMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &s_DT_SCREENSHOT_BYTES, nullptr};
const G_DATA_TYPE DT_CORVIO_SCREENSHOT = G_DATATYPE_STRUCT(DT_CORVIO_SCREENSHOT, GMSG_CORVIO_SCREENSHOT, s_screenshotMembers);

enum : U32 {
  KX_CMD_START_AUTOUPLOAD = 39, GPS_TIMEOUT_S = 4, GPS_MODEL = 101, GPS_COL3 = 1, UPLOAD_LIST_START = 16,
};
enum : GMSG_ID_TYPE { GMSG_ID_CRVO_U_MARKFOR_WAYPOINT = 0x1C0062, GMSG_ID_CORVIO_MARKFOR_TX_UID = 0x1C004A };
// The motor counts in feet and miles per hour, while the database values written here are in
// metres and metres per second.
static const F32 kFootMetres = 0.3048f, kMphMetresPerSecond = 0.44704f;

static const char* const s_txtExported[27] = U_WSTRING_TEXT27("Nav data successfully exported to Corvio.");

// ---- Settings ----

// Kept in step both ways, in this order.
static const U32 s_4chCfgRegister[] = {FCC("SWID"), FCC("SIID"), FCC("SIAA"), FCC("SIOC"),
                                       FCC("SINC"), FCC("SATO"), FCC("SIAP"), FCC("SIBT")};
// The first synchronisation with a motor never found before.
static const U32 s_4chFirstTimeCfg[] = {FCC("SWID"), FCC("SIID"), FCC("SIAA"), FCC("SIOC"), FCC("SINC"), FCC("SATO"),
                                        FCC("SLNG"), FCC("SDST"), FCC("SLTZ"), FCC("SUDP"), FCC("SUDS"), FCC("SUTE"),
                                        FCC("SUSP"), FCC("SIDF"), FCC("SITF"), FCC("SIAP"), FCC("SIBT")};

// Only the short register decides. A key found just in the first-time list, such as 'SLNG', is
// sent at the first synchronisation but is refused when the motor sends it.
static BOOLEAN s_synchronised(U32 key)
{
  return std::find(std::begin(s_4chCfgRegister), std::end(s_4chCfgRegister), key) != std::end(s_4chCfgRegister);
}

// Has to name the same keys as the branches of s_writeFromMotor; a key added to one and not the
// other would be announced as writable and then dropped, or the reverse.
BOOLEAN T_CORVIO_bMotorWritableKey(U32 key)
{
  return s_synchronised(key) || key == FCC("IPFO") || key == FCC("IPCR") || key == FCC("IPCT");
}

static U32 s_raw(U32 key)
{
  // Starting from zero makes a fetch that fills nothing read as 0, which
  // T_CORVIO_vCorvioConfigSync takes to mean that no stamp has been set yet.
  DB_DATA_TYPE v = {};
  H_DATABASE_bFetch(key, &v, nullptr, nullptr);
  return v.RawData;
}

static F32 s_float(U32 key)
{
  F32 v = 0;
  H_DATABASE_bFetchFloat(key, &v, nullptr, nullptr);
  return v;
}

// A setting's value as the motor takes it: 'SIBT' in thousandths, the others as they are kept.
static U32 s_linkValue(U32 key) { return key == FCC("SIBT") ? (U32)(s_float(key) * 1000.0) : s_raw(key); }

void T_CORVIO_vSetConfigItem(FOURCHARID key, U32 value)
{
  GMSG_CORVIO_CFGITEM item = {};
  // A synchronised key gets the present time from 'IDTM', and 'SICT' moves with it, so the stamp
  // tells when the shared set last changed. Any other key travels under the old stamp and leaves
  // 'SICT' alone.
  if (s_synchronised(key)) {
    item.u32TimeStamp = s_raw(FCC("IDTM"));
    H_DATABASE_bUpdateValueU32(FCC("SICT"), item.u32TimeStamp, P_NORMAL);
  } else {
    item.u32TimeStamp = s_raw(FCC("SICT"));
  }
  item.tConfigId = key;
  item.u32ConfigValu = value;
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_CONFIG_ITEM, &DT_CORVIO_CFGITEM, &item);
}

void T_CORVIO_vCorvioConfigSync(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  // The list must be chosen before the flag is cleared below. From then on the short list of 8
  // keys is used instead of the 17 of the first meeting, until something sets the flag again.
  const U32* keys = l->bFirstTimeFound ? s_4chFirstTimeCfg : s_4chCfgRegister;
  const U32 count = l->bFirstTimeFound ? (U32)std::size(s_4chFirstTimeCfg) : (U32)std::size(s_4chCfgRegister);
  l->bFirstTimeFound = FALSE;
  // Sized for the longer list, so either one fits; count, not the array size, tells how many
  // entries are sent.
  GMSG_CORVIO_DBCONFIG items[std::size(s_4chFirstTimeCfg)] = {};
  for (U32 i = 0; i < count; i++) items[i] = {keys[i], s_linkValue(keys[i])};
  GMSG_CORVIO_CFGLIST list = {};
  list.u32TimeStamp = s_raw(FCC("SICT"));
  // A stamp of 0 means the settings were never dated. The present time is then adopted and stored,
  // but only if the clock itself gives something other than 0; otherwise the list goes out with
  // stamp 0.
  if (list.u32TimeStamp == 0) {
    list.u32TimeStamp = s_raw(FCC("IDTM"));
    if (list.u32TimeStamp) H_DATABASE_bUpdateValueU32(FCC("SICT"), list.u32TimeStamp, P_NORMAL);
  }
  list.nNumberConfig = count;
  list.daConfigItems = {(int)count, items};
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_STARTUP_CONFIG, &DT_CORVIO_CFGLIST, &list);
}

// One setting from the motor, written without going back to it. FALSE for a key the motor may
// not write here.
static BOOLEAN s_writeFromMotor(U32 key, U32 value)
{
  if (s_synchronised(key)) {
    // Reverses s_linkValue: 1.5 is sent as 1500, and 1500 from the motor is stored as 1.5.
    if (key == FCC("SIBT"))
      T_CORVIO_vWriteOwnFloat(key, (F32)(value * 0.001));
    else
      T_CORVIO_vWriteOwnU32(key, value);
  } else if (key == FCC("IPFO")) {
    // Tenths of a foot to metres: 25 becomes 2.5 feet and is stored as 0.762.
    T_CORVIO_vWriteOwnFloat(key, (F32)(value * 0.1) * kFootMetres);
  } else if (key == FCC("IPCR")) {
    H_DATABASE_bUpdateValueFloat(FCC("SPCN"), (F32)(value * 0.01), P_NORMAL);  // not followed here
  } else if (key == FCC("IPCT")) {
    // The link keeps the target exactly as received, while the stored setting is capped at 9.9
    // mph. A value of 120 stays 120 in the link, but is stored as 9.9 mph, about 4.43 metres per
    // second.
    T_CORVIO_pLink()->u32CruiseControlTargetSpeed = value;
    const F32 mph = std::min((F32)(value * 0.1), 9.9f);
    T_CORVIO_vWriteOwnFloat(key, mph * kMphMetresPerSecond);
  } else {
    log_me("[%d]%s: setting 0x%08X is not the motor's to write: dropped", __LINE__, "T_CORVIO_bGmsgConfigItem",
           (unsigned)key);
    return FALSE;
  }
  return TRUE;
}

static void s_ackOne(GMSG_INFO* pMsgInfo)
{
  U32 one = 1;
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_ACK, &DT_UNSIGNED32, &one);
}

BOOLEAN T_CORVIO_bGmsgConfigItem(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_CFGITEM* item = (const GMSG_CORVIO_CFGITEM*)pMsgInfo->pStructMsg;
  if (!item) return TRUE;
  // The result is not used: a refused key is logged and the message is still acknowledged.
  s_writeFromMotor(item->tConfigId, item->u32ConfigValu);
  T_CORVIO_vWriteOwnU32(FCC("SICT"), item->u32TimeStamp);
  s_ackOne(pMsgInfo);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgConfigList(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_CFGLIST* list = (const GMSG_CORVIO_CFGLIST*)pMsgInfo->pStructMsg;
  if (!list) return TRUE;
  T_CORVIO_vWriteOwnU32(FCC("SICT"), list->u32TimeStamp);
  const GMSG_CORVIO_DBCONFIG* items = (const GMSG_CORVIO_DBCONFIG*)list->daConfigItems.pData;
  // The announced number and the array's own count may differ, so the smaller one bounds the loop:
  // 8 announced with 5 present reads 5. A null array or a negative count reads none.
  const U32 count = items ? std::min<U32>(list->nNumberConfig, (U32)std::max(0, list->daConfigItems.nCount)) : 0;
  for (U32 i = 0; i < count; i++) s_writeFromMotor(items[i].tConfigId, items[i].u32ConfigValu);
  s_ackOne(pMsgInfo);
  return TRUE;
}

// ---- GPS and heading ----

static void s_gpsFloat(U32 key, F32 value, DATA_TYPE type, U32 priority)
{
  H_DATABASE_bUpdateEverythingFloat(key, value, priority, type, nullptr, GPS_TIMEOUT_S);
}

static void s_gpsU32(U32 key, U32 value, U32 priority)
{
  H_DATABASE_bUpdateEverythingU32(key, value, priority, D_UNSIGNED32, nullptr, GPS_TIMEOUT_S);
}

BOOLEAN T_CORVIO_bGmsgGpsData(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_GPS_DATA* g = (const GMSG_CRVO_GPS_DATA*)pMsgInfo->pStructMsg;
  if (!g) return TRUE;
  CORVIO_LINK* l = T_CORVIO_pLink();
  const U32 priority = l->eCorvioGpsPriority;
  // The low four bits give the fix kind, and bits 4 and 5 must both be set for state 2. Flags 0x33
  // give kind 3 and state 2; 0x13 gives kind 3 but state 1.
  const U32 kind = g->u32FixFlags & 0x0F;
  const U32 state = (g->u32FixFlags & 0x30) == 0x30 ? 2 : 1;
  // The source is offered again only when its state changes, not with every fix. The new state is
  // remembered first, so the next equal fix skips the offer.
  if (state != l->u32GpsFix) {
    l->u32GpsFix = state;
    const NETSRC_OFFER offer = {"Corvio Link", GPS_MODEL, GPS_COL3, state, l->u32RegisteredIP, NETSRC_GPS, FALSE, FALSE,
                                "Corvio"};
    T_ETHERNET_vAddNetSource(&offer);
  }
  // Kinds other than 2 and 3 are all stored as 1.
  s_gpsU32(FCC("IGSM"), kind == 2 || kind == 3 ? kind : 1, priority);
  s_gpsU32(FCC("IPFI"), state, priority);
  s_gpsU32(FCC("ITME"), g->u32UTCtime, priority);
  T_NMEA_bUpdateLatLon(g->s32Latitude / CORVIO_COORD_PER_DEGREE, g->s32Longitude / CORVIO_COORD_PER_DEGREE, g->u32UTCtime,
                       (ITEM_PRIORITY)priority);
  s_gpsFloat(FCC("IALT"), (F32)g->s32Height, D_ALTITUDE, priority);
  // Hundredths of a mile per hour: 500 is 5 mph, stored as 2.2352 metres per second.
  s_gpsFloat(FCC("ISOG"), (F32)(g->s32SOG * 0.01) * kMphMetresPerSecond, D_SPEED, priority);
  s_gpsFloat(FCC("IHDG"), (F32)g->s32COG, D_HEADING, priority);
  // Millimetres to metres: 2500 is stored as 2.5. The dilution below is in hundredths, so 120
  // becomes 1.2.
  s_gpsFloat(FCC("IEPE"), (F32)(g->u32EPE * 0.001), D_DISTANCE, priority);
  s_gpsFloat(FCC("IHDP"), (F32)(g->u32HDOP * 0.01), D_FLOAT, priority);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgHdgData(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CRVO_HDG_DATA* h = (const GMSG_CRVO_HDG_DATA*)pMsgInfo->pStructMsg;
  if (!h) return TRUE;
  CORVIO_LINK* l = T_CORVIO_pLink();
  // The first heading marks the compass as present and refreshes the menus; later ones skip this
  // while the flag stays set.
  if (!l->bCorvioCompassData) {
    l->bCorvioCompassData = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCC("IPCD"), TRUE, P_NORMAL);
    T_NMEA_vUpdateNavCompassMenus();
  }
  // Every heading received restarts the count that tells how long the compass has been silent.
  l->u32HeadingTimeout = 0;
  const U32 priority = l->eCorvioGpsPriority;
  DOUBLE heading = h->s32Heading * 0.1;
  s_gpsFloat(FCC("IHDM"), (F32)heading, D_HEADING, priority);
  F32 variation = 0;
  if (H_DATABASE_bFetchValidFloat(FCC("IMGV"), &variation)) {
    // Adding 360 before the remainder keeps small negative sums in range: heading 5 with variation
    // -10 gives 355, and 355 with variation 10 gives 5. Without a valid variation, 'IHDC' gets the
    // same magnetic heading as 'IHDM'.
    heading = fmod(heading + variation + 360.0, 360.0);
    if (heading < 0) heading += 360.0;
  }
  s_gpsFloat(FCC("IHDC"), (F32)heading, D_HEADING, priority);
  H_DATABASE_bUpdateEverythingS32(FCC("IPTH"), h->s32Pitch, priority, D_SIGNED32, nullptr, GPS_TIMEOUT_S);
  H_DATABASE_bUpdateEverythingS32(FCC("IROL"), h->s32Roll, priority, D_SIGNED32, nullptr, GPS_TIMEOUT_S);
  return TRUE;
}

// ---- Screen pictures ----

static U8* s_pShot = nullptr;
// The announced length and the offset expected next. Both are 0 whenever s_pShot is null, and
// s_shotNext never passes s_shotLength.
static size_t s_shotLength = 0, s_shotNext = 0;

static void s_dropShot(void)
{
  H_MEMORY_vFree(s_pShot);
  s_pShot = nullptr;
  s_shotLength = s_shotNext = 0;
}

static void s_startShot(U32 u32Length)
{
  // A new start abandons any unfinished picture. If the length is refused or memory runs out,
  // s_pShot stays null and the pieces and end that follow are ignored.
  s_dropShot();
  if (u32Length > CORVIO_SCREENSHOT_MAX) {
    log_me("[%d]%s: picture of %u bytes is beyond %u: dropped", __LINE__, "T_CORVIO_bGmsgScreenshot", (unsigned)u32Length,
           (unsigned)CORVIO_SCREENSHOT_MAX);
    return;
  }
  // The spare bytes lie beyond the picture and are not counted in s_shotLength, so no piece can be
  // written into them.
  s_pShot = (U8*)H_MEMORY_pvMallocNoWait((size_t)u32Length + CORVIO_SCREENSHOT_SPARE);
  if (!s_pShot) {
    log_me("[%d]%s: no memory for a picture of %u bytes: dropped", __LINE__, "T_CORVIO_bGmsgScreenshot", (unsigned)u32Length);
    return;
  }
  s_shotLength = u32Length;
}

static void s_shotPiece(U32 u32Offset, const G_DYNAMIC_ARRAY* pData)
{
  const size_t n = pData->nCount > 0 && pData->pData ? (size_t)pData->nCount : 0;
  // Pieces are taken strictly in order. With a length of 1000 and pieces at 0, 400 and 800, losing
  // the one at 400 means the one at 800 is refused too, so the gap shows as a short total at the
  // end.
  if (!s_pShot || n == 0 || u32Offset != s_shotNext || (size_t)u32Offset + n > s_shotLength) return;
  memcpy(s_pShot + u32Offset, pData->pData, n);
  s_shotNext += n;
}

static void s_endShot(void)
{
  if (!s_pShot) return;
  // Only a complete picture goes on; a short one is freed here.
  if (s_shotNext != s_shotLength) {
    s_dropShot();
    return;
  }
  MSG_CORVIO_SCREENSHOT* m = (MSG_CORVIO_SCREENSHOT*)H_MEMORY_pvCalloc(1, sizeof(MSG_CORVIO_SCREENSHOT));
  if (!m) {
    s_dropShot();
    return;
  }
  m->header.Cmd = CMD_ID_CORVIO_SCREENSHOT;
  m->u32Length = (U32)s_shotLength;
  m->pData = s_pShot;
  s_pShot = nullptr;  // the card task's now
  s_shotLength = s_shotNext = 0;
  // Once sent, the message and the picture belong to the receiver. A non-zero result means nobody
  // took them, so both are freed here, the picture first because its pointer is in the message.
  if (L_MBOX_Send(M_MMC, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) {
    H_MEMORY_vFree(m->pData);
    H_MEMORY_vFree(m);
  }
}

BOOLEAN T_CORVIO_bGmsgScreenshot(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_SCREENSHOT* s = (const GMSG_CORVIO_SCREENSHOT*)pMsgInfo->pStructMsg;
  if (!s) return TRUE;
  switch (s->u32SubCmd) {
    case CORVIO_SCREENSHOT_START: s_startShot(s->u32Offset); break;
    case CORVIO_SCREENSHOT_DATA: s_shotPiece(s->u32Offset, &s->daData); break;
    case CORVIO_SCREENSHOT_END: s_endShot(); break;
    default: break;
  }
  return TRUE;
}

// ---- Sets of waypoints and Trailixs ----

static KX_MULTIPOINT_DATA* s_newMultiPoint(U16 u16Room)
{
  // Returns a set with both lists or nothing at all, so a caller need not handle a half-built one.
  // The zeroed block starts all four counters at 0.
  KX_MULTIPOINT_DATA* d = (KX_MULTIPOINT_DATA*)H_MEMORY_pvCalloc(1, sizeof(KX_MULTIPOINT_DATA));
  if (!d) return nullptr;
  d->paWayptList = (U16*)H_MEMORY_pvCalloc(u16Room, sizeof(U16));
  d->paTrlxList = (U16*)H_MEMORY_pvCalloc(u16Room, sizeof(U16));
  if (!d->paWayptList || !d->paTrlxList) {
    H_MEMORY_vFree(d->paWayptList);
    H_MEMORY_vFree(d->paTrlxList);
    H_MEMORY_vFree(d);
    return nullptr;
  }
  return d;
}

// Room of the upload's lists: 16 first, doubled when full.
static U16 s_uploadRoom[2] = {0, 0};

void T_CORVIO_vStartAutoUpload(void)
{
  T_CORVIO_vSetMultiPointData(nullptr);
  KX_MULTIPOINT_DATA* d = s_newMultiPoint(UPLOAD_LIST_START);
  // The rooms must always match the lists' real sizes, so they are set together with the new set.
  // Without memory they are 0 and the upload is inactive, though the start command is still sent.
  s_uploadRoom[0] = s_uploadRoom[1] = d ? (U16)UPLOAD_LIST_START : (U16)0;
  T_CORVIO_vSetMultiPointData(d);
  T_CORVIO_pMode()->bUploadActive = d ? TRUE : FALSE;
  T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_START_AUTOUPLOAD);
}

void T_CORVIO_vUploadCounted(BOOLEAN bTrailix, BOOLEAN bStored, U16 u16Index)
{
  KX_MULTIPOINT_DATA* d = T_CORVIO_pMultiPointData();
  if (!T_CORVIO_pMode()->bUploadActive || !d) return;
  // During an upload the counters have another meaning than in the export: the Sent field counts
  // indices kept in the list, and the Count field counts items that could not be stored.
  U16& count = bTrailix ? d->nTrlxCount : d->nWayptCount;
  U16& stored = bTrailix ? d->nTrlxSent : d->nWayptSent;
  U16*& list = bTrailix ? d->paTrlxList : d->paWayptList;
  U16& room = s_uploadRoom[bTrailix ? 1 : 0];
  if (!bStored) {
    count++;
    return;
  }
  // The item was here already. It is neither a failure nor something to undo, so no counter moves.
  if (u16Index == NAV_NO_WAYPOINT) return;
  if (stored == room) {
    // Room goes 16, 32, 64 and so on; 32768 doubles to 65536 and is cut to 65535, the most a U16
    // can count. At that size nothing bigger is possible and the growth counts as failed.
    const U32 bigger = std::min<U32>(room * 2u, 0xFFFFu);
    U16* grown = bigger > room ? (U16*)H_MEMORY_pvCalloc(bigger, sizeof(U16)) : nullptr;
    if (!grown) {
      count++;  // cannot be kept: counted as not stored, so the upload is undone
      return;
    }
    memcpy(grown, list, (size_t)stored * sizeof(U16));
    H_MEMORY_vFree(list);
    list = grown;
    room = (U16)bigger;
  }
  list[stored++] = u16Index;
}

// The export: one item sent per acknowledgement, waypoints first.
static void s_presetNext(void)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  KX_MULTIPOINT_DATA* d = T_CORVIO_pMultiPointData();
  if (!s->bPreloadActive || !d) return;
  while (d->nWayptSent < d->nWayptCount) {
    const U16 index = d->paWayptList ? d->paWayptList[d->nWayptSent] : (U16)NAV_NO_WAYPOINT;
    // The position moves on before the item is checked, so one that was deleted or cannot be
    // converted is passed over. With the second of three waypoints gone, the first call sends the
    // first and the next call sends the third.
    d->nWayptSent++;
    GMSG_CRVO_U_WAYPOINT body = {};
    if (!T_CORVIO_bIsStoredWaypoint(index)) continue;
    WAYPOINT w = {};
    T_NAV_vCopyWaypoint(index, &w);
    if (!T_CORVIO_bWaypointToGmsg(&body, &w)) continue;
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_STORE_WAYPOINT, &DT_CRVO_U_WAYPOINT, &body);
    return;
  }
  while (d->nTrlxSent < d->nTrlxCount) {
    const U16 index = d->paTrlxList ? d->paTrlxList[d->nTrlxSent] : (U16)NAV_NO_WAYPOINT;
    d->nTrlxSent++;
    const TRAILIX* t = T_NAV_pGetTrailix(index);
    if (!t || t->tHeader.nCount == 0) continue;
    GMSG_CRVO_U_TRAILIX body = {};
    const BOOLEAN ok = T_CORVIO_bTrailixToGmsg(&body, t, TRUE);
    if (ok) T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_STORE_TRAILIX, &DT_CRVO_U_TRAILIX, &body);
    // The converted points are this function's to free, whether or not the conversion succeeded,
    // and only after the send has used them.
    H_MEMORY_vFree(body.daPoints.pData);
    if (ok) return;
  }
  // Reached only when both lists are used up: the set is dropped, the export ends and the user is
  // told.
  T_CORVIO_vSetMultiPointData(nullptr);
  s->bPreloadActive = FALSE;
  T_NAV_vSetNavUINote(s_txtExported, nullptr, FALSE);
}

BOOLEAN T_CORVIO_vPresetData(MBOX, GMSG_INFO*, void*, void*)
{
  s_presetNext();
  return TRUE;
}

void T_CORVIO_vMarkMultiple(void)
{
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  KX_MULTIPOINT_DATA* d = T_CORVIO_pMultiPointData();
  if (!d) return;
  while (d->nWayptSent < d->nWayptCount) {
    const U16 index = d->paWayptList ? d->paWayptList[d->nWayptSent] : (U16)NAV_NO_WAYPOINT;
    d->nWayptSent++;
    if (!T_CORVIO_bIsStoredWaypoint(index)) continue;
    WAYPOINT w = {};
    // The waypoint is copied and sent before it is deleted, because the message is built from its
    // contents.
    T_NAV_vCopyWaypoint(index, &w);
    GMSG_CRVO_U_WAYPOINT body = {};
    const BOOLEAN converted = T_CORVIO_bWaypointToGmsg(&body, &w);
    if (converted) T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_MARKFOR_WAYPOINT, &DT_CRVO_U_WAYPOINT, &body);
    T_NAV_bDeleteWaypoint(index, FALSE);
    if (converted) return;
  }
  while (d->nTrlxSent < d->nTrlxCount) {
    const U16 index = d->paTrlxList ? d->paTrlxList[d->nTrlxSent] : (U16)NAV_NO_WAYPOINT;
    d->nTrlxSent++;
    const TRAILIX* t = T_NAV_pGetTrailix(index);
    if (!t || t->tHeader.nCount == 0) continue;
    // The identifier is copied out first, since t points at the stored Trailix that is deleted two
    // lines below.
    U64 uid = t->tHeader.u64UID;
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_MARKFOR_TX_UID, &DT_UNSIGNED64, &uid);
    T_NAV_bDeleteTrailix(index, FALSE);
    return;
  }
  T_CORVIO_vSetMultiPointData(nullptr);
  // The delete command goes out only after the last item has been marked. The flag is cleared
  // before sending, so one run gives one command.
  if (s->bMultiDeleteActive) {
    s->bMultiDeleteActive = FALSE;
    T_CORVIO_vSendGmsgCmdNoParam(KX_CMD_DELETE_DATA);
  }
}

BOOLEAN T_CORVIO_bGmsgMarkMultiple(MBOX, GMSG_INFO*, void*, void*)
{
  T_CORVIO_vMarkMultiple();
  return TRUE;
}

void T_CORVIO_CONFIG_vResetForTest(void)
{
  s_dropShot();
  s_uploadRoom[0] = s_uploadRoom[1] = 0;
}
