// The view: frame transforms, date-line crossing, tile placement and tile selection.
#include "TavView.h"
#include "tav_fake_frame_tile.h"

#include "TavException.h"
#include "WebMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace TavLib;

namespace {

// Checks how a TavView turns frame size, scale, rotation, centre and minimum tile size into pixel
// mappings and a list of tiles to draw. Root coordinates run from 0 to 1 across one world, with
// copies of the world to the west and east, and many expectations are worked out from that rather
// than read back from the view. The helpers share an 800 by 480 frame: frameAt builds it and
// inFrame tests against it, so the two must change together. A view with incomplete or invalid
// inputs gives a null tile list, while a level deeper than the view draws gives an empty one.
constexpr double kDeg = M_PI / 180.0;

TavView frameAt(double lat, double lon, double mmpp, double rotation = 0.0)
{
  return TavView(800, 480, mmpp, rotation, TavLocation{lat, lon}, 192);
}

// The margin widens the frame on all four sides, in pixels; with 0 a point exactly on the edge
// still counts as inside.
bool inFrame(const TavPixelPointF& p, double margin)
{
  return p.x >= -margin && p.x <= 800 + margin && p.y >= -margin && p.y <= 480 + margin;
}

// A frame tile of a stand-in chart file: the file is only an address to compare.
class FrameTileOfFile : public TavTest::FakeFrameTile {
 public:
  FrameTileOfFile(TavTileId id, QSharedPointer<TavFile> file) : FakeFrameTile(id, id, file) {}
};

// The pointer must not be dereferenced, as it really addresses an int. The empty deleter keeps the
// shared pointer from deleting a local variable of the calling test.
QSharedPointer<TavFile> standInFile(int& storage)
{
  return QSharedPointer<TavFile>(reinterpret_cast<TavFile*>(&storage), [](TavFile*) {});
}

}  // namespace

TEST(TavView, CentredOnTheOriginStaysInOneWorld)
{
  // At 100 units per pixel the 800-pixel frame spans 80000 units, a tiny part of the world's
  // width, so neither edge comes near the date line.
  TavView view(800, 480, 100.0, 0.0, TavMMPointF{0, 0}, 192);
  EXPECT_TRUE(view.isInitialized());
  EXPECT_EQ(view.CenterRoot(), QPointF(0.5, 0.5));
  EXPECT_EQ(view.MinRootX(), 0);
  EXPECT_EQ(view.MaxRootX(), 0);
  EXPECT_FALSE(view.DateLineCrossEtoW());
  EXPECT_FALSE(view.DateLineCrossWtoE());
  TavPixelPointF centre = view.MMToPixel(TavMMPointF{0, 0});
  EXPECT_DOUBLE_EQ(centre.x, 400);
  EXPECT_DOUBLE_EQ(centre.y, 240);
  TavLocation l = view.PixelToLocation(TavPixelPoint{400, 240});
  EXPECT_NEAR(l.lat, 0, 1e-12);
  EXPECT_NEAR(l.lon, 0, 1e-12);
}

