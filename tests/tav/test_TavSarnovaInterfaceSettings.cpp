// The flat interface's display settings and depth palettes as they reach the view options.
#include "TavEncObjl.h"
#include "TavFeatureTypes.h"
#include "tav_flat_fixture.h"

using namespace TavLib;
using TavSarnova::State;

namespace {

class FlatSettingsTest : public TavTest::FlatFixture {
 protected:
  void SetUp() override
  {
    FlatFixture::SetUp();
    vInitTavChart();
  }
  static TavViewOptions& Options() { return *State().m_viewOptions; }
  static std::vector<std::pair<Int32, Int32>> Ranges(const QList<TavDepthRange>& list)
  {
    std::vector<std::pair<Int32, Int32>> out;
    for (const TavDepthRange& r : list) out.emplace_back(r.m_shallow.value(), r.m_deep.value());
    return out;
  }
  using Ranges_t = std::vector<std::pair<Int32, Int32>>;
};

TEST_F(FlatSettingsTest, ThemeAndScales)
{
  EXPECT_EQ(TavSarnova::ThemeString(), "Small-Icons_Small-Text_Day_USA");
  vSetIconSize(TRUE);
  vSetTextSize(2);  // true, but not 1
  vSetNightMode(TRUE);
  vSetInternational(TRUE);
  EXPECT_EQ(TavSarnova::ThemeString(), "Large-Icons_Large-Text_Night_International");
  EXPECT_FLOAT_EQ(Options().textScaleFactor(), 1.0f);
  vSetTextSize(1);
  EXPECT_FLOAT_EQ(Options().textScaleFactor(), 1.35f);
  EXPECT_FLOAT_EQ(Options().symbolScaleFactor(), 1.35f);
  EXPECT_TRUE(Options().scaleFactorChanged());
  vSetIconSize(TRUE);
  EXPECT_FALSE(Options().scaleFactorChanged());
}

TEST_F(FlatSettingsTest, TheGpsTimeMovesForwardInSteps)
{
  State() = TavSarnova::ModuleState();
  EXPECT_FALSE(bSetBrenmarGPSTimeInSec(1000000)) << "before vInitTavChart";
  vInitTavChart();
  ASSERT_TRUE(bSetBrenmarGPSTimeInSec(1000000));
  struct Case {
    U32 seconds;
    bool taken;
  } cases[] = {{1000000 + 359, false}, {1000000 + 360, true}, {1000000, false}, {1000360 + 361, true}};
  for (const Case& c : cases) {
    const bool taken = bSetBrenmarGPSTimeInSec(c.seconds);
    EXPECT_EQ(taken, c.taken) << c.seconds;
    if (taken) {
      EXPECT_EQ(Options().gpsDateTime(), TavDateTime(Int64(c.seconds) * 1000));
    }
  }
  // The map data reloaded (a card in or out) makes new options: they take the next time at once,
  // an earlier one too.
  vInitTavChart();
  ASSERT_TRUE(bSetBrenmarGPSTimeInSec(1000000)) << "the new options get a time";
  EXPECT_EQ(Options().gpsDateTime(), TavDateTime(Int64(1000000) * 1000));
}

TEST_F(FlatSettingsTest, DepthFilters)
{
  vSetBrenmarSoundingFilterRange(5);
  vSetBrenmarRockFilterRange(2);
  TavSarnova::vUpdateSoundingFilter();
  TavSarnova::vUpdateRockFilter();
  const Ranges_t five = {{0, 50000}};
  EXPECT_EQ(Ranges(Options().getDepthFilters(TavFeatureTypes_DepthSounding)), five);
  EXPECT_EQ(Ranges(Options().getDepthFilters(TavFeatureTypes_ENC_SOUNDG)), five);
  EXPECT_EQ(Ranges(Options().getEncDepthFilters(TavEncObjl_SOUNDG)), five);
  EXPECT_EQ(Ranges(Options().getEncDepthFilters(TavEncObjl_UWTROC)), (Ranges_t{{0, 20000}}));
  vSetBrenmarSoundingFilter(FALSE);
  TavSarnova::vUpdateSoundingFilter();
  TavSarnova::vUpdateSoundingFilter();  // rebuilt, not appended to
  EXPECT_TRUE(Options().getDepthFilters(TavFeatureTypes_DepthSounding).isEmpty());
  EXPECT_TRUE(Options().getEncDepthFilters(TavEncObjl_SOUNDG).isEmpty());

  vSetContourLinesMinRange(3);
  vSetContourLinesMaxRange(10);
  for (const int type : {int(TavFeatureTypes_ENC_DEPCNT), int(TavFeatureTypes_TarnvaleContour)}) {
    EXPECT_EQ(Ranges(Options().getDepthFilters(type)), (Ranges_t{{30000, 100000}})) << type;
  }
  vSetContourLinesFilter(FALSE);
  EXPECT_TRUE(Options().getDepthFilters(TavFeatureTypes_ENC_DEPCNT).isEmpty());
}

TEST_F(FlatSettingsTest, CategoriesSourcesAndHazards)
{
  Options().setDisplayCategories(0);
  vSetDisplayCategory(TRUE, 0x9);
  EXPECT_EQ(Options().getDisplayCategories(), 0x9u);
  vSetDisplayRock(TRUE);
  vSetDisplayPorts(FALSE);
  EXPECT_EQ(Options().getDisplayCategories(), 0x8008u);
  vSetDisplayCategory(FALSE, 0x9);
  EXPECT_EQ(Options().getDisplayCategories(), 0x8000u);
  vSetDisplayNatureOfSeabed(TRUE);
  EXPECT_EQ(Options().getDisplayCategories(), 0x8000u) << "the seabed bit is not touched";
  EXPECT_TRUE(Options().natureOfSeabedEnabled());

  vSetNavigationDataSource(TRUE);
  vSetFishingDataSource(TRUE);
  vSetNavigationDataSource(FALSE);
  EXPECT_EQ(Options().getDepthSources(), 0x2);
  vSetSymbolHighlight(TRUE);
  vSetSoundingHighlight(TRUE);
  EXPECT_EQ(Options().getHazardTypes(),
            (QSet<int>{TavFeatureTypes_General, TavFeatureTypes_DepthSounding, TavFeatureTypes_ENC_SOUNDG}));
  vSetSoundingHighlight(FALSE);
  EXPECT_EQ(Options().getHazardTypes(), (QSet<int>{TavFeatureTypes_General}));
  EXPECT_TRUE(Options().symbolHighlightEnabled());

  vSetDepthUnit(Tav_Fathom);
  vSetDepthUnit(7);  // no unit: the options keep theirs
  EXPECT_EQ(Options().depthUnits(), TavDepthUnits_Fathoms);
  vSetSpeedUnit(Tav_Knots);
  EXPECT_EQ(Options().speedUnits(), TavSpeedUnits_Knots);
  vSetContourLinesColor(int(0x80102030));
  EXPECT_EQ(Options().contourLinesColor(), QColor(0x10, 0x20, 0x30));
}

class FlatPaletteTest : public FlatSettingsTest {
 protected:
  struct Band {
    double shallow, deep;
    int rgb;
  };
  static std::vector<Band> Bands(TavViewOptions::Shadings::const_iterator b, TavViewOptions::Shadings::const_iterator e)
  {
    std::vector<Band> out;
    for (; b != e; ++b)
      out.push_back({b->m_range.m_shallow.Meters(), b->m_range.m_deep.Meters(), int(b->m_brush->color().rgb() & 0xFFFFFF)});
    return out;
  }
  static std::vector<Band> Areas()
  {
    TavSarnova::vUpdateDepthShadingPalette();
    return Bands(Options().depthAreasBegin(), Options().depthAreasEnd());
  }
  static std::vector<Band> Highlights()
  {
    TavSarnova::vUpdateDepthHighlightPalette();
    return Bands(Options().depthHighlightsBegin(), Options().depthHighlightsEnd());
  }
};

TEST_F(FlatPaletteTest, ShadingBands)
{
  vSetDepthShadingColor(BRENMAR_DEPTH_SHADING_DQ1);
  std::vector<Band> bands = Areas();
  ASSERT_EQ(bands.size(), 21u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_NEAR(bands[i].shallow, 0.5 * double(i), 1e-4) << i;
    EXPECT_NEAR(bands[i].deep, 0.5 * double(i + 1), 1e-4) << i;
    EXPECT_EQ(bands[i].rgb, State().m_DepthShadingDq1Day[i]) << i;
  }
  EXPECT_EQ(bands[20].shallow, 10.0);
  EXPECT_EQ(bands[20].deep, 10000.0);
  EXPECT_EQ(bands[20].rgb, 0x0032AF);

  vSetDepthShadingMinRange(2);
  bands = Areas();
  ASSERT_EQ(bands.size(), 22u);
  EXPECT_EQ(bands[0].shallow, 0.0);
  EXPECT_EQ(bands[0].deep, 2.0);
  EXPECT_EQ(bands[0].rgb, 0xAF4B00);
  EXPECT_NEAR(bands[1].deep - bands[1].shallow, 0.4, 1e-4);

  vSetDepthShadingColor(7);
  vSetDepthShadingMinRange(0);
  bands = Areas();
  ASSERT_EQ(bands.size(), 21u);
  EXPECT_EQ(bands[0].rgb, 0xAF4B00) << "an unknown palette is palette 1";

  vSetDepthShadingColor(BRENMAR_DEPTH_SHADING_TRADITION);
  EXPECT_EQ(Areas().size(), 5u);
  vSetNightMode(TRUE);
  EXPECT_TRUE(Areas().empty()) << "the Tradition palette has no night colours";
}

TEST_F(FlatPaletteTest, BluePalettes)
{
  const TavSarnova::ModuleState& s = State();
  ASSERT_EQ(s.m_DepthShadingBlueDay.size(), 20u);
  EXPECT_EQ(s.m_DepthShadingBlueDay.front(), 0xDCEBF7);
  EXPECT_EQ(s.m_DepthShadingBlueDay.back(), 0x2774AF);
  EXPECT_EQ(s.m_DepthShadingBlueInvertedNight.front(), 0x194B72);
  vSetDepthShadingColorBlue(1);
  EXPECT_EQ(s.m_DepthShadingBlueNight, (TavSarnova::DplColorPalette{0x8F99A1}));
  vSetDepthShadingColorBlue(0);
  vSetDepthShadingColor(BRENMAR_DEPTH_SHADING_BLUE);
  EXPECT_TRUE(Areas().empty());
}

TEST_F(FlatPaletteTest, Highlights)
{
  vSetDepthHighlight(FALSE);
  vSetDepthHighlight2(TRUE);
  EXPECT_TRUE(Highlights().empty()) << "no highlight without the master switch";
  vSetShallowWaterHighlight(TRUE);
  EXPECT_FALSE(Options().shallowWaterHighlight());

  vSetDepthHighlight(TRUE);
  vSetDepthHighlight1(FALSE);
  vSetDepthHighlight3(FALSE);
  vSetDepthHighlight4(FALSE);
  vSetDepthHighlight2Color(BRENMAR_DEPTH_HIGHLIGHT_COLOR7);
  vSetDepthHighlight2MinRange(2);
  vSetDepthHighlight2MaxRange(4);
  vSetNightMode(TRUE);
  std::vector<Band> bands = Highlights();
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].shallow, 2.0);
  EXPECT_EQ(bands[0].deep, 4.0);
  EXPECT_EQ(bands[0].rgb, 0xA6A600);

  vSetDepthHighlight1(TRUE);  // colour -1: drawn as the first colour
  vSetNightMode(FALSE);
  bands = Highlights();
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].rgb, 0xEC0005);
  EXPECT_EQ(bands[1].rgb, 0xFFFF00);
}

}  // namespace
