// Chart layers read from generated information chains: the base layer, record order and
// indexes, shared layer objects, z-orders and damaged z-order tables.
#include <QBuffer>

#include "TavException.h"
#include "TavFileLayers.h"
#include "TavLayerZOrders.h"
#include "TavTileLayers.h"
#include "tav_tiled_fixture.h"

using namespace TavLib;
using GenTavChart::Layer;
using TavTest::ExpectThrow;
using TavTest::Q;

namespace {

// Writes a chart with the wanted layer records, opens it and reads its layers back, so the tests
// cover the path from file bytes to layer objects. The z-order tables are also tested alone, on
// blocks made in memory.
class LayersTest : public TavTest::TiledFixture {
 protected:
  // Layer texts: ids at even indexes, names at odd ones.
  TavFileLayers Read(const std::vector<Layer>& layers, bool withDictionary = true)
  {
    GenTavChart::TiledOptions options;
    options.layers = layers;
    options.layerTexts = {"ID_A", "Alpha", "ID_B", "Bravo", "ID_C", "Charlie"};
    GenTavChart::Chart chart = GenTavChart::TiledChart(options);
    // Works by position: the third block of the tiled chart has to be the layer dictionary.
    if (!withDictionary) chart.blocks.erase(chart.blocks.begin() + 2);
    Write(chart);
    m_source = TavFileSourceFile::Create(Path());
    TavFileHeaderStruct header;
    // The layers are found from the information chain, whose start stands in the file header, so
    // the header has to be read first.
    m_source->GetFileHeader(&header, TavFileHeaderStruct::StoredSize);
    return TavFileLayers(header.InfoOffset, m_source);
  }
  static Layer L(uint32_t id, uint32_t name, uint8_t type, float z)
  {
    Layer l;
    l.idIndex = id;
    l.nameIndex = name;
    l.type = type;
    l.zOrder = z;
    return l;
  }
  static TavBlockPtr ZOrderBlock(const GenTavChart::Bytes& payload)
  {
    return TavBlockPtr(new TavBlock(Q(payload), TavBlockId_LayerZOrders, TavBlockFlags_None, 0));
  }

  TavFileSourcePtr m_source;
};

}  // namespace

TEST_F(LayersTest, NoInformationChainGivesNoLayersAtAll)
{
  // Offset 0 means that there is no chain, so the null source is never read. Here even the base
  // layer is absent, unlike a chain that merely lacks a layer dictionary.
  const TavFileLayers none(0, TavFileSourcePtr());
  EXPECT_TRUE(none.isEmpty());
  EXPECT_TRUE(none.names().empty());
  EXPECT_TRUE(none.baseLayer().isNull());
  EXPECT_EQ(none.MinimumZOrder(), 0.0f);
  EXPECT_EQ(none.ToString(), "");
}

TEST_F(LayersTest, ChainWithoutLayerDictionaryHoldsTheBaseLayerAlone)
{
  const TavFileLayers layers = Read({L(0, 1, 2, 1.0f)}, false);
  // File layers are listed by id and tile layers by display name, so the same base layer appears
  // as BASE_LAYER here and as Base Layer below.
  EXPECT_EQ(layers.names(), std::vector<QString>{"BASE_LAYER"});
  const TavTileLayers tileLayers(layers);
  EXPECT_EQ(tileLayers.names(), std::vector<QString>{"Base Layer"});
  EXPECT_TRUE(tileLayers.enabled(0));
  EXPECT_EQ(tileLayers.index("Base Layer"), 0);
  EXPECT_EQ(layers.ToString(), "Layer:Base LayerIndex:0Z-Order0\n");
}

TEST_F(LayersTest, RecordsAreNumberedInBlockOrderAndARepeatedIdKeepsTheLater)
{
  // The base layer takes 0 and the records take 1, 2 and 3. The second record repeats ID_A and
  // replaces the first, so ID_A has index 2, number 1 stays unused, and the count is 3 with the
  // base layer.
  const TavFileLayers layers = Read({L(0, 1, 1, 1.0f), L(0, 3, 1, 2.0f), L(4, 5, 1, 3.0f)});
  EXPECT_EQ(layers.layerCount(), 3);
  EXPECT_EQ(layers.index("ID_A"), 2);
  EXPECT_EQ(layers.index("ID_C"), 3);
  EXPECT_EQ(layers.zOrder("ID_A"), 2.0f);
  EXPECT_EQ(layers.zOrder(3), 3.0f);
  EXPECT_EQ(layers.zOrder(9), 0.0f);
  EXPECT_EQ(layers.zOrder("none"), -1.0f);
  EXPECT_EQ(layers.layerZOrders().entries().size(), 1u);
  EXPECT_EQ(layers.layerZOrders().entries()[0].zOrder(), 4.5f);
  const TavTileLayers tileLayers(layers);
  // The display name comes from the later record as well: ID_A is now called Bravo, and Alpha is
  // gone.
  EXPECT_EQ(tileLayers.names(), (std::vector<QString>{"Base Layer", "Bravo", "Charlie"}));
}