TEST(TavView, AFrameAcrossTheDateLineReachesTheEasternCopy)
{
  // With 192-pixel tiles at level 10 the world is 196608 pixels wide. A tenth of a degree is then
  // about 55 pixels, which puts the date line near x = 455, inside the frame.
  TavView view = frameAt(0, 179.9, WebMercator::MercatorMetersPerPixel(10, 192));
  EXPECT_TRUE(view.DateLineCrossWtoE());
  EXPECT_FALSE(view.DateLineCrossEtoW());
  EXPECT_EQ(view.MaxRootX(), 2);
  TavTileIdVectorPtr tiles = view.GetNativeTiles(TavTileId::Root(), view.MaxLevel());
  ASSERT_TRUE(tiles);
  // One world has this many columns at the level. GetX(false) gives the column without wrapping,
  // so the eastern copy starts at size and the western copy has negative columns.
  int size = 1 << view.MaxLevel();
  bool east = false, main = false;
  for (const TavTileId& t : *tiles) {
    EXPECT_EQ(t.GetLevel(), view.MaxLevel());
    east |= t.GetX(false) >= size;
    main |= t.GetX(false) < size;
  }
  EXPECT_TRUE(east);
  EXPECT_TRUE(main);
  // Longitude -179.9 is 0.2 degrees east of the centre across the date line, so it belongs about
  // 109 pixels to the right. Without the crossing it would land almost a whole world to the left.
  EXPECT_GT(view.LocationToPixel(TavLocation{0, -179.9}).x, 400);
  EXPECT_LT(view.LocationToPixel(TavLocation{0, 179.8}).x, 400);

  TavView west = frameAt(0, -179.9, WebMercator::MercatorMetersPerPixel(10, 192));
  EXPECT_TRUE(west.DateLineCrossEtoW());
  EXPECT_EQ(west.MinRootX(), -1);
  EXPECT_LT(west.LocationToPixel(TavLocation{0, 179.9}).x, 400);
  bool westCopy = false;
  TavTileIdVectorPtr westTiles = west.GetNativeTiles(TavTileId::Root(), west.MaxLevel());
  for (const TavTileId& t : *westTiles) westCopy |= t.GetX(false) < 0;
  EXPECT_TRUE(westCopy);
}

TEST(TavView, AFrameEndingExactlyOnTheEastEdgeDoesNotCross)
{
  const double mmpp = WebMercator::ec / 4096;  // 1/4096 of the world per pixel
  // Half the frame is 400 pixels, or 400/4096 of the world, so the centre sits at 0.90234375 and
  // the right edge at exactly 1.0. Touching the edge must not count as entering the next copy.
  double centreRootX = 1.0 - 400.0 / 4096;
  TavView view(800, 480, mmpp, 0.0, TavMMPointF{WebMercator::RootTileToEast(centreRootX), 0}, 192);
  EXPECT_EQ(view.MaxRootX(), 0);
  EXPECT_EQ(view.MinRootX(), 0);
  EXPECT_FALSE(view.DateLineCrossWtoE());
}

TEST(TavView, FrameTileSizeIsTheTileEdgeInPixelsAtAnyRotation)
{
  for (double degrees : {0.0, 30.0, 90.0}) {
    TavView view = frameAt(45, 10, 37.5, degrees * kDeg);
    for (int level : {0, 7, 12}) {
      TavTileId tile(3, 5, level);
      // The edge depends on level and scale alone: at level 12 it is about 261 pixels. A bounding
      // box of the tile turned by 30 degrees would measure about 356, so the test tells the two
      // apart.
      double edge = WebMercator::ec / ((1 << level) * 37.5);
      QSizeF size = view.GetFrameTileSize(tile);
      EXPECT_NEAR(size.width(), edge, edge * 1e-9) << degrees << " " << level;
      EXPECT_NEAR(size.height(), edge, edge * 1e-9);
      // The scale factor is the reciprocal of the edge, hence a tolerance that shrinks with it.
      EXPECT_NEAR(view.TileToFrameScaleFactor(tile), 1.0 / edge, 1e-6 / edge);
    }
  }
}

TEST(TavView, PainterTransformPutsTheTileSquareWhereTheRootMappingDoes)
{
  TavView view = frameAt(51.5, -0.12, 20.0, 30 * kDeg);
  TileIdPtr tile(new TavTileId(8187, 5448, 14));
  QTransform t = view.QPainterTileToFrame(*tile);
  // The transform takes the unit square, not tile pixels, to the frame. Checking all four corners
  // under a 30 degree turn exposes a swapped axis, a mirrored tile or a wrong turning direction.
  struct Corner {
    QPointF unit;
    TavPixelPointF expected;
  } corners[] = {{{0, 0}, view.TopLeftPixel(tile)},
                 {{1, 0}, view.TopRightPixel(tile)},
                 {{0, 1}, view.BottomLeftPixel(tile)},
                 {{1, 1}, view.BottomRightPixel(tile)}};
  for (const Corner& c : corners) {
    QPointF p = t.map(c.unit);
    EXPECT_NEAR(p.x(), c.expected.x, 1e-6);
    EXPECT_NEAR(p.y(), c.expected.y, 1e-6);
  }
}

