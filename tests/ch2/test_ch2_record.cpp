// Chart file records, the map directory and map headers, over chart files in byte arrays.
#include <gtest/gtest.h>

#include "ch2_reader.h"

namespace ch2_record_test {

using namespace ch2_test;
using namespace vendorchart;

// Serves both as the key under which a chart's bytes are registered and as the device id in the
// configuration, so the two must agree for a chart to be found.
const SINT CHART = 3;

// The default box is 11,132 m wide and 15,700 m high in Mercator metres. The resolutions keep the
// defaults of MapHeader, and a test overrides only the field it is about.
MapHeader Header(int32_t left = 1000000, int32_t bottom = 5000000, int32_t right = 1011132, int32_t top = 5015700)
{
  MapHeader h;
  h.left = left, h.bottom = bottom, h.right = right, h.top = top;
  return h;
}

// A chart of its signature, optional records before the directory, the directory of the maps
// and their headers.
Bytes Chart(size_t nMaps, const std::vector<Bytes>& before = {}, int dirWidth = 1, MapHeader h = Header())
{
  File f;
  f.Signature();
  for (const Bytes& b : before) f.bytes.insert(f.bytes.end(), b.begin(), b.end());
  // The directory is written first with zeroed addresses, because a header's address is known only
  // once its record has been appended. The loop then patches entry i, 4 * i bytes into the body.
  // All maps share the header h, so only their ids tell them apart.
  const uint32_t dir = f.Record(4, Bytes(4 * nMaps, 0), dirWidth);
  for (size_t i = 0; i < nMaps; i++) f.Patch32(f.Body(dir) + 4 * (uint32_t)i, f.Record(17, MapHeaderBody(h)));
  f.Link(0xFFFFFFFF);
  return f.bytes;
}

// Caller-owned storage for n headers, with the directory record pointing into it. The vector must
// be declared before d, since members are initialised in declaration order and d takes
// headers.data(). A copy would still point at the source's vector.
struct Directory {
  std::vector<MAPHEADER2> headers;
  MAPDIRECTORY2 d;
  explicit Directory(int n) : headers((size_t)n), d{0, n, headers.data()} { ch2_ClearMapDirectory(&d); }
};

// The default block runs from 1 to 0. Its start lies past its end, so it holds no address and
// headers come from the file.
CHARTCONFIG2 Config(UINT32 ebsa = 1, UINT32 ebea = 0) { return CHARTCONFIG2{CHART, FALSE, 2, {ebsa, ebea}}; }

TEST(ChartRecords, WithoutTheSignatureNoRecordIsRead)
{
  File f;
  f.Signature(0x12345678);
  Use({{CHART, f.bytes}});
  const CHARTCONFIG2 c = Config();
  // Starts at a value the reader cannot return here, so the check below proves that the count is
  // set to 0 even when the call gives a warning.
  SINT n = 7;
  EXPECT_EQ(CH2_WARN_CHART_ABSENT, ch2_GetMapDirectoryCount(&c, &n));
  EXPECT_EQ(0, n);
  Directory d(4);
  EXPECT_EQ(CH2_WARN_CHART_ABSENT, ch2_LoadMapDirectory(&c, &d.d, nullptr));
  EXPECT_FALSE(ReadOutside(4, 8));  // the signature's four bytes alone
}

TEST(ChartRecords, ADirectoryShorterThanOneAddressCountsNoMap)
{
  // An address takes 4 bytes, so bodies of 0 to 3 bytes hold no whole entry. That is an empty
  // directory and a success, unlike a chart with no directory record.
  for (int len = 0; len <= 3; len++) {
    File f;
    f.Signature();
    f.Record(4, Bytes((size_t)len, 0x11));
    f.Link(0xFFFFFFFF);
    Use({{CHART, f.bytes}});
    const CHARTCONFIG2 c = Config();
    SINT n = 7;
    EXPECT_EQ(CH2_SUCCESS, ch2_GetMapDirectoryCount(&c, &n)) << len;
    EXPECT_EQ(0, n);
    Directory d(2);
    EXPECT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&c, &d.d, &n));
    EXPECT_EQ(0, d.d.iNumOfMaps);
  }
}

