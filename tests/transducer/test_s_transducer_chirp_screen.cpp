// Reviewed screenshot of the CHIRP configuration page: the menu and view tasks run, the CHIRP
// menus are registered by their own registrars for a CHIRP transducer on every source, the
// page is opened with the keys the keyboard task would send and read back from the frame buffer.
#include <gtest/gtest.h>

#include "../graphics/canvas.h"
#include "../ui/display_fixture.h"
#include "g_color.h"
#include "golden.h"
#include "s_transducer_beam.h"
#include "s_transducer_chirp.h"
#include "t_menu.h"
#include "u_convert.h"
#include "u_menu.h"

using namespace display_test;

namespace {

#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
const char* const kNone[27] = T27("None");

void Sea(BITMAP* b, WINDOW_SPECIFICATION_POINTER) { G_BMP_vSet(b, 0x2A8F); }

std::atomic<U64> g_now{1000000};
U64 Now() { return g_now.load(); }

void Sync() { ASSERT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kNone, kNone, SEMA_MBOX_STARTUP)); }

void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP)
{
  MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE));
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = key;
  m->state = state;
  m->count = 1;
  m->cursor = cursor;
  L_MBOX_Send(M_MENU, &m->header.msghdr, EXTREMELY_HIGH_PRIORITY, 0);
  Sync();
  g_now += 600;
}

void Tap(CURSOR_POSITION d)
{
  Key(KEY_BIT_CURSOR, KEY_DOWN, d);
  Key(KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
}

void SetU(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }

struct Page {
  Canvas c{800, 480};
  explicit Page(const Screen& s)
  {
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 800; x++) *G_BMP_pLogical(c.bmp, (PIXEL)x, (PIXEL)y) = s.at(x, y);
    *G_BMP_pLogical(c.bmp, 799, 0) = s.at(798, 0);  // the redraw stamp
  }
};

}  // namespace

TEST(ChirpScreen, ConfigurationPageOfACHIRPTransducer)
{
  StartServices();
  U_CONVERT_vInitialiseConversionUtility();
  COLOR_vResetTable();
  StartViewTask();
  for (LAYER_ID v : {SONAR_VIEW_PRIORITY, DEVELOPMENT_VIEW_PRIORITY}) {
    ASSERT_TRUE(U_VIEW_bRegisterLayer(Sea, v, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(WaitFor([v] { return T_VIEW_bIsLayerActive(v) != FALSE; }));
  }
  T_MENU_vSetClockForTest(Now);
  SetU("CVEW", SONAR_VIEW_PRIORITY);
  SetU("CVAS", SPLIT_FULL_WINDOW);
  StartTask(MENUTASK, M_MENU, SEMA_MBOX_MENU, T_MENU_vMain, FCC("TMNU"));
  SetU("SUSR", M_ADVANCED);  // the CHIRP items are advanced
  SendBare(M_MENU, CMD_ID_RUN_SYSTEM);
  U_MENU_bRegisterTab(::Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
  for (const char* k : {"SCHC", "SCIC", "SCJC", "YCFE", "YCIE", "YCJE"}) SetU(*(const char(*)[5])k, 1);
  SetU("YST1", 26);
  SetU("YST2", 26);
  SetU("YST3", 26);
  S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);
  vMenuChirpSelect(TRUE);
  Sync();

  SetU("CVEW", DEVELOPMENT_VIEW_PRIORITY);
  Key(KEY_BIT_MENU, KEY_DOWN);
  SetU("CVEW", SONAR_VIEW_PRIORITY);
  for (int i = 0; i < NUM_TAB_PRIORITIES && T_MENU_aGetActiveMenuTitle() != ::Setup; i++) Tap(CURSOR_WEST);
  ASSERT_EQ(T_MENU_aGetActiveMenuTitle(), ::Setup);
  Tap(CURSOR_SOUTH);
  for (int i = 0; i < 4 && strcmp(T_MENU_pGetHighlightedTitle()[0], "CHIRP Configuration") != 0; i++)
    Tap(CURSOR_SOUTH);
  ASSERT_STREQ(T_MENU_pGetHighlightedTitle()[0], "CHIRP Configuration");
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
  ASSERT_STREQ(T_MENU_aGetActiveMenuTitle()[0], "CHIRP Configuration");
  Page page(Frame());
  EXPECT_TRUE(GOLDEN_Matches(page.c.bmp, "chirp_menu"));
}
