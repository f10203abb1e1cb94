// The NMEA 2000 source lists and store as the gateway's datagrams fill them: the heartbeat and
// the liveness flags, which device is which instance, values with offsets and age, lost sources
// and their alarm mail, the "None" choice, full lists, blocks without an end, and the choice of
// the gateway GPS that feeds the position path, listed and chosen in the Ethernet task's GPS tab.
#include <math.h>

#include "nmea2k_fixture.h"
#include "nmea2k_menus.h"
#include "t_ethernet_sources.h"

namespace nmea2k_test {
namespace {

// A and B carry the same model and serial number and differ only in the second argument, the
// instance, so any test that tells them apart shows that engines are separated by instance. C
// differs in model and serial.
const std::string kEngineA = Block("ENG2000", 0, "1011020067");
const std::string kEngineB = Block("ENG2000", 1, "1011020067");
const std::string kEngineC = Block("ENG3000", 0, "1011020099");

// The datagram has DI_MAX where a reading has its data id, and ETHBCAST_HEARTBEAT as its type. The
// handler's result is passed on so that a case can assert that the heartbeat was accepted.
BOOLEAN Heartbeat()
{
  const std::vector<U8> d = Datagram(DI_MAX, ETHBCAST_HEARTBEAT, "GW\nheartbeat", D_UNSIGNED32);
  return T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
}

// Sums the lists of all kinds, so a source made in any of them shows. The counts include the
// "None" entries, so a caller compares the sum before and after instead of expecting zero.
U32 TotalSources()
{
  U32 n = 0;
  for (U32 k = 0; k < NMEA2K_SOURCE_KINDS; k++) n += NMEA2kSource_u32GetSourceCount(k);
  return n;
}

TEST_F(Nmea2k, TheHeartbeatMarksTheGatewayAndEachFlagTimesOutOnItsOwn)
{
  g_now = 50000000;  // far past whatever earlier cases stamped
  // Refreshing after the clock jump lets both flags run out, so the case starts from a known state
  // whatever ran before it.
  NMEA2kSource_bDataRefresh(0);
  ASSERT_FALSE(NMEA2kSource_bIsNMEA2kGatewayConnected());
  ASSERT_FALSE(NMEA2kSource_bIsSourceValid());
  const U32 before = TotalSources();
  ASSERT_TRUE(Heartbeat());
  EXPECT_TRUE(NMEA2kSource_bIsNMEA2kGatewayConnected());
  EXPECT_FALSE(NMEA2kSource_bIsSourceValid()) << "a heartbeat is no data";
  EXPECT_EQ(before, TotalSources()) << "the heartbeat made a source";

  ASSERT_TRUE(Send(DI_SPEED_THROUGH_WATER, 3.0f, Block("SPD2000", 0, "1")));
  EXPECT_TRUE(NMEA2kSource_bIsSourceValid());
  g_now += 4000;
  ASSERT_TRUE(Heartbeat());
  g_now += 1001;  // data 5001 ms old, heartbeat 1001 ms
  NMEA2kSource_bDataRefresh(0);
  EXPECT_FALSE(NMEA2kSource_bIsSourceValid());
  EXPECT_TRUE(NMEA2kSource_bIsNMEA2kGatewayConnected());
  // The heartbeat is now 1001 + 4000 = 5001 ms old, just past the limit that the data passed in
  // the step before.
  g_now += 4000;
  NMEA2kSource_bDataRefresh(0);
  EXPECT_FALSE(NMEA2kSource_bIsNMEA2kGatewayConnected());
}

// The first two engines heard take instances 1 and 2 by themselves. The third is listed and
// counted but feeds no reading until it is chosen. List index 0 is "None", so the engines sit at
// indexes 1, 2 and 3.
TEST_F(Nmea2k, TheFirstTwoEnginesAreInstancesOneAndTwoAndAThirdIsNone)
{
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 1000, kEngineA));
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 2000, kEngineB));
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 3000, kEngineC));
  EXPECT_EQ(3u, NMEA2kSource_u32GetEngineCount());
  EXPECT_EQ(1u, NMEA2kSource_u32GetSourceIndex(e_NMEA2kSourceEngine, 1));
  EXPECT_EQ(2u, NMEA2kSource_u32GetSourceIndex(e_NMEA2kSourceEngine, 2));
  EXPECT_FLOAT_EQ(1000, Read(DI_ENGINE0_RPM));
  EXPECT_FLOAT_EQ(2000, Read(DI_ENGINE1_RPM)) << "engine 2 through the second-instance id";
  // The gateway sends each engine's values under the ENGINE0 ids. The block decides the engine, so
  // B's pressure is read under the ENGINE1 id and engine 1's stays missing.
  ASSERT_TRUE(Send(DI_ENGINE0_OIL_PRESSURE, 310, kEngineB));
  EXPECT_FLOAT_EQ(310, Read(DI_ENGINE1_OIL_PRESSURE));
  EXPECT_TRUE(isnan(Read(DI_ENGINE0_OIL_PRESSURE))) << "engine 1 sent no oil pressure";

  // The user makes the third engine engine 2.
  ASSERT_TRUE(NMEA2kSource_bSetSelectedSource(e_NMEA2kSourceEngine, 2, 3));
  // 3100 differs from the 3000 that C sent before it was chosen, so the reading can only come from
  // the value sent after the choice.
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 3100, kEngineC));
  EXPECT_FLOAT_EQ(3100, Read(DI_ENGINE1_RPM));
  EXPECT_FLOAT_EQ(1000, Read(DI_ENGINE0_RPM));
}

