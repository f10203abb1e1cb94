// Vendor chart scan and the chart readers (see the header).
#include "t_chart_readb.h"

#include <ctype.h>
#include <math.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "h_database.h"
#include "h_fs.h"
#include "l_bytes.h"
#include "h_memory.h"
#include "l_utils.h"
#include "t_chart_pool.h"
#include "t_chart_vendor.h"
#include "u_chart_generic.h"
#include "u_file.h"

// Fills two parallel arrays, chart entries and map directories, sharing one index that the SCAN
// record carries through both card slots and then the internal store. A file is opened through the
// block cache first, since its id is needed to hold the address block and load the directory, and
// the index advances only once an entry is settled. Card flags and names stay in statics per slot
// for the query functions, until the next scan resets them. The readers in the second half are
// independent of the scan: they turn file or memory bytes into numbers and move the caller's
// position on.
enum { NAME_CHARS = 8, PATH_BYTES = 512 };

typedef struct {
  BOOLEAN bChart;      // an "NV2" file was found
  BOOLEAN bFishNChip;  // an "NV3" file was found
} CHART_DEVICE_TYPE;

static CHART_DEVICE_TYPE s_aChartDeviceType[2];
static char s_acCardName[2][NAME_CHARS + 1];
static BOOLEAN s_bNameFound[2];
static BOOLEAN s_bVavudizizDataFromSdCard = FALSE;

// Tried in this order; the empty string ends the list and must stay last.
static const char* const s_apcInternalCharts[] = {
    "TST55F12.nv2", "TST56F12.nv2", "TST54F12.nv2", "TST52F64.nv2", "TST71F12.nv2", "PL022G64.nv2", "world.nv2",
    "AR-AL.nv2",    "CENTRAL.nv2",  "DE-TN.nv2",    "IL-IN-OH.nv2", "ME-PA.nv2",    "MI.nv2",       "ND-SD.nv2",
    "NMN.nv2",      "NM-TX.nv2",    "NWEST.nv2",    "SC-GA-FL.nv2", "SMN-IA.nv2",   "WEST.nv2",     "WI.nv2",
    "",
};

// One scan: the caller's lists and how far they are filled.
typedef struct {
  CHARTCONFIG2* pList;
  MAPDIRECTORY2** ppDirectories;
  // Index of the entry being filled, which is also the count of entries finished so far.
  S32 n;
} SCAN;

// ---- names and kinds

// Upper case, up to the first "." and at most 8 characters.
static void s_chartName(const char* pcFile, char* pcOut)
{
  int i = 0;
  for (; i < NAME_CHARS && pcFile[i] && pcFile[i] != '.'; i++) pcOut[i] = (char)toupper((unsigned char)pcFile[i]);
  pcOut[i] = 0;
}

// Without a dot the result is an empty string, which matches no chart type.
static const char* s_extension(const char* pcFile)
{
  const char* dot = strrchr(pcFile, '.');
  return dot ? dot + 1 : "";
}

static void s_publishName(U32 u32Slot, const char* pcName)
{
  H_DATABASE_bUpdateEverythingVoidPointer(u32Slot == 0 ? FCC("CCHA") : FCC("CCH1"), (void*)pcName, P_NORMAL, D_POINTER,
                                          nullptr, DB_NEVER_STALE);
}

// A slot whose flag is absent or not valid counts as having no card.
static bool s_slotPresent(U32 u32Slot)
{
  BOOLEAN b = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(u32Slot == 0 ? FCC("CSD0") : FCC("CSD1"), &b, &bValid, nullptr) && bValid && b;
}

// The first empty file of the card root names the card.
static void s_nameFromRoot(U32 u32Slot, const char* pcRoot)
{
  KORVEL_DIR* d = FS_OpenDir(pcRoot);
  if (!d) return;
  while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
    if (e->attr & FS_ATTR_DIRECTORY || e->size != 0) continue;
    char acName[FS_NAME_MAX];
    FS_DirEnt2Name(e, acName);
    s_chartName(acName, s_acCardName[u32Slot]);
    // Set even if the name came out empty, so chart files cannot name this card later.
    s_bNameFound[u32Slot] = TRUE;
    break;
  }
  FS_CloseDir(d);
}

