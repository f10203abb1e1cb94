// Test support for the autopilot navigation modes: the cursor fixture with the autopilot's
// stand-ins reset, the alarm mailbox under 'TALR', and the CMD_ID_NAV_CORVIO mail the autopilot's
// senders post, handled by the task's loop.
#pragma once

#include <string.h>

#include "cursor_fixture.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_ftc.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_items.h"
#include "t_nav_lines.h"
#include "t_nav_views.h"

namespace nav_test {

// An alarm mail as the alarm task receives it.
struct AlarmMailRecord {
  CMD_ID cmd;
  S32 priority;
  std::string text, left, right;
  ALARM_FUNCTION leftAction;
};

class CorvioTest : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_CORVIO_NBR_vReset();
    T_NAV_CORVIO_vResetForTest();
    T_NAV_CORVIO_FTC_vResetForTest();
    T_NAV_CORVIO_CIRCLE_vResetForTest();
    SetU32("TALR", M_ALARM);
    SetFloat("IHDG", 0.0f);
    Drain(M_ALARM);
  }
  void TearDown() override
  {
    T_NAV_CORVIO_vResetForTest();
    Drain(M_ALARM);
    H_DATABASE_vDeleteEntry(FCC("TALR"));
    CursorTest::TearDown();
  }
  // One command mail with its payload, handled by the loop.
  static void Post(int family, int sub, void* payload = nullptr)
  {
    NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)H_MEMORY_pvCalloc(1, sizeof(NAV_CORVIO_DATA_MSG));
    m->msg.Cmd = CMD_ID_NAV_CORVIO;
    m->eIpCmd = family;
    m->eIpSubCmd = sub;
    m->pData = payload;
    L_MBOX_Send(M_NAV, &m->msg.msghdr, 3, 0);
    T_NAV_vHandleSemaphore(SEMA_MBOX_NAV);
  }
  static POINT* PointPayload(POINT p)
  {
    POINT* q = (POINT*)H_MEMORY_pvMalloc(sizeof(POINT));
    *q = p;
    return q;
  }
  // A Trailix record as the autopilot hands it over: n points going north from a point.
  static TRAILIX* Track(U32 n, POINT from = kBoat, S32 step = 10)
  {
    TRAILIX* t = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
    t->tHeader.nCount = n;
    for (U32 i = 0; i < n && i < NAV_TRAILIX_POINTS; i++) t->aTrackPoints[i] = POINT{from.x, from.y + (S32)i * step};
    return t;
  }
  static TRLX_NAV_START_MSG* StartPayload(TRAILIX* t, S32 type, BOOLEAN toStart = TRUE, U16 closest = 0)
  {
    TRLX_NAV_START_MSG* m = (TRLX_NAV_START_MSG*)H_MEMORY_pvCalloc(1, sizeof(TRLX_NAV_START_MSG));
    *m = TRLX_NAV_START_MSG{t, toStart, closest, type};
    return m;
  }
  static std::vector<AlarmMailRecord> Alarms()
  {
    std::vector<AlarmMailRecord> out;
    while (RTXCMSG* r = L_MBOX_Receive(M_ALARM)) {
      const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)r;
      AlarmMailRecord a{g->Cmd, ((const ALARM_CLEAR_MESSAGE*)g)->Priority, "", "", "", nullptr};
      if (g->Cmd == CMD_ID_SET_EXT_ALARM || g->Cmd == CMD_ID_SET_ALARM) {
        const ALARM_SET_MESSAGE* s = (const ALARM_SET_MESSAGE*)g;
        a.text = s->pMessageString ? s->pMessageString : "";
        a.left = s->pLeftChoice ? s->pLeftChoice : "";
        a.right = s->pRightChoice ? s->pRightChoice : "";
        a.leftAction = s->pFunctionCbLeftKeyAction;
      }
      out.push_back(a);
      H_MEMORY_vDumpMail(r);
    }
    return out;
  }
  static T_NAV_CORVIO_NBR_ANSWERS& Answers() { return *T_NAV_CORVIO_NBR_pAnswers(); }
  static T_NAV_CORVIO_NBR_SENT& Sent()
  {
    TakeCorvioMail();
    return *T_NAV_CORVIO_NBR_pSent();
  }
  static LakeMapFake& Lake() { return LakeMap(); }
};

}  // namespace nav_test