TEST_F(Nmea2k, ADepthSounderSendingTwoInstancesIsOneSource)
{
  ASSERT_TRUE(Send(DI_DEPTH, 4.0f, Block("DEP2000", 0, "1011020061")));
  ASSERT_TRUE(Send(DI_DEPTH_BELOW_TRANSDUCER, 3.5f, Block("DEP2000", 1, "1011020061")));
  EXPECT_EQ(2u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceDepth)) << "\"None\" and the sounder";
  EXPECT_FLOAT_EQ(3.5f, Read(DI_DEPTH_BELOW_TRANSDUCER));
  // Engines keep their instances apart: the same two blocks are two engines.
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 10, Block("ENG2000", 0, "7")));
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 20, Block("ENG2000", 1, "7")));
  // The engine count leaves out "None", unlike NMEA2kSource_u32GetSourceCount, so two engines give
  // 2 here while one depth sounder gives 2 above.
  EXPECT_EQ(2u, NMEA2kSource_u32GetEngineCount());
}

// The offset is added first and the sum is then brought into the circle: 365 - 10 = 355, and 90 +
// 275 = 365 becomes 5. 720.5 needs two turns taken off, and -20 needs one added. 359.95 is stored
// as 0, so a heading just short of a full turn must not come out as 360.
TEST_F(Nmea2k, HeadingsAreStoredWithTheirOffsetWithinACircle)
{
  const struct {
    float sent, offset, stored;
  } cases[] = {
      {365.0f, -10.0f, 355.0f}, {359.95f, 0.0f, 0.0f}, {-20.0f, 0.0f, 340.0f}, {720.5f, 0.0f, 0.5f}, {90.0f, 275.0f, 5.0f},
  };
  float* offsets = GUI_pGetDataOffsetArray();
  for (const auto& c : cases) {
    offsets[DI_HEADING_TRUE] = c.offset;
    ASSERT_TRUE(Send(DI_HEADING_TRUE, c.sent, Block("VES2000", 0, "1011020064")));
    EXPECT_NEAR(c.stored, Read(DI_HEADING_TRUE), 1e-3) << c.sent << " with offset " << c.offset;
  }
  offsets[DI_HEADING_TRUE] = 0;
  // Offsets go only to the items that take them.
  offsets[DI_ENGINE0_RPM] = 100;
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 1500, kEngineA));
  EXPECT_FLOAT_EQ(1500, Read(DI_ENGINE0_RPM));
  offsets[DI_ENGINE0_RPM] = 0;
}

