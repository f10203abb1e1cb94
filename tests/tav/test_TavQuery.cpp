// Chart queries over the points-of-interest scene: what is found, in which order, by which
// filter, and the shared default render assets.
#include <QStringList>

#include <atomic>
#include <cmath>
#include <thread>

#include "TavException.h"
#include "TavFindObjects.h"
#include "TavQuery.h"
#include "tav_query_fixture.h"

using namespace TavLib;
using GenTavChart::PoiFeature;

namespace {

// Each test gets the points-of-interest chart set opened afresh. A test that needs another set
// replaces m_set itself.
class QueryTest : public TavTest::QueryFixture {
 protected:
  void SetUp() override { m_set = OpenPoi(); }

  // Names of the items of a query at a scene position, radius in tile units.
  QStringList NamesAt(QPointF root, double units, int limit = 0, TavQueryFlags flags = TavQueryFlags_ChartInfo,
                      QSet<int> types = {})
  {
    TavMMPointF centre = MMOf(root);
    const TavQueryItemsPtr items = TavQuery::Query(Units(units), GenTavChart::SceneLevel, centre,
                                                   GenTavChart::VectorLayer, m_set, limit, flags, 0, types, m_assets);
    // Names are collected in the order of the result, so comparing the lists also checks the
    // sorting.
    QStringList names;
    for (const TavQueryItem& item : *items) names << item.name;
    return names;
  }
  // The offsets are added in scene units before the change to root coordinates, so tests can state
  // distances as in the scene.
  QPointF Near(PoiFeature f, double dx, double dy = 0)
  {
    const auto [x, y] = GenTavChart::PoiPosition(f);
    return SceneRoot(x + dx, y + dy);
  }

