// The chart information task (see the header).
#include "t_chart_info.h"

#include <setjmp.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "bp_portservices.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_chart_info_seam.h"
#include "t_chart_int.h"
#include "t_chart_info_texts.h"
#include "t_chart_load.h"
#include "t_chart_readb.h"
#include "u_chart_cache.h"
#include "u_convert.h"
#include "u_datum.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Answers the chart and port information menus from a task with its own mailbox. The menu
// callbacks only post messages; T_CHART_INFO_vMain receives them and T_CHART_INFO_vHandleMail
// dispatches them. A nearest-site choice searches the port-services tables, moves the cursor to
// the result, and then opens the port menu or posts a request to the same mailbox, which is served
// through the installed navigation calls. Positions exist in two forms: database values without
// the chart offset, and chart lookups with it, so points are converted on the way in and out. The
// menu handlers arm the chart cache's jump buffer before reading chart data.
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtChartInfo = U_WSTRING_TEXT27("Chart Info");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtPortInfo = U_WSTRING_TEXT27("Port Info");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtNearestPort = U_WSTRING_TEXT27("Nearest Port");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtNearestTide = U_WSTRING_TEXT27("Nearest Tide Station");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtNearestCurrent = U_WSTRING_TEXT27("Nearest Current Station");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtNearestTarget = U_WSTRING_TEXT27("Nearest Target Vessel");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtQuarrow = U_WSTRING_TEXT27("Quarrow");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtPortInformation = U_WSTRING_TEXT27("Port Information");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtPilotBook = U_WSTRING_TEXT27("Pilot Book");
const ARRAY_OF_STRING_PTRS T_CHART_INFO_txtPanoramicPhoto = U_WSTRING_TEXT27("Panoramic Photo");
static const ARRAY_OF_STRING_PTRS s_txtNoFix = U_WSTRING_TEXT27("GPS Fix required for this operation");
static const ARRAY_OF_STRING_PTRS s_txtNoPort = U_WSTRING_TEXT27("No Port information is available in this chart");
static const ARRAY_OF_STRING_PTRS s_txtNoTide = U_WSTRING_TEXT27("No Tide Station information is available in this chart");
static const ARRAY_OF_STRING_PTRS s_txtNoCurrent =
    U_WSTRING_TEXT27("No Current Station information is available in this chart");
static const ARRAY_OF_STRING_PTRS s_txtNoVessel = U_WSTRING_TEXT27("No target vessel information is available in this chart");

// HALF_WORLD_MM must stay exactly half of WORLD_MM, or s_wrapX would leave a gap or an overlap
// where east meets west.
static const S32 WORLD_MM = 40076600, HALF_WORLD_MM = 20038300, MAX_Y_MM = 15433198;

// ---- seam

static const T_CHART_INFO_CALLS* s_pCalls = nullptr;
void T_CHART_INFO_vSetNavCalls(const T_CHART_INFO_CALLS* p) { s_pCalls = p; }
const T_CHART_INFO_CALLS* T_CHART_INFO_pNavCalls(void) { return s_pCalls; }
// A missing table or a missing entry is skipped silently. The do-while makes the macro a single
// statement, so it can follow an if without braces.
#define NAV(fn, ...) \
  do { \
    if (s_pCalls && s_pCalls->fn) s_pCalls->fn(__VA_ARGS__); \
  } while (0)
// A missing entry reads as FALSE, which callers treat the same as nothing found.
#define NAV_B(fn, ...) (s_pCalls && s_pCalls->fn ? s_pCalls->fn(__VA_ARGS__) : FALSE)

// ---- chart-metre arithmetic

static S32 s_wrapX(S64 x)
{
  // One correction in either direction, so x may be at most one world width out of range. For
  // example, 20038400 becomes -20038200; the two limits themselves are left unchanged.
  if (x > HALF_WORLD_MM) x -= WORLD_MM;
  if (x < -HALF_WORLD_MM) x += WORLD_MM;
  return (S32)x;
}

POINT T_CHART_INFO_ptApplyOffset(POINT pt, S32 s32North, S32 s32East)
{
  S64 y = (S64)pt.y + s32North;
  // Northing stops at the limit whereas easting wraps: y 15433000 with an offset of 500 gives
  // 15433198.
  if (y > MAX_Y_MM) y = MAX_Y_MM;
  if (y < -MAX_Y_MM) y = -MAX_Y_MM;
  return POINT{(PIXEL)s_wrapX((S64)pt.x + s32East), (PIXEL)y};
}

