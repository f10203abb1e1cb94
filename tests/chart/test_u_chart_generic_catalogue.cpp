// The chart-select catalogue built from generated card trees: metadata fields, cache ids, layer
// names, the merge of two cards, partial downloads, the other card kinds and bad card files.
#include <gtest/gtest.h>

#include "card_tree.h"
#include "chart_fixture.h"
#include "u_chart_generic_catalogue.h"

using namespace chart_test;
using card_tree::Layer;
using card_tree::Meta;

namespace {

class CatalogueTest : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    card_tree::Clear("/mnt/mmc0");
    card_tree::Clear("/mnt/mmc1");
  }
  void Setup(bool slot0 = true, bool slot1 = true)
  {
    U_CHART_GENERIC_vSetupPlotvault(slot0, slot1, &cs0, &cs1, &ss0, &ss1);
  }
  const LAYERITEM* Rec(U32 i) { return U_CHART_GENERIC_pGetLayerRecord(i); }
  BOOLEAN cs0 = FALSE, cs1 = FALSE, ss0 = FALSE, ss1 = FALSE;
};

TEST_F(CatalogueTest, MetadataVersionTextAndFields)
{
  struct Case {
    const char* field;
    const char* text;
  } cases[] = {{"V25", "2.5"}, {"V0", "1.0"}, {"", "1.5"}, {"V15", "1.5"}, {"garbage", "1.0"}};
  for (const Case& c : cases) {
    Meta m;
    m.version = c.field;
    card_tree::Write("/mnt/mmc0/m.bin", card_tree::MetaBytes(m));
    char groupLakeId[20] = {}, version[64] = {};
    ASSERT_TRUE(U_CHART_GENERIC_bReadMetaData("/mnt/mmc0/m.bin", 0, nullptr, FALSE, groupLakeId, version));
    EXPECT_STREQ(version, c.text) << c.field;
    EXPECT_STREQ(groupLakeId, "G-42");
  }
  Layer("/mnt/mmc0/Delvora", Meta{});
  Setup();
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 1u);
  const LAYERITEM* r = Rec(0);
  EXPECT_STREQ(r->cLakeName, "Lake Delvora");
  EXPECT_STREQ(r->cCountyName, "Ornax");
  EXPECT_STREQ(r->cStateName, "MN");
  EXPECT_STREQ(r->cLayerType, "SI");
  EXPECT_STREQ(r->cVersion, "2.5");
  EXPECT_STREQ(r->cPath, "/mnt/mmc0/Delvora/");
  EXPECT_EQ(r->u32Acres, 1234u);
  EXPECT_DOUBLE_EQ(r->dLat, 46.5);
  EXPECT_DOUBLE_EQ(r->dLon, -94.25);
  EXPECT_EQ(r->eCardType, LK_PLOTVAULT);
  EXPECT_TRUE(cs0);
  EXPECT_FALSE(cs1);
  EXPECT_STREQ(U_CHART_GENERIC_pGetProductLayerID(0), "PL-0001");
  EXPECT_EQ(U_CHART_GENERIC_s32GetIndexFromProductLayerID("PL-0001"), 0);
  EXPECT_EQ(U_CHART_GENERIC_s32GetIndexFromProductLayerID("none"), 1);
  EXPECT_EQ(U_CHART_GENERIC_pGetLayerRecord(1), nullptr);
  EXPECT_EQ(U_CHART_GENERIC_eGetCardTypeFromIndex(5), -1);
  EXPECT_EQ(U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(5), 1u);
}

TEST_F(CatalogueTest, LayerNames)
{
  struct Case {
    const char* type;
    const char* name;
  } cases[] = {{"si2", "SI Mosaic (2)"}, {"XYZ", "XYZ"},           {"AER2015", "Aerial (2015)"}, {"aer2051", "aer2051"},
               {"2d", "2D Map"},         {"WATER CURRENT", "Currents"}, {"VEGETATION5", "Vegetation (5)"}};
  for (const Case& c : cases) EXPECT_STREQ(U_CHART_GENERIC_pcFindLayerDescriptor(c.type), c.name) << c.type;
  // an empty descriptor takes the type's name
  Meta m;
  m.descriptor = "";
  m.type = "dq1";
  card_tree::Write("/mnt/mmc0/x", "");
  Layer("/mnt/mmc0/Delvora", m);
  Setup();
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 0u) << "an empty descriptor is a missing required field";
}

