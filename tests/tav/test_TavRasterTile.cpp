// Raster tiles of generated charts: block kinds, the square of the picture drawn for deeper and
// wrapped targets, transparency, z-orders, a lost chart file and pictures that do not decode.
#include <QBuffer>
#include <QFile>

#include "TavException.h"
#include "TavRasterTile.h"
#include "tav_raster_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;

namespace {

class RasterTileTest : public TavTest::RasterFixture {
 protected:
  void SetUp() override
  {
    RasterFixture::SetUp();
    options.noiseBits = 3;  // every pixel its own: a shifted square would show
    file = OpenRaster(options);
    ASSERT_FALSE(file.isNull());
  }
  TavRasterTilePtr Tile(int x, int y, int level)
  {
    const TavRasterTilePtr tile =
        TavRasterTile::Create(TavTileId(x, y, level), 1, TileBlock(file, options, x, y, level), file, {}, 0, true);
    tile->PreRender(TavTileId(x, y, level), 1.0);
    return tile;
  }
  // The tile drawn directly for a target into a 64-pixel square.
  static QImage Draw(const TavRasterTilePtr& tile, TavTileId target, bool direct = true)
  {
    QImage canvas = TavTest::FilledCanvas(64, 64);
    QPainter painter(&canvas);
    painter.scale(64, 64);
    tile->Render(painter, 1.0, target, false, false, direct, QTransform());
    return canvas;
  }
  static TavBlockPtr BlockOf(TavBlockId id, const QByteArray& payload)
  {
    return TavBlockPtr(new TavBlock(payload, id, TavBlockFlags_None, 0));
  }

  GenTavChart::RasterOptions options;
  TavFilePtr file;
};

}  // namespace

TEST_F(RasterTileTest, BlockKindsGiveTheirImageTypes)
{
  const QByteArray png = TavTest::Q(GenTavChart::RasterPicture(16, 1, "PNG"));
  EXPECT_EQ(TavRasterTile(TavTileId::Root(), 1, BlockOf(TavBlockId_RasterTilePng, png), file, true).imageTypeToString(), "PNG");
  EXPECT_EQ(TavRasterTile(TavTileId::Root(), 1, BlockOf(TavBlockId_RasterTileJpeg, png), file, true).imageTypeToString(), "JPG");
  ExpectThrow<TavException>([&] { TavRasterTile(TavTileId::Root(), 1, BlockOf(TavBlockId_VectorTile, png), file, true); },
                            "Invalid raster block");
  const TavRasterTile tile(TavTileId::Root(), 1, BlockOf(TavBlockId_RasterTilePng, png), file, true);
  EXPECT_TRUE(tile.image().isNull()) << "decoding waits for PreRender";
}

TEST_F(RasterTileTest, ATargetTwoLevelsDownShowsExactlyItsSquare)
{
  const TavRasterTilePtr tile = Tile(1, 0, 1);
  ASSERT_FALSE(tile->image().isNull());
  const QImage source = tile->image().copy(64, 192, 64, 64).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Draw(tile, TavTileId(4 * 1 + 1, 4 * 0 + 3, 3)), source);
  EXPECT_EQ(Draw(tile, TavTileId(4 * 1 + 1 - 8, 3, 3)), source) << "a target in the world copy to the west";
  const QImage whole = Draw(tile, TavTileId(1, 0, 1));
  const uint32_t seed = GenTavChart::RasterTileSeed(options.seed, 1, 0, 1);
  for (int cell = 0; cell < 16; ++cell) {  // the tile itself: every cell of the picture, 16 pixels each
    const QColor want(GenTavChart::RasterCellColor(seed, cell % 4, cell / 4));
    const QColor got(whole.pixel(16 * (cell % 4) + 8, 16 * (cell / 4) + 8));
    EXPECT_NEAR(got.red(), want.red(), 8) << cell;
    EXPECT_NEAR(got.green(), want.green(), 8) << cell;
    EXPECT_NEAR(got.blue(), want.blue(), 8) << cell;
  }
}

TEST_F(RasterTileTest, NineLevelsDownDrawsNothing)
{
  const TavRasterTilePtr tile = Tile(0, 0, 0);
  EXPECT_EQ(Draw(tile, TavTileId(3, 100, 9)), TavTest::FilledCanvas(64, 64));
  EXPECT_NE(Draw(tile, TavTileId(3, 100, 8)), TavTest::FilledCanvas(64, 64)) << "one pixel of picture still covers it";
}

TEST_F(RasterTileTest, TargetsOutsideTheTileRaiseWithThePainterRestored)
{
  const TavRasterTilePtr tile = Tile(1, 0, 1);
  QImage canvas = TavTest::FilledCanvas(8, 8);
  QPainter painter(&canvas);
  painter.scale(8, 8);
  for (const TavTileId& target : {TavTileId::Root(), TavTileId(0, 0, 1), TavTileId(4, 0, 2), TavTileId(1, 1, 1)}) {
    ExpectThrow<TavException>([&] { tile->Render(painter, 1.0, target, false, false, true, QTransform()); },
                              "Target tile is not a child of this tile!");
    EXPECT_EQ(painter.transform(), QTransform::fromScale(8, 8)) << qPrintable(target.ToString());
  }
}