POINT T_CHART_INFO_ptRemoveOffset(POINT pt, S32 s32North, S32 s32East)
{
  // Northing is not clamped here, so a point that was cut at the limit by
  // T_CHART_INFO_ptApplyOffset comes back as the limit minus the offset, not as its original
  // value.
  return POINT{(PIXEL)s_wrapX((S64)pt.x - s32East), (PIXEL)((S64)pt.y - s32North)};
}

static void s_offset(S32* pNorth, S32* pEast)
{
  *pNorth = *pEast = 0;
  S32 n = 0, e = 0;
  // Both halves are read into locals first, so an offset with only one valid half counts as none.
  if (T_CHART_bValidS32("SCOT", &n) && T_CHART_bValidS32("SCON", &e)) *pNorth = n, *pEast = e;
}

static POSITION s_degrees(POINT pt)
{
  POSITION p{};
  nv_MeterToDegr(&pt, &p);
  return p;
}

// ---- mail out

static void* s_mail(size_t n, CMD_ID cmd)
{
  // n must be the size of the complete message, whose type has to begin with the GENERIC_MESSAGE
  // fields. Zeroing it gives fields that the caller does not set a defined value.
  GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(n);
  memset((void*)g, 0, n);
  g->Cmd = cmd;
  return g;
}

// The message belongs to the receiver from here on; T_CHART_INFO_vHandleMail releases it, so the
// sender must not use it again.
static void s_send(void* m) { L_MBOX_Send(M_CHART_INFO, &((GENERIC_MESSAGE*)m)->msghdr, NORMAL_PRIORITY, 0); }

static void s_menu(CMD_ID cmd, U32 u32Selection)
{
  // Used for both menus, although port menu mail is read back as MSG_PORT_INFO_MENU. The two types
  // must therefore keep selection at the same place.
  MSG_CHART_INFO_MENU* m = (MSG_CHART_INFO_MENU*)s_mail(sizeof *m, cmd);
  m->selection = u32Selection;
  s_send(m);
}

static void s_request(const POINT* pt, const POSITION* pos, INFO_REQUEST_TYPE e, BOOLEAN bIsPortPos)
{
  MSG_CHART_INFO_REQUEST* m = (MSG_CHART_INFO_REQUEST*)s_mail(sizeof *m, CMD_ID_CHART_INFO_REQUEST);
  // Position and point are copied into the message, so callers may pass the addresses of their own
  // locals.
  m->ptMM = *pt;
  m->pos = *pos;
  m->request_type = e;
  m->bIsPortPos = bIsPortPos;
  s_send(m);
}

// The callbacks do no searching themselves; they return once the selection is posted, and the
// lookup runs in the information task.
void T_CHART_INFO_vChartInfoNearestPort(void) { s_menu(CMD_ID_CHART_INFO_MENU, INFO_MENU_NEAREST_PORT); }
void T_CHART_INFO_vChartInfoNearestTide(void) { s_menu(CMD_ID_CHART_INFO_MENU, INFO_MENU_NEAREST_TIDE); }
void T_CHART_INFO_vChartInfoNearestCurrent(void) { s_menu(CMD_ID_CHART_INFO_MENU, INFO_MENU_NEAREST_CURRENT); }
void T_CHART_INFO_vChartInfoNearestTargetVessel(void) { s_menu(CMD_ID_CHART_INFO_MENU, INFO_MENU_NEAREST_VESSEL); }
void T_CHART_INFO_vPortInfoInfo(void) { s_menu(CMD_ID_PORT_INFO_MENU, PORT_INFO_MENU_INFO); }
void T_CHART_INFO_vPortInfoPilotBook(void) { s_menu(CMD_ID_PORT_INFO_MENU, PORT_INFO_MENU_PILOT_BOOK); }
void T_CHART_INFO_vPortInfoPanoramicPhoto(void) { s_menu(CMD_ID_PORT_INFO_MENU, PORT_INFO_MENU_PANORAMIC_PHOTO); }
void T_CHART_INFO_vRequest(const POINT* pt, const POSITION* pos) { s_request(pt, pos, INFO_REQUEST_INFO, FALSE); }
void T_CHART_INFO_vRequestPilotBook(const POINT* pt, const POSITION* pos) { s_request(pt, pos, INFO_REQUEST_PILOT_BOOK, FALSE); }
void T_CHART_INFO_vRequestPanoramicPhoto(const POINT* pt, const POSITION* pos, BOOLEAN bIsPortPos)
{
  s_request(pt, pos, INFO_REQUEST_PANORAMIC_PHOTO, bIsPortPos);
}

