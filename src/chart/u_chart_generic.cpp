// The chart front end: the chart source and its transitions, the render dispatch, the
// point-of-sale demonstration, the lake-map scale adjustment and the card names of the slots.
#include "t_chart_key.h"
#include "u_chart_generic.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <atomic>

#include "h_database.h"
#include "h_fs.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_chart.h"
#include "t_chart_pool.h"
#include "t_chart_seam.h"
#include "t_startup.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_int.h"
#include "u_file.h"

enum { CARD_NAME_CHARS = 15, INFO_BUFFER_BYTES = 513 };

static std::atomic<U32> s_ChartInstanceType{CSM_BRENMARBASEMAP};
static U_CHART_GENERIC_ChartInstance_Tarnvale s_ChartInstance_Tarnvale = {};
static char s_ChartPath[8] = {};
static U8* s_pucHeap = nullptr;
static U8* s_pucBitmap = nullptr;
static char* s_pcChartInfoBuf = nullptr;
static double fLastAdjustment = 1.0;
static char cppCardName[2][CARD_NAME_CHARS] = {};
static U_CHART_BRENMAR_MAPS s_maps = {};
static std::atomic<bool> bAddMapData{false}, bUpdatingData{false};

// ---- the engine tables

static const U_CHART_BRENMAR_ENGINE s_linkedBrenmar = {
#define BRENMAR_ENTRY(n) n,
    BRENMAR_BOOL_SETTERS(BRENMAR_ENTRY) BRENMAR_INT_SETTERS(BRENMAR_ENTRY) BRENMAR_DOUBLE_SETTERS(BRENMAR_ENTRY)
#undef BRENMAR_ENTRY
        vInitTavChart, vAddMapFilePath, vUpdateTavChartSource, vCloseTavChart, SetViewSize, SetViewPosition,
    vSetTavViews, vRenderTavChart, GetRenderingPercentage, bSetBrenmarGPSTimeInSec,
};
static const U_CHART_TARNVALE_LIBRARY s_linkedTarnvale = {
    ClCreateInstance, ClDestroyInstance, ClSetHeap,      ClReleaseHeap,   ClGetChartPalette,
    ClCreatePath,     ClRenderChart,     ClAdjustToClosestScale, ClChartCardName, IsDepthoraMetric,
    ClSetLayerType,   SetOverlayInProgressTK,
};
static const U_CHART_CATALOGUE s_linkedCatalogue = {
    U_CHART_GENERIC_bIsPlotvaultLoaded, U_CHART_GENERIC_u32NumOfRecords, U_CHART_GENERIC_pcLayerDirectory,
    U_CHART_GENERIC_pcLayerCacheID,     U_CHART_GENERIC_eGetCardTypeFromIndex,
};
static const U_CHART_BRENMAR_ENGINE* s_pBrenmar = &s_linkedBrenmar;
static const U_CHART_TARNVALE_LIBRARY* s_pTarnvale = &s_linkedTarnvale;
static const U_CHART_CATALOGUE* s_pCatalogue = &s_linkedCatalogue;

void U_CHART_GENERIC_vSetEnginesForTest(const U_CHART_BRENMAR_ENGINE* pBrenmar, const U_CHART_TARNVALE_LIBRARY* pTarnvale,
                                        const U_CHART_CATALOGUE* pCatalogue)
{
  s_pBrenmar = pBrenmar ? pBrenmar : &s_linkedBrenmar;
  s_pTarnvale = pTarnvale ? pTarnvale : &s_linkedTarnvale;
  s_pCatalogue = pCatalogue ? pCatalogue : &s_linkedCatalogue;
}

