// The tide station reader takes stations from their block's records; the moon-phase predictor
// takes its table. Neither predicts yet.
#include "TavTideStationReader.h"

#include "TavBlock.h"
#include "TavException.h"
#include "TavMoonPhasePredictor.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// A station record of stored size n whose name index is `name`, as the test-chart writer makes it.
QByteArray Station(Int32 n, UInt32 name)
{
  return Q(GenTavChart::TideStationRecord(n, name, 59.5));
}

QSharedPointer<TavBlock> Block(const QByteArray& data, TavBlockId id = TavBlockId_TideStations)
{
  return QSharedPointer<TavBlock>(new TavBlock(data, id, TavBlockFlags_None, 0));
}

}  // namespace

TEST(TavTideStationReader, StationsFromTheirRecords)
{
  auto reader = TavTideStationReader::Create();
  EXPECT_TRUE(reader->CheckBlockId(TavBlockId_TideStations));
  EXPECT_FALSE(reader->CheckBlockId(TavBlockId_MoonPhaseTable));
  EXPECT_TRUE(reader->ProcessBlock(Block(Station(64, 1) + Station(72, 2) + Station(60, 3)), 0, {}));
  EXPECT_TRUE(reader->ProcessBlock(Block(Station(64, 4)), 0, {}));
  ASSERT_EQ(reader->Count(), 4);
  EXPECT_EQ(reader->ReadTideStation(1)->Record().NameStrIndex, 2u);
  EXPECT_DOUBLE_EQ(reader->ReadTideStation(0)->Record().Latitude, 59.5);
  EXPECT_FALSE(reader->ReadTideStation(0)->Record().HasSunEvents());
  EXPECT_EQ(reader->ReadTideStation(3, TavDateTime(0), TavTimeSpan(0), TavTimeSpan(0))->Record().NameStrIndex, 4u);
  ExpectThrow<TavTideCurrentException>([&] { reader->ReadTideStation(4); }, "Station index out of range.");
  ExpectThrow<TavTideCurrentException>([&] { reader->ReadTideStation(-1); }, "Station index out of range.");
}

TEST(TavTideStationReader, BadSizesEndTheBlocksStations)
{
  struct Case {
    const char* name;
    QByteArray data;
    int count;
  };
  const Case cases[] = {
      {"zero size", Station(64, 1) + Station(0, 2) + Station(64, 3), 1},
      {"negative size", Station(-1, 1) + Station(64, 2), 0},
      {"past the block", Station(64, 1) + Station(64, 2).left(40), 1},
      {"size past the block", Station(64, 1) + Station(200, 2).left(100), 1},
      {"three bytes", QByteArray(3, 'a'), 0},
      {"empty", QByteArray(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reader = TavTideStationReader::Create();
    EXPECT_TRUE(reader->ProcessBlock(Block(c.data), 0, {}));
    EXPECT_EQ(reader->Count(), c.count);
  }
}

TEST(TavMoonPhasePredictor, TakesTheTableAndGoesOn)
{
  auto predictor = TavMoonPhasePredictor::Create();
  EXPECT_TRUE(predictor->CheckBlockId(TavBlockId_MoonPhaseTable));
  EXPECT_FALSE(predictor->CheckBlockId(TavBlockId_TideStations));
  EXPECT_TRUE(predictor->ProcessBlock(Block("phases", TavBlockId_MoonPhaseTable), 0, {}));
  EXPECT_EQ(predictor->Table(), QByteArray("phases"));
}
