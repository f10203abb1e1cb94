// Chart sets of generated charts: the basemap and the charts over it, merged frame tiles,
// settings and disabled layers, failures, and the queries and themes handed on.
#include <QDir>

#include "TavChartStore.h"
#include "TavException.h"
#include "TavFileWithBackground.h"
#include "tav_tiled_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::TestFilter;

namespace {

class ChartSetTest : public TavTest::TiledFixture {
 protected:
  void TearDown() override
  {
    TavChartStore::instance()->clear();
    TiledFixture::TearDown();
  }
  // The generator's chart set written into the fixture's directory, by file name.
  QString WriteSet()
  {
    for (auto& [name, chart] : GenTavChart::ChartSet()) Write(chart, name.c_str());
    return m_dir.path();
  }
  TavFilePtr OpenNamed(const char* name) { return TavFile::Create(TavFileSourceFile::Create(Path(name))); }
  TavFilePtr OpenWithLayers(const char* name)
  {
    GenTavChart::TiledOptions options;
    options.depth = 1;
    GenTavChart::Layer a, b, c;
    a.idIndex = 0, b.idIndex = 1, c.idIndex = 2;
    a.nameIndex = 0, b.nameIndex = 1, c.nameIndex = 2;
    options.layers = {a, b, c};
    options.layerTexts = {"L1", "L2", "L3"};
    return OpenTiled(options, name);
  }
};

}  // namespace

TEST_F(ChartSetTest, EmptySetRefusesWhatNeedsAFile)
{
  const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  ExpectThrow<TavException>([&] { set->TileSize(); }, "Must specify a basemap first");
  ExpectThrow<TavException>([&] { set->SetMap(Path("any.tav")); }, "Must specify a basemap first");
  ExpectThrow<TavException>([&] { set->GetTileLayerNames(); }, "No files have been associated");
  ExpectThrow<TavException>([&] { set->GetLayerIndex("x"); }, "No files have been associated");
  EXPECT_TRUE(set->SelectTheme("day"));
  QMultiMap<float, TavTileId> distances;
  EXPECT_TRUE(set->GetFrameTiles(TavTileFilterPtr(new TestFilter(2)), distances).empty());
  EXPECT_TRUE(set->GetFileFromIconTableUuid(QUuid::createUuid()).isNull());
  set->RemoveMountPoint(m_dir.path());
  EXPECT_EQ(set->GetFileCount(), 0);
}

TEST_F(ChartSetTest, ChartTilesHideTheBasemapsOfTheSameTileId)
{
  WriteSet();
  const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  set->AddFile(OpenNamed("basemap.tav"));
  set->AddFile(OpenNamed("west.tav"));
  QMultiMap<float, TavTileId> distances;
  const auto tiles = set->GetFrameTiles(TavTileFilterPtr(new TestFilter(2)), distances);
  ASSERT_EQ(tiles.size(), 16u);
  for (const auto& [id, frameTiles] : tiles) {
    ASSERT_FALSE(frameTiles.empty());
    const TavFilePtr expected = id.GetX(true) < 2 ? set->GetFile(1) : set->GetFile(0);
    for (const TavFrameTilePtr& t : frameTiles) EXPECT_EQ(t->getFile(), expected.toWeakRef()) << qPrintable(id.ToString());
  }
  EXPECT_EQ(distances.size(), 16) << "the same tile from two files enters once";
  EXPECT_EQ(set->TileSize(), 256);
  EXPECT_EQ(set->GetTileLayerNames(), (std::vector<QString>{"Base Layer", "Depths"}));
}

TEST_F(ChartSetTest, SetMapOfABadPathChangesNothingAndSetBasemapRaises)
{
  WriteSet();
  const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  set->SetBasemap(Path("basemap.tav"));
  const TavFilePtr basemap = set->GetFile(0);
  set->SetBasemap(Path("basemap.tav"));
  EXPECT_EQ(set->GetFile(0), basemap) << "the basemap's own path opens nothing";
  set->SetMap(Path("damaged.tav"));
  set->SetMap(Path("none.tav"));
  EXPECT_EQ(set->GetFileCount(), 1);
  ExpectThrow<TavException>([&] { set->SetBasemap(Path("none.tav")); }, "File/Version error.");
  EXPECT_EQ(set->GetFile(0), basemap);
  set->SetMap(Path("centre.tav"));
  EXPECT_EQ(set->GetFileCount(), 2);
}

TEST_F(ChartSetTest, AddFileTakesSettingsByTheRuleAndDisablesTheListedLayers)
{
  std::string error;
  ASSERT_TRUE(GenTavChart::WriteTavIni(m_dir.path().toStdString(), error)) << error;  // disabled_layers=3,7
  const TavFilePtr first = OpenWithLayers("first.tav");
  const TavFilePtr second = OpenWithLayers("second.tav");
  GenTavChart::TiledOptions options;
  options.basemap = true;
  const TavFilePtr basemap = OpenTiled(options, "basemap.tav");
  const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  EXPECT_FALSE(set->GetTavSettings()->m_tavIniFound);
  set->AddFile(first);
  EXPECT_EQ(set->GetTavSettings(), first->GetTavSettings());
  first->setLayerDisabled(1);
  set->AddFile(basemap);
  EXPECT_EQ(set->GetTavSettings(), first->GetTavSettings()) << "an internal basemap keeps the set's settings";
  set->AddFile(second, TavTileMapPtr());
  EXPECT_EQ(set->GetTavSettings(), second->GetTavSettings());
  EXPECT_FALSE(first->layerEnabled(3));
  EXPECT_FALSE(second->layerEnabled(3));
  EXPECT_TRUE(second->layerEnabled(1));
  EXPECT_FALSE(first->layerEnabled(1)) << "an earlier file keeps its own flags";
  EXPECT_EQ(set->GetTileLayerCount(), 0) << "position 1 is the basemap here";
  EXPECT_EQ(set->GetTileLayerCount(2), 4);
}

TEST_F(ChartSetTest, RemoveMountPointRemovesChartsButNeverTheBasemap)
{
  const QString dir = WriteSet();
  TavChartStore::instance()->clear();
  TavChartStore::instance()->addMountPoint(dir);
  const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  set->AddFile(OpenNamed("basemap.tav"));
  set->AddFile(OpenNamed("west.tav"));
  set->AddFile(OpenNamed("centre.tav"));
  set->RemoveMountPoint(m_dir.filePath("elsewhere"));
  EXPECT_EQ(set->GetFileCount(), 3);
  set->RemoveMountPoint(dir);
  ASSERT_EQ(set->GetFileCount(), 1);
  EXPECT_EQ(set->GetFile(0)->GetFilename(), Path("basemap.tav"));
  EXPECT_EQ(TavChartStore::instance()->chartFileCount(), 3) << "the store is left as it was";
}

TEST_F(ChartSetTest, QueriesUseDefaultRenderAssetsWithoutChangingTheCallers)
{
  const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  TavRenderAssetsPtr none;
  TavLocation location{};
  EXPECT_TRUE(set->QueryTideStations(1.0, location, 0, 10, TavQueryFlags_All, 0, none)->empty());
  EXPECT_TRUE(none.isNull());
  EXPECT_EQ(TavFileWithBackground::TideTypes(), (QSet<int>{7, 8, 9}));
}