const U_CHART_BRENMAR_ENGINE* U_CHART_GENERIC_pBrenmar(void) { return s_pBrenmar; }
const U_CHART_TARNVALE_LIBRARY* U_CHART_GENERIC_pTarnvale(void) { return s_pTarnvale; }
U_CHART_GENERIC_ChartInstance_Tarnvale* U_CHART_GENERIC_pTarnvaleInstance(void) { return &s_ChartInstance_Tarnvale; }
const U_CHART_BRENMAR_MAPS* U_CHART_GENERIC_pBrenmarMaps(void) { return &s_maps; }
BOOLEAN U_CHART_GENERIC_bTakeAddMapData(void) { return bAddMapData.exchange(false) ? TRUE : FALSE; }
BOOLEAN U_CHART_GENERIC_bUpdatingData(void) { return bUpdatingData.load() ? TRUE : FALSE; }
BOOLEAN U_CHART_GENERIC_bHasBrenmarSdCard(void)
{
  return s_maps.bHasDetailmapInSlot1 || s_maps.bHasDetailmapInSlot2 ? TRUE : FALSE;
}
const char* U_CHART_GENERIC_pcChartPath(void) { return s_ChartPath; }

void U_CHART_GENERIC_vSetBrenmarMaps(const U_CHART_BRENMAR_MAPS* pMaps) { s_maps = *pMaps; }
void U_CHART_GENERIC_vSetUpdatingData(BOOLEAN bUpdating) { bUpdatingData.store(bUpdating != FALSE); }

void U_CHART_GENERIC_vResetForTest(void)
{
  s_ChartInstanceType.store(CSM_BRENMARBASEMAP);
  H_MEMORY_vFree(s_pcChartInfoBuf);
  s_pcChartInfoBuf = nullptr;
  s_ChartInstance_Tarnvale = U_CHART_GENERIC_ChartInstance_Tarnvale{};
  memset(s_ChartPath, 0, sizeof s_ChartPath);
  s_pucHeap = s_pucBitmap = nullptr;
  fLastAdjustment = 1.0;
  s_maps = U_CHART_BRENMAR_MAPS{};
  bAddMapData.store(false);
  bUpdatingData.store(false);
}

// ---- catalogue

// The layer's directory when its "tvalemap" directory exists, else NULL.
const char* U_CHART_GENERIC_pcValidLayerPath(S32 s32Index)
{
  if (s32Index < 0 || !s_pCatalogue->bLoaded() || (U32)s32Index >= s_pCatalogue->u32NumOfRecords()) return nullptr;
  const char* pcPath = s_pCatalogue->pcLayerPath((U32)s32Index);
  if (!pcPath) return nullptr;
  char acDir[300];
  snprintf(acDir, sizeof acDir, "%s/tvalemap", pcPath);
  if (FS_GetFileAttributes(acDir) == FS_ATTR_MISSING) return nullptr;
  // the lake-map library maps the layer's board paths itself; they must stay on the unit's files
  std::string real;
  return U_CHART_GENERIC_bEnginePath(acDir, &real) ? pcPath : nullptr;
}

// The layer's directory for the lake-map library to open: none of its files may lead off the
// unit's own files either.
static const char* s_openableLayerPath(S32 s32Index)
{
  const char* pcPath = U_CHART_GENERIC_pcValidLayerPath(s32Index);
  if (!pcPath) return nullptr;
  char acDir[300];
  snprintf(acDir, sizeof acDir, "%s/tvalemap", pcPath);
  std::string real;
  return U_CHART_GENERIC_bEngineDirectory(pcPath, &real) && U_CHART_GENERIC_bEngineDirectory(acDir, &real) ? pcPath : nullptr;
}

const char* U_CHART_GENERIC_pGetChartCacheID(S32 s32Index)
{
  if (!U_CHART_GENERIC_pcValidLayerPath(s32Index)) return nullptr;
  const char* pcId = s_pCatalogue->pcCacheID((U32)s32Index);
  if (pcId) log_me("[%d]%s: pCacheID %.4s", __LINE__, __func__, pcId);
  return pcId;
}

U32 U_CHART_GENERIC_u32LayerRecords(void) { return s_pCatalogue->bLoaded() ? s_pCatalogue->u32NumOfRecords() : 0; }
S32 U_CHART_GENERIC_eLayerCardType(U32 u32Index) { return s_pCatalogue->eCardType(u32Index); }

// ---- source

static void s_publishSource(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("IPCS"), s_ChartInstanceType.load(), P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
}

