// The in-house engine's chart data: base-map discovery with a fake engine, the base-map update
// from a card (whole, and failing half-way), and the time shift of the information search.
#include <gtest/gtest.h>
#include <dirent.h>

#include <map>

#include "card_tree.h"
#include "chart_fixture.h"
#include "u_chart_generic_brenmar.h"
#include "u_chart_generic_int.h"

using namespace chart_test;

namespace {

// The fake engine's view of a chart file: its part, version and software numbers by the real
// path it is given; a file it does not know is no chart file.
std::map<std::string, TavMapDataInfo> g_files;
std::vector<std::string> g_checked;  // every file the engine was asked about
std::vector<double> g_search;        // the last proximity search's arguments

S32 FakeCheck(const char* f)
{
  g_checked.push_back(f);
  return g_files.count(f) ? 1 : 0;
}
void FakeVersions(TavMapDataInfo* p, const char* f) { *p = g_files.count(f) ? g_files[f] : TavMapDataInfo{}; }
BOOLEAN FakeSearch(double lat, double lon, double radius, double mpp, int shift)
{
  g_search = {lat, lon, radius, mpp, (double)shift};
  return TRUE;
}
const U_CHART_DATA_ENGINE g_engine = {FakeCheck, FakeVersions, FakeSearch, nullptr, nullptr, nullptr, nullptr};

TavMapDataInfo Info(int part, int version, int software, const char* build = "b1")
{
  TavMapDataInfo i = {part, version, software, {}};
  snprintf(i.buildNumber, sizeof i.buildNumber, "%s", build);
  return i;
}

std::string Read(const std::string& boardPath)
{
  std::ifstream f(card_tree::Real(boardPath), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The names of a directory in directory order.
std::vector<std::string> DirOrder(const std::string& boardPath)
{
  std::vector<std::string> names;
  DIR* d = opendir(card_tree::Real(boardPath).c_str());
  while (dirent* e = d ? readdir(d) : nullptr)
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  if (d) closedir(d);
  return names;
}

class BrenmarDataTest : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    g_files.clear();
    g_checked.clear();
    g_search.clear();
    U_CHART_GENERIC_vSetDataEngineForTest(&g_engine);
    U_CHART_GENERIC_vResetBrenmarDataForTest();
    for (const char* d : {"/usr/korvel/Brenmar", "/mnt/mmc0", "/mnt/mmc_ext4", "/usr/korvel/Brenmar.update"})
      card_tree::Clear(d);
    card_tree::fs::remove_all(card_tree::Real("/usr/korvel/Brenmar.update"));
  }
  void TearDown() override
  {
    U_CHART_GENERIC_vSetDataEngineForTest(nullptr);
    ChartTest::TearDown();
  }
  void Chart(const std::string& file, TavMapDataInfo info, const std::string& bytes = "chart")
  {
    card_tree::Write(file, bytes);
    g_files[card_tree::Real(file)] = info;
  }
};

TEST_F(BrenmarDataTest, FirstValidBaseMapInDirectoryOrder)
{
  Chart("/usr/korvel/Brenmar/unified-basemap-r1.tav", Info(590843, 3, 4001, "one"));
  Chart("/usr/korvel/Brenmar/unified-basemap-r2.tav", Info(590843, 4, 4002, "two"));
  card_tree::Write("/usr/korvel/Brenmar/unifiednotes.txt", "x");
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0));
  std::string firstTav;
  for (const std::string& n : DirOrder("/usr/korvel/Brenmar"))
    if (firstTav.empty() && n.size() > 4 && n.substr(n.size() - 4) == ".tav") firstTav = n;
  const bool bOne = firstTav == "unified-basemap-r1.tav";
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataCurrentVersionNumber(), bOne ? 3u : 4u);
  EXPECT_STREQ(U_CHART_GENERIC_pcGetBrenmarDataCurrentSoftwareNumber(), bOne ? "one" : "two");
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataCurrentPartNumber(), 590843u);
  EXPECT_TRUE(U_CHART_GENERIC_bHasBrenmarData());
}

