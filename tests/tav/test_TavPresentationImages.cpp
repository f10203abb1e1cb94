// The presentation's images on generated charts: icons cut from a texture map once and the
// map released when every icon is cut, icon table lookups and their errors, ENC SVG icons
// cached by index, sounding texture keys and uuids, and texture maps that do not decode.
#include <tuple>
#include <vector>

#include "TavS52SymbologyAssets.h"
#include "tav_theme_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

class ImagesTest : public ThemeFixture {};

// Compares the whole ARGB value, alpha included. Callers pass qRgb values, which are opaque, so a
// pixel blended at an antialiased edge does not count and one fully covered pixel is enough. An
// image without pixels gives false.
bool HasPixel(const QImage& image, QRgb rgba)
{
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == rgba) return true;
  return false;
}

}  // namespace

// The chart's icon table has three icons: 0 and 1 are the left and right 4x4 halves of an 8x4 map,
// and 2 is empty. They are asked for in the order 0, 2, 1, so the check on the held map falls
// while one icon is still uncut.
TEST_F(ImagesTest, IconsAreCutOnceAndTheTextureMapGoesWhenEveryIconIsCut)
{
  GenTavChart::Chart chart = ThemeChart({{"Day"}});
  const TavPresentationPtr p = Open(chart);
  const QUuid uuid = p->m_themeToUuid.value("Day");
  ASSERT_FALSE(uuid.isNull());
  EXPECT_EQ(p->GetAllIconTableUuids(m_source), (QSet<QUuid>{uuid, QUuid()}));
  EXPECT_EQ(p->GetIconCount(m_source, uuid), 3);
  // An unknown table answers -1, which keeps it apart from a table that has no icons.
  EXPECT_EQ(p->GetIconCount(m_source, QUuid::createUuid()), -1);
  EXPECT_EQ(p->GetIcon(m_source, uuid, 1).OriginX, 4);
  // With three icons, index 3 is the first one past the end. It gives a zeroed struct, not an
  // exception, and the OR below is zero only if each of the four integer fields is zero.
  const TextureInfoStruct none = p->GetIcon(m_source, uuid, 3);
  EXPECT_EQ(none.OriginX | none.OriginY | none.Width | none.Height, 0);
  EXPECT_EQ(none.DeltaX, 0.0f);

  const TavQImagePtr left = p->GetIconImage(m_source, uuid, 0);
  ASSERT_FALSE(left.isNull());
  EXPECT_EQ(left->size(), QSize(4, 4));
  // Pixel (3, 3) is the far corner of icon 0. Icon 1 starts at column 4, so a cut shifted right by
  // one column would show blue here instead of red.
  EXPECT_EQ(left->pixel(3, 3), 0xFFFF0000u);
  EXPECT_TRUE(p->GetIconImage(m_source, uuid, 2).isNull());  // empty: counts all the same
  // Two of the three icons have been asked for, so the map must still be held for icon 1.
  EXPECT_TRUE(p->m_textureMaps.contains(uuid));
  const TavQImagePtr right = p->GetIconImage(m_source, uuid, 1);
  ASSERT_FALSE(right.isNull());
  EXPECT_EQ(right->pixel(0, 0), 0xFF0000FFu);
  // Icon 1 was the last one outstanding. The empty icon 2 counted as cut, otherwise the map would
  // stay for good.
  EXPECT_FALSE(p->m_textureMaps.contains(uuid));

  const int reads = m_source->reads;
  // Shared pointers compare by address, so this asks for the very same image and not just for
  // equal pixels. The null answer for icon 2 must be remembered as well, since the map is gone and
  // a new attempt would have to read it again.
  EXPECT_EQ(p->GetIconImage(m_source, uuid, 1), right);
  EXPECT_TRUE(p->GetIconImage(m_source, uuid, 2).isNull());
  EXPECT_EQ(m_source->reads, reads);
  // The current theme's icons are cut anew on every call.
  ASSERT_FALSE(p->GetIconImage(1).isNull());
  // Both temporaries live until the end of the statement, so the second image cannot take over the
  // address of the first.
  EXPECT_NE(p->GetIconImage(1), p->GetIconImage(1));
  EXPECT_EQ(p->GetIconImage(1)->pixel(0, 0), 0xFF0000FFu);
  EXPECT_TRUE(p->GetIconImage(2).isNull());
  // Through the chart file.
  EXPECT_EQ(m_file->GetIcon(uuid, 1).Width, 4);
  EXPECT_EQ(m_file->GetIconImage(uuid, 0)->pixel(0, 0), 0xFFFF0000u);
}