TEST_F(Nmea2k, AValueOverTenSecondsOldReadsMissing)
{
  ASSERT_TRUE(Send(DI_SEA_TEMPERATURE, 18.5f, Block("ENV2000", 0, "1011020063")));
  g_now += 10000;
  EXPECT_FLOAT_EQ(18.5f, Read(DI_SEA_TEMPERATURE));
  // The limit is inclusive: at exactly 10000 ms the value still reads, and one millisecond more
  // makes it missing.
  g_now += 1;
  BOOLEAN found = FALSE;
  DB_DATA_TYPE v = {};
  // Missing has two forms. A source that has gone quiet still returns TRUE with every bit of the
  // value set, while an item with no source returns FALSE. A caller that looks only at the result
  // would take the stale marker for a reading.
  found = DataMgr_bGetData(DI_SEA_TEMPERATURE, &v, nullptr);
  EXPECT_TRUE(found);
  EXPECT_EQ(0xFFFFFFFFu, v.RawData);
  EXPECT_FALSE(DataMgr_bGetData(DI_AIR_TEMPERATURE_OUTSIDE, &v, nullptr)) << "no air temperature source";
  EXPECT_EQ(0xFFFFFFFFu, v.RawData);
}

TEST_F(Nmea2k, ASilentSourceIsLostOnceAndItsReturnMailsOneClear)
{
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 1000, kEngineA));
  const U32 heard = g_now;
  EXPECT_FALSE(NMEA2kSource_bIsSourceLost(e_NMEA2kSourceEngine, 1, heard + 60000));
  // The first check of a newly heard source mails a clear, as engine 2 shows below, so the list is
  // emptied before the loss is tested.
  g_alarms.clear();
  g_now = heard + 60001;
  EXPECT_TRUE(NMEA2kSource_bIsSourceLost(e_NMEA2kSourceEngine, 1, g_now));
  EXPECT_FALSE(NMEA2kSource_bIsSourceLost(e_NMEA2kSourceEngine, 1, g_now + 1000)) << "lost reported twice";
  // The check reports a loss only by its result and mails no raise itself; raising the alarm is
  // left to the caller.
  EXPECT_TRUE(g_alarms.empty());

  g_now += 5000;
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 1100, kEngineA));
  // Only the first of these checks may mail the clear. The next two find the source already known
  // as present, so the count stays at 1.
  for (int i = 0; i < 3; i++) EXPECT_FALSE(NMEA2kSource_bIsSourceLost(e_NMEA2kSourceEngine, 1, g_now + 100 + i));
  ASSERT_EQ(1u, g_alarms.size());
  EXPECT_FALSE(g_alarms[0].raise);
  EXPECT_EQ(35u, g_alarms[0].priority) << "DATASOURCE_ALARM_ENGINE";

  // Engine 2's alarm has a number of its own.
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 1000, kEngineB));
  g_alarms.clear();
  EXPECT_FALSE(NMEA2kSource_bIsSourceLost(e_NMEA2kSourceEngine, 2, g_now + 100));
  ASSERT_EQ(1u, g_alarms.size());
  EXPECT_EQ(46u, g_alarms[0].priority) << "DATASOURCE_ALARM_ENGINE2";
}

TEST_F(Nmea2k, WithNoneChosenThereIsNoValueAndNothingIsLost)
{
  ASSERT_TRUE(Send(DI_SPEED_THROUGH_WATER, 5.0f, Block("SPD2000", 0, "1011020060")));
  // Index 0 is the "None" entry. The value sent next shows that new data from a listed device does
  // not undo this choice.
  ASSERT_TRUE(NMEA2kSource_bSetSelectedSource(e_NMEA2kSourceSpeed, 1, 0));
  ASSERT_TRUE(Send(DI_SPEED_THROUGH_WATER, 6.0f, Block("SPD2000", 0, "1011020060")));
  BOOLEAN found = TRUE;
  Read(DI_SPEED_THROUGH_WATER, &found);
  EXPECT_FALSE(found);
  for (U32 t : {1000u, 61000u, 600000u}) EXPECT_FALSE(NMEA2kSource_bIsSourceLost(e_NMEA2kSourceSpeed, 1, g_now + t));
  EXPECT_TRUE(g_alarms.empty());
  // A device whose block reads like "None" is a device of its own, never the "None" entry.
  ASSERT_TRUE(Send(DI_SPEED_THROUGH_WATER, 7.0f, g_acNMEA2kNoneSource));
  // "None", the SPD2000 and the device whose block copies the "None" text make three.
  EXPECT_EQ(3u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceSpeed));
}

