// Theme selection on generated charts: which recorded theme a request selects, with its type
// bits, tables and background; selecting the current theme reads nothing; a recorded offset
// that leads to the wrong kind of block, or to no block, leaves the previous theme whole.
#include <functional>

#include "tav_theme_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// Keeps the order of the names, and that order matters: a theme's place in the file decides its
// index and its background, 0xFF000010 for the first, 0xFF000020 for the second and so on. The
// other fields of ThemeBlocks keep their defaults.
std::vector<ThemeBlocks> Named(const std::vector<std::string>& names)
{
  std::vector<ThemeBlocks> themes;
  for (const std::string& n : names) themes.push_back({n});
  return themes;
}

class ThemeTest : public ThemeFixture {};

}  // namespace

// Names are tried in sorted order and the first match wins, not the longest.
// Night_Large-Text_Small-Icons therefore selects Night, though Night_Large-Text would also begin
// it. Large-Icons_Night_Large-Text neither begins nor ends with Night, so there the longer name is
// chosen.
TEST_F(ThemeTest, ARequestSelectsTheFirstRecordedNameThatBeginsOrEndsIt)
{
  struct Case {
    std::vector<std::string> recorded;
    QString request;
    QString matched;  // "" is the default theme
    // Follows the matched theme: the request Night_Large-Text_Small-Icons gives plain 2 because it
    // matched Night, while the recorded name Night_Small-Text gives 2 | 4.
    int type;
    // False where the match is the theme that the freshly opened chart already shows. Dusk counts
    // as a reload although its tables have Day's content, because the default theme is another
    // selection than Day.
    bool reloaded;
    QRgb background;  // colour 1 of the selected colour table
  };
  const std::vector<Case> cases = {
      {{"Day", "Night", "Night_Large-Text"}, "Night_Large-Text_Small-Icons", "Night", 2, true, 0xFF000020},
      {{"Day", "Night", "Night_Large-Text"}, "Large-Icons_Night_Large-Text", "Night_Large-Text", 0x16, true, 0xFF000030},
      {{"Day", "Night", "Night_Large-Text"}, "International_Night", "Night", 2, true, 0xFF000020},
      // the default theme's tables are the file's first ones: Day's
      {{"Day", "Night", "Night_Large-Text"}, "Dusk", "", 1, true, 0xFF000010},
      {{"Day", "Night", "Night_Large-Text"}, "Day", "Day", 1, false, 0xFF000010},
      {{"Day", "Day_Small-Text"}, "Day_Small-Text", "Day", 1, false, 0xFF000010},
      {{"Day", "Night_Small-Text"}, "Night_Small-Text", "Night_Small-Text", 2 | 4, true, 0xFF000020},
      {{"AB", "A"}, "ABC", "A", 1, true, 0xFF000020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.toStdString());
    GenTavChart::Chart chart = ThemeChart(Named(c.recorded));
    const TavPresentationPtr p = Open(chart);
    // Held across the switch, so a newly read table cannot end up at the old address and look
    // unchanged.
    const TavColorTablePtr before = p->m_colorTable;
    ASSERT_TRUE(p->SelectTheme(c.request, m_source));
    EXPECT_EQ(CurrentName(*p), c.matched);
    EXPECT_EQ(int(p->themeType()), c.type);
    // The table pointer, the changed flag and the read counter must agree on whether a reload took
    // place. Comparing reads with zero relies on Open leaving the counter at zero.
    EXPECT_EQ(p->m_colorTable != before, c.reloaded);
    EXPECT_EQ(p->themeChanged(), c.reloaded);
    EXPECT_EQ(m_source->reads > 0, c.reloaded);
    // The brush is checked even when nothing was reloaded, since the background is set in that
    // case too.
    ASSERT_FALSE(p->GetChartBackgroundBrush().isNull());
    EXPECT_EQ(p->GetChartBackgroundBrush()->color().rgba(), c.background);
  }
}

