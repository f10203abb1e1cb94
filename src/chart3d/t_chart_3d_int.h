// Inside the 3-D chart view: the task's records shared by its parts (the task and camera, the
// chart directory, the texture cache and rendering pass, the projection services), and the
// operations the parts call of one another. Tests drive the parts through the same calls.
#pragma once

#include <atomic>

#include "DamFixed.h"
#include "l_timer.h"
#include "t_chart_3d.h"

enum {
  CHART3D_WIDTH = 800,
  CHART3D_HEIGHT = 480,
  CHART3D_FRAME_TILES = 128,       // tiles of one frame's drawing order
  CHART3D_MAX_CHARTS = 64,         // data sets in the directory
  CHART3D_DATASET_TILES = 16384,   // rows of the open data set's tile table
  CHART3D_CACHE_SLOTS = 128,
  CHART3D_TEXTURE_SIDE = 512,      // texels of a tile texture's side
  CHART3D_NAME_BYTES = 127,        // a card path
  CHART3D_DATA_PATH_BYTES = 260,
  CHART3D_STACK = 4,               // view records on the view stack, the base one included
};
constexpr S32 CHART3D_WORLD_WIDTH = 40076600, CHART3D_WORLD_HALF = 20038300;
constexpr S32 CHART3D_PITCH = 245396;  // 23 degrees down
constexpr U32 CHART3D_FRAME_TICKS = 1000, CHART3D_CURSOR_TICKS = 2000;

// A Mercator x difference into one world width about 0.
S32 T_CHART_3D_s32Wrap(S64 v);

// ---- Chart directory ----
typedef struct {
  BOX_BOUNDS sChartBounds;  // chart metres
  POINT ptOrigin;           // filled when the data set is opened
  char* filename;           // full path, owned
  int nDevice;              // card slot
} CHART_3D_DIR_ENTRY;

void T_CHART_3D_vSetup3dCharts(void);
CHART_3D_DIR_ENTRY* T_CHART_3D_pGetCurrentChart(NAV_VIEW_INFO* pNVI);
BOOLEAN T_CHART_3D_bLoadDataset(CHART_3D_DIR_ENTRY* pChart);
void T_CHART_3D_vLoadDatasetTileExtents(CHART_3D_DIR_ENTRY* pChart);
void T_CHART_3D_vClearDatasetTileExtents(void);
// The data set and texture links closed, the tile table emptied, the cache emptied, no current chart.
void T_CHART_3D_vCloseCurrentChart(void);
U32 T_CHART_3D_u32Num3dCharts(void);
const CHART_3D_DIR_ENTRY* T_CHART_3D_pDirEntry(U32 u32Index);
const CHART_3D_DIR_ENTRY* T_CHART_3D_pCurrentChart(void);

// ---- Texture cache and rendering pass ----
typedef IPoint3d DF_Point3d;

typedef struct {
  U8 r, g, b;
} U8_TRIPLE;
typedef struct {
  U8_TRIPLE u8tColor;
  U8 u8Index;
} ELEVATION_MAP;
enum { CHART3D_ELEVATION_STOPS = 7 };
extern const ELEVATION_MAP g_CHART3D_ElevationMap[CHART3D_ELEVATION_STOPS];

typedef struct TEXTURE_CACHE_NODE {
  struct TEXTURE_CACHE_NODE* pNextNode;
  struct TEXTURE_CACHE_NODE* pPrevNode;
  U16* pData;  // 512 x 512 texels
  S32 s32TileIdx;  // -1 empty
  DF_Point3d tileFixedVertices[4];  // south-west, south-east, north-west, north-east; metres x 8
} TEXTURE_CACHE_NODE;
typedef struct {
  TEXTURE_CACHE_NODE* pHeadNode;    // most recently used
  TEXTURE_CACHE_NODE* pMarkerNode;  // first slot not yet used in the pass, or none
  TEXTURE_CACHE_NODE* pTailNode;    // least recently used
} TEXTURE_CACHE_LIST;

void T_CHART_3D_vInitTextureCache(void);
const TEXTURE_CACHE_LIST* T_CHART_3D_pTextureCache(void);
void T_CHART_3D_vCreateColorMap(U16* colorMap, const ELEVATION_MAP* elevationMap);
const U16* T_CHART_3D_pColorMap(void);
void T_CHART_3D_vRenderFrame(NAV_VIEW_INFO* pNVI);
// A new frame: no tile of its drawing order has failed yet.
void T_CHART_3D_vBeginFrame(void);
// The pass's lookup (from the marker on) and its slot assignment (the least recently used slot):
// the slot's texture, its corners through ppVertices; *pbLoaded: the slot holds the tile already.
U16* T_CHART_3D_pCheckTextureCache(S32 s32TileIdx, BOOLEAN* pbLoaded, DF_Point3d** ppVertices);
U16* T_CHART_3D_pGetTextureCache(S32 s32TileIdx, BOOLEAN* pbLoaded, DF_Point3d** ppVertices);
// One terrain texture (1 height, 2 shading) of a loaded tile into a 512 x 512 byte image; nothing
// read when the tile has none or it would not fit.
void T_CHART_3D_vReadTexture(U32 u32TileIndex, U32 u32Type, U8* u8pMap);
void T_CHART_3D_vFuseShadeHeight(U32 u32TileIndex, U16* u16pImage);
// The texture of a loaded tile into a slot's buffer: photo-covered land when a photo is wanted
// and can be read, else coloured by depth.
void T_CHART_3D_vBuildTexture(S32 s32Tile, U16* pDest, BOOLEAN bPhotoWanted);

// ---- Task state ----
typedef struct {
  NAV_VIEW_INFO NVI;  // the base record
  NAV_VIEW_INFO* pStack[CHART3D_STACK];
  S32 nStackPtr;
  NAV_VIEW_INFO ActiveNVI;  // the picture last handed over (RES_CHART3D)
  tsDisplay ActiveDisplay;
  std::atomic<BOOLEAN> bActiveBufferValid;
  std::atomic<BOOLEAN> b3DDataAvailable;
  BOOLEAN bRenderInProgress;
  BOOLEAN bGuiActivity;
  BOOLEAN bShutdown;
  U32 u32IterTile;
  TIMER_INFO* pNewRenderTimer;
  TIMER_INFO* pCursorTimer;
  U32 u32TileIdxArray[CHART3D_FRAME_TILES];
  U32 u32LastTileIdxArray[CHART3D_FRAME_TILES];
  int nLastNumTiles;
  tsDisplay Display;
  tsTVertex TransformVertices[4];
  tsVertex ScreenVertices[4];
  S32 s32LastWidth, s32LastEyeOffsetMM;  // of the clip factors
} CHART3D_TASK;
extern CHART3D_TASK g_C3D;
// Room for a full-mode clear: one word a pixel.
extern U32 g_CHART3D_FrontBuffer[CHART3D_WIDTH * CHART3D_HEIGHT];
extern U32 g_CHART3D_BackBuffer[CHART3D_WIDTH * CHART3D_HEIGHT];

// Task start without the log line and mailbox: view stack, terrain library, cache, renderer,
// colour map. Tests start here.
void T_CHART_3D_vInitState(void);
// The frame set-up on the top record: FALSE sends the task to idle.
BOOLEAN T_CHART_3D_bSetUpFrame(void);
void T_CHART_3D_vHandleNewData(FOURCHARID key);
void T_CHART_3D_vDrainMailbox(void);
void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vUpdateDamView(NAV_VIEW_INFO* pNVI);
NAV_VIEW_INFO* T_CHART_3D_pTopView(void);
