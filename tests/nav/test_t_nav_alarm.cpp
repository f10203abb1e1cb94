// Navigation alarms and notes as the alarm task receives them: the set and clear mail at the
// mailbox under 'TALR', step by step through the navigation task's updates.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "nav_fixture.h"
#include "chart_metres.h"
#include "t_nav_alarm.h"
#include "t_nmea_ais.h"
#include "u_alarm.h"

using namespace nav_test;

namespace {

// A copy of one alarm mail that outlives the message. Mail that is neither a set nor a clear keeps
// priority -1, and a clear fills only cmd and priority.
struct Mail {
  CMD_ID cmd;
  S32 priority;
  std::string text;
  const TONE_BURST* initial;
  // What the alarm runs when it is dismissed; the tests call it to play the user's dismissal.
  ALARM_FUNCTION cancel;
};

// Empties the alarm mailbox and returns its mail in order of arrival, so each call shows just what
// was sent since the last one. A call whose result is dropped serves to discard old mail.
std::vector<Mail> Take()
{
  std::vector<Mail> out;
  for (RTXCMSG* m = L_MBOX_Receive(M_ALARM); m; m = L_MBOX_Receive(M_ALARM)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
    Mail x = {g->Cmd, -1, "", nullptr, nullptr};
    if (g->Cmd == CMD_ID_SET_ALARM) {
      const ALARM_SET_MESSAGE* s = (const ALARM_SET_MESSAGE*)g;
      x.priority = s->Priority;
      x.text = s->pMessageString ? s->pMessageString : "";
      x.initial = s->pInitialCustomTone;
      x.cancel = s->pFunctionAlarmCancel;
    } else if (g->Cmd == CMD_ID_CLEAR_ALARM) {
      x.priority = ((const ALARM_CLEAR_MESSAGE*)g)->Priority;
    }
    out.push_back(x);
    // The text is already copied, but initial stays a plain pointer that the tests read after this
    // free, so the tone has to live outside the message.
    H_MEMORY_vFree(g);
  }
  return out;
}

int Count(const std::vector<Mail>& v, CMD_ID cmd, S32 priority)
{
  int n = 0;
  for (const Mail& m : v) n += m.cmd == cmd && m.priority == priority;
  return n;
}

int g_arrivalCalls;
NAV_ARRIVAL_COMPLETE_FN g_complete;
// Stands in for the arrival handler. It keeps the completion function instead of calling it, so
// the arrival alarm stays active until a test calls g_complete.
void Arrival(NAV_ARRIVAL_COMPLETE_FN pfn)
{
  g_arrivalCalls++;
  g_complete = pfn;
}

class NavAlarms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    // Emptying comes before 'TALR' is set, since that entry tells the alarm code which mailbox to
    // mail; with it gone, nothing is sent.
    EmptyDatabase();
    T_NAV_ALARM_vInit();
    SetU32("TALR", M_ALARM);
    Take();
    g_arrivalCalls = 0;
    g_complete = nullptr;
  }
  void TearDown() override { Take(); }
};