TEST_F(CatalogueTest, CacheIdsRunPerSlotAndStopAtZA)
{
  for (int i = 0; i < 652; i++) {
    char dir[64];
    snprintf(dir, sizeof dir, "/mnt/mmc0/Big/L%03d", i);
    Meta m;
    m.layerId = dir;
    Layer(dir, m);
  }
  Setup(true, false);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 652u);
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(0), "0AA");
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(25), "0AZ");
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(26), "0BA");
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(649), "0YZ");
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(650), "0ZA");
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(651), "0ZA");
  EXPECT_EQ(U_CHART_GENERIC_u32IndexFromCacheID("0BA"), 26u);
  EXPECT_EQ(U_CHART_GENERIC_u32IndexFromCacheID("1AA"), 652u);
  // a rebuild starts again; slot 1 alone runs from 1AA
  card_tree::Clear("/mnt/mmc0");
  Layer("/mnt/mmc1/Delvora", Meta{});
  Setup(true, true);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 1u) << "card 2 is read when card 1 has no chart-select layer";
  EXPECT_STREQ(U_CHART_GENERIC_pcLayerCacheID(0), "1AA");
  EXPECT_TRUE(cs1);
}

TEST_F(CatalogueTest, LakesInByteOrderOfTheirNames)
{
  const char* names[] = {"b", "B", "a", "_"};
  for (const char* n : names) {  // directories in the names' byte order, apart whatever the case
    Meta m;
    m.lake = std::string("Lake ") + n + ",C,S";
    char dir[16];
    snprintf(dir, sizeof dir, "/mnt/mmc0/%02X", (unsigned char)n[0]);
    Layer(dir, m);
  }
  Setup();
  ASSERT_EQ(U_CHART_GENERIC_u32GetPlotvaultGroups(), 4u);
  const char* expected[] = {"Lake B", "Lake _", "Lake a", "Lake b"};
  for (U32 g = 0; g < 4; g++) EXPECT_STREQ(U_CHART_GENERIC_pGetPlotvaultLakeName(g), expected[g]);
}

TEST_F(CatalogueTest, SameLakeOnTwoCardsMakesOneGroup)
{
  Meta si, twoD, bt, si2;
  twoD.type = "2D", twoD.priority = 1, twoD.layerId = "PL-2D";
  si.type = "SI", si.priority = 4;
  Layer("/mnt/mmc0/Delvora", si);
  Layer("/mnt/mmc0/Delvora/map2d", twoD);
  bt.type = "BT", bt.priority = 2, bt.layerId = "PL-BT";
  si2.type = "SI", si2.priority = 4, si2.version = "V31", si2.layerId = "PL-SI-NEW";
  Layer("/mnt/mmc1/Delvora", bt);
  Layer("/mnt/mmc1/Delvora/si", si2);
  Meta other;
  other.lake = "Other Lake,C,S", other.groupLakeId = "G-7";
  Layer("/mnt/mmc1/Zeta", other);
  Setup();
  EXPECT_TRUE(cs0);
  EXPECT_TRUE(cs1);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 4u);
  EXPECT_EQ(U_CHART_GENERIC_u32GetPlotvaultGroups(), 2u);
  const char* types[] = {"2D", "BT", "SI", "SI"};
  const U32 groups[] = {0, 0, 0, 1};
  for (U32 i = 0; i < 4; i++) {
    EXPECT_STREQ(Rec(i)->cLayerType, types[i]) << i;
    EXPECT_EQ(Rec(i)->u32Grouping, groups[i]) << i;
  }
  EXPECT_STREQ(Rec(1)->cCacheID, "1AA");
  EXPECT_STREQ(Rec(1)->cPath, "/mnt/mmc1/Delvora/");
  EXPECT_STREQ(Rec(2)->cPath, "/mnt/mmc0/Delvora/") << "card 1's layer stays";
  EXPECT_STREQ(Rec(3)->cLakeName, "Other Lake");
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfDuplicateRecords(), 1u);
  EXPECT_STREQ(U_CHART_GENERIC_pGetDuplicateProductLayerID(0), "PL-0001");
  EXPECT_STREQ(U_CHART_GENERIC_pGetDuplicateProductLayerVersion(0), "3.1");
  EXPECT_EQ(U_CHART_GENERIC_u32NumberLayers(0), 3u);
  LAYERINFONODE nodes[3] = {};
  ASSERT_TRUE(U_CHART_GENERIC_vGetPlotvaultLayers(nodes, 0, 3));
  EXPECT_EQ(nodes[1].u32Index, 1u);
  EXPECT_EQ(nodes[1].cLayerName[1], 'B');
  EXPECT_EQ(nodes[1].cLayerName[0], 0);
}

