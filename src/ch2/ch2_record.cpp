// Chart file records (see gp2chart.h): the registered readers, the record walker, the chart
// signature, the map directory with its map headers, and the port-services directory.
#include <math.h>
#include <string.h>

#include <atomic>

#include "ch2_int.h"
#include "l_utils.h"

// A walk of more records than this ends as not found: a damaged chain may loop through links
// or skips, and no real chart holds this many records in one chain (a map's layers and each
// layer's features are chains of their own). A looping chain ends in about a million records,
// well under a second through the block cache.
static const UINT32 s_ulDefaultWalkBound = 1u << 20;

// Null until ch2_SetReadCallbacks stores a table. The table is held by pointer, not copied, so it
// must outlive every read made through it.
static std::atomic<const CH2_READCALLBACKS*> s_pReaders{nullptr};
static std::atomic<UINT32> s_ulWalkBound{s_ulDefaultWalkBound};
static std::atomic<bool> s_bToldUnregistered{false};

// ---- readers

void ch2_SetReadCallbacks(const CH2_READCALLBACKS* pCallbacks) { s_pReaders.store(pCallbacks); }

// The bound comes by pointer so that null can mean "back to the default" while 0 stays a bound of
// its own, under which FindRecord reads nothing and returns 0.
void ch2_SetWalkBoundForTest(const UINT32* pulBound) { s_ulWalkBound.store(pulBound ? *pulBound : s_ulDefaultWalkBound); }

UINT32 ch2i_WalkBound(void) { return s_ulWalkBound.load(); }

// Stands in for a read of n bytes: the value is 0, but the address still moves on by n, so code
// that counts on a read to advance the context keeps its place.
static SINT s_unregistered(CHARTCONTEXT2* c, UINT32 n)
{
  // exchange gives back the old value, so only the first caller logs, even when several threads
  // get here at once.
  if (!s_bToldUnregistered.exchange(true)) log_me("[%d]%s: no chart readers registered: charts read as absent", __LINE__, __func__);
  c->Address += n;
  return 0;
}

SINT ch2i_Byte(CHARTCONTEXT2* c)
{
  // Loaded once into a local: the null test and the call then use the same table, even if another
  // thread registers a new one in between.
  const CH2_READCALLBACKS* r = s_pReaders.load();
  // The mask drops a sign extended by the callback: a returned -1 reads as 255.
  return r ? r->pfnReadByte(c) & 0xFF : s_unregistered(c, 1);
}

SINT ch2i_Word(CHARTCONTEXT2* c)
{
  const CH2_READCALLBACKS* r = s_pReaders.load();
  return r ? r->pfnReadWord(c) & 0xFFFF : s_unregistered(c, 2);
}

UINT32 ch2i_Long(CHARTCONTEXT2* c)
{
  const CH2_READCALLBACKS* r = s_pReaders.load();
  return r ? r->pfnReadLong(c) : (UINT32)s_unregistered(c, 4);
}

SLONG ch2i_SLong(CHARTCONTEXT2* c) { return (SLONG)ch2i_Long(c); }

// Widths 1 and 2 choose the byte and word readers; any other width reads a long.
UINT32 ch2i_Sized(CHARTCONTEXT2* c, UCHAR ucWidth)
{
  return ucWidth == 1 ? (UINT32)ch2i_Byte(c) : ucWidth == 2 ? (UINT32)ch2i_Word(c) : ch2i_Long(c);
}

// ---- record walker

void SetRecordContext(RECORDCONTEXT2* r, SINT iChartId, UINT32 ulAddress)
{
  // Sets the chart context only. The length and address fields stay unset until
  // GetRecordTypeAndLength reads a header, so NextRecord and the end-of-record tests have no
  // meaning before that.
  r->sChartContext = CHARTCONTEXT2{iChartId, ulAddress, CH2_READ_FILE};
}
void SetRecordPointer(RECORDCONTEXT2* r, UINT32 ulAddress) { r->sChartContext.Address = ulAddress; }
void MoveRecordPointer(RECORDCONTEXT2* r, SINT n) { r->sChartContext.Address += (UINT32)n; }
void ResetRecordPointer(RECORDCONTEXT2* r) { r->sChartContext.Address = 0; }
void SetRecordReadingType(RECORDCONTEXT2* r, SINT iType) { r->sChartContext.ReadingType = iType; }