TEST_F(RasterTileTest, RasterTransparencyDrawsAtHalfOpacity)
{
  QFile ini(m_dir.filePath("tav.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[TavLib]\nuse_raster_transparency=true\n");
  ini.close();
  options.noiseBits = 0;
  file = OpenRaster(options, "transparent.tav");
  const TavRasterTilePtr tile = Tile(0, 0, 0);
  const QImage drawn = Draw(tile, TavTileId(0, 0, 2));  // cell (0, 0) of the root's picture
  const QColor cell(GenTavChart::RasterCellColor(GenTavChart::RasterTileSeed(options.seed, 0, 0, 0), 0, 0));
  const QColor under(TavTest::FilledCanvas(1, 1).pixel(0, 0));
  const QColor got(drawn.pixel(32, 32));
  EXPECT_NEAR(got.red(), (cell.red() + under.red()) / 2, 2);
  EXPECT_NEAR(got.green(), (cell.green() + under.green()) / 2, 2);
  EXPECT_NEAR(got.blue(), (cell.blue() + under.blue()) / 2, 2);
}

TEST_F(RasterTileTest, RenderZOrderDrawsOnlyAtTheLayersZOrder)
{
  const TavRasterTilePtr tile = Tile(0, 0, 0);
  const double z = double(file->GetLayerZOrder(1));
  EXPECT_EQ(tile->GetNextObjectZOrder(-100.0), z);
  EXPECT_EQ(tile->GetNextObjectZOrder(z), z);
  for (double other : {z + 1e-6, z - 1e-6, z + 1.0}) {
    QImage canvas = TavTest::FilledCanvas(64, 64);
    QPainter painter(&canvas);
    painter.scale(64, 64);
    tile->RenderZOrder(painter, 1.0, other, TavTileId(0, 0, 1), true, QTransform());
    painter.end();
    EXPECT_EQ(canvas, TavTest::FilledCanvas(64, 64)) << other;
  }
  QImage canvas = TavTest::FilledCanvas(64, 64);
  QPainter painter(&canvas);
  painter.scale(64, 64);
  tile->RenderZOrder(painter, 1.0, z, TavTileId(0, 0, 1), true, QTransform());
  painter.end();
  EXPECT_EQ(canvas, Draw(tile, TavTileId(0, 0, 1)));
}

TEST_F(RasterTileTest, AJpegTileDecodesToItsCellColours)
{
  options.jpeg = true;
  options.noiseBits = 0;
  file = OpenRaster(options, "jpeg.tav");
  const TavRasterTilePtr tile = Tile(1, 1, 1);
  EXPECT_EQ(tile->imageTypeToString(), "JPG");
  ASSERT_FALSE(tile->image().isNull());
  const uint32_t seed = GenTavChart::RasterTileSeed(options.seed, 1, 1, 1);
  for (int cell = 0; cell < 4; ++cell) {
    const QColor want(GenTavChart::RasterCellColor(seed, cell, 3 - cell));
    const QColor got(tile->image().pixel(64 * cell + 32, 64 * (3 - cell) + 32));
    EXPECT_NEAR(got.red(), want.red(), 4) << cell;
    EXPECT_NEAR(got.green(), want.green(), 4) << cell;
    EXPECT_NEAR(got.blue(), want.blue(), 4) << cell;
  }
}

TEST_F(RasterTileTest, AClosedChartFileRaisesFileLost)
{
  const TavRasterTilePtr tile = Tile(0, 0, 0);
  const TavBlockPtr block = TileBlock(file, options, 0, 0, 0);
  const QWeakPointer<TavFile> weak = file;
  file.reset();
  ExpectThrow<TavException>([&] { Draw(tile, TavTileId(0, 0, 1)); }, "file lost");
  ExpectThrow<TavException>([&] { TavRasterTile(TavTileId::Root(), 1, block, weak, true); }, "file lost");
}

TEST_F(RasterTileTest, PicturesThatDoNotDecodeDrawNothing)
{
  QByteArray huge;
  QBuffer buffer(&huge);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImage(4097, 2, QImage::Format_RGB32).save(&buffer, "PNG"));
  const QByteArray png = TavTest::Q(GenTavChart::RasterPicture(32, 1, "PNG"));
  const QByteArray jpeg = TavTest::Q(GenTavChart::RasterPicture(32, 1, "JPG"));
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"no picture", QByteArray("not a picture at all")},
               {"cut PNG", png.left(png.size() / 2)},
               {"cut JPEG", jpeg.left(40)},
               {"more than 4096 pixels a side", huge},
               {"empty", QByteArray()}};
  for (const auto& c : cases) {
    TavRasterTilePtr tile(new TavRasterTile(TavTileId::Root(), 1, BlockOf(TavBlockId_RasterTilePng, c.bytes), file, true));
    tile->PreRender(TavTileId::Root(), 1.0);
    tile->PreRender(TavTileId::Root(), 1.0);
    EXPECT_TRUE(tile->image().isNull()) << c.what;
    EXPECT_EQ(Draw(tile, TavTileId(0, 0, 1)), TavTest::FilledCanvas(64, 64)) << c.what;
  }
}

TEST_F(RasterTileTest, TheDefaultTileIsEmpty)
{
  TavRasterTilePtr tile(new TavRasterTile());
  tile->PreRender(TavTileId::Root(), 1.0);
  EXPECT_TRUE(tile->image().isNull());
  EXPECT_EQ(tile->TileId(), TavTileId());
  EXPECT_TRUE(tile->isRaster());
  EXPECT_FALSE(tile->opaque());
  EXPECT_TRUE(tile->GetRenderItems().isNull());
  EXPECT_TRUE(tile->GetObjects().empty());
}
