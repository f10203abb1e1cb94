// Vendor chart scan (card names, kinds per slot, entries of each file type, a chart that
// cannot be read) and the memory readers of the port-services and tide libraries.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <set>

#include "chart_fixture.h"
#include "t_chart_readb.h"
#include "vendor_files_fake.h"

using namespace chart_test;

namespace {

// Writes chart files into the board's card and internal folders, scans them as the chart task, and
// checks the resulting list, directories and card name. Each test writes its files first and then
// calls Scan, which fills the fixture's arrays and count. SetUp empties the card folder, resets
// the chart cache and installs the fake vendor files; TearDown takes the fake out and resets the
// cache again. The last test needs no fixture: it feeds byte arrays straight to the memory
// readers.
class ChartScan : public ChartTest {
 protected:
  // Runs parallel to dirs: index i describes the same chart in both, and only indexes below n are
  // filled by a scan.
  CHARTCONFIG2 list[CHART_LIST_ENTRIES];
  MAPDIRECTORY2* dirs[CHART_LIST_ENTRIES];
  S32 n = 0;

  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
    RemoveBoardTree("/mnt/mmc0/SPRING.TXT");
    T_CHART_vSetVendorFilesForTest(&g_fakeVendorFiles);
    SetBool("CSD0", true);
  }
  void TearDown() override
  {
    T_CHART_vSetVendorFilesForTest(nullptr);
    U_CHART_CACHE_vInit();
    ChartTest::TearDown();
  }
  void Scan()
  {
    // The lambda stores the count in the fixture, so tests can read n as soon as Scan returns.
    AsTask(CHART3DTASK, [&] { n = T_CHART_READB_nInitCharts(list, dirs); });
  }
  static std::string CardName()
  {
    void* p = nullptr;
    H_DATABASE_bFetchVoidPointer(Id("CCHA"), &p, nullptr, nullptr);
    // A std::string must not be built from a null pointer, so a missing name becomes readable text
    // in the failure message.
    return p ? (const char*)p : "(null)";
  }
};

TEST_F(ChartScan, AnEmptyFileInTheCardRootNamesTheCardElseTheFirstChart)
{
  // The lower-case name shows that the card name is upper-cased and loses its extension: ab12.nv2
  // gives AB12.
  ASSERT_TRUE(WriteBoardFile(kCharts + "ab12.nv2", ChartFileBytes({{3704.54, 2}})));
  Scan();
  EXPECT_EQ("AB12", CardName());
  ASSERT_TRUE(WriteBoardFile("/mnt/mmc0/SPRING.TXT", {}));
  // The second scan starts with no chart file left open by the first; n is still 1 afterwards.
  U_CHART_CACHE_vCloseAllChartFiles();
  Scan();
  EXPECT_EQ("SPRING", CardName());
  ASSERT_EQ(1, n);
  EXPECT_TRUE(T_CHART_READB_bIsChartCard(0));
  EXPECT_FALSE(T_CHART_READB_bIsFishNChipCard(0));
  EXPECT_TRUE(T_CHART_READB_bHasVavudizizChartFromSdCard());
  EXPECT_EQ(2, list[0].ucPlotvaultFileType);
  EXPECT_TRUE(list[0].bDeviceIsRemovable);
  ASSERT_NE(nullptr, dirs[0]);
  EXPECT_EQ(1, dirs[0]->iNumOfMaps);
  EXPECT_DOUBLE_EQ(3704.54, dirs[0]->sMapHeader[0].fMinField);
}

TEST_F(ChartScan, EachFileTypeTakesAnEntryAndOnlyChartsGetADirectory)
{
  for (const char* f : {"A.NV2", "A.PP"}) ASSERT_TRUE(WriteBoardFile(kCharts + f, ChartFileBytes({{1000, 0}})));
  ASSERT_TRUE(WriteBoardFile(kCharts + "A.BP2", {1, 2, 3}));
  ASSERT_TRUE(WriteBoardFile(kCharts + "README.TXT", {1}));
  Scan();
  ASSERT_EQ(3, n);
  std::set<CHART_FILETYPE> types;
  for (int i = 0; i < n; i++) {
    const CHART_FILETYPE t = U_CHART_CACHE_eGetChartFileType(list[i].iChartId);
    types.insert(t);
    // Compares two truths: a BP2 entry must have a null directory, and the other types must have
    // one.
    EXPECT_EQ(t != CHART_FILETYPE_BP2, dirs[i] != nullptr) << t;
    EXPECT_TRUE(list[i].bDeviceIsRemovable);
  }
  EXPECT_EQ((std::set<CHART_FILETYPE>{CHART_FILETYPE_NV2, CHART_FILETYPE_BP2, CHART_FILETYPE_PP}), types);
}

TEST_F(ChartScan, FishingChartsAreTheirOwnKind)
{
  ASSERT_TRUE(WriteBoardFile(kCharts + "F.NV3", ChartFileBytes({{1000, 0}})));
  Scan();
  ASSERT_EQ(1, n);
  EXPECT_TRUE(T_CHART_READB_bIsFishNChipCard(0));
  EXPECT_FALSE(T_CHART_READB_bIsChartCard(0));
  EXPECT_EQ(3, list[0].ucPlotvaultFileType);
  // An NV3 file shares the NV2 cache type, so only ucPlotvaultFileType, 3 against 2, tells the two
  // apart.
  EXPECT_EQ(CHART_FILETYPE_NV2, U_CHART_CACHE_eGetChartFileType(list[0].iChartId));
}

