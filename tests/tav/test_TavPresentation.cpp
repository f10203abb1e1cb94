// A chart's presentation read from a generated chart with Day and Night themes (offsets and
// current tables per theme, uuids, ENC colours, background, SVG lookups), the block rules on
// blocks in memory, and damaged blocks refused with their readers' messages.
#include <QPen>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPresentation.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using namespace TavTest;
using namespace GenTavChart;

namespace {

class PresentationTest : public ChartFixture {
 protected:
  TavPresentationPtr Read(Chart& chart)
  {
    Write(chart);
    const QString path = Path();
    m_file = TavFile::Create(TavFileSourceFile::Create(path));
    return m_file->GetPresentation();
  }
  // The file offset of the nth block of id.
  static Int64 OffsetOf(const Chart& chart, uint16_t id, int nth = 0)
  {
    for (const Block& b : chart.blocks)
      if (b.id == id && nth-- == 0) return b.offset;
    return -1;
  }

  QSharedPointer<TavFile> m_file;
};

// Entry i of the dictionary is "t<i>".
class Texts : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return QString("t%1").arg(index); }
  Int32 Count() override { return 100; }
  DictionaryLanguage Language() override { return DictionaryLanguage(0); }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(UInt32 index) override { return Lookup(Int32(index)).toUtf8(); }
};

}  // namespace

