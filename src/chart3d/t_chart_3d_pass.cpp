// The texture cache and one rendering pass of the 3-D chart view: the frame's tiles drawn nearest
// first as textured quads, at most one new tile textured a pass (from its shading and height
// images, coloured by depth, and on land its aerial photo), the chart's overlay drawn over them,
// and the finished picture handed to the bird's-eye layer.
#include <string.h>

#include "DamLib.h"
#include "DamTxtLink.h"
#include "g_color.h"
#include "h_database.h"
#include "iit.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_chart_3d_int.h"
#include "t_chart_highway.h"
#include "tsDisplay.h"

const ELEVATION_MAP g_CHART3D_ElevationMap[CHART3D_ELEVATION_STOPS] = {
    {{17, 82, 97}, 0},      {{46, 115, 135}, 42},   {{76, 169, 196}, 84},   {{78, 203, 236}, 127},
    {{255, 244, 89}, 129},  {{255, 244, 89}, 255},  {{255, 255, 255}, 255},
};

constexpr int SLOTS_PER_ARENA = 32, TEXELS = (int)CHART3D_TEXTURE_SIDE * (int)CHART3D_TEXTURE_SIDE;
static U16 s_u16TextureArena[CHART3D_CACHE_SLOTS / SLOTS_PER_ARENA][SLOTS_PER_ARENA * TEXELS];
static TEXTURE_CACHE_NODE s_CacheNodes[CHART3D_CACHE_SLOTS];
static TEXTURE_CACHE_LIST s_CacheList;
static U8 s_ShadeMap[TEXELS], s_HeightMap[TEXELS];
static U16 s_PhotoMap[TEXELS];
static U16 s_ColorMap[256 * 256];
static const S32 s_damFixedTxtCoords[8] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF};
static const S32 s_damFixedIndices[4] = {0, 1, 3, 2};
// Positions of the frame's drawing order whose tile could not be loaded or placed: done for the
// rest of the frame, so that later passes go on to the tiles after them.
static U8 s_u8FailedInFrame[CHART3D_FRAME_TILES];

void T_CHART_3D_vBeginFrame(void) { memset(s_u8FailedInFrame, 0, sizeof s_u8FailedInFrame); }

void T_CHART_3D_vInitTextureCache(void)
{
  for (int i = 0; i < CHART3D_CACHE_SLOTS; i++) {
    TEXTURE_CACHE_NODE* n = &s_CacheNodes[i];
    n->pData = &s_u16TextureArena[i / SLOTS_PER_ARENA][(size_t)(i % SLOTS_PER_ARENA) * TEXELS];
    n->s32TileIdx = -1;
    n->pPrevNode = i > 0 ? &s_CacheNodes[i - 1] : nullptr;
    n->pNextNode = i < CHART3D_CACHE_SLOTS - 1 ? &s_CacheNodes[i + 1] : nullptr;
  }
  s_CacheList.pHeadNode = s_CacheList.pMarkerNode = &s_CacheNodes[0];
  s_CacheList.pTailNode = &s_CacheNodes[CHART3D_CACHE_SLOTS - 1];
}

const TEXTURE_CACHE_LIST* T_CHART_3D_pTextureCache(void) { return &s_CacheList; }
const U16* T_CHART_3D_pColorMap(void) { return s_ColorMap; }

void T_CHART_3D_vCreateColorMap(U16* colorMap, const ELEVATION_MAP* elevationMap)
{
  int next = elevationMap[0].u8Index, k = 0, last = 0;
  U8_TRIPLE P = elevationMap[0].u8tColor, Q = P;
  for (int h = 0; h < 256; h++) {
    if (h == next && k < CHART3D_ELEVATION_STOPS - 1) {
      k++;
      P = elevationMap[k - 1].u8tColor;
      last = h;
      Q = elevationMap[k].u8tColor;
      next = elevationMap[k].u8Index;
    }
    auto channel = [&](int p, int q) {
      return next > last ? p + ((h - last) * (q - p) + (next - last) / 2) / (next - last) : p;
    };
    const int R = channel(P.r, Q.r), G = channel(P.g, Q.g), B = channel(P.b, Q.b);
    for (int s = 0; s < 256; s++) {
      colorMap[h * 256 + s] =
          (U16)((((255 + s * R) >> 11) << 11) | (((255 + s * G) >> 10) << 5) | ((255 + s * B) >> 11));
    }
  }
}

