// Chart loading and card slots (see the header).
#include "t_chart_load.h"

#include <math.h>
#include <setjmp.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "bp_portservices.h"
#include "h_database.h"
#include "h_fs.h"
#include "hp_path.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_chart_int.h"
#include "t_chart_key.h"
#include "t_chart_nbr.h"
#include "u_chart_generic_catalogue.h"
#include "t_chart_load_nbr.h"
#include "t_chart_pool.h"
#include "t_chart_readb.h"
#include "u_chart_cache.h"
#include "u_chart_generic.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

// Finds out which kind of map slot 0 holds, loads the tables of the vendor charts into pool memory
// and opens a map source with its layers. T_CHART_vEstablishChartTypesInSlots publishes the kinds
// and raises 'CSLR'; T_CHART_vSetupCharts waits for that flag to fall, restores saved layers,
// loads the charts, registers the selector and opens the source that g_CHART.Plotvault names. A
// read error during loading jumps back into T_CHART_vLoadCharts, which starts again without the
// failing chart. The table pointers lead into the pool, so they must be cleared before
// T_CHART_vFreeAll, as T_CHART_vReloadCharts does.
enum {
  RESOURCE_CONTEXT_BYTES = 40100,
  LAKE_HEAP_BYTES = 8 * 1024 * 768,  // the lake-map heap and bitmap of a 1024 x 768 window
  KEPT_PICTURES = 4,
  // What one chart may take: its resource context, two port-services tables and one 4-byte scale
  // for each map.
  CHART_BYTES = RESOURCE_CONTEXT_BYTES + 2 * BP_TABLE_BYTES + CHART_MAX_MAPS * 4,
};

static CHARTCONFIG2 s_ChartList[CHART_LIST_ENTRIES];
static MAPDIRECTORY2* s_MapDirectory[CHART_LIST_ENTRIES];
static S32* s_nBestChartScale[CHART_LIST_ENTRIES];
static RESOURCECONTEXT2* s_pResourceContext[CHART_LIST_ENTRIES];
static BPTABLE* g_pBluePagesTable[CHART_LIST_ENTRIES];
static BPTABLE* g_pBluePagesTable2[CHART_LIST_ENTRIES];
// Indexed by chart id, like the file types below, while the pointer tables above are indexed by
// list entry.
static BOOLEAN s_bChartDeviceIsRemovable[CHART_LIST_ENTRIES];
static U8 s_ePlotvaultFileType[CHART_LIST_ENTRIES];
static S32 s_nNumCharts = 0;
// The list for readers, without gaps; s_publishLoaded fills it from the tables above.
static T_CHART_LOADED s_aLoaded[CHART_LIST_ENTRIES];
static U32 s_u32Loaded = 0;
static S32 s_s32AutoSetting = 0;
// Kept outside the loading functions so that its value survives the jump out of them and names the
// chart to blame.
static volatile S32 s_s32LoadingEntry = -1;  // the list entry whose files are being read
// Lives on the heap behind a reference, so no destructor runs at program exit while a task might
// still use it.
static std::vector<std::string>& s_leftOut = *new std::vector<std::string>;  // "slot:name" of failed charts
static std::atomic<U32> s_u32HandshakeMs{3000};
static std::atomic<U32> s_u32Restarts{0};
static std::atomic<const T_CHART_LOAD_NAV_CALLS*> s_pNav{nullptr};

static const char* const s_txtMapSource[27] = U_WSTRING_TEXT27("Map Source");
static const char* const s_txtAuto[27] = U_WSTRING_TEXT27("Auto");
static const char* const s_txtIsobrix[27] = U_WSTRING_TEXT27("Isobrix");
static const char* const s_txtOmnivel[27] = U_WSTRING_TEXT27("Omnivel");
static const char* const s_txtVX[27] = U_WSTRING_TEXT27("Veltrane VX");
static const char* const s_txtLegacy[27] = U_WSTRING_TEXT27("Veltrane Legacy");
static const char* const s_txtVavudiziz[27] = U_WSTRING_TEXT27("Vavudiziz");
static const char* const s_txtBasemap[27] = U_WSTRING_TEXT27("Veltrane Basemap");
static const char* const s_txtCardGone[27] = U_WSTRING_TEXT27("Selected Chart Card not found. Switching to Auto Map Source");

void T_CHART_LOAD_vSetNav(const T_CHART_LOAD_NAV_CALLS* pCalls) { s_pNav.store(pCalls); }

// ---- helpers

static bool s_exists(const char* pcFmt, int nSlot)
{
  char acPath[128];
  snprintf(acPath, sizeof acPath, pcFmt, nSlot);
  return FS_GetFileAttributes(acPath) != FS_ATTR_MISSING;
}

// The unsigned cast turns two comparisons into one: kinds 2 to 6 give 0 to 4 and pass, while 1 or
// -1 wraps to a huge number and fails.
static bool s_lakeKind(S32 s32Kind) { return (U32)(s32Kind - 2) < 5; }
// Looks in both slots, although the slot kinds below come from a probe of slot 0 alone.
static bool s_detailMapInASlot(void)
{
  return U_CHART_GENERIC_bHasBrenmarMap("/mnt/mmc0/") || U_CHART_GENERIC_bHasBrenmarMap("/mnt/mmc1/");
}

