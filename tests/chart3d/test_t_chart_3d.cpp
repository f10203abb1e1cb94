// The 3-D chart task: the frame set-up and its conditions, the camera and the vertex origin, the
// tile order, the colour map, the rendering passes over the texture cache, the textures with and
// without photos, settings changes, the layer's picture copy and loading screen, and the start.
#include <math.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string.h>

#include <fstream>

#include "DamLib.h"
#include "chart3d_fixture.h"
#include "g_color.h"
#include "l_utils.h"
#include "t_chart_highway.h"

using namespace c3d_test;

namespace {

using Chart3DTask = Chart3DTest;

// The view is filled in by T_CHART_3D_bSetUpFrame, so the tests read it after a set-up that
// returned TRUE.
NAV_VIEW_INFO* Top() { return T_CHART_3D_pTopView(); }

// The boat at a lake point with the card in slot 0 scanned.
void Ready(POINT boat, gen_terrain::Options o = {}, bool photos = false)
{
  // The card must be in place before the scan. BoatAt also writes zoom 18, the heading and both
  // 3-D settings again, so Ready undoes earlier changes to them, and the copy brings back deleted
  // card files. The view callbacks are not reset here.
  WriteCard(0, o, photos);
  T_CHART_3D_vSetup3dCharts();
  Chart3DTest::BoatAt(boat);
}

// Passes until the frame is complete; their number.
int PassesToComplete(int limit = 400)
{
  // A frame that never completes ends at the limit and shows as a wrong count instead of a hang;
  // with no frame in progress the result is 0.
  int passes = 0;
  while (g_C3D.bRenderInProgress && passes < limit) T_CHART_3D_vRenderFrame(Top()), passes++;
  return passes;
}

// Starts from a set-up that works, then breaks one condition at a time, so each refusal has a
// single cause.
TEST_F(Chart3DTask, AFrameNeedsACardTheViewTheSettingsAndAZoomOf16To21)
{
  const POINT boat = LakePoint(2048, 1024);
  Ready(boat);
  EXPECT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_TRUE(g_C3D.b3DDataAvailable);
  EXPECT_EQ(Top()->ptDataOrigin.x, (S32)gen_terrain::kOriginX);
  EXPECT_GT(Top()->nNumTiles, 0);
  EXPECT_EQ(Top()->u32VerticalExaggeration, 1u);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"zoom 15", [] { SetS32("SNBS", 15); }},
      {"zoom 22", [] { SetS32("SNBS", 22); }},
      {"3-D view off", [] { SetBool("SP3E", false); }},
      {"no heading", [] { H_DATABASE_vDeleteEntry(Id("IHDG")); }},
      {"boat outside the data set", [] { SetS32("ILON", LakePoint(-3000, 0).x); }},
      {"not a bird's-eye view", [] { T_VIEW_SEAM_vSetNavViews(nullptr); }},
      {"no card", [] { ClearCards(), T_CHART_3D_vSetup3dCharts(); }},
      {"no link file", [] { std::filesystem::remove(Real(ChartsDir(0) + "LAKE.D2T")), T_CHART_3D_vSetup3dCharts(); }},
  };
  // Ready restores card, position, heading and settings, but not the view callbacks, which one
  // case clears; they are set again before the next change.
  for (const auto& c : cases) {
    Ready(boat);
    T_VIEW_SEAM_vSetNavViews(&kBirdsEye);
    c.change();
    EXPECT_FALSE(T_CHART_3D_bSetUpFrame()) << c.what;
  }
  // Both ends of the range are allowed: 16 and 21 give a frame, while 15 and 22 in the table above
  // do not.
  for (S32 zoom : {16, 21}) {
    Ready(boat);
    SetS32("SNBS", zoom);
    EXPECT_TRUE(T_CHART_3D_bSetUpFrame()) << zoom;
  }
}