TEST(ChartRecords, TheDirectoryLoadsUpToItsCapacity)
{
  Use({{CHART, Chart(3)}});
  const CHARTCONFIG2 c = Config();
  SINT n = 0;
  ASSERT_EQ(CH2_SUCCESS, ch2_GetMapDirectoryCount(&c, &n));
  EXPECT_EQ(3, n);
  // With room for 2 of the 3 maps, the first two are still loaded and counted. The status is a
  // warning, so the caller can use what it got.
  Directory two(2);
  EXPECT_EQ(CH2_WARN_DIRECTORY_FULL, ch2_LoadMapDirectory(&c, &two.d, &n));
  EXPECT_EQ(2, n);
  EXPECT_EQ(1, two.headers[1].iMapId);
  Directory three(3);
  EXPECT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&c, &three.d, &n));
  EXPECT_EQ(3, n);
  EXPECT_EQ(CHART, three.headers[2].iChartDeviceId);
  EXPECT_EQ(2, three.headers[2].iMapId);
  EXPECT_EQ(1000000, three.headers[2].slLeftInMercatorMeters);
  // Resolutions are stored multiplied by 16,384, here 67,108,864, which still fits 32 bits.
  EXPECT_EQ(4096 * 16384, three.headers[2].slResolutionY);
}

TEST(ChartRecords, LinksEndOrContinueTheSearchAndDeletedRecordsArePassedOver)
{
  File before;
  // a deleted directory, then a link over a filler record
  before.Record(4, B32(0), 1, 0);
  Bytes b = before.bytes;
  // Taken before the link is appended, while the end of b is still the place where the link will
  // start.
  const uint32_t linkAt = 10 + (uint32_t)b.size();  // after the 10-byte signature record
  File link;
  link.Link(0);
  link.Record(3, Bytes(9, 0xEE));
  b.insert(b.end(), link.bytes.begin(), link.bytes.end());
  Bytes chart = Chart(1, {b});
  // the link leads to the directory (just after the filler)
  const uint32_t dirAt = linkAt + (uint32_t)link.bytes.size();
  // The link was written with address 0, as its target depends on the sizes around it. Its address
  // starts 3 bytes into the record and is stored low byte first.
  for (int i = 0; i < 4; i++) chart[linkAt + 3 + i] = (uint8_t)(dirAt >> (8 * i));
  Use({{CHART, chart}});
  const CHARTCONFIG2 c = Config();
  SINT n = 0;
  EXPECT_EQ(CH2_SUCCESS, ch2_GetMapDirectoryCount(&c, &n));
  EXPECT_EQ(1, n);
  // a chain ended by its link: no directory
  File ended;
  ended.Signature();
  ended.Link(0xFFFFFFFF);
  // This directory is well formed but lies behind the ending link, so the search must stop before
  // it and report an error, not a count of 0.
  ended.Record(4, B32(0));
  Use({{CHART, ended.bytes}});
  EXPECT_EQ(CH2_ERR_NO_MAP_DIRECTORY, ch2_GetMapDirectoryCount(&c, &n));
}

TEST(ChartRecords, LengthBitsTenAndElevenMeanFourBytes)
{
  for (uint16_t bits : {0x80, 0xC0}) {
    Bytes chart = Chart(2, {}, 4);
    // The low byte becomes 0x84, then 0xC4: record type 4 below, the length bits on top. The chart
    // was built with a 4-byte length to match.
    chart[10] = (uint8_t)(0x04 | bits);  // the directory's header word, after the signature record
    Use({{CHART, chart}});
    const CHARTCONFIG2 c = Config();
    SINT n = 0;
    EXPECT_EQ(CH2_SUCCESS, ch2_GetMapDirectoryCount(&c, &n));
    EXPECT_EQ(2, n);
  }
}

TEST(ChartRecords, ALoopingChainEndsAsNotFound)
{
  const CHARTCONFIG2 c = Config();
  SINT n = 0;
  // a link to itself ends at once
  File self;
  self.Signature();
  // Here() is evaluated before the link is appended, so the link's target is its own offset.
  self.Link(self.Here());
  self.Record(4, B32(0));
  Use({{CHART, self.bytes}});
  EXPECT_EQ(CH2_ERR_NO_MAP_DIRECTORY, ch2_GetMapDirectoryCount(&c, &n));
  EXPECT_LT(g_files.reads.size(), 40u);
  // a link back to the start ends after the walk bound
  File back;
  back.Signature();
  back.Link(0);
  Use({{CHART, back.bytes}});
  // Lowers the walk limit to keep the test short. The setting outlives the call, so it is cleared
  // below; a failed EXPECT does not leave the test, so the clearing is still reached.
  const UINT32 bound = 1000;
  ch2_SetWalkBoundForTest(&bound);
  EXPECT_EQ(CH2_ERR_NO_MAP_DIRECTORY, ch2_GetMapDirectoryCount(&c, &n));
  ch2_SetWalkBoundForTest(nullptr);
}

