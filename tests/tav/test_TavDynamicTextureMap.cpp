// Character atlases measured against the run-time metrics of a real font: the row layout with
// and without outlines, repeated and missing characters, the blank atlas and the size rules.
#include <QFontDatabase>

#include "TavDynamicTextureMap.h"
#include "tav_raster_fixture.h"

using namespace TavLib;

// fontconfig keeps the font set it builds for Qt's font database until the process ends; the
// test program's leak check is told so, for the whole program (its suites all share the one
// Gui application).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Expected positions are computed from the same font metrics the atlas is built from, so the tests
// hold for whichever font the system supplies under that name.
class AtlasTest : public ::testing::Test {
 protected:
  // The Gui application must exist before the first QFont is made. A size in pixels keeps the
  // glyphs independent of the screen's resolution.
  void SetUp() override
  {
    TavTest::EnsureGui();
    font.reset(new QFont("DejaVu Sans"));
    font->setPixelSize(16);
  }
  // Width of the inked bounding box, not the advance to the next character; right() is inclusive,
  // hence the + 1.
  int W(QChar c) const
  {
    const QRect r = QFontMetrics(*font).boundingRect(QString(c));
    return r.right() - r.left() + 1;
  }
  // An outline width of 0 passes a null pen, which selects the layout without outlines.
  TavDynamicTextureMap Atlas(const QString& characters, int outlineWidth)
  {
    QFontMetrics metrics(*font);
    QPenPtr outline;
    if (outlineWidth > 0) outline.reset(new QPen(Qt::black, outlineWidth));
    return TavDynamicTextureMap(characters, font, metrics, QPenPtr(new QPen(Qt::white)), outline);
  }

  QFontPtr font;
};

const QString DIGITS = "0123456789-";

}  // namespace

// The gap between characters is 2 plus twice the outline width: 2, 4 and 8 for widths 0, 1 and 3.
// The other adjustments depend only on whether there is an outline, so the rows for 1 and 3 agree
// in them.
TEST_F(AtlasTest, RowLayoutWithAndWithoutAnOutline)
{
  const QFontMetrics metrics(*font);
  const struct {
    int outline;
    int start, between, originAdjust, widthAdjust, characterWidthAdjust, heightAdjust, extraHeight;
  } cases[] = {{0, 0, 2, 0, 0, 0, 0, 0}, {1, 1, 4, -1, 3, 2, 2, 2}, {3, 1, 8, -1, 3, 2, 2, 2}};
  for (const auto& c : cases) {
    const TavDynamicTextureMap atlas = Atlas(DIGITS, c.outline);
    int x = c.start;
    for (QChar ch : DIGITS) {
      const int w = W(ch);
      EXPECT_EQ(atlas.GetTextureInfo(QString(ch)),
                TavTextureInfo(x + c.originAdjust, 1, w + c.widthAdjust, metrics.ascent() + c.heightAdjust,
                               w + c.characterWidthAdjust))
          << "outline " << c.outline << " character " << ch.toLatin1();
      x += w + c.between;
    }
    // Takes off the starting margin and the gap added after the last character, leaving the sum of
    // the widths plus the gaps between them.
    const int width = x - c.start - c.between;
    EXPECT_EQ(atlas.GetImage()->width(), TavDynamicTextureMap::next2power(width)) << c.outline;
    EXPECT_EQ(atlas.GetImage()->height(), TavDynamicTextureMap::next2power(metrics.height() + c.extraHeight));
    EXPECT_EQ(atlas.GetImage()->format(), QImage::Format_ARGB32_Premultiplied);
  }
}

TEST_F(AtlasTest, CharactersAreDrawnOverTheBlankPixelValue)
{
  const TavDynamicTextureMap atlas = Atlas("8", 0);
  const QImage& image = *atlas.GetImage();
  EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), TavDynamicTextureMap::BlankPixel);
  int drawn = 0;
  const TavTextureInfo info = atlas.GetTextureInfo("8");
  // The height check keeps pixel() inside the image, should the entry's box reach below it.
  for (int y = info.OriginY; y < info.OriginY + info.Height && y < image.height(); ++y)
    for (int x = info.OriginX; x < info.OriginX + info.Width; ++x) drawn += image.pixel(x, y) != TavDynamicTextureMap::BlankPixel;
  EXPECT_GT(drawn, 10);
}

// In "505" the second 5 starts after one 5, one 0 and two gaps of 2, and its entry replaces the
// first. Asking for a character that is absent gives a default entry.
TEST_F(AtlasTest, ARepeatedCharacterKeepsItsLastEntryAndTheEmptyStringOnePixel)
{
  const TavDynamicTextureMap atlas = Atlas("505", 0);
  EXPECT_EQ(atlas.GetTextureInfo("5").OriginX, W('5') + 2 + W('0') + 2);
  const TavDynamicTextureMap empty = Atlas("", 0);
  EXPECT_EQ(empty.GetImage()->width(), 1);
  EXPECT_FALSE(empty.HasTextureInfo("0"));
  EXPECT_EQ(empty.GetTextureInfo("0"), TavTextureInfo());
}

// A build without a text pen falls back to the same result as the blank atlas: a 2 × 2 image, with
// every character mapped to one pixel and a character width of 0.
TEST_F(AtlasTest, TheBlankAtlasAndAFailedBuild)
{
  QFontMetrics metrics(*font);
  const TavDynamicTextureMap blank(DIGITS);
  const TavDynamicTextureMap failed(DIGITS, font, metrics, QPenPtr(), QPenPtr());  // no text pen
  for (const TavDynamicTextureMap* atlas : {&blank, &failed}) {
    ASSERT_EQ(atlas->GetImage()->size(), QSize(2, 2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(atlas->GetImage()->pixel(i % 2, i / 2), 19u);
    for (QChar c : DIGITS) EXPECT_EQ(atlas->GetTextureInfo(QString(c)), TavTextureInfo(0, 0, 1, 1, 0));
  }
}

// Sizes of 1 and below, negative ones included, give 1. From two characters up, the listed row
// lengths equal the square root of twice the count, rounded up: for 10, √20 ≈ 4.47 gives 5.
TEST(AtlasSizes, PowersOfTwoAndCharactersPerRow)
{
  const int powers[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {-7, 1}};
  for (const auto& p : powers) EXPECT_EQ(TavDynamicTextureMap::next2power(p[0]), p[1]) << p[0];
  const int rows[][2] = {{0, 0}, {1, 1}, {2, 2}, {5, 4}, {10, 5}, {100, 15}};
  for (const auto& r : rows) EXPECT_EQ(TavDynamicTextureMap::charactersPerRow(QString(r[0], 'x')), r[1]) << r[0];
}