// ---- map directories

static void s_clearEntry(SCAN* s) { s->pList[s->n] = CHARTCONFIG2{-1, FALSE, 0, ADDRESSBLOCK2{0, 0}}; }

// A map whose zoom cannot be worked out (flat bounds, no resolution) would divide by zero in
// every conversion: it is left out of the directory.
static bool s_zoomable(const MAPHEADER2* h)
{
  // Taken from the heap and zeroed; if that fails, the map is treated as not zoomable and dropped.
  MAPCONTEXT2* m = (MAPCONTEXT2*)calloc(1, sizeof(MAPCONTEXT2));
  if (!m) return false;
  ch2_SetMapHeader(m, h);
  const ERRORCODE e = ch2_CalcMapZoom(m, h->iMaxScale, 1024, 768);
  free(m);
  // Only a zero divisor rejects the map; other error codes let it through.
  return e != CH2_ERR_ZERO_DIVISOR;
}

// The vendor calls of one map directory; FALSE on a failed call or a count the directory
// cannot hold. The caller has armed its jump buffer.
static bool s_loadDirectory(SCAN* s, U32 u32Id)
{
  const T_CHART_VENDOR_FILES* v = T_CHART_pVendorFiles();
  CHARTCONFIG2* pConfig = &s->pList[s->n];
  // The block's bounds are inclusive, hence 4096 - 1 here and in the entry.
  if (U_CHART_CACHE_bHoldAddressBlock(u32Id, 0, CHART_ADDRESS_BLOCK_BYTES - 1))
    pConfig->sAddressBlock = ADDRESSBLOCK2{0, CHART_ADDRESS_BLOCK_BYTES - 1};
  else
    pConfig->sAddressBlock = ADDRESSBLOCK2{0xFFFFFFFFu, 0};  // none: no address lies inside
  SINT iCount = 0;
  const ERRORCODE e = v->ch2_GetMapDirectoryCount(pConfig, &iCount);
  if (e != CH2_SUCCESS) {
    log_me("[%d]%s: chart %u: no map directory (0x%X): left out", __LINE__, __func__, u32Id, (unsigned)e);
    return false;
  }
  // Must come before the load: the allocation below has room for CHART_MAX_MAPS headers and no
  // more.
  if (iCount < 0 || iCount > CHART_MAX_MAPS) {
    log_me("[%d]%s: chart %u has %d maps, more than %d: left out", __LINE__, __func__, u32Id, (int)iCount, CHART_MAX_MAPS);
    return false;
  }
  // the directory and its headers in one allocation, the headers right after the directory
  MAPDIRECTORY2* d = (MAPDIRECTORY2*)T_CHART_pvMalloc(sizeof(MAPDIRECTORY2) + CHART_MAX_MAPS * sizeof(MAPHEADER2));
  d->iNumOfMaps = 0;
  d->iMaxMaps = iCount;
  // d + 1 is the first byte after the directory, where the header array starts.
  d->sMapHeader = (MAPHEADER2*)(d + 1);
  v->ch2_ClearMapDirectory(d);
  s->ppDirectories[s->n] = d;
  const ERRORCODE eLoad = v->ch2_LoadMapDirectory(pConfig, d, nullptr);
  if (!ch2_bAccepted(eLoad)) {
    log_me("[%d]%s: chart %u: map directory not loaded (0x%X): left out", __LINE__, __func__, u32Id, (unsigned)eLoad);
    return false;
  }
  // Closes the gaps in place. iKept never passes i, so no unread header is overwritten: with three
  // maps and the second unusable, header 2 moves to place 1 and the count becomes 2.
  SINT iKept = 0;
  for (SINT i = 0; i < d->iNumOfMaps; i++) {
    if (!s_zoomable(&d->sMapHeader[i])) {
      log_me("[%d]%s: map %d of chart %u has no usable bounds or resolution: left out", __LINE__, __func__, (int)i, u32Id);
      continue;
    }
    d->sMapHeader[iKept++] = d->sMapHeader[i];
  }
  d->iNumOfMaps = iKept;
  log_me("[%d]%s: chart %u: %d maps", __LINE__, __func__, u32Id, (int)iKept);
  return true;
}