TEST(ChartRecords, AHeaderInsideTheAddressBlockIsReadFromIt)
{
  const Bytes chart = Chart(1);
  Use({{CHART, chart}});
  g_files.blockChart = CHART;
  g_files.blockStart = 10;
  // The end is inclusive, hence size - 1. The block begins at 10, just after the signature record,
  // and the configuration below must name the same range.
  g_files.blockEnd = (UINT32)chart.size() - 1;
  Directory d(1);
  const CHARTCONFIG2 in = Config(10, (UINT32)chart.size() - 1);
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&in, &d.d, nullptr));
  bool bFromBlock = false;
  for (const Read& r : g_files.reads) bFromBlock |= r.type == CH2_READ_ADDRESS_BLOCK;
  EXPECT_TRUE(bFromBlock);
  EXPECT_EQ(1011132, d.headers[0].slRightInMercatorMeters);
  // outside the block (or with no block): the file
  g_files.reads.clear();
  // This range covers only the signature record, so the header lies outside it. The recorded reads
  // were cleared first, as those of the first load include block reads.
  const CHARTCONFIG2 out = Config(0, 9);
  ch2_ClearMapDirectory(&d.d);
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&out, &d.d, nullptr));
  for (const Read& r : g_files.reads) EXPECT_EQ(CH2_READ_FILE, r.type);
}

TEST(ChartRecords, HeadersOutOfRangeLoadWithTheDefaultFields)
{
  struct Case {
    MapHeader h;
    SINT maxScale;
  };
  MapHeader wide = Header(-20038301);
  MapHeader resY64 = Header();
  resY64.resY = 64;
  MapHeader resY0 = Header();
  resY0.resY = 0;
  MapHeader huge = Header();
  huge.resX = 200000;  // x 16,384 does not fit 32 bits
  // Each case breaks one limit: the left edge, a zero resolution, and 200,000 * 16,384 =
  // 3,276,800,000, above the 32-bit maximum of 2,147,483,647. Loading still succeeds, so a caller
  // must not take success as proof of a usable scale range.
  const Case cases[] = {{wide, 0}, {resY0, 0}, {huge, 0}};
  for (const Case& k : cases) {
    Use({{CHART, Chart(1, {}, 1, k.h)}});
    Directory d(1);
    const CHARTCONFIG2 c = Config();
    ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&c, &d.d, nullptr));
    const MAPHEADER2& h = d.headers[0];
    EXPECT_EQ(k.maxScale, h.iMaxScale);
    EXPECT_EQ(6.0, h.fMaxField);
    EXPECT_EQ(-14.0, h.fMinField);
    EXPECT_EQ(6, h.sEnvLim.iMaxScale);
    EXPECT_EQ(14, h.sEnvLim.iMaxOvz);
  }
  Use({{CHART, Chart(1, {}, 1, resY64)}});
  Directory d(1);
  const CHARTCONFIG2 c = Config();
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&c, &d.d, nullptr));
  EXPECT_EQ(11, d.headers[0].iMaxScale);
  EXPECT_EQ(1048576, d.headers[0].slResolutionY);
  EXPECT_GT(d.headers[0].fMinField, 0.0);
  // Each scale step halves the field, so 11 steps divide it by 2^11 = 2048.
  EXPECT_DOUBLE_EQ(d.headers[0].fMaxField, d.headers[0].fMinField * 2048);
}

// Two map headers of a fuzzed chart: a resolution ratio of 56,026 to 16 stretches the span far
// off the northings, once past the 32-bit range (-6.6e9 m): both load with the failed field.
TEST(ChartRecords, ASpanEndingOffTheNorthingsLoadsWithTheFailedField)
{
  for (int32_t bottom : {-19396, -1919940}) {
    // The ratio is 56,026 / 16, about 3,501.6. With bottom -19,396 the span is -1,888,971 m, which
    // stretches to about -6.6e9; with -1,919,940 it is 11,573 m, about 40.5 million.
    MapHeader k = Header(20032731, bottom, -20015871, -1908367);
    k.resX = 56026, k.resY = 16;
    Use({{CHART, Chart(1, {}, 1, k)}});
    Directory d(1);
    const CHARTCONFIG2 c = Config();
    ASSERT_EQ(CH2_SUCCESS, ch2_LoadMapDirectory(&c, &d.d, nullptr)) << bottom;
    const MAPHEADER2& h = d.headers[0];
    EXPECT_EQ(9, h.iMaxScale) << bottom;
    // Zero is also what ch2_CalcField leaves on a latitude error. The scale of 9 sets this apart
    // from the default fields, which come with scale 0.
    EXPECT_EQ(0.0, h.fMaxField) << bottom;
    EXPECT_EQ(-14.0, h.fMinField) << bottom;
  }
}

