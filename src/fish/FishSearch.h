// The fish-search engine: the one lake loaded for fish search (unpacked from a hot-spot card's
// package into internal storage and taken up from there, also at start without the card), its
// search conditions, the species and advanced searches over its cells and their result, one bit
// per cell. A load or a search runs to its end in the caller's task and holds the engine lock;
// readers of the result from other tasks take the same lock (lock()); the status and progress
// members are atomic and read without it.
#pragma once

#include <stdio.h>

#include <atomic>
#include <mutex>

#include "FishRecords.h"
#include "FishSearchTypes.h"
#include "ReadGridFile.h"
#include "l_types.h"

enum {
  VUSK_MAX_COLUMNS = 8192,
  VUSK_MAX_ROWS = 10240,
  VUSK_RESULT_BYTES = VUSK_MAX_COLUMNS / 8 * VUSK_MAX_ROWS,
  VUSK_MAX_COPY = 10485760,
  VUSK_PREVIEW_RAW_BYTES = 786432,
  VUSK_PREVIEW_PIXELS = 262144,
  VUSK_LAKEINFO_SIZE = 144,
  VUSK_NAME_SIZE = 128,
};

class CFishSearch {
 public:
  typedef CVuskCellRecord CVuskData;

  // The first 12 bytes of a package's "data.qw".
  struct COutputHeader {
    U32 compress_filesize;
    U32 uncompress_filesize;
    S16 width;
    S16 height;
  };

  // "lakeinfo.txt": 144 bytes, little-endian.
  typedef struct singleLakeInfo {
    S32 s32Width;
    S32 s32Height;
    S32 s32TotalPoints;
    char cLakeName[VUSK_NAME_SIZE];
    S32 s32MaxDepth;
  } S_SingleLakeInfo;

  struct BITMAPFILEHEADER {
    U16 bfType;
    U32 bfSize;
    U16 bfReserved1, bfReserved2;
    U32 bfOffBits;
  };
  struct BITMAPINFO {
    U32 biSize;
    S32 biWidth, biHeight;
    U16 biPlanes, biBitCount;
    U32 biCompression, biSizeImage;
    S32 biXPelsPerMeter, biYPelsPerMeter;
    U32 biClrUsed, biClrImportant;
  };

  // The single instance, made on first use; it lives until the process ends.
  static CFishSearch* instance();
  // Tests make engines of their own (a restart of the unit is a new engine over the same store).
  CFishSearch();
  ~CFishSearch() = default;
  CFishSearch(const CFishSearch&) = delete;
  CFishSearch& operator=(const CFishSearch&) = delete;