U_CHART_GENERIC_CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void)
{
  return (U_CHART_GENERIC_CHART_SOURCE_MODE)s_ChartInstanceType.load();
}
BOOLEAN U_CHART_GENERIC_bIsChartBrenmar(void) { return s_ChartInstanceType.load() == CSM_BRENMARBASEMAP ? TRUE : FALSE; }
BOOLEAN U_CHART_GENERIC_bIsChartTarnvale(void) { return s_ChartInstanceType.load() == CSM_TARNVALE ? TRUE : FALSE; }
BOOLEAN U_CHART_GENERIC_bIsChartVavudiziz(void) { return s_ChartInstanceType.load() == CSM_NORMAL ? TRUE : FALSE; }

void U_CHART_GENERIC_vSetChartSourceForTest(U_CHART_GENERIC_CHART_SOURCE_MODE eMode) { s_ChartInstanceType.store(eMode); }

void U_CHART_GENERIC_vSetChartSourceVavudiziz(void)
{
  s_ChartInstanceType.store(CSM_NORMAL);
  s_publishSource();
}

static void s_forgetHeap(void)
{
  s_ChartInstance_Tarnvale.pTKPalette = nullptr;
  s_ChartInstance_Tarnvale.pucTKHeap = nullptr;
  s_ChartInstance_Tarnvale.nTKHeapSize = 0;
  s_pucBitmap = s_pucHeap = nullptr;
}

static void s_closeTarnvale(void)
{
  U_CHART_GENERIC_ChartInstance_Tarnvale& t = s_ChartInstance_Tarnvale;
  if (t.pTKInstance) s_pTarnvale->ClDestroyInstance(t.pTKInstance);
  t.pTKInstance = nullptr;
  memset(s_ChartPath, 0, sizeof s_ChartPath);
  t.pTKPalette = nullptr;
  void* pvHeap = nullptr;  // the pool memory the heap was lent
  s_pTarnvale->ClReleaseHeap(&pvHeap);
  t.pucTKHeap = nullptr;
  t.nTKHeapSize = 0;
  t.hChartInfoEnum = nullptr;
  t.pcChartInfoBufPtr = nullptr;
  t.nChartInfoBufLen = 0;
  t.pcChartInfoBuf = nullptr;
  H_MEMORY_vFree(s_pcChartInfoBuf);
  s_pcChartInfoBuf = nullptr;
  s_pucBitmap = s_pucHeap = nullptr;  // the pool memory stays lent until the next reload
}

void U_CHART_GENERIC_vChartCardClose(void)
{
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  const U32 source = s_ChartInstanceType.load();
  if (source == CSM_TARNVALE) s_closeTarnvale();
  else if (source == CSM_BRENMARBASEMAP) s_pBrenmar->vCloseTavChart();
  if (source != CSM_NORMAL) {
    s_ChartInstanceType.store(CSM_BRENMARBASEMAP);
    s_publishSource();
  }
  L_MUTEX_Unlock(RES_CHART_GENERIC);
}

// The scale index the open lake map starts at: one coarser than 8 and finer.
static void s_stepScaleAfterOpen(void)
{
  const FOURCHARID key = T_CHART_SEAM_bIsChartPlusChartLeftView() ? FCC("SNCL") : FCC("SNCS");
  S32 s32Scale = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchS32(key, &s32Scale, &bValid, nullptr) && bValid && s32Scale <= 8)
    H_DATABASE_bUpdateValueS32(key, s32Scale + 1, P_NORMAL);
}

