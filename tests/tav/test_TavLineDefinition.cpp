// Line definitions and dash patterns from their block bytes: record sizes, pens (width,
// colour, pattern), pattern lengths made even, and the refused blocks.
#include <QPen>

#include "TavDashLinePatternDefinition.h"
#include "TavLineDefinition.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using namespace TavTest;
using GenTavChart::DashPattern;
using GenTavChart::LineDefinition;
using GenTavChart::LineDefinitionsPayload;
using GenTavChart::LinePatternsPayload;

namespace {

TavColorTablePtr Colors()
{
  return TavColorTablePtr(new TavColorTable(Blk(768, GenTavChart::ColorTablePayload(0, {0xFF000000, 0xFF112233, 0x80FF0000}))));
}

TavLineDefinition Lines(const std::vector<LineDefinition>& d, int32_t size = 40)
{
  return TavLineDefinition(Blk(772, LineDefinitionsPayload(d, size)));
}

}  // namespace

TEST(TavLineDefinition, RecordSizesAndBounds)
{
  const LineDefinition named{.colorIndex = 1, .thickness = 2, .vectorPatternNameIndex = 7, .nameIndex = 9};
  const TavLineDefinition three = Lines({named, named, named});
  EXPECT_EQ(three.Count(), 3);
  ExpectThrow<TavException>([&] { three.at(3); }, "Index is out of bounds.");
  ExpectThrow<TavException>([&] { three.at(-1); }, "Index is out of bounds.");
  EXPECT_THROW(three[-1], std::out_of_range);
  EXPECT_EQ(three.NameIndex(2), 9u);

  const TavLineDefinition short32 = Lines({named, named}, 32);  // the two name fields are not stored
  ASSERT_EQ(short32.Count(), 2);
  EXPECT_EQ(short32.at(1).VectorPatternNameIndex, 0xFFFFFFFFu);
  EXPECT_EQ(short32.at(1).NameIndex, 0xFFFFFFFFu);
  EXPECT_EQ(short32.at(1).Thickness, 2);

  const TavLineDefinition long48 = Lines({named, {.colorIndex = 2, .thickness = 4}}, 48);  // 8 bytes skipped
  ASSERT_EQ(long48.Count(), 2);
  EXPECT_EQ(long48.at(1).ColorIndex, 2);
  EXPECT_EQ(long48.at(1).Thickness, 4);
}

