// View options: defaults, depth bands, the depth brush, feature filtering and change classes.
#include "TavViewOptions.h"

#include "TavException.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TavLib;

namespace {

// Exercises TavViewOptions in three roles: a store of display settings, a filter for chart
// features, and the source of the brush for a depth band. Settings go in through the setters and
// are read back directly, through filterFeature or getBrush, or by comparing two option sets to
// see what work a change calls for. Definition stands in for a chart feature whose type and
// categories the test chooses. Several tests build up one options object step by step, so an
// expectation may depend on settings made many lines earlier and the order of statements matters.
class Definition : public TavFeatureDefinitionInterface {
 public:
  // Takes a plain int so that tests can name feature types by number; the cast does not check that
  // the number is a known type.
  explicit Definition(int type, UInt32 categories = 0) : m_type(static_cast<TavFeatureTypes>(type)), m_categories(categories) {}
  TavFeatureTypes featureType() const override { return m_type; }
  // From here on, apart from the categories, the overrides return fixed values, so two test
  // features can differ only in type and category bits.
  int depthAttributeIndex() const override { return -1; }
  UInt32 categories() const override { return m_categories; }
  UInt16 attributesSize() const override { return 0; }
  bool hasAttributes() const override { return false; }
  UInt32 nameIndex() const override { return 0; }
  UInt32 attributionIndex() const override { return 0; }
  float priority() const override { return 0; }
  Int32 pointDefinitionIndex() const override { return 0; }
  Int32 lineDefinitionIndex() const override { return 0; }
  Int32 areaDefinitionIndex() const override { return 0; }
  sbyte minLevel() const override { return -1; }
  sbyte maxLevel() const override { return -1; }
  UInt32 findNearestCategories() const override { return 0; }
  Int32 featureNameIndex() const override { return -1; }
  float zorder() const override { return 0; }
  QString name() override { return {}; }
  QString featureName() override { return {}; }
  TavFeatureDefinitionHeaderStruct definition() const override { return {}; }

 private:
  TavFeatureTypes m_type;
  UInt32 m_categories;
};

// True means that the feature is left out. The definition lives on the stack, which is enough
// because it is needed only during the call.
bool dropped(const TavViewOptions& o, int type, UInt32 categories = 0)
{
  Definition d(type, categories);
  return o.filterFeature(&d);
}

TavDepth meters(double m) { return TavDepth::FromMeters(m); }

}  // namespace

TEST(TavViewOptions, Defaults)
{
  TavViewOptions o;
  for (bool on : {o.GetSpotSounding(), o.GetContourLinesVisibility(), o.tideStationsVisible(),
                  o.detailedTideStations(), o.lightSectorsVisible(), o.lightSectorTextEnabled(),
                  o.navaidLabelsVisible(), o.pointsOfInterestVisible(), o.pointsOfInterestLabelsVisible(),
                  o.useSatelliteDerivedData()})
    EXPECT_TRUE(on);
  for (bool off : {o.depthShading(), o.depthHighlights(), o.shallowWaterHighlight(), o.symbolHighlightEnabled(),
                   o.natureOfSeabedEnabled(), o.useFishingBoundaries(), o.contourLinesColorByDepth(),
                   o.forcedHazards(), o.scaleFactorChanged()})
    EXPECT_FALSE(off);
  EXPECT_EQ(o.depthUnits(), TavDepthUnits_Meters);
  EXPECT_EQ(o.speedUnits(), TavSpeedUnits_MilesPerHour);
  // All 32 category bits are set, so a later change can only take categories away.
  EXPECT_EQ(o.getDisplayCategories(), 0xFFFFFFFFu);
  EXPECT_EQ(o.getDepthSources(), 0);
  // Depths are whole numbers of 1/10000 metre: one foot is 0.3048 m, hence 3048.
  EXPECT_EQ(o.ContourInterval(), 3048);
  EXPECT_TRUE(o.contourIntervalChanged());  // 1 foot against invalid
  EXPECT_EQ(o.offset(), 0);
  EXPECT_EQ(o.contourLinesColor(), QColor(0, 45, 100, 255));
  EXPECT_EQ(o.shallowWaterBrush()->color(), QColor(Qt::red));
  EXPECT_EQ(o.shallowWaterBrush()->style(), Qt::SolidPattern);
  EXPECT_TRUE(o.landaBrush().isNull());
  EXPECT_EQ(o.gpsDateTime(), TavDateTime(0));
}