TEST_F(ImagesTest, IconTableLookupsByUuidAndThemeIndexAndTheirErrors)
{
  // The false flag leaves Plain without an icon table. Theme index 1 is therefore a recorded theme
  // that has no icons, while index 7 further down is no theme at all.
  GenTavChart::Chart chart = ThemeChart({{"Day"}, {"Plain", false}});
  const TavPresentationPtr p = Open(chart);
  const QUuid day = p->m_themeToUuid.value("Day");
  EXPECT_EQ(p->getIconTableUuidByThemeNameIndex(m_source, 0), day);
  // A theme without a table gives a null uuid, and only an index that is not recorded throws.
  EXPECT_TRUE(p->getIconTableUuidByThemeNameIndex(m_source, 1).isNull());
  const TavQImagePtr plain = p->getIconTextureMapByThemeNameIndex(m_source, 1);
  ASSERT_FALSE(plain.isNull());
  // The pointer is set but the image it holds is null, so callers have to check both.
  EXPECT_TRUE(plain->isNull());
  EXPECT_EQ(p->getIconTextureMapByThemeNameIndex(m_source, 0)->size(), QSize(8, 4));
  ExpectThrow<TavException>([&] { p->getIconTableUuidByThemeNameIndex(m_source, 7); }, "Theme index 7 not found");
  ExpectThrow<TavException>([&] { p->getIconTextureMapByThemeNameIndex(m_source, 7); }, "Theme index 7 not found");

  // A recorded offset that leads to another block: the error, and the next call tries again.
  const QUuid wrong = QUuid::createUuid();
  // The offset leads to a real block of another id, so the lookup fails on the kind of block and
  // not on a read past the end.
  p->m_uuidToTableOffset.insert(wrong, OffsetOf(m_chart, 774));
  const QByteArray message = QString("Uuid %1 texture block not found.").arg(wrong.toString()).toUtf8();
  ExpectThrow<TavException>([&] { p->GetIconTable(m_source, wrong); }, message.constData());
  // Counted after the first failure, so any further read proves that the failure was not stored as
  // an answer.
  const int reads = m_source->reads;
  ExpectThrow<TavException>([&] { p->GetIconTextureMap(m_source, wrong); }, message.constData());
  EXPECT_GT(m_source->reads, reads);
  // A uuid with no recorded offset is simply unknown and gives null. The exception is kept for an
  // offset that is recorded but leads to the wrong block.
  EXPECT_TRUE(p->GetIconTable(m_source, QUuid::createUuid()).isNull());
  EXPECT_TRUE(p->GetIconTextureMap(m_source, QUuid::createUuid()).isNull());
}

TEST_F(ImagesTest, TheQueryIconTableIsTheQueryThemesTable)
{
  GenTavChart::Chart chart = ThemeChart({{"Day"}, {"Query"}});
  const TavPresentationPtr p = Open(chart);
  // QueryThemeName is used as an index into the theme names: 0 is Day, 1 is Query.
  p->m_vectorOptions->QueryThemeName = 1;
  EXPECT_EQ(p->GetQueryIconTableUuid(m_source), p->m_themeToUuid.value("Query"));
  EXPECT_EQ(p->GetQueryIconTextureMap(m_source)->size(), QSize(8, 4));
  const QUuid day = p->m_themeToUuid.value("Day");
  // A uuid passed by the caller overrides the theme index, and its table replaces the stored query
  // table, as the next line checks.
  EXPECT_FALSE(p->GetQueryIconTextureMap(m_source, day).isNull());
  EXPECT_EQ(p->m_queryIconTable->uuid(), day);
  p->m_vectorOptions.reset();
  // The table is built again by hand because Day's table is still stored. Without vector options
  // no query theme can be named, so the uuid becomes null.
  p->createQueryIconTable(m_source);
  EXPECT_TRUE(p->GetQueryIconTableUuid(m_source).isNull());
}

TEST_F(ImagesTest, ATextureMapThatDoesNotDecodeGivesNullIcons)
{
  // The map begins with the PNG signature, but no image follows it, so the block is found and read
  // and only the decoding fails.
  GenTavChart::Chart chart = ThemeChart({{"Day", true, GenTavChart::Bytes("\x89PNG\r\n\x1a\n garbage", 17)}});
  const TavPresentationPtr p = Open(chart);
  const QUuid uuid = p->m_themeToUuid.value("Day");
  ASSERT_FALSE(p->GetIconTextureMap(m_source, uuid).isNull());
  EXPECT_TRUE(p->GetIconTextureMap(m_source, uuid)->isNull());
  // Runs both paths, the one that caches by uuid and the one that cuts from the current theme.
  // Icons 0 and 1 have a real size in the table, so their null result comes from the map.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(p->GetIconImage(m_source, uuid, i).isNull());
    EXPECT_TRUE(p->GetIconImage(i).isNull());
  }
}

