// The chart task's mail: the run-system start of rendering, the factory reset, shutdown, and
// the reaction to every chart settings item (re-render, twin items, layer and card changes,
// the base-map update question).
#include <string.h>
#include <unistd.h>

#include "t_chart_key.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_chart_info_texts.h"
#include "t_chart_int.h"
#include "t_chart_nbr.h"
#include "t_chart_seam.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "t_mmc_nbr.h"
#include "t_nav_twr_later.h"  // the declutter scan
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic.h"
#include "u_menu.h"
#include "u_shutdown.h"
#include "u_wstring.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
const ARRAY_OF_STRING_PTRS T_CHART_txtBaseLayer = U_WSTRING_TEXT27("Base Layer");
T27(s_txtOverlayTransparency, "Overlay Transparency");
T27(s_txtOverlay, "Overlay");

enum { STEP_TWINS = 1, STEP_FISH_SEARCH = 2, STEP_IMAGES = 3, STEP_ABORT = 4, STEP_SAVED_BITMAPS = 5 };
enum { MAP_X = 1024, MAP_Y = 768 };

static BOOLEAN s_bDetailed = FALSE;  // the mail being handled arrived during a detailed pass

static bool s_is(FOURCHARID id, const char* pcKey) { return id == T_CHART_Key(pcKey); }

static bool s_inList(FOURCHARID id, const char* const* ppcKeys, size_t n)
{
  for (size_t i = 0; i < n; i++)
    if (s_is(id, ppcKeys[i])) return true;
  return false;
}

static void s_abortWhenDetailed(void)
{
  if (s_bDetailed || g_CHART.bDetailedRenderingInProgress.load()) g_CHART.bAbortDetailedRender.store(true);
}

static void s_invalidateSavedBitmaps(void)
{
  T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap = TRUE;
  T_CHART_pBitmapState(TRUE)->bInvalidateSavedBitmap = TRUE;
}

// ---- common change path

// The 32-bit word of one item written unchanged into its twin, with the item's own type.
static void s_copyTwin(FOURCHARID from, const char* pcTo, DB_DATA_TYPE value)
{
  DB_ATTRIBUTES a = {};
  H_DATABASE_bFetch(from, nullptr, nullptr, &a);
  DB_DATA_TYPE v = {};
  v.RawData = value.RawData;
  H_DATABASE_bUpdateEverything(T_CHART_Key(pcTo), v, P_NORMAL, a.DataType, nullptr, DB_NEVER_STALE);
}

static void s_twins(FOURCHARID id, DB_DATA_TYPE value)
{
  if (s_is(id, "SCCL")) s_copyTwin(id, "SCOL", value);
  else if (s_is(id, "SCOC")) {
    const char* pcLayer = U_CHART_GENERIC_pGetLayerID(g_CHART.u32BaseLayerIndex);
    log_me("[%d]%s: SCOC %d, U_CHART_GENERIC_pGetLayerID(%u) %s", __LINE__, __func__, value.s32Val,
           g_CHART.u32BaseLayerIndex, pcLayer ? pcLayer : "(null)");
    T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndex, g_CHART.s32OverlayLayerIndex, FALSE);
    T_CHART_vWriteU32("SCDC", value.s32Val == -1 ? 0 : value.u32Val);
  } else if (s_is(id, "SCRC")) {
    log_me("[%d]%s: SCRC %d", __LINE__, __func__, value.s32Val);
    T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndexR, g_CHART.s32OverlayLayerIndexR, TRUE);
  } else if (s_is(id, "SCHD")) s_copyTwin(id, "SCOD", value);
  else if (s_is(id, "SCHR")) s_copyTwin(id, "SCOQ", value);
  else if (s_is(id, "SCHZ")) s_copyTwin(id, "SCOZ", value);
}