TEST_F(BrenmarDataTest, OtherPartIsNoBaseMapAndASlotSearchClearsTheSlot)
{
  Chart("/mnt/mmc0/unified-basemap-r9.tav", Info(590705, 1, 1));
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath("/mnt/mmc0/");
  EXPECT_FALSE(U_CHART_GENERIC_bHasBrenmarBasemap("/mnt/mmc0/"));
  Chart("/mnt/mmc0/unified-basemap-r10.tav", Info(590843, 7, 7007));
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath("/mnt/mmc0/");
  EXPECT_TRUE(U_CHART_GENERIC_bHasBrenmarBasemap("/mnt/mmc0/"));
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataBasemapVersionNumber("/mnt/mmc0/"), 7u);
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataBasemapSoftwareNumber("/mnt/mmc0/"), 7007u);
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataBasemapPartNumber("/mnt/mmc1/"), 0u);
  card_tree::Clear("/mnt/mmc0");
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath("/mnt/mmc0/");
  EXPECT_FALSE(U_CHART_GENERIC_bHasBrenmarBasemap("/mnt/mmc0/"));
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataBasemapPartNumber("/mnt/mmc0/"), 0u);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(0)) << "no internal base map";
  EXPECT_EQ(U_CHART_GENERIC_pcGetBrenmarDataCurrentSoftwareNumber(), nullptr);
}

TEST_F(BrenmarDataTest, TheEngineIsAskedAboutRealPathsOnTheUnitsOwnFilesOnly)
{
  Chart("/mnt/mmc0/unified-basemap-r1.tav", Info(590843, 1, 1000));
  // a card's link to a chart file elsewhere on the PC: the engine never hears of it
  const test_support::TempDir outside("chart-outside");
  const std::string away = outside.path() + "/unified-basemap-r0.tav";
  std::ofstream(away) << "chart";
  g_files[away] = g_files[card_tree::Real("/mnt/mmc0/unified-basemap-r0.tav")] = Info(590843, 9, 9000);
  ASSERT_EQ(symlink(away.c_str(), card_tree::Real("/mnt/mmc0/unified-basemap-r0.tav").c_str()), 0);
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath("/mnt/mmc0/");
  EXPECT_TRUE(U_CHART_GENERIC_bHasBrenmarBasemap("/mnt/mmc0/"));
  EXPECT_EQ(U_CHART_GENERIC_u32GetBrenmarDataBasemapVersionNumber("/mnt/mmc0/"), 1u);
  EXPECT_EQ(g_checked, std::vector<std::string>{card_tree::Real("/mnt/mmc0/unified-basemap-r1.tav")});
  const std::string journal = Read("/tmp/host-commands.log");
  // the path map itself refuses a card path that a link leads off the card
  EXPECT_NE(journal.find("refused-card-path " + card_tree::Real("/mnt/mmc0") + "/unified-basemap-r0.tav"), std::string::npos)
      << journal;
}

TEST_F(BrenmarDataTest, UpdateReplacesTheInternalBaseMap)
{
  Chart("/usr/korvel/Brenmar/unified-basemap-r1.tav", Info(590843, 3, 3000), "old base map");
  card_tree::Write("/usr/korvel/Brenmar/unified-basemap-r1.t01", "old segment");
  const std::string big(300000, 'n');
  Chart("/mnt/mmc_ext4/unified-basemap-r2.tav", Info(590843, 4, 4000), big);
  card_tree::Write("/mnt/mmc_ext4/unified-basemap-r2.t01", "segment 1");
  card_tree::Write("/mnt/mmc_ext4/unified-basemap-r2.t02", "segment 2");
  SetU32("SCSL", 2);
  U_CHART_GENERIC_u32InitUpdateMapdata();
  EXPECT_EQ(U_CHART_GENERIC_u32UpdateBrenmarEmbeddedData("/mnt/mmc_ext4/"), 0u);
  EXPECT_EQ(U_CHART_GENERIC_u32GetUpdateMapdataPercent(), 100u);
  EXPECT_EQ(Read("/usr/korvel/Brenmar/unified-basemap-r2.tav"), big);
  EXPECT_EQ(Read("/usr/korvel/Brenmar/unified-basemap-r2.t02"), "segment 2");
  const std::vector<std::string> names = DirOrder("/usr/korvel/Brenmar");
  EXPECT_EQ(names.size(), 3u) << "the old files are gone";
  EXPECT_FALSE(card_tree::fs::exists(card_tree::Real("/usr/korvel/Brenmar.update")));
  EXPECT_EQ(U32Item("SCSL"), 2u);
}