static void s_writeBool(const char* pcKey, BOOLEAN b)
{
  H_DATABASE_bUpdateEverythingBoolean(T_CHART_Key(pcKey), b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- detection

// Line 2 "Satview", or line 6 "Louisiana Delta 1", of the card's map information file.
static bool s_isSatview(const char* pcPrefix)
{
  char acPath[128];
  snprintf(acPath, sizeof acPath, "/mnt/mmc0/TvaleMap/%c%cminfo.txt", pcPrefix[0], pcPrefix[1]);
  FILE* f = fopen(HP_Path(acPath).c_str(), "rb");
  if (!f) return false;
  char acLine[256];
  bool bSat = false;
  // A line of more than 255 characters comes back in pieces, and each piece counts as a line here.
  for (int line = 1; line <= 6 && fgets(acLine, sizeof acLine, f); line++) {
    // Compares the first 7 characters without regard to case, so a longer line that starts with
    // the word matches too.
    if (line == 2 && !strncasecmp(acLine, "Satview", 7)) bSat = true;
    if (line == 6 && !strncasecmp(acLine, "Louisiana Delta 1", 17)) bSat = true;
    if (bSat) break;
  }
  fclose(f);
  return bSat;
}

// The first match wins, so the order sets the priority: a vendor chart folder hides any lake map
// on the same card. From the test for setup.bin on, every result other than LK_UNKNOWN needs that
// file.
static S32 s_probeSlot0(void)
{
  if (s_exists("/mnt/mmc%d/vavudiziz/charts", 0)) return LK_VAVUDIZIZ;
  if (U_CHART_GENERIC_bHasBrenmarBasemap("/mnt/mmc0/")) return LK_BRENMAR_BASEMAP;
  if (U_CHART_GENERIC_bHasBrenmarMap("/mnt/mmc0/")) return LK_BRENMAR_MAP;
  if (!s_exists("/mnt/mmc%d/TvaleMap/setup.bin", 0)) return LK_UNKNOWN;
  char acPrefix[2] = {};
  // Both prefix letters are needed to form the name of the information file; without them the
  // probe goes on with the other kinds.
  if (U_CHART_GENERIC_pGetPrefix("/mnt/mmc0/TvaleMap/setup.bin", acPrefix) && acPrefix[0] && acPrefix[1] &&
      s_isSatview(acPrefix))
    return LK_SATVIEW;
  // A lake list decides the matter here: without tkqzqw.bin the card is unknown, and the tests
  // below are not tried.
  if (s_exists("/mnt/mmc%d/lakes/lakelist.txt", 0)) return s_exists("/mnt/mmc%d/lakes/tkqzqw.bin", 0) ? LK_QUARROW : LK_UNKNOWN;
  if (s_exists("/mnt/mmc%d/TvaleMap/dqgrddef.bin", 0)) {
    log_me("[%d]%s: %s exists in slot %d\n", __LINE__, __func__, "dqgrddef.bin", 0);
    return LK_COASTRIMS;
  }
  if (FS_GetFileAttributes("/mnt/mmc0/aer/Tvalemap") == FS_ATTR_DIRECTORY) return LK_TARNVALE_PLUS;
  return LK_TARNVALE;
}

void T_CHART_vEstablishChartTypesInSlots(BOOLEAN)
{
  s_writeBool("CLMR", FALSE);
  const T_CHART_LOAD_NAV_CALLS* nav = s_pNav.load();
  if (nav && nav->pfnResetEditState) nav->pfnResetEditState();
  // A negative kind is left alone, so slot 1 stays at its start value of -1 until something else
  // sets it. Slot 0 gets its new kind right after the loop.
  for (S32& k : g_CHART.eSlotType)
    if (k >= 0) k = LK_UNKNOWN;
  g_CHART.eSlotType[0] = s_probeSlot0();
  log_me("[%d]%s: update CSL0 %d, CSL1 %d", __LINE__, __func__, g_CHART.eSlotType[0], g_CHART.eSlotType[1]);
  H_DATABASE_bUpdateEverythingS32(FCC("CSL0"), g_CHART.eSlotType[0], P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("CSL1"), g_CHART.eSlotType[1], P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  // Raised last, when both kinds are already in the database, so that the rebuild it asks for
  // reads the new values.
  s_writeBool("CSLR", TRUE);
}

// ---- loading

typedef struct {
  const char* pcCode;
  U32 u32PortLanguage;
} CHART_LANGUAGE;

// Gives the text code for the chart files and the number for the port-services tables. Numbers 1
// to 14 have a code of their own, 15 to 25 use "EN", and anything outside 1 to 25 gets English for
// both. Port languages other than the four named ones fall back to 1.
static CHART_LANGUAGE s_language(U32 nLanguage)
{
  static const char* const s_codes[] = {"DA", "NL", "FI", "FR", "DE", "EL", "HU", "IT", "NO", "PL", "PT", "ES", "SV", "CS"};
  if (nLanguage < 1 || nLanguage > 25) return CHART_LANGUAGE{"EN", 1};
  const char* code = nLanguage <= 14 ? s_codes[nLanguage - 1] : "EN";
  const U32 port = nLanguage == LANGUAGE_FRENCH    ? 3
                   : nLanguage == LANGUAGE_GERMAN  ? 4
                   : nLanguage == LANGUAGE_ITALIAN ? 2
                   : nLanguage == LANGUAGE_SPANISH ? 5
                                                   : 1;
  return CHART_LANGUAGE{code, port};
}

S32 T_CHART_s32BestChartScale(double fMinField, S32 iMaxOvz)
{
  // The test is written as "not greater than 0" so that NaN ends up here too; the logarithm would
  // not give a usable number for these values.
  if (!(fMinField > 0) || !isfinite(fMinField)) return iMaxOvz + 15;
  return iMaxOvz + 15 + (S32)lrint(log(fMinField / 3704.54) / 0.69314718);
}

static std::string s_chartKey(S32 s32Id)
{
  // Slot and name together tell apart files of the same name on two devices, and they can be
  // compared again after a new scan.
  char acName[256];
  U_CHART_CACHE_bGetChartFilename(s32Id, acName);
  return std::to_string(U_CHART_CACHE_s32GetChartDevice(s32Id)) + ":" + acName;
}

static bool s_isLeftOut(S32 s32Id)
{
  const std::string k = s_chartKey(s32Id);
  for (const std::string& s : s_leftOut)
    if (s == k) return true;
  return false;
}

// Forgets the pointers without freeing anything, because the memory belongs to the pool and goes
// as a whole in T_CHART_vFreeAll.
static void s_clearTables(void)
{
  for (int i = 0; i < CHART_LIST_ENTRIES; i++) {
    s_MapDirectory[i] = nullptr;
    s_nBestChartScale[i] = nullptr;
    s_pResourceContext[i] = nullptr;
    g_pBluePagesTable[i] = g_pBluePagesTable2[i] = nullptr;
  }
  s_u32Loaded = 0;
}

static void s_selectTextLanguage(RESOURCECONTEXT2* r, const CHART_LANGUAGE& lang)
{
  const T_CHART_VENDOR_FILES* v = T_CHART_pVendorFiles();
  SINT iCount = 0;
  // Without a language directory the chart stays loaded, but without its text table.
  if (v->ch2_LoadLanguageDirectory(r->iChartDeviceId, r, &iCount) != CH2_SUCCESS) return;
  // Tries "LL" first, then the wanted language and at last English. The text table is loaded
  // afterwards because it depends on the language set here.
  if (v->ch2_SetLanguage("LL", r) != CH2_SUCCESS && v->ch2_SetLanguage(lang.pcCode, r) != CH2_SUCCESS)
    v->ch2_SetLanguage("EN", r);
  v->ch2_LoadTextResourceTable(r);
}

// Pool memory in multiples of 8 bytes, so that every table stays aligned.
static void* s_alloc(U32 u32Bytes) { return T_CHART_pvMalloc((u32Bytes + 7u) & ~7u); }

// Makes one port-services table in the pool; s_fits has already counted room for two per chart. If
// the table lacks the wanted language, language 1 is used.
static BPTABLE* s_portTable(U32 u32Status, U32 u32Address, S32 s32ReadFrom, const CHART_LANGUAGE& lang)
{
  BPTABLE* t = (BPTABLE*)s_alloc(BP_TABLE_BYTES);
  bp_ResetBPTable(t);
  // Must follow the reset, which would otherwise undo it, and come before the status call.
  if (u32Status == 2) t->au32Address[0] = t->au32Address[1] = 0xFFFFFFFFu;
  bp_SetBluePagesStatus(t, u32Status, u32Address);
  bp_ReadBPTableAddr(t, s32ReadFrom);
  if (bp_SetLanguage(t, lang.u32PortLanguage) != BP_OK) bp_SetLanguage(t, 1);
  return t;
}

// Room for one more chart's tables, keeping the lake-map heap and four pictures.
static bool s_fits(void)
{
  return T_CHART_u32MallocBytesLeft() >= (U32)CHART_BYTES + (U32)LAKE_HEAP_BYTES + (U32)KEPT_PICTURES * (U32)CHART_IMAGE_BYTES;
}

static void s_loadChart(S32 i, const CHART_LANGUAGE& lang)
{
  const S32 id = s_ChartList[i].iChartId;
  const T_CHART_VENDOR_FILES* v = T_CHART_pVendorFiles();
  s_pResourceContext[i] = (RESOURCECONTEXT2*)s_alloc(RESOURCE_CONTEXT_BYTES);
  memset(s_pResourceContext[i], 0, sizeof(RESOURCECONTEXT2));
  // Set before the text language is chosen, since s_selectTextLanguage reads the device from the
  // context.
  s_pResourceContext[i]->iChartDeviceId = id;
  s_selectTextLanguage(s_pResourceContext[i], lang);
  // The paired file counts for an NV2 chart alone, and -1 means that there is none; the table
  // pointer then stays null.
  const S32 bp2 = U_CHART_CACHE_s32GetBP2ChartId(id);
  if (U_CHART_CACHE_eGetChartFileType(id) == CHART_FILETYPE_NV2 && bp2 != -1)
    g_pBluePagesTable2[i] = s_portTable(3, 0, bp2, lang);
  // the port-services table starts at the directory's second entry
  BLUEPAGESCONTEXT2 sPorts = {-1, 0, 0, 0};
  UINT32 ulAddress = 0;
  // The call with TRUE gives the first entry and the one with FALSE the next; both write
  // ulAddress, so the second entry's address is what remains. If any step fails, the chart has no
  // table of this kind.
  if (v->ch2_LoadBluePagesDirectory(id, &sPorts) == CH2_SUCCESS && v->ch2_GetBluePagesAddress(&sPorts, &ulAddress, TRUE) == CH2_SUCCESS &&
      v->ch2_GetBluePagesAddress(&sPorts, &ulAddress, FALSE) == CH2_SUCCESS)
    g_pBluePagesTable[i] = s_portTable(2, ulAddress, id, lang);
  // A chart without a map directory gets no scales, and s_publishLoaded then leaves it out.
  if (const MAPDIRECTORY2* d = s_MapDirectory[i]) {
    s_nBestChartScale[i] = (S32*)s_alloc(CHART_MAX_MAPS * sizeof(S32));
    // The scale array has CHART_MAX_MAPS places, so maps beyond that number get no scale.
    for (SINT j = 0; j < d->iNumOfMaps && j < CHART_MAX_MAPS; j++)
      s_nBestChartScale[i][j] = T_CHART_s32BestChartScale(d->sMapHeader[j].fMinField, d->sMapHeader[j].sEnvLim.iMaxOvz);
  }
  s_bChartDeviceIsRemovable[id] = s_ChartList[i].bDeviceIsRemovable;
  s_ePlotvaultFileType[id] = s_ChartList[i].ucPlotvaultFileType;
}

static void s_publishLoaded(void)
{
  s_u32Loaded = 0;
  for (S32 i = 0; i < s_nNumCharts; i++) {
    const S32 id = s_ChartList[i].iChartId;
    // Skipping entries closes the gaps: if entry 1 of three was left out, entry 2 becomes loaded
    // chart 1. A loaded-chart index is therefore not a list entry.
    if (id < 0 || !s_MapDirectory[i] || !s_nBestChartScale[i]) continue;
    s_aLoaded[s_u32Loaded++] = T_CHART_LOADED{.u32ChartDeviceId = (U32)id,
                                              .eFileType = U_CHART_CACHE_eGetChartFileType(id),
                                              .s32SelectType = s_ChartList[i].ucPlotvaultFileType,
                                              .bRemovable = (BOOLEAN)(s_ChartList[i].bDeviceIsRemovable ? TRUE : FALSE),
                                              .pDirectory = s_MapDirectory[i],
                                              .pBestScale = s_nBestChartScale[i],
                                              .pResource = s_pResourceContext[i]};
  }
}

static void s_loadTables(const CHART_LANGUAGE& lang)
{
  for (S32 i = 0; i < s_nNumCharts; i++) {
    const S32 id = s_ChartList[i].iChartId;
    if (id < 0) continue;
    if (s_isLeftOut(id)) {
      // The entry keeps its place with id -1, so the other entries still match their map
      // directories.
      s_ChartList[i].iChartId = -1;
      continue;
    }
    // Checked before each chart, as each one takes from the same pool. At the first that does not
    // fit the list is cut, and later charts are not tried.
    if (!s_fits()) {
      log_me("[%d]%s: no room for chart tables from entry %d of %d: left out", __LINE__, __func__, i, s_nNumCharts);
      s_nNumCharts = i;
      break;
    }
    // Set before the first read of this chart, because a failing read leaves s_loadChart by a jump
    // and returns no error.
    s_s32LoadingEntry = i;
    s_loadChart(i, lang);
  }
  s_s32LoadingEntry = -1;
}

static void s_scan(void)
{
  s_nNumCharts = T_CHART_READB_nInitCharts(s_ChartList, s_MapDirectory);
  s_writeBool("IPEN", U_CHART_CACHE_bSetupSummitCharts());
}

// After a read error: the failing chart is left out and everything starts again. FALSE when
// no chart can be blamed (then nothing is loaded).
static bool s_afterReadError(void)
{
  const S32 i = s_s32LoadingEntry;
  s_s32LoadingEntry = -1;
  const bool bBlamed = i >= 0 && i < s_nNumCharts && s_ChartList[i].iChartId >= 0;
  // The key is built now, before the next scan writes new ids into the list.
  if (bBlamed) s_leftOut.push_back(s_chartKey(s_ChartList[i].iChartId));
  log_me("[%d]%s: read error loading charts (entry %d): loading again", __LINE__, __func__, i);
  U_CHART_CACHE_vCloseAllChartFiles();
  // Comes before the pool is freed, so that no table pointer is left leading into released memory.
  s_clearTables();
  U_CHART_GENERIC_vChartCardClose();
  T_CHART_vResetLayerIndices();
  T_CHART_vFreeAll();
  s_u32Restarts++;
  return bBlamed;
}

void T_CHART_vLoadCharts(U32 nLanguage)
{
  static const BP_READERS s_readers = {
      .pfnReadWord = [](BP_CONTEXT* c) -> int32_t { return ch_ReadWord((CHART_CONTEXT*)c); },
      .pfnReadLong = [](BP_CONTEXT* c) -> uint32_t { return ch_GetChUDblWord((CHART_CONTEXT*)c); },
      .pfnReadByte = [](BP_CONTEXT* c) -> int32_t { return ch_ReadByte((CHART_CONTEXT*)c); },
  };
  // Must be set before the first port-services table is read, since these readers fetch its bytes
  // from the chart files.
  bp_vSetReaders(&s_readers);
  // Worked out before setjmp and not changed afterwards, so its value is still defined after a
  // jump back.
  const CHART_LANGUAGE lang = s_language(nLanguage);
  // Each load starts with a clean slate: a chart that failed last time is tried again.
  s_leftOut.clear();
  // Every further pass has one more chart in s_leftOut, so a card with two unreadable charts loads
  // on the third pass without them.
  for (;;) {
    s_scan();
    // Returns 0 when the jump point is set and another value when a read error jumps here.
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) {
      s_loadTables(lang);
      break;
    }
    if (!s_afterReadError()) {
      // No chart can be blamed, so another pass could fail in the same way without end; the
      // published list becomes empty.
      s_nNumCharts = 0;
      break;
    }
  }
  s_publishLoaded();
  // Signalled even when nothing was loaded, so that a waiting task does not hang.
  L_SEMA_Signal(SEMA_CHART3D_SETUP);
}

// ---- set-up

static bool s_savedLayer(const char* k1, const char* k2, const char* k3, S32* ps32Index)
{
  // A saved layer is three items: its index, its card kind and its cache name. All three must
  // agree with the layers now present, so an index saved for another card is not applied to this
  // one. On any mismatch the caller's value stays untouched.
  S32 s32Index = -1, s32Kind = -1;
  void* p = nullptr;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(T_CHART_Key(k1), &s32Index, nullptr, nullptr) || s32Index < 0 ||
      (U32)s32Index > U_CHART_GENERIC_u32LayerRecords())
    return false;
  if (!H_DATABASE_bFetchS32(T_CHART_Key(k2), &s32Kind, nullptr, nullptr) || U_CHART_GENERIC_eLayerCardType((U32)s32Index) != s32Kind)
    return false;
  if (!H_DATABASE_bFetchVoidPointer(T_CHART_Key(k3), &p, &bValid, nullptr) || !bValid || !p) return false;
  const char* pcId = U_CHART_GENERIC_pGetChartCacheID(s32Index);
  if (!pcId || strcmp(pcId, (const char*)p) != 0) return false;
  *ps32Index = s32Index;
  return true;
}

static BOOLEAN s_restoreSavedLayers(void)
{
  if (U_CHART_GENERIC_u32LayerRecords() == 0) return FALSE;
  S32 s32Base = -1;
  // Without a valid base nothing is changed and the caller chooses afresh.
  if (!s_savedLayer("SCB1", "SCB2", "SCB3", &s32Base)) return FALSE;
  g_CHART.u32BaseLayerIndex = g_CHART.u32BaseLayerIndexR = (U32)s32Base;
  log_me("[%d]%s: saved base layer index = %d", __LINE__, __func__, s32Base);
  // Both panes start without an overlay, and each gets one back only if its own saved layer still
  // fits. The result is TRUE even when neither does.
  g_CHART.s32OverlayLayerIndex = g_CHART.s32OverlayLayerIndexR = -1;
  S32 s32Overlay = -1;
  if (s_savedLayer("SCO1", "SCO2", "SCO3", &s32Overlay)) g_CHART.s32OverlayLayerIndex = s32Overlay;
  log_me("[%d]%s: saved overlay layer index = %d", __LINE__, __func__, g_CHART.s32OverlayLayerIndex);
  s32Overlay = -1;
  if (s_savedLayer("SO1R", "SO2R", "SO3R", &s32Overlay)) g_CHART.s32OverlayLayerIndexR = s32Overlay;
  log_me("[%d]%s: saved right overlay layer index = %d", __LINE__, __func__, g_CHART.s32OverlayLayerIndexR);
  return TRUE;
}

// The navigation task rebuilds the chart-select data after a detection and clears 'CSLR'; it
// never waits for its own handshake, and nobody waits without end.
static void s_waitForChartSelectRebuild(void)
{
  // This task is the one that clears the flag, so waiting here would block it until the limit.
  if (L_TASK_GetID(0) == NAVTASK) return;
  const U32 u32Limit = s_u32HandshakeMs.load();
  BOOLEAN b = FALSE;
  // Ends when the flag is FALSE or missing. The time is counted in steps of 2 ms, so the limit of
  // 3000 means about 1500 polls, and the real wait may be somewhat longer.
  for (U32 ms = 0; H_DATABASE_bFetchBoolean(FCC("CSLR"), &b, nullptr, nullptr) && b; ms += 2) {
    if (ms >= u32Limit) {
      log_me("[%d]%s: no chart-select rebuild after %u ms: going on", __LINE__, __func__, u32Limit);
      return;
    }
    usleep(2000);
  }
}

static void s_openBrenmar(void) { U_CHART_GENERIC_vChartCardOpenBrenmar(g_CHART.u32BaseLayerIndex, 1024, 768, FALSE); }

// The order is the priority for automatic selection: a detail map in either slot, then a lake map
// in slot 0, then a vendor card, then other Brenmar data. With none of these the vendor source is
// set, unless a Tarnvale chart is already in use.
static void s_chooseAutomatically(BOOLEAN bUseSaved)
{
  if (s_detailMapInASlot()) {
    s_openBrenmar();
    s_s32AutoSetting = 4;
  } else if (s_lakeKind(g_CHART.eSlotType[0])) {
    T_CHART_vSetupLegacyCharts(bUseSaved, bUseSaved, bUseSaved);
    s_s32AutoSetting = 5;
  } else if (T_CHART_bVavudizizCardAvailable()) {
    U_CHART_GENERIC_vSetChartSourceVavudiziz();
    s_s32AutoSetting = 6;
  } else if (U_CHART_GENERIC_bHasBrenmarData()) {
    s_openBrenmar();
  } else if (!U_CHART_GENERIC_bIsChartTarnvale()) {
    U_CHART_GENERIC_vSetChartSourceVavudiziz();
  }
}

void T_CHART_vSetupCharts(U32 nLanguage)
{
  // Comes first, so that the layers are not restored while the navigation task is still rebuilding
  // its selection data.
  s_waitForChartSelectRebuild();
  const BOOLEAN bUseSaved = s_restoreSavedLayers();
  T_CHART_vLoadCharts(nLanguage);
  U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0);
  // Must come before the switch: if the chosen card is gone, this sets Plotvault back to 0 and the
  // automatic choice below takes over.
  T_CHART_vRegisterPlotvaultMenuItem();
  switch (g_CHART.Plotvault) {
    case 0: s_chooseAutomatically(bUseSaved); break;
    case 1:
    case 6: U_CHART_GENERIC_vSetChartSourceVavudiziz(); break;
    case 4:
    case 7: s_openBrenmar(); break;
    case 5: T_CHART_vSetupLegacyCharts(bUseSaved, bUseSaved, bUseSaved); break;
    // Other values, such as 2 or 3, leave the source as it is.
    default: break;
  }
}

