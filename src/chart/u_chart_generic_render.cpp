// The two engine renders behind the chart front end's dispatch: the in-house render passes the
// view and every chart setting to the in-house engine in a fixed order; the lake-map render
// fills the library's render parameters and copies its 8-bit picture into the window.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "t_chart_key.h"
#include "h_database.h"
#include "h_tick.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "model.h"
#include "gp_navig.h"
#include "t_chart_nbr.h"
#include "u_chart_generic_int.h"
#include "u_convert.h"

// ---- settings reads: the item when it exists, else the default

static BOOLEAN s_bool(const char* pcKey, BOOLEAN bDefault)
{
  // The fetch's result is ignored; the preloaded default is what comes back when the fetch leaves
  // the variable alone. The next two readers work the same way.
  BOOLEAN b = bDefault;
  H_DATABASE_bFetchBoolean(T_CHART_Key(pcKey), &b, nullptr, nullptr);
  return b;
}
static U32 s_u32(const char* pcKey, U32 u32Default)
{
  U32 u = u32Default;
  H_DATABASE_bFetchU32(T_CHART_Key(pcKey), &u, nullptr, nullptr);
  return u;
}
static double s_float(const char* pcKey, F32 fDefault)
{
  F32 f = fDefault;
  H_DATABASE_bFetchFloat(T_CHART_Key(pcKey), &f, nullptr, nullptr);
  return (double)f;
}
// The key with its last character replaced by a style digit.
static const char* s_styled(const char* pcKey, char cDigit)
{
  // One buffer per thread, overwritten by the next call on that thread, so a returned key must be
  // used up before another is built. The callers hand it straight to a settings read. The source
  // key needs at least four characters: "SDS0" with '2' gives "SDS2".
  static thread_local char ac[5];
  memcpy(ac, pcKey, 4);
  ac[3] = cDigit;
  ac[4] = 0;
  return ac;
}

// ---- in-house render

// The engine lists a chart directory itself: it gets the real directory, refused when it or
// anything in it would lead off the unit's own files.
static void s_addDirectory(const U_CHART_BRENMAR_ENGINE* e, const char* pcBoardPath)
{
  std::string real;
  if (U_CHART_GENERIC_bEngineDirectory(pcBoardPath, &real)) e->vAddMapFilePath(real.c_str(), nullptr);
}

// Called with RES_CHART_GENERIC held, before any setting of the frame is sent. The directories go
// in between the engine's init and its source update.
static void s_addMapData(const U_CHART_BRENMAR_ENGINE* e)
{
  const U_CHART_BRENMAR_MAPS* m = U_CHART_GENERIC_pBrenmarMaps();
  e->vInitTavChart();
  if (m->bHasInternalBasemap) s_addDirectory(e, "/usr/korvel/Brenmar/");
  if (m->bHasDetailmapInSlot1) {
    // The log names the detail map's own path, but the directory handed to the engine is the root
    // of the card's mount.
    log_me("add map 0 %s\n", m->acSlot1DetailPath);
    s_addDirectory(e, "/mnt/mmc0");
  }
  if (m->bHasDetailmapInSlot2) {
    log_me("add map 1 %s\n", m->acSlot2DetailPath);
    s_addDirectory(e, "/mnt/mmc1");
  }
  e->vUpdateTavChartSource();
  e->SetViewSize(1024, 768);
}

