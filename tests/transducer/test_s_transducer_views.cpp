// Sonar view registrars: the layers each one registers with the view task (windows, keys,
// default state, readout layer and its alpha word), the ice variants, the open-water-only
// views, the dual-frequency condition and what disabling removes.
#include <gtest/gtest.h>

#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "s_transducer.h"
#include "s_transducer_views.h"
#include "t_info.h"
#include "t_n_history_view.h"
#include "u_view.h"

namespace {

// One mail copied out of the M_VIEW mailbox, so a test can still look at it after the message
// itself has been given back. A register mail fills every field, an unregister mail only cmd,
// layer and window, and for other commands just cmd is meaningful. pos is copied as a pointer, not
// as text.
struct Mail {
  CMD_ID cmd;
  S32 layer, whereUsed, window;
  DRAW_FUNCTION* draw;
  FOURCHARID key, splitKey;
  BOOLEAN bDefault, bHorizontal;
  U32 user;
  DB_TEXT_TABLE pos;
};

// Empties the mailbox in arrival order and stops when L_MBOX_Receive returns null. A second call
// sees only what was posted since the first, which is how a test separates the mails of one
// registrar call from those of the next.
std::vector<Mail> Drain()
{
  std::vector<Mail> out;
  for (RTXCMSG* m = L_MBOX_Receive(M_VIEW); m; m = L_MBOX_Receive(M_VIEW)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
    // Zeroed defaults first, so fields that an unregister mail does not carry compare as 0, FALSE
    // or null.
    Mail o = {g->Cmd, 0, 0, 0, nullptr, 0, 0, FALSE, FALSE, 0, nullptr};
    if (g->Cmd == CMD_ID_REGISTER_LAYER) {
      const MSG_REGISTER_LAYER* r = (const MSG_REGISTER_LAYER*)g;
      o = {g->Cmd, r->layer, r->where_used, r->eLocation, r->pDrawFunction, r->fcidDisplayFlag, r->fcidSplitControl,
           r->bDisplay, r->bHorizontalSplit, r->user, r->pPOSString};
    } else if (g->Cmd == CMD_ID_UNREGISTER_LAYER) {
      const MSG_UNREGISTER_LAYER* u = (const MSG_UNREGISTER_LAYER*)g;
      o.layer = u->layer;
      o.window = u->eLocation;
    }
    out.push_back(o);
    // Must come after the copy above, because r and u point into this same message.
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

// Picks the layer numbers of one command and keeps order and duplicates. A split view posts one
// mail for each window, so its layer shows up twice in a row.
std::vector<S32> Layers(const std::vector<Mail>& v, CMD_ID cmd)
{
  std::vector<S32> out;
  for (const Mail& m : v)
    if (m.cmd == cmd) out.push_back(m.layer);
  return out;
}

// The database is set up once for the suite and its values outlive a test, so SetUp has to restore
// what the tests switch.
struct SonarViewRegistrars : ::testing::Test {
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    // Stores M_VIEW, the mailbox that Drain reads, under TVUE. This has to be in place before a
    // registrar runs.
    H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  }
  void SetUp() override
  {
    // Several tests end with ice mode on. The switch back comes before the drain, so mail caused
    // by it would be thrown away too.
    SetIce(FALSE);
    Drain();
  }
  static void SetIce(BOOLEAN on) { H_DATABASE_bUpdateValueBoolean(FCC("SICE"), on, P_HIGHEST); }
};

TEST_F(SonarViewRegistrars, FullScreen2DInIceModeAndItsRemoval)
{
  SetIce(TRUE);
  vView2D(TRUE);
  std::vector<Mail> v = Drain();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].layer, SONAR_ICE_VIEW_PRIORITY);
  // USED_BY_NONE marks a picture layer. The readout that follows names its picture layer in
  // whereUsed instead, here the ice variant.
  EXPECT_EQ(v[0].whereUsed, USED_BY_NONE);
  EXPECT_EQ(v[0].key, FCC("SV14"));
  EXPECT_EQ(v[0].draw, &T_N_HISTORY_vDrawFullScreenSonar);
  EXPECT_EQ(v[0].window, SPLIT_FULL_WINDOW);
  EXPECT_TRUE(v[0].bDefault);
  ASSERT_NE(v[0].pos, nullptr);
  EXPECT_STREQ(v[0].pos[0], "Simulation");
  EXPECT_EQ(v[1].layer, INFO_SONAR_VIEW_LAYER);
  EXPECT_EQ(v[1].whereUsed, SONAR_ICE_VIEW_PRIORITY);
  EXPECT_EQ(v[1].draw, &T_INFO_vDrawInfoLayer_Instrumentation_SonarView);
  // Only the low byte is compared; the upper 24 bits of the word may hold something else without
  // failing the test.
  EXPECT_EQ(v[1].user & 0xFFu, 51u);
  EXPECT_EQ(v[1].key, 0u);