// ---- lake-map layers

static void s_writeLayer(const char* pcIndexKey, const char* pcGroupKey, S32 s32Index)
{
  const S32 s32Group = s32Index < 0 ? -1 : (S32)U_CHART_GENERIC_u32GetGroupingFromIndex((U32)s32Index);
  // The group is written before the index, so whoever reacts to the index finds the matching
  // group. Without a layer both are -1.
  H_DATABASE_bUpdateEverythingS32(T_CHART_Key(pcGroupKey), s32Group, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(T_CHART_Key(pcIndexKey), s32Index, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
}

static void s_overlayIds(BOOLEAN bAuto, BOOLEAN bUseSaved, BOOLEAN bRight)
{
  // With neither an automatic choice nor a saved layer, the overlay items keep what they hold.
  if (!bAuto && !bUseSaved) return;
  S32& s32Overlay = bRight ? g_CHART.s32OverlayLayerIndexR : g_CHART.s32OverlayLayerIndex;
  const char*& pcId = bRight ? g_CHART.pOverlayCacheIDR : g_CHART.pOverlayCacheID;
  // Any negative index becomes -1, the one value for no overlay, before it is written.
  if (s32Overlay < 0) s32Overlay = -1;
  pcId = s32Overlay < 0 ? nullptr : U_CHART_GENERIC_pGetChartCacheID(s32Overlay);
  s_writeLayer(bRight ? "CLRO" : "CLMO", bRight ? "CLGR" : "CLGO", s32Overlay);
}

static bool s_indexTooLarge(const char* pcKey)
{
  U32 u = 0;
  // Indices count from 0: with 3 layer records, 2 is the last good one and 3 is too large. A
  // missing item is not too large.
  return H_DATABASE_bFetchU32(T_CHART_Key(pcKey), &u, nullptr, nullptr) && u >= U_CHART_GENERIC_u32LayerRecords();
}

static void s_openBase(void)
{
  U_CHART_GENERIC_vChartCardOpen(g_CHART.u32BaseLayerIndex, 1024, 768);
  // Both panes show the same base layer, so they share one cache name; just the overlays may
  // differ.
  g_CHART.pBaseCacheID = g_CHART.pBaseCacheIDR = U_CHART_GENERIC_pGetChartCacheID((S32)g_CHART.u32BaseLayerIndex);
}

// Opens the lake-map layers for the kinds in the two slots. Without a saved base it chooses one
// itself: the closest lake for Plotvault, fixed layers for Tarnvale Plus, or the first layer of
// the higher kind when both slots hold different maps. The base is opened and stored before the
// overlays are written.
void T_CHART_vSetupLegacyCharts(BOOLEAN bUseSavedBaseIndex, BOOLEAN bUseSavedOverlayIndex, BOOLEAN bUseSavedOverlayIndexR)
{
  const S32 k0 = g_CHART.eSlotType[0], k1 = g_CHART.eSlotType[1];
  // A kind below 1 counts as no lake map; with none in either slot, the layers and database items
  // stay as they are.
  if (k0 < 1 && k1 < 1) return;
  BOOLEAN bAuto = FALSE;
  if (k0 < 1 || k1 < 1) {
    // Indices left over from a card with more layers are reset before they are used to open one.
    if (s_indexTooLarge("CLMB") || s_indexTooLarge("CLMO") || s_indexTooLarge("CLRO")) T_CHART_vResetLayerIndices();
    if (!bUseSavedBaseIndex && (k0 == LK_PLOTVAULT || k1 == LK_PLOTVAULT) && U_CHART_GENERIC_u32GetPlotvaultGroups()) {
      // Sets base and overlay of the left pane through the pointers; the right pane then copies
      // both.
      U_CHART_GENERIC_vFindClosestLake(&g_CHART.u32BaseLayerIndex, &g_CHART.s32OverlayLayerIndex);
      g_CHART.u32BaseLayerIndexR = g_CHART.u32BaseLayerIndex;
      g_CHART.s32OverlayLayerIndexR = g_CHART.s32OverlayLayerIndex;
      T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndex, g_CHART.s32OverlayLayerIndex, FALSE);
      T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndexR, g_CHART.s32OverlayLayerIndexR, TRUE);
      bAuto = TRUE;
    } else if (!bUseSavedBaseIndex && (k0 == LK_TARNVALE_PLUS || k1 == LK_TARNVALE_PLUS)) {
      // On such a card alone, layer 0 is the overlay and layer 1 the base.
      g_CHART.u32BaseLayerIndex = g_CHART.u32BaseLayerIndexR = 1;
      g_CHART.s32OverlayLayerIndex = 0;
      T_CHART_vSetSatelliteLayer(1, 0, FALSE);
      bAuto = TRUE;
    }
    log_me("[%d]%s: call U_CHART_GENERIC_vChartCardOpen(%d), bAutoSelected %d", __LINE__, __func__,
           (int)g_CHART.u32BaseLayerIndex, bAuto);
    s_openBase();
    s_writeLayer("CLMB", "CLGB", (S32)g_CHART.u32BaseLayerIndex);
  } else {
    if (!bUseSavedBaseIndex && k0 != k1) {
      // With different maps in both slots the higher kind number wins.
      const S32 kind = k0 > k1 ? k0 : k1;
      g_CHART.u32BaseLayerIndex = g_CHART.u32BaseLayerIndexR = U_CHART_GENERIC_u32FirstLayerOfType((LK_MAP_CARD_TYPE)kind);
      if (kind == LK_TARNVALE_PLUS) {
        // The first layer of this kind is the overlay and the next one the base: if the first is
        // 4, the overlay becomes 4 and the base 5. The overlay must be taken before the base index
        // moves on.
        g_CHART.s32OverlayLayerIndex = (S32)g_CHART.u32BaseLayerIndex;
        g_CHART.u32BaseLayerIndex = g_CHART.u32BaseLayerIndexR = g_CHART.u32BaseLayerIndex + 1;
        s_writeLayer("CLMO", "CLGO", g_CHART.s32OverlayLayerIndex);
        T_CHART_vSetSatelliteLayer(g_CHART.u32BaseLayerIndex, g_CHART.s32OverlayLayerIndex, FALSE);
      }
    }
    // Runs after the choice by kind and replaces it, so the closest lake wins whenever one slot
    // holds a Plotvault card with groups.
    if (!bUseSavedBaseIndex && (k0 == LK_PLOTVAULT || k1 == LK_PLOTVAULT) && U_CHART_GENERIC_u32GetPlotvaultGroups()) {
      U_CHART_GENERIC_vFindClosestLake(&g_CHART.u32BaseLayerIndex, &g_CHART.s32OverlayLayerIndex);
      g_CHART.u32BaseLayerIndexR = g_CHART.u32BaseLayerIndex;
      g_CHART.s32OverlayLayerIndexR = g_CHART.s32OverlayLayerIndex;
      bAuto = TRUE;
    }
    s_writeLayer("CLMB", "CLGB", (S32)g_CHART.u32BaseLayerIndex);
    s_openBase();
  }
  s_overlayIds(bAuto, bUseSavedOverlayIndex, FALSE);
  s_overlayIds(bAuto, bUseSavedOverlayIndexR, TRUE);
}

