// The live-mapping task: what a sample takes and drops, the ice marks, the save location and
// its free space, the internal limit, simulation, the defaults on reset, no GPS, the mailbox
// key, and the warnings' layer and answers.
#include <math.h>
#include <unistd.h>

#include <chrono>

#include "dpl_task_fixture.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "t_startup.h"

using namespace dpl_test;

namespace {

// Feeds the live-mapping task with item notifications and counted timer ticks, and reads the
// outcome from the log counter, the stored bytes, the database and the shown message. The usual
// path is sensors, switch, ticks: the tick inside RecordOn takes up the trigger, and the tenth
// tick after it takes a sample. The task's state and the GPS flag are shared by the tests, so the
// fixture puts them back around each one that uses it. The save-location tests clear a shown
// message before the next step, so that a check cannot see a stale one.
constexpr double kStep = 10 * kDegPerM;  // 10 m of latitude

class TaskSample : public LiveTask {};

TEST_F(TaskSample, DepthAndBottomValuesAtTheirLimits)
{
  // The bounds lie between 408.9 and 409 for the depth and between 3276 and 3276.1 for the
  // hardness. A depth out of range drops the sounding, while a bad bottom value is stored as -1
  // and the sounding stays: 12.5 with 3276.1 and -0.5 gives 12.5, -1, -1.
  struct Case {
    float depth, hard, weed;
    bool logged;
    float hardLogged, weedLogged;
  } cases[] = {
      {409.0f, 10.0f, 1.0f, false, 0, 0}, {0.0f, 10.0f, 1.0f, false, 0, 0},     {-1.0f, 10.0f, 1.0f, false, 0, 0},
      {408.9f, 3276.0f, 0.0f, true, 3276.0f, 0.0f}, {12.5f, 3276.1f, -0.5f, true, -1.0f, -1.0f},
  };
  RecordOn();
  double lat = kLat;
  for (const Case& c : cases) {
    // Moves on 10 m even after a refused case, because a sample at the old place would be dropped
    // and hide the reason under test.
    lat += kStep;
    Sensors(lat, kLon, c.depth, c.hard, c.weed);
    const S32 before = Logged();
    Ticks(10);
    ASSERT_EQ(Logged(), before + (c.logged ? 1 : 0)) << c.depth;
    // The refused cases come first, so the log holds no record yet that could be compared.
    if (!c.logged) continue;
    const std::vector<Sounding> r = Records(ReadBytes(Internal() + "/actvelog.dqu"));
    ASSERT_FALSE(r.empty());
    EXPECT_FLOAT_EQ(r.back().dpt, c.depth);
    EXPECT_FLOAT_EQ(r.back().hard, c.hardLogged) << c.hard;
    EXPECT_FLOAT_EQ(r.back().weed, c.weedLogged) << c.weed;
    // The position passes through a float item, so the expected value is the latitude rounded to
    // float.
    EXPECT_NEAR(r.back().lat, (float)lat, 1e-6);
  }
}

TEST_F(TaskSample, OneSampleASecondAndNoneAtTheSamePlace)
{
  RecordOn();
  Sensors(kLat, kLon, 8.0f);
  Ticks(9);
  EXPECT_EQ(Logged(), 0) << "the tenth tick samples";
  Ticks(1);
  EXPECT_EQ(Logged(), 1);
  Ticks(30);
  EXPECT_EQ(Logged(), 1) << "the boat did not move";
  // A degree of longitude shrinks with the cosine of the latitude, so the step is divided by it;
  // at 60 degrees it would double.
  Sensors(kLat, kLon + 0.2 * kDegPerM / cos(kLat * M_PI / 180), 8.0f);  // 0.2 m east: within a quarter metre
  Ticks(10);
  EXPECT_EQ(Logged(), 1);
  Sensors(kLat + kStep, kLon, 8.0f);
  Ticks(10);
  EXPECT_EQ(Logged(), 2);
  // a missing depth item, or a position that is not a number, logs nothing
  Sensors(kLat + 2 * kStep, kLon, 8.0f);
  // The position is new here, so the missing depth is what holds the sample back.
  H_DATABASE_vDeleteEntry(FCC("IDEP"));
  Ticks(10);
  EXPECT_EQ(Logged(), 2);
  Sensors(kLat + 2 * kStep, kLon, 8.0f);
  // Set after Sensors, which puts the depth back and would overwrite the latitude.
  SetF("ILTD", NAN);
  Ticks(10);
  EXPECT_EQ(Logged(), 2);
}

TEST_F(TaskSample, NoGpsNoSampleAndNoWarning)
{
  // The callback reads this flag when it is called, so a test can lose and find the GPS midway.
  Gps() = false;
  RecordOn();
  Sensors(kLat, kLon, 8.0f);
  Ticks(30);
  EXPECT_EQ(Logged(), 0);
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
  Gps() = true;
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_CARD_LOCKED);
}