// Reads a record header and leaves the context at the first byte of the body. In the first word,
// bits 0-5 are the type, bits 6-7 the width of the length field and bit 15 the valid flag. For
// example 0x8045 is a valid record of type 5 with width code 1, so a 2-byte length. With that
// header at 100 and a length of 20, the body starts at 104 and the next record at 124.
UINT16 GetRecordTypeAndLength(RECORDCONTEXT2* r)
{
  r->usRecordType = (UINT16)ch2i_Word(&r->sChartContext);
  const UINT16 w = (r->usRecordType >> 6) & 3;
  r->ucNoOfBytesForLengthsWithinRecord = w == 0 ? 1 : w == 1 ? 2 : 4;
  r->ulRecordLength = ch2i_Sized(&r->sChartContext, r->ucNoOfBytesForLengthsWithinRecord);
  r->ulRecordAddress = r->sChartContext.Address;
  r->ulNextRecordAddress = r->ulRecordAddress + r->ulRecordLength;
  return r->usRecordType & 0x3F;
}

// Jumps by the address worked out from the last header, so it does not matter how much of the
// current body was read.
UINT16 GetNextRecordTypeAndLength(RECORDCONTEXT2* r)
{
  r->sChartContext.Address = r->ulNextRecordAddress;
  return GetRecordTypeAndLength(r);
}

void NextRecord(RECORDCONTEXT2* r) { r->sChartContext.Address = r->ulNextRecordAddress; }

// Walks from the current address and, on success, leaves the context at the body of the record
// found. A deleted record of the wanted type is passed over like any other. A link record holds
// the address where the chain goes on. Returns 0 at the end of the chain or when the walk bound
// runs out.
UINT16 FindRecord(RECORDCONTEXT2* r, UINT16 usType)
{
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    // Kept before the header read moves the address, as the self-link test below needs the
    // record's own start.
    const UINT32 ulAt = r->sChartContext.Address;
    const UINT16 t = GetRecordTypeAndLength(r);
    // Tested before the link case, so a search for CH2_REC_LINK itself stops at the link instead
    // of following it.
    if (t == usType && IsRecordValid(r)) return usType;
    if (t == CH2_REC_LINK) {
      const UINT32 ulLink = ch2i_Long(&r->sChartContext);
      if (ulLink == 0xFFFFFFFFu || ulLink == ulAt) return 0;  // the end, or a link to itself
      r->sChartContext.Address = ulLink;
    } else {
      NextRecord(r);
    }
  }
  return 0;
}

// The length word does not count itself: at 200 with a stored 6, the context ends at 208.
UINT16 SkipBlockWithinRecord(CHARTCONTEXT2* c)
{
  const UINT16 n = (UINT16)ch2i_Word(c);
  c->Address += n;
  return n;
}

// Compares with >=, so a read that ran past the body also counts as the end.
BOOL IsEndOfRecord(const RECORDCONTEXT2* r) { return r->sChartContext.Address >= r->ulNextRecordAddress; }
BOOL NotEndOfRecord(const RECORDCONTEXT2* r) { return r->sChartContext.Address < r->ulNextRecordAddress; }
BOOL IsRecordValid(const RECORDCONTEXT2* r) { return (r->usRecordType & 0x8000) ? TRUE : FALSE; }
BOOL IsRecordDeleted(const RECORDCONTEXT2* r) { return (r->usRecordType & 0x8000) ? FALSE : TRUE; }

// ---- chart presence