// ---- reload and the selector

void T_CHART_vReloadCharts(void)
{
  s_writeBool("IPEN", FALSE);
  // Lowered before anything is closed, so that T_CHART_bChartsAreLoaded answers FALSE until the
  // new tables are complete.
  g_CHART.bChartsAvailable.store(false);
  U_CHART_CACHE_vCloseAllChartFiles();
  // The pointers go before T_CHART_vFreeAll gives back the memory they lead to.
  s_clearTables();
  const T_CHART_LOAD_NAV_CALLS* nav = s_pNav.load();
  if (nav && nav->pfnOnTarnvaleCardOpen) nav->pfnOnTarnvaleCardOpen();
  U_CHART_GENERIC_vChartCardClose();
  T_CHART_vFreeAll();
  T_CHART_vSetupCharts((U32)nCurrentLanguage());
  g_CHART.bChartsAvailable.store(true);
}

static bool s_selectionGone(U32 u32Plotvault)
{
  // Selections 4, 5 and 6 each depend on a card; the others, such as 0 and 1, can't disappear.
  return (u32Plotvault == 4 && !s_detailMapInASlot()) || (u32Plotvault == 5 && !s_lakeKind(g_CHART.eSlotType[0])) ||
         (u32Plotvault == 6 && !T_CHART_bVavudizizCardAvailable());
}