TEST_F(LayersTest, MinimumZOrderIsTheTopRasterOrEncLayer)
{
  // Only types 2 and 3 count, and the highest of them wins: 5 beats 2.5, and the 9 of the type 1
  // layer is ignored. With no such layer, or only a negative one, the answer is 0.
  EXPECT_EQ(Read({L(0, 1, 2, 5.0f), L(2, 3, 3, 2.5f), L(4, 5, 1, 9.0f)}).MinimumZOrder(), 5.0f);
  EXPECT_EQ(Read({L(0, 1, 1, 5.0f)}).MinimumZOrder(), 0.0f);
  EXPECT_EQ(Read({L(0, 1, 2, -3.0f)}).MinimumZOrder(), 0.0f);
  const auto sorted = Read({L(0, 1, 1, 3.0f), L(2, 3, 1, 1.0f), L(4, 5, 1, 2.0f)}).zOrderSorted();
  ASSERT_EQ(sorted.size(), 4u);
  EXPECT_EQ(sorted[0]->zorder(), 0.0f);  // the base layer
  EXPECT_EQ(sorted[1]->name(), "Bravo");
  EXPECT_EQ(sorted[3]->name(), "Alpha");
}

TEST_F(LayersTest, LayerObjectsAreSharedBetweenSets)
{
  // Both tile layer sets are made from the same file layers and hold the same layer objects. A
  // change through one set, by name or by index, therefore shows in the other.
  const TavFileLayers fileLayers = Read({L(0, 1, 1, 1.0f), L(2, 3, 1, 2.0f)});
  TavTileLayers one(fileLayers), two(fileLayers);
  one.setEnabled("Bravo", false);
  one.setZOrder(1, 7.0f);
  EXPECT_FALSE(two.enabled("Bravo"));
  EXPECT_FALSE(two.enabled(2));
  EXPECT_EQ(two.zOrder("Alpha"), 7.0f);
  // An unknown index or name is ignored: nothing is thrown and no layer is added.
  two.setEnabled(7, false);
  one.setZOrder("nobody", 1.0f);
  EXPECT_EQ(one.layerCount(), 3);
  two.setEnabledAll();
  EXPECT_TRUE(one.enabled("Bravo"));
}

TEST_F(LayersTest, LongerHeadersAndCoverageMapsAreSteppedOver)
{
  Layer wide = L(0, 1, 1, 1.0f);
  // The reader must advance by the header size stored in the record, not by a fixed one, or the
  // records after this one would be misread.
  wide.headerSize = 64;
  Layer covered = L(2, 3, 1, 2.0f);
  covered.coverageSize = 12;
  covered.coverage = GenTavChart::TileMapBytes(2, 2, 1, "");  // the header alone: an empty map
  const TavFileLayers layers = Read({wide, covered, L(4, 5, 2, 3.0f)});
  ASSERT_EQ(layers.layerCount(), 4);
  EXPECT_EQ(layers.index("ID_C"), 3);
  Layer cut = L(2, 3, 1, 2.0f);
  // The record promises 12 bytes of coverage but brings 5. Its layer is dropped without an
  // exception, and the layers read before it remain.
  cut.coverageSize = 12;
  cut.coverage = "short";
  const TavFileLayers damaged = Read({L(0, 1, 1, 1.0f), cut});
  EXPECT_EQ(damaged.names(), (std::vector<QString>{"BASE_LAYER", "ID_A"})) << "a bad map ends the reading there";
}

TEST_F(LayersTest, ZOrderTablesAreCheckedAgainstTheirPayload)
{
  using GenTavChart::LayerZOrdersPayload;
  // A header of 8 bytes and three entries of 16 need 8 + 3 * 16 = 56 bytes, so 55 is one too few.
  GenTavChart::Bytes short55 = LayerZOrdersPayload(8, 16, 3, {{}, {}, {}});
  short55.resize(55);
  ExpectThrow<TavException>([&] { TavLayerZOrders(ZOrderBlock(short55), {}); }, "Buffer size is invalid!");
  ExpectThrow<TavException>([&] { TavLayerZOrders(TavBlockPtr(new TavBlock(QByteArray(8, 0), TavBlockId_LayerInfo, TavBlockFlags_None, 0)), {}); },
                            "Not a layer z-orders block!");
  const TavLayerZOrders wide(ZOrderBlock(LayerZOrdersPayload(8, 20, 2, {{1, 2, 3.5f, 4}, {5, 6, 7.5f, 8}})), {});
  ASSERT_EQ(wide.entries().size(), 2u);
  EXPECT_EQ(wide.entries()[1].zOrder(), 7.5f) << "entries longer than 16 bytes read 16 and skip the rest";
  EXPECT_EQ(wide.entries()[1].zOrderId(), 8);
  // Entries of 8 bytes hold only the first two of the four-byte fields. The name index is read,
  // and the z-order keeps its default of 0.
  const TavLayerZOrders narrow(ZOrderBlock(LayerZOrdersPayload(8, 8, 2, {{1, 2, 3.5f, 4}, {5, 6, 7.5f, 8}})), {});
  ASSERT_EQ(narrow.entries().size(), 2u);
  EXPECT_EQ(narrow.entries()[1].nameIndex(), 5u);
  EXPECT_EQ(narrow.entries()[1].zOrder(), 0.0f);
}