ERRORCODE ch2_ChartPresence(SINT iChartId)
{
  // The signature is the long at address 4. It is read anew on each call, which lets callers ask
  // again after a load to learn whether the chart went away meanwhile.
  CHARTCONTEXT2 c = {iChartId, 4, CH2_READ_FILE};
  return ch2i_Long(&c) == (UINT32)CH2_CHART_SIGNATURE ? CH2_SUCCESS : CH2_WARN_CHART_ABSENT;
}

// ---- map directory

// The map directory record from address 0 (the context at its body), or FALSE.
static bool s_findDirectory(RECORDCONTEXT2* r, SINT iChartId)
{
  SetRecordContext(r, iChartId, 0);
  return FindRecord(r, CH2_REC_MAP_DIRECTORY) != 0;
}

ERRORCODE ch2_GetMapDirectoryCount(const CHARTCONFIG2* pConfig, SINT* piCount)
{
  *piCount = 0;
  const ERRORCODE e = ch2_ChartPresence(pConfig->iChartId);
  if (e != CH2_SUCCESS) return e;
  RECORDCONTEXT2 r;
  // The directory body is a plain array of 4-byte map addresses, so a length of 12 means three
  // maps. On either failure the count stays 0.
  if (!s_findDirectory(&r, pConfig->iChartId)) return CH2_ERR_NO_MAP_DIRECTORY;
  *piCount = (SINT)(r.ulRecordLength >> 2);
  return CH2_SUCCESS;
}

ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* d)
{
  // iMaxMaps and sMapHeader describe the caller's array and are kept. With a null array only the
  // count is reset.
  d->iNumOfMaps = 0;
  for (SINT i = 0; d->sMapHeader && i < d->iMaxMaps; i++) {
    MAPHEADER2* h = &d->sMapHeader[i];
    h->iChartDeviceId = h->iMapId = h->iMaxScale = 0;
    h->slLeftInMercatorMeters = h->slBottomInMercatorMeters = h->slRightInMercatorMeters = h->slTopInMercatorMeters = 0;
    h->slResolutionX = h->slResolutionY = 0;
    h->slRangeUpper = h->slRangeLower = 0;
    h->ulAddressOfSpatialDataRecordForMap = h->ulAddrOfTheFirstMapLayerRec = 0;
    h->fMaxField = h->fMinField = 0.0;
    h->sEnvLim = LIMITS2{0, 0};
  }
  return CH2_SUCCESS;
}

// Appends after the maps already in d, so the directories of several charts can share one array.
// An unaccepted header ends the load, and the maps before it stay counted.
static ERRORCODE s_loadMaps(const CHARTCONFIG2* pConfig, MAPDIRECTORY2* d, RECORDCONTEXT2* pDir)
{
  const UINT32 nMaps = pDir->ulRecordLength >> 2;
  // Tested before the room in the array, so a chart without maps succeeds even when the array is
  // full.
  if (nMaps == 0) return CH2_SUCCESS;
  if (d->iNumOfMaps >= d->iMaxMaps) return CH2_WARN_DIRECTORY_FULL;
  for (UINT32 i = 0; i < nMaps; i++) {
    if (d->iNumOfMaps >= d->iMaxMaps) return CH2_WARN_DIRECTORY_FULL;
    // Each entry gets its own context, placed from the directory body: with the body at 104, entry
    // 2 is read at 112. Reading a header therefore cannot disturb the walk over the entries.
    CHARTCONTEXT2 c = {pConfig->iChartId, pDir->ulRecordAddress + 4 * i, CH2_READ_FILE};
    RECORDCONTEXT2 h;
    SetRecordContext(&h, pConfig->iChartId, ch2i_Long(&c));
    // The map id is the index within this chart's directory, not the slot in d: the first map of a
    // chart loaded after five others has id 0 in slot 5.
    const ERRORCODE e = ch2_ReadMapHeader(&h, (SINT)i, &pConfig->sAddressBlock, &d->sMapHeader[d->iNumOfMaps]);
    if (!ch2_bAccepted(e)) return e;
    d->iNumOfMaps++;
  }
  return CH2_SUCCESS;
}