// Jump-safe: nothing with a destructor lives between the setjmp and the vendor calls.
static bool s_loadDirectoryGuarded(SCAN* s, U32 u32Id)
{
  jmp_buf* pJump = U_CHART_CACHE_pJumpBuffer();
  // A read error during the load returns here a second time with a nonzero value. s->n has not
  // moved since, so the same entry's directory pointer is cleared and no half-read directory stays
  // listed.
  if (setjmp(*pJump)) {
    log_me("[%d]%s: read error in chart %u", __LINE__, __func__, u32Id);
    s->ppDirectories[s->n] = nullptr;
    return false;
  }
  return s_loadDirectory(s, u32Id);
}

// ---- slots

static void s_openCardFile(SCAN* s, U32 u32Slot, const char* pcPath, const char* pcFile, S32* pnTaken)
{
  const char* ext = s_extension(pcFile);
  CHART_FILETYPE eType = CHART_FILETYPE_UNKNOWN;
  UCHAR ucSelect = 0;
  if (!strcasecmp(ext, "NV2") || !strcasecmp(ext, "NV3")) {
    const bool bFish = !strcasecmp(ext, "NV3");
    (bFish ? s_aChartDeviceType[u32Slot].bFishNChip : s_aChartDeviceType[u32Slot].bChart) = TRUE;
    ucSelect = bFish ? 3 : 2;
    eType = CHART_FILETYPE_NV2;
    // A chart file names the card only if no empty root file did and no earlier chart file has.
    if (!s_bNameFound[u32Slot] && !s_acCardName[u32Slot][0]) s_chartName(pcFile, s_acCardName[u32Slot]);
  } else if (!strcasecmp(ext, "BP2")) eType = CHART_FILETYPE_BP2;
  else if (!strcasecmp(ext, "PSG")) eType = CHART_FILETYPE_PSG;
  else if (!strcasecmp(ext, "PP")) eType = CHART_FILETYPE_PP;
  else if (!strcasecmp(ext, "AP")) eType = CHART_FILETYPE_AP;
  else return;
  // Other extensions have already returned, so they use up neither a list entry nor the slot's
  // file allowance.
  const U32 u32Id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, pcPath, eType);
  s_publishName(u32Slot, s_acCardName[u32Slot][0] ? s_acCardName[u32Slot] : nullptr);
  s_clearEntry(s);
  s->pList[s->n].iChartId = (SINT)u32Id;
  s->pList[s->n].ucPlotvaultFileType = ucSelect;
  // These two types have no map directory to load. They are tested before the failed-open case, so
  // they take an entry even with id 0xFFFFFFFF, which is stored as -1.
  if (eType == CHART_FILETYPE_BP2 || eType == CHART_FILETYPE_AP) {
    s->pList[s->n].bDeviceIsRemovable = TRUE;
  } else if (u32Id == 0xFFFFFFFFu) {
    return;  // the entry is reused by the next file
  } else if (s_loadDirectoryGuarded(s, u32Id)) {
    s->pList[s->n].bDeviceIsRemovable = TRUE;
  } else {
    // The entry still advances the index and counts towards the slot's limit.
    s->pList[s->n].iChartId = -1;  // taken all the same
  }
  s->n++;
  (*pnTaken)++;
}

