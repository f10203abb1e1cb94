// View notices: the simulation caption shows 3 seconds of every 11, a sonar recording replaces
// it by "Recording" 2 on and 3 off, two recordings alternate, and ending the recording brings
// the simulation caption back. Driven by the settings notices and the blink timer as the view
// task hands them over; what shows is read back from the drawn page.
#include <gtest/gtest.h>

#include <string>

#include "card_fixture.h"
#include "display_fixture.h"
#include "g_bmp.h"
#include "h_database.h"
#include "t_startup.h"
#include "t_view.h"
#include "t_view_review.h"

namespace {

void Notice(FOURCHARID id, U32 v)
{
  MESSAGE_NEW_DATA m = {};
  m.Header.Cmd = CMD_ID_NEW_DATA;
  m.FourCharId = id;
  m.dbValue.u32Val = v;
  m.bValid = TRUE;
  T_VIEW_REVIEW_vHandleMail(&m.Header);
}

// A fingerprint of what both notice draw functions put on an empty page ("" when nothing).
std::string Shown()
{
  static BITMAP* page = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(page, 0);
  T_VIEW_vDrawSimMessage(page, nullptr);
  T_VIEW_vDrawRecordingMessage(page, nullptr);
  U32 n = 0, hash = 2166136261u;
  const U16* px = (const U16*)page->pBuffer;
  for (U32 i = 0; i < 800 * 480; i++)
    if (px[i] != 0) n++, hash = (hash ^ (px[i] + i * 7919u)) * 16777619u;
  return n == 0 ? "" : std::to_string(n) + ":" + std::to_string(hash);
}

// Visible phases over the next ticks: '#' shown, '.' hidden.
std::string Blink(int ticks)
{
  std::string out;
  for (int i = 0; i < ticks; i++) {
    T_VIEW_REVIEW_vHandleSemaphore(SEMA_TIMER_SIM_MSG);
    out += Shown().empty() ? '.' : '#';
  }
  return out;
}

}  // namespace

#define TEXT27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
static const char* const s_sim[27] = TEXT27("Sonar Simulation");
static const char* const s_play[27] = TEXT27("Sonar Playback");

// The case's view goes and the view task it starts ends with it: later suites start their own.
class ViewNotice : public ::testing::Test {
 protected:
  void TearDown() override { display_test::StopViewTask({SONAR_VIEW_PRIORITY}); }
};

TEST_F(ViewNotice, SimulationThenRecordingsThenSimulationAgain)
{
  display_test::StartServices();
  display_test::StartViewTask();
  // the current view's captions are the notice's texts
  ASSERT_TRUE(U_VIEW_bRegisterLayer(display_test::Stamp, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, s_play, s_sim,
                                    nullptr));
  ASSERT_TRUE(display_test::WaitFor([] { return T_VIEW_bIsLayerActive(SONAR_VIEW_PRIORITY) != FALSE; }));
  T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(Shown(), "");
  Notice(FCC("CCST"), STATE_SIMULATION);
  const std::string sim = Shown();
  ASSERT_NE(sim, "");
  EXPECT_EQ(Blink(22), "##........###........#");  // 3 on, 8 off

  Notice(FCC("CSRE"), 1);
  const std::string rec = Shown();
  ASSERT_NE(rec, "");
  EXPECT_NE(rec, sim);
  EXPECT_EQ(Blink(10), "#...##...#");  // 2 on, 3 off

  Notice(FCC("IPRA"), 1);  // a track recording as well: the texts alternate
  std::string first, second;
  for (int i = 0; i < 20 && (first.empty() || second.empty()); i++) {
    Blink(1);
    std::string s = Shown();
    if (s.empty()) continue;
    if (first.empty()) first = s;
    else if (s != first) second = s;
  }
  EXPECT_NE(first, "");
  EXPECT_NE(second, "");
  Notice(FCC("IPRA"), 0);
  Notice(FCC("CSRE"), 0);
  EXPECT_EQ(Shown(), sim);  // the mode notice is back

  Notice(FCC("CCST"), STATE_POINT_OF_SALE);  // this view has no point-of-sale caption
  EXPECT_EQ(Shown(), "");
  Notice(FCC("CCST"), STATE_PLAYBACK);
  Notice(FCC("CCST"), STATE_NORMAL_RUN);
  EXPECT_EQ(Shown(), "");
}