  // The engine lock: held by loads and searches, taken by readers of the result bitmap.
  std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock<std::recursive_mutex>(m_lock); }

  // ---- Loading (card lakes path and working directory are board paths) ----
  // TRUE when the package was unpacked into the working directory; the take-up that follows
  // may still fail (bIsLakeLoaded tells).
  bool bLoadLake(const char* cardLakesPath, const char* lakeDirectory, const char* displayName);
  // Takes the lake of the working directory up into the engine.
  void vLoadLakeFromInternal();
  // 0 on success, else a zlib code (-1 read or write error, -3 bad, truncated or oversized data).
  // Output stops at maxOutput bytes.
  int s32DecodeLakeFile(FILE* source, FILE* destination, U64 maxOutput);
  bool bParseXmlFile(const char* realPath);
  // The condition parser over bytes in memory.
  void vParseFishSearchInfoMemory(const char* bytes, int size);
  bool bLoadBmpFile(const char* realPath);
  // The preview reader over bytes in memory.
  bool bLoadBmpMemory(const U8* bytes, size_t size);
  bool bGetPreViewIcon(int* width, int* height, unsigned char** pixels);

  // ---- Searches: TRUE / the match count; both add to the current result ----
  bool bSearchSpieces(const FISH_INFO_SPECIES_SEARCH_INFO* info);
  bool bSearchSpieces();  // the built-in test rows
  S32 s32AdvancedSearch(const CAdvancedSearchData* criteria);
  void vSetupAdvancedSearch(const CAdvancedSearchData* criteria);
  bool bCheckDepth(const CAdvancedSearchData* criteria, const CVuskData* cell) const;
  bool bCheckSunExposure(const CAdvancedSearchData* criteria, const CVuskData* cell) const;
  bool bCheckProximity(const CAdvancedSearchData* criteria, const CVuskData* cell) const;
  bool bChekPlanProof(const CAdvancedSearchData* criteria, const CVuskData* cell) const;
  // One row of a species search against a cell.
  static bool bRowPasses(const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& row, const CVuskData& cell);

  // ---- Result and state ----
  void vInitLakeData();
  void vClearSearchResult();
  void vClearSearchStatusKeepResult();
  // 1 when the cell's bit was newly set; 0 when set already or outside the bitmap.
  int s32WriteMatchPixel(int column, int row);
  bool bIsCellMarked(int column, int row) const;
  bool bHasSearchResult() const { return m_s32MatchCount.load() != 0; }
  bool bIsLakeLoaded() const { return m_bLakeLoaded.load(); }
  S32 s32GetMaxDepth() const { return m_s32MaxDepth.load(); }
  U32 u32GetTotalPoints() const { return m_u32TotalPoints.load(); }
  S32 s32GetMatchingCount() const { return m_s32MatchCount.load(); }
  S32 s32GetCellSize() const { return m_s32CellSize; }
  S32 s32GetUtmZone() const { return m_s32UtmZone; }
  int s32GetSequenceNo() const { return m_s32VuskSearchSeqNo.load(); }
  VUSK_FISH_SEARCH_INFO* pGetSearchCondition() { return &m_sFishSearchInfo; }
  bool bCheckSequenceNo(int sequenceNo) const;
  bool bGetLakeBoundary(double* left, double* bottom, double* right, double* top);
  bool bGetLakeBoundaryinUTM(double* left, double* bottom, double* right, double* top);
  void vGetUtmPosition(double latitude, double longitude, double* easting, double* northing) const;
  bool bHasFishInBoundary(double left, double bottom, double right, double top, double* longitude, double* latitude);
  // name: 128 bytes.
  void vGetVuskStatus(char* name, BOOLEAN* loaded, U32* loadingTime, U32* loadingPercentage, BOOLEAN* bIsSearching,
                      U32* searchTime, U32* searchPercentage, S32* resultCount);
  U32 u32GetWidth() const { return m_u32Width; }
  U32 u32GetHeight() const { return m_u32Height; }
  const S_SingleLakeInfo& sGetLakeInfo() const { return m_singleLakeInfo; }

  // ---- Working directory ----
  void vCopyFile(const char* sourcePath, const char* targetPath, const char* fileName);
  void vCreateLakeDirectory();
  void vDeleteOldLakeDirectory();
  void vWriteLakeInfo();
  bool bReadLakeInfo();
  static bool bIfFileExist(const char* realPath);
  static const char* const pcLakePathOnUnit;

 private:
  // Zeroes n bytes and gives the whole pages among them back to the system (zero pages take
  // their place when next touched): a buffer holds memory only while it holds something.
  static void vZeroReleasing(void* p, size_t n);
  void vResetLoadState();
  void vSetCornersFromGrid(const CReadGridFile::Lake_Data& grid);
  bool bUnpackPackage(const char* cardLakesPath, const char* lakeDirectory);
  bool bTakeUpFromInternal();
  void vStartSearch();
  void vFinishSearch(U32 startMs);
  void vSetName(const char* name);
  // The walk shared by both searches; test: the cell passes.
  template <typename Test>
  bool bWalkCells(U32 startMs, Test test);
  void vParseSpecies(void* doc, void* node);
  void vParseTimeofDay(void* doc, void* node);
  void vParseCondition(void* doc, void* node, const char* conditionName);
  void vParseSearchCondition(void* doc, void* node);
  void vParseSearchAdjustCondition(void* doc, void* node, const char* conditionName);
  void vAddSpeciesName(const char* name);
  void vAddSeasonName(const char* name);
  void vAddTimeofDayName(const char* name);
  void vAddRegularCondition(const FISH_INFO_SPECIES_SINGLE_SEARCH_INFO& row);
  void vAddOtherConditionMsg(const char* name, int changeInDepth);
  FISH_INFO_TIME_OF_DAY* pCurrentTimeOfDay();
  bool bConvertPreview(const U8* raw, int rows, size_t stride);

  std::recursive_mutex m_lock;
  std::mutex m_nameLock;  // the display name, copied by status queries during a load
  std::atomic<S32> m_s32MaxDepth{0};
  std::atomic<U32> m_u32TotalPoints{0};
  std::atomic<S32> m_s32MatchCount{0};
  std::atomic<int> m_s32VuskSearchSeqNo{0};
  double m_dUtmLeftBottomX = 0, m_dUtmLeftBottomY = 0, m_dUtmRightTopX = 0, m_dUtmRightTopY = 0;
  double m_dLeftBottomLat = 0, m_dLeftBottomLong = 0, m_dRightTopLat = 0, m_dRightTopLong = 0;
  S32 m_s32CellSize = 0;
  bool m_bUtmProjection = false;
  S32 m_s32UtmZone = 0;
  CReadGridFile::DATUM_PLANE m_eDatum = CReadGridFile::UNKNOWN;
  U32 m_u32Width = 0, m_u32Height = 0;
  std::atomic<bool> m_bLakeLoaded{false};
  std::atomic<bool> m_bLakeSearchFinished{false};
  bool m_bAspect[16] = {}, m_bSlope[16] = {}, m_bProximity[16] = {}, m_bRegion[16] = {}, m_bPlan[16] = {},
       m_bProof[16] = {};
  VUSK_FISH_SEARCH_INFO m_sFishSearchInfo = {};
  char m_pcCurrentLakePathName[VUSK_NAME_SIZE] = {};
  char m_pcCurrentLakeName[VUSK_NAME_SIZE] = {};
  std::atomic<int> m_LoadingTimeinMs{0};
  U32 m_LoadingTimeStartinMs = 0;
  std::atomic<int> m_SearchTimeinMs{0};
  std::atomic<int> m_LoadingPercentage{0};
  std::atomic<int> m_SearchPercentage{0};
  S_SingleLakeInfo m_singleLakeInfo = {};
  BITMAPFILEHEADER m_bmpFileHeader = {};
  BITMAPINFO m_bmpFileInfo = {};
  unsigned char* m_pData;
  int m_bitmapWidth = 0, m_bitmapHeight = 0;
  int m_bitPerPixel = 0, m_bytePerPixel = 0;
  unsigned char m_cPalette[256][4] = {};
  std::atomic<bool> m_bPreviewBitmapLoaded{false};
  U64 m_u64CompressedSize = 0;  // progress base of the decoder

  // The engine's fixed buffers (the result bitmap doubles as the scratch buffer of a load).
  unsigned char VuskResult[VUSK_MAX_COLUMNS / 8][VUSK_MAX_ROWS];
  unsigned char bitmapBuffer32[VUSK_PREVIEW_PIXELS * 4];
  unsigned char bitmapBuffer24[VUSK_PREVIEW_RAW_BYTES];
  unsigned char in[16384];
  unsigned char out[16384];
};

// TRUE for the placeholder species "Walleye1" to "Walleye15" (any case).
bool bCheckInvalidSpecies(const char* name);
