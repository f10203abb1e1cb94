// The render context, feature visibility, pre-rendering with the S-52 symbology and drawing.
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "TavException.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"

#include "TavS52SymbologyDepare02.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologyLights05.h"
#include "TavS52SymbologyResarea03.h"
#include "TavS52SymbologyStore.h"
#include "tav_feature_fixture.h"

using namespace TavLib;
using GenTavChart::Attribute;
using GenTavChart::FeatureDefinition;
using TavTest::ExpectThrow;

namespace {

// A vector tile of a chart file with nothing in it: what a feature's pre-rendering asks of it.
class FileTile : public TavBaseVectorTile {
 public:
  // The base class takes the file as a weak pointer, so a test must keep its own TavFilePtr for as
  // long as the tile is used.
  explicit FileTile(QWeakPointer<TavFile> f) : TavBaseVectorTile(TavTileId(), f, 0.0, true) {}
  void Render(QPainter&, int, double, bool, bool, bool, QTransform) override {}
  void Render(QPainter&, double, const TavTileId&, bool, bool, bool, QTransform) override {}
  void PreRender(const TavTileId&, double) override {}
  TavTileId TileId() override { return m_tileId; }
  TavRenderItemVectorPtr GetRenderItems() override { return {}; }
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr) override { return {}; }
  TavRenderItemVectorPtr GetEncRenderItems() override { return {}; }
  Int64 getDecodeMSecs() override { return 0; }
  void SetRenderAssets(TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr) override {}
  void RenderZOrder(QPainter&, int, double, double, bool, QTransform) override {}
  void RenderZOrder(QPainter&, double, double, const TavTileId&, bool, QTransform) override {}
  void AddEncRenderItem(TavRenderItem&&, const TavFeaturePtr&) override {}
};

constexpr uint16_t Enc = 0x8000;

// Stored as a signed 32-bit count of 1/10000 m: 6 m becomes 60000 and -0.5 m becomes -5000. The
// value goes through int32_t first because converting a negative double straight to an unsigned
// type is undefined.
Attribute Depth(double meters) { return {3, TavAttributeFlag_TavDepth, 0, GenTavChart::LE(uint32_t(int32_t(meters * 10000)), 4)}; }
Attribute Sources(int32_t bits) { return {3, TavAttributeFlag_DepthSources, 0, GenTavChart::LE(uint32_t(bits), 4)}; }

// The ENC tests pass the object class as sourceId. The default minLevel of -1 is below the levels
// used here, so a definition is limited by level only where a test asks for it.
FeatureDefinition Of(int32_t type, std::vector<Attribute> attributes = {}, uint16_t sourceId = 0,
                     std::vector<GenTavChart::S52Instruction> s52 = {}, int8_t minLevel = -1)
{
  FeatureDefinition d;
  d.featureType = type;
  d.sourceId = sourceId;
  d.minLevel = minLevel;
  d.attributes = std::move(attributes);
  d.s52 = std::move(s52);
  return d;
}

// A geometry of a type that records the passes it is drawn with.
class Geometry : public TavGeometryInterface {
 public:
  explicit Geometry(TavGeometryType type) : m_type(type) {}
  TavGeometryType Type() const override { return m_type; }
  bool Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavTileRenderAssetsPtr&,
              const TavContextPtr&, int pass) override
  {
    passes.push_back(pass);
    // Pass 0 reports false and later passes true, so a test can tell whether the result of a
    // feature follows that of its geometry.
    return pass >= 1;
  }
  std::vector<int> passes;

 private:
  TavGeometryType m_type;
};