// Fills names and values in step and returns their number. The caller's arrays need room for five:
// the Veltrane VX and basemap entries exclude each other, so at most three more join the first
// two.
U32 T_CHART_u32MapSourceChoices(DB_TEXT_TABLE* ppNames, U32* pu32Values)
{
  U32 n = 0;
  const auto add = [&](DB_TEXT_TABLE p, U32 v) { ppNames[n] = p, pu32Values[n++] = v; };
  add(s_txtAuto, 0);
  add(T_CHART_sGetInternalMapString(), 1);
  if (s_detailMapInASlot()) add(s_txtVX, 4);
  if (s_lakeKind(g_CHART.eSlotType[0])) add(s_txtLegacy, 5);
  if (T_CHART_bVavudizizCardAvailable()) add(s_txtVavudiziz, 6);
  if (!s_detailMapInASlot()) add(s_txtBasemap, 7);
  return n;
}

void T_CHART_vRegisterPlotvaultMenuItem(void)
{
  // Checked before the list is made, because a selection whose card is gone would have no entry in
  // it; the item and the task state both go back to 0, "Auto".
  if (s_selectionGone(g_CHART.Plotvault)) {
    H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    g_CHART.Plotvault = 0;
    const T_CHART_LOAD_NAV_CALLS* nav = s_pNav.load();
    if (nav && nav->pfnSetNavUINote) nav->pfnSetNavUINote(s_txtCardGone);
  }
  // The menu keeps the lists, not a copy: they live as long as the program, rewritten in place
  // by one task at a time (the chart and the navigation task both register the selector).
  static std::mutex lock;
  static DB_TEXT_TABLE apNames[CHART_MAP_SOURCES];
  static U32 au32Values[CHART_MAP_SOURCES];
  // Held until the function ends, so that the other task can't rewrite the arrays between filling
  // and registering them.
  std::lock_guard<std::mutex> hold(lock);
  const U32 n = T_CHART_u32MapSourceChoices(apNames, au32Values);
  // The old item is taken away first, so that the new list replaces it.
  U_MENU_bUnregisterMainMenuItem(s_txtMapSource, Chart);
  U_MENU_bRegisterMainSelectorMenu(s_txtMapSource, Chart, MENU_PLOTVAULT, FCC("SCSL"), n, apNames, au32Values, M_BASIC);
}