TEST_F(ThemeTest, ASwitchReadsEveryTableOfTheNewThemeAndEmptiesTheImageCaches)
{
  GenTavChart::Chart chart = ThemeChart(Named({"Day", "Night"}));
  const TavPresentationPtr p = Open(chart);
  const QUuid day = p->m_themeToUuid.value("Day"), night = p->m_themeToUuid.value("Night");
  // Fills the icon and the sounding cache under Day first. Without these entries the checks after
  // the switch would pass on caches that were empty anyway.
  ASSERT_FALSE(p->GetIconImage(m_source, day, 0).isNull());
  const QUuid sounding = p->GetSoundingTextureUuid(0, 1.0f, QColor());
  ASSERT_TRUE(p->SelectTheme("Night", m_source));
  // Index 1 is Night, the second name in the file.
  EXPECT_EQ(p->m_textDefinitionTable->NameIndex(), 1u);
  EXPECT_EQ(p->m_iconTable->uuid(), night);
  EXPECT_EQ(p->m_iconTextureMap->size(), QSize(8, 4));
  EXPECT_EQ(p->GetSvgVectorSymbol(1), 41);  // the Night point table
  // Icon images are stored per table uuid, and the switch drops the entry of the theme that was
  // left as well.
  EXPECT_FALSE(p->m_iconImages.contains(day));
  EXPECT_TRUE(p->GetSoundingTextureFromUuid(sounding).isNull());
  EXPECT_NE(p->GetSoundingTextureUuid(0, 1.0f, QColor()), sounding);
  // The flag stays set until it is reset by hand. It is cleared here so that the repeated
  // selection below can show that it does not raise it.
  p->resetThemeChanged();
  EXPECT_FALSE(p->themeChanged());

  // Again: only the type and the background are computed, nothing is read.
  const int reads = m_source->reads;
  // The same table object must still be in place afterwards; an equal table read again would not
  // pass.
  const TavIconTablePtr icons = p->m_iconTable;
  ASSERT_TRUE(p->SelectTheme("Night", m_source));
  EXPECT_EQ(m_source->reads, reads);
  EXPECT_EQ(p->m_iconTable, icons);
  EXPECT_FALSE(p->themeChanged());
}

TEST_F(ThemeTest, SelectionByIconTableUuidMatchesTheRecordedNameAgain)
{
  GenTavChart::Chart chart = ThemeChart(Named({"AB", "A"}));
  const TavPresentationPtr p = Open(chart);
  // The uuid only leads to the recorded name AB. That name then goes through the same matching as
  // a text request, so the result is A, a theme with another uuid than the one passed in.
  ASSERT_TRUE(p->SelectTheme(p->m_themeToUuid.value("AB"), m_source));
  EXPECT_EQ(CurrentName(*p), "A");  // A begins AB and sorts first
  // A null uuid is a valid request and stands for the default theme, whose name is empty.
  ASSERT_TRUE(p->SelectTheme(QUuid(), m_source));
  EXPECT_EQ(CurrentName(*p), "");
  EXPECT_EQ(int(p->themeType()), 1);
  const int reads = m_source->reads;
  // An unknown uuid is refused by the return value, with no exception and no read, and the current
  // theme stays.
  EXPECT_FALSE(p->SelectTheme(QUuid::createUuid(), m_source));
  EXPECT_EQ(CurrentName(*p), "");
  EXPECT_EQ(m_source->reads, reads);
}

