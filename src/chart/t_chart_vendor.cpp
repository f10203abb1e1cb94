// The vendor chart library as the chart task's passes reach it (see the header): the charts
// are those the loader built, their features, vectors and attributes read through the vendor
// chart access; the navigation aids grouped and symbolised by the library's point presentation.
#include "t_chart_vendor.h"

#include <string.h>

#include <atomic>

#include "g_color.h"
#include "t_chart_int.h"
#include "t_chart_layer.h"

#include "t_chart_load.h"
#include "u_chart_cache.h"
#include "xp_nlstr.h"
// ---- the presentation window of a pass (chart task only)

static T_CHART_WINDOWINFO* s_pSwitched = nullptr;  // the window the layer and group switches go to
static PL_DEPTHUNIT s_eDepthUnit = PL_METERS;      // the user's, as the object texts were set up
static GP_ROTCONTEXT s_northUp = {};

static bool s_readable(const MAPCONTEXT2* pMap);

// The library's window over the context: the pane's centre in the map's relative pixels lands on
// the pane's centre pixel, turned by the pane's rotation (without a pane, the picture's middle on
// itself); the caller's checkpoint and layer-code callback are kept.
static void s_initWindow(T_CHART_WINDOWINFO* w, GR_CONTEXT* gc, const MAPCONTEXT2* pMap)
{
  const PL_CHECKPOINT_CALLBACK check = w->sWindow.pCheckpointFunction;
  const PL_LAYERCODE_CALLBACK code = w->sWindow.LayerCodeCallback;
  w->ptCentreRel = w->ptCentrePixel = POINT{gc->pixdim.pw / 2, gc->pixdim.ph / 2};
  if (w->pNVI) {
    w->ptCentreRel = w->pNVI->ptCenterRel;
    w->ptCentrePixel = w->pNVI->CenterOffset;
  }
  pltr_InitWL(&w->sWindow, gc, w->pNVI ? &w->pNVI->RotContext : &s_northUp, &w->ptCentreRel, &w->ptCentrePixel);
  w->sWindow.pCheckpointFunction = check;
  w->sWindow.LayerCodeCallback = code;
  w->pMap = const_cast<MAPCONTEXT2*>(pMap);  // the pass's own context: its layer walk advances
  w->sFlags = PL_DRAW_FLAGS{};
  w->bStarted = FALSE;
  s_pSwitched = w;
}

// The texts of the loaded chart a map belongs to; null when none is loaded for it.
static RESOURCECONTEXT2* s_texts(const MAPCONTEXT2* pMap)
{
  for (U32 i = 0; i < T_CHART_u32LoadedCharts(); i++) {
    const T_CHART_LOADED* c = T_CHART_pLoadedChart(i);
    if (c && (S32)c->u32ChartDeviceId == pMap->sMapHeader.iChartDeviceId) return const_cast<RESOURCECONTEXT2*>(c->pResource);
  }
  return nullptr;
}

// One layer of the window's map through the presentation engine, with the constant database
// of the pass and the chart's texts for the point symbols.
static S32 s_drawLayer(T_CHART_WINDOWINFO* w, BOOLEAN* pbDrawn)
{
  *pbDrawn = FALSE;
  if (!w->pMap || !s_readable(w->pMap)) return VENDOR_DONE;
  PLT_CONSTDBASE& db = w->sDb;
  db = PLT_CONSTDBASE{};
  db.DepthUnit = s_eDepthUnit;
  db.ucDepthContour = 255;
  db.ucSafetyContour = (UCHAR)(w->DrawData.u32SafetyContour > 255 ? 255 : w->DrawData.u32SafetyContour);
  db.pRotateInfo = w->sWindow.plReOeData.pChRotContext;
  db.pPolyFillDescr = w->DrawData.pPolyFill;
  db.LightSectorsOn = PL_TOGGLE_ON;
  db.OldEyesOn = w->DrawData.u32TextSize == 2 ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
  db.PresentationType = PL_TOGGLE_US;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
  // Always day: the black-background palette already swaps the chart's black and white (a palette
  // change renders the pictures anew), and the library's night mode, which turns black features
  // to colour 15 and deep water to colour 0, would swap them back.
  db.DispMode = PL_DISPMODE_DAY;
  db.ChartDetail = w->DrawData.u32Detail == PL_DETAILED ? PL_DETAILED : PL_USER;
  db.APViewType = AP_NONE;
  const ERRORCODE e = pltr_DrawLayer(&w->sWindow, w->pMap, s_texts(w->pMap), &db, w->bStarted ? FALSE : TRUE, &w->sFlags);
  w->bStarted = TRUE;
  if (e == CH2_SUCCESS) {
    *pbDrawn = TRUE;
    return VENDOR_OK;
  }
  if (e == PL_ERR_STOPPED) return VENDOR_STOPPED;
  return e < 0x10000000u ? (S32)e : VENDOR_DONE;
}
// ---- the feature walk behind u32Features, bFeature and u32Attribute