TEST_F(TaskSample, IceMarksTakeOneSampleTwoTicksLater)
{
  Sensors(kLat, kLon, 5.0f);
  T_DEPTHORA_LIVE_vIceModeRecord();  // opens the log
  // The first mark is given three ticks, one more than a mark needs once recording has started.
  Ticks(3);
  ASSERT_TRUE(T_DEPTHORA_LIVE_bIsIceModeRecording());
  EXPECT_EQ(Logged(), 1);
  EXPECT_FALSE(s_bDepthoraOn.load()) << "an ice mark records without the switch";
  // once started: two ticks after the mark, at a new place
  Sensors(kLat + kStep, kLon, 5.5f);
  T_DEPTHORA_LIVE_vIceModeRecord();
  Ticks(1);
  EXPECT_EQ(Logged(), 1);
  Ticks(1);
  EXPECT_EQ(Logged(), 2);
  Ticks(30);
  EXPECT_EQ(Logged(), 2) << "one sample a mark";
  // at the same place the sample waits, tried once a second, until the boat moves
  T_DEPTHORA_LIVE_vIceModeRecord();
  // Two ticks to the first try and two seconds of retries; the ten ticks after the move hold the
  // next try.
  Ticks(22);
  EXPECT_EQ(Logged(), 2);
  EXPECT_TRUE(s_bDepthoraOnIceSample.load());
  Sensors(kLat + 2 * kStep, kLon, 6.0f);
  Ticks(10);
  EXPECT_EQ(Logged(), 3);
  EXPECT_FALSE(s_bDepthoraOnIceSample.load());
}

class TaskSaveLocation : public LiveTask {
 protected:
  // Writes the card's capacity file, with the free kilobytes as its second number. Called again
  // later, it changes the free space of a card already in use.
  static void Capacity(int slot, unsigned freeKB)
  {
    // Both iterators must come from one living string, hence a named one inside a lambda that is
    // called at once.
    WriteBytes(CardDir(slot) + "/.capacity", [&] {
      const std::string s = "100000 " + std::to_string(freeKB) + "\n";
      return Bytes(s.begin(), s.end());
    }());
  }
};

TEST_F(TaskSaveLocation, ACardNeedsTenThousandKilobytesAndTakesTheInternalLogs)
{
  InsertCard(0);
  Sensors(kLat, kLon, 7.0f);
  RecordOn();
  Ticks(10);
  Notify("CDPL", 0);  // one dated log on internal storage
  const std::map<std::string, Bytes> internal = Snapshot(Internal());
  ASSERT_FALSE(internal.empty());
  // One kilobyte below the limit is refused, and exactly 10000 is accepted further down.
  Capacity(0, 9999);
  Notify("SACS", 0);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_OVERWRITE_CONFIRM);
  EXPECT_EQ(U_DATAFILEMNG_s32GetCurrentDeviceNum(), -1) << "the slot is refused";
  EXPECT_FALSE(Exists(CardData(0)));
  T_DEPTHORA_LIVE_vRemoveMessage();
  Capacity(0, 10000);
  Notify("SACS", 0);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_SAVE_LOCATION_CHANGE);
  EXPECT_EQ(U_DATAFILEMNG_s32GetCurrentDeviceNum(), 0);
  // Not const, because the loop looks names up with []: a file that did not arrive reads as empty
  // bytes and fails the comparison.
  std::map<std::string, Bytes> moved = Snapshot(CardData(0));
  for (const auto& [name, bytes] : internal) {
    if (name != "index.dqi") {
      EXPECT_EQ(moved[name], bytes) << name;
    }
  }
  // back to internal: nothing is shown
  T_DEPTHORA_LIVE_vRemoveMessage();
  Notify("SACS", 2);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
  EXPECT_EQ(U_DATAFILEMNG_s32GetCurrentDeviceNum(), -1);
}