TEST_F(ImagesTest, SvgIconsAreCachedByIndexExceptTrimmedWithoutOffset)
{
  using namespace GenTavChart;
  Chart chart = PresentationChart();
  const TavPresentationPtr p = Open(chart);
  const TavQImagePtr first = p->GetIconImageFromSvg(SquareDocument, 1.0f, false, false);
  ASSERT_FALSE(first.isNull());
  // The cache key is the index alone. The image drawn at scale 1 comes back although scale 2 and
  // another last flag are asked for, so the first request decides the size.
  EXPECT_EQ(p->GetIconImageFromSvg(SquareDocument, 2.0f, false, true), first);
  // Drawn on every call; an entry that is no document falls back on its ENC symbol's SVG.
  const TavQImagePtr trimmed = p->GetIconImageFromSvg(SquareDocument, 2.0f, true, false);
  ASSERT_FALSE(trimmed.isNull());
  EXPECT_NE(p->GetIconImageFromSvg(SquareDocument, 2.0f, true, false), trimmed);
  // Without trimming, scale 2 would give twice the width of the first image. A smaller width shows
  // that the empty margin was cut off.
  EXPECT_LT(trimmed->width(), first->width() * 2);
  EXPECT_FALSE(p->GetIconImageFromSvg(LightSymbol, 1.0f, true, false).isNull());
  EXPECT_FALSE(p->GetIconImageFromSvg(LightSymbol, 1.0f, false, false).isNull());
  // Where no SVG can be found the answer is a null pointer, not an exception.
  EXPECT_TRUE(p->GetIconImageFromSvg(DayName, 1.0f, true, false).isNull());
  EXPECT_TRUE(p->GetIconImageFromSvg(999, 1.0f, false, false).isNull());
  p->clearCache();
  // The old image is still held in first, so a different address proves that it was drawn again.
  EXPECT_NE(p->GetIconImageFromSvg(SquareDocument, 2.0f, false, false), first);
}

TEST_F(ImagesTest, SoundingTexturesAreKeptByStyleScaleAndColourUntilTheCachesEmpty)
{
  // each asked twice in turn: a repeated question gets its own key, never the last one's
  const std::vector<std::tuple<Int32, float, QColor, const char*>> keys = {
      {3, 1.5f, QColor(), "3_1.5"},           {3, 1.5f, QColor(Qt::red), "3_1.5_#ff0000"},
      {3, 1.5f, QColor(Qt::blue), "3_1.5_#0000ff"}, {4, 1.5f, QColor(Qt::blue), "4_1.5_#0000ff"},
      {4, 1.25f, QColor(Qt::blue), "4_1.25_#0000ff"}, {12, 1.0f / 3, QColor(), "12_0.333333"},
      {3, 1.5f, QColor(), "3_1.5"}};
  // The key is style, scale and colour joined by underscores. The scale keeps six significant
  // digits, so 1/3 becomes 0.333333. An invalid colour adds no part, while red adds _#ff0000.
  for (const auto& [style, scale, colour, key] : keys)
    for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(TavPresentation::SoundingTextureKey(style, scale, colour), key);

  using namespace GenTavChart;
  Chart chart = PresentationChart();
  const TavPresentationPtr p = Open(chart);
  const QUuid plain = p->GetSoundingTextureUuid(0, 1.5f, QColor());
  EXPECT_EQ(p->GetSoundingTextureUuid(0, 1.5f, QColor()), plain);
  const QUuid red = p->GetSoundingTextureUuid(0, 1.5f, QColor(Qt::red));
  EXPECT_NE(red, plain);
  const QUuid hazard = p->GetHazardSoundingTextureUuid(1.5f);
  // The hazard texture has no entry of its own kind. It is style 0 in the colour (255, 64, 0), so
  // asking for that style, scale and colour gives the same uuid.
  EXPECT_EQ(p->GetSoundingTextureUuid(0, 1.5f, QColor(255, 64, 0)), hazard);
  const TavSoundingTexturePtr plainTexture = p->GetSoundingTextureFromUuid(plain);
  const TavSoundingTexturePtr hazardTexture = p->GetSoundingTextureFromUuid(hazard);
  ASSERT_FALSE(plainTexture.isNull());
  ASSERT_FALSE(hazardTexture.isNull());
  EXPECT_TRUE(HasPixel(*hazardTexture->GetImage(), qRgb(255, 64, 0)));
  EXPECT_FALSE(HasPixel(*plainTexture->GetImage(), qRgb(255, 64, 0)));
  // The text pen of the definition keeps its own colour.
  EXPECT_TRUE(HasPixel(*plainTexture->GetImage(), qRgb(0x10, 0x20, 0x30)));

  // The assets object is shared by the whole process and other tests may have cleared it before,
  // so only the difference counts.
  const int clears = TavS52SymbologyAssets::instance()->clearCount();
  p->clearCache();
  EXPECT_EQ(TavS52SymbologyAssets::instance()->clearCount(), clears + 1);
  // A uuid handed out before the clearing no longer leads to a texture. Whoever keeps one must ask
  // for a new one, which then differs.
  EXPECT_TRUE(p->GetSoundingTextureFromUuid(plain).isNull());
  EXPECT_NE(p->GetSoundingTextureUuid(0, 1.5f, QColor()), plain);
  EXPECT_FALSE(p->m_iconTable.isNull());  // the current theme's table stays
}