static void s_globalSettings(const U_CHART_BRENMAR_ENGINE* e, UNIT_TYPE eDepth, UNIT_TYPE eSpeed)
{
  const BOOLEAN bLargeText = s_bool("SCTS", FALSE), bLargeSymbols = s_bool("SCYS", FALSE);
  const U32 u32Palette = s_u32("SPAL", 0);
  const double dWaterLevel = s_float("SCLO", 0);
  // Palette 3 alone turns night mode on; every other value, and a missing item, means day.
  e->vSetNightMode(u32Palette == 3 ? TRUE : FALSE);
  e->vSetTextSize(bLargeText);
  e->vSetIconSize(bLargeSymbols);
  e->vSetWaterLevelOffset(dWaterLevel);
  // The engine's codes differ from UNIT_TYPE: feet 0, fathoms 2 and anything else 1 for depth;
  // knots 2, kph 1 and anything else 0 for speed.
  e->vSetDepthUnit(eDepth == U_FEET ? 0 : eDepth == U_FATHOMS ? 2 : 1);
  e->vSetSpeedUnit(eSpeed == U_KNOTS ? 2 : eSpeed == U_KPH ? 1 : 0);
  log_me("set chart setting night mode %d, text %d, icons %d, water level %f\n", u32Palette == 3, bLargeText,
         bLargeSymbols, dWaterLevel);
}

// Sends the master switch, then four depth bands. The four setter tables run in parallel: entry k
// belongs to the band whose keys carry the digit k + 1, so their order must stay the same.
static void s_highlights(const U_CHART_BRENMAR_ENGINE* e)
{
  e->vSetDepthHighlight(s_bool("SDH0", TRUE));
  void (*const on[4])(BOOLEAN) = {e->vSetDepthHighlight1, e->vSetDepthHighlight2, e->vSetDepthHighlight3,
                                  e->vSetDepthHighlight4};
  void (*const colour[4])(int) = {e->vSetDepthHighlight1Color, e->vSetDepthHighlight2Color,
                                  e->vSetDepthHighlight3Color, e->vSetDepthHighlight4Color};
  void (*const lo[4])(double) = {e->vSetDepthHighlight1MinRange, e->vSetDepthHighlight2MinRange,
                                 e->vSetDepthHighlight3MinRange, e->vSetDepthHighlight4MinRange};
  void (*const hi[4])(double) = {e->vSetDepthHighlight1MaxRange, e->vSetDepthHighlight2MaxRange,
                                 e->vSetDepthHighlight3MaxRange, e->vSetDepthHighlight4MaxRange};
  for (int k = 0; k < 4; k++) {
    const char d = (char)('1' + k);
    // For k = 0 the keys are SH10, SJ10, SM10 and SX10. The lake-map render reads SH10, SM10 and
    // SX10 too for its left view, so a change to these items shows in both engines.
    const char acOn[5] = {'S', 'H', d, '0', 0}, acCol[5] = {'S', 'J', d, '0', 0};
    const char acMin[5] = {'S', 'M', d, '0', 0}, acMax[5] = {'S', 'X', d, '0', 0};
    on[k](s_bool(acOn, TRUE));
    colour[k]((int)s_u32(acCol, (U32)-1));
    lo[k](s_float(acMin, 0));
    hi[k](s_float(acMax, 10));
  }
}

// The range is sent only together with the switch. A depth of 0 or less, or no card, switches the
// filter off and leaves the range setter uncalled.
static void s_filter(void (*pfnOn)(BOOLEAN), void (*pfnRange)(double), double dDepth)
{
  if (dDepth > 0 && U_CHART_GENERIC_bHasBrenmarSdCard()) {
    pfnOn(TRUE);
    pfnRange(dDepth);
  } else {
    pfnOn(FALSE);
  }
}

static double s_contourInterval(U32 u32Selection)
{
  // Metres for 3 feet (selection 1), 10 feet (selection 2) and 1 foot (anything else, 0 included).
  // The caller's default selection is 1, so an unset item gives 0.9144.
  return u32Selection == 1 ? 0.9144 : u32Selection == 2 ? 3.048 : 0.3048;
}