TEST_F(Chart3DTask, TheEyeAndTheCentreFollowTheZoomTheCursorAndTheOffset)
{
  const POINT boat = LakePoint(2048, 1024);
  Ready(boat);
  SetS32("SNBS", 16);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // The eye offset doubles with each zoom step: 1024 at 16, so five steps up give 1024 * 32 =
  // 32768 at 21.
  EXPECT_EQ(Top()->nEyeOffsetMM, 1024);
  EXPECT_EQ(Top()->nHorizonMM, 4096);
  SetS32("SNBS", 21);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_EQ(Top()->nEyeOffsetMM, 32768);
  EXPECT_EQ(Top()->ptOffsetCenterMM.x, boat.x);
  EXPECT_FALSE(Top()->bCursorActive);

  // SCOT shifts the centre north and SCON shifts it east, both in metres, so -200 in SCON puts the
  // centre 200 m west of the boat.
  SetS32("SCOT", 100), SetS32("SCON", -200);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_EQ(Top()->ptOffsetCenterMM.x, boat.x - 200);
  EXPECT_EQ(Top()->ptOffsetCenterMM.y, boat.y + 100);

  // Differs from kBirdsEye only in its fourth callback, which lets the view follow the cursor;
  // with that one null the cursor is ignored.
  static const VIEW_NAV_CALLS cursorViews = {nullptr, AllBirdsEye, nullptr,
                                             [](LAYER_ID, SPLIT_WINDOW_TYPE) -> BOOLEAN { return TRUE; }, nullptr};
  T_VIEW_SEAM_vSetNavViews(&cursorViews);
  const POINT cursor = LakePoint(1000, 1500);
  // ICAC switches the cursor on. The view then centres on the cursor's position and takes its
  // heading from ICHD, not from the boat.
  SetBool("ICAC", true), SetS32("ICLT", cursor.y), SetS32("ICLN", cursor.x), SetFloat("ICHD", 90);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_TRUE(Top()->bCursorActive);
  EXPECT_EQ(Top()->ptCenterMM.x, cursor.x);
  EXPECT_FLOAT_EQ(Top()->fHeading, 90);
  // BoatAt left IHDG at 0, so a boat heading of 45 can only come from IHDC, which wins when both
  // are present.
  SetFloat("IHDC", 45);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_FLOAT_EQ(Top()->fBoatHeading, 45) << "the receiver's heading first";
}

