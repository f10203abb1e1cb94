// The fish-search engine's instance, state and result bitmap (see the header).
#include "FishSearch.h"

#include <string.h>
#include "l_mem.h"
#include "u_utm.h"

// Keeps the state of the one loaded lake and a bitmap with one bit for each grid cell that passed
// a search. s32WriteMatchPixel sets the bits, bIsCellMarked reads them, and bHasFishInBoundary
// turns a marked cell back into a position. The corner and boundary queries take the engine lock,
// while vGetVuskStatus reads atomics and needs just the name mutex, so it does not wait for a
// running load. vClearSearchResult also raises the sequence number, against which bCheckSequenceNo
// compares a caller's number.
const char* const CFishSearch::pcLakePathOnUnit = "/usr/korvel/qwresult";

CFishSearch* CFishSearch::instance()
{
  static CFishSearch* s_instance = new CFishSearch();
  return s_instance;
}

// The engine lives in private anonymous memory (the heap, or zero-initialised data past its
// first page), whose pages given back read as zero.
void CFishSearch::vZeroReleasing(void* p, size_t n)
{
  U8 *from = (U8*)p, *to = from + n;
  const MEM_PAGES given = L_MEM_ReleasePages(from, to, nullptr);
  // An empty range means no whole page was given back, so the buffer is zeroed by hand.
  if (given.pu8From == given.pu8To) {
    memset(p, 0, n);
    return;
  }
  // Only whole pages were given back, so the partial pages at both ends still need zeroing. With
  // 4096-byte pages and a buffer from 100 to 10000, pages 4096 to 8191 are released and 100 to
  // 4095 and 8192 to 9999 are cleared here.
  memset(from, 0, (size_t)(given.pu8From - from));
  memset(given.pu8To, 0, (size_t)(to - given.pu8To));
}

// Without a lake the result bitmap, the preview and the species tables (21 MB) hold nothing.
CFishSearch::CFishSearch() : m_pData(bitmapBuffer32)
{
  // VuskResult and bitmapBuffer32 have no initialisers, so these calls also give them their
  // starting zeros.
  vZeroReleasing(VuskResult, sizeof VuskResult);
  vZeroReleasing(bitmapBuffer32, sizeof bitmapBuffer32);
  vZeroReleasing(&m_sFishSearchInfo, sizeof m_sFishSearchInfo);
}

void CFishSearch::vSetName(const char* name)
{
  std::lock_guard<std::mutex> guard(m_nameLock);
  snprintf(m_pcCurrentLakeName, sizeof m_pcCurrentLakeName, "%s", name ? name : "");
}

void CFishSearch::vInitLakeData()
{
  // Takes no lock itself; loads reach it through vResetLoadState with the engine lock held. The
  // sequence number, the search conditions and the preview pixels keep their values.
  m_dUtmLeftBottomX = m_dUtmLeftBottomY = m_dUtmRightTopX = m_dUtmRightTopY = 0;
  m_dLeftBottomLat = m_dLeftBottomLong = m_dRightTopLat = m_dRightTopLong = 0;
  m_u32Width = m_u32Height = 0;
  m_s32CellSize = 0, m_s32UtmZone = 0, m_bUtmProjection = false;
  m_bLakeLoaded = false, m_bLakeSearchFinished = false;
  m_s32MatchCount = 0, m_u32TotalPoints = 0, m_s32MaxDepth = 0;
  m_LoadingTimeinMs = 0, m_SearchTimeinMs = 0, m_LoadingPercentage = 0, m_SearchPercentage = 0;
  m_bPreviewBitmapLoaded = false;
  m_pcCurrentLakePathName[0] = 0;
  vSetName("");
  vZeroReleasing(VuskResult, sizeof VuskResult);
}

void CFishSearch::vClearSearchStatusKeepResult()
{
  m_bLakeSearchFinished = false;
  m_s32VuskSearchSeqNo++;
  m_SearchTimeinMs = 0, m_SearchPercentage = 0;
}

void CFishSearch::vClearSearchResult()
{
  auto guard = lock();
  vZeroReleasing(VuskResult, sizeof VuskResult);
  m_s32MatchCount = 0;
  vClearSearchStatusKeepResult();
}