// The digit n picks one of three sets of items. Keys passed through s_styled belong to that set;
// the shallow-water keys are read as they stand and so are common to all three.
static void s_styleSettings(const U_CHART_BRENMAR_ENGINE* e, char n)
{
  const BOOLEAN bFollowSafety = s_bool("SSDS", FALSE);
  const double dSafety = s_float("SRDS", 0);
  e->vSetShallowWaterHighlight(s_bool("SHP0", TRUE));
  // With SSDS on, the shallow-water limit follows SRDS, the same item s_lastSettings sends as the
  // safe depth, and SWH0 is ignored.
  e->vSetShallowWaterDepth(bFollowSafety ? dSafety : s_float("SWH0", 10));
  e->vSetShallowWaterColor((int)s_u32("SHC0", (U32)-1));
  e->vSetDepthShading(s_bool(s_styled("SDS0", n), TRUE));
  e->vSetDepthShadingColor((int)s_u32(s_styled("SDY0", n), 0));
  e->vSetDepthShadingColorBlue((int)s_u32(s_styled("SDZ0", n), 20));
  e->vSetDepthShadingMinRange(s_float(s_styled("SDX0", n), 0));
  e->vSetDepthShadingMaxRange(s_float(s_styled("SDW0", n), 10));
  e->vSetContourLines(s_bool(s_styled("SCL0", n), TRUE));
  e->vSetContourLinesFilter(TRUE);
  // These keys differ from the shading keys above only in the case of the third letter: SDX0 is
  // the shading minimum, SDx0 the contour minimum.
  e->vSetContourLinesMinRange(s_float(s_styled("SDx0", n), 0));
  e->vSetContourLinesMaxRange(s_float(s_styled("SDw0", n), 10));
  e->vSetContourLinesColor((int)s_u32(s_styled("SDy0", n), 0));
  e->vSetContourLinesInterval(s_contourInterval(s_u32(s_styled("SDv0", n), 1)));
}

// Each key table pairs by index with the setter table beside it. A new object needs its key and
// its setter at the same place in both, and the loop bound raised; a shift in one would drive the
// wrong switches without any error.
static void s_objectSettings(const U_CHART_BRENMAR_ENGINE* e, char n)
{
  static const char* const s_first[] = {"SYA0", "SYB0", "SYC0", "SYD0", "SYE0", "SYF0"};
  void (*const first[6])(BOOLEAN) = {e->vSetDisplayNavAid,           e->vSetDisplayNavAidLabel,
                                     e->vSetDisplayAncorage,         e->vSetDisplayCautionAndRouting,
                                     e->vSetDisplayNaturalObject,    e->vSetDisplayTideCurrent};
  for (int i = 0; i < 6; i++) first[i](s_bool(s_styled(s_first[i], n), TRUE));
  const bool bCard = U_CHART_GENERIC_bHasBrenmarSdCard() != FALSE;
  // With a card the style's own SYG item decides; without one the common SCSS item does, whatever
  // the style.
  e->vSetDisplaySpotSoundings(bCard ? s_bool(s_styled("SYG0", n), TRUE) : s_bool("SCSS", TRUE));
  s_filter(e->vSetBrenmarSoundingFilter, e->vSetBrenmarSoundingFilterRange, s_float(s_styled("SYH0", n), 0));
  static const char* const s_second[] = {"SYI0", "SYJ0", "SZA0", "SYL0", "SYM0"};
  void (*const second[5])(BOOLEAN) = {e->vSetDisplayLightSectors, e->vSetDisplayLightSectorText,
                                      e->vSetDisplayOilGasArea, e->vSetDisplayWreck, e->vSetDisplayRock};
  for (int i = 0; i < 5; i++) second[i](s_bool(s_styled(s_second[i], n), TRUE));
  s_filter(e->vSetBrenmarRockFilter, e->vSetBrenmarRockFilterRange, s_float(s_styled("SYN0", n), 0));
  static const char* const s_third[] = {"SYO0", "SYQ0", "SYR0", "SYS0", "SYT0", "SYU0", "SYV0",
                                        "SYW0", "SYX0", "SYZ0", "SDt0", "SDu0", "SFB0"};
  void (*const third[13])(BOOLEAN) = {
      e->vSetDisplayObstruction,      e->vSetDisplayNaturalWaterFeature,    e->vSetDisplayFishingObject,
      e->vSetDisplayNatureOfSeabed,   e->vSetDisplayPorts,                  e->vSetDisplayShoreLine,
      e->vSetDisplayRoads,            e->vSetDisplayPointsOfInterest,       e->vSetDisplayPointsOfInterestLabels,
      e->vSetDisplayNaturalLandFeature, e->vSetFishingDataSource,           e->vSetNavigationDataSource,
      e->vSetHDBoundaries};
  for (int i = 0; i < 13; i++) third[i](s_bool(s_styled(s_third[i], n), TRUE));
}

