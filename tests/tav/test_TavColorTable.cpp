// Colour tables and area definitions from the test-chart writer's presentation payloads.
#include "TavAreaDefinition.h"
#include "TavColorTable.h"
#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::Q;

namespace {

// Wraps a generated payload as a block with no flags, so the parsers can be tested without a chart
// file.
TavBlockPtr BlockOf(TavBlockId id, const GenTavChart::Bytes& payload)
{
  return TavBlockPtr(new TavBlock(Q(payload), id, TavBlockFlags_None, 0));
}

TavColorTablePtr Table(const GenTavChart::Bytes& payload)
{
  return TavColorTablePtr(new TavColorTable(BlockOf(TavBlockId_ColorTable, payload)));
}

TEST(ColorTableTest, EntriesAreBlueGreenRedAlpha)
{
  // From the lowest byte up, 0x40302010 is blue 0x10, green 0x20, red 0x30 and alpha 0x40, while
  // QColor takes red first.
  const TavColorTablePtr t = Table(GenTavChart::ColorTablePayload(12, {0x40302010, 0x00FFFFFF}));
  EXPECT_EQ(t->NameIndex(), 12);
  ASSERT_EQ(t->Count(), 2);
  EXPECT_EQ(t->Color(0), QColor(0x30, 0x20, 0x10, 0x40));
  EXPECT_TRUE(t->Color(1).isValid());  // alpha 0: transparent, not invalid
  EXPECT_EQ(t->Color(1).alpha(), 0);
  // An index past the end gives an invalid colour and does not throw, unlike the area definitions'
  // at().
  EXPECT_FALSE(t->Color(2).isValid());
  // The static form reads the name index straight from the block; four bytes are enough for it.
  EXPECT_EQ(TavColorTable::GetNameIndex(BlockOf(TavBlockId_ColorTable, GenTavChart::LE(7, 4))), 7);
}

TEST(ColorTableTest, PayloadSizes)
{
  // The name index takes the first four bytes and each colour four more. A size of 11 leaves seven
  // bytes after the name, so one colour and three ignored bytes; below four bytes the name index
  // is -1.
  struct Case {
    size_t size;
    int colours;
    Int32 name;
  } cases[] = {{0, 0, -1}, {3, 0, -1}, {4, 0, 5}, {7, 0, 5}, {8, 1, 5}, {11, 1, 5}, {12, 2, 5}};
  const GenTavChart::Bytes full = GenTavChart::ColorTablePayload(5, {1, 2, 3});
  for (const Case& c : cases) {
    const TavColorTablePtr t = Table(full.substr(0, c.size));
    EXPECT_EQ(t->Count(), c.colours) << c.size;
    EXPECT_EQ(t->NameIndex(), c.name) << c.size;
  }
}

TEST(ColorTableTest, WrongBlocks)
{
  // Both payloads are eight bytes, long enough to be read, so it is the block id that is refused.
  ExpectThrow<TavException>([] { TavColorTable(BlockOf(TavBlockId_AreaDefinitions, "12345678")); },
                            "Not a color table block");
  ExpectThrow<TavException>([] { TavAreaDefinition(BlockOf(TavBlockId_ColorTable, "12345678")); },
                            "Not a area definition block");
}

TEST(AreaDefinitionTest, DefinitionSizes)
{
  // Each triple is text, colour and display name index. Index 0 is a real entry and -1 means there
  // is none, so the first definition has text and the second has not.
  const std::vector<GenTavChart::AreaDefinition> three = {{0, 1, -1}, {-1, 2, 3}, {4, 5, 6}};
  const TavAreaDefinition a(BlockOf(TavBlockId_AreaDefinitions, GenTavChart::AreaDefinitionsPayload(three, 12)));
  ASSERT_EQ(a.Count(), 3);
  EXPECT_EQ(a.at(2).DisplayNameIndex, 6);
  EXPECT_EQ(a[1].ColorIndex, 2);
  EXPECT_TRUE(a.HasText(0));
  EXPECT_FALSE(a.HasText(1));
  EXPECT_TRUE(a.HasDisplayName(1));
  // Asking about a definition past the end answers false instead of throwing.
  EXPECT_FALSE(a.HasText(3));

  GenTavChart::Bytes wide = GenTavChart::AreaDefinitionsPayload({{1, 2, 3}, {4, 5, 6}}, 16);
  // The header is 8 bytes and the first definition's three indexes take 12, so the padding lies at
  // bytes 20 to 23 and the second definition starts at 24. Stepping by 12 instead of the stated 16
  // would read 99 as its text index.
  wide.replace(8 + 12, 4, GenTavChart::LE(99, 4));  // the padding of the first definition
  const TavAreaDefinition w(BlockOf(TavBlockId_AreaDefinitions, wide));
  ASSERT_EQ(w.Count(), 2);
  EXPECT_EQ(w.at(1).TextIndex, 4);

  // 4-byte definitions hold the text index alone
  const TavAreaDefinition narrow(
      BlockOf(TavBlockId_AreaDefinitions, GenTavChart::AreaDefinitionsPayload({{1, 2, 3}, {4, 5, 6}}, 4)));
  ASSERT_EQ(narrow.Count(), 2);
  EXPECT_EQ(narrow.at(0).TextIndex, 1);
  // Fields that the definition size leaves no room for read as -1.
  EXPECT_EQ(narrow.at(0).ColorIndex, -1);
}

TEST(AreaDefinitionTest, BadHeaders)
{
  // Seven bytes are one short of the header, and a definition size of zero or less gives no step
  // to divide the payload by.
  for (const GenTavChart::Bytes& payload :
       {GenTavChart::Bytes("1234567"), GenTavChart::AreaDefinitionsPayload({{1, 2, 3}}, 0),
        GenTavChart::AreaDefinitionsPayload({{1, 2, 3}}, -12)})
    ExpectThrow<TavException>([&] { TavAreaDefinition(BlockOf(TavBlockId_AreaDefinitions, payload)); },
                              "Error reading Area Definition Block Header.");
}

TEST(AreaDefinitionTest, IndexesAndBrushes)
{
  const TavAreaDefinition a(BlockOf(TavBlockId_AreaDefinitions, GenTavChart::AreaDefinitionsPayload({{0, 1, 0}, {0, 0, 0}}, 12)));
  const TavColorTablePtr t = Table(GenTavChart::ColorTablePayload(0, {0xFF000000, 0xFF00FF00}));
  // Definition 0 names colour 1, which is 0xFF00FF00: opaque green.
  const QBrushPtr brush = a.GetBrush(0, t);
  ASSERT_FALSE(brush.isNull());
  EXPECT_EQ(brush->color(), QColor(0, 255, 0));
  EXPECT_EQ(brush->style(), Qt::SolidPattern);
  // Without a colour table there is no brush, yet a bad index below throws even then, so the index
  // is checked before the table.
  EXPECT_TRUE(a.GetBrush(1, TavColorTablePtr()).isNull());
  for (int index : {-1, 2}) {
    ExpectThrow<TavException>([&] { a.at(index); }, "Index is out of range.");
    ExpectThrow<TavException>([&] { a.GetBrush(index, TavColorTablePtr()); }, "Index is out of range.");
  }
  EXPECT_EQ(a.at(a.Count() - 1).ColorIndex, 0);
}

}  // namespace