TEST(TavView, LevelAndScaleSettersAgree)
{
  TavView view = frameAt(10, 10, 50.0);
  for (int level : {0, 5, 16, 30}) {
    view.SetLevel(level);
    EXPECT_EQ(view.MaxLevel(), level);
    // Feeding the view its own scale must give the same level back; rounding at a level boundary
    // could otherwise slip to a neighbour.
    view.SetMMPerPixel(view.GetMMPerPixel());
    EXPECT_EQ(view.MaxLevel(), level);
  }
  view.SetLevel(40);  // deeper levels overflow 32-bit tile numbers
  EXPECT_EQ(view.MaxLevel(), 30);
  view.SetMMPerPixel(1e-6);
  EXPECT_EQ(view.MaxLevel(), 30);
  // in the eastern world copy at the deepest level: its columns stay within 32 bits
  view.SetLevel(30);
  // The frame is less than one unit wide here, so it lies wholly in the eastern copy and the
  // crossing flag is set without the date line being in view. Columns there run from 2^30 to 2^31
  // - 1, the largest 32-bit signed value; one more level would overflow.
  view.SetCenterPoint(TavMMPointF{WebMercator::halfEC + 100.0, 0});
  ASSERT_TRUE(view.DateLineCrossWtoE());
  EXPECT_FALSE(view.GetNativeTiles(TavTileId::Root(), 30)->empty());
  EXPECT_TRUE(view.GetNativeTiles(TavTileId::Root(), 35)->empty());
}

TEST(TavView, IncludesHonoursTheLevelAndTheRotatedOutline)
{
  const double mmpp = WebMercator::MercatorMetersPerPixel(9, 64), rotation = 45 * kDeg;
  TavView view(800, 480, mmpp, rotation, TavMMPointF{0, 0}, 64);  // tiles of 64 to 128 pixels
  int level = view.MaxLevel();
  ASSERT_EQ(level, 9);
  // The view's centre is root (0.5, 0.5), the top left corner of tile (256, 256) at level 9. Tile
  // (512, 512) one level down has the same corner, so only its level can exclude it.
  int half = 1 << (level - 1);
  EXPECT_TRUE(view.Includes(TavTileId(half, half, level)));
  EXPECT_FALSE(view.Includes(TavTileId(2 * half, 2 * half, level + 1)));  // under the centre, too deep
  // the tile at the corner of the turned frame's bounding box lies outside the frame
  Transform toRoot = Transform::RootTransform(800, 480, 0, 0, rotation, mmpp);
  double minX = 1, minY = 1;
  for (KPoint p : {KPoint(0, 0), KPoint(800, 0), KPoint(800, 480), KPoint(0, 480)}) {
    minX = std::min(minX, toRoot.ToDest(p).X);
    minY = std::min(minY, toRoot.ToDest(p).Y);
  }
  int size = 1 << level;
  // The turned frame's bounding box reaches about 452 pixels from the centre, so minX is near
  // 0.4862 and the column is 248. Truncation works as rounding down because the values are
  // positive.
  TavTileId corner(static_cast<int>(minX * size), static_cast<int>(minY * size), level);
  EXPECT_FALSE(view.Includes(corner)) << corner.ToString().toStdString();
  // The box corner is at least 240 pixels from the frame's nearest edge. Two 64-pixel tiles reach
  // in at most about 181 along the diagonal, so this second tile is outside too.
  TavTileId diagonalInward(corner.GetX(false) + 1, corner.GetY() + 1, level);
  EXPECT_FALSE(view.Includes(diagonalInward));
}