static void s_declutterScan(U32 u32Table)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_TWR_vDeclutterWaypointsScan((DCLTR_TABLE)u32Table);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void s_commonPath(FOURCHARID id, DB_DATA_TYPE value, int nStep)
{
  if (nStep <= STEP_TWINS) s_twins(id, value);
  if (nStep <= STEP_FISH_SEARCH)
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSMR"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  if (nStep <= STEP_IMAGES) {
    g_CHART.bInvalidateChartImages.store(true);
    if (s_is(id, "SPCO")) g_CHART.eOverlayStyle = value.u32Val;
  }
  if (nStep <= STEP_ABORT) {
    s_abortWhenDetailed();
    if (s_is(id, "SNCS")) s_declutterScan(0);
    else if (s_is(id, "SNCL")) s_declutterScan(1);
  }
  s_invalidateSavedBitmaps();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- items that only ask for new pictures

static bool s_isPresetItem(FOURCHARID id)
{
  const char c0 = FCC_cChar(id, 0), c1 = FCC_cChar(id, 1), c2 = FCC_cChar(id, 2), c3 = FCC_cChar(id, 3);
  if (c0 != 'S') return false;
  if (c3 >= '0' && c3 <= '2') {
    if ((c1 == 'H' || c1 == 'J' || c1 == 'M' || c1 == 'X') && c2 >= '1' && c2 <= '4') return true;
    if (c1 == 'F' && c2 == 'B') return true;
    if (c1 == 'D' && c2 && strchr("HSWXYZtuvwxy", c2)) return true;
    if (c1 == 'C' && c2 == 'L') return true;
    if (c1 == 'Y' && ((c2 >= 'A' && c2 <= 'X') || c2 == 'Z')) return true;  // the colour items
    if (c1 == 'Z' && c2 == 'A') return true;
  }
  static const char* const s_single[] = {"SHC0", "SWH0", "SHP0", "SSDJ", "SCCR", "SHSR", "SOSR",
                                         "SCCS", "SRDS", "SSDS", "SCDT", "SCSY", "SNSC"};
  return s_inList(id, s_single, sizeof s_single / sizeof *s_single);
}

// ---- layers

static void s_recoverSlots(void)
{
  if (g_CHART.eSlotType[0] > 0 || g_CHART.eSlotType[1] > 0) {
    T_CHART_vEstablishChartTypesInSlots(TRUE);
    T_CHART_vReloadCharts();
  }
}

static bool s_baseInRange(U32 u32Base)
{
  const U32 n = U_CHART_GENERIC_u32LayerRecords();
  return n > 0 && u32Base < n;
}

// The cache id packed into a 32-bit word, stored in place of a pointer (which would mean
// nothing after a restart).
static U32 s_packCacheID(const char* pcId)
{
  U32 w = 0;
  for (int i = 0; i < 3 && pcId && pcId[i]; i++) w |= (U32)(U8)pcId[i] << (8 * i);
  return w;
}

static void s_writeHandChoice(const char* pcIndex, const char* pcType, const char* pcId, S32 s32Index, const char* pcCacheID)
{
  T_CHART_vWriteS32(pcIndex, s32Index);
  const S32 s32Type = s32Index >= 0 ? U_CHART_GENERIC_eLayerCardType((U32)s32Index) : -1;
  T_CHART_vWriteS32(pcType, s32Type);
  if (s32Index < 0) T_CHART_vWriteU32(pcId, 0);
  else if (s32Type == LK_PLOTVAULT) T_CHART_vWriteU32(pcId, s_packCacheID(pcCacheID));
}

static void s_satelliteBoth(void)
{
  T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndex, g_CHART.s32OverlayLayerIndex, FALSE);
  T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndexR, g_CHART.s32OverlayLayerIndexR, TRUE);
}

// Opens the base layer's card; false (after the slot recovery) when it cannot be shown.
static bool s_openBase(void)
{
  const U32 i = g_CHART.u32BaseLayerIndex;
  if (!U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)i, MAP_X, MAP_Y)) {
    s_recoverSlots();
    return false;
  }
  g_CHART.pBaseCacheID = U_CHART_GENERIC_pGetChartCacheID((S32)i);
  if (!g_CHART.pBaseCacheID) {
    s_recoverSlots();
    return false;
  }
  log_me("[%d]%s: base layer index %u, cache ID %.4s", __LINE__, __func__, i, g_CHART.pBaseCacheID);
  return true;
}