void T_CHART_INFO_vAddNearestTargetVessel(void)
{
  // This item is left out of s_registerMenus, so it appears only once this function has been
  // called.
  U_MENU_bRegisterInfoActionMenu(T_CHART_INFO_txtNearestTarget, T_CHART_INFO_txtChartInfo, MENU_NEAREST_VESSEL,
                                 T_CHART_INFO_vChartInfoNearestTargetVessel, FALSE, M_BASIC);
}

// ---- the nearest site

typedef struct {
  // The other two fields mean nothing until this is true.
  bool bFound;
  POINT pt;
  double dDistance;
} NEAREST;

// The closest site of the qualifier over every chart's port-services table; the first table
// wins a tie. Each vendor call must succeed for a site to count.
static NEAREST s_nearestSite(POINT boat, S32 eQualifier)
{
  NEAREST best{.bFound = false, .pt = {0, 0}, .dDistance = 0};
  // Converted once, since the starting point is the same for each table.
  const POSITION from = s_degrees(boat);
  for (U32 i = 0; i < CHART_LIST_ENTRIES; i++) {
    BPTABLE* t = (BPTABLE*)T_CHART_pBluePagesTable(i, FALSE);
    if (!t) continue;
    U16 found[2] = {0, 0};
    // The filter is set on the table itself, so it has to precede the closest-port query.
    if (bp_SetSiteFilters(t, eQualifier, ALL_SITES, nullptr) != BP_OK) continue;
    // The first element receives the number of codes and the codes follow, so one result needs two
    // elements and found[1] is the port.
    if (bp_GetClosestPortCodes(t, boat.x, boat.y, found, 1) != BP_OK || found[0] != 1) continue;
    BP_POINT site{};
    if (bp_GetPortCoord(t, found[1], &site) != BP_OK) continue;
    const POINT pt = {(PIXEL)site.x, (PIXEL)site.y};
    POSITION to{};
    double angle = 0, distance = 0;
    if (!gp_Accepted(nv_MeterToDegr(&pt, &to)) || !gp_Accepted(nv_RouteAngle(&boat, &pt, &angle)) ||
        !gp_Accepted(nv_CalcDistance(&from, &to, angle, &distance)))
      continue;
    // Without the bFound test the initial distance of 0 would beat the first site found.
    if (!best.bFound || distance < best.dDistance) best = NEAREST{.bFound = true, .pt = pt, .dDistance = distance};
  }
  return best;
}

static void s_putCursor(POINT site, POINT boat)
{
  NAV(pfnMakeCursorActive);
  F32 heading = 0;
  // With no valid heading the cursor keeps the one it had.
  if (T_CHART_bValidFloat("IHDG", &heading))
    H_DATABASE_bUpdateEverythingFloat(FCC("ICHD"), heading, 2, D_HEADING, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), site.y, 2, D_POSITION_LAT_MM, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), site.x, 2, D_POSITION_LON_MM, nullptr, DB_NEVER_STALE);
  POSITION p = s_degrees(site);
  S32 datum = 0;
  // The degree values are shifted to the selected datum, whereas the metre values above are stored
  // as they came. Without a datum setting the degrees are stored unshifted.
  if (T_CHART_bValidS32("SDTM", &datum)) WGS84_2_Datum(p.lat, p.lon, &p.lat, &p.lon, (DATUM_PLANE)datum);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), (F32)p.lat, 2, D_POSITION_LAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), (F32)p.lon, 2, D_POSITION_LON, nullptr, DB_NEVER_STALE);
  // Comes last, after the new cursor position is in the database. Both points must have the chart
  // offset removed.
  NAV(pfnUpdateCursorDistAndBearing, boat, site);
}

