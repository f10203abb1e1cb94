// Point definitions, icon tables and vector symbol tables from their block bytes: record sizes
// and counts, SVG icons, texture images and uuids, symbol lookups, and the refused blocks.
#include <QImage>

#include "TavIconTable.h"
#include "TavPointDefinition.h"
#include "TavVectorSymbolTables.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using namespace TavTest;
using GenTavChart::Bytes;
using GenTavChart::PointDefinitionsPayload;
using GenTavChart::TextureMapPayload;
using GenTavChart::VectorSymbolTablePayload;

namespace {

// Entry i of the dictionary is "name<i>".
class Names : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return QString("name%1").arg(index); }
  // No lookup is held to this count: index 200 would still give "name200".
  Int32 Count() override { return 100; }
  DictionaryLanguage Language() override { return DictionaryLanguage(0); }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(UInt32 index) override { return Lookup(Int32(index)).toUtf8(); }
};

}  // namespace

TEST(TavPointDefinition, RecordSizesCountsAndIcons)
{
  // The first three values are the text index, the icon index and the flags, with -1 for no index;
  // 0x40 is the flag of an SVG icon. Five fields of 4 bytes make the 20-byte record.
  const GenTavChart::PointDefinition svg{-1, -1, 0x40, 4, 5}, both{0, 3, 0x40 | 0x10 | 1, -1, -1};
  const TavPointDefinition two(Blk(771, PointDefinitionsPayload({svg, both}, 20) + Bytes(7, 'x')));
  ASSERT_EQ(two.Count(), 2);  // the 7 trailing bytes are no record
  EXPECT_TRUE(two.at(0).HasSvgIcon());
  EXPECT_FALSE(two.HasIcon(0));
  EXPECT_FALSE(two.at(1).HasSvgIcon());
  EXPECT_FALSE(two.HasIcon(1));  // an icon index with the SVG flag is neither
  EXPECT_TRUE(two.LinkTextAndIcon(1));
  EXPECT_TRUE(two.at(1).isOrientationNorthUp());
  EXPECT_EQ(two.at(1).TextIndex, 0);
  // The same index past the end throws from at but is a plain false from HasText.
  ExpectThrow<TavException>([&] { two.at(2); }, "Index is out of bounds.");
  EXPECT_FALSE(two.HasText(2));

  // A 12-byte record ends after the flags, so the 4 and 5 of svg are not in the block and both
  // missing indexes read as -1.
  const TavPointDefinition short12(Blk(771, PointDefinitionsPayload({svg}, 12)));
  EXPECT_EQ(short12.at(0).Flags, 0x40);
  EXPECT_EQ(short12.at(0).DisplayNameIndex, -1);
  EXPECT_EQ(short12.at(0).VectorSymbolNameIndex, -1);
  // The 4 bytes beyond the known fields are stepped over. Only the second record shows this: at a
  // step of 20 its icon index would be read 4 bytes too early.
  const TavPointDefinition long24(Blk(771, PointDefinitionsPayload({svg, both}, 24)));
  ASSERT_EQ(long24.Count(), 2);
  EXPECT_EQ(long24.at(1).IconIndex, 3);
}

TEST(TavIconTable, IconsImageAndUuid)
{
  const Bytes png = GenTavChart::PresentationPng(16, 8, 0xFF3366CC);
  const TavBlockPtr block = Blk(769, TextureMapPayload(7, {{0, 0, 8, 8, 1.5f, -2}, {8, 0, 8, 8, 0, 0}}, png));
  const TavIconTable table(block);
  EXPECT_EQ(table.NameIndex(), 7u);
  ASSERT_EQ(table.IconCount(), 2);
  EXPECT_EQ(table.Icon(1).OriginX, 8);
  EXPECT_FLOAT_EQ(table.Icon(0).DeltaY, -2.0f);
  EXPECT_TRUE(table.uuidWasGenerated());
  // Code that compares uuids must therefore keep one table and not read the block twice.
  EXPECT_NE(table.uuid(), TavIconTable(block).uuid());  // a new one on every read
  const TavQImagePtr image = TavIconTable::GetIconTextureMap(block);
  ASSERT_FALSE(image->isNull());
  EXPECT_EQ(image->size(), QSize(16, 8));
  EXPECT_EQ(image->pixel(3, 3), 0xFF3366CCu);
  EXPECT_EQ(TavIconTable::GetIconTextureMap(Blk(769, TextureMapPayload(7, {}, png)))->size(), QSize(16, 8));
  // Bytes that are no picture give a null image without an exception; the header errors below do
  // throw.
  EXPECT_TRUE(TavIconTable::GetIconTextureMap(Blk(769, TextureMapPayload(7, {}, "no picture")))->isNull());

  // The wrapping count times 24 bytes a record is 0x100000008, which cut to 32 bits is 8 and would
  // seem to fit in the 40 bytes. The size therefore has to be worked out in a wider type.
  const struct {
    const char* name;
    uint16_t id;
    Bytes payload;
    const char* message;
  } refused[] = {
      {"other id", 771, TextureMapPayload(7, {}, png), "Not a texture map table block"},
      {"short header", 769, Bytes(7, '\0'), "Error reading Texture Map Header."},
      {"negative count", 769, TextureMapPayload(7, {}, png, -1), "Error reading Texture Map Header."},
      {"records past the payload", 769, TextureMapPayload(7, {}, Bytes(40, '\0'), 2), "Error reading Texture Map Header."},
      {"count wrapping 32 bits", 769, TextureMapPayload(7, {}, Bytes(40, '\0'), 0x0AAAAAAB),
       "Error reading Texture Map Header."},
  };
  // The constructor and the static image reader must refuse the same blocks with the same message.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ExpectThrow<TavException>([&] { TavIconTable t(Blk(c.id, c.payload)); }, c.message);
    ExpectThrow<TavException>([&] { TavIconTable::GetIconTextureMap(Blk(c.id, c.payload)); }, c.message);
  }
}

