// Object search and chart information through the flat interface: the search over the
// generated station scene (radius, limit, order, the station chosen), the result texts and
// their 254-character rule, the icon table, the category tables and the chart information.
#include "TavSarnovaInterfaceSearch.h"

#include <cstring>
#include <string>

#include "TavSarnovaInterfaceTide.h"
#include "gen_tavchart_poi.h"
#include "tav_flat_fixture.h"

using namespace TavLib;
using TavSarnova::State;
namespace G = GenTavChart;

namespace {

class FlatSearchTest : public TavTest::FlatFixture {
 protected:
  void SetUp() override
  {
    FlatFixture::SetUp();
    vSetTideTextChartSet({});
    eSelectTideStation({}, 0);
    vInitQt(0);
    vInitTavChart();
  }
  void TearDown() override
  {
    vSetTideTextChartSet({});
    eSelectTideStation({}, 0);
    FlatFixture::TearDown();
  }
  // The chart, alone in the chart store, as the chart set.
  void Open(G::Chart chart, const char* name = "stations.tav")
  {
    Write(chart, name);
    vAddMapFilePath(qPrintable(Path("")), nullptr);
    vUpdateTavChartSource();
  }
  static TavLocation At(int feature, double dx = 0)
  {
    int tx = 0, ty = 0;
    G::SceneTile(tx, ty);
    const auto [x, y] = G::StationPosition(feature);
    const QPointF root = TavTileId(tx, ty, G::SceneLevel).ToRoot(QPointF(x + dx, y));
    TavLocation l{0, 0};
    WebMercator::RootToLatLon(root.x(), root.y(), l.lat, l.lon);
    return l;
  }
  static BOOLEAN Search(TavLocation at, double meters, int shift = 0)
  {
    return bProximitySearch(at.lat, at.lon, meters, WebMercator::TileMMPerPixel(G::SceneLevel, 256), shift);
  }
  // Results handed to the text entries as a search would leave them.
  static void Results(std::vector<TavQueryItem> items)
  {
    State().m_QueryResult.reset(new TavQueryItems(std::move(items)));
  }
  static TavQueryItem Item(Int32 type, QString name, std::vector<TavQueryItemAttribute> attributes = {})
  {
    TavQueryItem item;
    item.featureType = type;
    item.name = std::move(name);
    item.attributes = std::move(attributes);
    return item;
  }
};

TEST_F(FlatSearchTest, WithoutAChartSetNothingIsFoundAndTheLastResultsAreGone)
{
  BOOLEAN tide = TRUE;
  EXPECT_EQ(u32GetQueryResultCount(), 0u) << "before any search";
  EXPECT_FALSE(Search(At(G::StationTide), 20));
  Open(G::StationChart());
  ASSERT_TRUE(Search(At(G::StationTide), 20));
  EXPECT_EQ(u32GetQueryResultCount(), 1u);
  EXPECT_TRUE(bFindTideStation(&tide));
  State().m_pTavFileWithBackground.reset();
  EXPECT_FALSE(Search(At(G::StationTide), 20));
  EXPECT_EQ(u32GetQueryResultCount(), 0u);
  EXPECT_FALSE(bFindTideStation(&tide));
  EXPECT_FALSE(tide) << "written all the same";
  U32 length = 7;
  EXPECT_STREQ(bGetBrenmarInfoName(0, &length), "");
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(pGetBrenmarInfoAtIndex(0, nullptr, nullptr, nullptr), nullptr);
  vUpdateTavChartSource();
  vCloseTavChart();
  EXPECT_FALSE(Search(At(G::StationTide), 20)) << "no view";
}

TEST_F(FlatSearchTest, TheStationChosenAndWhetherItHasTides)
{
  Open(G::StationChart());
  struct Case {
    int at;
    double meters;
    U32 count;
    TavFeatureTypes chosen;
    BOOLEAN tide;
  } cases[] = {
      {G::StationTide, 20, 1, TavFeatureTypes_TideStation, TRUE},       // object index 0 is a station too
      {G::StationTide, 70, 2, TavFeatureTypes_CurrentStation, FALSE},   // the later of two, a current station
      {G::StationBoth, 20, 1, TavFeatureTypes_TideCurrentStation, TRUE},
      {G::StationUnheld, 20, 1, TavFeatureTypes_Unknown, FALSE},        // no file holds station 5
      {G::StationFirstPoint + 3, 20, 1, TavFeatureTypes_Unknown, FALSE},
  };
  for (const Case& c : cases) {
    BOOLEAN tide = 7;
    EXPECT_TRUE(Search(At(c.at), c.meters)) << c.at;
    EXPECT_EQ(u32GetQueryResultCount(), c.count) << c.at;
    EXPECT_EQ(eGetChosenTideStationType(), c.chosen) << c.at << " " << c.meters;
    EXPECT_EQ(bFindTideStation(&tide), c.chosen != TavFeatureTypes_Unknown ? TRUE : FALSE) << c.at;
    EXPECT_EQ(tide, c.tide) << c.at;
  }
  EXPECT_FALSE(Search(At(G::StationTide, -20), 20)) << "nothing there";
  EXPECT_EQ(u32GetQueryResultCount(), 0u);
}

TEST_F(FlatSearchTest, TheRadiusIsGroundMetresAndTenResultsComeNearestFirst)
{
  Open(G::StationChart());
  // the points lie 2 tile units apart: 53.6 m on the ground at the scene's latitude
  const TavLocation at = At(G::StationFirstPoint + 4);
  const double apart = 2 * WebMercator::TileMMPerPixel(G::SceneLevel, 256) * WebMercator::MetersPerMercatorMeter(at.lat);
  Search(at, apart * 0.95);
  EXPECT_EQ(u32GetQueryResultCount(), 1u);
  Search(at, apart * 1.05);
  EXPECT_EQ(u32GetQueryResultCount(), 3u);

  testing::internal::CaptureStdout();
  EXPECT_TRUE(Search(at, 1000, -3600));
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(u32GetQueryResultCount(), 10u);
  char line[200];
  std::snprintf(line, sizeof line, "bProximitySearch pos %f, %f, radius in meter %f, resolution %f result %zd\n", at.lat,
                at.lon, 1000.0, WebMercator::TileMMPerPixel(G::SceneLevel, 256), size_t(10));
  EXPECT_NE(out.find(line), std::string::npos) << out;
  double lat = 0, lon = 0, last = -1;
  U32 attributes = 9;
  for (U32 i = 0; i < 10; ++i) {
    pGetBrenmarInfoAtIndex(i, &attributes, &lat, &lon);
    const double d = std::hypot(lat - at.lat, lon - at.lon);
    EXPECT_GE(d, last) << "result " << i;
    last = d;
  }
  EXPECT_EQ(attributes, 0u);
}

TEST_F(FlatSearchTest, ResultTextsStayWithin254Characters)
{
  const QString n300(300, 'N'), n248(248, 'M');
  TavQueryItem credited = Item(0, n248, {{"Colour", "red"}, {"", "bare"}, {QString(300, 'T'), "x"}});
  credited.description = "Quay side";
  credited.dataCredit = QString(260, 'C');
  Results({Item(0, n300), credited, Item(TavFeatureTypes_TideStation, "42", {{"Colour", "red"}}),
           Item(TavFeatureTypes_CurrentStation, ""), Item(TavFeatureTypes_TideCurrentStation, "44")});
  U32 length = 0;
  const std::string name = bGetBrenmarInfoName(0, &length);
  EXPECT_EQ(length, 254u);
  EXPECT_EQ(name, "Name: " + std::string(248, 'N'));
  EXPECT_EQ(bGetBrenmarInfoName(1, &length), "Name: " + n248.toStdString());
  EXPECT_EQ(length, 254u) << "6 + 248, the whole name";
  EXPECT_STREQ(bGetBrenmarInfoName(2, &length), "Station ID: 42");
  EXPECT_EQ(length, 14u);
  EXPECT_STREQ(bGetBrenmarInfoName(3, &length), "") << "no name";
  EXPECT_EQ(length, 0u);

  struct TypeCase {
    U32 index;
    const char* text;
  } types[] = {{0, ""}, {2, "TIDE STATION"}, {3, "CURRENT STATION"}, {4, ""}, {5, ""}};
  for (const TypeCase& c : types) {
    EXPECT_STREQ(bGetBrenmarInfoFeatureType(c.index, &length), c.text) << c.index;
    EXPECT_EQ(length, std::strlen(c.text)) << c.index;
  }

  EXPECT_STREQ(bGetBrenmarInfoAttrib(1, 0, &length), "Colour: red");
  EXPECT_EQ(length, 11u);
  EXPECT_STREQ(bGetBrenmarInfoAttrib(1, 1, &length), "bare") << "an empty title, no colon";
  const std::string cut = bGetBrenmarInfoAttrib(1, 2, &length);
  EXPECT_EQ(cut, std::string(254, 'T')) << "a title of 300 cut to the text's 254";
  EXPECT_EQ(length, 254u);
  EXPECT_STREQ(bGetBrenmarInfoAttrib(1, 3, &length), "") << "past the attributes";
  EXPECT_STREQ(bGetBrenmarInfoAttrib(2, 0, &length), "") << "a station's attributes are not listed";
  EXPECT_EQ(length, 0u);

  EXPECT_STREQ(bGetBrenmarInfoDescription(1, &length), "Description: Quay side");
  EXPECT_EQ(length, 22u);
  EXPECT_STREQ(bGetBrenmarInfoDescription(0, &length), "");
  EXPECT_EQ(bGetBrenmarInfoCredit(1, &length), std::string(254, 'C'));
  EXPECT_EQ(length, 254u);
  for (U32 index : {5u, 99u, 0xFFFFFFFFu}) {
    length = 3;
    EXPECT_STREQ(bGetBrenmarInfoCredit(index, &length), "") << index;
    EXPECT_EQ(length, 0u);
  }
}

TEST_F(FlatSearchTest, IconsAreFlippedAndSwappedIntoANewEntryEachTime)
{
  QImage picture(2, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, qRgba(10 * x + y, 100, 200 + x, 250 - y));
  TavQueryItem item = Item(0, "with icon", {{"a", "b"}});
  item.icon.reset(new QImage(picture));
  item.latitude = 45.5;
  item.longitude = -122.25;
  Results({item, Item(0, "no icon")});

  U32 count = 0;
  double lat = 0, lon = 0;
  ICON* first = pGetBrenmarInfoAtIndex(0, &count, &lat, &lon);
  ICON* second = pGetBrenmarInfoAtIndex(0, nullptr, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "two table entries";
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(lat, 45.5);
  EXPECT_EQ(lon, -122.25);
  EXPECT_EQ(first->nWidth, 2);
  EXPECT_EQ(first->nHeight, 3);
  EXPECT_EQ(first->eCompression, ICON_PNG_IMAGE32);
  const U8* bytes = static_cast<const U8*>(first->pBitmap);
  const QRgb bottomLeft = picture.pixel(0, 2);
  EXPECT_EQ(bytes[0], qRed(bottomLeft)) << "red first: the bottom-left pixel, red and blue exchanged";
  EXPECT_EQ(bytes[1], qGreen(bottomLeft));
  EXPECT_EQ(bytes[2], qBlue(bottomLeft));
  EXPECT_EQ(bytes[3], qAlpha(bottomLeft));
  EXPECT_EQ(bytes[4 * 5 + 0], qRed(picture.pixel(1, 0))) << "the top-right pixel last";

  EXPECT_EQ(pGetBrenmarInfoAtIndex(1, nullptr, nullptr, nullptr), nullptr) << "a result without an icon";
  lat = 7;
  EXPECT_EQ(pGetBrenmarInfoAtIndex(2, &count, &lat, &lon), nullptr);
  EXPECT_EQ(lat, 7) << "past the count nothing is written";
  EXPECT_EQ(pGetIcon(-1), nullptr);
  for (int i = 2; i < TavSarnova::QueryIconCount; ++i) ASSERT_NE(pGetIcon(0), nullptr) << i;
  EXPECT_EQ(pGetIcon(0), nullptr) << "all 256 entries used until the next search";
  bProximitySearch(0, 0, 10, 1, 0);
  EXPECT_EQ(State().m_QueryIconIndex, 0);
  EXPECT_EQ(State().m_QueryIcons[0].icon.pBitmap, nullptr);
}

TEST_F(FlatSearchTest, CategoryTablesOfTheLastFile)
{
  EXPECT_EQ(s32GetBrenmarFeatureCategoryCount(), 0) << "no chart set";
  EXPECT_EQ(u32GetBrenmarFeatureCategoryMask(5), 0u);
  EXPECT_STREQ(pGetBrenmarFindNearestCategoryName(0), "");
  Open(G::FeatureChart(false), "features.tav");
  EXPECT_EQ(s32GetBrenmarFeatureCategoryCount(), 3);
  EXPECT_EQ(s32GetBrenmarFindNearestCategoryCount(), 2);
  EXPECT_STREQ(pGetBrenmarFeatureCategoryName(1), "Rocks");
  EXPECT_STREQ(pGetBrenmarFindNearestCategoryName(0), "Navaids");
  EXPECT_STREQ(pGetBrenmarFeatureCategoryName(3), "") << "past the table";
  EXPECT_STREQ(pGetBrenmarFeatureCategoryName(-1), "");
  EXPECT_EQ(u32GetBrenmarFeatureCategoryMask(5), 0x20u) << "the index's bit, whatever the table";
  EXPECT_EQ(u32GetBrenmarFindNearestCategoryMask(31), 0x80000000u);
  EXPECT_EQ(u32GetBrenmarFeatureCategoryMask(-1), 0u);
  EXPECT_EQ(u32GetBrenmarFeatureCategoryMask(32), 0u);
  const QSharedPointer<TavFeatureCategories> table = State().m_pTavFileWithBackground->GetFile(0)->GetFeatureCategories();
  EXPECT_EQ(u32GetBrenmarFeatureCategoryMaskByName("Wrecks"), table->mask(QString("Wrecks")));
  EXPECT_EQ(u32GetBrenmarFeatureCategoryMaskByName("wrecks"), 0u) << "names match exactly";
  EXPECT_EQ(u32GetBrenmarFindNearestCategoryMaskByName(nullptr), 0u);
}

TEST_F(FlatSearchTest, ChartInformationOfAFile)
{
  G::Chart chart = G::StationChart();
  chart.productFamily = 0x30001;
  Open(chart);
  ASSERT_EQ(TavChartStore::instance()->chartFilenames().size(), 1u);
  const std::string file = TavChartStore::instance()->chartFilenames().front().toStdString();
  const TavChartInfoPtr info = TavChartStore::instance()->chartInfo(QString::fromStdString(file));
  ASSERT_FALSE(info.isNull());
  EXPECT_EQ(pGetBrenmarChartFamily(file.c_str()), 0x30001u);
  EXPECT_EQ(pGetBrenmarChartFamilyGroup(file.c_str()), 0x30000u);
  EXPECT_EQ(pGetBrenmarChartVersion(file.c_str()), info->chartVersionNumber().toStdString());
  EXPECT_EQ(pGetBrenmarChartPartName(file.c_str()), info->partName().toStdString());
  EXPECT_STREQ(pGetBrenmarChartLayerNames(file.c_str()), "Base Layer, Points");
  for (const char* unknown : {"/nowhere/x.tav", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(pGetBrenmarChartFamily(unknown), 0xFFFFFFFFu);
    EXPECT_EQ(pGetBrenmarChartFamilyGroup(unknown), 0xFFFFFFFFu);
    EXPECT_STREQ(pGetBrenmarChartVersion(unknown), "");
    EXPECT_STREQ(pGetBrenmarChartPartName(unknown), "");
    EXPECT_STREQ(pGetBrenmarChartLayerNames(unknown), "");
  }
}

}  // namespace