TEST(TavView, ADefaultViewIsCompletedByItsSetters)
{
  TavView view;
  view.SetFrameSize(800, 480);
  view.SetCenterPoint(TavLocation{60, 5});
  view.SetMMPerPixel(WebMercator::MercatorMetersPerPixel(12, 192));
  EXPECT_FALSE(view.isInitialized());  // no minimum tile size yet
  EXPECT_TRUE(view.GetNativeTiles(TavTileId::Root(), 12).isNull());
  view.SetMinTileSize(192);
  EXPECT_TRUE(view.isInitialized());
  EXPECT_EQ(view.MaxLevel(), 12);
  EXPECT_FALSE(view.GetNativeTiles(TavTileId::Root(), 12)->empty());
  TavView copy = view;  // a value: the copy keeps its own transforms
  view.Rotate(M_PI / 2);
  EXPECT_DOUBLE_EQ(copy.GetRotation(), 0.0);
  // The point must lie away from the view's centre, because a turn about the centre leaves the
  // centre itself in place.
  EXPECT_NE(copy.RootToPixel({0.5, 0.5}).x, view.RootToPixel({0.5, 0.5}).x);
  // A pixel covers roughly 0.0005 degrees here, so the 1e-9 tolerance also proves that the round
  // trip keeps fractions of a pixel.
  TavLocation back = view.PixelToLocation(view.LocationToPixel(TavLocation{60.01, 5.02}));
  EXPECT_NEAR(back.lat, 60.01, 1e-9);
  EXPECT_NEAR(back.lon, 5.02, 1e-9);
}

// The tile's centre in frame pixels.
static TavPixelPointF tileCentre(const TavView& view, const TavTileId& t)
{
  return view.RootToPixel(TavRootPointF{(t.Left() + t.Right()) / 2, (t.Top() + t.Bottom()) / 2});
}

TEST(TavView, NativeTilesCoverATurnedFrame)
{
  const double mmpp = WebMercator::MercatorMetersPerPixel(14, 192), rotation = 30 * kDeg;
  TavView view = frameAt(47.6, -122.3, mmpp, rotation);
  ASSERT_EQ(view.MaxLevel(), 14);
  EXPECT_TRUE(view.GetNativeTiles(TavTileId::Root(), 16)->empty());  // deeper than the view draws
  TavTileIdVectorPtr tiles = view.GetNativeTiles(TavTileId::Root(), 14);
  ASSERT_TRUE(tiles);
  std::set<TavTileId> found(tiles->begin(), tiles->end());
  EXPECT_EQ(found.size(), tiles->size());  // each once
  // A square tile touching the frame can have its centre outside by at most half its diagonal,
  // 0.7071 of an edge. The factor 0.75 used below allows slightly more: 144 pixels against 136 for
  // a 192-pixel tile.
  double edge = view.GetFrameTileSize(TavTileId(0, 0, 14)).width();
  for (const TavTileId& t : found)  // a tile that touches the frame has its centre near it
    EXPECT_TRUE(inFrame(tileCentre(view, t), edge * 0.75)) << t.ToString().toStdString();
  // every tile whose centre lies in the frame is found
  TavMMPointF c = view.GetCenterPoint();
  int size = 1 << 14;
  // The frame's corners are about 467 pixels from the centre, under three tiles, so a search of
  // six tiles each way covers the frame at any rotation.
  int cx = static_cast<int>(WebMercator::EastToRootTile(c.x) * size);
  int cy = static_cast<int>(WebMercator::NorthToRootTile(c.y) * size);
  int inside = 0;
  for (int y = cy - 6; y <= cy + 6; ++y)
    for (int x = cx - 6; x <= cx + 6; ++x) {
      TavTileId t(x, y, 14);
      if (!inFrame(tileCentre(view, t), 0)) continue;
      ++inside;
      EXPECT_TRUE(found.count(t)) << t.ToString().toStdString();
    }
  // Guards against an empty loop passing: the frame has the area of about ten tiles.
  EXPECT_GT(inside, 4);
}