static void s_scanSlot(SCAN* s, U32 u32Slot)
{
  s_aChartDeviceType[u32Slot] = CHART_DEVICE_TYPE{FALSE, FALSE};
  s_bNameFound[u32Slot] = FALSE;
  s_acCardName[u32Slot][0] = 0;
  if (!s_slotPresent(u32Slot)) return;
  // Such a card supplies its own name, and none of its files enter the list.
  if (U_CHART_GENERIC_bIsChartCardValid(u32Slot)) {
    s_publishName(u32Slot, U_CHART_GENERIC_pcChartCardName(u32Slot));
    return;
  }
  char* pcRoot = U_FILE_psCreateDeviceName("mmc", (int)u32Slot);
  s_nameFromRoot(u32Slot, pcRoot);
  char acDir[FS_NAME_MAX];
  snprintf(acDir, sizeof acDir, "%sVAVUDIZIZ/CHARTS/", pcRoot);
  // The root string is owned here; acDir already holds its copy of the text.
  H_MEMORY_vFree(pcRoot);
  KORVEL_DIR* d = FS_OpenDir(acDir);
  if (!d) return;
  S32 nTaken = 0;
  // Both limits are checked before the next file is read. If slot 0 takes 372 entries, slot 1 can
  // take 100, which fills all 472 and leaves the internal charts no room.
  while (s->n < CHART_LIST_ENTRIES && nTaken < CHART_SLOT_FILES) {
    KORVEL_DIRENT* e = FS_ReadDir(d);
    if (!e) break;
    if (e->attr & FS_ATTR_DIRECTORY) continue;
    char acName[FS_NAME_MAX], acPath[PATH_BYTES];
    FS_DirEnt2Name(e, acName);
    snprintf(acPath, sizeof acPath, "%s%s", acDir, acName);
    s_openCardFile(s, u32Slot, acPath, acName, &nTaken);
  }
  FS_CloseDir(d);
}

// The internal files get a jump point of their own: a read error leaves the chart out.
static void s_scanInternal(SCAN* s)
{
  S32 nLoaded = 0;
  for (int i = 0; s_apcInternalCharts[i][0] && nLoaded < CHART_INTERNAL_MAX && s->n < CHART_LIST_ENTRIES; i++) {
    char acPath[PATH_BYTES];
    snprintf(acPath, sizeof acPath, "/usr/korvel/VAVUDIZIZ/CHARTS/%s", s_apcInternalCharts[i]);
    const U32 u32Id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MOVINAND, acPath, CHART_FILETYPE_NV2);
    // A chart that does not open takes no entry, unlike one whose directory fails to load.
    if (u32Id == 0xFFFFFFFFu) continue;
    s_clearEntry(s);
    s->pList[s->n].iChartId = (SINT)u32Id;
    if (s_loadDirectoryGuarded(s, u32Id)) {
      s->pList[s->n].ucPlotvaultFileType = 1;
      // Only loaded charts count towards CHART_INTERNAL_MAX; failed ones still use list space.
      nLoaded++;
    } else {
      s->pList[s->n].iChartId = -1;
    }
    s->n++;
  }
}

// ---- public

S32 T_CHART_READB_nInitCharts(CHARTCONFIG2* pList, MAPDIRECTORY2** ppDirectories)
{
  // Both arrays must have CHART_LIST_ENTRIES elements, as all of them are reset whatever the scan
  // finds.
  SCAN s = {pList, ppDirectories, 0};
  for (int i = 0; i < CHART_LIST_ENTRIES; i++) {
    pList[i] = CHARTCONFIG2{-1, FALSE, 0, ADDRESSBLOCK2{0, 0}};
    ppDirectories[i] = nullptr;
  }
  s_bVavudizizDataFromSdCard = FALSE;
  s_scanSlot(&s, 0);
  s_scanSlot(&s, 1);
  // Has to stand before the internal scan, while the count covers card files alone. Entries with
  // id -1 count too.
  if (s.n > 0) s_bVavudizizDataFromSdCard = TRUE;
  if (s.n < CHART_LIST_ENTRIES) s_scanInternal(&s);
  log_me("[%d]%s: %d chart list entries", __LINE__, __func__, (int)s.n);
  return s.n;
}