TEST_F(BrenmarDataTest, FailedCopyKeepsTheOldBaseMap)
{
  Chart("/usr/korvel/Brenmar/unified-basemap-r1.tav", Info(590843, 3, 3000), "old base map");
  Chart("/mnt/mmc_ext4/unified-basemap-r2.tav", Info(590843, 4, 4000), std::string(50000, 'n'));
  card_tree::Write("/mnt/mmc_ext4/unified-basemap-r2.t01", "segment 1");
  // segment 2 cannot be read: a directory of that name
  card_tree::fs::create_directories(card_tree::Real("/mnt/mmc_ext4/unified-basemap-r2.t02"));
  U_CHART_GENERIC_u32InitUpdateMapdata();
  U_CHART_GENERIC_u32UpdateBrenmarEmbeddedData("/mnt/mmc_ext4/");
  EXPECT_LT(U_CHART_GENERIC_u32GetUpdateMapdataPercent(), 100u);
  EXPECT_EQ(DirOrder("/usr/korvel/Brenmar"), std::vector<std::string>{"unified-basemap-r1.tav"});
  EXPECT_EQ(Read("/usr/korvel/Brenmar/unified-basemap-r1.tav"), "old base map");
  EXPECT_FALSE(card_tree::fs::exists(card_tree::Real("/usr/korvel/Brenmar.update")));
  EXPECT_FALSE(U_CHART_GENERIC_bUpdatingData());
}

TEST_F(BrenmarDataTest, CardWithoutBaseMapChangesNothing)
{
  Chart("/usr/korvel/Brenmar/unified-basemap-r1.tav", Info(590843, 3, 3000), "old base map");
  Chart("/mnt/mmc_ext4/unified-basemap-r2.tav", Info(590702, 4, 4000), "detail");
  card_tree::Write("/mnt/mmc_ext4/other.tav", "x");
  U_CHART_GENERIC_u32InitUpdateMapdata();
  U_CHART_GENERIC_u32UpdateBrenmarEmbeddedData("/mnt/mmc_ext4/");
  EXPECT_EQ(Read("/usr/korvel/Brenmar/unified-basemap-r1.tav"), "old base map");
  EXPECT_EQ(U_CHART_GENERIC_CopyAllChartFile("/mnt/mmc0/"), 0);
}

TEST_F(BrenmarDataTest, InformationSearchTimeShift)
{
  EXPECT_FALSE(U_CHART_GENERIC_bBrenmarInfo(45.0, -93.0)) << "no pixel density";
  EXPECT_TRUE(g_search.empty());
  SetS32("ICPM", 4096);
  SetS32("SLTZ", -300);
  SetS32("SDST", 1);
  ASSERT_TRUE(U_CHART_GENERIC_bBrenmarInfo(45.0, -93.0));
  ASSERT_EQ(g_search.size(), 5u);
  EXPECT_EQ(g_search[4], -14400.0);
  EXPECT_NEAR(g_search[2], 25 * g_search[3], 1e-6);
  SetS32("SDST", 0);
  U_CHART_GENERIC_bBrenmarInfo(45.0, -93.0);
  EXPECT_EQ(g_search[4], -18000.0);
}

}  // namespace
