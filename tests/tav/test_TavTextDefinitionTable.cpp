// Text definitions from their block bytes (record sizes, fonts, pens) and the text helpers
// (anchors, alignment flags, stripping, outlined images), with the fonts pinned to DejaVu.
#include <QFontMetrics>
#include <QPen>

#include "TavTextDefinitionTable.h"
#include "TavTextUtils.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using namespace TavTest;
using GenTavChart::Bytes;
using GenTavChart::TextDefinition;
using GenTavChart::TextDefinitionsPayload;

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsurePinnedFontsGui(); }

  static TavTextDefinitionTable Table(const std::vector<TextDefinition>& d, int32_t size = 28)
  {
    return TavTextDefinitionTable(Blk(776, TextDefinitionsPayload(4, d, size)));
  }
};

}  // namespace

TEST_F(TextTest, RecordsAndFonts)
{
  const TavTextDefinitionTable table = Table({{.sarnovaFont = 5, .dovraFontSize = 10},
                                              {.sarnovaFont = 5, .fontStyle = 0x93},
                                              {.sarnovaFont = 5, .fontStyle = 0x13},
                                              {.sarnovaFont = 0, .fontSpacing = -5},
                                              {.sarnovaFont = 40},
                                              {.sarnovaFont = 3, .fontStyle = 0x95},
                                              {.sarnovaFont = 2, .fontStyle = 0x80 | 0x20 | 0x40}});
  EXPECT_EQ(table.NameIndex(), 4u);
  ASSERT_EQ(table.Count(), 7);
  const QFontPtr explicitSize = table.GetFont(0, 3780);
  EXPECT_EQ(explicitSize->pointSize(), 13);
  EXPECT_EQ(explicitSize->family(), "Myriad Pro");
  EXPECT_EQ(explicitSize->weight(), QFont::Bold);  // entry 5 is bold, the style byte is 0
  const QFontPtr boldItalic = table.GetFont(1, 3780);
  EXPECT_EQ(boldItalic->weight(), QFont::Bold);
  EXPECT_TRUE(boldItalic->italic());
  EXPECT_EQ(boldItalic->pointSize(), 22);
  const QFontPtr unchanged = table.GetFont(2, 3780);  // a style without the 0x80 bit changes nothing
  EXPECT_EQ(unchanged->weight(), QFont::Normal);
  EXPECT_FALSE(unchanged->italic());
  const QFontPtr spaced = table.GetFont(3, 3780);
  EXPECT_EQ(spaced->family(), "");
  EXPECT_DOUBLE_EQ(spaced->letterSpacing(), -0.5);
  EXPECT_EQ(spaced->letterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_EQ(table.GetFont(4, 3780)->family(), "");  // an index outside the built-in fonts uses entry 0
  ExpectThrow<TavException>([&] { table.GetFont(5, 3780); }, "Bad font style: 149");
  const QFontPtr lined = table.GetFont(6, 3780);
  EXPECT_EQ(lined->weight(), QFont::Light);
  EXPECT_TRUE(lined->underline());
  EXPECT_TRUE(lined->overline());
  EXPECT_TRUE(table.GetFont(7, 3780).isNull());
  EXPECT_TRUE(table.GetFont(-1, 3780).isNull());
  ExpectThrow<TavException>([&] { table.TextDefinition(7); }, "Index is out of bounds.");

  // The older 24-byte layout has no explicit size, spacing or style.
  const TavTextDefinitionTable older = Table({{.sarnovaFont = 1, .dovraFontSize = 10, .fontSpacing = 3, .fontStyle = 0x93}}, 24);
  ASSERT_EQ(older.Count(), 1);
  EXPECT_EQ(older.TextDefinition(0).DovraFontSize, 0);
  EXPECT_EQ(older.GetFont(0, 3780)->pointSize(), 12);
  EXPECT_EQ(older.GetFont(0, 3780)->weight(), QFont::Bold);
  EXPECT_EQ(TavTextDefinitionTable(Blk(776, TextDefinitionsPayload(4, {}, 28))).Count(), 0);
}

TEST_F(TextTest, PensAndRefusedBlocks)
{
  const TavColorTablePtr colors(new TavColorTable(Blk(768, GenTavChart::ColorTablePayload(0, {0xFF000000, 0xFFAABBCC}))));
  const TavTextDefinitionTable table =
      Table({{.colorIndex = 1, .outlineColorIndex = 0, .outlineThickness = 1}, {.colorIndex = 30}});
  const QPenPtr pen = table.GetPen(0, colors);
  EXPECT_EQ(pen->color(), QColor(0xAA, 0xBB, 0xCC));
  EXPECT_EQ(pen->widthF(), 0.0);
  EXPECT_EQ(pen->capStyle(), Qt::SquareCap);
  EXPECT_EQ(pen->joinStyle(), Qt::BevelJoin);
  EXPECT_EQ(table.GetOutlinePen(0, colors)->color(), QColor(0, 0, 0));
  EXPECT_TRUE(table.GetOutlinePen(1, colors).isNull());
  EXPECT_EQ(table.GetPen(1, colors)->color(), QColor(Qt::transparent));  // colour 30 is not in the table
  EXPECT_TRUE(table.GetPen(2, colors).isNull());

  const struct {
    const char* name;
    uint16_t id;
    Bytes payload;
    const char* message;
  } refused[] = {
      {"other id", 772, TextDefinitionsPayload(4, {}, 28), "Not a text definitions table block"},
      {"short header", 776, Bytes("\x0c\0\0\0\x04\0", 6), "Error reading Text Definition Block Header."},
      {"size 0", 776, TextDefinitionsPayload(4, {}, 0) + Bytes(28, '\0'), "Error reading Text Definition Block Header."},
      {"header size 0", 776, TextDefinitionsPayload(4, {{}}, 28, 0), "Error reading Text Definition Block Header."},
      {"cut record", 776, TextDefinitionsPayload(4, {{}}, 28).substr(0, 30), "Error reading Text Definition."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ExpectThrow<TavException>([&] { TavTextDefinitionTable t(Blk(c.id, c.payload)); }, c.message);
  }
}

TEST_F(TextTest, AnchorsAlignmentAndStripping)
{
  QFont font("DejaVu Sans");
  font.setPixelSize(20);
  const QFontMetricsPtr metrics(new QFontMetrics(font));
  const QString text = "Reef";
  const QRect r = metrics->boundingRect(metrics->boundingRect(text), 0, text);
  const int w = r.right() - r.left() + 1;
  TavTextDefinitionStruct d;
  d.HorizontalOffset = 3;
  d.VerticalOffset = 7;
  const struct {
    byte justification;
    int x;
  } anchors[] = {{0, -3}, {1, w / 2 - 3}, {2, w - 3}};
  for (const auto& a : anchors) {
    d.TextJustification = a.justification;
    const TavPixelPoint p = TavTextUtils::GetTextAnchor(text, metrics, d);
    EXPECT_EQ(p.x, a.x) << int(a.justification);
    EXPECT_EQ(p.y, 7 - metrics->ascent() / 2);
  }
  d.TextJustification = 3;
  ExpectThrow<TavException>([&] { TavTextUtils::GetTextAnchor(text, metrics, d); }, "invalid text justification");
  EXPECT_EQ(TavTextUtils::GetTextRectangle(text, metrics, 2), r.adjusted(-2, -2, 2, 2));

  EXPECT_EQ(TavTextUtils::ToQtAlignment(1, 1), 0x84);
  EXPECT_EQ(TavTextUtils::ToQtAlignment(0, 0), int(Qt::AlignLeft | Qt::AlignBottom));
  EXPECT_EQ(TavTextUtils::ToQtAlignment(2, 2), int(Qt::AlignRight | Qt::AlignTop));
  EXPECT_EQ(TavTextUtils::ToQtAlignment(3, 3), 0);

  EXPECT_EQ(TavTextUtils::StringStrip("'abc'", "'"), "abc");
  EXPECT_EQ(TavTextUtils::StringStrip("x'a'b'y", "'"), "a'b");
  EXPECT_EQ(TavTextUtils::StringStrip("plain", "'"), "plain");
  EXPECT_EQ(TavTextUtils::StringStrip("ab'cd", "'"), "cd");
}

TEST_F(TextTest, OutlinedImagesAreOnePixelLargerEachSide)
{
  const QFontPtr font(new QFont("DejaVu Sans"));
  font->setPixelSize(18);
  const QFontMetricsPtr metrics(new QFontMetrics(*font));
  const QPenPtr white(new QPen(Qt::white)), black(new QPen(Qt::black));
  const TavQImagePtr plain = TavTextUtils::getTextImage("Buoy", font, metrics, white, QPenPtr());
  const TavQImagePtr outlined = TavTextUtils::getTextImage("Buoy", font, metrics, white, black);
  EXPECT_EQ(outlined->width(), plain->width() + 2);
  EXPECT_EQ(outlined->height(), plain->height() + 2);
  EXPECT_EQ(plain->format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(qAlpha(plain->pixel(plain->width() - 1, 0)), 0);  // transparent where no glyph is
  int whites = 0, blacks = 0;
  for (int y = 0; y < outlined->height(); ++y)
    for (int x = 0; x < outlined->width(); ++x) {
      const QRgb p = outlined->pixel(x, y);
      whites += p == 0xFFFFFFFFu;
      blacks += p == 0xFF000000u;
    }
  EXPECT_GT(whites, 0);
  EXPECT_GT(blacks, 0);
  const TavQImagePtr boxed = TavTextUtils::getTextImage("Buoy", font, white, black, QRectF(0, 0, 60.7, 30.2),
                                                        Qt::AlignCenter);
  EXPECT_EQ(boxed->size(), QSize(60, 30));
}