TEST(TavViewOptions, EachFieldChangeCallsForItsOwnWork)
{
  using Change = std::function<void(TavViewOptions&)>;
  // The chart value is expected from both NeedsChartReload and NeedsChartUpdate, the items value
  // from NeedsRenderItemsUpdate. Contour, shading and depth band changes touch the chart only,
  // while GPS time is the one row that touches the items only. Each change must move its field
  // away from the default, or the comparison would find nothing. A new compared option needs a row
  // here.
  struct Case {
    const char* field;
    Change change;
    bool chart;
    bool items;
  } cases[] = {
      {"spot soundings", [](TavViewOptions& o) { o.disableSpotSoundings(); }, true, true},
      {"contour lines", [](TavViewOptions& o) { o.disableContourLines(); }, true, false},
      {"contour interval", [](TavViewOptions& o) { o.SetContourIntervalInMeters(5); }, true, false},
      {"tide stations", [](TavViewOptions& o) { o.disableTideStations(); }, true, true},
      {"detailed tide stations", [](TavViewOptions& o) { o.disableDetailedTideStations(); }, true, true},
      {"depth shading", [](TavViewOptions& o) { o.enableDepthShading(); }, true, false},
      {"depth areas", [](TavViewOptions& o) { o.addDepthAreaMeters(0, 2, QColor(Qt::blue)); }, true, false},
      {"depth highlights on", [](TavViewOptions& o) { o.enableDepthHighlights(); }, true, false},
      {"depth highlights", [](TavViewOptions& o) { o.addDepthHighlightMeters(0, 2, QColor(Qt::blue)); }, true, false},
      {"depth filters", [](TavViewOptions& o) { o.addDepthFilter(1, TavDepthRange(0, 100)); }, true, true},
      {"ENC depth filters", [](TavViewOptions& o) { o.addEncDepthFilter(129, TavDepthRange(0, 100)); }, true, true},
      {"hazard types", [](TavViewOptions& o) { o.addHazardType(16); }, true, true},
      {"hazard categories", [](TavViewOptions& o) { o.addHazardCategory(4); }, true, true},
      {"display categories", [](TavViewOptions& o) { o.removeDisplayCategories(2); }, true, true},
      {"offset", [](TavViewOptions& o) { o.setOffsetMeters(0.5); }, true, true},
      {"depth units", [](TavViewOptions& o) { o.setDepthUnitsFeet(); }, true, true},
      {"speed units", [](TavViewOptions& o) { o.setSpeedUnitsKnots(); }, true, true},
      {"shallow-water highlight", [](TavViewOptions& o) { o.enableShallowWaterHighlight(); }, true, false},
      {"shallow-water depth", [](TavViewOptions& o) { o.setShallowWaterDepth(2); }, true, false},
      {"shallow-water colour", [](TavViewOptions& o) { o.setShallowWaterColor(0x00FF00); }, true, false},
      {"safety depth", [](TavViewOptions& o) { o.setSafetyDepth(3); }, true, true},
      {"symbol highlight", [](TavViewOptions& o) { o.enableSymbolHighlight(); }, true, true},
      {"light-sector text", [](TavViewOptions& o) { o.disableLightSectorText(); }, true, true},
      {"light sectors", [](TavViewOptions& o) { o.disableLightSectors(); }, true, true},
      {"navaid labels", [](TavViewOptions& o) { o.disableNavaidLabels(); }, true, true},
      {"text scale", [](TavViewOptions& o) { o.setTextScaleFactor(1.5f); }, true, true},
      {"symbol scale", [](TavViewOptions& o) { o.setSymbolScaleFactor(1.5f); }, true, true},
      {"GPS time", [](TavViewOptions& o) { o.setGpsTime(1700000000000LL); }, false, true},
      {"nature of seabed", [](TavViewOptions& o) { o.enableNatureOfSeabed(); }, true, true},
      {"points of interest", [](TavViewOptions& o) { o.disablePointsOfInterest(); }, true, true},
      {"POI labels", [](TavViewOptions& o) { o.disablePointsOfInterestLabels(); }, true, true},
      {"satellite data", [](TavViewOptions& o) { o.disableSatelliteDerivedData(); }, true, true},
      {"fishing boundaries", [](TavViewOptions& o) { o.enableFishingBoundaries(); }, true, true},
      {"contour colour", [](TavViewOptions& o) { o.setContourLinesColor(0x123456); }, true, false},
      {"contour colour by depth", [](TavViewOptions& o) { o.enableContourLinesColorByDepth(); }, true, false},
      {"depth sources", [](TavViewOptions& o) { o.addDepthSource(TavDepthSource_HD); }, true, true},
      {"forced hazards", [](TavViewOptions& o) { o.enableForcedHazards(); }, true, true},
      // never compared
      {"land brush", [](TavViewOptions& o) { o.setLandaBrush(QBrushPtr(new QBrush(Qt::green))); }, false, false},
      {"previous interval", [](TavViewOptions& o) { o.resetPreviousContourInterval(); }, false, false},
      {"scale changed flag", [](TavViewOptions& o) { o.resetScaleFactorChanged(); }, false, false},
  };
  const TavViewOptions before;
  for (const Case& c : cases) {
    // A fresh copy for each row keeps changes from adding up, so a result can come only from the
    // field named in that row. It also requires that changing the copy's lists leaves the original
    // alone.
    TavViewOptions after(before);
    c.change(after);
    EXPECT_EQ(after.NeedsChartReload(before), c.chart) << c.field;
    EXPECT_EQ(after.NeedsChartUpdate(before), c.chart) << c.field;
    EXPECT_EQ(after.NeedsRenderItemsUpdate(before), c.items) << c.field;
    // The comparison must give the same answer with the two sides exchanged.
    EXPECT_EQ(before.NeedsRenderItemsUpdate(after), c.items) << c.field;
  }
  // Two separately built default objects hold different brush objects or none, yet must compare
  // equal.
  EXPECT_FALSE(before.NeedsChartUpdate(TavViewOptions()));
}