static void s_baseLayer(U32 u32Index)
{
  T_CHART_vInvalidateChartImages();
  g_CHART.u32BaseLayerIndex = u32Index;
  log_me("[%d]%s: base layer index %u, U_CHART_GENERIC_u32NumOfRecords() = %u", __LINE__, __func__, u32Index,
         U_CHART_GENERIC_u32LayerRecords());
  if (s_baseInRange(u32Index)) {
    if (!s_openBase()) return;
    if (T_PLOTVAULT_bIsManual(0)) {
      s_writeHandChoice("SCB1", "SCB2", "SCB3", (S32)u32Index, g_CHART.pBaseCacheID);
      T_PLOTVAULT_vResetManual(0);
    }
  } else {
    g_CHART.pBaseCacheID = nullptr;
  }
  g_CHART.u32BaseLayerIndexR = g_CHART.u32BaseLayerIndex;
  g_CHART.pBaseCacheIDR = g_CHART.pBaseCacheID;
  s_satelliteBoth();
}

typedef struct {
  S32* ps32Overlay;
  const char** ppOverlayCacheID;
  U32 u32Base;
  const char* pcBaseCacheID;
  const char *pcIndex, *pcType, *pcId;
  U32 u32Choice;
  BOOLEAN bRight;
} OVERLAY_PANE;

static void s_overlayNone(const OVERLAY_PANE* p)
{
  if (!s_baseInRange(p->u32Base)) {
    T_CHART_vWriteU32("CLMB", 0);
    T_CHART_vWriteU32("CLGB", 0);
  } else if (!U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)p->u32Base, MAP_X, MAP_Y)) {
    s_recoverSlots();
    return;
  }
  *p->ppOverlayCacheID = nullptr;
  if (T_PLOTVAULT_bIsManual(p->u32Choice)) {
    log_me("[%d%s: set %s to -1", __LINE__, __func__, p->pcIndex);
    s_writeHandChoice(p->pcIndex, p->pcType, p->pcId, -1, nullptr);
    T_PLOTVAULT_vResetManual(p->u32Choice);
  }
}

static void s_overlaySome(const OVERLAY_PANE* p, S32 s32Index)
{
  *p->ppOverlayCacheID = U_CHART_GENERIC_pGetChartCacheID(s32Index);
  if (!*p->ppOverlayCacheID) {
    *p->ps32Overlay = -1;
    s_recoverSlots();
    return;
  }
  log_me("[%d]%s: overlay layer index %d, cache ID %.4s", __LINE__, __func__, s32Index, *p->ppOverlayCacheID);
  if (T_PLOTVAULT_bIsManual(p->u32Choice)) {
    s_writeHandChoice(p->pcIndex, p->pcType, p->pcId, s32Index, *p->ppOverlayCacheID);
    s_writeHandChoice("SCB1", "SCB2", "SCB3", (S32)p->u32Base, p->pcBaseCacheID);
  }
  T_PLOTVAULT_vResetManual(p->u32Choice);
}

static void s_overlayLayer(const OVERLAY_PANE* p, S32 s32Index)
{
  T_CHART_vInvalidateChartImages();
  *p->ps32Overlay = s32Index;
  log_me("[%d]%s: overlay layer index %d", __LINE__, __func__, s32Index);
  if (s32Index == -1) s_overlayNone(p);
  else s_overlaySome(p, s32Index);
  if (p->bRight) T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndexR, g_CHART.s32OverlayLayerIndexR, TRUE);
  else T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndex, g_CHART.s32OverlayLayerIndex, FALSE);
}

static void s_layerChange(FOURCHARID id, DB_DATA_TYPE value)
{
  // the pass in progress must not go on with chart files or map contexts the change closes
  s_abortWhenDetailed();
  if (s_is(id, "CLMB")) {
    s_baseLayer(value.u32Val);
    return;
  }
  const bool bRight = s_is(id, "CLRO");
  const OVERLAY_PANE pane = bRight ? OVERLAY_PANE{&g_CHART.s32OverlayLayerIndexR, &g_CHART.pOverlayCacheIDR,
                                                  g_CHART.u32BaseLayerIndexR, g_CHART.pBaseCacheIDR, "SO1R", "SO2R",
                                                  "SO3R", 2, TRUE}
                                   : OVERLAY_PANE{&g_CHART.s32OverlayLayerIndex, &g_CHART.pOverlayCacheID,
                                                  g_CHART.u32BaseLayerIndex, g_CHART.pBaseCacheID, "SCO1", "SCO2",
                                                  "SCO3", 1, FALSE};
  s_overlayLayer(&pane, value.s32Val);
}