TEST(TavView, ABadScaleSizeOrCentreLeavesTheViewUninitialised)
{
  TavView zeroScale = frameAt(10, 10, 0.0);
  TavView negativeScale = frameAt(10, 10, -5.0);
  TavView zeroWidth(0, 480, 10.0, 0.0, TavLocation{10, 10}, 192);
  TavView negativeHeight(800, -3, 10.0, 0.0, TavLocation{10, 10}, 192);
  // The Mercator northing has no finite value at the pole, so this centre is as unusable as the
  // NaN one.
  TavView southPole = frameAt(-90, 10, 10.0);
  TavView nanCentre(800, 480, 10.0, 0.0, TavMMPointF{std::nan(""), 0}, 192);
  for (TavView* v : {&zeroScale, &negativeScale, &zeroWidth, &negativeHeight, &southPole, &nanCentre}) {
    EXPECT_FALSE(v->isInitialized());
    EXPECT_TRUE(v->GetNativeTiles(TavTileId::Root(), 5).isNull());
    EXPECT_FALSE(v->Includes(TavTileId::Root()));
  }
  TavView fresh;
  EXPECT_FALSE(fresh.isInitialized());
  EXPECT_TRUE(fresh.GetNativeTiles(TavTileId::Root(), 3).isNull());
  // The other inputs survive the rejected scale, so one setter is enough. The root tile is then
  // included although the view draws deeper levels: the level is an upper limit.
  zeroScale.SetMMPerPixel(10.0);  // mended by a good scale
  EXPECT_TRUE(zeroScale.isInitialized());
  EXPECT_TRUE(zeroScale.Includes(TavTileId::Root()));
}

TEST(TavView, LayeredFrameTilesKeepTheFirstFileOfEachTile)
{
  int a = 0, b = 0;
  QSharedPointer<TavFile> fileA = standInFile(a), fileB = standInFile(b);
  auto tile = [](TavTileId id, QSharedPointer<TavFile> f) { return TavFrameTilePtr(new FrameTileOfFile(id, f)); };
  auto key = [](TavTileId id, int layer) { return TavLayerTileId(TileIdPtr(new TavTileId(id)), layer); };
  TavFrameTilePtr a0 = tile({3, 5, 4}, fileA), a1 = tile({1, 1, 2}, fileA), b0 = tile({3, 5, 4}, fileB);
  // Level 4 has 16 columns, so column -13 is column 3 one world to the west.
  TavFrameTilePtr b1 = tile({2, 2, 2}, fileB), a2 = tile({-13, 5, 4}, fileA);  // a world copy of (3, 5, 4)
  std::vector<QMap<TavLayerTileId, TavFrameTilePtr>> layers(3);
  layers[0].insert(key({3, 5, 4}, 0), a0);
  layers[0].insert(key({1, 1, 2}, 0), a1);
  layers[1].insert(key({3, 5, 4}, 1), b0);
  layers[1].insert(key({2, 2, 2}, 1), b1);
  layers[2].insert(key({-13, 5, 4}, 2), a2);
  // Layers are read in order, and the first file to supply a tile owns it. For (3, 5, 4) that is
  // fileA: b0 is dropped, while a2 from a later layer is appended because it has the same file.
  auto map = TavView::MapLayeredFrameTiles(layers);
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map[TavTileId(3, 5, 4)], (std::vector<TavFrameTilePtr>{a0, a2}));
  EXPECT_EQ(map[TavTileId(1, 1, 2)], (std::vector<TavFrameTilePtr>{a1}));
  EXPECT_EQ(map[TavTileId(2, 2, 2)], (std::vector<TavFrameTilePtr>{b1}));
}

TEST(TavView, UnprovidedOperationsThrow)
{
  TavView view = frameAt(0, 0, 10.0);
  TavPixelPoint p{1, 2};
  TavPixelPointF f{1, 2};
  TavLocation l{0, 0};
  // Reaching ADD_FAILURE means the call returned normally. An exception of another type is not
  // caught here and fails the test through the framework.
  auto expectThrow = [](auto call) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const TavNotImplementedException& e) {
      EXPECT_STREQ(e.what(), "Not implemented yet!");
    }
  };
  // The integer and floating-point points select different overloads of Translate, so both need a
  // call.
  expectThrow([&] { view.Translate(p); });
  expectThrow([&] { view.Translate(f); });
  expectThrow([&] { view.PinchStart(p, p); });
  expectThrow([&] { view.PixelCoverage(TavTileId::Root()); });
  expectThrow([&] { view.RemapPoints(f, f, f, f); });
  expectThrow([&] { view.PinchGesture(p, l, p, l); });
}