static void s_notFound(U32 u32Selection)
{
  // Indexed directly by the selection, so the order must follow the INFO_MENU_NEAREST values, and
  // the caller must have checked the range.
  static const char* const* const notes[] = {s_txtNoPort, s_txtNoTide, s_txtNoCurrent, s_txtNoVessel};
  NAV(pfnSetNavUINote, notes[u32Selection]);
  L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

// Jump-safe: nothing with a destructor lives between the setjmp and the reads.
static void s_chartInfoMenu(U32 u32Selection)
{
  // The selection later indexes two arrays, so larger values have to be turned away first.
  if (u32Selection > INFO_MENU_NEAREST_VESSEL) return;
  S32 lat = 0, lon = 0;
  if (!T_CHART_bValidS32("ILAT", &lat) || !T_CHART_bValidS32("ILON", &lon)) {
    NAV(pfnSetNavUIError, s_txtNoFix);
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    log_me("[%d] %s no gps fix\n", __LINE__, __func__);
    return;
  }
  S32 north, east;
  s_offset(&north, &east);
  const POINT boat = T_CHART_INFO_ptApplyOffset(POINT{(PIXEL)lon, (PIXEL)lat}, north, east);
  // A jump out of a chart read comes back here with a non-zero value and is reported as nothing
  // found. u32Selection can still be used then because it is not changed after the setjmp.
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return s_notFound(u32Selection);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  const bool station = u32Selection == INFO_MENU_NEAREST_TIDE || u32Selection == INFO_MENU_NEAREST_CURRENT;
  // The information pane is prepared before the search, which is why the not-found branch below
  // has to reset it for these two selections.
  if (station) NAV(pfnInfoSetup, 0, TRUE);
  if (u32Selection == INFO_MENU_NEAREST_VESSEL) {
    if (T_CHART_INFO_bHandleAisInfoMenu(&boat)) return;
    return s_notFound(u32Selection);
  }
  // Three entries are enough because the vessel selection has already returned; their order must
  // match the menu values.
  static const S32 qualifiers[] = {PORT, TIDE_STATION, CURRENT_STATION};
  const NEAREST n = s_nearestSite(boat, qualifiers[u32Selection]);
  if (!n.bFound) {
    if (station) NAV(pfnInfoReset, 15);
    return s_notFound(u32Selection);
  }
  // The search ran with the offset applied, while cursor and requests use positions without it.
  // With a north offset of 50, a boat at y 1000 searches from 1050, and a site found at 1250 is
  // stored as 1200.
  const POINT site = T_CHART_INFO_ptRemoveOffset(n.pt, north, east);
  s_putCursor(site, T_CHART_INFO_ptRemoveOffset(boat, north, east));
  const POSITION pos = s_degrees(site);
  if (u32Selection == INFO_MENU_NEAREST_PORT) T_CHART_INFO_vHandlePortInfoMenu(&site, &pos);
  else T_CHART_INFO_vRequest(&site, &pos);
}

// ---- a port at a point

void T_CHART_INFO_vHandlePortInfoMenu(const POINT* pptMM, const POSITION* ppos)
{
  S32 north, east;
  s_offset(&north, &east);
  // The caller passes a point without the offset. Lookups use the shifted copy, while the plain
  // information requests below pass the original on.
  const POINT at = T_CHART_INFO_ptApplyOffset(*pptMM, north, east);
  const POSITION atPos = s_degrees(at);
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return;
  POINT port{};
  U32 code = 0;
  if (NAV_B(pfnGetPortAtCursor, &at, &atPos, &port, &code)) {
    const BOOLEAN book = NAV_B(pfnPortHasPilotBookEntry, code);
    const BOOLEAN photo = NAV_B(pfnSearchForPhoto, &port, TRUE);
    // With neither a pilot book nor a photo a menu would hold a single choice, so the information
    // is requested directly.
    if (!book && !photo) {
      NAV(pfnInfoSetup, 0, TRUE);
      return T_CHART_INFO_vRequest(pptMM, ppos);
    }
    log_me("bPhotoAvailable\n");
    // The menu task reads the list after this returns: constant lists.
    static const DB_TEXT_TABLE all[3] = {T_CHART_INFO_txtPortInformation, T_CHART_INFO_txtPilotBook,
                                         T_CHART_INFO_txtPanoramicPhoto};
    static const DB_TEXT_TABLE infoPhoto[2] = {T_CHART_INFO_txtPortInformation, T_CHART_INFO_txtPanoramicPhoto};
    const DB_TEXT_TABLE* list = book ? all : infoPhoto;
    // The count trims the list: with a book but no photo the first two of three entries are shown,
    // and with a photo but no book the shorter list supplies both of its entries.
    U_MENU_ActivateInfoMenu(T_CHART_INFO_txtPortInfo, list, book && photo ? 3 : 2, FALSE, nullptr);
    return;
  }
  // No port here, so the photo search is repeated for the point itself, and the request carries
  // the shifted point that was searched.
  if (NAV_B(pfnSearchForPhoto, &at, FALSE)) {
    NAV(pfnInfoSetup, 1, TRUE);
    return T_CHART_INFO_vRequestPanoramicPhoto(&at, &atPos, FALSE);
  }
  NAV(pfnInfoSetup, 0, TRUE);
  T_CHART_INFO_vRequest(pptMM, ppos);
}

BOOLEAN T_CHART_INFO_bHandleAisInfoMenu(const POINT* ptMM)
{
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return FALSE;
  BOOLEAN shown = FALSE, ok = FALSE;
  // The fetch must succeed, the value must be valid and the setting must be on; otherwise the
  // search is skipped and reported as not found.
  if (!H_DATABASE_bFetchBoolean(FCC("SAIS"), &shown, &ok, nullptr) || !ok || !shown) return FALSE;
  L_MUTEX_LockWait(RES_AIS_DATA);
  // The lock covers only the target lookup, and the result is held in a local so that it can be
  // released before returning.
  const BOOLEAN found = NAV_B(pfnCursorToNearbyAisTarget, ptMM);
  L_MUTEX_Unlock(RES_AIS_DATA);
  return found;
}

// Jump-safe: nothing with a destructor lives between the setjmp and the reads.
static void s_portInfoMenu(U32 u32Selection)
{
  // A failed chart read ends the choice silently, with no note to the user.
  if (setjmp(*U_CHART_CACHE_pJumpBuffer())) return;
  S32 lat = 0, lon = 0;
  if (!T_CHART_bValidS32("ICLT", &lat) || !T_CHART_bValidS32("ICLN", &lon)) return;
  S32 north, east;
  s_offset(&north, &east);
  const POINT cursor = {(PIXEL)lon, (PIXEL)lat};
  const POINT at = T_CHART_INFO_ptApplyOffset(cursor, north, east);
  const POSITION atPos = s_degrees(at);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
  if (u32Selection == PORT_INFO_MENU_INFO) {
    F32 dLat = 0, dLon = 0;
    // The degrees are taken from the stored cursor values, which s_putCursor has already shifted
    // to the datum, rather than converted again from metres.
    if (!T_CHART_bValidFloat("ICTD", &dLat) || !T_CHART_bValidFloat("ICND", &dLon)) return;
    NAV(pfnInfoSetup, 0, TRUE);
    const POSITION pos = {dLat, dLon};
    return T_CHART_INFO_vRequest(&cursor, &pos);
  }
  POINT port{};
  U32 code = 0;
  // The remaining choices belong to a port, so nothing happens unless one lies at the cursor.
  // Their requests then carry the port's own position instead of the cursor's.
  if (!NAV_B(pfnGetPortAtCursor, &at, &atPos, &port, &code)) return;
  const POSITION portPos = s_degrees(port);
  if (u32Selection == PORT_INFO_MENU_PILOT_BOOK) return T_CHART_INFO_vRequestPilotBook(&port, &portPos);
  if (u32Selection == PORT_INFO_MENU_PANORAMIC_PHOTO) {
    NAV(pfnInfoSetup, 1, TRUE);
    T_CHART_INFO_vRequestPanoramicPhoto(&port, &portPos, TRUE);
  }
}

// ---- task

static void s_registerMenus(void)
{
  U_MENU_bRegisterInfoMenu(T_CHART_INFO_txtChartInfo);
  U_MENU_bRegisterInfoMenu(T_CHART_INFO_txtPortInfo);
  const struct {
    DB_TEXT_TABLE name, menu;
    MENU_PRIORITY priority;
    MENU_FUNCTION fn;
  } items[] = {
      {T_CHART_INFO_txtNearestPort, T_CHART_INFO_txtChartInfo, MENU_NEAREST_PORT, T_CHART_INFO_vChartInfoNearestPort},
      {T_CHART_INFO_txtNearestTide, T_CHART_INFO_txtChartInfo, MENU_NEAREST_TIDE, T_CHART_INFO_vChartInfoNearestTide},
      {T_CHART_INFO_txtNearestCurrent, T_CHART_INFO_txtChartInfo, MENU_NEAREST_CURRENT,
       T_CHART_INFO_vChartInfoNearestCurrent},
      {T_CHART_INFO_txtQuarrow, T_CHART_INFO_txtChartInfo, MENU_QW_LAKELIST,
       s_pCalls ? s_pCalls->pfnSelectQWLake : nullptr},
      {T_CHART_INFO_txtPortInformation, T_CHART_INFO_txtPortInfo, MENU_PORT_INFO_INFO, T_CHART_INFO_vPortInfoInfo},
      {T_CHART_INFO_txtPilotBook, T_CHART_INFO_txtPortInfo, MENU_PORT_INFO_PILOT, T_CHART_INFO_vPortInfoPilotBook},
      {T_CHART_INFO_txtPanoramicPhoto, T_CHART_INFO_txtPortInfo, MENU_PORT_INFO_PHOTO,
       T_CHART_INFO_vPortInfoPanoramicPhoto},
  };
  for (const auto& i : items) U_MENU_bRegisterInfoActionMenu(i.name, i.menu, i.priority, i.fn, FALSE, M_BASIC);
}

static void s_handleRequest(const MSG_CHART_INFO_REQUEST* m)
{
  switch (m->request_type) {
    case INFO_REQUEST_PILOT_BOOK: NAV(pfnOpenPilotBook, &m->ptMM); break;
    case INFO_REQUEST_PANORAMIC_PHOTO: NAV(pfnOpenPanoramicPhoto, &m->ptMM, &m->pos, m->bIsPortPos); break;
    case INFO_REQUEST_INFO: NAV(pfnInfoFill, &m->ptMM, &m->pos); break;
    default: break;
  }
}

void T_CHART_INFO_vHandleMail(RTXCMSG* pMail)
{
  const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)pMail;
  switch (g->Cmd) {
    case CMD_ID_NEW_DATA:
      // Data mail for any other key is ignored; a palette change redraws the graph so that it
      // picks up the new colours.
      if (((const MESSAGE_NEW_DATA*)pMail)->FourCharId == FCC("SPAL")) NAV(pfnInfoRedrawGraph);
      break;
    case CMD_ID_RUN_SYSTEM: s_registerMenus(); break;
    case CMD_ID_CHART_INFO_MENU: s_chartInfoMenu(((const MSG_CHART_INFO_MENU*)pMail)->selection); break;
    case CMD_ID_CHART_INFO_REQUEST: s_handleRequest((const MSG_CHART_INFO_REQUEST*)pMail); break;
    case CMD_ID_PORT_INFO_MENU: s_portInfoMenu(((const MSG_PORT_INFO_MENU*)pMail)->selection); break;
    default: break;
  }
  // Reached for unknown commands too, so that mail is not leaked. Handlers may read the message
  // only until they return and must not keep a pointer into it.
  H_MEMORY_vDumpMail(pMail);
}

void T_CHART_INFO_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_CHART_INFO_vMain", (long)syscall(SYS_gettid));
  // A true result is taken to mean that the mailbox entry already existed, and the system is reset
  // rather than run with two owners.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TCIN"), M_CHART_INFO, 2, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Chart Info Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  // Palette changes then arrive as CMD_ID_NEW_DATA mail.
  H_DATABASE_bRegisterForDataWithConditions(FCC("SPAL"), M_CHART_INFO, TRUE, FALSE, FALSE);
}

void T_CHART_INFO_vMain(void)
{
  T_CHART_INFO_vInit();
  for (;;) {
    // One wake-up empties the whole mailbox, including requests the handlers post to it
    // themselves. A later signal for mail already taken finds nothing and goes back to waiting.
    L_SEMA_Wait(SEMA_MBOX_CHART_INFO);
    while (RTXCMSG* m = L_MBOX_Receive(M_CHART_INFO)) T_CHART_INFO_vHandleMail(m);
  }
}