  TavFileWithBackgroundPtr m_set;
};

TEST_F(QueryTest, TheBuoyUnderTheCursorIsTheKnownItem)
{
  TavLocation buoy{GenTavChart::BuoyLatitude, GenTavChart::BuoyLongitude};
  const TavQueryItemsPtr items = m_set->Query(Units(8), GenTavChart::SceneLevel, buoy, GenTavChart::VectorLayer, 0,
                                              TavQueryFlags_ChartInfo, 0, {}, m_assets);
  ASSERT_FALSE(items->empty());
  EXPECT_EQ(items->front().ToString(), "Buoy (Icon);  Lat=45.5000000000 Lon=-122.2500000000; Depth=12.5 ObjIdx=7 "
                                       "Attributes: [Colour : red];");
  EXPECT_EQ(items->front().iconIndex, 0);
}

TEST_F(QueryTest, PointsComeNearestFirstAndTheLimitKeepsTheNearest)
{
  // The point is one unit from Quay, and Moorings is also within 20 units. The third query comes
  // from the other side with the same limit of 1 and gets Moorings, so the limit is applied after
  // sorting by distance and not in the order of storage.
  const QPointF at = Near(GenTavChart::PoiQuay, 1);
  EXPECT_EQ(NamesAt(at, 20), QStringList({"Quay", "Moorings"}));
  EXPECT_EQ(NamesAt(at, 20, 1), QStringList({"Quay"}));
  EXPECT_EQ(NamesAt(Near(GenTavChart::PoiMoorings, -1), 20, 1), QStringList({"Moorings"}));
  EXPECT_EQ(NamesAt(at, 20, 2), QStringList({"Quay", "Moorings"}));
}

TEST_F(QueryTest, APointAtTheRadiusIsNotFoundOneJustInsideIs)
{
  // The offsets 3 and 4 put the centre 5 units from Quay. It is cut to float precision first, so
  // the distance is measured from exactly the value that the search receives.
  const QPointF centre(float(Near(GenTavChart::PoiQuay, 3, 4).x()), float(Near(GenTavChart::PoiQuay, 3, 4).y()));
  const double d2 = TavQuery::distanceSqr(centre, SceneRoot(GenTavChart::PoiQuay));
  // The square root is rounded, so its square may come out slightly above d2. The loop steps down
  // to the next smaller double until it no longer does, and then a strict comparison must reject
  // the point.
  double radius = std::sqrt(d2);
  while (radius * radius > d2) radius = std::nextafter(radius, 0.0);
  const auto found = [&](double r) {
    TavObjectFilterPtr filter(new TavQuery::PointQueryFilter(TavQueryFlags_FindNearest, 0, {}));
    TavFindObjects search(centre, r, GenTavChart::SceneLevel, GenTavChart::VectorLayer, m_set, filter, 0, m_assets);
    return search.Find(true);
  };
  EXPECT_FALSE(found(radius));
  // The factor 1e-9 is far above the rounding of a double, so the square is surely larger than d2,
  // while the radius grows by a negligible amount.
  EXPECT_TRUE(found(radius * (1 + 1e-9)));
}

TEST_F(QueryTest, AMultiPointObjectIsPlacedAtItsNearestPoint)
{
  // Lies one unit in x and y from the point at (220, 40), which is therefore the position expected
  // below. The object gives a single item, not one for each of its points.
  TavMMPointF centre = MMOf(SceneRoot(221, 41));
  const TavQueryItemsPtr items = TavQuery::Query(Units(10), GenTavChart::SceneLevel, centre, GenTavChart::VectorLayer,
                                                 m_set, 0, TavQueryFlags_ChartInfo, 0, {}, m_assets);
  ASSERT_EQ(items->size(), 1u);
  const TavLocation expected = LocationOf(SceneRoot(220, 40));
  EXPECT_EQ(items->front().name, "Rocks");
  EXPECT_NEAR(items->front().latitude, expected.lat, 1e-9);
  EXPECT_NEAR(items->front().longitude, expected.lon, 1e-9);
}

TEST_F(QueryTest, FiltersByGeometryTypeFeatureTypeAndVisibility)
{
  EXPECT_TRUE(NamesAt(Near(GenTavChart::PoiShore, 0), 10, 0, TavQueryFlags_All).isEmpty()) << "a line and an area";
  const QPointF station = Near(GenTavChart::PoiStation, 1);
  EXPECT_EQ(NamesAt(station, 10, 0, TavQueryFlags_FindNearest), QStringList({"Station", "Marker"}));
  // The set of types narrows the result: Station has type 7 and Marker does not. An empty set, as
  // in the line above, lets any type through.
  EXPECT_EQ(NamesAt(station, 10, 0, TavQueryFlags_FindNearest, {7}), QStringList({"Station"}));
  m_options->disableSpotSoundings();
  const QPointF sounding = Near(GenTavChart::PoiSounding, 0);
  // FindNearest ignores what the view hides, while ChartInfo respects it, so the same place gives
  // one item or none.
  EXPECT_EQ(NamesAt(sounding, 4, 0, TavQueryFlags_FindNearest), QStringList({"Sounding"}));
  EXPECT_TRUE(NamesAt(sounding, 4, 0, TavQueryFlags_ChartInfo).isEmpty()) << "the view hides it";
}

TEST_F(QueryTest, ANullFilterIsTheChartInformationFilter)
{
  // The sounding must be hidden first. With it visible, both filters would find it and the null
  // filter could not be told from the other.
  m_options->disableSpotSoundings();
  TavLocation at = LocationOf(Near(GenTavChart::PoiSounding, 0));
  EXPECT_TRUE(TavQuery::Query(Units(4), 12, at, GenTavChart::VectorLayer, m_set, 0, TavObjectFilterPtr(), m_assets)
                  ->empty());
  const TavObjectFilterPtr nearest(new TavQuery::PointQueryFilter(TavQueryFlags_FindNearest, 0, {}));
  EXPECT_EQ(TavQuery::Query(Units(4), 12, at, GenTavChart::VectorLayer, m_set, 0, nearest, m_assets)->size(), 1u);
}

TEST_F(QueryTest, TheLevelFollowsFromTheRadiusOrTheTileRadius)
{
  struct Case {
    double radius;
    int level;
  };
  // The level is 2 - log2(radius), kept within 0 and 30. A radius of 2^-10 gives 12 and a radius
  // of 1 gives 2, while 8 would give -1 and becomes 0. Zero and negative radii have no logarithm
  // and give the highest level, 30.
  for (const Case& c : {Case{std::ldexp(1.0, -20), 22}, {std::ldexp(1.0, -10), 12}, {1, 2}, {8, 0}, {0, 30}, {-1, 30},
                        {100, 0}})
    EXPECT_EQ(TavQuery::LevelForRadius(c.radius), c.level) << c.radius;
  // East lies in a level-4 tile at (2, 128): a tile radius of 3 at level 10 reaches 3/1024 from it
  const QPointF east = TavTileId(0, 7, 4).ToRoot(QPointF(2, 128));
  const auto names = [&](double offset) {
    // Moves along x only, so the offset is the whole distance to East.
    TavLocation at = LocationOf(QPointF(east.x() + offset, east.y()));
    QStringList list;
    const TavQueryItemsPtr items =
        TavQuery::Query(3, 10, at, GenTavChart::VectorLayer, m_set, 0, TavQueryFlags_FindNearest, 0, {}, m_assets);
    for (const TavQueryItem& item : *items) list << item.name;
    return list;
  };
  // A tile radius of 3 at level 10 is 3 / 2^10 in root coordinates, so 2.9 / 1024 lies inside and
  // 3.1 / 1024 outside.
  EXPECT_EQ(names(2.9 / 1024), QStringList({"East"}));
  EXPECT_TRUE(names(3.1 / 1024).isEmpty());
}

TEST_F(QueryTest, ResultRefillsTheSameList)
{
  TavQuery query(Units(20), 12, MMOf(Near(GenTavChart::PoiQuay, 1)), GenTavChart::VectorLayer, m_set, 0,
                 TavQueryFlags_ChartInfo, 0, {});
  const TavQueryItemsPtr first = query.Result(TavQueryFlags_ChartInfo, m_assets);
  // Checked before the second call, because that call replaces the content of the list that first
  // points to.
  ASSERT_EQ(first->size(), 2u);
  query.setCenterPoint(MMOf(Near(GenTavChart::PoiRocks, 0)));
  const TavQueryItemsPtr second = query.Result(TavQueryFlags_ChartInfo, m_assets);
  // Both pointers lead to one list, which is emptied and filled again. A caller that wants to keep
  // a result must copy it before asking again.
  EXPECT_EQ(first.data(), second.data());
  ASSERT_EQ(second->size(), 1u);
  EXPECT_EQ(second->front().name, "Rocks");
}

TEST_F(QueryTest, DefaultRenderAssetsLastUntilAQueryIsDropped)
{
  const TavRenderAssetsPtr a = TavQuery::GetDefaultRenderAssets(m_set);
  ASSERT_FALSE(a.isNull());
  // Asked again with no query in between, so the cached object itself comes back.
  EXPECT_EQ(TavQuery::GetDefaultRenderAssets(m_set), a);
  EXPECT_EQ(a->presentation(), m_set->GetPresentation(0));
  ASSERT_FALSE(a->viewOptions().isNull());
  TavLocation buoy{GenTavChart::BuoyLatitude, GenTavChart::BuoyLongitude};
  // The empty last argument makes the query use the default assets. Its end also clears them, and
  // since a still holds the old object, b cannot get the same address.
  EXPECT_EQ(m_set->Query(Units(8), 12, buoy, GenTavChart::VectorLayer, 0, TavQueryFlags_ChartInfo, 0, {}, {})->size(), 1u);
  const TavRenderAssetsPtr b = TavQuery::GetDefaultRenderAssets(m_set);
  EXPECT_NE(b, a) << "the query's destructor cleared the cache";
}

TEST_F(QueryTest, AChartSetWithoutFilesHasNoAssetsAndNoItems)
{
  // The query in the inner block exists only to be destroyed, which empties the cache of default
  // assets. Assets left from an earlier use could otherwise be returned for the empty set.
  TavMMPointF centre = MMOf(SceneRoot(GenTavChart::PoiBuoy));
  { TavQuery drop(1, 1, centre, 0, m_set, 0, TavQueryFlags_All, 0, {}); }
  const TavFileWithBackgroundPtr empty = TavFileWithBackground::Create();
  EXPECT_TRUE(TavQuery::GetDefaultRenderAssets(empty).isNull());
  // The result is an empty list and not a null pointer, so callers can go through it without a
  // check.
  EXPECT_TRUE(empty->Query(Units(8), 12, centre, 1, 0, TavQueryFlags_All, 0, {}, {})->empty());
}

TEST_F(QueryTest, QueriesAndDefaultAssetsOnTwoTasksAtOnce)
{
  std::atomic<bool> stop{false};
  // Each query dropped here clears the cached default assets while the main thread asks for them,
  // so building and clearing keep meeting.
  std::thread other([&] {
    while (!stop) {
      TavQuery drop(1, 1, TavMMPointF{0, 0}, 0, m_set, 0, TavQueryFlags_All, 0, {});
    }
  });
  for (int i = 0; i < 2000; ++i) {
    // The local pointer keeps the assets alive for this round even if the other thread clears the
    // cache right after the call.
    const TavRenderAssetsPtr assets = TavQuery::GetDefaultRenderAssets(m_set);
    ASSERT_FALSE(assets.isNull());
    EXPECT_EQ(assets->presentation(), m_set->GetPresentation(0));
  }
  // Must be set before join, as the other thread runs until it sees the flag.
  stop = true;
  other.join();
}

TEST_F(QueryTest, ADamagedTileEndsTheQueryWithTheDecodersException)
{
  GenTavChart::Chart chart = GenTavChart::PoiChart();
  // Cuts the larger 0x204 blocks down to their first 60 bytes and leaves the small ones whole. The
  // set can still be opened, and the damage shows only when the query decodes the tile.
  for (GenTavChart::Block& b : chart.blocks)
    if (b.id == 0x204 && b.payload.size() > 200) b.payload.resize(60);
  m_set = OpenSet({{"damaged.tav", chart}});
  TavLocation buoy{GenTavChart::BuoyLatitude, GenTavChart::BuoyLongitude};
  // The exception must reach the caller; an empty list would look like a place without objects.
  EXPECT_THROW(m_set->Query(Units(8), 12, buoy, GenTavChart::VectorLayer, 0, TavQueryFlags_ChartInfo, 0, {}, m_assets),
               TavException);
}

}  // namespace