TEST_F(NavAlarms, OffCourseRaisedOnceClearedOnceAndDismissal)
{
  // The condition holds for five updates, yet one set mail is expected: the alarm is sent on the
  // change, not on each update.
  for (int i = 0; i < 5; i++) T_NAV_vUpdateAlarms(TRUE, FALSE, FALSE, FALSE, nullptr);
  std::vector<Mail> m = Take();
  ASSERT_EQ(1u, m.size());
  EXPECT_EQ(CMD_ID_SET_ALARM, m[0].cmd);
  EXPECT_EQ(27, m[0].priority);
  EXPECT_EQ("Off Course Alarm", m[0].text);
  ASSERT_NE(nullptr, m[0].initial);
  EXPECT_EQ(2u, m[0].initial->u32NumPulses);
  EXPECT_EQ(150u, m[0].initial->tone[0].ticksToneDuration);
  EXPECT_EQ(50u, m[0].initial->tone[0].ticksSpaceDuration);
  EXPECT_EQ(400u, m[0].initial->tone[1].ticksToneDuration);
  EXPECT_EQ(3600.0f, m[0].initial->tone[1].sFreq.fHigh);
  T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, FALSE, nullptr);
  m = Take();
  ASSERT_EQ(1u, m.size());
  EXPECT_EQ(CMD_ID_CLEAR_ALARM, m[0].cmd);
  EXPECT_EQ(27, m[0].priority);

  // dismissed while active: nothing more, no clear; raised again when it returns
  T_NAV_vUpdateAlarms(TRUE, FALSE, FALSE, FALSE, nullptr);
  m = Take();
  ASSERT_EQ(1u, m.size());
  // Dismissal silences the alarm while the condition lasts. The later FALSE update sends no clear,
  // as there is nothing left to clear, but it arms the alarm again for the next TRUE.
  m[0].cancel();
  T_NAV_vUpdateAlarms(TRUE, FALSE, FALSE, FALSE, nullptr);
  T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, FALSE, nullptr);
  EXPECT_TRUE(Take().empty());
  T_NAV_vUpdateAlarms(TRUE, FALSE, FALSE, FALSE, nullptr);
  EXPECT_EQ(1, Count(Take(), CMD_ID_SET_ALARM, NAV_OFF_COURSE_ALARM));

  // the drift alarm follows the same rule with its own slot
  T_NAV_vUpdateAlarms(TRUE, TRUE, FALSE, FALSE, nullptr);
  m = Take();
  // Off course is still TRUE and already raised, so the drift alarm's mail is the only new one.
  ASSERT_EQ(1u, m.size());
  EXPECT_EQ("Drift Alarm", m[0].text);
  EXPECT_EQ(NAV_DRIFT_ALARM, m[0].priority);
}

TEST_F(NavAlarms, PastWaypointAndArrival)
{
  // Both conditions are TRUE but one mail comes: the past-waypoint alarm goes first and the
  // arrival alarm waits.
  T_NAV_vUpdateAlarms(FALSE, FALSE, TRUE, TRUE, Arrival);
  std::vector<Mail> m = Take();
  ASSERT_EQ(1u, m.size());
  EXPECT_EQ("Past Waypoint", m[0].text);
  EXPECT_EQ(NAV_PAST_WAYPOINT_ALARM, m[0].priority);
  T_NAV_vPastWaypointAlarmCancelledComplete();

  // not dismissed: the clear and the one call come at the fifth update after it
  T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, TRUE, Arrival);
  EXPECT_EQ(1, Count(Take(), CMD_ID_SET_ALARM, NAV_ARRIVAL_ALARM));
  // The condition stays TRUE throughout. Updates 1 to 4 send nothing, update 5 brings the clear
  // and the handler call, and 6 and 7 show that neither is repeated.
  for (int i = 1; i <= 7; i++) {
    T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, TRUE, Arrival);
    m = Take();
    EXPECT_EQ(i == 5 ? 1 : 0, Count(m, CMD_ID_CLEAR_ALARM, NAV_ARRIVAL_ALARM)) << "update " << i;
    EXPECT_EQ(0, Count(m, CMD_ID_SET_ALARM, NAV_ARRIVAL_ALARM)) << "still active until completed";
    EXPECT_EQ(i >= 5 ? 1 : 0, g_arrivalCalls) << "update " << i;
  }
  EXPECT_EQ(T_NAV_vArrivalAlarmCancelledComplete, g_complete);
  // Completion frees the alarm, so the next update raises it anew although the condition never
  // went FALSE.
  g_complete();

  // dismissed at once: the call comes from the dismissal, nothing at the end tick
  T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, TRUE, Arrival);
  m = Take();
  ASSERT_EQ(1u, m.size());
  m[0].cancel();
  EXPECT_EQ(2, g_arrivalCalls);
  // Seven updates run past the fifth, where an undismissed alarm would send its clear and call the
  // handler again.
  for (int i = 0; i < 7; i++) T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, TRUE, Arrival);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(2, g_arrivalCalls);
}

TEST_F(NavAlarms, AutopilotNearingTheEnd)
{
  // Take() comes before the pass's T_NAV_vUpdateAlarms, so pass i has seen i - 1 of those updates;
  // pass 6 is the first with five behind it. Unlike the arrival alarm's single clear, one is
  // expected in each pass from 6 to 10.
  for (int i = 1; i <= 10; i++) {
    T_NAV_vUpdateCorvioAlarms(TRUE, FALSE);
    const std::vector<Mail> m = Take();
    EXPECT_EQ(i == 1 ? 1 : 0, Count(m, CMD_ID_SET_ALARM, NAV_KX_ARRIVAL_ALARM)) << i;
    EXPECT_EQ(i >= 6 ? 1 : 0, Count(m, CMD_ID_CLEAR_ALARM, NAV_KX_ARRIVAL_ALARM)) << "from the fifth update after, #" << i;
    if (i == 1) {
      EXPECT_EQ("Nearing Corvio End", m[0].text);
    }
    T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, FALSE, nullptr);
  }
  T_NAV_vUpdateCorvioAlarms(FALSE, FALSE);
  EXPECT_EQ(1, Count(Take(), CMD_ID_CLEAR_ALARM, NAV_KX_ARRIVAL_ALARM));
}