class DrawingTest : public TavTest::ChartFixture {
 protected:
  // Settings of a "tav.ini" holding the line.
  TavSettingsPtr Settings(const char* line)
  {
    // WriteOnly empties the file, so a further call in the same test replaces the line instead of
    // adding to it. The file must be closed before the settings are made from its directory, or
    // the text might still sit in the buffer.
    QFile ini(m_iniDir.filePath("tav.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray("[TavLib]\n") + line + "\n");
    ini.close();
    return TavSettingsPtr::create(m_iniDir.path());
  }
  QTemporaryDir m_iniDir;
  void SetUp() override
  {
    m_view->setDepthSources(TavDepthSource_ENC | TavDepthSource_HD);
    // The assets share the view options object with the fixture, so a change made through m_view
    // also reaches pre-rendering.
    m_assets->m_viewOptions = m_view;
    // The store is one instance for the whole process. Without clearing it, entries and pens left
    // by an earlier test would upset the checks on the count and on pens that must still be null.
    TavS52SymbologyStore::instance()->Clear();
  }
  bool Visible(const FeatureDefinition& d, TavGeometryType type = TavGeometryType_Line, int level = 12)
  {
    // A new context for each call picks up whatever presentation, view and settings the test has
    // put into the members by then.
    return TavTest::Feature(d)->isVisible(TavContextPtr::create(m_presentation, m_view, m_settings, level),
                                          std::make_shared<Geometry>(type));
  }
  // Instruction texts at the indexes the features' records name.
  static TavDictionaryPtr Instructions()
  {
    // Index 15 lacks the colour, the third argument of LS, and index 12 holds an area colour. The
    // other indexes give a valid line, so a test may use a different one for each feature and find
    // its own entry in the store.
    QStringList texts;
    for (int i = 0; i < 64; ++i) texts.append("LS(SOLD,1,CHBLK)");
    texts[12] = "AC(DEPVS)";
    texts[15] = "LS(SOLD,1)";  // malformed
    return QSharedPointer<TavTest::TextDictionary>::create(texts);
  }
  TavPresentationPtr m_presentation = TavPresentationPtr::create(Instructions());
  TavViewOptionsPtr m_view = TavViewOptionsPtr::create();
  TavSettingsPtr m_settings = TavSettingsPtr::create();
  // Members are initialised in the order of their declaration, so the assets must stay below the
  // presentation and the settings they are made from.
  TavRenderAssetsPtr m_assets = TavRenderAssetsPtr::create(m_presentation, m_settings, QImage());
};

TEST_F(DrawingTest, ContextRefusesEmptyPointersInOrder)
{
  ExpectThrow<TavException>([&] { TavContext(TavPresentationPtr(), m_view, m_settings, 0); },
                            "presentation cannot be null");
  // Both the view options and the settings are null here, and the message names the view options.
  // That fixes the order of the checks.
  ExpectThrow<TavException>([&] { TavContext(m_presentation, TavViewOptionsPtr(), TavSettingsPtr(), 0); },
                            "viewoptions cannot be null");
  ExpectThrow<TavException>([&] { TavContext(m_presentation, m_view, TavSettingsPtr(), 0); },
                            "settings cannot be null");
  TavContext context(m_presentation, m_view, m_settings, 3);
  context.setLevel(7);
  EXPECT_EQ(context.level(), 7);
}

TEST_F(DrawingTest, LevelAndHdGate)
{
  // The minimum level is inclusive: a feature with 12 is hidden at level 11 and shown at 12.
  EXPECT_FALSE(Visible(Of(TavFeatureTypes_General, {}, 0, {}, 12), TavGeometryType_Line, 11));
  EXPECT_TRUE(Visible(Of(TavFeatureTypes_General, {}, 0, {}, 12), TavGeometryType_Line, 12));
  const FeatureDefinition hd = Of(TavFeatureTypes_General, {Sources(TavDepthSource_HD)});
  EXPECT_TRUE(Visible(hd));
  m_view->setDepthSources(TavDepthSource_ENC);
  EXPECT_FALSE(Visible(hd)) << "the view lacks HD data";
  // The view takes HD data again, so the setting alone can hide the feature in the last check.
  m_view->setDepthSources(TavDepthSource_HD);
  m_settings = Settings("render_fishing=false");
  EXPECT_FALSE(Visible(hd)) << "HD data not drawn";
}

TEST_F(DrawingTest, RulesByFeatureType)
{
  // Off for the first three checks: soundings, depth areas and ENC contours must be visible
  // without it. The sounding is also 3 m above zero, which does not hide it as it would a contour.
  m_view->disableContourLines();
  EXPECT_TRUE(Visible(Of(TavFeatureTypes_DepthSounding, {Depth(-3)}), TavGeometryType_Point));
  EXPECT_TRUE(Visible(Of(TavFeatureTypes_ENC_DEPARE, {}, TavEncObjl_DEPARE), TavGeometryType_Area));
  const FeatureDefinition depcnt = Of(TavFeatureTypes_ENC_DEPCNT, {}, TavEncObjl_DEPCNT);
  EXPECT_TRUE(Visible(depcnt)) << "the contour-lines switch does not apply";
  m_view->setDepthSources(TavDepthSource_HD);
  EXPECT_FALSE(Visible(depcnt));
  m_view->setDepthSources(TavDepthSource_ENC | TavDepthSource_HD);
  m_view->enableContourLines();
  EXPECT_FALSE(Visible(Of(TavFeatureTypes_TarnvaleContour, {Depth(-0.5)})));
  // The offset is added before the sign is looked at: -0.5 m + 1.0 m gives 0.5 m, so the contour
  // that was hidden a moment ago now shows.
  m_view->setOffsetMeters(1.0);
  EXPECT_TRUE(Visible(Of(TavFeatureTypes_TarnvaleContour, {Depth(-0.5)})));
  m_view->disableTideStations();
  EXPECT_FALSE(Visible(Of(TavFeatureTypes_TideStation)));
  m_view->enableTideStations();
  EXPECT_TRUE(Visible(Of(TavFeatureTypes_TideStation)));
}

TEST_F(DrawingTest, EncDepthFiltersOfPointFeatures)
{
  const auto rock = [](double m) {
    return Of(TavFeatureTypes_ENC_Point, {Depth(m)}, TavEncObjl_UWTROC);
  };
  EXPECT_TRUE(Visible(rock(20), TavGeometryType_Point)) << "no filters for the class";
  // Adding a filter for a class limits that class to the given ranges. Both ends of the range
  // count, so 10 m still passes 0 to 10 m while 20 m does not.
  m_view->addEncDepthFilter(TavEncObjl_UWTROC, TavDepthRange(TavDepth::FromMeters(0), TavDepth::FromMeters(10)));
  EXPECT_FALSE(Visible(rock(20), TavGeometryType_Point));
  EXPECT_TRUE(Visible(rock(10), TavGeometryType_Point));
  EXPECT_TRUE(Visible(rock(20), TavGeometryType_Area)) << "only point-like geometries";
}

TEST_F(DrawingTest, LakeContoursFollowTheIntervalChecker)
{
  const FeatureDefinition six = Of(TavFeatureTypes_TarnvaleContour, {Depth(6)});
  const FeatureDefinition eight = Of(TavFeatureTypes_TarnvaleContour, {Depth(8)});
  EXPECT_TRUE(Visible(six)) << "without interval sets every contour";
  GenTavChart::Chart lake = GenTavChart::LakeChart();
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(Write(lake, "lake.tav")));
  // From here on the features are judged with the chart's own presentation, which has interval
  // sets. The fixture's had none and let the 6 m contour through.
  m_presentation = file->GetPresentation();
  ASSERT_TRUE(m_presentation->hasContourIntervals());
  m_presentation->SetTavContourIntervalSetChecker(TavContourIntervalSetCheckerPtr::create(
      m_presentation->GetContourIntervals(), TavDepth::FromMeters(4), TavDepth::FromMeters(100)));
  EXPECT_FALSE(Visible(six));
  EXPECT_TRUE(Visible(eight));
  // The 8 m contour passed at level 12, so its depth is not the reason: without a checker for the
  // level, a chart that has interval sets shows no such contour.
  EXPECT_FALSE(Visible(eight, TavGeometryType_Line, 31)) << "no checker beyond level 30";
  m_view->setDepthSources(TavDepthSource_ENC);
  EXPECT_TRUE(Visible(Of(TavFeatureTypes_ENC_DEPCNT, {}, TavEncObjl_DEPCNT))) << "ENC contours are not thinned";
}

TEST_F(DrawingTest, PreRenderMakesProceduresOrUsesTheStore)
{
  const auto geometry = [](TavGeometryType t) { return TavGeometryPtr(new Geometry(t)); };
  const TavFeaturePtr one =
      TavTest::Feature(Of(TavFeatureTypes_ENC_AREA, {}, TavEncObjl_RESARE, {{2, 11}}));
  EXPECT_TRUE(one->PreRender(1, m_assets, geometry(TavGeometryType_Area), {}, QTransform(), 1.0));
  EXPECT_NE(dynamic_cast<TavS52SymbologyResarea03*>(one->s52Symbology()), nullptr);
  const TavFeaturePtr two =
      TavTest::Feature(Of(TavFeatureTypes_ENC_AREA, {}, TavEncObjl_RESARE, {{1, 12}, {3, 13}}));
  EXPECT_TRUE(two->PreRender(2, m_assets, geometry(TavGeometryType_Area), {}, QTransform(), 1.0));
  EXPECT_TRUE(two->s52Symbology() == nullptr);
  // Just the two plain instructions of the second feature, 12 and 13, are in the store. The
  // procedure of the first feature added nothing there.
  EXPECT_EQ(TavS52SymbologyStore::instance()->Count(), 2);
  // A malformed instruction is passed over; the feature's next one is still prepared.
  const TavFeaturePtr broken = TavTest::Feature(Of(TavFeatureTypes_ENC_LINE, {}, TavEncObjl_BOYLAT, {{3, 15}, {3, 16}}));
  EXPECT_TRUE(broken->PreRender(6, m_assets, geometry(TavGeometryType_Line), {}, QTransform(), 1.0));
  TavS52SymbologyStruct next;
  next.Command = 3;
  next.InstructionIndex = 16;
  // Get with the same command and index gives the entry the feature prepared. Its pen shows that
  // instruction 16 was reached after the malformed 15.
  EXPECT_FALSE(TavS52SymbologyStore::instance()->Get(next, m_assets).dynamicCast<TavS52SymbologyLS>()->m_pen.isNull());
  GenTavChart::S52Instruction ls{3, 14};
  const TavFeaturePtr obstruction =
      TavTest::Feature(Of(TavFeatureTypes_ENC_Point, {}, TavEncObjl_OBSTRN, {ls}));
  obstruction->PreRender(3, m_assets, geometry(TavGeometryType_Point), {}, QTransform(), 1.0);
  EXPECT_TRUE(obstruction->s52Symbology() == nullptr) << "no CS first: the store's instructions";
  TavS52SymbologyStruct instruction;
  instruction.Command = 3;
  instruction.InstructionIndex = 14;
  EXPECT_FALSE(
      TavS52SymbologyStore::instance()->Get(instruction, m_assets).dynamicCast<TavS52SymbologyLS>()->m_pen.isNull())
      << "pre-rendered: its pen is built";
  // A depth area gets its procedure even with no instructions in its record: the kind of feature
  // is enough to choose it.
  const TavFeaturePtr depare = TavTest::Feature(Of(TavFeatureTypes_ENC_DEPARE, {}, TavEncObjl_DEPARE));
  depare->PreRender(4, m_assets, geometry(TavGeometryType_Area), {}, QTransform(), 1.0);
  EXPECT_NE(dynamic_cast<TavS52SymbologyDepare02*>(depare->s52Symbology()), nullptr);
  EXPECT_FALSE(TavTest::Feature(Of(TavFeatureTypes_General))
                   ->PreRender(5, m_assets, geometry(TavGeometryType_Point), {}, QTransform(), 1.0));
}

TEST_F(DrawingTest, PreRenderSkipsFeaturesOutsideTheDisplayedCategories)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);  // "Ports", "Rocks", "Wrecks": bits 1, 2, 4
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "categories.tav")));
  // Pre-rendering finds the chart's categories through the tile, so this test needs a tile with a
  // real file behind it, where the tests above pass none.
  const TavBaseVectorTilePtr tile = TavBaseVectorTilePtr(new FileTile(file));
  FeatureDefinition d = Of(TavFeatureTypes_ENC_AREA, {}, TavEncObjl_BOYLAT, {{3, 40}});
  d.categories = 0x4;  // the chart's "Wrecks"
  const TavFeaturePtr wreck = TavTest::Feature(d);
  TavS52SymbologyStruct instruction;
  instruction.Command = 3;
  instruction.InstructionIndex = 40;
  // Fetched before any pre-rendering, this is the store entry the feature will use. Its pen stays
  // null until the instruction is prepared, which makes it the sign to watch.
  const QSharedPointer<TavS52SymbologyLS> shared =
      TavS52SymbologyStore::instance()->Get(instruction, m_assets).dynamicCast<TavS52SymbologyLS>();
  ASSERT_FALSE(shared.isNull());
  const TavGeometryPtr area(new Geometry(TavGeometryType_Area));
  m_view->setDisplayCategories(TavQuilbaFeatureCategories_Rocks);
  // A feature outside the shown categories still gives true, so the return value does not tell
  // whether anything was prepared; the pen does.
  EXPECT_TRUE(wreck->PreRender(1, m_assets, area, tile, QTransform(), 1.0));
  EXPECT_TRUE(shared->m_pen.isNull()) << "not prepared";
  m_view->enableForcedHazards();
  wreck->PreRender(2, m_assets, area, tile, QTransform(), 1.0);
  EXPECT_FALSE(shared->m_pen.isNull()) << "forced hazards are prepared all the same";
  // The pen must be null again before the last step. Otherwise the one made under forced hazards
  // would let the final check pass without any new work.
  shared->ClearPrerenderedAssets();
  m_view->disableFrocedHazards();
  m_view->setDisplayCategories(TavQuilbaFeatureCategories_Wrecks);
  wreck->PreRender(3, m_assets, area, tile, QTransform(), 1.0);
  EXPECT_FALSE(shared->m_pen.isNull());
}

