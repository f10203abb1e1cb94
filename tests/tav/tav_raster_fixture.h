// Raster test charts opened as chart files, a Gui application for the drawing tests (fonts
// need one), and pictures compared pixel by pixel.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "TavFile.h"
#include "gen_tavchart_raster.h"
#include "tav_present_fixture.h"
#include "tav_tiled_fixture.h"

namespace TavTest {

// One application for the whole test program, made on first use and never destroyed (Qt
// allows one, and later suites of the same process reuse it); its fonts are the pinned ones
// whichever suite makes it, so that pictures with text match their reviewed copies in any order.
inline void EnsureGui() { EnsurePinnedFontsGui(); }

// A picture filled with one colour, to see what a drawing changed.
inline QImage FilledCanvas(int width, int height, QRgb fill = 0xFF102030)
{
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

class RasterFixture : public TiledFixture {
 protected:
  void SetUp() override { EnsureGui(); }

  TavLib::TavFilePtr OpenRaster(const GenTavChart::RasterOptions& options, const char* name = "raster.tav")
  {
    GenTavChart::Chart chart = GenTavChart::RasterChart(options);
    return Open(chart, name);
  }
  // The block of the picture of tile (x, y, level) of a chart of these options, read through the file.
  static TavLib::TavBlockPtr TileBlock(const TavLib::TavFilePtr& file, const GenTavChart::RasterOptions& options,
                                       int x, int y, int level)
  {
    const GenTavChart::Chart chart = GenTavChart::RasterChart(options);
    for (const GenTavChart::RasterTile& t : GenTavChart::RasterTiles(options))
      if (t.x == x && t.y == y && t.level == level)
        return file->GetBlock(chart.blocks[t.block].offset, TavLib::TavBlockId_ANY);
    return {};
  }
};

}  // namespace TavTest