  vView2D(FALSE);
  // Only the ice variant was registered, yet the open-water layer is unregistered as well, so a
  // view registered before an ice mode change does not stay behind. The readout goes first, and
  // the comparison fixes that order.
  EXPECT_EQ(Layers(Drain(), CMD_ID_UNREGISTER_LAYER),
            (std::vector<S32>{INFO_SONAR_VIEW_LAYER, SONAR_VIEW_PRIORITY, SONAR_ICE_VIEW_PRIORITY}));

  SetIce(FALSE);
  vView2D(TRUE);
  v = Drain();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].layer, SONAR_VIEW_PRIORITY);
  EXPECT_EQ(v[0].key, FCC("SVSO"));
  EXPECT_EQ(v[1].whereUsed, SONAR_VIEW_PRIORITY);
}

// Every picture layer of the open-water views starts shown, except the stacked side view and
// the down-plus-side split.
TEST_F(SonarViewRegistrars, DefaultStatesAndSplitWindows)
{
  // Fifteen registrars yield 17 views, so the total expected at the end does not follow from the
  // length of this list alone.
  void (*const all[])(BOOLEAN) = {vView2D, vView2DZoom, vViewZorbDigits, vViewVerticalScroll,
                                  vViewVerticalScroll_HorizontalSplit, vViewDownScanvue, vViewSideScan2DCombo,
                                  vViewDownScanvuePlus2D, vViewDownScanvuePlusSI, vViewDownScanvuePlusSIPlusSonar,
                                  vViewPPIDisplay2DCombo, vViewPPIDisplayDICombo, vViewPPIDisplay2DPlusDICombo,
                                  vViewPPIDisplay, vViewPPIHalfDisplay};
  for (auto r : all) r(TRUE);
  int pictures = 0;
  for (const Mail& m : Drain()) {
    // Readout layers carry the layer of their picture in whereUsed and are left out here, so they
    // affect neither the count nor the default states.
    if (m.cmd != CMD_ID_REGISTER_LAYER || m.whereUsed != USED_BY_NONE) continue;
    pictures++;
    const bool off = m.layer == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY || m.layer == DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY;
    EXPECT_EQ(m.bDefault, off ? FALSE : TRUE) << m.layer;
    if (m.layer == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY) {
      EXPECT_TRUE(m.bHorizontal);
      EXPECT_EQ(m.splitKey, FCC("SZSH"));
    }
    // This check and those beside it run only when a matching mail turns up; the total after the
    // loop is what notices a view that was not registered.
    if (m.layer == SONAR_SIDESCAN_PLUS_2D_PRIORITY && m.window == SPLIT_LEFT_WINDOW) {
      EXPECT_EQ(m.draw, &T_N_HISTORY_vDrawSonarSplit);
    }
    if (m.layer == SONAR_PPI_PLUS_2D_VIEW_PRIORITY && m.window == SPLIT_RIGHT_WINDOW) {
      EXPECT_STREQ(m.pos[0], "Optional Accessory Required to Support This View");
    }
  }
  // 7 full views, 10 split views of two windows each.
  EXPECT_EQ(pictures, 7 + 10 * 2);
}