const ARRAY_OF_STRING_PTRS kBraces = U_WSTRING_TEXT27("Track {name} Saved");
const ARRAY_OF_STRING_PTRS kPlain = U_WSTRING_TEXT27("Move cursor");

TEST_F(NavAlarms, NotesTakeTheirParameterAndTimeOut)
{
  // The parameter replaces the braces and the word between them. A null one leaves nothing, hence
  // the two spaces in "Track  Saved"; a text without braces ignores it.
  struct Case {
    const char* const* text;
    const char* param;
    const char* shown;
  } cases[] = {{kBraces, "T01", "Track T01 Saved"}, {kBraces, nullptr, "Track  Saved"}, {kPlain, "ignored", "Move cursor"}};
  for (const Case& c : cases) {
    T_NAV_vSetNavUINote(c.text, c.param, FALSE);
    const std::vector<Mail> m = Take();
    ASSERT_EQ(1u, m.size());
    EXPECT_EQ(NAV_UI_ALARM, m[0].priority);
    EXPECT_EQ(c.shown, m[0].text);
  }
  // the newest note's time-out runs: cleared at its fifth update
  for (int i = 1; i <= 6; i++) {
    // Three notes were sent with no update between them, but one clear is expected in all.
    T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, FALSE, nullptr);
    EXPECT_EQ(i == 5 ? 1 : 0, Count(Take(), CMD_ID_CLEAR_ALARM, NAV_UI_ALARM)) << i;
  }
  // dismissing the only note stops its time-out
  T_NAV_vSetNavUINoteWithTimeout(kPlain, nullptr, 2, FALSE);
  Take()[0].cancel();
  // Four updates outlast the time-out of 2, so a count still running would show up as a clear.
  for (int i = 0; i < 4; i++) T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, FALSE, nullptr);
  EXPECT_TRUE(Take().empty());

  // no mailbox: nothing sent, nothing counted
  EmptyDatabase();
  T_NAV_vSetNavUINote(kPlain, nullptr, FALSE);
  T_NAV_vSetNavUIError(kPlain);
  for (int i = 0; i < 6; i++) T_NAV_vUpdateAlarms(TRUE, FALSE, FALSE, FALSE, nullptr);
  EXPECT_EQ(0u, L_MBOX_u32Pending(M_ALARM));
}