TEST_F(Nmea2k, AListKeeps256EntriesAndDropsTheNextDevice)
{
  // "None" takes one of the 256 places, so serials 0 to 254 fit and the last 45 devices are
  // dropped. The result of Send is not asserted here.
  for (int i = 0; i < 300; i++) Send(DI_SPEED_THROUGH_WATER, 1.0f, Block("SPD2000", 0, std::to_string(i)));
  EXPECT_EQ(256u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceSpeed));
  EXPECT_FLOAT_EQ(1.0f, Read(DI_SPEED_THROUGH_WATER)) << "the first device still chosen";
}

// Blocks are 64 bytes with or without an end: text up to the first NUL within them.
TEST_F(Nmea2k, BlocksAreComparedWithinTheirSixtyFourBytes)
{
  // With no NUL, a comparison has to stop at byte 64 by itself. Sending the same block twice must
  // find the first entry again, which leaves "None" and one device.
  const std::string full(64, 'Q');  // no NUL at all
  ASSERT_TRUE(Send(DI_HUMIDITY_OUTSIDE, 0.5f, full));
  ASSERT_TRUE(Send(DI_HUMIDITY_OUTSIDE, 0.6f, full));
  EXPECT_EQ(2u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourceHumidity));
  EXPECT_FLOAT_EQ(0.6f, Read(DI_HUMIDITY_OUTSIDE));
  // Bytes after the first NUL do not tell devices apart.
  std::string a = "GW\nKVR,ENV2000\n5", b = a;
  // The NUL is added as a one-character std::string because a literal would end at it. a and b are
  // equal up to that point and differ only behind it.
  a += std::string(1, '\0') + "junk";
  b += std::string(1, '\0') + "other";
  ASSERT_TRUE(Send(DI_BAROMETRIC_PRESSURE, 1000, a));
  ASSERT_TRUE(Send(DI_BAROMETRIC_PRESSURE, 1001, b));
  EXPECT_EQ(2u, NMEA2kSource_u32GetSourceCount(e_NMEA2kSourcePressure));
  char blocks[NMEA2K_MAX_SOURCES][NMEA2K_SOURCE_INFO_LEN];
  ASSERT_EQ(2u, NMEA2kSource_u32GetSourceInfo(e_NMEA2kSourceHumidity, 1, blocks));
  // Row 0 is "None", so the device is in row 1. Its 64 bytes have no end, so they are compared by
  // length and not as a string.
  EXPECT_EQ(0, memcmp(blocks[1], full.data(), 64));
  char text[128];
  GUI_vSourceItemText(blocks[1], text, sizeof text);
  EXPECT_STREQ("", text) << "a block without a line break names no device";
}

TEST_F(Nmea2k, TheGatewayGpsIsChosenByAvailabilityAndSerial)
{
  const std::string gpsA = Block("GPS2000", 0, "2000"), gpsB = Block("GPS3000", 0, "1000");
  ASSERT_TRUE(Send(DI_POSITION_1, 10.0f, gpsA));
  EXPECT_EQ(1u, T_ETHBCAST_u32GPSCount()) << "announced to the Ethernet task, listed by it";
  // This index counts receivers from 0 with no "None" in front, unlike the source lists, so 0
  // means the first GPS.
  EXPECT_EQ(0u, T_ETHBCAST_u32SelectedGPS());
  EXPECT_TRUE(NMEA2kSource_bIsSelectedNMEA2kGPS(DI_POSITION_1, gpsA.c_str()));
  BOOLEAN found = FALSE;
  EXPECT_FLOAT_EQ(10.0f, Read(DI_POSITION_1, &found)) << "the first value of the new GPS is kept";
  EXPECT_TRUE(found);
  ASSERT_TRUE(Send(DI_POSITION_1, 10.5f, gpsA));
  ASSERT_TRUE(Send(DI_POSITION_2, -20.25f, gpsA));
  float lat = 0, lon = 0;
  ASSERT_TRUE(T_ETHBCAST_bFetctNMEA2kPosition(&lat, &lon));
  EXPECT_FLOAT_EQ(10.5f, lat);
  EXPECT_FLOAT_EQ(-20.25f, lon);

  ASSERT_TRUE(Send(DI_POSITION_1, 30.0f, gpsB));
  EXPECT_EQ(2u, T_ETHBCAST_u32GPSCount());
  EXPECT_EQ(0u, T_ETHBCAST_u32SelectedGPS()) << "the higher serial stays chosen";
  // A silent more than 5 s: the next position from anyone finds it gone.
  g_now += 5001;
  ASSERT_TRUE(Send(DI_POSITION_1, 31.0f, gpsB));
  EXPECT_EQ(1u, T_ETHBCAST_u32SelectedGPS());
  // Latitude and longitude arrive as separate datagrams, so both are sent again after the switch.
  // The fetched pair must then be B's, with nothing left of A's 10.5 and -20.25.
  ASSERT_TRUE(Send(DI_POSITION_1, 31.5f, gpsB));
  ASSERT_TRUE(Send(DI_POSITION_2, 40.75f, gpsB));
  ASSERT_TRUE(T_ETHBCAST_bFetctNMEA2kPosition(&lat, &lon));
  EXPECT_FLOAT_EQ(31.5f, lat);
  EXPECT_FLOAT_EQ(40.75f, lon);
}