static bool s_openInstance(const char* pcPath, S32 s32Index, U32 nMapX, U32 nMapY)
{
  U_CHART_GENERIC_ChartInstance_Tarnvale& t = s_ChartInstance_Tarnvale;
  const U32 u32Heap = (U32)lround(3.0 * nMapX * nMapY) + 4 * nMapX * nMapY;
  if (!s_pucHeap) s_pucHeap = (U8*)T_CHART_pvMalloc(u32Heap);
  if (!s_pucBitmap) s_pucBitmap = (U8*)T_CHART_pvMalloc(nMapX * nMapY);
  s_pTarnvale->ClSetHeap(s_pucHeap, u32Heap);
  t.pucTKHeap = s_pucHeap;
  t.nTKHeapSize = u32Heap;
  const char* pcId = s_pCatalogue->pcCacheID((U32)s32Index);
  memset(s_ChartPath, 0, sizeof s_ChartPath);
  if (pcId) strncpy(s_ChartPath, pcId, 4);
  t.pTKInstance = s_pTarnvale->ClCreateInstance(pcPath);
  if (!t.pTKInstance) return false;
  s_pTarnvale->ClGetChartPalette(t.pTKInstance, &t.pTKPalette);
  t.clBitmap = ClBitmap{(int)nMapX, (int)nMapY, s_pucBitmap};
  t.u32MapPixels = nMapX * nMapY;
  t.hChartInfoEnum = nullptr;
  t.pcChartInfoBufPtr = nullptr;
  t.nChartInfoBufLen = 512;
  if (!s_pcChartInfoBuf) s_pcChartInfoBuf = (char*)H_MEMORY_pvMalloc(INFO_BUFFER_BYTES);
  if (s_pcChartInfoBuf) s_pcChartInfoBuf[0] = 0;
  t.pcChartInfoBuf = s_pcChartInfoBuf;
  return true;
}

void U_CHART_GENERIC_vChartCardOpen(U32 u32Index, U32 nMapX, U32 nMapY)
{
  U_CHART_GENERIC_vChartCardClose();
  const char* pcPath = s_openableLayerPath((S32)u32Index);
  if (pcPath) {
    L_MUTEX_LockWait(RES_CHART_GENERIC);
    if (s_openInstance(pcPath, (S32)u32Index, nMapX, nMapY)) {
      L_MUTEX_Unlock(RES_CHART_GENERIC);
      s_ChartInstanceType.store(CSM_TARNVALE);
      s_stepScaleAfterOpen();
    } else {
      void* pvHeap = nullptr;
      s_pTarnvale->ClReleaseHeap(&pvHeap);
      s_forgetHeap();
      log_me("[%d]%s: s_ChartInstance_Tarnvale.pTKInstance = NULL", __LINE__, __func__);
      // the close before it shut the in-house engine, which stays the source: its map data go
      // back in at its next frame, else the pane stays empty while the card is in
      if (s_ChartInstanceType.load() == CSM_BRENMARBASEMAP) bAddMapData.store(true);
      L_MUTEX_Unlock(RES_CHART_GENERIC);
    }
  }
  s_publishSource();
}

void U_CHART_GENERIC_vChartCardOpenBrenmar(U32, U32, U32, BOOLEAN)
{
  U_CHART_GENERIC_vChartCardClose();
  if (s_maps.bHasInternalBasemap || s_maps.bHasDetailmapInSlot1 || s_maps.bHasDetailmapInSlot2) {
    s_ChartInstanceType.store(CSM_BRENMARBASEMAP);
    bAddMapData.store(true);
  }
  s_publishSource();
}

BOOLEAN U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath(S32 s32Index, U32, U32)
{
  const char* pcPath = s_openableLayerPath(s32Index);
  if (!pcPath) return FALSE;
  // the picture lock, then the sources' lock, as every render takes them
  L_MUTEX_LockWait(RES_TVM_QZIMAGE);
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  U_CHART_GENERIC_ChartInstance_Tarnvale& t = s_ChartInstance_Tarnvale;
  const int nZone = t.pTKInstance ? s_pTarnvale->ClCreatePath(t.pTKInstance, pcPath) : 0;
  if (nZone == 0) {
    // a card the library cannot open takes the instance with it: closed until opened anew
    if (t.pTKInstance) log_me("[%d]%s: %s does not open; the lake map is closed", __LINE__, __func__, pcPath);
    t.pTKInstance = nullptr;
    t.pTKPalette = nullptr;
    t.hChartInfoEnum = nullptr;
    memset(s_ChartPath, 0, sizeof s_ChartPath);
  }
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  L_MUTEX_Unlock(RES_TVM_QZIMAGE);
  if (nZone == 0) return FALSE;
  const char* pcId = s_pCatalogue->pcCacheID((U32)s32Index);
  memset(s_ChartPath, 0, sizeof s_ChartPath);
  if (pcId) strncpy(s_ChartPath, pcId, 4);
  return TRUE;
}

