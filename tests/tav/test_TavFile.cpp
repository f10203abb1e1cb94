// Chart files opened from generated charts: what opening builds, frame tiles across the date
// line, layered frame tiles, chart descriptions and content keys.
#include "TavChartInfo.h"
#include "TavException.h"
#include "TavFile.h"
#include "TavTileIndexQuadTree.h"
#include "tav_tiled_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::TestFilter;

namespace {

// Adds a chart with two named layers to the tiled fixture. The base layer is numbered first, so
// the tests see three layers: 0 is the base, 1 is Alpha and 2 is Bravo.
class FileTest : public TavTest::TiledFixture {
 protected:
  TavFilePtr OpenLayered(int depth = 2)
  {
    GenTavChart::TiledOptions options;
    options.depth = depth;
    GenTavChart::Layer a, b;
    // Ids and names are positions in layerTexts below, so reordering the texts renames the layers:
    // a takes ID_A and Alpha from 0 and 1, b takes ID_B and Bravo from 2 and 3.
    a.idIndex = 0;
    a.nameIndex = 1;
    b.idIndex = 2;
    b.nameIndex = 3;
    options.layers = {a, b};
    options.layerTexts = {"ID_A", "Alpha", "ID_B", "Bravo"};
    return OpenTiled(options);
  }
};

}  // namespace

TEST_F(FileTest, OpeningWithoutADefaultThemeBuildsNoPresentation)
{
  GenTavChart::TiledOptions options;
  const TavFilePtr plain = OpenTiled(options);
  // This check must come before GetPresentation, which builds the presentation on demand.
  // presentationIfBuilt only reports what already exists; once built, both calls return the same
  // object.
  EXPECT_TRUE(plain->presentationIfBuilt().isNull());
  EXPECT_FALSE(plain->GetQuadTree().isNull());
  EXPECT_EQ(plain->TileSize(), 256);
  EXPECT_EQ(plain->GetTideStationCount(), 0);
  EXPECT_FALSE(plain->GetPresentation().isNull());
  EXPECT_EQ(plain->GetPresentation(), plain->presentationIfBuilt());

  std::string error;
  // The settings file has to lie beside the chart before the second one is opened, because it is
  // opening that finds the default theme and builds the presentation for it.
  ASSERT_TRUE(GenTavChart::WriteTavIni(m_dir.path().toStdString(), error)) << error;
  const TavFilePtr themed = OpenTiled(options, "themed.tav");
  EXPECT_FALSE(themed->presentationIfBuilt().isNull()) << "tav.ini names the default theme day";
}

// Without a crossing this chart would give four tiles for the filter. Crossing one way appends a
// copy of those four with negative x, so 4 + 4 = 8; crossing both ways gives 4 + 4 + 4 = 12.
TEST_F(FileTest, ViewAcrossTheDateLineGetsTheRootTilesThenTheWesternCopy)
{
  GenTavChart::TiledOptions options;
  options.depth = 1;
  const TavFilePtr file = OpenTiled(options);
  QSharedPointer<TestFilter> filter(new TestFilter(1));
  filter->crossEtoW = true;
  const auto tiles = file->GetFrameTiles(filter, 0);
  ASSERT_EQ(tiles.size(), 8u);
  for (size_t i = 0; i < 4; ++i) EXPECT_GE(tiles[i]->getFrameTileId().GetX(false), 0) << i;
  for (size_t i = 4; i < 8; ++i) EXPECT_LT(tiles[i]->getFrameTileId().GetX(false), 0) << i;
  // crossEtoW is still set from above, so the filter now crosses in both directions.
  filter->crossWtoE = true;
  EXPECT_EQ(file->GetFrameTiles(filter, 0).size(), 12u) << "both ways: both copies";
}

TEST_F(FileTest, LayeredFrameTilesComeForEnabledLayersWithDistancesOnce)
{
  const TavFilePtr file = OpenLayered();
  // Names come back in alphabetical order, not by index: Alpha leads the list although its index
  // is 1 and the base layer has 0.
  EXPECT_EQ(file->GetTileLayerNames(), (std::vector<QString>{"Alpha", "Base Layer", "Bravo"}));
  EXPECT_EQ(file->GetLayerIndex("Bravo"), 2);
  file->setLayerDisabled("Alpha");
  QMultiMap<float, TavTileId> distances;
  QSharedPointer<TestFilter> filter(new TestFilter(1));
  // With Alpha disabled the result holds one map each for layers 0 and 2, so a position in the
  // result is not a layer index. The layer has to be taken from the tile key.
  const auto layered = file->GetLayeredFrameTiles(filter, distances);
  ASSERT_EQ(layered.size(), 2u);
  EXPECT_EQ(layered[0].firstKey().layer(), 0);
  EXPECT_EQ(layered[1].firstKey().layer(), 2);
  EXPECT_EQ(layered[0].size(), 4);
  // A QMultiMap accepts repeated pairs, so the file itself must keep them out. Four tiles in two
  // layers leave 4 entries, not 8, and a second call with the same map adds none.
  EXPECT_EQ(distances.size(), 4) << "the same tiles of two layers enter once";
  file->GetLayeredFrameTiles(filter, distances);
  EXPECT_EQ(distances.size(), 4);
  file->resetTileLayers();
  EXPECT_FALSE(file->layerEnabled("Alpha")) << "the layer objects survive a reset";
}

