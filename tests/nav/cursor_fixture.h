// Test support for the chart cursor, GoTo and mark modules: the route fixture with a chart view
// at one pixel per chart metre, key mails posted to mailbox 16 and handled by the task's loop,
// and the menu, view and keyboard mail read back as the tasks would receive it.
#pragma once

#include <string>
#include <vector>

#include "route_fixture.h"
#include "t_nav_cursor.h"
#include "t_nav_cursor_nbr.h"
#include "t_nav_goto.h"
#include "t_nav_marks.h"
#include "test_wait.h"
#include "u_keyboard.h"

namespace nav_test {

inline const S32 kOnePixelPerMetre = 1 << 20;

// One menu mail: its command, title (the item's, or the menu's own), the floating menu or info
// menu it goes to, and an action list's entries.
struct UiMail {
  CMD_ID cmd;
  std::string title, menu, altName;
  std::vector<std::string> entries;
};

class CursorTest : public RouteTest {
 protected:
  void SetUp() override
  {
    RouteTest::SetUp();
    SetU32("TKBD", M_KEYB);
    SetU32("TVUE", M_VIEW);
    T_NAV_CURSOR_vResetForTest();
    T_NAV_GOTO_vResetForTest();
    T_NAV_MARKS_vResetForTest();
    T_NAV_CURSOR_NBR_vSetAnswers(nullptr);
    SetView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    SetS32("ICPM", kOnePixelPerMetre);
    SetFloat("IHDG", 0.0f);
    SetFloat("ICHH", 0.0f);
    Ui();
    Clicked(SEMA_KEYCLICK_GOOD);
    Clicked(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    if (g_NAV_pChartSnapTimer) L_TIMER_Stop(g_NAV_pChartSnapTimer);
    L_SEMA_SetPending(SEMA_CURSOR_STOP);
    Ui();
    H_DATABASE_vDeleteEntry(FCC("TKBD"));
    H_DATABASE_vDeleteEntry(FCC("TVUE"));
    RouteTest::TearDown();
  }
  static void SetView(LAYER_ID view, SPLIT_WINDOW_TYPE split)
  {
    SetS32("CVEW", view);
    SetS32("CVAS", split);
    T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);  // the task's reaction to the view change first
  }
  // A key mail as the keyboard task sends it, handled by the task's loop.
  static void Key(U32 key, KEY_STATE state, U32 count = 1, CURSOR_POSITION cursor = CURSOR_ILLEGAL)
  {
    MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE));
    *m = MSG_KEY_CHANGE{};
    m->header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = key;
    m->state = state;
    m->count = count;
    m->cursor = cursor;
    L_MBOX_Send(M_NAV, &m->header.msghdr, 2, 0);
    T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  }
  static void Cursor(CURSOR_POSITION c, U32 count = 1) { Key(KEY_BIT_CURSOR, KEY_DOWN, count, c); }
  // The cursor put at a point without a click owed.
  static void PlaceCursor(POINT p, F32 heading = 0.0f)
  {
    SetBool("ICAC", true);
    SetS32("ICLT", p.y);
    SetS32("ICLN", p.x);
    SetFloat("ICHD", heading);
  }
  static POINT CursorAt() { return POINT{S32Item("ICLN"), S32Item("ICLT")}; }
  // Releases the pad and runs the snap the timer asks for 600 ms later.
  static void ReleaseAndSnap(CURSOR_POSITION c, U32 count = 1)
  {
    Key(KEY_BIT_CURSOR, KEY_UP, count, c);
    ASSERT_TRUE(test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_CURSOR_STOP) == -lsSEMA_DONE; }));
    L_SEMA_SetPending(SEMA_CURSOR_STOP);
    T_NAV_vHandleSemaphore(SEMA_CURSOR_STOP);
  }

  // The menu, view and keyboard mail since the last call.
  static std::vector<UiMail> Ui()
  {
    std::vector<UiMail> out;
    for (MBOX box : {M_MENU, M_VIEW, M_KEYB}) {
      while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(box)) {
        out.push_back(Decode(box, g));
        H_MEMORY_vDumpMail(&g->msghdr);
      }
    }
    return out;
  }
  static UiMail Decode(MBOX box, const GENERIC_MESSAGE* g)
  {
    UiMail m{g->Cmd, "", "", "", {}};
    if (box == M_KEYB) {
      const U32 keys = g->Cmd == CMD_ID_REGISTER_FOR_KEYS ? ((const MSG_REGISTER_FOR_KEYS*)g)->keys
                                                          : ((const MSG_UNREGISTER_FOR_KEYS*)g)->keys;
      m.title = "keys:" + std::to_string(keys);
    } else if (box == M_VIEW) {
      // other view mail (a lake list's load, a redraw) carries no layer
      if (g->Cmd == CMD_ID_REGISTER_LAYER) m.title = "layer:" + std::to_string(((const MSG_REGISTER_LAYER*)g)->layer);
      else if (g->Cmd == CMD_ID_UNREGISTER_LAYER) m.title = "layer:" + std::to_string(((const MSG_UNREGISTER_LAYER*)g)->layer);
      else m.title = "view:" + std::to_string(g->Cmd);
    } else if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM || g->Cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
      m.title = a->descriptor.pMenuName[0];
      if (a->pTabName) m.menu = a->pTabName[0];
      if (a->descriptor.control == M_ACTION_LIST) {
        const M_ACTION_LIST_PARAMETERS& l = a->descriptor.parameters.actionList;
        for (U32 i = 0; i < l.numberChoices; i++) m.entries.push_back(l.pActionListChoices[i][0]);
      }
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)g;
      m.title = r->pMenuName ? r->pMenuName[0] : "";
    } else if (g->Cmd == CMD_ID_REGISTER_FLOATING_MENU) {
      const MSG_ADD_FLOATING_MENU* f = (const MSG_ADD_FLOATING_MENU*)g;
      m.title = f->pFloatingMenuName[0];
      m.altName = f->aStrAltName;
    } else if (g->Cmd == CMD_ID_ACTIVATE_INFO_MENU) {
      const MSG_ACTIVATE_INFO_MENU* i = (const MSG_ACTIVATE_INFO_MENU*)g;
      m.title = i->pInfoMenuName[0];
      if (i->bDisplayAltName) m.altName = i->aStrAltName;
      for (U32 n = 0; n < i->u8numActiveMenus; n++) m.entries.push_back(i->pActiveMenus[n][0]);
    } else if (g->Cmd == CMD_ID_ACTIVATE_FLOATING_MENU) {
      m.title = ((const MSG_ACTIVATE_FLOATING_MENU*)g)->pFloatingMenuName[0];
    }
    return m;
  }
  static const UiMail* Find(const std::vector<UiMail>& v, CMD_ID cmd, const std::string& title)
  {
    for (const UiMail& m : v)
      if (m.cmd == cmd && m.title == title) return &m;
    return nullptr;
  }
  // The items registered into one floating menu, in order.
  static std::vector<std::string> FloatingItems(const std::vector<UiMail>& v, const std::string& menu)
  {
    std::vector<std::string> out;
    for (const UiMail& m : v)
      if (m.cmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM && m.menu == menu) out.push_back(m.title);
    return out;
  }
};

}  // namespace nav_test