TEST_F(CatalogueTest, PartialDownloadIsNoLayer)
{
  Layer("/mnt/mmc0/Delvora", Meta{});
  card_tree::Write("/mnt/mmc0/Delvora/tvalemap/partial.txt", "PL-PART-9\r\nrest\r\n");
  Layer("/mnt/mmc0/Ice", Meta{});
  Setup();
  EXPECT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 1u);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 1u);
  EXPECT_STREQ(U_CHART_GENERIC_pGetPartialProductLayerID(0), "PL-PART-9\r\n");
  EXPECT_STREQ(U_CHART_GENERIC_pGetPartialLayerPath("PL-PART-9"), "/mnt/mmc0/Delvora/tvalemap/");
  EXPECT_EQ(U_CHART_GENERIC_pGetPartialLayerPath("PL-X"), nullptr);
}

class OtherCardTest : public CatalogueTest {
 protected:
  void Card(LK_MAP_CARD_TYPE kind, const char* name)
  {
    SetS32("CSL0", kind);
    card_tree::Write("/mnt/mmc0/TvaleMap/setup.bin", card_tree::SetupBytes("QZ"));
    card_tree::Write("/mnt/mmc0/TvaleMap/QZminfo.txt", std::string("1\n2\n3\n4\n5\n") + name + "\r\n");
  }
};

TEST_F(OtherCardTest, AerialAndPlusCards)
{
  Card(LK_SATVIEW, "Skyview");
  Setup(false, false);
  U_CHART_GENERIC_vAddCard(LK_SATVIEW, 0);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 1u);
  EXPECT_STREQ(Rec(0)->cLayerType, "AER");
  EXPECT_STREQ(Rec(0)->cLayerDescriptor, "Aerial");
  EXPECT_STREQ(Rec(0)->cLakeName, "Skyview");
  EXPECT_EQ(Rec(0)->u32GroupDisplayType, 2u);

  Card(LK_TARNVALE_PLUS, "Northland");
  Setup(false, false);
  U_CHART_GENERIC_vAddCard(LK_TARNVALE_PLUS, 0);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 2u);
  EXPECT_EQ(U_CHART_GENERIC_u32GetPlotvaultGroups(), 1u);
  EXPECT_STREQ(Rec(0)->cLayerType, "2D");
  EXPECT_STREQ(Rec(1)->cLayerType, "AER");
  EXPECT_STREQ(Rec(1)->cLakeName, "Northland+");
  EXPECT_STREQ(Rec(1)->cPath, "/mnt/mmc0/aer/");
  EXPECT_EQ(Rec(1)->u32Grouping, 0u);
  EXPECT_STREQ(Rec(1)->cCacheID, "0AB");
}