// ---- cache list ----
static void s_unlink(TEXTURE_CACHE_NODE* n)
{
  if (n->pPrevNode) n->pPrevNode->pNextNode = n->pNextNode;
  else s_CacheList.pHeadNode = n->pNextNode;
  if (n->pNextNode) n->pNextNode->pPrevNode = n->pPrevNode;
  else s_CacheList.pTailNode = n->pPrevNode;
  n->pPrevNode = n->pNextNode = nullptr;
}
static void s_toHead(TEXTURE_CACHE_NODE* n)
{
  if (s_CacheList.pHeadNode == n) return;
  s_unlink(n);
  n->pNextNode = s_CacheList.pHeadNode;
  if (s_CacheList.pHeadNode) s_CacheList.pHeadNode->pPrevNode = n;
  s_CacheList.pHeadNode = n;
  if (!s_CacheList.pTailNode) s_CacheList.pTailNode = n;
}

U16* T_CHART_3D_pCheckTextureCache(S32 s32TileIdx, BOOLEAN* pbLoaded, DF_Point3d** ppVertices)
{
  *pbLoaded = FALSE;
  for (TEXTURE_CACHE_NODE* n = s_CacheList.pMarkerNode; n; n = n->pNextNode) {
    if (n->s32TileIdx != s32TileIdx) continue;
    if (n == s_CacheList.pMarkerNode) s_CacheList.pMarkerNode = n->pNextNode;
    s_toHead(n);
    *pbLoaded = TRUE;
    *ppVertices = n->tileFixedVertices;
    return n->pData;
  }
  return nullptr;
}

U16* T_CHART_3D_pGetTextureCache(S32 s32TileIdx, BOOLEAN* pbLoaded, DF_Point3d** ppVertices)
{
  TEXTURE_CACHE_NODE* n = s_CacheList.pTailNode;
  if (n == s_CacheList.pMarkerNode) s_CacheList.pMarkerNode = nullptr;
  s_toHead(n);
  *pbLoaded = n->s32TileIdx == s32TileIdx ? TRUE : FALSE;
  n->s32TileIdx = s32TileIdx;
  *ppVertices = n->tileFixedVertices;
  return n->pData;
}

// ---- textures ----
void T_CHART_3D_vReadTexture(U32 u32TileIndex, U32 u32Type, U8* u8pMap)
{
  DamTextureInfo info = {};
  if (GetTextureInfo((int)u32TileIndex, (int)u32Type, &info) <= 0 || !info.present) return;
  // a card's texture larger than the map is not read: the map keeps what it held
  if (info.width <= 0 || info.height <= 0 || info.bytesPerPixel != 1 ||
      (S64)info.width * info.height > (S64)TEXELS)
    return;
  DamTexture tex = {0, info.width, info.height, u8pMap, info.bytesPerPixel};
  ReadTexture((int)u32TileIndex, (int)u32Type, &tex);
}

static void s_readMaps(U32 tile)
{
  T_CHART_3D_vReadTexture(tile, DAM_TEX_SHADING, s_ShadeMap);
  T_CHART_3D_vReadTexture(tile, DAM_TEX_HEIGHT, s_HeightMap);
}

void T_CHART_3D_vFuseShadeHeight(U32 u32TileIndex, U16* u16pImage)
{
  s_readMaps(u32TileIndex);
  tsDisplay_FuseShadeHeight(u16pImage, s_ShadeMap, s_HeightMap, s_ColorMap);
}

// A link name that stays a file name in the photo directory.
static bool s_plainName(const char* name)
{
  return name[0] != 0 && !strchr(name, '/') && !strchr(name, '\\') && !strstr(name, "..");
}

// The photo of the tile's link into s_PhotoMap; its side, or 0 when there is none to use.
static int s_readPhoto(S32 tile)
{
  char name[17] = {};
  S32 left = 0, top = 0, width = 0, height = 0;
  if (GetTextureLink(tile, 2, name, &left, &top, &width, &height) <= 0 &&
      GetTextureLink(tile, 1, name, &left, &top, &width, &height) <= 0)
    return 0;
  name[16] = 0;
  // s_PhotoMap holds a 512 x 512 photo, or a 256 x 256 one the fuse enlarges
  if ((width != 256 && width != 512) || !s_plainName(name)) return 0;
  char path[CHART3D_DATA_PATH_BYTES];
  GetDataPath(path);
  const size_t n = strlen(path);
  if (n < 3) return 0;
  path[n - 3] = 0;
  const int d = width;
  if ((size_t)snprintf(path + n - 3, sizeof path - (n - 3), "TopDown/%s.tpg", name) >= sizeof path - (n - 3)) return 0;
  ItlImage image = {(U8*)s_PhotoMap, d, d, 2, (unsigned)(d * d * 2)};
  const ItlRect source = {left, top, width, height}, target = {0, 0, d, d};
  L_MUTEX_LockWait(RES_IIT);
  const int rc = iitReadImage(path, &image, &source, &target);
  L_MUTEX_Unlock(RES_IIT);
  return rc == 0 ? d : 0;
}