ERRORCODE ch2_LoadMapDirectory(const CHARTCONFIG2* pConfig, MAPDIRECTORY2* d, SINT* piCount)
{
  ERRORCODE e = ch2_ChartPresence(pConfig->iChartId);
  if (e != CH2_SUCCESS) return e;
  RECORDCONTEXT2 r;
  if (!s_findDirectory(&r, pConfig->iChartId)) return CH2_ERR_NO_MAP_DIRECTORY;
  e = s_loadMaps(pConfig, d, &r);
  // The total in the directory, including maps from earlier loads. It is also given when the load
  // stopped early.
  if (piCount) *piCount = d->iNumOfMaps;
  // A chart that vanished during the load may have given meaningless values, so its absence takes
  // precedence over the load's own result.
  return ch2_ChartPresence(pConfig->iChartId) == CH2_WARN_CHART_ABSENT ? CH2_WARN_CHART_ABSENT : e;
}

// ---- map headers

static void s_readHeaderBody(CHARTCONTEXT2* c, MAPHEADER2* h)
{
  // The order of these reads is the stored layout, 52 bytes in all. Each read starts where the
  // last one ended, so moving one shifts every field after it.
  h->usMapCode = (UINT16)ch2i_Word(c);
  h->usMapType = (SINT16)ch2i_Word(c);
  h->slLeftInMercatorMeters = ch2i_SLong(c);
  h->slBottomInMercatorMeters = ch2i_SLong(c);
  h->slRightInMercatorMeters = ch2i_SLong(c);
  h->slTopInMercatorMeters = ch2i_SLong(c);
  h->usMapTitle = (UINT16)ch2i_Word(c);
  h->usMapNotes = (UINT16)ch2i_Word(c);
  h->slResolutionX = ch2i_SLong(c);
  h->slResolutionY = ch2i_SLong(c);
  h->usIntendedUsage = (UINT16)ch2i_Word(c);
  h->usUsageLimitations = (UINT16)ch2i_Word(c);
  h->slRangeUpper = ch2i_SLong(c);
  h->slRangeLower = ch2i_SLong(c);
  h->ulAddressOfSpatialDataRecordForMap = ch2i_Long(c);
  h->ulAddrOfTheFirstMapLayerRec = ch2i_Long(c);
}

// Widened before the sign changes, because the negative of the least 32-bit value does not fit 32
// bits.
static S64 s_abs(SLONG v) { return v < 0 ? -(S64)v : (S64)v; }

static bool s_outOfRange(const MAPHEADER2* h)
{
  return s_abs(h->slLeftInMercatorMeters) > CH2_MAX_EASTING || s_abs(h->slRightInMercatorMeters) > CH2_MAX_EASTING ||
         s_abs(h->slBottomInMercatorMeters) > CH2_MAX_NORTHING + 1 || s_abs(h->slTopInMercatorMeters) > CH2_MAX_NORTHING + 1;
}

// A stored resolution of 0 or less, or one whose absolute pixels do not fit 32 bits, loads as out
// of range: the zoom and conversions divide by it and shift by the scale it gives.
static bool s_resolutionOk(SLONG slStored) { return slStored > 0 && slStored <= INT32_MAX / 16384; }