TEST_F(DrawingTest, RenderByTypeAndObjectClass)
{
  QImage image(8, 8, QImage::Format_ARGB32);
  QPainter painter(&image);
  const TavContextPtr context = TavContextPtr::create(m_presentation, m_view, m_settings, 12);
  // Each draw gets a new geometry, so the passes handed back belong to that draw alone and do not
  // pile up from one check to the next.
  const auto draw = [&](const FeatureDefinition& d, TavGeometryType t, std::vector<int>& passes) {
    const std::shared_ptr<Geometry> g = std::make_shared<Geometry>(t);
    const bool result = TavTest::Feature(d)->Render(painter, 1.0, m_assets, g, {}, context);
    passes = g->passes;
    return result;
  };
  std::vector<int> passes;
  EXPECT_TRUE(draw(Of(TavFeatureTypes_TarnvaleContour), TavGeometryType_Line, passes));
  EXPECT_EQ(passes, std::vector<int>{1});
  // Land is drawn with pass 0, for which the geometry reports false, yet the feature's Render
  // gives true.
  EXPECT_TRUE(draw(Of(TavFeatureTypes_TarnvaleLand), TavGeometryType_Area, passes));
  EXPECT_EQ(passes, std::vector<int>{0});
  // The light counts as drawn although its geometry is not asked to draw: the list of passes stays
  // empty.
  EXPECT_TRUE(draw(Of(TavFeatureTypes_ENC_Point, {}, TavEncObjl_LIGHTS, {{8, 20}}), TavGeometryType_Point, passes))
      << "a light never pre-rendered";
  EXPECT_TRUE(passes.empty());
  EXPECT_FALSE(draw(Of(TavFeatureTypes_General), TavGeometryType_Point, passes)) << "no instructions";
  // Only the assets get the new settings; the context made above still holds the default ones.
  m_assets->m_settings = Settings("render_enc=false");
  EXPECT_FALSE(draw(Of(TavFeatureTypes_ENC_Point, {}, TavEncObjl_BOYLAT, {{5, 21}}), TavGeometryType_Point, passes));
}

}  // namespace