// One cursor per thread (the view task and the 3-D task both walk): the map context it was
// started on, its layer code, and the walk over the layers of that code with the feature
// delivered last (index u32Next - 1) and its points.
typedef struct {
  MAPCONTEXT2 sKey;
  S32 nCode;
  U32 u32Next;
  bool bStarted, bLayer;
  MAPCONTEXT2 sMap;
  LAYERCONTEXT2 sLayer;
  FEATURECONTEXT2 sFeature;
  bool bPoints;
  T_CHART_FEATURE sPoints;
} FEATURE_CURSOR;
static thread_local FEATURE_CURSOR s_cursor;

// Only an open chart file is read: a context over anything else has no features.
static bool s_readable(const MAPCONTEXT2* pMap)
{
  return U_CHART_CACHE_eGetChartFileType(pMap->sMapHeader.iChartDeviceId) == CHART_FILETYPE_NV2;
}

static bool s_layerOfCode(FEATURE_CURSOR* c, BOOL bFirst)
{
  for (; ch2_GetLayer(&c->sMap, &c->sLayer, bFirst) == CH2_SUCCESS; bFirst = FALSE)
    if (c->sLayer.sLayerInformation.ucLayerCode == (UCHAR)c->nCode) return true;
  return false;
}

static void s_restart(FEATURE_CURSOR* c, const MAPCONTEXT2* pMap, S32 nCode)
{
  c->sKey = *pMap;
  c->sMap = *pMap;
  c->nCode = nCode;
  c->u32Next = 0;
  c->bStarted = true;
  c->bPoints = false;
  c->bLayer = s_layerOfCode(c, TRUE);
}

static bool s_advance(FEATURE_CURSOR* c)
{
  while (c->bLayer) {
    if (ch2_GetFeature(&c->sMap, &c->sLayer, &c->sFeature, CH2_FILTER_VIEW | CH2_FILTER_ZOOM) == CH2_SUCCESS) {
      c->u32Next++;
      c->bPoints = false;
      return true;
    }
    c->bLayer = s_layerOfCode(c, FALSE);
  }
  return false;
}

// The cursor at feature u32Index of the layer code; FALSE past the last.
static bool s_seek(const MAPCONTEXT2* pMap, S32 nCode, U32 u32Index)
{
  FEATURE_CURSOR* c = &s_cursor;
  const bool bSame = c->bStarted && c->nCode == nCode && memcmp(&c->sKey, pMap, sizeof *pMap) == 0;
  if (!bSame || u32Index + 1 < c->u32Next) s_restart(c, pMap, nCode);
  while (c->u32Next < u32Index + 1)
    if (!s_advance(c)) return false;
  return c->u32Next == u32Index + 1;
}

static U32 s_features(const MAPCONTEXT2* pMap, S32 nLayer)
{
  if (!s_readable(pMap)) return 0;
  s_restart(&s_cursor, pMap, nLayer);
  U32 n = 0;
  while (s_advance(&s_cursor)) n++;
  return n;
}

// The current feature's kind and points (view pixels), at most VENDOR_MAX_FEATURE_POINTS.
static void s_points(FEATURE_CURSOR* c)
{
  T_CHART_FEATURE* p = &c->sPoints;
  const UINT16 t = c->sFeature.usRecordTypeOfFeature & 0x3F;
  p->s32ObjectType = c->sFeature.sFeatureRecordInfo.ucS57Type;
  p->u32Points = 0;
  if (t >= CH2_REC_POINT) {
    p->eType = VENDOR_FEATURE_POINT;
    p->aPoints[p->u32Points++] =
        POINT{c->sFeature.sFeatureRecordInfo.lxViewCoordinates, c->sFeature.sFeatureRecordInfo.lyViewCoordinates};
  } else {
    p->eType = t >= CH2_REC_LINE ? VENDOR_FEATURE_LINE : VENDOR_FEATURE_AREA;
    static thread_local VECTORCONTEXT2 s_vector;
    static thread_local MAPDATA2 s_data;
    for (int n = 0; n < 1000 && c->sLayer.usCurrentState != LAYERSTATE_ENDOF_RECORD2; n++) {
      const ERRORCODE e = ch2_GetVector(&c->sMap, &c->sLayer, &c->sFeature, &s_vector, &s_data);
      for (SINT i = 0; i + 1 < s_data.iCount && p->u32Points < VENDOR_MAX_FEATURE_POINTS; i += 2)
        p->aPoints[p->u32Points++] = POINT{s_data.iBuf[i], s_data.iBuf[i + 1]};
      if (!ch2_bAccepted(e)) break;
    }
  }
  c->bPoints = true;
}