TEST_F(NavAlarms, LongNotesAreCutOnACharacterAndTerminated)
{
  const std::string longText(400, 'x');
  T_NAV_ALARM_vSetNavUIRawNote(longText.c_str());
  std::vector<Mail> m = Take();
  ASSERT_EQ(1u, m.size());
  // 254 characters and the closing zero fill 255 bytes.
  EXPECT_EQ(254u, m[0].text.size());

  SetU32("SLNG", LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  std::string wide;
  // Each character is two bytes, and the explicit lengths keep the zero bytes of the terminator
  // below, which a plain literal would lose.
  for (int i = 0; i < 300; i++) wide += std::string("\x30\x42", 2);
  wide += std::string("\0\0", 2);
  T_NAV_ALARM_vSetNavUIRawNote(wide.c_str());
  // English returns before the checks, so a failed ASSERT cannot leave later tests in Japanese.
  SetU32("SLNG", LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
  SetU32("TALR", M_ALARM);
  // Received directly because Take() copies only to the first zero byte and could not show a
  // two-byte end. The message is held until its text has been read.
  RTXCMSG* raw = L_MBOX_Receive(M_ALARM);
  ASSERT_NE(nullptr, raw);
  const char* shown = ((const ALARM_SET_MESSAGE*)raw)->pMessageString;
  size_t units = 0;
  while (shown[2 * units] || shown[2 * units + 1]) units++;
  // 126 characters take 252 bytes, 254 with the end; one more would need 256.
  EXPECT_EQ(126u, units) << "whole 16-bit characters and two zero bytes within 255";
  EXPECT_EQ(0x30, (U8)shown[2 * units - 2]);
  H_MEMORY_vFree(raw);
}

TEST_F(NavAlarms, AisAlarmShowsTheWholeMmsi)
{
  ais_DeviceInfo target = {};
  target.aisInfo.MMSI = 123456789;
  T_NAV_vUpdateAisAlarm(TRUE, &target);
  T_NAV_vUpdateAisAlarm(TRUE, &target);
  std::vector<Mail> m = Take();
  ASSERT_EQ(1u, m.size());
  EXPECT_EQ(AIS_CPA_ALARM, m[0].priority);
  EXPECT_EQ("AIS Alarm for <123456789>", m[0].text);
  // The field holds 20 characters of the 25 that the mail carries in full.
  EXPECT_STREQ("AIS Alarm for <12345", target.sAlarmString) << "the field keeps a terminated cut copy";
  T_NAV_vUpdateAisAlarm(FALSE, &target);
  EXPECT_EQ(1, Count(Take(), CMD_ID_CLEAR_ALARM, AIS_CPA_ALARM));
  // dismissed: no clear when it ends
  T_NAV_vUpdateAisAlarm(TRUE, &target);
  Take();
  // Set by hand in place of a dismissal. The update that ends the alarm uses the flag up, so it
  // cannot silence the next alarm's clear.
  target.bAisAlarmCleared = TRUE;
  T_NAV_vUpdateAisAlarm(FALSE, &target);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(target.bAisAlarmCleared);
}

}  // namespace

namespace {

// Targets written straight into the AIS table: degrees, and whether the row and its position
// are valid.
void Target(U32 row, double lat, double lon, bool valid = true, bool position = true)
{
  ais_DeviceInfo& t = g_NMEA_pAisTable->TargetStruct[row];
  t = {};
  t.aisInfo.validTarget = valid;
  t.aisInfo.Latitude = lat;
  t.aisInfo.Longitude = lon;
  t.aisInfo.validityFlag[SHIPPOS_FLAG_INDEX] = position;
  t.aisInfo.MMSI = 1000 + row;
  // The count only grows, to take in the highest row written; the MMSI of 1000 + row tells the
  // tests which row was found.
  if (g_NMEA_pAisTable->NumOfTargets < row + 1) g_NMEA_pAisTable->NumOfTargets = row + 1;
}

TEST_F(NavAlarms, NearestAisTarget)
{
  T_NMEA_vAisInit();
  POINT here = {};
  ais_DeviceInfo* found = nullptr;
  ASSERT_EQ(GP_SUCCESS, DegreesToMM(45.0, 10.0, &here));
  Target(0, 45.0, 10.5);              // about 21 nautical miles east
  Target(1, 45.0, 10.0001, true, false);  // right here, but no position
  Target(2, 45.0, 10.0001, false);     // right here, an unused row
  Target(3, 45.2, 10.0);              // 12 nautical miles north
  Target(4, 46.0, 10.0);
  EXPECT_FALSE(T_NAV_bFindNearbyAisTarget(&here, 0, &found)) << "AIS shown is off";
  EXPECT_EQ(nullptr, found);
  SetBool("SAIS", true);
  ASSERT_TRUE(T_NAV_bFindNearbyAisTarget(&here, 0, &found)) << "any distance";
  // Row 3 at 12 miles beats row 0 at 21 and row 4 at 60. Rows 1 and 2 are nearer still and would
  // win if their flags were ignored.
  EXPECT_EQ(1003u, found->aisInfo.MMSI);
  EXPECT_FALSE(T_NAV_bFindNearbyAisTarget(&here, 5.0, &found));
  // A failed search also resets the pointer, which held row 3 from the search before.
  EXPECT_EQ(nullptr, found);
  ASSERT_TRUE(T_NAV_bFindNearbyAisTarget(&here, 15.0, &found));
  EXPECT_EQ(1003u, found->aisInfo.MMSI);
  // a target right at the point, then a far one: the limit it set (0) lets no farther one win
  Target(5, 45.0, 10.0);
  Target(6, 50.0, 10.0);
  ASSERT_TRUE(T_NAV_bFindNearbyAisTarget(&here, 0, &found));
  EXPECT_EQ(1005u, found->aisInfo.MMSI);
  T_NMEA_vAisInit();
}

}  // namespace