static void s_lastSettings(const U_CHART_BRENMAR_ENGINE* e)
{
  const U32 u32Symbols = s_u32("SCSY", 0);
  e->vSetSafeDepth(s_float("SRDS", 0));
  // Only the low byte of the item is passed on, so 0x100 would count as 0.
  e->vSetDetailedTideStations((BOOLEAN)(s_u32("SCDT", 0) & 0xFF));
  e->vSetSoundingHighlight(s_bool("SHSR", FALSE));
  e->vSetSymbolHighlight(s_bool("SOSR", FALSE));
  e->vSetInternational(u32Symbols == 0 ? TRUE : FALSE);
  e->vSetAlwaysShowHazards(s_bool("SSDJ", FALSE));
  log_me("set symbol type %u, international %d\n", u32Symbols, u32Symbols == 0);
}

static void s_view(const U_CHART_BRENMAR_ENGINE* e, const NAV_VIEW_INFO* pNVI, double dScale)
{
  POSITION centre{};
  nv_MeterToDegr(&pNVI->ptCenterMM, &centre);
  e->SetViewPosition(centre.lat, centre.lon);
  // The engine gets the opposite turn, brought back below 360: a chart rotation of 90 becomes 270,
  // and 0 becomes 360 and then 0 through fmod.
  e->SetViewRotation((double)(float)fmod(360.0 - pNVI->nChartRotation, 360.0));
  e->SetViewScale(dScale);
}

// Draws one view straight into the window's bitmap. It returns 0 without touching the bitmap or
// the percentage when no map is present or map data is being updated. All settings are sent again
// for each frame, because both views share the one engine and may use different styles.
ERRORCODE U_CHART_GENERIC_vRenderChart_Brenmar(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage)
{
  const int nView = bRight ? 1 : 0;
  const U32 u32Start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  const UNIT_TYPE eDepth = H_DATABASE_CurrentUnits(D_DEPTH), eSpeed = H_DATABASE_CurrentUnits(D_SPEED);
  const U_CHART_BRENMAR_MAPS* m = U_CHART_GENERIC_pBrenmarMaps();
  if (!m->bHasInternalBasemap && !m->bHasDetailmapInSlot1 && !m->bHasDetailmapInSlot2) return 0;
  // tested without the lock: the chart task skips frames rather than wait out a map-data copy
  if (U_CHART_GENERIC_bUpdatingData()) return 0;
  const U_CHART_BRENMAR_ENGINE* e = U_CHART_GENERIC_pBrenmar();
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  // Map sources are registered here, on the rendering path and under the lock, ahead of the
  // settings and the view.
  if (U_CHART_GENERIC_bTakeAddMapData()) s_addMapData(e);
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  s_globalSettings(e, eDepth, eSpeed);
  const U32 u32Style = s_u32(bRight ? "SCCR" : "SCCS", 0);
  // A style other than 1 or 2 falls back to set '0', so the key digit is always one of three.
  const char n = u32Style == 1 ? '1' : u32Style == 2 ? '2' : '0';
  U32 u32Time = 0;
  BOOLEAN bTimeValid = FALSE;
  // The engine's time is set only from a valid item; there is no default to send instead.
  if (H_DATABASE_bFetchU32(FCC("IDTM"), &u32Time, &bTimeValid, nullptr) && bTimeValid) e->bSetBrenmarGPSTimeInSec(u32Time);
  s_highlights(e);
  s_styleSettings(e, n);
  s_objectSettings(e, n);
  s_lastSettings(e);
  const double dScale = U_CHART_GENERIC_dMetresPerPixel(pNVI);
  s_view(e, pNVI, dScale);
  // The percentage is both input and output: 0 on entry asks for a fast picture, and the engine's
  // progress for this view replaces it after the render. It must therefore be read before that.
  e->SetFastRendering(*pRenderingPercentage == 0 ? TRUE : FALSE);
  e->vSetTavViews();
  e->vRenderTavChart(pNVI->pBitmap->pixels_wide, pNVI->pBitmap->pixels_high, pNVI->pBitmap->pBuffer, nView);
  *pRenderingPercentage = e->GetRenderingPercentage(nView);
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  log_me("total rendering time in ms %u, scale %f, pos %d, %d\n", H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - u32Start,
         dScale, pNVI->ptCenterMM.x, pNVI->ptCenterMM.y);
  return CHART_RENDERED;
}

