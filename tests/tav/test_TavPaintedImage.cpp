// Painted pictures kept as their pixels alone: the kept picture is the painted one, pixel for
// pixel, in every format the engine keeps and at line lengths that need padding, without the
// engine that painted it; it owns its pixels past the painter and past any copy of the canvas; a
// canvas replaced or shared falls back to a plain copy; sizes Qt cannot make give null pictures.
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include "TavPaintedImage.h"
#include "tav_present_fixture.h"

using namespace TavLib;

namespace {

// Antialiased strokes, a fill and a text: the raster engine's stroker, rasteriser and glyph cache.
void paintScene(QImage& image)
{
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(QRect(0, 0, image.width(), image.height()));
  QPainterPath path;
  for (int i = 0; i < 60; ++i) path.lineTo((i * 37) % image.width(), (i * 91) % image.height());
  painter.setPen(QPen(QColor(200, 30, 40, 180), 3));
  painter.drawPath(path);
  painter.fillPath(path, QColor(20, 60, 200, 120));
  painter.setPen(Qt::black);
  painter.drawText(QPointF(2, image.height() - 3), "12.5");
}

// Qt's first text of a font draws its glyphs a little apart from the same text drawn later: a
// scene drawn once first, so that the pictures compared are all drawn as later ones are.
void warmUp()
{
  TavTest::EnsurePinnedFontsGui();
  QImage first(64, 64, QImage::Format_RGB16);
  paintScene(first);
}

bool samePixels(const QImage& a, const QImage& b)
{
  if (a.size() != b.size() || a.format() != b.format()) return false;
  const qsizetype used = (qsizetype(a.width()) * a.depth() + 7) / 8;
  for (int y = 0; y < a.height(); ++y)
    if (memcmp(a.constScanLine(y), b.constScanLine(y), size_t(used)) != 0) return false;
  return true;
}

TEST(TavPaintedImage, KeptPictureIsThePaintedOne)
{
  warmUp();
  struct Case {
    int width, height;
    QImage::Format format;
  };
  // 37 RGB16 pixels need a padded line; 1 x 1 the least picture
  const Case cases[] = {{256, 256, QImage::Format_RGB16},
                        {37, 23, QImage::Format_RGB16},
                        {61, 40, QImage::Format_ARGB32},
                        {64, 17, QImage::Format_ARGB32_Premultiplied},
                        {1, 1, QImage::Format_ARGB32_Premultiplied}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " format " << int(c.format));
    QImage plain(c.width, c.height, c.format);
    paintScene(plain);
    TavPaintedImage painted(c.width, c.height, c.format);
    paintScene(painted.canvas());
    // the engine that painted, marked so that an engine made later for the kept picture is told
    // from it
    painted.canvas().paintEngine()->setSystemRect(QRect(0, 0, 3, 5));
    const QImage kept = painted.Keep();
    EXPECT_TRUE(painted.canvas().isNull());
    EXPECT_TRUE(kept.paintEngine()->systemRect().isNull()) << "the kept picture holds the engine that painted it";
    EXPECT_EQ(kept.bytesPerLine(), plain.bytesPerLine());
    EXPECT_TRUE(samePixels(kept, plain));
    // painted again later, as a cached picture can be, it takes a painter of its own
    QImage again = kept;
    QPainter painter(&again);
    EXPECT_TRUE(painter.isActive());
  }
}

TEST(TavPaintedImage, KeptPixelsOutliveTheCanvasAndItsCopies)
{
  warmUp();
  QImage kept;
  QImage copy;
  {
    TavPaintedImage painted(40, 30, QImage::Format_ARGB32_Premultiplied);
    paintScene(painted.canvas());
    painted.canvas().setText("label", "A1");
    const QImage shown = painted.canvas();  // a copy let go before Keep
    kept = painted.Keep();
  }
  EXPECT_EQ(kept.text("label"), "A1");
  QImage plain(40, 30, QImage::Format_ARGB32_Premultiplied);
  paintScene(plain);
  EXPECT_TRUE(samePixels(kept, plain));  // read after the canvas went: the sanitizer sees a freed block

  // a copy of the canvas still held at Keep: the kept picture is a copy of its own, so that
  // writing one leaves the other
  {
    TavPaintedImage painted(40, 30, QImage::Format_ARGB32_Premultiplied);
    paintScene(painted.canvas());
    copy = painted.canvas();
    kept = painted.Keep();
  }
  kept.fill(Qt::red);
  EXPECT_TRUE(samePixels(copy, plain));
  copy = QImage();
  EXPECT_EQ(kept.pixelColor(3, 3), QColor(Qt::red));
}

TEST(TavPaintedImage, ReplacedCanvasAndImpossibleSizes)
{
  TavPaintedImage replaced(8, 8, QImage::Format_RGB16);
  replaced.canvas() = QImage(5, 4, QImage::Format_ARGB32);
  replaced.canvas().fill(Qt::blue);
  const QImage kept = replaced.Keep();
  EXPECT_EQ(kept.size(), QSize(5, 4));
  EXPECT_EQ(kept.pixelColor(4, 3), QColor(Qt::blue));

  struct Case {
    int width, height;
    QImage::Format format;
  };
  const Case nulls[] = {{0, 10, QImage::Format_RGB16},
                        {10, -1, QImage::Format_ARGB32},
                        {10, 10, QImage::Format_Invalid},
                        {1 << 30, 1 << 30, QImage::Format_ARGB32}};
  for (const Case& c : nulls) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    TavPaintedImage none(c.width, c.height, c.format);
    EXPECT_TRUE(none.canvas().isNull());
    EXPECT_TRUE(none.Keep().isNull());
  }
}

}  // namespace
