// The object search: its tile filter answers, the date line, result limits, a tile id stored
// by two files, the level limits and icons of render items.
#include "TavFeature.h"
#include "TavFindObjects.h"
#include "TavQuery.h"
#include "TavVectorTile.h"
#include "tav_query_fixture.h"

using namespace TavLib;

namespace {

// Offers the objects of the scene tile alone and reports the scripted squared distances in the
// order it is asked; records the tiles it was offered.
class ScriptedFilter : public TavObjectFilterInterface {
 public:
  explicit ScriptedFilter(std::vector<double> distances) : m_distances(std::move(distances)) {}
  std::vector<TavVectorObject> SelectObjects(TavVectorTilePtr tile, int) override
  {
    tiles.push_back(tile->TileId());
    if (tile->objects().size() < m_distances.size()) return {};
    return {tile->objects().begin(), tile->objects().begin() + long(m_distances.size())};
  }
  bool FindObjectDistance(TileIdPtr, const QPointF& origin, const TavVectorObject&, QPointF& closest, double& d2,
                          Int32& vertex, Int32&, Int32&) override
  {
    const double d = m_distances[m_next++ % m_distances.size()];
    if (!(d < d2)) return false;
    d2 = d;
    closest = origin;
    vertex = Int32(m_next);
    return true;
  }
  void FilterObjects(TavFilePtr, std::vector<TavVectorObject>&, int, TavContextPtr, TavRenderAssetsPtr) override {}

  std::vector<TavTileId> tiles;

 private:
  std::vector<double> m_distances;
  size_t m_next = 0;
};

class FindObjectsTest : public TavTest::QueryFixture {
 protected:
  void SetUp() override { m_set = OpenPoi(); }
  TavFindObjects Search(QPointF centre, double radius, int level, TavObjectFilterPtr filter, int limit = 0)
  {
    return TavFindObjects(centre, radius, level, GenTavChart::VectorLayer, m_set, filter, limit, m_assets);
  }
  static TavObjectFilterPtr Nearest() { return TavObjectFilterPtr(new TavQuery::PointQueryFilter(TavQueryFlags_FindNearest, 0, {})); }