TEST_F(PresentationTest, ThemesTablesAndLookupsOfAGeneratedChart)
{
  Chart chart = PresentationChart();
  const TavPresentationPtr p = Read(chart);
  ASSERT_FALSE(p.isNull());
  // Day came first: its blocks are current and also the default theme's.
  const Int64 day = OffsetOf(chart, 768), night = OffsetOf(chart, 768, 1);
  EXPECT_EQ(p->m_colorTableOffsets, (std::map<QString, Int64>{{"", day}, {"Day", day}, {"Night", night}}));
  EXPECT_EQ(p->m_themeNameIndex, int(DayName));
  EXPECT_EQ(p->m_themeNameToIndex, (std::map<QString, int>{{"", -1}, {"Day", 0}, {"Night", 1}}));
  ASSERT_FALSE(p->m_colorTable.isNull());
  EXPECT_EQ(p->m_colorTable->Color(1), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(p->m_textDefinitionTable->NameIndex(), DayName);
  EXPECT_EQ(p->m_textDefinitionTableOffsets.size(), 3u);

  // The Day texture map had no uuid: the generated one is what the theme records.
  ASSERT_FALSE(p->m_iconTable.isNull());
  EXPECT_TRUE(p->m_iconTable->uuidWasGenerated());
  EXPECT_EQ(p->m_themeToUuid.value("Day"), p->m_iconTable->uuid());
  EXPECT_EQ(p->m_uuidToTheme.value(p->m_iconTable->uuid()), "Day");
  EXPECT_EQ(p->m_uuidToTableOffset.value(p->m_iconTable->uuid()), OffsetOf(chart, 769));
  EXPECT_EQ(p->m_uuidToTableOffset.value(QUuid()), OffsetOf(chart, 769));
  EXPECT_FALSE(p->m_themeToUuid.value("Night").isNull());  // the block's own
  EXPECT_EQ(p->m_uuidToTheme.value(QUuid()), "");
  EXPECT_EQ(p->m_iconTextureMap->size(), QSize(16, 8));

  // Definitions, with the dash patterns attached to the lines.
  EXPECT_EQ(p->GetPointDefinition(0).VectorSymbolNameIndex, int(BuoySymbol));
  EXPECT_EQ(p->GetLineDefinition(1).Thickness, 3);
  EXPECT_EQ(p->GetPen(2, 1)->dashPattern(), (QList<qreal>{3, 1, 2, 3, 1, 2}));
  EXPECT_EQ(p->GetPen(0, 1)->color(), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(p->GetAreaDefinition(0).ColorIndex, 2);
  EXPECT_EQ(p->GetTextDefinition(0).DovraFontSize, 10);
  ExpectThrow<TavException>([&] { p->GetTextDefinition(2); }, "Index is out of bounds.");
  ExpectThrow<TavException>([&] { p->GetPointDefinition(2); }, "Index is out of bounds.");

  // ENC colours and the background (colour 1 of Day).
  EXPECT_EQ(p->EncColourIndex("CHRED"), 2u);
  EXPECT_EQ(p->EncColourIndex("NOSUCH"), 0u);
  EXPECT_EQ(p->GetEncPen(2)->color(), QColor(0xFF, 0, 0));
  EXPECT_EQ(p->GetEncBrush(3, 0x40)->color(), QColor(0, 0xFF, 0, 0x40));
  EXPECT_EQ(p->GetEncBrush(99, 0x40)->color().alpha(), 0);
  EXPECT_EQ(p->GetChartBackgroundColor(), QColor(0x10, 0x20, 0x30));
  ASSERT_FALSE(p->GetChartBackgroundBrush().isNull());
  EXPECT_EQ(p->GetChartBackgroundBrush()->color(), QColor(0x10, 0x20, 0x30));

  // Symbols: the Day vector symbol tables first, then the ENC SVG symbols (the first block only).
  EXPECT_EQ(p->GetSvgVectorSymbol("BOYLAT01"), 40);
  EXPECT_EQ(p->GetSvgVectorSymbol("LIGHTS11"), int(LightSymbol));  // 0 in the table: the ENC symbols answer
  EXPECT_EQ(p->GetSvgVectorSymbol("BOYNIT01"), -1);  // only in the second ENC block and the Night table
  EXPECT_EQ(p->GetSvgVectorSymbol(int(BuoySymbol)), 40);
  EXPECT_EQ(p->GetSvgVectorLine("DASH01"), 41);
  EXPECT_EQ(p->GetSvgVectorLine("ENCLINE1"), int(EncOnlyLine));
  EXPECT_EQ(p->GetSvgVectorPattern("DASH01"), int(DashLine));
  EXPECT_EQ(p->m_svgSymbolDefinitions->Count(), 2);
  EXPECT_EQ(p->GetSvgBytes(SquareDocument), Q(SquareSvg()));
  EXPECT_EQ(p->m_vectorSymbolSymbolTableOffsets,
            (std::map<int, Int64>{{0, OffsetOf(chart, 779)}, {1, OffsetOf(chart, 779, 2)}}));
  EXPECT_EQ(p->m_vectorSymbolLineTableOffsets.size(), 1u);
  EXPECT_FALSE(p->SvgDictionary().isNull());
  EXPECT_TRUE(p->EncAssetLookupDictionary().isNull());
  EXPECT_FALSE(p->m_encMarinerSettings.isNull());
}

TEST(TavPresentation, BlockAcceptanceAndThemeRules)
{
  TavPresentation p{TavDictionaryPtr(new Texts)};
  std::vector<int> accepted;
  for (int id = 0x2F0; id <= 0x330; ++id)
    if (p.CheckBlockId(TavBlockId(id))) accepted.push_back(id);
  std::vector<int> expected = {0x300, 0x301};
  for (int id : {0x303, 0x304, 0x305, 0x306, 0x308, 0x309, 0x30A, 0x30B, 0x30C, 0x30D}) expected.push_back(id);
  for (int id = 0x310; id <= 0x318; ++id) expected.push_back(id);
  expected.push_back(0x320);
  EXPECT_EQ(accepted, expected);

  // A vector symbol table met before any named block is added; a later one of another theme
  // only records its offset.
  EXPECT_TRUE(p.ProcessBlock(Blk(779, VectorSymbolTablePayload(9, 2, {{1, 11}})), 100, {}));
  EXPECT_TRUE(p.ProcessBlock(Blk(768, ColorTablePayload(5, {0xFF000000, 0xFF0000FF})), 200, {}));
  EXPECT_TRUE(p.ProcessBlock(Blk(768, ColorTablePayload(5, {0xFFFFFFFF})), 300, {}));
  EXPECT_TRUE(p.ProcessBlock(Blk(779, VectorSymbolTablePayload(6, 1, {{1, 12}})), 400, {}));
  EXPECT_TRUE(p.ProcessBlock(Blk(780, ""), 500, {}));
  EXPECT_EQ(p.m_themeNameIndex, 5);
  EXPECT_EQ(p.m_colorTableOffsets, (std::map<QString, Int64>{{"", 200}, {"t5", 200}}));  // the first keeps its offset
  EXPECT_EQ(p.GetSvgVectorLine("t1"), 11);
  EXPECT_EQ(p.GetSvgVectorSymbol("t1"), 0);  // the theme 6 point table was not added
  EXPECT_EQ(p.m_vectorSymbolSymbolTableOffsets, (std::map<int, Int64>{{6, 400}}));
  // No vector options: no background colour; background index 0 is no colour either.
  EXPECT_EQ(p.GetChartBackgroundColor(), QColor(Qt::transparent));
  EXPECT_TRUE(p.GetChartBackgroundBrush().isNull());
  p.ProcessBlock(Blk(774, VectorOptionsPayload(0, -1)), 600, {});
  EXPECT_EQ(p.GetChartBackgroundColor(), QColor(Qt::transparent));
  EXPECT_TRUE(p.GetChartBackgroundBrush().isNull());
  // A texture map without a theme name: the default theme's only as the first one.
  p.ProcessBlock(Blk(769, TextureMapPayload(0xFFFFFFFF, {}, "")), 700, {});
  EXPECT_EQ(p.m_iconTableOffsets, (std::map<QString, Int64>{{"", 700}}));
  EXPECT_EQ(p.m_themeToUuid.size(), 1);
  // Line patterns before any line definitions are dropped.
  EXPECT_TRUE(p.ProcessBlock(Blk(777, LinePatternsPayload({{.lengths = {1, 1}}})), 800, {}));
  EXPECT_TRUE(p.m_lineDefinitions.isNull());
}

TEST(TavPresentation, DamagedBlocksAreRefusedWithTheirReadersMessages)
{
  const struct {
    const char* name;
    uint16_t id;
    Bytes payload;
    const char* message;
  } refused[] = {
      {"point size 0", 771, PointDefinitionsPayload({}, 0) + Bytes(20, '\0'), "Error reading Point Definition Block Header."},
      {"point size negative", 771, PointDefinitionsPayload({}, -20) + Bytes(20, '\0'),
       "Error reading Point Definition Block Header."},
      {"point header cut", 771, Bytes(5, '\0'), "Error reading Point Definition Block Header."},
      {"line size 0", 772, LineDefinitionsPayload({}, 0) + Bytes(40, '\0'), "Error reading Line Defintion Block Header."},
      {"area size 0", 773, AreaDefinitionsPayload({}, 0) + Bytes(12, '\0'), "Error reading Area Definition Block Header."},
      {"text size 0", 776, TextDefinitionsPayload(0, {}, 0) + Bytes(28, '\0'), "Error reading Text Definition Block Header."},
      {"text record cut", 776, TextDefinitionsPayload(0, {{}}, 28).substr(0, 20), "Error reading Text Definition."},
      {"huge icon count", 769, TextureMapPayload(0, {}, Bytes(64, '\0'), 0x7FFFFFFF), "Error reading Texture Map Header."},
      {"negative icon count", 769, TextureMapPayload(0, {}, "", -3), "Error reading Texture Map Header."},
      {"record size 0", 779, VectorSymbolTablePayload(0, 1, {}, 0) + Bytes(8, '\0'), "Error in TavVectorSymbol"},
      {"pattern of no bytes", 777, Bytes("\x00\x01\x00\x00\x00\x00\x00\x00", 8), "Error reading Line Pattern Header."},
      {"vector options cut", 774, VectorOptionsPayload(1, 0).substr(0, 12), "Error reading Vector Options."},
      {"colour table names cut", 778, Bytes(10, '\0'), "Error reading Dictionary."},
      {"ENC SVG record cut", 785, EncSvgPayload(1, {{.nameIndex = 1, .svgIndex = 2}}).substr(0, 30),
       "Error reading ENC SVG symbol information"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    TavPresentation p{TavDictionaryPtr(new Texts)};
    ExpectThrow<TavException>([&] { p.ProcessBlock(Blk(c.id, c.payload), 64, {}); }, c.message);
  }
  // A table of an unknown symbol type is refused and leaves no table to ask.
  TavPresentation unknown{TavDictionaryPtr(new Texts)};
  ExpectThrow<TavException>([&] { unknown.ProcessBlock(Blk(779, VectorSymbolTablePayload(0, 7, {{1, 2}})), 64, {}); },
                            "Unknown vector symbol type!");
  EXPECT_EQ(unknown.GetSvgVectorSymbol(1), 0);
  EXPECT_EQ(unknown.GetSvgVectorSymbol("t1"), 0);
  // A damaged block keeps what came before it.
  TavPresentation p{TavDictionaryPtr(new Texts)};
  p.ProcessBlock(Blk(772, LineDefinitionsPayload({{.colorIndex = 0, .thickness = 2}}, 40)), 64, {});
  EXPECT_THROW(p.ProcessBlock(Blk(772, LineDefinitionsPayload({}, 0)), 128, {}), TavException);
  EXPECT_EQ(p.GetLineDefinition(0).Thickness, 2);
  EXPECT_TRUE(p.GetPen(0, 1)->color() == QColor(Qt::transparent));  // no colour table
  // Colour indexes outside the table draw nothing.
  p.ProcessBlock(Blk(768, ColorTablePayload(3, {0xFF000000})), 192, {});
  p.ProcessBlock(Blk(773, AreaDefinitionsPayload({{-1, 9, -1}}, 12)), 256, {});
  EXPECT_EQ(p.m_areaDefinitionTable->GetBrush(0, p.m_colorTable)->color(), QColor(Qt::transparent));
  EXPECT_EQ(p.GetPen(0, 1)->color(), QColor(0, 0, 0));
}