TEST(TavLineDefinition, PensFollowThicknessColourAndPatterns)
{
  TavLineDefinition lines = Lines({{.colorIndex = 1, .thickness = 1},
                                   {.colorIndex = 2, .thickness = 3, .linePatternIndex = 1},
                                   {.colorIndex = 1, .thickness = 2, .backgroundColorIndex = 1,
                                    .backgroundThickness = 4, .backgroundPatternIndex = 0},
                                   {.colorIndex = 9, .thickness = 2},
                                   {.colorIndex = 1, .thickness = 0}});
  const TavColorTablePtr colors = Colors();
  const QPenPtr cosmetic = lines.GetPen(0, colors, 0.01f);
  EXPECT_EQ(cosmetic->widthF(), 0.0);
  EXPECT_EQ(cosmetic->color(), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(cosmetic->joinStyle(), Qt::RoundJoin);
  EXPECT_FLOAT_EQ(float(lines.GetPen(1, colors, 0.01f)->widthF()), 7.68f);
  EXPECT_EQ(lines.GetPen(1, colors, 1)->style(), Qt::SolidLine);  // no pattern table yet
  EXPECT_EQ(lines.GetPen(3, colors, 1)->color(), QColor(Qt::transparent));  // colour 9 is not in the table
  EXPECT_TRUE(lines.GetPen(4, colors, 1).isNull());
  ExpectThrow<TavException>([&] { lines.GetPen(5, colors, 1); }, "Index is out of bounds.");

  lines.AddLinePattern(TavLinePatternInterfacePtr(
      new TavDashLinePatternDefinition(Blk(777, LinePatternsPayload({{.lengths = {4, 2}}, {.lengths = {3, 1, 2}}})))));
  const QPenPtr dashed = lines.GetPen(1, colors, 1);
  EXPECT_EQ(dashed->style(), Qt::CustomDashLine);
  EXPECT_EQ(dashed->capStyle(), Qt::FlatCap);
  EXPECT_EQ(dashed->dashPattern(), (QList<qreal>{3, 1, 2, 3, 1, 2}));
  // A background pattern index without the background-pattern flag stays solid.
  EXPECT_EQ(lines.GetBackgroundPen(2, colors, 1)->style(), Qt::SolidLine);
  EXPECT_FLOAT_EQ(float(lines.GetBackgroundPen(2, colors, 1)->widthF()), 1024.0f);
  EXPECT_TRUE(lines.GetBackgroundPen(0, colors, 1).isNull());
}

TEST(TavDashLinePatternDefinition, PatternsAndRefusedDefinitions)
{
  TavDashLinePatternDefinition two(Blk(777, LinePatternsPayload({{.lengths = {4, 2}}, {.headerSize = 12, .lengths = {5, 5}}})));
  EXPECT_EQ(two.Count(), 2);
  EXPECT_TRUE(two.IsDashed());
  EXPECT_TRUE(two.IsFlagNone());
  QPenPtr pen(new QPen);
  two.SetPatternToPen(1, pen);  // lengths after a 12-byte header
  EXPECT_EQ(pen->dashPattern(), (QList<qreal>{5, 5}));
  QPenPtr solid(new QPen);
  two.SetPatternToPen(2, solid);
  EXPECT_EQ(solid->style(), Qt::SolidLine);
  ExpectThrow<TavNotImplementedException>([&] { two.at(0); }, "Not implemented yet!");
  ExpectThrow<TavNotImplementedException>([&] { two[0]; }, "Not implemented yet!");

  const struct {
    const char* name;
    GenTavChart::Bytes payload;
    const char* message;
  } refused[] = {
      {"odd pattern size", LinePatternsPayload({{.lengths = {1, 2}, .patternSize = 6}}), "Invalid dash pattern. Needs to be even!"},
      {"solid type", LinePatternsPayload({{.type = 0, .lengths = {1, 2}}}), "Unknown pattern."},
      {"no bytes", GenTavChart::Bytes("\x00\x01\x00\x00\x00\x00\x00\x00", 8), "Error reading Line Pattern Header."},
      {"short header", GenTavChart::Bytes("\x08\x01\x00", 3), "Error reading Line Pattern Header."},
      {"lengths cut off", LinePatternsPayload({{.lengths = {1, 2}, .patternSize = 16}}),
       "Error reading Line Pattern Definition."},
      {"negative size", LinePatternsPayload({{.headerSize = 100, .lengths = {}, .patternSize = -8}}),
       "Invalid dash pattern. Needs to be even!"},
      // a second definition claiming 2^28 lengths (1 GiB) in a block of 42 bytes: refused before
      // anything is reserved for them
      {"lengths claimed past the block",
       GenTavChart::Bytes("\x08\x01\x00\x00\x0c\x00\x00\x00\x00\x00\x40\x40\x00\x00\x80\x3f\x00\x00\x00\x27"
                          "\x00\x01\x40\x08\x00\x00\x00\x40\x00\x00\x08\x00\x00\x00\x00\x00\x80\x40\x00\x00"
                          "\x00\x40",
                          42),
       "Error reading Line Pattern Definition."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ExpectThrow<TavException>([&] { TavDashLinePatternDefinition p(Blk(777, c.payload)); }, c.message);
  }
  ExpectThrow<TavException>([] { TavDashLinePatternDefinition p(Blk(772, "")); }, "Not a line definition block");
}

TEST(TavLineDefinition, RefusedBlocks)
{
  const struct {
    const char* name;
    uint16_t id;
    GenTavChart::Bytes payload;
    const char* message;
  } refused[] = {
      {"other id", 771, LineDefinitionsPayload({}, 40), "Not a line definition block"},
      {"short header", 772, GenTavChart::Bytes("\x08\0\0\0", 4), "Error reading Line Defintion Block Header."},
      {"size 0", 772, LineDefinitionsPayload({}, 0) + GenTavChart::Bytes(40, '\0'), "Error reading Line Defintion Block Header."},
      {"negative size", 772, LineDefinitionsPayload({}, -40) + GenTavChart::Bytes(40, '\0'),
       "Error reading Line Defintion Block Header."},
      {"cut record", 772, LineDefinitionsPayload({{}}, 40).substr(0, 30), "Error reading Line Definition."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ExpectThrow<TavException>([&] { TavLineDefinition l(Blk(c.id, c.payload)); }, c.message);
  }
}