// Every table of the previous theme, its type and its caches survive the failed switch.
TEST_F(ThemeTest, AFailedSwitchKeepsThePreviousThemeWhole)
{
  struct Case {
    const char* what;
    // Changes only the offsets and uuids held in memory by the opened presentation; the chart's
    // bytes stay intact. It must therefore run after the chart is opened and before the switch to
    // Night.
    std::function<void(TavPresentation&, const GenTavChart::Chart&)> damage;
    QString message;
  };
  // Gives the position of a well-formed block of another kind, so the reader finds a block there
  // and has to notice the wrong id. The damage functions capture this lambda by reference, so it
  // has to outlive the cases.
  const auto vectorOptions = [](const GenTavChart::Chart& c) { return OffsetOf(c, 774); };
  // There is one case for each kind of table, because a switch that stored its tables one by one
  // would leave a mixture when a later one fails. Most offsets are keyed by theme name, but those
  // of the vector symbols are keyed by index, where 1 is Night. The last two cases lead to no
  // block at all: one lies 2^40 bytes into the file, the other 7 bytes after a block's start.
  const std::vector<Case> cases = {
      {"colour table", [&](TavPresentation& p, const GenTavChart::Chart& c) { p.m_colorTableOffsets["Night"] = vectorOptions(c); },
       "Theme Night color block not found."},
      {"texture map without uuid",
       [&](TavPresentation& p, const GenTavChart::Chart& c) {
         // With the uuid gone, the texture map is looked up by the theme's name, so the error
         // names the theme and not the uuid.
         p.m_themeToUuid.remove("Night");
         p.m_iconTableOffsets["Night"] = vectorOptions(c);
       },
       "Theme Night texture block not found."},
      {"texture map by uuid",
       [&](TavPresentation& p, const GenTavChart::Chart& c) {
         // Night's uuid stays recorded here, so the lookup goes by uuid and the error quotes it.
         p.m_uuidToTableOffset[p.m_themeToUuid.value("Night")] = vectorOptions(c);
       },
       ""},  // the uuid form, filled in below
      {"text definitions",
       [&](TavPresentation& p, const GenTavChart::Chart& c) { p.m_textDefinitionTableOffsets["Night"] = vectorOptions(c); },
       "Theme Night text definition block not found."},
      {"vector symbols",
       [&](TavPresentation& p, const GenTavChart::Chart& c) { p.m_vectorSymbolLineTableOffsets[1] = vectorOptions(c); },
       "Theme Night vector symbol block not found."},
      {"offset past the end of the file",
       [&](TavPresentation& p, const GenTavChart::Chart&) { p.m_colorTableOffsets["Night"] = Int64(1) << 40; },
       "Theme Night color block not found."},
      {"offset inside a block",
       [&](TavPresentation& p, const GenTavChart::Chart& c) { p.m_textDefinitionTableOffsets["Night"] = OffsetOf(c, 776, 1) + 7; },
       "Theme Night text definition block not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh chart, since the damage would otherwise carry over into the next one.
    GenTavChart::Chart chart = ThemeChart(Named({"Day", "Night"}));
    const TavPresentationPtr p = Open(chart);
    // Selects Day by name so that the state to be kept is known: name Day and type 1.
    ASSERT_TRUE(p->SelectTheme("Day", m_source));
    const QUuid day = p->m_themeToUuid.value("Day");
    const TavQImagePtr icon = p->GetIconImage(m_source, day, 0);
    const QUuid sounding = p->GetSoundingTextureUuid(0, 1.0f, QColor());
    // Cleared before the failing switch; a flag left over from earlier would hide whether the
    // switch raised it.
    p->resetThemeChanged();
    // These copies keep the old objects alive, so the pointer comparisons below can only succeed
    // if the presentation still holds the same objects.
    const TavColorTablePtr colors = p->m_colorTable;
    const TavIconTablePtr icons = p->m_iconTable;
    const TavQImagePtr textureMap = p->m_iconTextureMap;
    const TavTextDefinitionTablePtr texts = p->m_textDefinitionTable;
    const TavVectorSymbolTablesPtr symbols = p->m_vectorSymbolTables;
    // An empty message in the case stands for the uuid form, as the uuid is known only once the
    // chart is open. It is read before the damage is done, because one case removes it from the
    // map.
    const QString message = c.message.isEmpty()
                                ? QString("Uuid %1 texture block not found.").arg(p->m_themeToUuid.value("Night").toString())
                                : c.message;
    c.damage(*p, m_chart);
    // The temporary byte array lives until the end of this statement, so the pointer to its text
    // is valid for the whole call.
    ExpectThrow<TavException>([&] { p->SelectTheme("Night", m_source); }, message.toUtf8().constData());
    EXPECT_EQ(CurrentName(*p), "Day");
    EXPECT_EQ(int(p->themeType()), 1);
    EXPECT_FALSE(p->themeChanged());
    EXPECT_EQ(p->m_colorTable, colors);
    EXPECT_EQ(p->m_iconTable, icons);
    EXPECT_EQ(p->m_iconTextureMap, textureMap);
    EXPECT_EQ(p->m_textDefinitionTable, texts);
    EXPECT_EQ(p->m_vectorSymbolTables, symbols);
    // The same image pointer means that the icon cache was not emptied. The sounding uuid below
    // shows the same for the textures, so caches may be cleared only once the new tables have been
    // read.
    EXPECT_EQ(p->GetIconImage(m_source, day, 0), icon);
    EXPECT_FALSE(p->GetSoundingTextureFromUuid(sounding).isNull());
  }
}