void T_CHART_vCallRegisterPlotvaultMenuItem(void) { T_CHART_vRegisterPlotvaultMenuItem(); }

// ---- predicates

static S8 s_as8TestCards[4] = {-1, -1, -1, -1};  // vector, lake, vendor, fishing chart; -1: the slots say

void T_CHART_LOAD_vSetCardsForTest(S8 s8Vector, S8 s8Lake, S8 s8Vendor, S8 s8FishNChip)
{
  s_as8TestCards[0] = s8Vector, s_as8TestCards[1] = s8Lake, s_as8TestCards[2] = s8Vendor;
  s_as8TestCards[3] = s8FishNChip;
}

// A test value of 0 means no card and a positive one a card; -1 leaves the answer to the slots.
static BOOLEAN s_card(int i, bool bFromSlots) { return s_as8TestCards[i] >= 0 ? s_as8TestCards[i] != 0 : bFromSlots; }

BOOLEAN T_CHART_bQZVectorCardAvailable(void) { return s_card(0, s_detailMapInASlot()); }
BOOLEAN T_CHART_bQZLegacyCardAvailable(void) { return s_card(1, s_lakeKind(g_CHART.eSlotType[0])); }
BOOLEAN T_CHART_bVavudizizCardAvailable(void)
{
  // A fishing chart card counts as a vendor card too, so both predicates can be TRUE for the same
  // card.
  return s_card(2, T_CHART_READB_bIsChartCard(0) || T_CHART_READB_bIsFishNChipCard(0));
}
BOOLEAN T_CHART_bVavudizizFishNChipCardAvailable(void) { return s_card(3, T_CHART_READB_bIsFishNChipCard(0)); }
BOOLEAN T_CHART_bChartsAreLoaded(void) { return g_CHART.bChartsAvailable.load() ? TRUE : FALSE; }