static BOOLEAN s_feature(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, T_CHART_FEATURE* pFeature)
{
  if (!s_readable(pMap) || !s_seek(pMap, nLayer, u32Index)) return FALSE;
  if (!s_cursor.bPoints) s_points(&s_cursor);
  *pFeature = s_cursor.sPoints;
  return TRUE;
}

// The values of one attribute by code: a number, an enumeration, a text id or a list's values;
// 0 when the feature has none (a stored sentinel is no value).
static U32 s_attribute(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, U32 u32Code, U32* pu32Values, U32 nMax)
{
  if (nMax == 0 || u32Code > 0xFFFF || !s_readable(pMap) || !s_seek(pMap, nLayer, u32Index)) return 0;
  static thread_local ATTRIBUTEINFO2 s_info;
  if (ch2_GetSpecificAttribute(&s_cursor.sMap, &s_cursor.sFeature, &s_info, (UINT16)u32Code) != CH2_SUCCESS) return 0;
  const auto& v = s_info.uAttributeValue;
  switch (s_info.ucAttributeType) {
    case CH2_ATTR_ENUM: pu32Values[0] = v.ucEnum; return 1;
    case CH2_ATTR_LIST: {
      U32 n = 0;
      for (; n < nMax && (SINT)n < v.sList.iNoInList; n++) pu32Values[n] = v.sList.ucAttributeListValue[n];
      return n;
    }
    case CH2_ATTR_WORD:
    case CH2_ATTR_SIGNED: pu32Values[0] = (U32)v.slSignedInteger; return 1;
    case CH2_ATTR_UNSIGNED: pu32Values[0] = v.ulUnsignedInteger; return 1;
    case CH2_ATTR_RESOURCE_ID: pu32Values[0] = v.ulResourceId; return 1;
    case CH2_ATTR_REAL: pu32Values[0] = v.fFloat > 0 && v.fFloat < 4294967295.0 ? (U32)v.fFloat : 0; return 1;
    default: return 0;
  }
}

// The context's layer flags: one bit a layer code.
static void s_setLayer(MAPCONTEXT2* pMap, S32 nCode, BOOLEAN bOn)
{
  if (nCode < 0 || nCode >= 256) return;
  if (bOn) ch2_SetLayerOn(pMap, (UCHAR)nCode);
  else ch2_SetLayerOff(pMap, (UCHAR)nCode);
}
static void s_allLayersOn(MAPCONTEXT2* pMap) { ch2_SetAllLayersOn(pMap); }
// The groups go to the window set up last; without one only the layers switch.
static void s_setLayerOnOff(MAPCONTEXT2* pMap, S32 nMode, UCHAR** ppGroups, UCHAR** ppLayers)
{
  if (s_pSwitched) {
    plt_SetLayerOnOff(&s_pSwitched->sWindow, pMap, nMode, ppGroups, ppLayers);
    return;
  }
  if (nMode != PLT_LAYER_LISTS || !ppGroups || !ppLayers) {
    s_allLayersOn(pMap);
    return;
  }
  ch2_SetAllLayersOff(pMap);
  for (UCHAR** pp = ppLayers; *pp; pp++)
    for (U32 i = 0; i < CHART_LAYER_LAYER_BYTES && (*pp)[i]; i++) s_setLayer(pMap, (*pp)[i], TRUE);
}

// The library's fill with the chart's inverse mask: set where no area has been filled yet.
static S32 s_polyFillInit(GL_POLYFILL* pFill, PIXELDIM size, VSCREENPTR pMask, VSCREENPTR pInverseMask)
{
  if (size.pw <= 0 || size.ph <= 0 || ((S64)size.pw + 31) / 32 * size.ph > CHART_POLYFILL_MASK_WORDS) return VENDOR_FILL_TOO_LARGE;
  const ERRORCODE e = gr_PolyFillInit(pFill, size, pMask);
  pFill->inversefillmask = pInverseMask;
  gr_PolyFillClearInverseMask(pFill);
  return (S32)e;
}

static S32 s_drawInverseMask(GL_POLYFILL* pFill, GR_CONTEXT* pGC, SINT colour)
{
  return (S32)gr_PolyFillDrawInverseMask(pFill, pGC, colour, nullptr);
}

