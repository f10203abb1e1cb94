// Test support for screenshots of open menus: the view task shows plain sea-blue views, the
// menu task runs over them on a test clock, keys reach it as the keyboard task would send them,
// and the shown page is read back from the frame buffer as a bitmap for the golden images.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <vector>

#include "canvas.h"
#include "display_fixture.h"
#include "empty_database.h"
#include "g_color.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "u_convert.h"
#include "u_menu.h"

// A 27-language text table with the same text in every language.
#define MENU_SCREEN_T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}

namespace menu_screen {

using display_test::Frame;
using display_test::Screen;

inline const char* const kNone[27] = MENU_SCREEN_T27("None");

// The views the menus open over: a plain sea-blue picture.
inline void Sea(BITMAP* b, WINDOW_SPECIFICATION_POINTER) { G_BMP_vSet(b, 0x2A8F); }

// The menu task's clock: each key moves it on, so no key counts as held or repeated.
inline std::atomic<U64> g_now{1000000};
inline U64 Now() { return g_now.load(); }

// Returns once the menu task has handled the mail sent before: a removal it acknowledges.
inline void Sync() { ASSERT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kNone, kNone, SEMA_MBOX_STARTUP)); }

inline void SetU(FOURCHARID id, U32 v, DATA_TYPE type = D_UNSIGNED32)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

inline void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP)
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

inline void Tap(CURSOR_POSITION d)
{
  Key(KEY_BIT_CURSOR, KEY_DOWN, d);
  Key(KEY_BIT_CURSOR, KEY_UP, CURSOR_UP);
}

// The services, the view task with the given views shown as sea, and the menu task running
// over the first of them (full window). userLevel: 'SUSR' written before the menu task runs,
// or none when negative.
inline std::vector<LAYER_ID> g_views;  // the views StartMenusOver registered, for StopMenus

inline void StartMenusOver(std::initializer_list<LAYER_ID> views, int userLevel = -1)
{
  g_views.assign(views);
  display_test::StartServices();
  // An earlier suite's stand-ins may have published the two tasks' mailboxes (each task refuses
  // to start over another's) or taken the keyboard's away.
  for (FOURCHARID key : {FCC("TMNU"), FCC("TVUE")}) H_DATABASE_vDeleteEntry(key);
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), display_test::kKeyboard, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  U_CONVERT_vInitialiseConversionUtility();
  COLOR_vResetTable();
  display_test::StartViewTask();
  for (LAYER_ID v : views) {
    ASSERT_TRUE(U_VIEW_bRegisterLayer(Sea, v, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(display_test::WaitFor([v] { return T_VIEW_bIsLayerActive(v) != FALSE; }));
  }
  T_MENU_vSetClockForTest(Now);
  SetU(FCC("CVEW"), *views.begin());
  SetU(FCC("CVAS"), SPLIT_FULL_WINDOW);
  display_test::StartTask(MENUTASK, M_MENU, SEMA_MBOX_MENU, T_MENU_vMain, FCC("TMNU"));
  if (userLevel >= 0) SetU(FCC("SUSR"), (U32)userLevel);
  display_test::SendBare(M_MENU, CMD_ID_RUN_SYSTEM);
}

// Ends the menu and view tasks StartMenusOver started, once idle, takes its views off and their
// mailboxes' mail and keys away: a later suite of the same process reads that mail itself, or
// starts them again.
inline void StopMenus()
{
  Sync();
  display_test::StopMenuTask();
  display_test::StopViewTask(g_views);
  g_views.clear();
  g_u32MinMenuWidth = 0;  // the width of the last menu drawn, which pop-ups drawn later start from
}

// The main menu over view: the menu key goes to the main menu straight from a view without a
// Swiftel menu (the development view), and view comes back under the open menu.
inline void OpenMainMenu(LAYER_ID view)
{
  SetU(FCC("CVEW"), DEVELOPMENT_VIEW_PRIORITY);
  Key(KEY_BIT_MENU, KEY_DOWN);
  SetU(FCC("CVEW"), view);
}

// Walks the main menu's tabs in direction d until tab is shown.
inline void GoToTab(DB_TEXT_TABLE tab, CURSOR_POSITION d)
{
  for (int i = 0; i < NUM_TAB_PRIORITIES && T_MENU_aGetActiveMenuTitle() != tab; i++) Tap(d);
  ASSERT_EQ(T_MENU_aGetActiveMenuTitle(), tab);
}

// The shown page as a bitmap, the redraw stamp in the corner replaced by its neighbour.
struct Page {
  Canvas c{800, 480};
  explicit Page(const Screen& s)
  {
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 800; x++) *G_BMP_pLogical(c.bmp, (PIXEL)x, (PIXEL)y) = s.at(x, y);
    *G_BMP_pLogical(c.bmp, 799, 0) = s.at(798, 0);
  }
};

}  // namespace menu_screen
