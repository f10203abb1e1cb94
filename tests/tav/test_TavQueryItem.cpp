// Query items made from the points-of-interest scene's features: names, listed attributes,
// depths, icons, the log text and equality.
#include <cmath>

#include "TavException.h"
#include "TavFeature.h"
#include "TavFindObjects.h"
#include "TavQuery.h"
#include "tav_query_fixture.h"

using namespace TavLib;
using GenTavChart::PoiFeature;

namespace {

class QueryItemTest : public TavTest::QueryFixture {
 protected:
  void SetUp() override { m_set = OpenPoi(); }
  // The item of the feature's point, found by a find-nearest query on it.
  TavQueryItem ItemOf(PoiFeature f)
  {
    TavMMPointF at = MMOf(SceneRoot(f));
    const TavQueryItemsPtr items = TavQuery::Query(Units(2), GenTavChart::SceneLevel, at, GenTavChart::VectorLayer,
                                                   m_set, 1, TavQueryFlags_FindNearest, 0, {}, m_assets);
    EXPECT_EQ(items->size(), 1u) << f;
    return items->empty() ? TavQueryItem() : items->front();
  }
  using Attributes = std::vector<TavQueryItemAttribute>;

  TavFileWithBackgroundPtr m_set;
};

TEST_F(QueryItemTest, TheNameIsTheFirstTextAtHand)
{
  struct Case {
    PoiFeature feature;
    const char* name;
  };
  for (const Case& c : {Case{GenTavChart::PoiBuoy, "Buoy"},
                        {GenTavChart::PoiFeatureName, "Beacon"},
                        {GenTavChart::PoiDefinitionName, "Marker"},
                        {GenTavChart::PoiLabel, "Wreck label"},
                        {GenTavChart::PoiObjectName, "%2 Harbour"},
                        {GenTavChart::PoiExcluded, "Kept"},
                        {GenTavChart::PoiDisplayName, "Display name"},
                        {GenTavChart::PoiDescription, "Quay side"}}) {
    const TavQueryItem item = ItemOf(c.feature);
    EXPECT_EQ(item.name, c.name) << c.feature;
    EXPECT_EQ(item.resultType, c.name) << c.feature;
  }
  const TavQueryItem described = ItemOf(GenTavChart::PoiDescription);
  EXPECT_EQ(described.description, "Quay side");
  EXPECT_EQ(described.label, "Quay label");
}

TEST_F(QueryItemTest, ListedAttributes)
{
  struct Case {
    PoiFeature feature;
    Attributes attributes;
  };
  for (const Case& c : {Case{GenTavChart::PoiObjectName, {{"Note", "n"}}},
                        {GenTavChart::PoiTextual, {{"Note", "n"}, {"Textual description", "second"}}},
                        {GenTavChart::PoiExcluded, {}},
                        {GenTavChart::PoiPopUp, {{"Note", "Pop text"}}},
                        {GenTavChart::PoiEmpty, {}},
                        {GenTavChart::PoiBuoy, {{"Colour", "red"}}}})
    EXPECT_TRUE(ItemOf(c.feature).attributes == c.attributes) << c.feature;
  EXPECT_EQ(ItemOf(GenTavChart::PoiPopUp).popUp, "Pop text");
  EXPECT_TRUE(ItemOf(GenTavChart::PoiTextual).popUp.isEmpty());
}

TEST_F(QueryItemTest, DepthIndexCreditAndIcon)
{
  const TavQueryItem depths = ItemOf(GenTavChart::PoiDepths);
  EXPECT_DOUBLE_EQ(depths.depth, 4.25) << "the later of two depths";
  EXPECT_EQ(depths.dataCredit, "Credit text");
  EXPECT_EQ(depths.iconIndex, -1);
  EXPECT_TRUE(depths.uuid.isNull());
  EXPECT_TRUE(depths.ToString().startsWith("Point (No Icon);  Lat=")) << depths.ToString().toStdString();
  EXPECT_TRUE(std::isnan(ItemOf(GenTavChart::PoiQuay).depth));
  const TavQueryItem buoy = ItemOf(GenTavChart::PoiBuoy);
  EXPECT_EQ(buoy.objectIndex, 7);
  EXPECT_EQ(buoy.featureType, 0);
  EXPECT_FALSE(ItemOf(GenTavChart::PoiDisplayName).ToString().contains("(Icon)"));
}

TEST_F(QueryItemTest, ThePlaceholdersOfTheLogTextAreFilledAtOnce)
{
  const TavQueryItem item = ItemOf(GenTavChart::PoiObjectName);
  EXPECT_TRUE(item.ToString().startsWith("%2 Harbour (No Icon);  Lat=")) << item.ToString().toStdString();
  EXPECT_TRUE(item.ToString().endsWith("Attributes: [Note : n];"));
  EXPECT_EQ(TavQueryItem().ToString(), " (No Icon);  Lat=0.0000000000 Lon=0.0000000000; Depth=nan ObjIdx=-1 Attributes:");
}

TEST_F(QueryItemTest, EqualityIgnoresPositionIconCreditAndIndex)
{
  const TavQueryItem buoy = ItemOf(GenTavChart::PoiBuoy);
  TavQueryItem moved = buoy;
  moved.latitude += 1;
  moved.longitude -= 1;
  moved.icon.reset();
  moved.dataCredit = "other";
  moved.objectIndex = 9;
  moved.uuid = QUuid::createUuid();
  EXPECT_TRUE(moved == buoy);
  for (auto change : {+[](TavQueryItem& i) { i.name = "x"; }, +[](TavQueryItem& i) { i.depth = 1; },
                      +[](TavQueryItem& i) { i.iconIndex = 2; }, +[](TavQueryItem& i) { i.attributes.clear(); },
                      +[](TavQueryItem& i) { i.attributes[0].description = "blue"; }}) {
    TavQueryItem other = buoy;
    change(other);
    EXPECT_FALSE(other == buoy);
  }
  EXPECT_TRUE(TavQueryItem() == TavQueryItem()) << "NaN depths compare equal";
}

TEST_F(QueryItemTest, AnItemOfAReleasedFileIsRefused)
{
  TavMMPointF at = MMOf(SceneRoot(GenTavChart::PoiBuoy));
  TavFindObjects search(QPointF(0.5 + at.x / WebMercator::ec, 0.5 - at.y / WebMercator::ec), Units(2), 12,
                        GenTavChart::VectorLayer, m_set,
                        TavObjectFilterPtr(new TavQuery::PointQueryFilter(TavQueryFlags_FindNearest, 0, {})), 1,
                        m_assets);
  ASSERT_TRUE(search.Find(true));
  const FoundObjectPtr found = search.at(0);
  const FoundObjectPtr orphan(new TavFoundObject(found->VectorObject(), 1, found->Location(), 0, found->TileId(),
                                                 TavFileWeakPtr(), {}, 0, -1, -1));
  TavTest::ExpectThrow<TavException>([&] { TavQueryItem item(orphan, TavQueryFlags_All); }, "file lost");
}

}  // namespace