TEST_F(FileTest, FileWithoutLayersOrTreeAnswersEmpty)
{
  GenTavChart::TiledOptions options;
  GenTavChart::Chart chart = GenTavChart::TiledChart(options);
  chart.blocks.pop_back();  // the quad tree
  const TavFilePtr file = Open(chart);
  EXPECT_TRUE(file->GetQuadTree().isNull());
  EXPECT_TRUE(file->GetFrameTiles(TavTileFilterPtr(new TestFilter(2)), 0).empty());
  EXPECT_TRUE(file->GetVectorTile(TavTileId(0, 0, 1), 0).isNull());
  EXPECT_EQ(file->GetTileLayerCount(), 0);
  EXPECT_EQ(file->GetLayerIndex("Base Layer"), -1);
  // An unknown name and an unknown index answer differently: -1 for the name but 0 for the index,
  // which is also a valid z-order.
  EXPECT_EQ(file->GetLayerZOrder("Base Layer"), -1.0f);
  EXPECT_EQ(file->GetLayerZOrder(0), 0.0f);
  EXPECT_FALSE(file->layerEnabled(0));
  QMultiMap<float, TavTileId> distances;
  EXPECT_TRUE(file->GetLayeredFrameTiles(TavTileFilterPtr(new TestFilter(2)), distances).empty());
  // The mask is the single bit with the category's number: 1 << 5 is 32.
  EXPECT_EQ(file->GetFeatureCategoryMaskAt(5), 32u);
  EXPECT_EQ(TavFile::TavChartErrorToString(TavChartError(7)), "Unknown errorcode");
}

TEST_F(FileTest, ChartInfoFormatsTheToolchainVersion)
{
  struct Case {
    int32_t minor;
    // The minor number is padded with zeros to three digits but never cut: 15 becomes 015, while
    // 1234 keeps its four digits.
    const char* text;
  } cases[] = {{15, "2.015"}, {1234, "2.1234"}, {0, "2.000"}};
  for (const Case& c : cases) {
    GenTavChart::TiledOptions options;
    GenTavChart::Chart chart = GenTavChart::TiledChart(options);
    chart.metadata.softwareVersionMajor = 2;
    chart.metadata.softwareVersionMinor = c.minor;
    const QString path = Write(chart, "info.tav");
    const TavChartInfoPtr info = TavFile::getChartInfo(path);
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info->toolchainVersionNumber(), c.text);
    EXPECT_EQ(info->engineeringRev(), "rev A");
    EXPECT_EQ(info->chartName(), "Tiled chart");
    EXPECT_EQ(info->fileName(), path);
  }
}

TEST_F(FileTest, EncryptedDictionaryOpensOnlyWithTheSuppliedKey)
{
  GenTavChart::TiledOptions options;
  GenTavChart::Chart chart = GenTavChart::TiledChart(options);
  chart.blocks[0].flags = 56;  // encrypted with ciphertext stealing, with its uuid
  chart.blocks[0].path = GenTavChart::ReadPath::Stream;
  const QString path = Write(chart);
  // getChartInfo is static and takes only a path, so it depends on a key installed beforehand. The
  // failing call has to run before InstallKey, after which the same path opens.
  ExpectThrow<TavException>([&] { TavFile::getChartInfo(path); }, "Decryption key is missing!");
  InstallKey(chart);
  EXPECT_EQ(TavFile::getChartInfo(path)->engineeringRev(), "rev A");
  EXPECT_FALSE(Open(chart, "again.tav")->GetDictionary().isNull());
}

TEST_F(FileTest, TileIndexChainGivesATileIndexTreeAtItsRootBlock)
{
  GenTavChart::TiledOptions options;
  GenTavChart::Chart chart = GenTavChart::TiledChart(options);
  chart.blocks[1].id = 4;  // the tree block becomes a tile index block
  // An index block of zeros still opens and gives a tree, but one without tiles, which is why the
  // frame at the end is empty.
  chart.blocks[1].payload = GenTavChart::Bytes(32, '\0');
  const TavFilePtr file = Open(chart);
  const auto tree = file->GetQuadTree().dynamicCast<TavTileIndexQuadTree>();
  ASSERT_FALSE(tree.isNull());
  EXPECT_EQ(tree->rootOffset(), chart.blocks[1].offset);
  EXPECT_EQ(tree->file(), file.toWeakRef());
  EXPECT_TRUE(file->GetFrameTiles(TavTileFilterPtr(new TestFilter(2)), 0).empty());
}