// Expects r at the start of a header. An address within the block, both ends included, is read
// from the block and rebased: with ulEBSA 5000, address 5600 becomes 600. A header with values out
// of range still returns success, with iMaxScale 0, so the map keeps its place in the directory.
ERRORCODE ch2_ReadMapHeader(RECORDCONTEXT2* r, SINT iMapId, const ADDRESSBLOCK2* pBlock, MAPHEADER2* h)
{
  const UINT32 a = r->sChartContext.Address;
  if (pBlock && pBlock->ulEBSA <= a && a <= pBlock->ulEBEA) {
    r->sChartContext.ReadingType = CH2_READ_ADDRESS_BLOCK;
    r->sChartContext.Address = a - pBlock->ulEBSA;
  } else {
    r->sChartContext.ReadingType = CH2_READ_FILE;
  }
  if (GetRecordTypeAndLength(r) != CH2_REC_MAP_HEADER) return CH2_ERR_NOT_MAP_HEADER;
  h->iChartDeviceId = r->sChartContext.ChartId;
  h->iMapId = iMapId;
  h->iMaxScale = 0;
  s_readHeaderBody(&r->sChartContext, h);
  // Set before the range checks, so that a header which returns early still has its limits and
  // default field sizes.
  h->sEnvLim = LIMITS2{CH2_MAX_SCALE_ENV, CH2_MAX_OVZ};
  h->fMaxField = 6.0;
  h->fMinField = -14.0;
  // Must be judged on the stored values, before the multiplication below. The largest that passes
  // is 131071, which gives 2147467264.
  const bool bResOk = s_resolutionOk(h->slResolutionX) && s_resolutionOk(h->slResolutionY);
  h->slResolutionX = (SLONG)((S64)h->slResolutionX * 16384);  // wraps only when out of range
  h->slResolutionY = (SLONG)((S64)h->slResolutionY * 16384);
  if (s_outOfRange(h) || !bResOk) return CH2_SUCCESS;
  // Base-2 logarithm of the resolution over 512, rounded down. A stored 1 becomes 16384, then 32,
  // so scale 5. The factor lies a hair above 1/ln 2, which keeps an exact power of two from
  // rounding down to the scale below.
  h->iMaxScale = (SINT)floor(log(h->slResolutionY / 512.0) * 1.4426950420544162 + 2.220446049250313e-16);
  // The map's height divided by the ratio of the Y to the X resolution. With bottom 1000, top 5000
  // and Y twice X, the span is 2000 and the upper northing used is 3000.
  const double span = (double)(h->slTopInMercatorMeters - h->slBottomInMercatorMeters) /
                      ((double)h->slResolutionY / (double)h->slResolutionX);
  const double top = (double)h->slBottomInMercatorMeters + trunc(span);
  // a span that ends off the Mercator northings is out of range, as ch2_CalcField would find it,
  // and never taken as an integer
  if (!(fabs(top) <= (double)CH2_MAX_NORTHING)) {
    h->fMaxField = 0.0;
    return CH2_SUCCESS;
  }
  const SLONG y2 = (SLONG)top;
  // Equal levels give the whole distance as the largest field; the second call, down to level 0,
  // divides it by 2 to the power iMaxScale. If the first call fails, fMaxField is 0 and fMinField
  // keeps its default.
  if (ch2_CalcField(h->slBottomInMercatorMeters, y2, h->iMaxScale, h->iMaxScale, &h->fMaxField) == CH2_SUCCESS)
    ch2_CalcField(h->slBottomInMercatorMeters, y2, h->iMaxScale, 0, &h->fMinField);
  return CH2_SUCCESS;
}

static double s_latitude(SLONG y)
{
  // Inverse Mercator in radians, with the tangent then stretched by a fixed factor. Northing 0
  // gives twice atan(1) less a quarter turn, so about 0.
  return atan(tan(2.0 * atan(exp(y * 1.5677942451917318e-07)) - 1.570796327) * 1.0067642927);
}

