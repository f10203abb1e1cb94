// Start-up of the navigation task: its mailbox key, timers, the settings it follows and the
// caches of them, the navigation store, the unit network and the vendor bitmap tables.
#include <string.h>

#include "gp_gl.h"
#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_menu_seam.h"
#include "t_chart_nvi.h"  // the bitmap types
#include "t_nav_goto.h"
#include "t_nav_group.h"
#include "t_nav_lakemap.h"
#include "t_nav_route.h"
#include "t_nav_settings.h"
#include "t_nav_pictures.h"
#include "t_nav_task.h"
#include "u_shutdown.h"
#include "u_socialdatamng.h"

// Caches of the live depth-map and lake-chart settings (their readers come with the overlay).
static U32 s_u32CurrentLanguage, s_u32CurrentDepthUnit, s_u32Plotvault, s_u32DPLMapMode, s_eCurrentMenu;
static U32 s_aeSlotType[2];
static BOOLEAN s_bCorvioVer3;

enum { NAV_PATTERN_NUMBER = 49 };

// Vertical stripes, a cross-hatch and sparse dots, 8 x 8 one-bit.
static const U8 s_aNavPatterns[3][8] = {{0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
                                        {0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41},
                                        {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00}};

struct NavBitmap {
  BMAPTYPE number;
  S32 width, height, bytes;
  const U8* data;
};
static const NavBitmap s_aBitmaps[] = {
    {GR_BITMAP_CRUMB_CURRENT, 3, 3, 6, g_NAV_au8TrackPointPicture},
    {GR_BITMAP_CRUMB_STORED, 3, 3, 6, g_NAV_au8SavedTrackPointPicture},
    {GR_BITMAP_BOAT, 21, 21, 231, g_NAV_au8BoatPictures},
    {GR_BITMAP_STATIONARY_BOAT, 16, 16, 128, g_NAV_au8StationaryBoatPicture},
    {GR_BITMAP_PORT, 25, 25, 325, g_NAV_au8PortPicture},
    {GR_BITMAP_TIDE, 20, 20, 200, g_NAV_au8TidePicture},
    {GR_BITMAP_CURRENT, 20, 20, 200, g_NAV_au8CurrentPicture},
};

static void s_register(const char* key, BOOLEAN bUpdated = FALSE)
{
  H_DATABASE_bRegisterForDataWithConditions(FOURCC(key[0], key[1], key[2], key[3]), M_NAV, TRUE, FALSE, bUpdated);
}

static void s_fetchU32(const char* key, U32* pValue)
{
  H_DATABASE_bFetchU32(FOURCC(key[0], key[1], key[2], key[3]), pValue, nullptr, nullptr);
}

static void s_fatal(int line, const char* text)
{
  ERROR_error(__FILE__, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

static void s_writeBoolean(const char* key, BOOLEAN value)
{
  H_DATABASE_bUpdateEverythingBoolean(FOURCC(key[0], key[1], key[2], key[3]), value, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
}

// Live depth-map caches: each key followed and its raw value kept; transparencies as opacities.
static const char* const s_apDepthMapKeys[] = {
    "SACN", "SACX", "SACL", "SARL", "SACE", "SARE", "SACT", "SART", "SACB", "SARA", "SACI", "SARI",
    "SAC1", "SAC2", "SAC3", "SAC4", "SARC", "SACD", "SARD", "SACR", "SABT", "SABR", "SABL", "SAHL",
    "SARH", "SABI", "SABA", "SABC", "SAVL", "SARV", "SAVI", "SAVA", "SAVC", "SACG", "SCCI", "SCDC"};
enum { NAV_DEPTH_MAP_KEYS = sizeof s_apDepthMapKeys / sizeof s_apDepthMapKeys[0] };
static U32 s_au32DepthMapCache[NAV_DEPTH_MAP_KEYS];

static bool s_isTransparency(const char* key)
{
  for (const char* k : {"SACT", "SART", "SAHL", "SARH", "SAVL", "SARV"})
    if (strcmp(k, key) == 0) return true;
  return false;
}

static void s_depthMapCaches(void)
{
  s_fetchU32("SACM", &s_u32DPLMapMode);
  for (size_t i = 0; i < NAV_DEPTH_MAP_KEYS; i++) {
    const char* key = s_apDepthMapKeys[i];
    s_register(key, TRUE);
    if (strcmp(key, "SCCI") == 0) continue;  // fetched with the chart settings
    // the raw word (the ranges are floats, the others integers), as the caches keep it
    DB_DATA_TYPE v = {};
    const BOOLEAN bFound = H_DATABASE_bFetch(FOURCC(key[0], key[1], key[2], key[3]), &v, nullptr, nullptr);
    if (bFound) s_au32DepthMapCache[i] = v.u32Val;
    if (bFound && s_isTransparency(key)) s_au32DepthMapCache[i] = 100 - s_au32DepthMapCache[i];
  }
  s_register("SACH", TRUE);
  s_register("SARO", TRUE);
  T_NAV_SETTINGS_vLoadLiveMap();
}

U32 T_NAV_u32DepthMapCache(const char* pKey)
{
  for (size_t i = 0; i < NAV_DEPTH_MAP_KEYS; i++)
    if (strcmp(s_apDepthMapKeys[i], pKey) == 0) return s_au32DepthMapCache[i];
  return 0;
}

void T_NAV_vInitVendorTables(void)
{
  if (gr_InitPattern(&s_aNavPatterns[0][0], NAV_PATTERN_NUMBER, PIXELDIM{8, 8}, 8) != GP_SUCCESS) return;
  GR_CONTEXT scratch{};
  for (const NavBitmap& b : s_aBitmaps)
    if (gr_InitBitmap(&scratch, b.data, b.number, PIXELDIM{b.width, b.height}, b.bytes) != GP_SUCCESS) return;
}

void T_NAV_vInit(void)
{
  T_MENU_SEAM_vSetGPSDetected(T_NAV_bGPSDetected);
  T_MENU_SEAM_vSetGoTo(T_NAV_vClearGoToMenu, T_NAV_vGoToWaypointInMenu);
  T_MENU_SEAM_vSetNavGroupShutdown(T_NAV_GROUP_vShutdown);
  g_NAV_pAutoZoomTimer = L_TIMER_Allocate();
  if (H_DATABASE_bUpdateEverythingU32(FCC("TNAV"), (U32)M_NAV, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE))
    s_fatal(__LINE__, "Somebody else registered the Nav Task Mailbox");
  g_NAV_fDistTraveled = -1.0f;
  g_NAV_bUpdateHideStatus.store(true);
  g_NAV_u32NavStartTime.store(0);
  g_NAV_pUpdateHideStatusTimer = L_TIMER_Allocate();
  if (!g_NAV_pUpdateHideStatusTimer) s_fatal(__LINE__, "Could allocate waypoint management hide status timer");
  s_fetchU32("SLNG", &s_u32CurrentLanguage);
  s_register("SLNG", TRUE);
  H_DATABASE_bUpdateEverythingFloat(FCC("IDST"), 0.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("IETM"), 0, P_NORMAL, D_TIME, nullptr, DB_NEVER_STALE);
  s_register("IPNE");
  H_DATABASE_bFetchBoolean(FCC("IP30"), &s_bCorvioVer3, nullptr, nullptr);
  s_register("IP30");
  H_DATABASE_bUpdateEverythingFloat(FCC("IPOT"), 0.0f, P_NORMAL, D_DISTANCE, nullptr, 1);
  H_DATABASE_bUpdateEverythingFloat(FCC("IPID"), 0.0f, P_NORMAL, D_FLOAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("IPIO"), 0.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
  s_register("SPCN");
  T_NAV_vSetDefaultSettings(FALSE);
  T_NAV_ALARM_vInit();
  s_register("IERD");
  T_NAV_vRegisterNetworkOnce();
  for (const char* k : {"CVEW", "CNDA", "CVAS", "SCCP", "CCST", "IPEN", "IPPB", "SPCO"}) s_register(k);
  s_writeBoolean("CCNC", FALSE);
  s_writeBoolean("SCTV", TRUE);
  s_writeBoolean("IARO", FALSE);
  s_writeBoolean("IARA", TRUE);
  s_writeBoolean("IAZR", TRUE);
  H_DATABASE_bUpdateValueBoolean(FCC("KZHD"), FALSE, P_NORMAL);
  s_register("SNHL");
  BOOLEAN bIce = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, nullptr, nullptr);
  g_NAV_bInIceMode.store(bIce != FALSE);
  s_register("SICE");

  L_MUTEX_LockWait(RES_NAV_DATA);
  U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
  g_NAV_CurrentRoute = ROUTE{};
  g_NAV_CurrentRoute.bRtNotShared = 1;
  T_NAV_vInitTracksWaypointsRoutes();
  L_MUTEX_Unlock(RES_NAV_DATA);

  s_register("CLWC", TRUE);
  s_register("CLRT", TRUE);
  H_DATABASE_bUpdateEverythingS32(FCC("CCRT"), -1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (const char* k : {"CCRT", "IRT0", "IRT1", "IRT2", "IRT3", "IRT4", "CSD0", "CSD1"}) s_register(k, TRUE);
  H_DATABASE_bUpdateEverythingS32(FCC("CSDE"), -1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_register("CMNU", TRUE);
  s_eCurrentMenu = 0;
  s_fetchU32("CMNU", &s_eCurrentMenu);
  U_SOCIALDATAMNG_s32ClearSocialData();

  s_depthMapCaches();
  for (const char* k : {"SCOC", "SCHD", "SCOD", "SCHZ", "SCRZ", "SCLO", "SACS"}) s_register(k, TRUE);
  s_register("SCHR");
  for (const char* k : {"SDH0", "SHP0", "SWH0", "SH10", "SX10", "SM10"}) s_register(k, TRUE);

  s_register("YUDP");
  s_fetchU32("YUDP", &s_u32CurrentDepthUnit);
  T_NAV_LAKEMAP_vSetUnitType(s_u32CurrentDepthUnit == U_FEET ? 0 : s_u32CurrentDepthUnit == U_FATHOMS ? 2 : 1);

  s_register("SACC");
  H_DATABASE_bUpdateEverythingS32(FCC("CSLR"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_register("CSLR");
  s_register("CSL0", TRUE);
  s_register("CSL1", TRUE);
  s_fetchU32("CSL0", &s_aeSlotType[0]);
  s_fetchU32("CSL1", &s_aeSlotType[1]);
  s_register("SCB1");
  s_register("SCSL");
  s_u32Plotvault = 0;
  s_fetchU32("SCSL", &s_u32Plotvault);
  T_NAV_vInitVendorTables();
}