TEST(TavViewOptions, ComparisonsLookAtContentNotIdentity)
{
  TavViewOptions a, b;
  a.addDepthAreaMeters(0, 2, QColor(Qt::blue));
  b.addDepthAreaMeters(0, 2, QColor(Qt::blue));  // another brush, same colour
  EXPECT_FALSE(a.NeedsChartUpdate(b));
  // The first 0 is the index and the next two numbers are the range. Index and range match the
  // existing band, so the colour is the only difference.
  b.setDepthAreaMeters(0, 0, 2, QColor(Qt::cyan));
  EXPECT_TRUE(a.NeedsChartUpdate(b));
  TavViewOptions c, d;
  c.clearDepthFilters(5);  // the key stays, with an empty list
  EXPECT_TRUE(c.NeedsChartUpdate(d));
  // Reading the list gives the same empty result as for a key that was never added; only the
  // comparison can tell the two apart.
  EXPECT_TRUE(c.getDepthFilters(5).isEmpty());
  d.setShallowWaterColor(0x7FFF0000);  // the top byte is ignored: still opaque red
  EXPECT_FALSE(d.NeedsChartUpdate(TavViewOptions()));
}

TEST(TavViewOptions, FeatureFilter)
{
  TavViewOptions o;
  // These types depend on a depth source, and by default there is none. Further down, adding ENC
  // brings back 16 but not 5, and adding HD brings back 6.
  for (int type : {16, 17, 5, 6}) EXPECT_TRUE(dropped(o, type)) << type;  // no depth sources
  for (int type : {1, 18, 7, 8, 9, 3, 20}) EXPECT_FALSE(dropped(o, type)) << type;
  // Switching tide stations off drops types 7 and 8 but leaves 9. The switch stays off to the end
  // of the test, and the hazard checks rely on that.
  o.disableTideStations();
  EXPECT_TRUE(dropped(o, 7));
  EXPECT_TRUE(dropped(o, 8));
  EXPECT_FALSE(dropped(o, 9));
  o.disableSpotSoundings();
  EXPECT_TRUE(dropped(o, 1));
  EXPECT_TRUE(dropped(o, 18));
  o.addDepthSource(TavDepthSource_ENC);
  EXPECT_FALSE(dropped(o, 16));
  EXPECT_TRUE(dropped(o, 5));
  o.addDepthSource(TavDepthSource_HD);
  EXPECT_FALSE(dropped(o, 6));
  o.addHazardType(7);
  // Tide stations are still off, so type 7 would be dropped without its hazard entry; the hazard
  // rule has to come before the switch.
  EXPECT_FALSE(dropped(o, 7));  // a hazard type is never dropped
  o.addHazardCategory(0x10);
  // One shared bit is enough to match: 0x30 & 0x10 is not zero, so the feature stays. 0x20 & 0x10
  // is zero, so the tide station switch applies and type 8 is dropped.
  EXPECT_FALSE(dropped(o, 8, 0x30));
  EXPECT_TRUE(dropped(o, 8, 0x20));
  // A null definition is kept rather than dropped.
  EXPECT_FALSE(o.filterFeature(nullptr));
}