void U_CHART_GENERIC_vGetCurrentPathName(char* pcDestination) { strncpy(pcDestination, s_ChartPath, sizeof s_ChartPath); }

// ---- render dispatch

static bool s_validU32(const char* pcKey, U32* pu32)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(T_CHART_Key(pcKey), pu32, &bValid, nullptr) && bValid;
}

static bool s_pointOfSale(void)
{
  U32 u32State = 0, u32Demo = 0;
  return s_validU32("CCST", &u32State) && u32State == STATE_POINT_OF_SALE && s_validU32("IPCG", &u32Demo) && u32Demo;
}

static ERRORCODE s_demonstrationPicture(const NAV_VIEW_INFO* pNVI)
{
  U32 u32Mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TMMC"), &u32Mbox, nullptr, nullptr)) return CHART_NOT_RENDERED;
  MSG_LOAD_TARNVALE_IMAGE* m = (MSG_LOAD_TARNVALE_IMAGE*)H_MEMORY_pvMalloc(sizeof *m);
  if (!m) return CHART_NOT_RENDERED;
  m->header.Cmd = CMD_ID_LOAD_TARNVALE_IMAGE;
  m->pBitmap = pNVI->pBitmap;
  L_MBOX_Send((MBOX)u32Mbox, &m->header.msghdr, NORMAL_PRIORITY, 0);
  return CHART_RENDERED;
}

static ERRORCODE s_renderTarnvale(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage)
{
  if (!s_ChartInstance_Tarnvale.pTKInstance) return CHART_NOT_RENDERED;
  const ERRORCODE e = U_CHART_GENERIC_vRenderChart_Tarnvale(pNVI, bRight);
  *pRenderingPercentage = 100;
  // an overlay render may have closed the lake map and left the in-house engine selected
  if (s_ChartInstanceType.load() == CSM_BRENMARBASEMAP)
    return U_CHART_GENERIC_vRenderChart_Brenmar(pNVI, bRight, pRenderingPercentage);
  return e;
}

ERRORCODE U_CHART_GENERIC_vRenderChart(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage)
{
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  ERRORCODE e = CHART_NOT_RENDERED;
  const U32 source = s_ChartInstanceType.load();
  if (s_pointOfSale()) {
    e = s_demonstrationPicture(pNVI);
    *pRenderingPercentage = 100;
  } else if (source == CSM_BRENMARBASEMAP) {
    e = U_CHART_GENERIC_vRenderChart_Brenmar(pNVI, bRight, pRenderingPercentage);
  } else if (source == CSM_TARNVALE) {
    e = s_renderTarnvale(pNVI, bRight, pRenderingPercentage);
  }
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return e;
}

int U_CHART_GENERIC_bAbortCallBack_Tarnvale(void*, int) { return T_CHART_bAbortDetailedRender() ? 1 : 0; }

double U_CHART_GENERIC_fScaleAdjustment(const NAV_VIEW_INFO* pNVI)
{
  if (s_ChartInstanceType.load() != CSM_TARNVALE) {
    fLastAdjustment = 1.0;
    return 1.0;
  }
  if (!pNVI) return fLastAdjustment;
  const double s = U_CHART_GENERIC_dMetresPerPixel(pNVI);
  const double closest = s_pTarnvale->ClAdjustToClosestScale(s);
  if (closest != 0.0) fLastAdjustment = s / closest;
  return fLastAdjustment;
}

double U_CHART_GENERIC_dMetresPerPixel(const NAV_VIEW_INFO* pNVI)
{
  if (pNVI->nPixelsPerMMM == 0) return 0.0;
  return (1024.0 / U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y)) * 1048576.0 / pNVI->nPixelsPerMMM;
}

// ---- point of sale

BOOLEAN U_CHART_GENERIC_bIsPOSMode(void)
{
  U32 u32State = 0;
  BOOLEAN bDemo = FALSE, bValid = FALSE;
  if (!s_validU32("CCST", &u32State) || u32State != STATE_POINT_OF_SALE) return FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("IPCG"), &bDemo, &bValid, nullptr) || !bValid) return FALSE;
  return bDemo;
}

