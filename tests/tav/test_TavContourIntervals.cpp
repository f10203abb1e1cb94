// Contour interval blocks and the per-level contour checkers: the worked examples, the spacing
// steps, the level fill and damaged blocks; the lake's contours drawn from its vector tiles.
#include <cmath>
#include <set>
#include <stdexcept>

#include "TavContext.h"
#include "TavContourIntervalSetChecker.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavLineDefinition.h"
#include "TavPresentation.h"
#include "TavQuadTreeInterface.h"
#include "TavQuadTreeNodeInterface.h"
#include "TavTextDefinitionTable.h"
#include "gen_tavchart_present.h"
#include "TavRenderAssets.h"
#include "TavSettings.h"
#include "TavVectorTile.h"
#include "TavViewOptions.h"
#include "gen_tavchart_poi.h"
#include "tav_chart_fixture.h"
#include "tav_raster_fixture.h"

using namespace TavLib;
using GenTavChart::ContourIntervalSet;
using TavTest::ExpectThrow;

namespace {

constexpr int32_t M = 10000;  // units a metre
TavDepth Meters(double m) { return TavDepth::FromMeters(m); }

// The example set: initial spacing 1 m, bands {5, 20, 2 m} and (optionally) {20, 100, 10 m}.
ContourIntervalSet Example(bool thirdBand, int32_t minLevel = 0, int32_t maxLevel = 5)
{
  ContourIntervalSet s;
  s.minLevel = minLevel;
  s.maxLevel = maxLevel;
  s.shallowDepth = 1 * M;
  s.bands = {{5 * M, 20 * M, 2 * M}};
  if (thirdBand) s.bands.push_back({20 * M, 100 * M, 10 * M});
  return s;
}

class ContourTest : public TavTest::ChartFixture {
 protected:
  TavBlockPtr Block(const GenTavChart::Bytes& payload, UInt16 id = 781)
  {
    GenTavChart::Chart chart;
    GenTavChart::Block b;
    b.id = id;
    b.payload = payload;
    chart.blocks = {b};
    const QString path = Write(chart, "contours.tav");
    return TavFileSourceFile::Create(path)->GetBlock(chart.chainHeads[1], TavBlockId(id));
  }
  TavContourIntervalSetCollectionPtr Collection(const std::vector<ContourIntervalSet>& sets, int32_t headerSize = 16)
  {
    return TavContourIntervalSetCollectionPtr::create(Block(GenTavChart::ContourIntervalsPayload(sets, headerSize)));
  }
};

TEST_F(ContourTest, WorkedExamples)
{
  struct Case {
    const char* name;
    bool thirdBand;
    double maxDepth;
    std::vector<double> shown, hidden;
    double allFrom;
  };
  const Case cases[] = {
      {"three bands, 304.8 m", true, 304.8, {0, 4, 9, 13, 17}, {1, 2, 3, 5, 7, 11, 15, 19}, 20},
      {"three bands, 10 m", true, 10, {0, 4, 9}, {11, 13, 15, 17, 19}, 20},
      {"two bands, 10 m", false, 10, {0, 4, 9}, {1, 5, 7}, 11},
      {"two bands, 304.8 m", false, 304.8, {0, 4, 9, 13, 17}, {19}, 21},
  };
  for (const Case& c : cases) {
    const TavContourIntervalSetChecker checker(Collection({Example(c.thirdBand)}), Meters(4), Meters(c.maxDepth));
    for (double d : c.shown) EXPECT_TRUE(checker.shouldDrawContour(Meters(d), 3)) << c.name << " " << d;
    for (double d : c.hidden) EXPECT_FALSE(checker.shouldDrawContour(Meters(d), 3)) << c.name << " " << d;
    EXPECT_TRUE(checker.shouldDrawContour(Meters(c.allFrom), 3)) << c.name;
    EXPECT_TRUE(checker.shouldDrawContour(Meters(c.allFrom + 7), 3)) << c.name;
    EXPECT_FALSE(checker.shouldDrawContour(TavDepth(4 * M + 1), 3)) << c.name << ": one unit off";
    EXPECT_FALSE(checker.shouldDrawContour(TavDepth(), 3)) << c.name << ": invalid depth";
  }
}

TEST_F(ContourTest, NextDeeperContour)
{
  const auto collection = Collection({Example(true)});
  const TavContourIntervalSet& set = *collection->intervalSetBegin();
  ASSERT_EQ(set.count(), 3);
  EXPECT_EQ(set.intervals().first().maxDepth(), Meters(5));
  EXPECT_EQ(set.nextDeeperContour(Meters(12)), Meters(14));
  EXPECT_EQ(set.nextDeeperContour(Meters(0.5)), Meters(1));
  EXPECT_EQ(set.nextDeeperContour(Meters(150)).value(), 0x7FFFFFFF);
}

TEST_F(ContourTest, LevelsBelowBeyondAndNegative)
{
  const TavContourIntervalSetChecker checker(Collection({Example(true, 3, 5)}), Meters(4), Meters(304.8));
  EXPECT_EQ(checker.levelCount(), 6);
  EXPECT_TRUE(checker.shouldDrawContour(Meters(1), 2)) << "below the first set every contour is drawn";
  EXPECT_FALSE(checker.shouldDrawContour(Meters(-1), 2));
  EXPECT_FALSE(checker.shouldDrawContour(Meters(1), 3));
  EXPECT_FALSE(checker.shouldDrawContour(Meters(20), 6)) << "beyond the last level";
  EXPECT_FALSE(checker.shouldDrawContour(Meters(20), -1));
  // a user interval finer than the chart's: every contour from 0 m at the set's levels
  const TavContourIntervalSetChecker fine(Collection({Example(true, 3, 5)}), Meters(0.5), Meters(304.8));
  EXPECT_TRUE(fine.shouldDrawContour(Meters(1), 4));
  EXPECT_FALSE(fine.shouldDrawContour(Meters(-0.5), 4));
}

TEST_F(ContourTest, BandsWithoutSpacingAreSkippedAndLevelsClamped)
{
  ContourIntervalSet s = Example(false, -5, 1000);
  s.bands.insert(s.bands.begin(), {1 * M, 5 * M, 0});
  const TavContourIntervalSetChecker checker(Collection({s}), Meters(4), Meters(304.8));
  EXPECT_EQ(checker.levelCount(), TavContourIntervalSetChecker::MaxLevel + 1);
  // the walk steps over the band without spacing: 1, 3, 5 (shown), 7, 9 (shown) ... 21
  EXPECT_TRUE(checker.shouldDrawContour(Meters(5), 30));
  EXPECT_TRUE(checker.shouldDrawContour(Meters(9), 0));
  EXPECT_FALSE(checker.shouldDrawContour(Meters(3), 30));
  EXPECT_TRUE(checker.shouldDrawContour(Meters(21), 30));
}

TEST_F(ContourTest, StoredRecordSizes)
{
  const auto wide = Collection({Example(true)}, 20);
  EXPECT_EQ(wide->count(), 1);
  EXPECT_EQ(wide->intervalSetBegin()->nextDeeperContour(Meters(12)), Meters(14));
  const auto two = TavContourIntervalSetCollectionPtr::create(
      Block(GenTavChart::ContourIntervalsPayload({Example(true), Example(false, 6, 8)}, 16, 24, 16)));
  ASSERT_EQ(two->count(), 2);
  EXPECT_EQ((two->intervalSetBegin() + 1)->minLevel(), 6);
  EXPECT_EQ((two->intervalSetBegin() + 1)->count(), 2);
}

TEST_F(ContourTest, DamagedBlocks)
{
  ExpectThrow<TavException>([&] { TavContourIntervalSetCollection c(Block("x", 780)); },
                            "Not a contour interval block!");
  ContourIntervalSet empty = Example(false);
  empty.bands.clear();
  EXPECT_THROW(Collection({empty}), std::out_of_range);
  GenTavChart::Bytes cut = GenTavChart::ContourIntervalsPayload({Example(true)});
  cut.resize(cut.size() - 6);
  ExpectThrow<TavException>([&] { TavContourIntervalSetCollection c(Block(cut)); },
                            "Error reading TavContourIntervalStruct");
  GenTavChart::Bytes many = GenTavChart::ContourIntervalsPayload({Example(true)});
  many[12] = '\x7f';  // a set count the payload cannot hold
  ExpectThrow<TavException>([&] { TavContourIntervalSetCollection c(Block(many)); },
                            "Error reading TavContourIntervalSetHeaderStruct");
  ExpectThrow<TavException>([&] { TavContourIntervalSetCollection c(Block("\x10\x00")); },
                            "Error reading TavContourIntervalSetCollectionHeaderStruct");
}

TEST_F(ContourTest, TheLakeChartsPresentationHoldsItsIntervals)
{
  GenTavChart::Chart chart = GenTavChart::LakeChart();
  Write(chart, "lake.tav");
  const auto file = TavFile::Create(TavFileSourceFile::Create(Path("lake.tav")));
  const TavPresentationPtr presentation = file->GetPresentation();
  ASSERT_TRUE(presentation->hasContourIntervals());
  const TavContourIntervalSetChecker checker(presentation->GetContourIntervals(), Meters(4),
                                             TavDepth(TavSettings().m_maxContourDepthFeet * TavDepth::UnitsPerFoot));
  EXPECT_TRUE(checker.shouldDrawContour(Meters(8), 12));
  EXPECT_FALSE(checker.shouldDrawContour(Meters(6), 12));
  EXPECT_EQ(TavSettings().m_maxContourDepthFeet, 36000);
}

// The lake's every contour (2 to 28 m) read from its four vector tiles: the chart's 2 m band
// thinned to the user's 4 m interval leaves the multiples of 4 m where the HD depth source is
// shown; ENC depth contours, shown by theirs, are not thinned.
TEST_F(ContourTest, TheLakesVectorTilesShowTheContoursOfTheUsersInterval)
{
  for (bool enc : {false, true}) {
    GenTavChart::Chart chart = GenTavChart::LakeContourChart(enc);
    const auto file = TavFile::Create(TavFileSourceFile::Create(Write(chart, enc ? "lake-enc.tav" : "lake-contours.tav")));
    const TavPresentationPtr presentation = file->GetPresentation();
    ASSERT_TRUE(presentation->hasContourIntervals());
    presentation->SetTavContourIntervalSetChecker(
        TavContourIntervalSetCheckerPtr::create(presentation->GetContourIntervals(), Meters(4), Meters(100)));
    const TavViewOptionsPtr options = TavViewOptionsPtr::create();
    options->setDepthSources(enc ? TavDepthSource_ENC : TavDepthSource_HD);  // the lake's own contours are HD data
    const TavRenderAssetsPtr assets(new TavRenderAssets(presentation, file->GetTavSettings(), QImage()));
    assets->m_viewOptions = options;
    const TavContextPtr context(new TavContext(presentation, options, file->GetTavSettings(), GenTavChart::LakeTileLevel));
    const TavFeatureTypes type = enc ? TavFeatureTypes_ENC_DEPCNT : TavFeatureTypes_TarnvaleContour;
    int contours = 0;
    std::set<int> shown;  // metres
    for (int q = 0; q < 4; ++q) {
      const TavTileId id(GenTavChart::LakeTileX + q % 2, GenTavChart::LakeTileY + q / 2, GenTavChart::LakeTileLevel);
      const auto tile = file->GetVectorTile(id, GenTavChart::VectorLayer).dynamicCast<TavVectorTile>();
      ASSERT_FALSE(tile.isNull()) << q;
      for (const TavVectorObject& object : tile->objects()) {
        if (object.feature()->featureType() != type || !object.feature()->hasTavDepth()) continue;  // the extra two
        ++contours;
        if (object.isVisible(file, context, assets))
          shown.insert(int(std::lround(object.feature()->tavDepth().Meters())));
      }
    }
    EXPECT_EQ(contours, 4 * GenTavChart::LakeContourCount) << "one chain of each circle in every tile";
    std::set<int> expected;
    for (double d : GenTavChart::LakeContourDepths())
      if (enc || int(d) % 4 == 0) expected.insert(int(d));
    EXPECT_EQ(shown, expected) << (enc ? "ENC" : "lake");
  }
}

// The lake's contours hand their depth labels to the tile's label placer: a leaf tile's labels
// go to its own level and its overzoom levels ("tav.ini" default 3), never into the tile's item
// list; contours switched off give none.
TEST_F(ContourTest, LakeContoursAreLabelledLevelByLevelOutsideTheItemList)
{
  TavTest::EnsureGui();  // items with text styles measure their texts
  GenTavChart::Chart chart = GenTavChart::LakeContourChart(false);
  const auto file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "lake-labels.tav")));
  const TavPresentationPtr p = file->GetPresentation();
  const auto block = [](TavBlockId id, const GenTavChart::Bytes& payload) {
    return TavBlockPtr(new TavBlock(TavTest::Q(payload), id, TavBlockFlags(0), 0));
  };
  // the lake contours' line definition (1) and the contours' default one (6) carry a text style
  std::vector<GenTavChart::LineDefinition> lines(7);
  lines[1].textIndex = lines[6].textIndex = 0;
  p->m_lineDefinitions = TavLineDefinitionPtr::create(block(TavBlockId_LineDefinitions, GenTavChart::LineDefinitionsPayload(lines, 40)));
  p->m_textDefinitionTable =
      TavTextDefinitionTablePtr::create(block(TavBlockId_TextDefinitions, GenTavChart::TextDefinitionsPayload(0, {{}}, 28)));
  const TavViewOptionsPtr options = TavViewOptionsPtr::create();
  const TavRenderAssetsPtr assets(new TavRenderAssets(p, file->GetTavSettings(), QImage()));
  assets->m_viewOptions = options;
  const TavTileId id(GenTavChart::LakeTileX + 1, GenTavChart::LakeTileY + 1, GenTavChart::LakeTileLevel);
  const TavQuadTreeNodePtr node = file->GetQuadTree()->getNode(id, GenTavChart::VectorLayer);
  ASSERT_FALSE(node.isNull());
  const TavBlockPtr payload = file->GetBlock(node->getLayerOffset(GenTavChart::VectorLayer), TavBlockId_ANY);
  const auto load = [&] {
    return TavVectorTile::Create(id, GenTavChart::VectorLayer, payload, file, assets, 0, true, TavTileOptions_RenderItems);
  };
  options->setDepthSources(TavDepthSource_HD);
  const TavVectorTilePtr tile = load();
  const auto& labelled = tile->contourLabelRenderItems();
  EXPECT_FALSE(labelled.isEmpty());
  std::set<int> levels;
  for (auto it = labelled.begin(); it != labelled.end(); ++it) {
    EXPECT_LT(it.key(), GenTavChart::LakeContourCount) << "only the lake contours";
    EXPECT_FALSE(it.value().empty());
    for (const TavRenderItem& label : it.value()) {
      EXPECT_TRUE(label.hasContourLabel());
      EXPECT_TRUE(label.HasDepth());
      EXPECT_NE(label.GetRenderPositions(), nullptr);
      levels.insert(label.GetMinLevel());
    }
  }
  // each label on the coarsest level whose grid still has room for it
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(*levels.begin(), GenTavChart::LakeTileLevel);
  EXPECT_LE(*levels.rbegin(), GenTavChart::LakeTileLevel + 3);
  for (const TavRenderItem& item : *tile->GetRenderItems())
    EXPECT_FALSE(item.hasContourLabel()) << "feature " << item.GetFeatureId();
  options->disableContourLines();
  EXPECT_TRUE(load()->contourLabelRenderItems().isEmpty()) << "hidden contours are not labelled";
}

}  // namespace