TEST(TavViewOptions, DepthBandsConvertTheirDepths)
{
  TavViewOptions o;
  // The value 2.5 is the telling one: it must become 3, whereas rounding halves to even would give
  // 2.
  o.addDepthHighlight(1.5, 2.5, QColor(Qt::blue));  // raw units, halves away from zero
  // Feet are scaled by 3048, so 1 and 2 become 3048 and 6096. The four integers are red, green,
  // blue and alpha.
  o.addDepthHighlightFeet(1.0, 2.0, 10, 20, 30, 40);
  // This overload takes one depth, the shallow end, followed by the colour. The deep end is left
  // open at the largest depth value, and 2.5 m becomes 25000.
  o.addDepthAreaMeters(2.5, 1, 2, 3, 4);
  auto h = o.depthHighlightsBegin();
  EXPECT_EQ(h->m_range.m_shallow, 2);
  EXPECT_EQ(h->m_range.m_deep, 3);
  ++h;
  EXPECT_EQ(h->m_range.m_shallow, 3048);
  EXPECT_EQ(h->m_range.m_deep, 6096);
  EXPECT_EQ(h->m_brush->color(), QColor(10, 20, 30, 40));
  EXPECT_EQ(++h, o.depthHighlightsEnd());
  auto a = o.depthAreasBegin();
  EXPECT_EQ(a->m_range.m_shallow, 25000);
  EXPECT_EQ(a->m_range.m_deep, TavDepth::maxDepthValue);
  // NaN has no integer value, so it must turn into the invalid depth instead of being converted.
  // The begin iterator is fetched again afterwards because adding a band may invalidate the
  // earlier one.
  o.addDepthArea(std::nan(""), 10.0, QColor(Qt::red));
  EXPECT_TRUE((o.depthAreasBegin() + 1)->m_range.m_shallow.IsInvalid());
}

TEST(TavViewOptions, SettingABandOutsideTheListThrowsAndChangesNothing)
{
  TavViewOptions o;
  o.addDepthAreaMeters(0, 2, QColor(Qt::blue));
  o.addDepthAreaMeters(2, 5, QColor(Qt::green));
  const TavViewOptions before(o);
  // The list holds two bands, so 2 is the first index past the end and -1 lies before the start.
  for (int index : {2, -1}) {
    try {
      o.setDepthAreaMeters(index, 7, 9, QColor(Qt::black));
      ADD_FAILURE() << index;
    } catch (const TavException& e) {
      EXPECT_STREQ(e.what(), "Out of range");
    }
  }
  // The highlight list is empty, so even index 0 is out of range. The two lists are bounded
  // separately.
  EXPECT_THROW(o.setDepthHighlight(0, TavDepthRange(1, 2), QColor(Qt::black)), TavException);
  // Comparing with the snapshot shows that the index is checked before anything is written.
  EXPECT_FALSE(o.NeedsChartUpdate(before));
  o.setDepthAreaMeters(1, 7, 9, QColor(Qt::black));
  EXPECT_EQ((o.depthAreasBegin() + 1)->m_range.m_shallow, 70000);
  EXPECT_EQ(before.depthAreasBegin()[1].m_range.m_shallow, 20000);  // the copy is a snapshot
}