// The serials run from 100 to 110. The eleventh receiver has the highest but finds the table full,
// so the choice stays with serial 109 at index 9.
TEST_F(Nmea2k, TheGpsTableKeepsTenReceivers)
{
  for (int i = 0; i < 11; i++) ASSERT_TRUE(Send(DI_POSITION_1, 1.0f, Block("GPS2000", i, std::to_string(100 + i))));
  EXPECT_EQ(10u, T_ETHBCAST_u32GPSCount());
  EXPECT_EQ(9u, T_ETHBCAST_u32SelectedGPS()) << "the highest serial of the ten";
}

TEST_F(Nmea2k, NoPositionWithoutAGatewayGps)
{
  float lat = 0, lon = 0;
  // The result has to be checked, since 0, 0 is also a real position.
  EXPECT_FALSE(T_ETHBCAST_bFetctNMEA2kPosition(&lat, &lon));
}

TEST_F(Nmea2k, AGatewayGpsIsListedInTheEthernetTasksGpsTabAndChosenThere)
{
  T_ETHERNET_vEmptyLists();
  const std::string gpsA = Block("GPS2000", 0, "2000"), gpsB = Block("GPS3000", 0, "1000");
  ASSERT_TRUE(Send(DI_POSITION_1, 10.0f, gpsA));
  ASSERT_TRUE(Send(DI_POSITION_1, 30.0f, gpsB));
  NETSOURCE_ITEM* listedB = nullptr;
  int listed = 0;
  // The GPS tab can hold receivers of other models, so only the NMEA 2000 entries are counted. The
  // block, not the name, identifies B's entry.
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(NETSRC_GPS_TAB); e; e = e->pNextItem)
    if (e->eModel == NETSRC_MODEL_NMEA2K) {
      listed++;
      if (NMEA2kSource_bSameBlock(e->nmea2kSourceInfo, gpsB.c_str())) listedB = (NETSOURCE_ITEM*)e;
    }
  EXPECT_EQ(2, listed);
  ASSERT_NE(nullptr, listedB);
  EXPECT_STREQ("1000", listedB->sourceName) << "named by its serial number";
  EXPECT_TRUE(NMEA2kSource_bIsSelectedNMEA2kGPS(DI_POSITION_1, gpsA.c_str())) << "the higher serial first";
  // The user chooses the other one in the Ethernet task's GPS tab.
  EXPECT_TRUE(T_ETHERNET_bSelectNetSource(NETSRC_GPS_TAB, listedB, TRUE));
  // The user's choice outranks the serial order: B has the lower serial yet becomes the selected
  // GPS, and A stops being it.
  EXPECT_TRUE(NMEA2kSource_bIsSelectedNMEA2kGPS(DI_POSITION_1, gpsB.c_str()));
  EXPECT_FALSE(NMEA2kSource_bIsSelectedNMEA2kGPS(DI_POSITION_1, gpsA.c_str()));
  // The lists are emptied at both ends of the case so that its entries do not reach other cases.
  T_ETHERNET_vEmptyLists();
}

}  // namespace
}  // namespace nmea2k_test