int CFishSearch::s32WriteMatchPixel(int column, int row)
{
  if (column < 0 || row < 0 || column >= VUSK_MAX_COLUMNS || row >= VUSK_MAX_ROWS) return 0;
  unsigned char& cell = VuskResult[column / 8][row];
  // The leftmost of eight columns is the highest bit: column 10, row 5 is byte [1][5], bit 7 - 2 =
  // 5, mask 0x20.
  const unsigned char bit = (unsigned char)(1u << (7 - column % 8));
  // A cell that passes twice returns 0 the second time, so a sum of the results counts distinct
  // cells.
  if (cell & bit) return 0;
  cell |= bit;
  return 1;
}

bool CFishSearch::bIsCellMarked(int column, int row) const
{
  if (column < 0 || row < 0 || column >= VUSK_MAX_COLUMNS || row >= VUSK_MAX_ROWS) return false;
  return (VuskResult[column / 8][row] >> (7 - column % 8)) & 1;
}

bool CFishSearch::bCheckSequenceNo(int sequenceNo) const
{
  // Loaded once, so both comparisons see the same number. With a finished search at 5, a caller
  // holding 4 gets true and one holding 5 gets false.
  const int current = m_s32VuskSearchSeqNo.load();
  return m_bLakeSearchFinished.load() && current != 0 && current != sequenceNo;
}

bool CFishSearch::bGetLakeBoundary(double* left, double* bottom, double* right, double* top)
{
  auto guard = lock();
  if (!m_bLakeLoaded || !m_bLakeSearchFinished) return false;
  *left = m_dLeftBottomLong, *bottom = m_dLeftBottomLat, *right = m_dRightTopLong, *top = m_dRightTopLat;
  return true;
}

bool CFishSearch::bGetLakeBoundaryinUTM(double* left, double* bottom, double* right, double* top)
{
  auto guard = lock();
  if (!m_bLakeLoaded || !m_bLakeSearchFinished) return false;
  *left = m_dUtmLeftBottomX, *bottom = m_dUtmLeftBottomY, *right = m_dUtmRightTopX, *top = m_dUtmRightTopY;
  return true;
}

void CFishSearch::vGetUtmPosition(double latitude, double longitude, double* easting, double* northing) const
{
  ConvertLatLontoUtmDouble(latitude, longitude, m_s32UtmZone, easting, northing);
}

bool CFishSearch::bHasFishInBoundary(double left, double bottom, double right, double top, double* longitude,
                                     double* latitude)
{
  auto guard = lock();
  const int s = m_s32CellSize;
  if (s <= 0) return false;
  for (double y = (int)bottom; y < top; y += s) {
    // If the first x is already past the right edge, every row would be empty, so the scan ends at
    // once.
    if (!(right > (int)left)) break;
    for (double x = (int)left; x < right; x += s) {
      // Stepping by one cell size samples one point per cell; with 10-unit cells, a point 57 east
      // of the left edge is column 5.
      int row = (int)((y - m_dUtmLeftBottomY) / s), column = (int)((x - m_dUtmLeftBottomX) / s);
      if (row < 0) row = 0;
      if (column < 0) column = 0;
      if (bIsCellMarked(column, row)) {
        ConvertUTMtoLatLonDouble(x, y, latitude, longitude, m_s32UtmZone);
        return true;
      }
    }
  }
  return false;
}

void CFishSearch::vGetVuskStatus(char* name, BOOLEAN* loaded, U32* loadingTime, U32* loadingPercentage,
                                 BOOLEAN* bIsSearching, U32* searchTime, U32* searchPercentage, S32* resultCount)
{
  if (name) {
    std::lock_guard<std::mutex> guard(m_nameLock);
    memcpy(name, m_pcCurrentLakeName, VUSK_NAME_SIZE);
  }
  // Each output may be null. The values are read one after another, so during a load they can
  // belong to slightly different moments.
  if (loaded) *loaded = m_bLakeLoaded ? TRUE : FALSE;
  if (loadingTime) *loadingTime = (U32)m_LoadingTimeinMs.load();
  if (loadingPercentage) *loadingPercentage = (U32)m_LoadingPercentage.load();
  if (bIsSearching) *bIsSearching = m_bLakeSearchFinished ? TRUE : FALSE;
  if (searchTime) *searchTime = (U32)m_SearchTimeinMs.load();
  if (searchPercentage) *searchPercentage = (U32)m_SearchPercentage.load();
  if (resultCount) *resultCount = m_s32MatchCount.load();
}