TEST_F(OtherCardTest, CoastrimLayersInPriorityOrder)
{
  Card(LK_COASTRIMS, "Coast");
  for (const char* e : {"XYZ", "SI1", "DQ", "AUX2"}) card_tree::Write(std::string("/mnt/mmc0/") + e + "/tvalemap/x", "");
  card_tree::Write("/mnt/mmc0/NOLAYER/x", "");
  Setup(false, false);
  U_CHART_GENERIC_vAddCard(LK_COASTRIMS, 0);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 5u);
  const char* types[] = {"2D", "DQ", "SI1", "AUX2", "XYZ"};
  const S32 priorities[] = {1, 2, 5, 11, 10000};
  for (U32 i = 0; i < 5; i++) {
    EXPECT_STREQ(Rec(i)->cLayerType, types[i]) << i;
    EXPECT_EQ(Rec(i)->s32Priority, priorities[i]) << i;
    EXPECT_EQ(Rec(i)->u32Grouping, 0u);
  }
  EXPECT_STREQ(Rec(2)->cLayerDescriptor, "SI Mosaic (1)");
}

// Bad card files are skipped without harm to the other layers.
TEST_F(CatalogueTest, BadMetadataFilesAreSkipped)
{
  const std::string good = card_tree::MetaBytes(Meta{});
  std::string longTag = good;
  longTag[16] = (char)0xFF, longTag[17] = 0x7F;  // field 1 claims 32 KB
  Meta noType;
  noType.type = "";
  struct Case {
    const char* name;
    std::string bytes;
    bool layer;
  } cases[] = {
      {"empty", "", false},
      {"leading words only", good.substr(0, 16), false},
      {"cut in field 3", good.substr(0, 40), false},
      {"tag past the end", longTag, false},
      {"empty type", card_tree::MetaBytes(noType), false},
      {"cut in the fixed items", good.substr(0, good.size() - 30), true},
  };
  for (const Case& c : cases) {
    card_tree::Clear("/mnt/mmc0");
    Layer("/mnt/mmc0/A", Meta{});
    card_tree::Write("/mnt/mmc0/A/tvalemap/TVmdata.bin", c.bytes);
    Meta next;
    next.lake = "Next,C,S";
    Layer("/mnt/mmc0/B", next);
    Setup(true, false);
    ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), c.layer ? 2u : 1u) << c.name;
    EXPECT_STREQ(Rec(c.layer ? 1 : 0)->cLakeName, "Next") << c.name;
    // a layer whose file ended early does not close its lake: the next lake shares its group
    EXPECT_EQ(Rec(c.layer ? 1 : 0)->u32Grouping, 0u) << c.name;
  }
}

TEST_F(CatalogueTest, BadSetupAndPathsAreSkipped)
{
  Layer("/mnt/mmc0/A", Meta{});
  card_tree::Write("/mnt/mmc0/A/tvalemap/setup.bin", "short");
  const std::string longName(140, 'x');
  Layer("/mnt/mmc0/" + longName, Meta{});
  Layer("/mnt/mmc0/C", Meta{});
  card_tree::Write("/mnt/mmc0/C/tvalemap/partial.txt", std::string(300, 'p') + "\n");
  Layer("/mnt/mmc0/D", Meta{});
  Setup(true, false);
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 1u);
  EXPECT_STREQ(Rec(0)->cPath, "/mnt/mmc0/D/");
  ASSERT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 1u);
  EXPECT_EQ(strlen(U_CHART_GENERIC_pGetPartialProductLayerID(0)), 63u);
}

TEST_F(CatalogueTest, NothingLoadedAnswersAsOutOfRange)
{
  Setup();
  EXPECT_FALSE(U_CHART_GENERIC_bIsPlotvaultLoaded());
  EXPECT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 0u);
  EXPECT_EQ(U_CHART_GENERIC_pGetLayerID(0), nullptr);
  EXPECT_EQ(U_CHART_GENERIC_pGetPlotvaultLakeName(0), nullptr);
  EXPECT_FALSE(U_CHART_GENERIC_bChartValid(0));
  LAYERINFONODE node;
  EXPECT_FALSE(U_CHART_GENERIC_vGetPlotvaultLayers(&node, 0, 1));
  EXPECT_EQ(U_CHART_GENERIC_s32GetIndexFromProductLayerID("x"), 0);
}

}  // namespace