BOOLEAN T_CHART_bGPSNoFix(void)
{
  U32 u32Fix = 0;
  BOOLEAN bValid = FALSE;
  // An unknown fix state is not reported as "no fix": without a valid 'IPFI' the answer is FALSE.
  if (!H_DATABASE_bFetchU32(FCC("IPFI"), &u32Fix, &bValid, nullptr) || !bValid) return FALSE;
  // Even with a fix, an invalid latitude, longitude or heading counts as none.
  return u32Fix == 0 || !T_CHART_bValid("ILAT") || !T_CHART_bValid("ILON") || !T_CHART_bValid("IHDG") ? TRUE : FALSE;
}

const char* const* T_CHART_sGetInternalMapString(void) { return g_CHART.bIsobrix ? s_txtIsobrix : s_txtOmnivel; }

// ---- tables for the passes, the decorations and tests

U32 T_CHART_u32LoadedCharts(void) { return s_u32Loaded; }
const T_CHART_LOADED* T_CHART_pLoadedChart(U32 u32Index) { return u32Index < s_u32Loaded ? &s_aLoaded[u32Index] : nullptr; }
S32 T_CHART_s32NumCharts(void) { return s_nNumCharts; }
void* T_CHART_pBluePagesTable(U32 u32Entry, BOOLEAN bPairedFile)
{
  // Takes a list entry, not an index for T_CHART_pLoadedChart; the two differ once an entry has
  // been skipped. Null also means that the chart has no such table.
  if (u32Entry >= CHART_LIST_ENTRIES) return nullptr;
  return bPairedFile ? g_pBluePagesTable2[u32Entry] : g_pBluePagesTable[u32Entry];
}
void T_CHART_LOAD_vSetHandshakeWaitForTest(U32 u32Ms) { s_u32HandshakeMs.store(u32Ms); }
U32 T_CHART_LOAD_u32RestartsForTest(void) { return s_u32Restarts.load(); }