// The object descriptions' language, text contexts and depth unit (1 metres, 2 feet, 3 fathoms).
static void s_xpInit(U32 u32Language, const RESOURCECONTEXT2* pChart, const RESOURCECONTEXT2* pGuide, const RESOURCECONTEXT2* pPhoto,
                     U32 u32DepthUnit)
{
  xp_Init((SINT)u32Language, pChart, pGuide, pPhoto, (PL_DEPTHUNIT)u32DepthUnit);
  s_eDepthUnit = u32DepthUnit == PL_FEET ? PL_FEET : u32DepthUnit == PL_FATHOMS ? PL_FATHOMS : PL_METERS;
}
// The aid at the cursor into its group, in US presentation, the view range fixed (the
// perspective's aids have no range of their own).
static S32 s_drawNavaids(const MAPCONTEXT2* pMap, S32 nLayer, U32 u32Index, T_CHART_NAVAID_WORK* pWork, GR_CONTEXT* gc, S32 x, S32 y)
{
  if (!pWork || !s_readable(pMap) || !s_seek(pMap, nLayer, u32Index)) return VENDOR_OK;
  static thread_local PL_POINT_SYMBOL s_symbol;
  const ERRORCODE e = pl_DrawNavaids(&s_cursor.sMap, &s_cursor.sFeature, gc, &s_symbol, x, y, 0, PL_TOGGLE_ON, PL_TOGGLE_US,
                                     &pWork->sNavaids, &pWork->sLights, FALSE, TRUE);
  return e < 0x10000000u ? (S32)e : VENDOR_OK;
}

static const T_CHART_VENDOR s_linked = {
    .u32NumCharts = T_CHART_u32LoadedCharts,
    .pChart = T_CHART_pLoadedChart,
    .pltr_InitWL = s_initWindow,
    .pltr_DrawLayer = s_drawLayer,
    .plt_SetLayerOnOff = s_setLayerOnOff,
    .ch2_SetLayer = s_setLayer,
    .ch2_SetAllLayersOn = s_allLayersOn,
    .gr_PolyFillInit = s_polyFillInit,
    .gr_PolyFillDrawInverseMask = s_drawInverseMask,
    .xp_Init = s_xpInit,
    .u32Attribute = s_attribute,
    .pl_ClearNavaidGroupData = pl_ClearNavaidGroupData,
    .pl_ClearLightGroupData = pl_ClearLightGroupData,
    .pl_DrawNavaids = s_drawNavaids,
    .pl_ProcessLightBitmaps = pl_ProcessLightBitmaps,
    .pl_ProcessNavaidBitmaps = pl_ProcessNavaidBitmaps,
    .u32Features = s_features,
    .bFeature = s_feature,
};
static std::atomic<const T_CHART_VENDOR*> s_pVendor{&s_linked};

const T_CHART_VENDOR* T_CHART_pVendor(void) { return s_pVendor.load(); }
const T_CHART_LOADED* T_CHART_pVendorChart(S32 s32ChartId)
{
  const T_CHART_VENDOR* v = T_CHART_pVendor();
  for (U32 i = 0; s32ChartId >= 0 && i < v->u32NumCharts(); i++) {
    const T_CHART_LOADED* c = v->pChart(i);
    if (c && c->u32ChartDeviceId == (U32)s32ChartId) return c;
  }
  return nullptr;
}
const T_CHART_VENDOR* T_CHART_pLinkedVendor(void) { return &s_linked; }
void T_CHART_vSetVendorForTest(const T_CHART_VENDOR* pVendor) { s_pVendor.store(pVendor ? pVendor : &s_linked); }

static const T_CHART_VENDOR_FILES s_linkedFiles = {
    .ch2_GetMapDirectoryCount = ch2_GetMapDirectoryCount,
    .ch2_ClearMapDirectory = ch2_ClearMapDirectory,
    .ch2_LoadMapDirectory = ch2_LoadMapDirectory,
    .ch2_LoadLanguageDirectory = ch2_LoadLanguageDirectory,
    .ch2_SetLanguage = ch2_SetLanguage,
    .ch2_LoadTextResourceTable = ch2_LoadTextResourceTable,
    .ch2_LoadBluePagesDirectory = ch2_LoadBluePagesDirectory,
    .ch2_GetBluePagesAddress = ch2_GetBluePagesAddress,
};
static std::atomic<const T_CHART_VENDOR_FILES*> s_pFiles{&s_linkedFiles};

const T_CHART_VENDOR_FILES* T_CHART_pVendorFiles(void) { return s_pFiles.load(); }
void T_CHART_vSetVendorFilesForTest(const T_CHART_VENDOR_FILES* pFiles) { s_pFiles.store(pFiles ? pFiles : &s_linkedFiles); }