// ---- cards and the base-map update

static void s_cardSlot(U32 u32Slot)
{
  BOOLEAN bPresent = FALSE;
  H_DATABASE_bFetchBoolean(u32Slot == 0 ? FCC("CSD0") : FCC("CSD1"), &bPresent, nullptr, nullptr);
  if (bPresent) {
    T_CHART_vCheckBaseMapUpdate(u32Slot, TRUE);
  } else if (g_CHART.s32BaseMapSlot >= 0) {
    U32 u32Answer = 0;
    for (int i = 0; i < 10 && T_CHART_bFetchU32("IBMU", &u32Answer) && u32Answer != 0; i++) sleep(1);
    T_MESSAGEBOX_vRemoveBaseMapUpdate();
    g_CHART.s32BaseMapSlot = -1;
  }
  T_CHART_vEstablishChartTypesInSlots(FALSE);
  T_CHART_vReloadCharts();
  s_abortWhenDetailed();
  T_CHART_SEAM_vRegisterChartDetailMenuItem();
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  g_CHART.bBasemapUpdatePopuped = FALSE;
}

static void s_baseMapAnswer(U32 u32Answer)
{
  if (u32Answer == 0) {
    g_CHART.bUpdatingBaseMap.store(false);
  } else if (u32Answer == 2) {
    g_CHART.bUpdatingBaseMap.store(true);
    U_CHART_GENERIC_u32InitUpdateMapdata();
    if (g_CHART.s32BaseMapSlot >= 0) T_MMC_bRemountForMapUpdate((U32)g_CHART.s32BaseMapSlot);
    T_CHART_vWriteU32("IBMU", 3);
    g_CHART.bUpdatingBaseMap.store(false);
  }
}

// ---- the item table

static bool s_isCommonFromStart(FOURCHARID id)
{
  static const char* const s_keys[] = {"SCMB", "SCBC", "SCSD", "SCOE", "SCLG", "SCCL", "SCSN", "SCCP", "YUDP",
                                       "SCSS", "SCDC", "SCOC", "SCOL", "SCRL", "SCOD", "SCRD", "SCHR", "SCRC",
                                       "SCHD", "SCOQ", "SCRQ", "SCHZ", "IPCG", "SCLO", "CSMR", "SCOZ", "SCRZ"};
  return s_inList(id, s_keys, sizeof s_keys / sizeof *s_keys);
}

static bool s_isLayerGroup(FOURCHARID id)
{
  const char c2 = FCC_cChar(id, 2), c3 = FCC_cChar(id, 3);
  return FCC_cChar(id, 0) == 'J' && FCC_cChar(id, 1) == 'L' && c2 >= '0' && c2 <= '3' && c3 >= '0' && c3 <= '9' &&
         (c2 < '3' || c3 <= '1');
}

static void s_chartSelection(FOURCHARID id, DB_DATA_TYPE value)
{
  g_CHART.Plotvault = value.u32Val;
  U_MENU_bUnregisterMainMenuItem(T_CHART_txtBaseLayer, QZ_Chart);
  U_MENU_bUnregisterMainMenuItem(s_txtOverlayTransparency, QZ_Chart);
  U_MENU_bUnregisterMainMenuItem(s_txtOverlay, QZ_Chart);
  s_abortWhenDetailed();
  T_CHART_vReloadCharts();
  T_CHART_SEAM_vRegisterChartDetailMenuItem();
  s_commonPath(id, value, STEP_TWINS);
}