// The north-south distance between two northings, in either order, divided by 2 to the power
// iLevel1 - iLevel2: levels 5 and 3 give a quarter of it. The difference is held within -64 to 64.
// A northing out of range gives 0 and an error.
ERRORCODE ch2_CalcField(SLONG y1, SLONG y2, SINT iLevel1, SINT iLevel2, FLOAT* pfField)
{
  if (s_abs(y1) > CH2_MAX_NORTHING || s_abs(y2) > CH2_MAX_NORTHING) {
    *pfField = 0.0;
    return CH2_ERR_LATITUDE_RANGE;
  }
  const double d = fabs(s_latitude(y2) * 57.29577951308 - s_latitude(y1) * 57.29577951308) * 111136.2;
  *pfField = (float)ldexp(d, -(iLevel1 - iLevel2 < 64 ? (iLevel1 - iLevel2 > -64 ? iLevel1 - iLevel2 : -64) : 64));
  return CH2_SUCCESS;
}

ERRORCODE ch2_SetMapHeader(MAPCONTEXT2* m, const MAPHEADER2* h)
{
  memcpy(&m->sMapHeader, h, sizeof *h);
  return CH2_SUCCESS;
}

ERRORCODE ch2_GetMapHeader(const MAPCONTEXT2* m, MAPHEADER2* h)
{
  memcpy(h, &m->sMapHeader, sizeof *h);
  return CH2_SUCCESS;
}

ERRORCODE ch2_ClearMapHeader(MAPCONTEXT2* m)
{
  m->sMapHeader = MAPHEADER2{};
  // -1 marks a context that holds no map, since 0 is the id of a chart's first map.
  m->sMapHeader.iChartDeviceId = m->sMapHeader.iMapId = -1;
  m->usNumberOfLayers = m->usCurrentLayerNumber = 0;
  return CH2_SUCCESS;
}

// ---- port-services directory

ERRORCODE ch2_LoadBluePagesDirectory(SINT iChartId, BLUEPAGESCONTEXT2* p)
{
  ERRORCODE e = ch2_ChartPresence(iChartId);
  if (e != CH2_SUCCESS) return e;
  // With this value a ch2_GetBluePagesAddress call without bFirst ends at once: the sum taken
  // there in 64 bits lies past every 32-bit end address, where a 32-bit sum would wrap to 3.
  p->ulNextAddress = 0xFFFFFFFFu;
  RECORDCONTEXT2 r;
  SetRecordContext(&r, iChartId, 0);
  if (!FindRecord(&r, CH2_REC_PORT_DIRECTORY)) {
    p->iChartId = -1;
    p->ulBeginAddress = p->ulEndAddress = 0xFFFFFFFFu;
    return CH2_WARN_NO_PORT_DIRECTORY;
  }
  p->iChartId = iChartId;
  p->ulBeginAddress = r.ulRecordAddress;
  p->ulEndAddress = r.ulNextRecordAddress;
  e = ch2_ChartPresence(iChartId);
  return e != CH2_SUCCESS ? e : CH2_SUCCESS;
}

// Hands out one 4-byte entry a call; bFirst restarts at the first. With a body from 100 to 110,
// the entries at 100 and 104 are given and the one at 108 is not, as it would end at 112. On every
// failure the address given is 0xFFFFFFFF.
ERRORCODE ch2_GetBluePagesAddress(BLUEPAGESCONTEXT2* p, UINT32* pulAddress, BOOL bFirst)
{
  *pulAddress = 0xFFFFFFFFu;
  if (p->iChartId == -1) return CH2_WARN_NO_PORT_DIRECTORY;
  if (bFirst) p->ulNextAddress = p->ulBeginAddress;
  // an entry that would end past the body ends the walk as well: it never reads beyond its record
  if ((U64)p->ulNextAddress + 4 > p->ulEndAddress) return CH2_WARN_NO_MORE_PORT_BLOCKS;
  // Checked before the position moves, so a walk broken off by an absent chart can go on at the
  // same entry.
  const ERRORCODE e = ch2_ChartPresence(p->iChartId);
  if (e != CH2_SUCCESS) return e;
  CHARTCONTEXT2 c = {p->iChartId, p->ulNextAddress, CH2_READ_FILE};
  *pulAddress = ch2i_Long(&c);
  p->ulNextAddress += 4;
  return CH2_SUCCESS;
}