  TavFileWithBackgroundPtr m_set;
};

TEST_F(FindObjectsTest, ASearchAcrossTheDateLineFindsTheWesternObjectInTheWorldCopy)
{
  TavFindObjects search = Search(QPointF(0.001, 7.5 / 16), 0.01, 4, Nearest());
  EXPECT_TRUE(search.DateLineCrossEtoW());
  EXPECT_EQ(search.MinRootX(), -1);
  EXPECT_FALSE(search.DateLineCrossWtoE());
  ASSERT_TRUE(search.Find(true));
  ASSERT_EQ(search.size(), 2u);
  EXPECT_EQ(search.at(0)->VectorObject().featureId(), GenTavChart::PoiEast);
  const FoundObjectPtr west = search.at(1);
  EXPECT_EQ(west->VectorObject().featureId(), GenTavChart::PoiWest);
  EXPECT_EQ(west->TileId().GetX(false), -1);
  EXPECT_LT(west->Location().x(), 0.0);
  EXPECT_EQ(west->RingIndex(), -1) << "not refined";
  EXPECT_EQ(west->TileLevel(), 4);

  TavFindObjects east = Search(QPointF(0.995, 0.5), 0.01, 4, Nearest());
  EXPECT_TRUE(east.DateLineCrossWtoE());
  EXPECT_EQ(east.MaxRootX(), 2);
}

TEST_F(FindObjectsTest, ResultLimitsKeepTheNearest)
{
  struct Case {
    int limit;
    std::vector<int> vertices;  // the call numbers of the results, nearest first
  };
  for (const Case& c : {Case{1, {2}}, {2, {2, 1}}, {0, {2, 1, 3}}}) {
    const auto filter = QSharedPointer<ScriptedFilter>::create(std::vector<double>{4e-8, 1e-8, 9e-8});
    TavFindObjects search = Search(SceneRoot(GenTavChart::PoiBuoy), 1e-3, 12, filter, c.limit);
    ASSERT_TRUE(search.Find(false)) << c.limit;
    std::vector<int> got;
    for (const FoundObjectPtr& f : search.results()) got.push_back(f->VertexIndex());
    EXPECT_EQ(got, c.vertices) << "limit " << c.limit;
  }
}

TEST_F(FindObjectsTest, ATileIdStoredByTwoFilesIsSearchedOnceInTheLaterFile)
{
  m_set = OpenSet({{"basemap.tav", GenTavChart::PoiBasemap()}, {"poi.tav", GenTavChart::PoiChart()}});
  TavFindObjects search = Search(SceneRoot(GenTavChart::PoiBuoy), Units(8), 12, Nearest());
  ASSERT_TRUE(search.Find(true));
  ASSERT_EQ(search.size(), 1u);
  EXPECT_EQ(search.at(0)->VectorObject().feature()->name(), "Point") << "the chart's buoy, not the basemap's";
  EXPECT_EQ(search.at(0)->TavFile().toStrongRef(), m_set->GetFile(1));
}

TEST_F(FindObjectsTest, LevelsAreLimited)
{
  const auto filter = QSharedPointer<ScriptedFilter>::create(std::vector<double>{1e-8});
  TavFindObjects roots = Search(SceneRoot(GenTavChart::PoiBuoy), 1e-3, -1, filter);
  roots.Find(true);
  ASSERT_FALSE(filter->tiles.empty());
  for (const TavTileId& t : filter->tiles) EXPECT_EQ(t.GetLevel(), 0) << "level -1 walks the roots alone";

  EXPECT_EQ(Search(QPointF(0.5, 0.5), 1e-12, 40, Nearest()).MaxLevel(), 30);
  EXPECT_EQ(Search(QPointF(0.5, 0.5), 0, 12, Nearest()).MaxLevel(), 12);
  EXPECT_EQ(Search(QPointF(0.5, 0.5), 0.1, 20, Nearest()).MaxLevel(), 8) << "64 tiles a side at most";
  TavFindObjects wide = Search(QPointF(0.5, 0.5), 0.1, 20, Nearest());
  EXPECT_FALSE(wide.Includes(TavTileId(0, 0, 9)));
  EXPECT_TRUE(wide.Includes(TavTileId(128, 128, 8)));
  EXPECT_FALSE(wide.Includes(TavTileId(0, 0, 8)));
}

TEST_F(FindObjectsTest, IconsComeFromTheFeaturesItemsButNeverALightSector)
{
  const TavQImagePtr picture(new QImage(4, 4, QImage::Format_ARGB32));
  picture->fill(Qt::red);
  const auto item = [&](Int32 feature, bool icon, bool lightSector) {
    TavRenderItem i;
    i.SetFeatureId(feature);
    i.SetLightSector(lightSector);
    if (icon) {
      i.m_renderImageInfo.reset(new RenderImageInfo(4, 4, -2, -2, picture));
      i.m_hasImage = true;
    }
    return i;
  };
  TavRenderItemVectorPtr items(new TavRenderItemVector{item(5, true, true), item(4, true, false)});
  EXPECT_TRUE(TavFindObjects::searchRenderItemsForFeatureId(items, 5, m_assets).isNull());
  items->push_back(item(5, false, false));
  EXPECT_TRUE(TavFindObjects::searchRenderItemsForFeatureId(items, 5, m_assets).isNull());
  items->push_back(item(5, true, false));
  EXPECT_EQ(TavFindObjects::searchRenderItemsForFeatureId(items, 5, m_assets), picture);
  EXPECT_TRUE(TavFindObjects::searchRenderItemsForFeatureId({}, 5, m_assets).isNull());
}

}  // namespace