BOOLEAN T_CHART_READB_bIsChartCard(U32 u32Device) { return u32Device < 2 ? s_aChartDeviceType[u32Device].bChart : FALSE; }
BOOLEAN T_CHART_READB_bIsFishNChipCard(U32 u32Device)
{
  return u32Device < 2 ? s_aChartDeviceType[u32Device].bFishNChip : FALSE;
}
BOOLEAN T_CHART_READB_bHasVavudizizChartFromSdCard(void) { return s_bVavudizizDataFromSdCard; }

// ---- readers

static CHARTCONTEXT2 s_context(const CHART_CONTEXT* c) { return CHARTCONTEXT2{c->ChartId, c->Address, 5}; }

// The library works on a temporary context, so its advanced address is copied back; successive
// reads then follow on from each other.
void ch_ReadBlock(CHART_CONTEXT* pContext, SINT nBytes, void* pBuffer)
{
  CHARTCONTEXT2 c = s_context(pContext);
  ch2_ReadBlock(pBuffer, nBytes, &c);
  pContext->Address = c.Address;
}

// The cast to the result type lets one 32-bit read serve both the signed and the unsigned reader.
#define FILE_READER(type, name, call)      \
  type name(CHART_CONTEXT* pContext)       \
  {                                        \
    CHARTCONTEXT2 c = s_context(pContext); \
    const type v = (type)call(&c);         \
    pContext->Address = c.Address;         \
    return v;                              \
  }
FILE_READER(SINT, ch_ReadByte, ch2_ReadByte)
FILE_READER(SINT, ch_ReadWord, ch2_ReadWord)
FILE_READER(UINT32, ch_GetChUDblWord, ch2_ReadLong)
FILE_READER(S32, ch_GetChSDblWord, ch2_ReadLong)
#undef FILE_READER

SINT ch_ReadByteCache(const UCHAR** pp) { return (S8)*(*pp)++; }

// Sign-extends: the bytes FE FF give -2.
SINT ch_ReadWordCache(const UCHAR** pp)
{
  const UCHAR* b = *pp;
  *pp += 2;
  return (SINT)(S16)L_BYTES_u16GetLE(b);
}

// The plain little-endian value of the four bytes.
UINT32 ch_GetChUDblWordCache(const UCHAR** pp)
{
  const UCHAR* b = *pp;
  *pp += 4;
  return L_BYTES_u32GetLE(b);
}

S32 ch_GetChSDblWordCache(const UCHAR** pp) { return (S32)ch_GetChUDblWordCache(pp); }

// As an IEEE double, all bits set is a NaN, so a caller cannot detect it by comparing for
// equality.
static double s_allOnes(void)
{
  const U64 u = ~(U64)0;
  double d;
  memcpy(&d, &u, sizeof d);
  return d;
}

// Decodes an IEEE single by hand. Bytes 00 00 20 C0 give u = 0xC0200000: e is 128, d is 1, p is 2,
// the fraction is 0.25, so 2 * 1.25 with the sign bit set yields -2.5.
double ch_ReadFloatCache(const UCHAR** pp)
{
  const U32 u = ch_GetChUDblWordCache(pp);
  const int e = (int)((u >> 23) & 0xFF);
  const int d = e > 127 ? e - 127 : 127 - e;
  // Exponent field 0, meaning zeros and denormals, becomes 0.0 with the sign dropped. Other values
  // this far from 127, infinities and NaNs included, become the all-ones value.
  if (d > 32) return e == 0 ? 0.0 : s_allOnes();
  // Shifting a 32-bit value by 32 is undefined in C++, so that distance is caught here. Accepted
  // exponents thus run from -31 to 31.
  const U32 p = d == 32 ? 0 : (U32)1 << d;
  if (p == 0) return s_allOnes();
  // Below 127 the power of two divides: e = 126 gives p = 2 and a factor of 0.5.
  const double v = (e <= 126 ? 1.0 / p : (double)p) * (1.0 + (u & 0x7FFFFF) * ldexp(1.0, -23));
  return u >> 31 ? -v : v;
}