// ---- lake-map render

typedef enum { DEPTH_FEET, DEPTH_QUARTER_METRES } DEPTH_ENCODING;

// Converts metres to the library's whole-number depths. Quarter metres are cut off towards zero,
// feet are rounded: 3.3 m gives 13 (from 13.2) in quarter metres, and 11 (from 10.83) in feet.
static int s_encode(double dMetres, DEPTH_ENCODING eEnc)
{
  if (eEnc == DEPTH_QUARTER_METRES) return (int)(dMetres * 4);
  return (int)lround(dGenericConvert(dMetres, U_METRES, U_FEET));
}

// Unlike s_float, this tells the caller whether a usable value exists: the fetch must succeed and
// the item must be flagged valid.
static bool s_validFloat(const char* pcKey, F32* pf)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(T_CHART_Key(pcKey), pf, &bValid, nullptr) && bValid;
}
static bool s_validBool(const char* pcKey, BOOLEAN* pb)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchBoolean(T_CHART_Key(pcKey), pb, &bValid, nullptr) && bValid;
}

// -1: render with the base layer's items; 0: the overlay's; 1: the overlay cannot be drawn.
static int s_overlayChoice(void)
{
  // The preloaded -1 makes a missing item mean that no overlay is chosen.
  S32 s32Overlay = -1;
  H_DATABASE_bFetchS32(FCC("CLMO"), &s32Overlay, nullptr, nullptr);
  if (s32Overlay < 0) return -1;
  const char* pcId = U_CHART_GENERIC_pcValidLayerPath(s32Overlay) ? U_CHART_GENERIC_pGetChartCacheID(s32Overlay) : nullptr;
  if (!pcId) return 1;
  // The zero fill matters, as all eight bytes are compared: the chart path must hold the first
  // four characters of the id and then zeros. An overlay that differs from the open path gives -1,
  // so the base items are used.
  char acId[8] = {};
  strncpy(acId, pcId, 4);
  return memcmp(acId, U_CHART_GENERIC_pcChartPath(), sizeof acId) == 0 ? 0 : -1;
}