TEST(ChartRecords, TheFieldOfANorthingSpan)
{
  // Non-zero at the start, to show that a failing call overwrites the result with 0.
  FLOAT f = 1.0;
  EXPECT_EQ(CH2_ERR_LATITUDE_RANGE, ch2_CalcField(0, 15433199, 0, 0, &f));
  EXPECT_EQ(0.0, f);
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcField(5000000, 5000000, 3, 0, &f));
  EXPECT_EQ(0.0, f);
  // a degree of latitude near the equator is 111,136 m on the vendor's ellipsoid
  int32_t x = 0, y = 0;
  DegreesToMetres(1.0, 0, &x, &y);
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcField(0, y, 0, 0, &f));
  EXPECT_NEAR(111136.2, f, 1.0);
  // The third argument halves the field once per step: 2 steps give 111,136.2 / 4 = 27,784 m.
  EXPECT_EQ(CH2_SUCCESS, ch2_CalcField(0, y, 2, 0, &f));
  EXPECT_NEAR(111136.2 / 4, f, 0.5);
}

TEST(ChartRecords, ThePortServicesDirectoryIsWalkedEntryByEntry)
{
  File f;
  f.Signature();
  f.Record(6, Cat({B32(0x1111), B32(0x2222)}));
  f.Link(0xFFFFFFFF);
  Use({{CHART, f.bytes}});
  BLUEPAGESCONTEXT2 p;
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadBluePagesDirectory(CHART, &p));
  UINT32 a = 0;
  // TRUE starts the walk at the first entry and FALSE moves on from the position kept in p. Past
  // the last entry the address becomes 0xFFFFFFFF.
  EXPECT_EQ(CH2_SUCCESS, ch2_GetBluePagesAddress(&p, &a, TRUE));
  EXPECT_EQ(0x1111u, a);
  EXPECT_EQ(CH2_SUCCESS, ch2_GetBluePagesAddress(&p, &a, FALSE));
  EXPECT_EQ(0x2222u, a);
  EXPECT_EQ(CH2_WARN_NO_MORE_PORT_BLOCKS, ch2_GetBluePagesAddress(&p, &a, FALSE));
  EXPECT_EQ(0xFFFFFFFFu, a);
  File none;
  none.Signature();
  none.Link(0xFFFFFFFF);
  Use({{CHART, none.bytes}});
  // p still holds the finished walk of the first chart. A load that finds no directory must
  // replace that state, so that no old address is handed out.
  EXPECT_EQ(CH2_WARN_NO_PORT_DIRECTORY, ch2_LoadBluePagesDirectory(CHART, &p));
  EXPECT_EQ(CH2_WARN_NO_PORT_DIRECTORY, ch2_GetBluePagesAddress(&p, &a, TRUE));
  EXPECT_EQ(0xFFFFFFFFu, a);
}

TEST(ChartRecords, AReadPastTheEndJumpsOut)
{
  Bytes chart = Chart(1);
  chart.resize(chart.size() - 30);  // the header cut short
  Use({{CHART, chart}});
  Directory d(1);
  const CHARTCONFIG2 c = Config();
  // The directory itself is intact, so the load gets as far as the header before the bytes run
  // out. This failure leaves by a jump and not by a status, so callers need a jump target in
  // place.
  EXPECT_TRUE(Jumps([&] { ch2_LoadMapDirectory(&c, &d.d, nullptr); }));
}

TEST(ChartRecords, UnregisteredReadsFindNoChart)
{
  ch2_SetReadCallbacks(nullptr);
  const CHARTCONFIG2 c = Config();
  SINT n = 5;
  EXPECT_EQ(CH2_WARN_CHART_ABSENT, ch2_GetMapDirectoryCount(&c, &n));
  EXPECT_EQ(0, n);
}

}  // namespace ch2_record_test