TEST_F(ChartScan, ASlotWithoutACardIsNotScanned)
{
  ASSERT_TRUE(WriteBoardFile(kCharts + "A.NV2", ChartFileBytes({{1000, 0}})));
  SetBool("CSD0", false);
  Scan();
  EXPECT_EQ(0, n);
  EXPECT_FALSE(T_CHART_READB_bIsChartCard(0));
  EXPECT_FALSE(T_CHART_READB_bHasVavudizizChartFromSdCard());
}

// Real bad bytes: a map record past the file's end, a count above what a directory holds. Each
// takes an entry of -1; the good chart after them loads.
TEST_F(ChartScan, AChartThatCannotBeReadTakesAnEntryOfMinusOne)
{
  ASSERT_TRUE(WriteBoardFile(kCharts + "SHORT.NV2", ChartFileBytes({{1000, 0}}, 0xFFFFFFFF, 40000)));
  ASSERT_TRUE(WriteBoardFile(kCharts + "HUGE.NV2", ChartFileBytes({}, 100000)));
  ASSERT_TRUE(WriteBoardFile(kCharts + "GOOD.NV2", ChartFileBytes({{1000, 1}, {2000, 2}})));
  Scan();
  ASSERT_EQ(3, n);
  int good = 0, bad = 0;
  // Counts instead of using fixed indexes, so the test does not depend on the order in which the
  // folder is read.
  for (int i = 0; i < n; i++) {
    if (list[i].iChartId == -1) {
      bad++;
    } else {
      good++;
      ASSERT_NE(nullptr, dirs[i]);
      EXPECT_EQ(2, dirs[i]->iNumOfMaps);
    }
  }
  EXPECT_EQ(1, good);
  EXPECT_EQ(2, bad);
}

TEST_F(ChartScan, InternalChartsFillTheListWithoutCards)
{
  SetBool("CSD0", false);
  ASSERT_TRUE(WriteBoardFile("/usr/korvel/VAVUDIZIZ/CHARTS/world.nv2", ChartFileBytes({{1000, 0}})));
  ASSERT_TRUE(WriteBoardFile("/usr/korvel/VAVUDIZIZ/CHARTS/WI.nv2", ChartFileBytes({{1000, 0}}, 0xFFFFFFFF, 40000)));
  Scan();
  // Removed before the first ASSERT, because a failed one leaves the test at once and the internal
  // charts would show up in later scans.
  RemoveBoardTree("/usr/korvel/VAVUDIZIZ");
  ASSERT_EQ(2, n);
  EXPECT_EQ(1, list[0].ucPlotvaultFileType);  // world.nv2 comes first in the table
  EXPECT_FALSE(list[0].bDeviceIsRemovable);
  EXPECT_EQ(-1, list[1].iChartId);
  EXPECT_FALSE(T_CHART_READB_bHasVavudizizChartFromSdCard());
}

TEST(ChartReaders, MemoryReadersDecodeLittleEndianAndAdvance)
{
  struct Case {
    std::vector<unsigned char> bytes;
    int kind;  // 0 byte, 1 word, 2 long, 3 float
    // A double holds every 32-bit integer and every float exactly, so one field serves all four
    // readers and EXPECT_EQ needs no tolerance.
    double expect;
  } cases[] = {
      {{0xFF}, 0, -1},
      {{0x7F}, 0, 127},
      {{0xFE, 0xFF}, 1, -2},
      {{0x34, 0x12}, 1, 0x1234},
      {{0x78, 0x56, 0x34, 0x12}, 2, 0x12345678},
      {{0x00, 0x80, 0x00, 0x00}, 2, 0x8000},  // the plain value, not 65,536 less
      {{0x00, 0x00, 0x80, 0x3F}, 3, 1.0},
      {{0x00, 0x00, 0x00, 0x00}, 3, 0.0},
      {{0x00, 0x00, 0x20, 0xC1}, 3, -10.0},
      {{0x00, 0x00, 0x00, 0x30}, 3, ldexp(1.0, -31)},
  };
  // The float rows can be checked by hand: 00 00 20 C1 is 0xC1200000, sign minus, exponent 130 -
  // 127 = 3, fraction 1.25, hence -10.
  for (const Case& k : cases) {
    const UCHAR* p = k.bytes.data();
    double got = 0;
    if (k.kind == 0) got = ch_ReadByteCache(&p);
    if (k.kind == 1) got = ch_ReadWordCache(&p);
    if (k.kind == 2) got = ch_GetChUDblWordCache(&p);
    if (k.kind == 3) got = ch_ReadFloatCache(&p);
    EXPECT_EQ(k.expect, got) << k.kind;
    // Each reader must move the pointer by exactly the bytes it used, or every later field of a
    // record would be read from the wrong place.
    EXPECT_EQ(k.bytes.data() + k.bytes.size(), p);
  }
  // 0x7F800000 is the float pattern of infinity; the reader answers it with a double whose 64 bits
  // are all set.
  const unsigned char inf[] = {0x00, 0x00, 0x80, 0x7F};
  const UCHAR* p = inf;
  const double d = ch_ReadFloatCache(&p);
  unsigned long long bits;
  // That pattern is a NaN, which compares unequal even to itself, so the bits are compared instead
  // of the value.
  memcpy(&bits, &d, 8);
  EXPECT_EQ(~0ull, bits);
  EXPECT_EQ(inf + 4, p);
  const unsigned char neg[] = {0x00, 0x00, 0x00, 0x80};
  p = neg;
  // 0x80000000 must come back negative: shifted right by 31 it gives -1, where an unsigned value
  // would give 1.
  EXPECT_EQ(-1, ch_GetChSDblWordCache(&p) >> 31);
}

}  // namespace