static void s_depthItems(ClRenderChartParams* p, BOOLEAN bRight, bool bUseBase, DEPTH_ENCODING eEnc)
{
  F32 f = 0;
  p->iLakeLevelOffset = s_validFloat("SCLO", &f) ? s_encode(f, eEnc) : 0;
  BOOLEAN bValid = FALSE;
  if (bUseBase) {
    U32 u = 4;
    // A value that was fetched but is not valid is dropped for 4, hence the second 4 after the one
    // preloaded.
    p->iWantDepthColors = H_DATABASE_bFetchU32(FCC("SCDC"), &u, &bValid, nullptr) && bValid ? (int)u : 4;
  } else {
    S32 s = 4;
    p->iWantDepthColors = H_DATABASE_bFetchS32(bRight ? FCC("SCRC") : FCC("SCOC"), &s, &bValid, nullptr) && bValid ? s : 4;
  }
  BOOLEAN bContours = TRUE;
  const char* pcContours = bUseBase ? "SCCL" : bRight ? "SCRL" : "SCOL";
  // Contours are drawn unless a valid item says no; a missing or invalid one counts as yes.
  p->iWantContourLines = !s_validBool(pcContours, &bContours) || bContours ? 1 : 0;
}

static void s_highlightItems(ClRenderChartParams* p, BOOLEAN bRight, DEPTH_ENCODING eEnc)
{
  BOOLEAN bOn = FALSE;
  F32 fMin = 0, fMax = 0;
  // All three items must be valid and the switch on, otherwise the highlight is cleared.
  const bool bHighlight = s_validBool(bRight ? "SCHD" : "SH10", &bOn) && bOn && s_validFloat(bRight ? "SCRD" : "SM10", &fMin) &&
                          s_validFloat(bRight ? "SCRQ" : "SX10", &fMax);
  if (bHighlight) {
    // The library takes a centre and a half width, not two limits. For 2 m to 4 m these are 3 m
    // and 1 m: 10 and 3 in feet, 12 and 4 in quarter metres.
    const double c = ((double)fMax + fMin) / 2, h = fMax - c;
    p->iHighlightDepth = s_encode(c, eEnc);
    p->iHighlightDepthRange = s_encode(h, eEnc);
  } else {
    p->iHighlightDepth = p->iHighlightDepthRange = 0;
  }
  BOOLEAN bSafety = FALSE;
  const bool bFlag = s_validBool(bRight ? "SCRZ" : "SHP0", &bSafety) && bSafety;
  F32 fSafety = 0;
  const bool bValueValid = s_validFloat(bRight ? "SCOZ" : "SWH0", &fSafety);
  if (bValueValid) {
    // The switch being off is sent as depth 0, which also hides the safety depths. A small depth
    // that encodes to 0 does the same, such as 0.1 m in feet.
    p->iSafetyDepth = s_encode(bFlag ? fSafety : 0.0, eEnc);
    p->bShowSafetyDepths = p->iSafetyDepth != 0;
  } else {
    p->iSafetyDepth = 0;
    p->bShowSafetyDepths = 0;
  }
}

static void s_fillParams(ClRenderChartParams* p, const NAV_VIEW_INFO* pNVI, BOOLEAN bRight, bool bUseBase)
{
  // One encoding is chosen per frame and used for the lake level, highlight and safety depth
  // alike. Quarter metres need both a non-domestic model and a library that reports metric.
  const DEPTH_ENCODING eEnc =
      !MODEL_bDomesticModel() && U_CHART_GENERIC_pTarnvale()->IsDepthoraMetric() ? DEPTH_QUARTER_METRES : DEPTH_FEET;
  POSITION centre{};
  // This render centres on the offset centre, while the in-house render uses ptCenterMM.
  nv_MeterToDegr(&pNVI->ptOffsetCenterMM, &centre);
  p->dblLatitude = centre.lat, p->dblLongitude = centre.lon;
  p->dblScale = U_CHART_GENERIC_dMetresPerPixel(pNVI);
  const U32 u32Orientation = s_u32("SCOR", 0);
  // heading-up with an unrotated picture counts as not north-up, like course-up
  p->bIsNorthUp = pNVI->nChartRotation == 0 && u32Orientation == 0;
  p->iHeadingRotation = pNVI->nChartRotation;
  p->iHighLightTKLakes = 0;
  p->iSeamless = 0;
  s_depthItems(p, bRight, bUseBase, eEnc);
  s_highlightItems(p, bRight, eEnc);
}