static void s_palette(U32 u32Palette)
{
  g_CHART.bInvalidateChartImages.store(true);
  s_invalidateSavedBitmaps();
  s_abortWhenDetailed();
  T_CHART_vLoadPalette(u32Palette);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static void s_autoZoom(BOOLEAN bOn)
{
  if (bOn) {
    g_CHART.bUpdateAutoZoomScale.store(true);
    if (g_CHART.autozoomblk) L_TIMER_Start(g_CHART.autozoomblk, 0, 1000, SEMA_CHART_AUTOZOOM_CHECK);
  } else if (g_CHART.autozoomblk) {
    L_TIMER_Stop(g_CHART.autozoomblk);
  }
  static const char* const s_keys[] = {"KZMC", "KZLC", "KTMC", "KTLC"};
  for (const char* k : s_keys) T_CHART_vWriteU32(k, 0);
  H_DATABASE_bUpdateEverythingFloat(FCC("KSMC"), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("KSLC"), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_orientation(U32 u32Orientation)
{
  if (u32Orientation != 2) {
    g_CHART.bGrabInstaneousHeading = FALSE;
    return;
  }
  BOOLEAN bValid = FALSE;
  F32 fHeading = 0;
  if (g_CHART.bGrabInstaneousHeading || !H_DATABASE_bFetchFloat(FCC("IHDG"), &fHeading, &bValid, nullptr) || !bValid)
    return;
  H_DATABASE_bFetchFloat(FCC("IHDC"), &fHeading, nullptr, nullptr);
  g_CHART.fGrabInstaneousHeading = fHeading;
  g_CHART.bGrabInstaneousHeading = TRUE;
}

static U8 s_alpha(U32 u32Percent) { return (U8)((25500u - 255u * u32Percent) / 100u); }

static void s_transparency(FOURCHARID id, U32 u32Percent)
{
  if (s_is(id, "CALT")) {
    g_CHART.u8DepthoraUserDataAlpha.store(s_alpha(u32Percent));
    log_me("[%d]%s: Depthora Transparency CALT is %u\n", __LINE__, __func__, u32Percent);
  } else {
    g_CHART.u8DepthoraUserDataAlphaR.store(s_alpha(u32Percent));
    log_me("[%d]%s: Depthora Transparency CART is %u\n", __LINE__, __func__, u32Percent);
  }
}

static void s_slotType(U32 u32Slot, S32 s32Kind)
{
  g_CHART.eSlotType[u32Slot] = s32Kind;
  log_me("[%d]%s: CSL0 %d, CSL1 %d", __LINE__, __func__, g_CHART.eSlotType[0], g_CHART.eSlotType[1]);
  s_abortWhenDetailed();
  T_CHART_vReloadCharts();
}

// Items of the table that do something other than the common path; false when the key is
// not one of them.
static bool s_specialItem(FOURCHARID id, DB_DATA_TYPE v)
{
  if (s_is(id, "CS07")) {
    g_CHART.QuarrowOverlayOnOff = (BOOLEAN)v.u32Val;
    log_me("[%d]%s: received CS07, value %d\n", __LINE__, __func__, (int)v.u32Val);
    g_CHART.bInvalidateChartImages.store(true);
  } else if (s_is(id, "SCTS") || s_is(id, "SCYS")) {
    (s_is(id, "SCTS") ? g_CHART.bLargeText : g_CHART.bLargeSymbol) = (BOOLEAN)v.u32Val;
    g_CHART.bInvalidateChartImages.store(true);
  } else if (s_is(id, "SPAL")) s_palette(v.u32Val);
  else if (s_is(id, "SDBO")) g_CHART.eDataBoxOption = v.u32Val;
  else if (s_is(id, "KZHD")) {
    BOOLEAN bOverride = FALSE;
    if (v.u32Val && H_DATABASE_bFetchBoolean(FCC("IARO"), &bOverride, nullptr, nullptr) && bOverride)
      H_DATABASE_bUpdateEverythingBoolean(FCC("IARO"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  } else if (s_is(id, "SAZM")) s_autoZoom((BOOLEAN)v.u32Val);
  else if (s_is(id, "SCOR")) s_orientation(v.u32Val);
  else if (s_is(id, "CALT") || s_is(id, "CART")) s_transparency(id, v.u32Val);
  else if (s_is(id, "CSL0") || s_is(id, "CSL1")) s_slotType(s_is(id, "CSL1") ? 1 : 0, v.s32Val);
  else if (s_is(id, "CSD0") || s_is(id, "CSD1")) s_cardSlot(s_is(id, "CSD1") ? 1 : 0);
  else if (s_is(id, "CLMB") || s_is(id, "CLMO") || s_is(id, "CLRO")) s_layerChange(id, v);
  else if (s_is(id, "IBMU")) s_baseMapAnswer(v.u32Val);
  else return false;
  return true;
}

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  const FOURCHARID id = m->FourCharId;
  const DB_DATA_TYPE v = m->dbValue;
  if (s_isLayerGroup(id)) {
    T_CHART_LAYER_vProcessLayerChange(id, (U8)v.u32Val);
    T_CHART_SEAM_vRegisterChartDetailMenuItem();
    s_commonPath(id, v, STEP_TWINS);
  } else if (s_is(id, "SLNG")) {
    T_CHART_SEAM_vRegisterChartDetailMenuItem();
    s_commonPath(id, v, STEP_TWINS);
  } else if (s_is(id, "SCSL")) {
    s_chartSelection(id, v);
  } else if (s_is(id, "SCDL")) {
    T_CHART_LAYER_vSetupCustomChartLayerMenu(v.u32Val == 4 ? TRUE : FALSE);
    s_commonPath(id, v, STEP_TWINS);
  } else if (s_isCommonFromStart(id)) {
    s_commonPath(id, v, STEP_TWINS);
  } else if (s_is(id, "SPCO") || s_is(id, "SPOT")) {
    s_commonPath(id, v, STEP_IMAGES);
  } else if (s_is(id, "SNCL") || s_is(id, "INCN") || s_is(id, "SNCS")) {
    s_commonPath(id, v, STEP_ABORT);
  } else if (s_is(id, "SUDS")) {
    s_commonPath(id, v, STEP_SAVED_BITMAPS);
  } else if (s_isPresetItem(id)) {
    g_CHART.bInvalidateChartImages.store(true);
  } else {
    s_specialItem(id, v);
  }
}

// ---- run system

static void s_runSystem(void)
{
  static const char* const s_keys[] = {"CSD0", "CSD1", "SPOT", "SPCO"};
  for (const char* k : s_keys) H_DATABASE_bRegisterForDataWithConditions(T_CHART_Key(k), M_CHART, TRUE, FALSE, FALSE);
  g_CHART.eOverlayStyle = 0;
  T_CHART_bFetchU32("SPCO", &g_CHART.eOverlayStyle);
  DD_SD_eReadCardType(0);
  DD_SD_eReadCardType(1);
  U_CHART_GENERIC_u32InitBrenmarLibrary();
  T_CHART_vEstablishChartTypesInSlots(FALSE);
  T_CHART_vReloadCharts();
  T_CHART_vCheckBaseMapUpdate(0, FALSE);
  T_CHART_vCheckBaseMapUpdate(1, FALSE);
  if (!g_CHART.clkRedraw) g_CHART.clkRedraw = L_TIMER_Allocate();
  if (!g_CHART.clkRedraw) {
    ERROR_error(__FILE__, __LINE__, "No Timers");
    U_RESET_vReset(FALSE, FALSE);
  }
  L_TIMER_Start(g_CHART.clkRedraw, 0, 400, SEMA_CHART_REDRAW);
}

static void s_shutdown(void)
{
  if (g_CHART.clkRedraw) {
    L_TIMER_Stop(g_CHART.clkRedraw);
    L_TIMER_Release(g_CHART.clkRedraw);
    g_CHART.clkRedraw = nullptr;
  }
  if (g_CHART.bDetailedRenderingInProgress.load()) g_CHART.bAbortDetailedRender.store(true);
}

void T_CHART_vHandleMail(BOOLEAN bDetailedRenderInProgress)
{
  const BOOLEAN bOuter = s_bDetailed;
  s_bDetailed = bDetailedRenderInProgress;
  for (RTXCMSG* mail = L_MBOX_Receive(M_CHART); mail; mail = L_MBOX_Receive(M_CHART)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)mail;
    switch (g->Cmd) {
      case CMD_ID_SHUTDOWN: s_shutdown(); break;
      case CMD_ID_RESET_POS: T_CHART_vSetDefaultSettings(TRUE); break;
      case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
      case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)mail); break;
      default: break;  // the wake-up has served by waking the task
    }
    H_MEMORY_vDumpMail(mail);
  }
  s_bDetailed = bOuter;
}
