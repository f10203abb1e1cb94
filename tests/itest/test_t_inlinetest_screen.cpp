// The test parameters kept by the settings-storage task: the older layouts converted into the
// current one.
#include <string.h>

#include <vector>

#include "itest_fixture.h"
#include "t_inlinetest_int.h"

using namespace itest_test;

namespace {
void Put32(SONAR_DATA_BLOCK& b, size_t at, U32 v) { memcpy(b.au8Data + at, &v, 4); }
void PutF(SONAR_DATA_BLOCK& b, size_t at, F32 v) { memcpy(b.au8Data + at, &v, 4); }
}  // namespace

TEST(InlineParameters, OlderLayoutsBecomeTheCurrentOne)
{
  // a V2 block: eight beams' arrays, the limits, GPS, auxiliary water temperature, bandwidth
  SONAR_DATA_BLOCK v2 = {};
  Put32(v2, 0, 3);
  for (U32 i = 0; i < 8; i++) {
    Put32(v2, 12 + 4 * i, 50 + i);         // frequency
    Put32(v2, 12 + 3 * 32 + 4 * i, 7 + i);  // minimum peak return (the fourth array)
  }
  const F32 limits[8] = {1.9f, 30.7f, 2, 35, 0, 60, 10.5f, 15.2f};
  for (int i = 0; i < 8; i++) PutF(v2, 396 + 4 * i, limits[i]);
  v2.au8Data[448] = 45, v2.au8Data[449] = 30, v2.au8Data[450] = 7;
  PutF(v2, 464, 3), PutF(v2, 468, 33);
  v2.au8Data[472] = 9;
  V3_TEST_PARAMETERS p;
  U_INLINETEST_vConvertTestParameters(&v2, &p);
  EXPECT_EQ(p.u32Version_X10, 30u);
  EXPECT_EQ(p.s16MinSpeed, 1);
  EXPECT_EQ(p.s16MaxSpeed, 30) << "floats truncated";
  EXPECT_EQ(p.s16MaxVoltage, 15);
  EXPECT_EQ(p.s16MinPaddleWheelTemp, 3);
  EXPECT_EQ(p.s16SatelliteNo, 7);
  EXPECT_EQ(p.s16MaxCNOvalue, 45);
  EXPECT_EQ(p.u8NumberMMC_Slots, 1);
  EXPECT_EQ(p.u8NumberSonarBeams, 3);
  const S16 receivers[8] = {0, 0, 2, 2, 2, 1, 1, 1};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(p.aBeamData[i].s16TransmitFrequency, 50 + i);
    EXPECT_EQ(p.aBeamData[i].s16MinSignalLevel, 7 + i);
    EXPECT_EQ(p.aBeamData[i].s16RecieverNumber, receivers[i]);
    EXPECT_EQ(p.aBeamData[i].s16Bandwidth, 9);
  }
  EXPECT_EQ(memcmp(v2.au8Data, &p, sizeof p), 0) << "the block holds the current layout";
  // converted once, a block reads back as it is
  V3_TEST_PARAMETERS again;
  U_INLINETEST_vConvertTestParameters(&v2, &again);
  EXPECT_EQ(memcmp(&again, &p, sizeof p), 0);

  // a V1 block (300 bytes or fewer in use): five beams, its limits at 252, no GPS values
  SONAR_DATA_BLOCK v1 = {};
  Put32(v1, 0, 2);
  for (U32 i = 0; i < 5; i++) Put32(v1, 12 + 4 * i, 200 + i);
  PutF(v1, 252, 1), PutF(v1, 256, 25), PutF(v1, 280, 14.9f);
  v1.au8Data[290] = 1;  // in the unit type: 291 bytes in use
  U_INLINETEST_vConvertTestParameters(&v1, &p);
  EXPECT_EQ(p.aBeamData[4].s16TransmitFrequency, 204);
  EXPECT_EQ(p.aBeamData[5].s16TransmitFrequency, 0);
  EXPECT_EQ(p.s16MaxSpeed, 25);
  EXPECT_EQ(p.s16MaxVoltage, 14);
  EXPECT_EQ(p.s16SatelliteNo, 0);
}