// Checks the whole mailbox rather than just register mails: a refused enable must not post an
// unregister either.
TEST_F(SonarViewRegistrars, OpenWaterViewsRegisterNothingInIceMode)
{
  SetIce(TRUE);
  vViewDownScanvuePlusSI(TRUE);
  vViewVerticalScroll(TRUE);
  vViewPPIDisplay(TRUE);
  EXPECT_TRUE(Drain().empty());
}

// Nothing was enabled in this test, so removal does not depend on an earlier registration.
// Comparing the full list shows that no readout other than the stacked view's own is taken away.
TEST_F(SonarViewRegistrars, StackedSideViewRemovalKeepsTheSingleSideReadout)
{
  vViewVerticalScroll_HorizontalSplit(FALSE);
  std::vector<Mail> v = Drain();
  EXPECT_EQ(Layers(v, CMD_ID_UNREGISTER_LAYER),
            (std::vector<S32>{INFO_SONAR_SIDE_PLUS_SIDE_VIEW_LAYER, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                              SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY}));
  EXPECT_EQ(v[1].window, SPLIT_LEFT_WINDOW);
  EXPECT_EQ(v[2].window, SPLIT_RIGHT_WINDOW);
}

TEST_F(SonarViewRegistrars, DualFrequencyViewNeedsA83Or50Or455Beam)
{
  U32 only200 = 0;
  // Takes the first transducer whose beams have bit 0 set and bits 1 to 3 clear: 0x1 qualifies,
  // 0x3 does not because bit 1 is set. Bits outside BEAMS_2D and 0xE do not matter. If none
  // qualifies the id stays 0, which the message of the check below would show.
  for (U32 id = 1; id < NUM_TRANSDUCERS && only200 == 0; id++) {
    const U32 beams = S_TRANSDUCER_u32GetBeamsForTransducer(id);
    if ((beams & BEAMS_2D) == 1 && (beams & 0xEu) == 0) only200 = id;
  }
  H_DATABASE_bUpdateValueU32(FCC("YST1"), only200, P_HIGHEST);
  vViewDualBeamScreen(TRUE);
  EXPECT_TRUE(Drain().empty()) << "transducer " << only200;

  H_DATABASE_bUpdateValueU32(FCC("YST1"), TRANSDUCER_STANDARD, P_HIGHEST);
  vViewDualBeamScreen(TRUE);
  std::vector<Mail> v = Drain();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].layer, SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(v[1].layer, INFO_DUAL_BEAM_VIEW_LAYER);
  EXPECT_EQ(v[1].user, 0u);

  // Disabling removes both variants whatever the transducer.
  H_DATABASE_bUpdateValueU32(FCC("YST1"), only200, P_HIGHEST);
  vViewDualBeamScreen(FALSE);
  EXPECT_EQ(Layers(Drain(), CMD_ID_UNREGISTER_LAYER),
            (std::vector<S32>{INFO_DUAL_BEAM_VIEW_LAYER, SONAR_DUAL_BEAM_VIEW_PRIORITY, SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY}));
}

TEST_F(SonarViewRegistrars, FlasherViewsOnlyInIceMode)
{
  vViewCircularFlasher(TRUE);
  EXPECT_TRUE(Layers(Drain(), CMD_ID_REGISTER_LAYER).empty());
  SetIce(TRUE);
  vViewCircularFlasher(TRUE);
  // Three views in one call: the flasher alone, then two split views, each with its two windows
  // followed by its readout. That makes 1 + 3 + 3 = 7 mails, the number the removal below must
  // match.
  EXPECT_EQ(Layers(Drain(), CMD_ID_REGISTER_LAYER),
            (std::vector<S32>{SONAR_FLASHER_ICE_PRIORITY, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY,
                              SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, INFO_FLASHER_SONAR_LAYER,
                              SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                              INFO_FLASHER_SONAR_ZOOM_LAYER}));
  vViewCircularFlasher(FALSE);
  EXPECT_EQ(Layers(Drain(), CMD_ID_UNREGISTER_LAYER).size(), 7u);
}

}  // namespace