void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode)
{
  U32 u32State = 0;
  const bool bShop = s_validU32("CCST", &u32State) && u32State == STATE_POINT_OF_SALE;
  H_DATABASE_bUpdateEverythingBoolean(FCC("IPCG"), bShop ? bPOSMode : FALSE, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
}

// ---- cards

static S32 s_slotKind(U32 u32Slot)
{
  S32 s32Kind = LK_UNKNOWN;
  H_DATABASE_bFetchS32(u32Slot == 0 ? FCC("CSL0") : FCC("CSL1"), &s32Kind, nullptr, nullptr);
  return s32Kind;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Slot)
{
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  const BOOLEAN b = s_slotKind(u32Slot) > 0 ? TRUE : FALSE;
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return b;
}

// Line `n` (1 first) of a text file into the buffer; false when the file has fewer lines.
static bool s_readLine(const char* pcBoardPath, int n, char* pcLine, size_t size)
{
  FILE* f = fopen(HP_Path(pcBoardPath).c_str(), "r");
  if (!f) return false;
  bool bFound = false;
  for (int i = 1; i <= n && fgets(pcLine, (int)size, f); i++) bFound = i == n;
  fclose(f);
  return bFound;
}

static void s_nameFromCard(U32 u32Slot, S32 s32Kind, const char* pcRoot, char* pcName)
{
  char acPath[128];
  snprintf(acPath, sizeof acPath, "/mnt/mmc%u/TvaleMap/setup.bin", u32Slot);
  FILE* f = fopen(HP_Path(acPath).c_str(), "rb");
  if (!f) return;
  U8 setup[24] = {};
  const size_t n = fread(setup, 1, sizeof setup, f);
  fclose(f);
  if (n < sizeof setup) return;
  const char* pcPrefix = (const char*)setup + 8;  // after iUTMZone and iMaxDepthLayer
  snprintf(acPath, sizeof acPath, "/mnt/mmc%u/TvaleMap/%c%cminfo.txt", u32Slot, pcPrefix[0], pcPrefix[1]);
  char acLine[257];
  if (FS_GetFileAttributes(acPath) != FS_ATTR_MISSING) {
    if (s_readLine(acPath, 6, acLine, sizeof acLine)) {
      snprintf(pcName, CARD_NAME_CHARS, "%.14s", acLine);
      return;
    }
    // present but unreadable: the library's name without the kind's ending
    if (s_pTarnvale->ClChartCardName(pcRoot, pcName, 14) != 1) pcName[0] = 0;
    return;
  }
  if (s_pTarnvale->ClChartCardName(pcRoot, acLine, 14) != 1) return;
  acLine[14] = 0;
  const char* pcEnding = s32Kind == LK_TARNVALE_PLUS ? "+" : s32Kind == LK_QUARROW ? "-QW" : "";
  const size_t nLen = strlen(acLine);
  memcpy(pcName, acLine, nLen);
  for (size_t i = 0; pcEnding[i] && nLen + i < 14; i++) pcName[nLen + i] = pcEnding[i];
}

char* U_CHART_GENERIC_pcChartCardName(U32 u32Slot)
{
  if (u32Slot > 1) return nullptr;
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  char* pcRoot = U_FILE_psCreateDeviceName("mmc", (int)u32Slot);
  char* pcName = cppCardName[u32Slot];
  memset(pcName, 0, CARD_NAME_CHARS);
  const S32 s32Kind = s_slotKind(u32Slot);
  if (s32Kind == LK_PLOTVAULT) snprintf(pcName, CARD_NAME_CHARS, "Plotvault");
  else if (s32Kind > 0) s_nameFromCard(u32Slot, s32Kind, pcRoot ? pcRoot : "", pcName);
  for (int i = 0; i < 13; i++)
    if (pcName[i] == '\r' || pcName[i] == '\n') pcName[i] = 0;
  pcName[13] = 0;
  log_me("[%d]%s: cpCardName %s length %d", __LINE__, __func__, pcName, (int)strlen(pcName));
  H_MEMORY_vFree(pcRoot);
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return pcName;
}