TEST(TavVectorSymbolTable, LookupsAndSlots)
{
  const TavDictionaryPtr names(new Names);
  std::vector<std::pair<uint32_t, uint32_t>> ten;
  // Pairs of name index and SVG index; the offset of 100 keeps the two apart in the checks.
  for (uint32_t i = 0; i < 10; ++i) ten.push_back({i, 100 + i});
  const TavVectorSymbolTablePtr points(new TavVectorSymbolTable(Blk(779, VectorSymbolTablePayload(3, 1, ten)), names));
  EXPECT_EQ(points->Count(), 10);
  EXPECT_EQ(points->ThemeNameIndex(), 3u);
  EXPECT_EQ(points->GetSvgIndex(7u), 107u);
  EXPECT_EQ(points->GetSvgIndex(QString("name9")), 109u);
  // A miss gives 0 and no exception, by name as by index, so a stored 0 cannot be told from it.
  EXPECT_EQ(points->GetSvgIndex(QString("missing")), 0u);
  EXPECT_EQ(points->GetSvgIndex(55u), 0u);
  // A 4-byte record holds only the name index; a 12-byte one has 4 bytes skipped.
  const TavVectorSymbolTable shortRecords(Blk(779, VectorSymbolTablePayload(3, 2, {{1, 5}, {2, 6}}, 4)), names);
  // The record is found but holds no SVG index, which reads as all bits set and so differs from
  // the 0 of a miss.
  EXPECT_EQ(shortRecords.GetSvgIndex(2u), 0xFFFFFFFFu);
  const TavVectorSymbolTable longRecords(Blk(779, VectorSymbolTablePayload(3, 2, {{1, 5}, {2, 6}}, 12)), names);
  EXPECT_EQ(longRecords.GetSvgIndex(2u), 6u);

  TavVectorSymbolTables tables;
  ExpectThrow<TavException>([&] { tables.GetSvgIndex(TavVectorSymbolType_Point, "name1"); },
                            "There are no vector symbols present!");
  EXPECT_THROW(tables.GetSvgIndex(TavVectorSymbolType_Unknown, "name1"), std::out_of_range);
  tables.Add(points);
  // Both tables have type 1. The first gave 101 for "name1", so 77 shows that the tables are not
  // merged with the older one winning.
  tables.Add(Blk(779, VectorSymbolTablePayload(3, 1, {{1, 77}})), names);  // replaces the first point table
  EXPECT_EQ(tables.GetSvgIndex(TavVectorSymbolType_Point, "name1"), 77u);
  ExpectThrow<TavException>([&] { tables.Add(Blk(779, VectorSymbolTablePayload(3, 4, {})), names); },
                            "Unknown vector symbol type!");

  // A record size of 0 would never move a reader on through the payload. The short header states
  // its length of 6, as a string made from the literal alone would end at the first zero byte.
  const struct {
    const char* name;
    uint16_t id;
    Bytes payload;
    const char* message;
  } refused[] = {
      {"other id", 771, VectorSymbolTablePayload(3, 1, ten), "Not a vector symbol table block"},
      {"record size 0", 779, VectorSymbolTablePayload(3, 1, {}, 0) + Bytes(16, '\0'), "Error in TavVectorSymbol"},
      {"short header", 779, Bytes("\x0c\0\0\0\0\0", 6), "Error reading TavVectorSymbolTableHeaderStruct"},
      {"cut record", 779, VectorSymbolTablePayload(3, 1, {{1, 2}}).substr(0, 17), "Error reading vector symbol record"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    ExpectThrow<TavException>([&] { TavVectorSymbolTable t(Blk(c.id, c.payload), names); }, c.message);
  }
}