TEST(TavViewOptions, DepthBrushRulesInOrder)
{
  TavViewOptions o;
  o.enableShallowWaterHighlight();
  o.setShallowWaterDepth(2);
  // The expected value is the brush pointer itself, so getBrush must hand out the stored brush and
  // not an equal copy.
  EXPECT_EQ(o.getBrush(meters(1), meters(5), false), o.shallowWaterBrush());  // 1 m is shallower than 2 m
  EXPECT_EQ(o.getBrush(meters(2), meters(2), false), o.shallowWaterBrush());  // limit at or below the deep end
  // The band from 3 to 5 m lies wholly deeper than the 2 m limit, and no other rule is switched
  // on, so the result is null.
  EXPECT_TRUE(o.getBrush(meters(3), meters(5), false).isNull());

  TavViewOptions h;
  h.addDepthAreaMeters(0, 3, QColor(Qt::cyan));
  // The two areas meet at 3 m. A band starting exactly there belongs to the deeper area, so blue
  // is expected below and not cyan.
  h.addDepthAreaMeters(3, 6, QColor(Qt::blue));
  h.addDepthHighlightMeters(4, 10, QColor(Qt::yellow));
  h.enableDepthHighlights();
  // The highlight runs from 4 to 10 m and the band from 3 to 5 m, so only the band's deep end
  // falls inside it.
  EXPECT_EQ(h.getBrush(meters(3), meters(5), false)->color(), QColor(Qt::yellow));  // overlaps the deep end
  h.disableDepthHighlights();
  h.enableDepthShading();
  EXPECT_EQ(h.getBrush(meters(3), meters(5), false)->color(), QColor(Qt::blue));  // shallow end included
  h.disableDepthShading();
  EXPECT_TRUE(h.getBrush(meters(3), meters(5), false).isNull());
  // checkAll treats the switches as on: the highlight wins over the band
  EXPECT_EQ(h.getBrush(meters(3), meters(5), true)->color(), QColor(Qt::yellow));
  // The shallow-water rule comes before the highlight rule, and checkAll applies it although its
  // switch is off. No land brush is set on this object, so the negative depth falls through to
  // shallow water.
  EXPECT_EQ(h.getBrush(meters(-0.5), meters(5), true), h.shallowWaterBrush());  // shallower than 0 m
  // highlight rules (i), (ii) and (iv)
  h.enableDepthHighlights();
  EXPECT_EQ(h.getBrush(meters(5), meters(6), false)->color(), QColor(Qt::yellow));   // (i) holds both
  EXPECT_EQ(h.getBrush(meters(9), meters(12), false)->color(), QColor(Qt::yellow));  // (ii) shallow end
  // Neither end of the band from 1 to 20 m lies within 4 to 10 m, so testing the ends alone would
  // miss this overlap.
  EXPECT_EQ(h.getBrush(meters(1), meters(20), false)->color(), QColor(Qt::yellow));  // (iv) inside the area
  // The band starts below the highlight's 10 m end, and depth shading is off, so no rule supplies
  // a brush.
  EXPECT_TRUE(h.getBrush(meters(11), meters(20), false).isNull());

  TavViewOptions land;
  land.setLandaBrush(QBrushPtr(new QBrush(Qt::darkGreen)));
  // A default-constructed depth is invalid and is treated as land at the shallow end, like a
  // negative depth. The land brush needs no switch.
  EXPECT_EQ(land.getBrush(TavDepth(), meters(1), false), land.landaBrush());
  EXPECT_EQ(land.getBrush(meters(-1), meters(1), false), land.landaBrush());
}

TEST(TavViewOptions, ChangeMarkersAndClear)
{
  TavViewOptions o;
  o.setSymbolScaleFactor(1.35f);
  EXPECT_TRUE(o.scaleFactorChanged());
  o.setSymbolScaleFactor(1.35f);
  // The marker describes the latest call only: setting the same factor again clears it.
  EXPECT_FALSE(o.scaleFactorChanged());
  // The reset makes the current interval the previous one, so the next change is measured from 1
  // foot.
  o.resetPreviousContourInterval();
  EXPECT_FALSE(o.contourIntervalChanged());
  o.SetContourIntervalInFeet(2);
  EXPECT_TRUE(o.contourIntervalChanged());
  EXPECT_EQ(o.ContourInterval(), 6096);
  o.addDepthAreaMeters(0, 1, QColor(Qt::blue));
  o.addDepthHighlightMeters(0, 1, QColor(Qt::blue));
  // Navaid labels are on by default, so switching them off first shows whether clear restores
  // defaults or leaves the setting alone.
  o.disableNavaidLabels();
  // Clearing is not a return to the defaults. It turns spot soundings off, makes the offset
  // invalid, which reads as NaN in metres, and empties both band lists, but leaves the navaid
  // labels and contour lines as they were.
  o.clear();
  EXPECT_FALSE(o.GetSpotSounding());
  EXPECT_TRUE(o.offset().IsInvalid());
  EXPECT_TRUE(std::isnan(o.offsetMeters()));
  EXPECT_EQ(o.depthAreasBegin(), o.depthAreasEnd());
  EXPECT_EQ(o.depthHighlightsBegin(), o.depthHighlightsEnd());
  EXPECT_FALSE(o.navaidLabelsVisible());
  EXPECT_TRUE(o.GetContourLinesVisibility());
}