TEST_F(TaskSaveLocation, AFullCardStopsRecording)
{
  InsertCard(0);
  Capacity(0, 20000);
  Notify("SACS", 0);
  T_DEPTHORA_LIVE_vRemoveMessage();
  RecordOn();
  EXPECT_TRUE(s_bDepthoraOn.load());
  // The space runs out while recording, so the refusal must come from the ticks and not from
  // choosing the slot.
  Capacity(0, 9000);
  Sensors(kLat, kLon, 7.0f);
  Ticks(10);
  EXPECT_FALSE(s_bDepthoraOn.load());
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_OVERWRITE_CONFIRM);
  // Starts as the opposite of what is expected, so a fetch that stores nothing fails the check.
  BOOLEAN on = TRUE;
  H_DATABASE_bFetchBoolean(FCC("CDPL"), &on, nullptr, nullptr);
  EXPECT_FALSE(on);
  // switching on again is refused at once
  Notify("CDPL", 1);
  EXPECT_FALSE(s_bDepthoraOn.load());
}

TEST_F(TaskSaveLocation, ALockedCardRefusesTheLog)
{
  InsertCard(0, true);
  // Ample space, so that the lock is what refuses the log.
  Capacity(0, 20000);
  Notify("SACS", 0);
  T_DEPTHORA_LIVE_vRemoveMessage();
  // No tick follows: the refusal comes within the notification itself.
  Notify("CDPL", 1);
  EXPECT_FALSE(s_bDepthoraOn.load());
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_CARD_LOCKED);
}

TEST_F(TaskSaveLocation, TheInternalLimitIs28800Seconds)
{
  DataFileMng.s32AddDataSize = 20 * 28800;  // 28801 s with the one second the store adds
  Notify("CDPL", 1);
  EXPECT_FALSE(s_bDepthoraOn.load());
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_INTERNAL_LIMIT_REACHED);
  T_DEPTHORA_LIVE_vRemoveMessage();
  // 28799 s and the added second make 28800, which is still allowed: the limit itself may be
  // reached but not passed.
  DataFileMng.s32AddDataSize = 20 * 28799;
  Notify("CDPL", 1);
  EXPECT_TRUE(s_bDepthoraOn.load());
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
}

TEST_F(TaskSaveLocation, InSimulationTheSaveLocationIsIgnored)
{
  InsertCard(0);
  Capacity(0, 20000);
  Notify("CCST", STATE_SIMULATION);
  EXPECT_TRUE(U_DATAFILEMNG_bGetSimulationMode());
  // Read after simulation is on, so the check compares the device before and after the
  // save-location item alone.
  const S32 device = U_DATAFILEMNG_s32GetCurrentDeviceNum();
  T_DEPTHORA_LIVE_vHandleNewData(FCC("SACS"), 0, TRUE);
  EXPECT_EQ(U_DATAFILEMNG_s32GetCurrentDeviceNum(), device);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
  EXPECT_FALSE(Exists(CardData(0)));
}

TEST_F(TaskSample, SimulationFeedsTheSensorsFromTheTrack)
{
  Notify("CCST", STATE_SIMULATION);
  T_DEPTHORA_LIVE_vSetDPLSimulationPosition(kLat, kLon);
  RecordOn();
  // Each pass puts one track point into the sensor items, and its ten ticks then give one chance
  // to sample it.
  for (int s = 0; s < 3; s++) {
    T_DEPTHORA_LIVE_vHandleSimDataTimer();
    Ticks(10);
  }
  float lat = 0, depth = 0;
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, nullptr, nullptr));
  EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("SBAO"), &depth, nullptr, nullptr));
  // 0.05 degrees is about 5.5 km, so this shows just that the track lies around the set position.
  EXPECT_NEAR(lat, kLat, 0.05);
  EXPECT_GT(depth, 0.0f);
  EXPECT_GE(Logged(), 2);
  EXPECT_TRUE(List(Internal()).empty() || !Exists(Internal() + "/actvelog.dqu")) << "nothing written in simulation";
}

TEST_F(TaskSample, ResetPutsTheDefaultsBack)
{
  Notify("CDPL", 1);
  H_DATABASE_bUpdateValueU32(FCC("SACP"), 2, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CACD"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CALL"), TRUE, P_NORMAL);
  T_DEPTHORA_LIVE_vSetDefaultSettings(TRUE);
  // Each variable starts at a value other than the expected default, so a fetch that stores
  // nothing is noticed.
  U32 rec = 1, loc = 0, cacd = 1, call = 1;
  H_DATABASE_bFetchU32(FCC("CDPL"), &rec, nullptr, nullptr);
  H_DATABASE_bFetchU32(FCC("SACP"), &loc, nullptr, nullptr);
  H_DATABASE_bFetchU32(FCC("CACD"), &cacd, nullptr, nullptr);
  H_DATABASE_bFetchU32(FCC("CALL"), &call, nullptr, nullptr);
  EXPECT_EQ(rec, 0u);
  EXPECT_EQ(loc, 1u);
  EXPECT_EQ(cacd, 0u);
  EXPECT_EQ(call, 0u);
}

