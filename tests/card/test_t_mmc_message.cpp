// The card module's status message: a result goes about three seconds after it is first drawn,
// work under way and a recording that reached its maximum length stay, the latter until EXIT.
#include <gtest/gtest.h>

#include "card_task_fixture.h"
#include "g_bmp.h"
#include "h_memory.h"
#include "h_tick.h"
#include "t_mmc.h"
#include "t_mmc_message.h"
#include "u_keyboard.h"

using namespace card_test;

namespace {

// Draws the message every 50 ms while it is up, at most ms: the ticks it stayed.
U32 ShownFor(U32 ms)
{
  BITMAP* b = G_BUFFERS_pCreateFullScreenBitmap();
  const U32 start = H_TICK_u32ReadFreeRunningTimerInSystemTicks();
  while (T_MMC_MESSAGE_bShown() && H_TICK_u32ReadFreeRunningTimerInSystemTicks() - start < ms) {
    T_MMC_vDrawMessage(b, nullptr);
    L_CLOCK_Sleep(50);
  }
  G_BUFFERS_vFreeFullScreenBitmap(b);
  return H_TICK_u32ReadFreeRunningTimerInSystemTicks() - start;
}

}  // namespace

TEST(MmcMessage, ResultsGoAfterThreeSecondsTheMaximumLengthOnlyByExit)
{
  FreshCards();
  T_MMC_MESSAGE_vShowFile(SUCCESS, "S00001.PNG", 100);
  const U32 shown = ShownFor(6000);
  EXPECT_FALSE(T_MMC_MESSAGE_bShown());
  EXPECT_GE(shown, 2999u);
  EXPECT_LT(shown, 6000u);

  T_MMC_MESSAGE_vShowFile(BUSY, "S00002.PNG", 40);
  EXPECT_GE(ShownFor(3200), 3200u) << "saving stays";
  T_MMC_MESSAGE_vShow(MMC_FILE_TOO_BIG);
  EXPECT_GE(ShownFor(3200), 3200u) << "the maximum length stays";
  MSG_KEY_CHANGE* k = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof *k);
  k->header.Cmd = CMD_ID_KEY_CHANGE;
  k->key = 0x8;  // EXIT
  k->state = KEY_DOWN;
  T_MMC_vHandleMail(&k->header);
  H_MEMORY_vFree(k);
  EXPECT_FALSE(T_MMC_MESSAGE_bShown()) << "EXIT takes it down";
}

// A deletion under way stays up; the end-of-recording fill is done once its progress passes 818.
TEST(MmcMessage, DeletingStaysAndTheFillEndsPastItsLastColumn)
{
  FreshCards();
  T_MMC_MESSAGE_vShowFile(DELETING, "all images", 0);
  EXPECT_GE(ShownFor(3200), 3200u) << "deleting stays";
  T_MMC_MESSAGE_vShow(BUSY_ENDFILL);
  H_DATABASE_bUpdateEverythingU32(FCC("CTCU"), 400, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ShownFor(100);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), BUSY_ENDFILL);
  H_DATABASE_bUpdateEverythingU32(FCC("CTCU"), 819, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ShownFor(100);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), BUSY_ENDFILL_DONE);
  EXPECT_LT(ShownFor(6000), 6000u) << "a finished fill goes";
}

// What the host's status lists as a box: the text the layer shows, none once it went.
TEST(MmcMessage, TheShownTextIsTheLayersText)
{
  FreshCards();
  char text[128] = "x";
  EXPECT_FALSE(T_MMC_MESSAGE_bShownText(text, sizeof text));
  const struct {
    SAVE_STATUS e;
    const char* file;
    const char* shown;
  } rows[] = {
      {MMC_FULL, nullptr, "Memory Card Full.  Recording has stopped."},
      {BUSY, "S00002.PNG", "Saving S00002.PNG: 40%"},
      {DELETED, "all images", "Successfully deleted all images"},
  };
  for (const auto& r : rows) {
    if (r.file) T_MMC_MESSAGE_vShowFile(r.e, r.file, 40);
    else T_MMC_MESSAGE_vShow(r.e);
    ASSERT_TRUE(T_MMC_MESSAGE_bShownText(text, sizeof text)) << r.shown;
    EXPECT_STREQ(text, r.shown);
  }
  T_MMC_MESSAGE_vShowImportRefused();
  ASSERT_TRUE(T_MMC_MESSAGE_bShownText(text, 11));
  EXPECT_STREQ(text, "Navigation");
  T_MMC_MESSAGE_vShow(MMC_FULL);
  EXPECT_LT(ShownFor(6000), 6000u);
  EXPECT_FALSE(T_MMC_MESSAGE_bShownText(text, sizeof text)) << "gone after its three seconds";
}