void T_CHART_3D_vBuildTexture(S32 s32Tile, U16* pDest, BOOLEAN bPhotoWanted)
{
  const int d = bPhotoWanted ? s_readPhoto(s32Tile) : 0;
  if (d == 0) {
    T_CHART_3D_vFuseShadeHeight((U32)s32Tile, pDest);
    return;
  }
  s_readMaps((U32)s32Tile);
  tsDisplay_FusePhotoShadeHeight(pDest, s_PhotoMap, s_ShadeMap, s_HeightMap, s_ColorMap, d == 256);
}

// ---- the pass ----
static void s_drawSlot(const DF_Point3d* corners, const U16* texture)
{
  tsDisplay* m = &g_C3D.Display;
  tsDisplay_VertexPointer(m, 3, 5, 12, &corners[0].x);
  tsDisplay_TexCoordPointer(m, 2, 5, 8, s_damFixedTxtCoords);
  if (tsDisplay_ProcessVertices(m, 0, 4)) {
    m->CurTexturePtr = texture;
    tsDisplay_DrawTextureQuad(m, 4, s_damFixedIndices);
  }
}

// The corners of a tile in terrain fixed point; false when they do not fit.
static bool s_corners(S32 tile, DF_Point3d* v)
{
  DamRect r;
  if (GetTileExtents(tile, &r) <= 0) return false;
  S32 e[4];
  const F64 edges[4] = {r.west, r.south, r.east, r.north};
  for (int i = 0; i < 4; i++) {
    const F64 t = edges[i];
    if (!(t > -268435456.0 && t < 268435456.0)) return false;  // x 8 stays in 32 bits
    e[i] = (S32)t * 8;
  }
  v[0] = DF_Point3d{e[0], e[1], 0}, v[1] = DF_Point3d{e[2], e[1], 0};
  v[2] = DF_Point3d{e[0], e[3], 0}, v[3] = DF_Point3d{e[2], e[3], 0};
  return true;
}

static void s_handOver(NAV_VIEW_INFO* pNVI, S32 count)
{
  BITMAP bitmap;
  G_BUFFERS_pCreateBitmap((U32)pNVI->nWindowWidth, (U32)pNVI->nWindowHeight, &bitmap, g_C3D.Display.BackBuffer);
  pNVI->pBitmap = &bitmap;
  T_CHART_vDrawSummitHighwayViewOverlay(pNVI);
  L_MUTEX_LockWait(RES_CHART3D);
  tsDisplay_SwapBuffers(g_CurDisplay);
  g_C3D.bActiveBufferValid = TRUE;
  g_C3D.ActiveNVI = *pNVI;
  g_C3D.ActiveNVI.pBitmap = nullptr;
  g_C3D.ActiveDisplay = g_C3D.Display;
  L_MUTEX_Unlock(RES_CHART3D);
  pNVI->pBitmap = nullptr;
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (count >= pNVI->nNumTiles) g_C3D.bRenderInProgress = FALSE;
}

void T_CHART_3D_vRenderFrame(NAV_VIEW_INFO* pNVI)
{
  BOOLEAN photo = FALSE, valid = FALSE;
  const BOOLEAN bPhoto = H_DATABASE_bFetchBoolean(FCC("SP3O"), &photo, &valid, nullptr) && valid && photo;
  T_CHART_vSetSummitHighwayViewCustomColor(6);
  tsDisplay_ClearColorx(&g_C3D.Display, gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY], 0xFFFF);
  S32 count = 0;
  g_C3D.u32IterTile = 0;
  s_CacheList.pMarkerNode = s_CacheList.pHeadNode;
  while (count < pNVI->nNumTiles && g_C3D.u32IterTile < CHART3D_FRAME_TILES) {
    const U32 at = g_C3D.u32IterTile;
    const S32 t = (S32)g_C3D.u32TileIdxArray[at];
    if (s_u8FailedInFrame[at]) {
      count++, g_C3D.u32IterTile++;
      continue;
    }
    BOOLEAN bLoaded = FALSE;
    DF_Point3d* corners = nullptr;
    if (const U16* tex = T_CHART_3D_pCheckTextureCache(t, &bLoaded, &corners)) {
      s_drawSlot(corners, tex);
      count++, g_C3D.u32IterTile++;
      continue;
    }
    if (g_C3D.bGuiActivity) break;
    count++, g_C3D.u32IterTile++;
    if (LoadTile(t) <= 0) {
      s_u8FailedInFrame[at] = 1;
      break;
    }
    DF_Point3d v[4];
    if (!s_corners(t, v)) {  // a tile the frame cannot place is done, not drawn
      ReleaseTile(t);
      s_u8FailedInFrame[at] = 1;
      break;
    }
    U16* dest = T_CHART_3D_pGetTextureCache(t, &bLoaded, &corners);
    memcpy(corners, v, sizeof v);
    T_CHART_3D_vBuildTexture(t, dest, bPhoto);
    ReleaseTile(t);
    s_drawSlot(corners, dest);
    break;
  }
  s_handOver(pNVI, count);
}