static void s_copyPicture(const ClBitmap* pSrc, const ClPalette* pPalette, BITMAP* pDest)
{
  COLOR acolCache[256];
  bool abCached[256] = {};
  // The picture is written bottom up: source row 0 goes to the last full-screen row. With 480
  // full-screen rows and a picture 400 high, rows 479 down to 80 are filled. The caller's height
  // check keeps the pointer inside the buffer.
  U16* pRow = (U16*)pDest->pBuffer + (size_t)(pDest->pixels_high_full_screen - 1) * pDest->__u32PixelWidthOfBuffer;
  const U8* pIn = pSrc->pData;
  for (int y = 0; y < pSrc->iHeight; y++, pRow -= pDest->__u32PixelWidthOfBuffer, pIn += pSrc->iWidth) {
    // No palette index equals -1, so the first pixel of each row takes its colour from the cache;
    // runs of equal pixels then skip the lookup.
    int nLast = -1;
    COLOR colLast = 0;
    for (int x = 0; x < pSrc->iWidth; x++) {
      const U8 u8Index = pIn[x];
      if (u8Index != nLast) {
        if (!abCached[u8Index]) {
          // Without a palette, or with an index beyond its colour count, the pixel becomes black.
          const ClColor c = pPalette && u8Index < pPalette->nColorCount ? pPalette->colors[u8Index] : ClColor{0, 0, 0};
          // Packs 5 red, 6 green and 5 blue bits: 255, 128, 0 gives 0xF800 | 0x0400 | 0 = 0xFC00.
          acolCache[u8Index] = (COLOR)(((c.ucRed & 0xF8) << 8) | ((c.ucGreen & 0xFC) << 3) | (c.ucBlue >> 3));
          abCached[u8Index] = true;
        }
        colLast = acolCache[u8Index];
        nLast = u8Index;
      }
      pRow[x] = colLast;
    }
  }
}

ERRORCODE U_CHART_GENERIC_vRenderChart_Tarnvale(NAV_VIEW_INFO* pNVI, BOOLEAN bRight)
{
  U_CHART_GENERIC_ChartInstance_Tarnvale* t = U_CHART_GENERIC_pTarnvaleInstance();
  // Without an open instance the frame counts as rendered although the window is left as it was.
  if (!t->pTKInstance) return CHART_RENDERED;
  const int nOverlay = s_overlayChoice();
  if (nOverlay > 0) return CHART_NOT_RENDERED;
  BITMAP* b = pNVI->pBitmap;
  // the 8-bit picture was sized at open: a larger window would overrun it
  if (b->pixels_wide <= 0 || b->pixels_high <= 0 || (U64)b->pixels_wide * (U64)b->pixels_high > t->u32MapPixels ||
      b->pixels_high > b->pixels_high_full_screen)
    return CHART_NOT_RENDERED;
  // The bitmap header takes the window's size for each frame; s_copyPicture later uses this width
  // as the row step of the source.
  t->clBitmap.iWidth = b->pixels_wide;
  t->clBitmap.iHeight = b->pixels_high;
  ClRenderChartParams params = {};
  s_fillParams(&params, pNVI, bRight, nOverlay < 0);
  const ClError err = U_CHART_GENERIC_pTarnvale()->ClRenderChart(t->pTKInstance, &params, &t->clBitmap,
                                                                 U_CHART_GENERIC_bAbortCallBack_Tarnvale, 0);
  // An aborted or failed render returns before the copy, so the window keeps its former content
  // and never receives a partial picture.
  if (err == clError_ChartRenderAbort) {
    T_CHART_bCheckpointDetailed();
    return CHART_NOT_RENDERED;
  }
  if (err != clError_Success) return CHART_NOT_RENDERED;
  s_copyPicture(&t->clBitmap, t->pTKPalette, b);
  return CHART_RENDERED;
}