TEST_F(Chart3DTask, TheVertexOriginMovesOnlyBeyond1024Metres)
{
  Ready(LakePoint(2048, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // Both later positions are measured from this first one, because the 1000 m move must leave the
  // origin where it was; only 1030 m exceeds the limit of 1024.
  const S32 x0 = g_C3D.Display.vertOffsetX, y0 = g_C3D.Display.vertOffsetY;
  Chart3DTest::BoatAt(LakePoint(2048 + 1000, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_EQ(g_C3D.Display.vertOffsetX, x0) << "1000 m: kept";
  EXPECT_EQ(g_C3D.Display.vertOffsetY, y0);
  Chart3DTest::BoatAt(LakePoint(2048 + 1030, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_NE(g_C3D.Display.vertOffsetX, x0) << "1030 m: moved";
}

// Across the 180-degree meridian the camera's x is the short way round: a view centre 510 m east
// of an origin just west of the meridian is placed as 510 m east of any origin.
TEST_F(Chart3DTask, ACentreAcrossTheMeridianKeepsTheCameraContinuous)
{
  // The plain difference of the first pair is (-HALF + 10) - (HALF - 500) = 510 - 2 * HALF. Adding
  // one turn of the world, 2 * HALF, gives 510, the same as the second pair.
  NAV_VIEW_INFO across{}, near{};
  for (NAV_VIEW_INFO* v : {&across, &near}) {
    v->nWindowWidth = 800, v->nWindowHeight = 480, v->nChartScale = 18, v->nEyeOffsetMM = 4096;
    v->CenterOffset = POINT{400, 240};
  }
  across.ptDataOrigin = POINT{CHART3D_WORLD_HALF - 500, 0};
  across.ptOffsetCenterMM = POINT{-CHART3D_WORLD_HALF + 10, 100};
  near.ptDataOrigin = POINT{0, 0};
  near.ptOffsetCenterMM = POINT{510, 100};
  T_CHART_3D_vUpdate3DView(&across);
  // Copied because the next update overwrites the one shared matrix.
  const tsMatrix a = g_C3D.Display.Combine;
  T_CHART_3D_vUpdate3DView(&near);
  // Compared byte for byte, without a tolerance: the wrapped position must give exactly the same
  // matrix as the plain one.
  EXPECT_EQ(memcmp(&a, &g_C3D.Display.Combine, sizeof a), 0);
  // the chart point 20 m west of the centre lies beyond the meridian again and projects beside it
  POINT p = {-20, 0}, q = {-20, 0};
  // The point is converted in place. Both calls use the matrix left by the second update, which
  // the check above showed to be equal to the first, so only the handling of centre and origin can
  // make them differ.
  T_CHART_3D_vProjectPoint(&p, 0, &across.ptOffsetCenterMM, &across.ptDataOrigin, nullptr);
  T_CHART_3D_vProjectPoint(&q, 0, &near.ptOffsetCenterMM, &near.ptDataOrigin, nullptr);
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
}

// The drawing order of the lake's 512 m tiles.
class TileOrder : public Chart3DTest {};

TEST_F(TileOrder, RingsNearestFirstAndAnUnchangedSetKeepsItsOrder)
{
  Ready(LakePoint(2048, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  const S32 n = Top()->nNumTiles;
  ASSERT_EQ(n, 32);
  // A copy, since the shared array is reversed further down.
  std::vector<U32> order(g_C3D.u32TileIdxArray, g_C3D.u32TileIdxArray + n);
  // the tiles' rings never decrease along the order
  const POINT c = Top()->ptOffsetCenterMM;
  S32 last = -1;
  for (U32 t : order) {
    DamRect r;
    // Extents are metres from the data set's origin, while the view centre is in chart metres, so
    // the origin is taken off the centre before they are compared.
    ASSERT_EQ(GetTileExtents((int)t, &r), 1);
    const S32 lon = c.x - (S32)gen_terrain::kOriginX, lat = c.y - (S32)gen_terrain::kOriginY;
    // A ring is 2048 m wide and counts from the tile's nearer edge, rounded down: an edge 5000 m
    // away gives 5000 / 2048 = 2. The larger of the two directions decides, so rings are square.
    const S32 ew = std::min(abs((S32)r.west - lon), abs((S32)r.east - lon)) / 2048;
    const S32 ns = std::min(abs((S32)r.south - lat), abs((S32)r.north - lat)) / 2048;
    const S32 ring = std::max(ew, ns);
    // Equal rings may follow each other in any order; only a step back to a nearer ring is wrong.
    EXPECT_GE(ring, last);
    last = ring;
  }
  // The reversed order serves as a mark: a set-up that sorted the same tiles again would wipe it
  // out.
  std::reverse(g_C3D.u32TileIdxArray, g_C3D.u32TileIdxArray + n);
  const std::vector<U32> marked(g_C3D.u32TileIdxArray, g_C3D.u32TileIdxArray + n);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  EXPECT_EQ(std::vector<U32>(g_C3D.u32TileIdxArray, g_C3D.u32TileIdxArray + n), marked) << "not ordered again";

  // a changed set (the westmost column out of view) with no tile within 4096 m: no frame
  NAV_VIEW_INFO v = *Top();
  // The view reaches 16384 m to each side, so its west edge lies 600 m east of the origin, past
  // the first column's 512 m. The lake's north edge is at 2048 m, which leaves 4200 m to the
  // centre, just over the 4096 m limit.
  v.ptOffsetCenterMM = LakePoint(16384 + 600, 4 * 512 + 4200);
  // Only the view is a copy here; the tile array and the remembered count in g_C3D are shared and
  // do change.
  T_CHART_3D_vUpdateDamView(&v);
  EXPECT_EQ(v.nNumTiles, 0);
  EXPECT_EQ(g_C3D.nLastNumTiles, 0);
}

// The lake with one more tile east of it reaching 20 km north and south: listed over the view's
// rectangle, but of ring 10 from a centre over the lake, so the order leaves it out.
TEST_F(TileOrder, ATileOfRingEightOrMoreIsNotDrawn)
{
  gen_terrain::Options o;
  o.wideTile = true;
  Ready(LakePoint(2048, 1024), o);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // The extra tile is numbered after the regular grid, so its index equals the number of grid
  // tiles.
  const U32 wide = (U32)(o.tilesX * o.tilesY);
  DamRect r;
  ASSERT_EQ(GetTileExtents((int)wide, &r), 1);
  // Both ends lie more than 16384 m from the centre, and 16384 / 2048 = 8, so the tile's ring is
  // at least 8 even though its middle crosses the view.
  EXPECT_LT(r.south, 1024 - 16384);
  EXPECT_GT(r.north, 1024 + 16384);
  // The remembered count is of tiles listed, before far rings are dropped; the view's own count
  // below is of tiles to draw, one fewer.
  EXPECT_EQ(g_C3D.nLastNumTiles, 33) << "the wide tile listed";
  const S32 n = Top()->nNumTiles;
  EXPECT_EQ(n, 32);
  EXPECT_EQ(std::count(g_C3D.u32TileIdxArray, g_C3D.u32TileIdxArray + n, wide), 0);
}

TEST_F(Chart3DTask, TheColourMapGivesTheStopColoursAndLandIsOneColour)
{
  const U16* map = T_CHART_3D_pColorMap();
  // The map has 256 shades for each height row, so the index is height * 256 + shade.
  auto at = [&](int h, int s) { return map[h * 256 + s]; };
  // Packs a shaded colour into 5-6-5 bits. For the first stop at full shade, red is (255 + 255 *
  // 17) >> 11 = 2, green (255 + 255 * 82) >> 10 = 20 and blue (255 + 255 * 97) >> 11 = 12.
  auto expected = [](int r, int g, int b, int s) {
    return (U16)((((255 + s * r) >> 11) << 11) | (((255 + s * g) >> 10) << 5) | ((255 + s * b) >> 11));
  };
  const struct {
    int h, r, g, b;
  } stops[] = {{0, 17, 82, 97}, {42, 46, 115, 135}, {84, 76, 169, 196}, {127, 78, 203, 236}};
  for (const auto& s : stops) EXPECT_EQ(at(s.h, 255), expected(s.r, s.g, s.b, 255)) << s.h;
  for (int h = 129; h < 256; h++) ASSERT_EQ(at(h, 255), expected(255, 244, 89, 255)) << h;
  EXPECT_EQ(at(127, 255) >> 11, (255 + 255 * 78) >> 11);
  // between stops: rounded linear steps; darker with less shade
  EXPECT_EQ(at(21, 255), expected(17 + (21 * 29 + 21) / 42, 82 + (21 * 33 + 21) / 42, 97 + (21 * 38 + 21) / 42, 255));
  // With no shade only the added 255 is left, and the shifts turn it into 0, so the result is true
  // black.
  EXPECT_EQ(at(0, 0), 0);
}

TEST_F(Chart3DTask, AnEmptyCacheFillsOneTileAPassAndACursorMoveStopsAtTheFirstUncachedTile)
{
  gen_terrain::Options o;
  o.tilesX = 16, o.tilesY = 8;  // 128 tiles in view
  Ready(LakePoint(4096, 2048), o);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  ASSERT_EQ(Top()->nNumTiles, 128);
  // Every pass may build one missing texture, so ten passes leave ten tiles in the cache and the
  // frame unfinished.
  for (int i = 0; i < 10; i++) T_CHART_3D_vRenderFrame(Top());
  const TEXTURE_CACHE_LIST* list = T_CHART_3D_pTextureCache();
  int used = 0;
  // Nodes not yet in use hold a negative tile index, so this counts the filled ones.
  for (const TEXTURE_CACHE_NODE* n = list->pHeadNode; n; n = n->pNextNode) used += n->s32TileIdx >= 0;
  EXPECT_EQ(used, 10) << "one new tile a pass";
  EXPECT_EQ(list->pHeadNode->s32TileIdx, (S32)g_C3D.u32TileIdxArray[9]) << "the last one used first";

  // Stands in for a cursor move: cached tiles are still drawn, but nothing new is loaded while the
  // flag is set.
  g_C3D.bGuiActivity = TRUE;
  T_CHART_3D_vRenderFrame(Top());
  // Tiles 0 to 9 of the order were cached, so the pass halts at position 10 and the frame stays
  // open.
  EXPECT_EQ(g_C3D.u32IterTile, 10u) << "stopped at the first uncached tile";
  used = 0;
  for (const TEXTURE_CACHE_NODE* n = list->pHeadNode; n; n = n->pNextNode) used += n->s32TileIdx >= 0;
  EXPECT_EQ(used, 10);
  EXPECT_TRUE(g_C3D.bRenderInProgress);
  g_C3D.bGuiActivity = FALSE;
  // 128 tiles less the 10 already cached leave 118; the pass made during the cursor move loaded
  // none and does not shorten the rest.
  EXPECT_EQ(PassesToComplete(), 118) << "128 passes in all";
  EXPECT_FALSE(g_C3D.bRenderInProgress);
  EXPECT_TRUE(g_C3D.bActiveBufferValid);
  NAV_VIEW_INFO copy;
  tsDisplay d;
  EXPECT_TRUE(T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&copy, &d));
  EXPECT_EQ(copy.nNumTiles, 128);
  // a complete frame drawn again takes one pass and keeps the cache
  g_C3D.bRenderInProgress = TRUE;
  EXPECT_EQ(PassesToComplete(), 1);
}

// 128 tiles with photos read more picture tiles than the image toolkit's caches hold: the caches
// over the task's buffers take them in turn.
TEST_F(Chart3DTask, PhotosOfManyTilesCycleThroughTheImageCaches)
{
  gen_terrain::Options o;
  o.tilesX = 16, o.tilesY = 8;
  Ready(LakePoint(4096, 2048), o, true);
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  ASSERT_EQ(Top()->nNumTiles, 128);
  // Photos must not cost extra passes: still one a tile, however often the image caches are
  // refilled.
  EXPECT_EQ(PassesToComplete(), 128);
}

TEST_F(Chart3DTask, ATileThatFailsToLoadCountsAsDone)
{
  Ready(LakePoint(2048, 1024));
  std::vector<std::string> tiles;
  for (const auto& e : std::filesystem::directory_iterator(Real(ChartsDir(0) + "3D/")))
    if (e.path().extension() == ".dam") tiles.push_back(e.path().string());
  ASSERT_FALSE(tiles.empty());
  // Only the card's copy in the slot is cut; the generated original is kept for other tests.
  // Directory order is not fixed, so the damaged tiles may vary, and the test holds for any
  // choice.
  for (size_t i = 0; i < tiles.size(); i += 3) std::filesystem::resize_file(tiles[i], 10);
  T_CHART_3D_vSetup3dCharts();
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // If a failed tile were tried again instead of counted, the frame would never finish and the
  // count would run to the limit.
  EXPECT_EQ(PassesToComplete(), Top()->nNumTiles) << "each tile one pass, read or not";
  EXPECT_FALSE(g_C3D.bRenderInProgress);
}

// Cut or garbled tiles, link files and photos give the tiles that can be read: every frame still
// completes, never a crash.
TEST_F(Chart3DTask, DamagedTilesLinksAndPhotosStillCompleteTheFrame)
{
  Ready(LakePoint(2048, 1024), gen_terrain::Options{}, true);
  const std::string dir = RealDir(ChartsDir(0));
  // Takes the link file, then up to three tiles and up to three photos; the sizes 4 and 7 below
  // are running totals.
  std::vector<std::string> files = {dir + "LAKE.D2T"};
  for (const auto& e : std::filesystem::directory_iterator(dir + "3D/"))
    if (files.size() < 4) files.push_back(e.path().string());
  for (const auto& e : std::filesystem::directory_iterator(dir + "TopDown/"))
    if (files.size() < 7) files.push_back(e.path().string());
  unsigned seed = 11;
  for (const std::string& f : files) {
    if (!std::filesystem::exists(f)) continue;
    std::ifstream in(f, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Kind 0 cuts the file in half. Kind 1 keeps its length and first eight bytes and overwrites
    // single bytes after that, 1 to 97 apart, from a fixed seed.
    for (int kind = 0; kind < 2; kind++) {
      std::vector<char> b = bytes;
      if (kind == 0) b.resize(b.size() / 2);
      else
        for (size_t i = 8; i < b.size(); i += 1 + (seed = seed * 1103515245 + 12345) % 97) b[i] = (char)(seed >> 16);
      // The temporary stream closes at the end of the statement, so the whole file is on disk
      // before the rescan.
      std::ofstream(f, std::ios::binary | std::ios::trunc).write(b.data(), (std::streamsize)b.size());
      T_CHART_3D_vSetup3dCharts();
      // A refused set-up is a valid outcome, for example with a damaged link file; a frame that
      // does start must finish within one pass a tile.
      if (T_CHART_3D_bSetUpFrame()) {
        EXPECT_LE(PassesToComplete(), Top()->nNumTiles) << f << " " << kind;
        EXPECT_FALSE(g_C3D.bRenderInProgress) << f << " " << kind;
      }
    }
    // Puts the file back so that each round has a single damaged file.
    std::ofstream(f, std::ios::binary | std::ios::trunc).write(bytes.data(), (std::streamsize)bytes.size());
  }
}

// The texture of one tile built into a buffer, with photos wanted or not.
std::vector<U16> Texture(S32 tile, bool photo)
{
  std::vector<U16> t(CHART3D_TEXTURE_SIDE * CHART3D_TEXTURE_SIDE);
  // The tile must be loaded while its texture is built, and each load is paired with a release.
  EXPECT_EQ(LoadTile(tile), 1);
  T_CHART_3D_vBuildTexture(tile, t.data(), photo ? TRUE : FALSE);
  ReleaseTile(tile);
  return t;
}

TEST_F(Chart3DTask, PhotosCoverTheLandOfATextureAndAnUnreadablePhotoGivesTheDepthTexture)
{
  gen_terrain::Options o;
  o.textureSide = 512;
  Ready(LakePoint(2048, 1024), o, true);
  NAV_VIEW_INFO v{};
  v.ptOffsetCenterMM = LakePoint(2048, 1024);
  // No frame is set up in this test, so the chart at this position is asked for here, before
  // Texture loads a tile from it.
  ASSERT_NE(T_CHART_3D_pGetCurrentChart(&v), nullptr);
  const S32 tile = gen_terrain::TileNumber(o, 5, 2);  // the island
  const std::vector<U16> depth = Texture(tile, false), photo = Texture(tile, true);
  size_t differ = 0;
  for (size_t i = 0; i < depth.size(); i++) differ += depth[i] != photo[i];
  // Two bounds are needed: the lower one shows that the photo was used, the upper one that it did
  // not replace the whole texture.
  EXPECT_GT(differ, 1000u) << "the photo covers the land";
  EXPECT_LT(differ, depth.size()) << "the water keeps its depth colours";

  // the link's photo unreadable: the depth texture
  const std::string name = gen_terrain::LinkOf(o, 2, 5, 2).photo;
  const std::string path = Real(ChartsDir(0) + "TopDown/" + name + ".tpg");
  // First a photo that exists but is too short to read, then, after the removal below, one that is
  // missing; both must fall back to the same texture.
  std::filesystem::resize_file(path, 40);
  EXPECT_EQ(Texture(tile, true), depth);
  std::filesystem::remove(path);
  EXPECT_EQ(Texture(tile, true), depth);
}

TEST_F(Chart3DTask, SettingsChangesStopTheFrameAndTheCursorHoldsBackLoading)
{
  Ready(LakePoint(2048, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  T_CHART_3D_vRenderFrame(Top());
  // One pass is enough to hand over a picture, although most of the frame's tiles are still to
  // come.
  ASSERT_TRUE(g_C3D.bActiveBufferValid);
  T_CHART_3D_vHandleNewData(FCC("SZCB"));
  EXPECT_FALSE(g_C3D.bRenderInProgress);
  EXPECT_FALSE(g_C3D.bActiveBufferValid) << "a split change shows the loading screen";

  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // The same id is sent twice: ignored while the view does not follow the cursor, and stopping the
  // frame once it does.
  T_CHART_3D_vHandleNewData(FCC("ICLN"));
  EXPECT_TRUE(g_C3D.bRenderInProgress) << "not a cursor view";
  static const VIEW_NAV_CALLS cursorViews = {nullptr, AllBirdsEye, nullptr,
                                             [](LAYER_ID, SPLIT_WINDOW_TYPE) -> BOOLEAN { return TRUE; }, nullptr};
  T_VIEW_SEAM_vSetNavViews(&cursorViews);
  T_CHART_3D_vHandleNewData(FCC("ICLN"));
  EXPECT_FALSE(g_C3D.bRenderInProgress);
  EXPECT_TRUE(g_C3D.bGuiActivity);
  // The timer was started by the cursor move; while it runs, loading is held back.
  EXPECT_GT(L_TIMER_GetRemaining(g_C3D.pCursorTimer), 1500u);

  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // The tile is noted before the switch so that the last check can show the cache was not empty
  // already.
  const TEXTURE_CACHE_NODE* head = T_CHART_3D_pTextureCache()->pHeadNode;
  const S32 cachedTile = head->s32TileIdx;
  T_CHART_3D_vHandleNewData(FCC("SP3O"));
  EXPECT_EQ(T_CHART_3D_pTextureCache()->pHeadNode->s32TileIdx, -1) << "photos switched: the cache emptied";
  EXPECT_GE(cachedTile, 0);
}

// ---- the layer ----
struct Screen {
  // Pixels are 16 bits, two to each U32, hence half of 800 * 480 words. The bitmap draws into this
  // vector, so a Screen should not be copied or its buffer resized.
  std::vector<U32> buffer = std::vector<U32>(800 * 480 / 2, 0);
  BITMAP bitmap{};
  Screen() { G_BUFFERS_pCreateBitmap(800, 480, &bitmap, buffer.data()); }
  U16 At(int x, int row) const { return ((const U16*)buffer.data())[row * 800 + x]; }
};

// Window heights count up from the bottom of the screen, while Screen::At counts rows from the
// top. Top 479 and bottom 31 make 479 - 31 + 1 = 449 rows, which are screen rows 0 to 448.
WINDOW_SPECIFICATION Window(LAYER_ID view, S32 left, S32 right, S32 bottom, S32 top = 479)
{
  WINDOW_SPECIFICATION w{};
  w.currentLayer = view;
  w.drawWindow = WINDOW_LOCATION{left, top, right, bottom};
  return w;
}

BOOLEAN IBP3()
{
  // Starts at 2 so that a fetch that writes nothing cannot pass for FALSE.
  BOOLEAN b = 2, valid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("IBP3"), &b, &valid, nullptr);
  return b;
}

TEST_F(Chart3DTask, TheLayerCopiesOnlyTheWindowsRowsAndWidthOfThePicture)
{
  // a handed-over picture of 449 rows of 400 pixels, each pixel its row number
  g_C3D.b3DDataAvailable = TRUE;
  // The hand-over state is set directly, without rendering, so the copy is tested on a picture
  // with known pixels.
  g_C3D.bActiveBufferValid = TRUE;
  g_C3D.ActiveNVI.nWindowWidth = 400, g_C3D.ActiveNVI.nWindowHeight = 449;
  g_C3D.ActiveDisplay.FrontBuffer = g_CHART3D_FrontBuffer;
  U16* pic = (U16*)g_CHART3D_FrontBuffer;
  // Rows are packed 400 pixels apart here but 800 apart on the screen, so a mixed-up stride shows
  // at once. All 480 rows are filled: one row copied too many would put 450 where the marker is
  // expected.
  for (int r = 0; r < 480; r++)
    for (int c = 0; c < 400; c++) pic[r * 400 + c] = (U16)(r + 1);
  Screen s;
  const U16 below = 0xBEEF;
  for (int r = 449; r < 480; r++)
    for (int c = 0; c < 800; c++) ((U16*)s.buffer.data())[r * 800 + c] = below;
  WINDOW_SPECIFICATION w = Window(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, 0, 399, 31);
  T_CHART_3D_vDrawSummit(&s.bitmap, &w);
  EXPECT_TRUE(IBP3());
  EXPECT_EQ(s.At(0, 0), 1);
  EXPECT_EQ(s.At(399, 448), 449);
  EXPECT_EQ(s.At(400, 10), 0) << "the right pane is not touched";
  EXPECT_EQ(s.At(10, 449), below) << "the screen below the pane is not touched";

  // a window of another width: the loading screen, not a stretched picture
  Screen t;
  // 500 columns against the picture's 400. The loading screen fills columns 0 to 499 and leaves
  // column 600 alone, and IBP3 stays TRUE because 3-D data is still available.
  WINDOW_SPECIFICATION w2 = Window(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 0, 499, 0);
  T_CHART_3D_vDrawSummit(&t.bitmap, &w2);
  T_CHART_vSetSummitHighwayViewCustomColor(6);
  EXPECT_EQ(t.At(5, 5), gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY]);
  EXPECT_EQ(t.At(600, 5), 0);
  EXPECT_TRUE(IBP3());

  g_C3D.b3DDataAvailable = FALSE;
  Screen u;
  WINDOW_SPECIFICATION full = Window(BIRDS_EYE_VIEW_PRIORITY, 0, 799, 0);
  T_CHART_3D_vDrawSummit(&u.bitmap, &full);
  EXPECT_FALSE(IBP3()) << "no 3-D data: the 2-D view";
}

TEST_F(Chart3DTask, AChangedSplitShowsTheLoadingScreenUntilTheNextPicture)
{
  Ready(LakePoint(2048, 1024));
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  T_CHART_3D_vRenderFrame(Top());
  // The colour entry is shared and set by this call, so it has to be made before the entry is read
  // as the expected background.
  T_CHART_vSetSummitHighwayViewCustomColor(6);
  const U16 loading = gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY];
  WINDOW_SPECIFICATION w = Window(BIRDS_EYE_VIEW_PRIORITY, 0, 799, 0);
  Screen a;
  T_CHART_3D_vDrawSummit(&a.bitmap, &w);
  const U16* pic = (const U16*)g_C3D.ActiveDisplay.FrontBuffer;
  EXPECT_EQ(a.At(400, 300), pic[300 * 800 + 400]) << "the picture";
  T_CHART_3D_vHandleNewData(FCC("SZCB"));
  Screen b;
  T_CHART_3D_vDrawSummit(&b.bitmap, &w);
  EXPECT_EQ(b.At(10, 10), loading);
  EXPECT_TRUE(IBP3());
  ASSERT_TRUE(T_CHART_3D_bSetUpFrame());
  // The loading screen gives way after a single pass; the frame need not be complete.
  T_CHART_3D_vRenderFrame(Top());
  Screen c;
  T_CHART_3D_vDrawSummit(&c.bitmap, &w);
  // The front buffer is looked up again, since the new picture may be in another buffer than the
  // first.
  EXPECT_EQ(c.At(400, 300), ((const U16*)g_C3D.ActiveDisplay.FrontBuffer)[300 * 800 + 400]) << "the next picture";
}

TEST_F(Chart3DTask, TheLoadingScreenCentresItsTextOverTheWindow)
{
  SetS32("SNBS", 18);
  Screen s;
  WINDOW_SPECIFICATION w = Window(BIRDS_EYE_VIEW_PRIORITY, 0, 799, 0);
  T_CHART_3D_vChartLoading(&s.bitmap, &w);
  T_CHART_vSetSummitHighwayViewCustomColor(6);
  const U16 back = gCOLOR_pcolColorTable[HIGHWAY_CUSTOM_COLOUR_ENTRY];
  // The limits start inside out, so a screen without text leaves maxX at -1 and fails the next
  // check.
  int minX = 800, maxX = -1, minRow = 480, maxRow = -1;
  for (int r = 0; r < 480; r++)
    for (int x = 0; x < 800; x++)
      if (s.At(x, r) != back) minX = std::min(minX, x), maxX = std::max(maxX, x), minRow = std::min(minRow, r), maxRow = std::max(maxRow, r);
  ASSERT_GE(maxX, 0) << "a text is drawn";
  NAV_VIEW_INFO v{};
  v.nChartScale = 18;
  // The expected column comes from the same calculation as the highway view's centre, and the
  // expected row is half of 480. The tolerances allow for the uneven outline of the letters.
  T_CHART_vCalculateHighwayParameters(&v, 0, 799, BIRDS_EYE_VIEW_PRIORITY);
  EXPECT_NEAR((minX + maxX) / 2, v.CenterOffset.x, 3);
  EXPECT_NEAR((minRow + maxRow) / 2, 240, 12);
}

// ---- the task's start ----
TEST(Chart3DStart, AStrongerTC3DIsFatal)
{
  // In this style the test program is started afresh for the child, so threads and state of
  // earlier tests do not reach it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit tests match only the standard error stream, so the child first sends its standard output
  // there. The P_HIGHEST entry is in place before the task starts, so its own registration is
  // refused and it exits with code 10.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        lsvc_test::InitServiceLayer();
        db_test::EmptyDatabase();
        H_DATABASE_bUpdateEverythingU32(FCC("TC3D"), 99, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_CHART_3D_vMain();
      },
      ::testing::ExitedWithCode(10), "Somebody else registered the Chart 3D Task Mailbox");
}

TEST(Chart3DStart, TheTaskLogsItsThreadAndPublishesItsMailbox)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The task publishes from its own thread, so the child polls for the mailbox. It leaves through
  // _exit, which skips clean-up while that thread is still running. The pattern also requires the
  // thread's log line to come before the published number.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        lsvc_test::InitServiceLayer();
        db_test::EmptyDatabase();
        lsvc_test::StartTask(CHART3DTASK, T_CHART_3D_vMain);
        U32 mbox = 0;
        const bool published = test_support::Eventually([&] { return H_DATABASE_bFetchU32(FCC("TC3D"), &mbox, nullptr, nullptr); });
        fprintf(stderr, "published %d as %u\n", published ? 1 : 0, mbox);
        fflush(stderr);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[357\\]T_CHART_3D_vMain: LWP ID [0-9]+.*\n(.*\n)*published 1 as 40");
}

}  // namespace