TEST_F(TaskSample, UnknownItemsChangeNothing)
{
  const LiveMapper_Struct before = LiveMapper;
  Notify("ZZZZ", 7);
  Notify("SACS", 9);  // no such location: only the copy changes
  EXPECT_EQ(memcmp(&before, &LiveMapper, sizeof before), 0);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
}

// Uses no fixture, since the child process sets up its own service layer and database.
TEST(TaskStartUp, AStrongerTDPLIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The item is taken at the highest priority before the task's main function tries to register
  // it, which must end the process with code 10. A death test matches its text against the error
  // stream, so dup2 sends standard output there too.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        lsvc_test::InitServiceLayer();
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TDPL"), 99, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_DEPTHORA_LIVE_vMain();
      },
      ::testing::ExitedWithCode(10), "Somebody else registered the Depthora Live Mailbox");
}

class Warnings : public LiveTask {};

TEST_F(Warnings, AnswersOfTheBoxes)
{
  // "Yes" to the internal limit empties the internal store and records afresh
  Sensors(kLat, kLon, 7.0f);
  RecordOn();
  Ticks(10);
  Notify("CDPL", 0);
  ASSERT_FALSE(List(Internal()).empty());
  T_DEPTHORA_LIVE_vAddMessage(DPL_INTERNAL_LIMIT_REACHED);
  // The answer takes the box away at once, but the deletion waits for the task's next tick.
  T_DEPTHORA_LIVE_vDeleteFull();
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
  Ticks(1);  // the task takes the request up
  // Recording has restarted by now, so other files may be there; just the dated logs must be gone.
  for (const std::string& n : List(Internal())) EXPECT_FALSE(U_DQFORMAT_bIsDatedLogName(n.c_str())) << n;
  BOOLEAN on = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CDPL"), &on, nullptr, nullptr);
  EXPECT_TRUE(on) << "recording restarts";
  // "No" leaves it off
  T_DEPTHORA_LIVE_vAddMessage(DPL_INTERNAL_LIMIT_REACHED);
  T_DEPTHORA_LIVE_vDeleteCancel();
  H_DATABASE_bFetchBoolean(FCC("CDPL"), &on, nullptr, nullptr);
  EXPECT_FALSE(on);
  T_DEPTHORA_LIVE_vAddMessage(DPL_OVERWRITE_CONFIRM);
  // The switch is off after the last answer and is turned on again, so that the pause has
  // something to change.
  H_DATABASE_bUpdateValueBoolean(FCC("CDPL"), TRUE, P_NORMAL);
  T_DEPTHORA_LIVE_vPause();
  H_DATABASE_bFetchBoolean(FCC("CDPL"), &on, nullptr, nullptr);
  EXPECT_FALSE(on);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
}

TEST_F(Warnings, ATimedWarningRaisedTwiceStaysFiveSecondsAfterTheSecond)
{
  using Clock = std::chrono::steady_clock;
  L_SEMA_SetPending(SEMA_TIMER_DPL_MSG);
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_REMOVED);
  Ticks(1);  // the task (re)starts the timer
  // These two seconds separate a restarted timer from one left running: without a restart it would
  // end about 3 s after the second warning, not 5.
  EXPECT_NE(L_SEMA_WaitTicks(SEMA_TIMER_DPL_MSG, 2000), 0) << "not within 2 s";
  // Taken before the warning is raised, so the measured time cannot come out shorter than the
  // timer's own.
  const auto second = Clock::now();
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_REMOVED);
  Ticks(1);
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_DPL_MSG, 20000), 0);
  EXPECT_GE(Clock::now() - second, std::chrono::milliseconds(4900)) << "5 s after the second";
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_CARD_REMOVED) << "the task removes it on the signal";
  T_DEPTHORA_LIVE_vRemoveMessage();
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
}

TEST_F(Warnings, ANewWarningReplacesTheShownOne)
{
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_REMOVED);
  T_DEPTHORA_LIVE_vAddMessage(DPL_CARD_LOCKED);
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_CARD_LOCKED);
  T_DEPTHORA_LIVE_vAddMessage(99);  // no such warning
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), DPL_CARD_LOCKED);
  // One removal leaves nothing shown: the replaced warning was not queued and does not come back.
  T_DEPTHORA_LIVE_vRemoveMessage();
  EXPECT_EQ(T_DEPTHORA_LIVE_eShownMessage(), NO_MESSAGE);
}

}  // namespace
