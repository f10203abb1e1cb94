// SVG rendering (scale, trimming, sections, transforms, size limits, PNG bytes checked by
// pngcheck) and the ENC SVG definitions read from their block bytes.
#include <QProcess>
#include <QTemporaryFile>

#include "TavEncSvgDefinition.h"
#include "TavSvgRenderer.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using namespace TavTest;
using GenTavChart::Bytes;
using GenTavChart::EncSvgPayload;

namespace {

const QRectF WHOLE(0, 0, 1, 1), NO_SHIFT(0, 0, 0, 0);

QByteArray Square() { return Q(GenTavChart::SquareSvg()); }

class SvgTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsurePinnedFontsGui(); }
};

// Entry i of the dictionary is "sym<i>".
class Names : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return QString("sym%1").arg(index); }
  Int32 Count() override { return 100; }
  DictionaryLanguage Language() override { return DictionaryLanguage(0); }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(UInt32 index) override { return Lookup(Int32(index)).toUtf8(); }
};

}  // namespace

TEST_F(SvgTest, ScaledTrimmedAndCutRenderings)
{
  const struct {
    const char* name;
    float scale;
    bool trimmed, offset;
    QRectF section, shift;
    QSize size;
  } cases[] = {
      {"untrimmed", 1.5f, false, false, WHOLE, NO_SHIFT, {37, 37}},
      {"trimmed to the drawing", 1, true, false, WHOLE, NO_SHIFT, {12, 12}},
      {"trimmed around the centre", 1, true, true, WHOLE, NO_SHIFT, {17, 17}},
      {"right half, half a unit higher", 2, false, false, QRectF(0.5, 0, 0.5, 1), QRectF(0, -0.5, 0, 1), {25, 51}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TavQImagePtr image = TavSvgRenderer::RenderSvg(Square(), c.scale, c.trimmed, c.offset, c.section, c.shift);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image->size(), c.size);
    EXPECT_EQ(image->format(), QImage::Format_ARGB32);
  }
  // Trimmed to the drawing the square fills all but a one-pixel margin.
  const TavQImagePtr trimmed = TavSvgRenderer::RenderSvg(Square(), 1, true, false, WHOLE, NO_SHIFT);
  EXPECT_EQ(trimmed->pixel(0, 0), 0u);
  EXPECT_EQ(trimmed->pixel(6, 6), 0xFFFF0000u);
  // Around the centre, the square keeps its place about it.
  const TavQImagePtr centred = TavSvgRenderer::RenderSvg(Square(), 1, true, true, WHOLE, NO_SHIFT);
  EXPECT_EQ(centred->pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(centred->pixel(15, 15), 0u);

  EXPECT_TRUE(TavSvgRenderer::RenderSvg(QByteArray("not svg"), 1, false, false, WHOLE, NO_SHIFT).isNull());
  EXPECT_TRUE(TavSvgRenderer::RenderSvg(Square(), 200, false, false, WHOLE, NO_SHIFT).isNull());  // 5000 pixels
  EXPECT_FALSE(TavSvgRenderer::RenderSvg(Square(), 160, false, false, WHOLE, NO_SHIFT).isNull());
  EXPECT_TRUE(TavSvgRenderer::RenderSvg(QByteArray("<svg"), QTransform(), false, false).isNull());
  EXPECT_TRUE(TavSvgRenderer::BrushFromSvg(QByteArray("<svg")).isNull());
}

TEST_F(SvgTest, TransformedAndFixedSizeRenderings)
{
  const TavQImagePtr moved = TavSvgRenderer::RenderSvg(Square(), QTransform::fromTranslate(10, 0), false, false);
  ASSERT_EQ(moved->size(), QSize(25, 25));
  EXPECT_EQ(moved->pixel(16, 6), 0xFFFF0000u);
  EXPECT_EQ(moved->pixel(6, 6), 0u);
  const TavQImagePtr fixed = TavSvgRenderer::RenderSvg(QString::fromUtf8(Square()), 50, 50, QTransform());
  ASSERT_EQ(fixed->size(), QSize(50, 50));
  EXPECT_EQ(fixed->pixel(12, 12), 0xFFFF0000u);
  EXPECT_EQ(fixed->pixel(40, 40), 0u);
  const TavQImagePtr unreadable = TavSvgRenderer::RenderSvg(QString("nothing"), 4, 4, QTransform());
  ASSERT_FALSE(unreadable.isNull());
  EXPECT_EQ(unreadable->pixel(1, 1), 0u);
  EXPECT_TRUE(TavSvgRenderer::RenderSvg(QString::fromUtf8(Square()), 5000, 10, QTransform())->isNull());
  EXPECT_EQ(TavSvgRenderer::BrushFromSvg(QString::fromUtf8(Square()), 200, 200)->textureImage().size(), QSize(200, 200));
}

TEST_F(SvgTest, PngBytesPassPngcheckAndRespectTheBuffer)
{
  const QString svg = QString::fromUtf8(Square());
  const QByteArray png = TavSvgRenderer::RenderSvgToArray(svg, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1);
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  file.write(png);
  file.close();
  QProcess check;
  check.start("pngcheck", {file.fileName()});
  ASSERT_TRUE(check.waitForFinished(30000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
  EXPECT_EQ(QImage::fromData(png).size(), QSize(40, 30));

  std::vector<unsigned char> room(size_t(png.size()) + 16, 0xAB);
  EXPECT_EQ(TavSvgRenderer::RenderSvgToArray(room.data(), int(room.size()), svg, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1),
            png.size());
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(room.data()), png.size()), png);
  std::vector<unsigned char> tight(size_t(png.size()) - 1, 0xAB);
  EXPECT_EQ(TavSvgRenderer::RenderSvgToArray(tight.data(), int(tight.size()), svg, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1), -1);
  EXPECT_EQ(std::count(tight.begin(), tight.end(), 0xAB), std::ptrdiff_t(tight.size()));  // nothing written
  const int viewBoxSize = TavSvgRenderer::RenderSvgToArray(room.data(), int(room.size()), svg, 1, 0, 0, 0, 1, 0, 0, 0, 1);
  ASSERT_GT(viewBoxSize, 0);
  EXPECT_EQ(QImage::fromData(room.data(), viewBoxSize).size(), QSize(25, 25));
}

TEST(TavEncSvgDefinition, RecordsPalettesAndLookups)
{
  const TavDictionaryPtr names(new Names);
  const TavBlockPtr block = Blk(785, EncSvgPayload(1, {{3, 30, 4, -6, 1, 2, 10, 12, 0.5f}, {5, 50, 0, 0, 0, 0, 0, 0, 1.0f}}));
  TavEncSvgDefinition symbols;
  symbols.Add(block, TavBlockId_EncSvgSymbols, {}, 1, names);
  EXPECT_EQ(symbols.NameIndices(), (QList<UInt32>{3, 5}));
  EXPECT_EQ(symbols.toString(), "TavEncSvgDefinition:=> size=2");
  EXPECT_EQ(symbols.GetIndex("sym5"), 5u);
  EXPECT_EQ(symbols.GetIndex("unknown"), 0xFFFFFFFFu);
  EXPECT_EQ(symbols.SvgIndex(QString("sym3")), 30u);
  EXPECT_EQ(symbols.PivotY(3u), -6);
  EXPECT_EQ(symbols.BoundingBoxHeight(3u, 3.0f), 18);  // 12 x 0.5 x 3
  EXPECT_EQ(symbols.MinimumSpacingDistance(QString("sym5")), 2);
  ExpectThrow<TavException>([&] { symbols.GetSymbolStruct(4u); }, "Invalid index!");
  ExpectThrow<TavException>([&] { symbols.GetSymbolStruct("sym4"); }, "Invalid name");
  ExpectThrow<TavException>([&] { symbols.PivotX(4u); }, "Name index not found!");
  ExpectThrow<TavException>([&] { symbols.PivotX(QString("sym4")); }, "Name not found!");

  // Another palette drops the records but keeps the names; this block is of palette 1.
  symbols.Add(block, TavBlockId_EncSvgSymbols, {}, 2, names);
  EXPECT_TRUE(symbols.isEmpty());
  EXPECT_EQ(symbols.GetIndex("sym3"), 3u);
  EXPECT_EQ(symbols.SvgIndex(QString("sym3")), 0xFFFFFFFFu);

  TavEncSvgDefinition lines;
  ExpectThrow<TavException>([&] { lines.Add(block, TavBlockId_EncSvgLines, {}, 1, names); },
                            "This block is not the block you are looking for...");
  ExpectThrow<TavException>([&] { lines.Add(Blk(786, Bytes("\x08\0", 2)), TavBlockId_EncSvgLines, {}, 1, names); },
                            "Error reading ENC SVG symbol table");
  const Bytes cut = EncSvgPayload(1, {{3, 30, 0, 0, 0, 0, 0, 0, 1}, {4, 40, 0, 0, 0, 0, 0, 0, 1}}).substr(0, 8 + 32 + 20);
  ExpectThrow<TavException>([&] { lines.Add(Blk(786, cut), TavBlockId_EncSvgLines, {}, 1, names); },
                            "Error reading ENC SVG symbol information");
  EXPECT_EQ(lines.Count(), 1);  // the whole record before the cut one stays
}
