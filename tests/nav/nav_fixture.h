// Test support for the navigation task: a fresh settings database and task state for each
// case, the task's start-up run in the test's thread, and the store and route set up directly.
#pragma once

#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "lakemap_fake.h"
#include "lsvc_fixture.h"
#include "chart_metres.h"
#include "t_nav_calls.h"
#include "t_nav_corvio_nbr.h"
#include "t_nav_edit.h"
#include "t_nav_gps_detect.h"
#include "t_nav_settings.h"
#include "t_nav_task.h"
#include "t_startup.h"
#include "u_alarm.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "temp_dir.h"
#include "vendor_palette.h"

namespace nav_test {

// What the last preset-data mail to the autopilot carried (up to 16 of each).
struct CorvioExport {
  U32 u32Waypoints, u32Trailixs;
  U16 au16Waypoints[16], au16Trailixs[16];
};
inline CorvioExport g_corvioExport;

// The navigation task's mail to the autopilot task taken off its mailbox and noted in the call
// count under its sender's name (a go-to holding position also as "... hold"); a heading
// adjustment and a preset's lists are kept.
inline void TakeCorvioMail(bool bNote = true)
{
  while (RTXCMSG* r = L_MBOX_Receive(M_CORVIO)) {
    CORVIO_DATA_MSG* m = (CORVIO_DATA_MSG*)r;
    const char* name = nullptr;
    switch (m->eCorvioCmd) {
      case KX_CMD_GOTO_WAYPOINT: name = "U_CORVIO_vGotoWaypoint"; break;
      case KX_CMD_GOTO_TRAILIX: name = "U_CORVIO_vFollowTrailix"; break;
      case KX_CMD_GOTO_ROUTE: name = m->u32SubIndex ? "U_CORVIO_vFollowRouteFromPt" : "U_CORVIO_vFollowRoute"; break;
      case KX_CMD_SKIP_NEXT_ROUTEPT: name = "U_CORVIO_vSkipNextRoutePt"; break;
      case KX_CMD_REVERSE_NAV: name = "U_CORVIO_vReverseRoute"; break;
      case KX_CMD_STOP_GOTO: name = "U_CORVIO_vStopGoto"; break;
      case KX_CMD_SEND_CMD_ONEPARAM: name = "U_CORVIO_vSendCommandOneParam"; break;
      case KX_CMD_START_RECORD: name = "U_CORVIO_vRecord"; break;
      case KX_CMD_ADJUST_AUTOPILOT:
        name = "U_CORVIO_vAdjustAutoPilot";
        if (bNote) T_NAV_CORVIO_NBR_pSent()->u32Heading = m->u32ItemIndex;
        break;
      case KX_CMD_PRESET_DATA: {
        name = "U_CORVIO_vExportToCorvio";
        const KX_MULTIPOINT_DATA* d = (const KX_MULTIPOINT_DATA*)m->pMsgData;
        if (bNote && d) {
          g_corvioExport = CorvioExport{d->nWayptCount, d->nTrlxCount, {}, {}};
          for (U32 i = 0; i < d->nWayptCount && i < 16 && d->paWayptList; i++) g_corvioExport.au16Waypoints[i] = d->paWayptList[i];
          for (U32 i = 0; i < d->nTrlxCount && i < 16 && d->paTrlxList; i++) g_corvioExport.au16Trailixs[i] = d->paTrlxList[i];
        }
        if (d) {
          H_MEMORY_vFree(d->paWayptList);
          H_MEMORY_vFree(d->paTrlxList);
        }
        break;
      }
      case KX_CMD_START_FTC:
      case KX_CMD_EXTEND_FTC:
      case KX_CMD_OFFSET_FTC: {
        name = m->eCorvioCmd == KX_CMD_START_FTC    ? "U_CORVIO_vFollowContour"
               : m->eCorvioCmd == KX_CMD_EXTEND_FTC ? "U_CORVIO_vExtendFTContour"
                                                    : "U_CORVIO_vOffsetFTContour";
        const TRAILIX* t = (const TRAILIX*)m->pMsgData;
        if (bNote && t) {
          T_NAV_CORVIO_NBR_SENT& sent = *T_NAV_CORVIO_NBR_pSent();
          sent.points.assign(t->aTrackPoints, t->aTrackPoints + t->tHeader.nCount);
          if (m->eCorvioCmd == KX_CMD_START_FTC) sent.name = std::string(t->tHeader.sName, strnlen(t->tHeader.sName, 12));
        }
        break;
      }
      case KX_CMD_DELETE_WAYPOINT: name = "U_CORVIO_vDeleteWaypoint"; break;
      case KX_CMD_DELETE_TRAILIX: name = "U_CORVIO_vDeleteTrailix"; break;
      default: name = "other autopilot mail"; break;
    }
    if (bNote) {
      T_NAV_CALLS_vNote(name);
      if (m->eCorvioCmd == KX_CMD_GOTO_WAYPOINT && (m->u32flags & KX_COMM_ANCHORIX_AT_TARGET))
        T_NAV_CALLS_vNote("U_CORVIO_vGotoWaypoint hold");
    }
    H_MEMORY_vFree(m->pMsgData);
    H_MEMORY_vDumpMail(r);
  }
}
// The calls noted under a name, the autopilot mail sent so far included.
inline U32 CorvioCount(const char* pName)
{
  TakeCorvioMail();
  return T_NAV_CALLS_u32Count(pName);
}

// The autopilot's calls as the autopilot task would install them, answering from the test's
// table: the followed path's target index, and the contour name kept.
inline void InstallCorvioCalls()
{
  static U_CORVIO_CALLS calls = {};
  calls.pfValue = [](U32 e) -> U32 { return e == U_CORVIO_TARGET_INDEX ? T_NAV_CORVIO_NBR_pAnswers()->u32TargetIndex : 0; };
  calls.pfSetActiveStr = [](const char* pName) {
    T_NAV_CALLS_vNote("U_CORVIO_vUpdateContourStr");
    T_NAV_CORVIO_NBR_pSent()->contourLabel = pName ? pName : "";
  };
  calls.pfSendPatternModeData = [] { T_NAV_CALLS_vNote("T_CORVIO_vSendPatternModeData"); };
  U_CORVIO_vInstallCalls(&calls);
}

inline std::string g_root;

// A host root of the test program's own (once per process), so that the flash files of suites
// run side by side never meet.
inline void UseOwnRoot()
{
  if (g_root.empty()) {
    g_root = test_support::MakeTempDir("nav-test");
  }
  HP_SetRootWithTree(g_root.c_str());
}

inline FOURCHARID Id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

inline void SetU32(const char* k, U32 v, U32 timeOut = DB_NEVER_STALE)
{
  H_DATABASE_bUpdateEverythingU32(Id(k), v, P_NORMAL, D_UNKNOWN, nullptr, timeOut);
}
inline void SetS32(const char* k, S32 v, U32 timeOut = DB_NEVER_STALE)
{
  H_DATABASE_bUpdateEverythingS32(Id(k), v, P_NORMAL, D_UNKNOWN, nullptr, timeOut);
}
inline void SetFloat(const char* k, float v) { H_DATABASE_bUpdateEverythingFloat(Id(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
inline void SetBool(const char* k, bool v)
{
  H_DATABASE_bUpdateEverythingBoolean(Id(k), v ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
inline bool Exists(const char* k) { return H_DATABASE_bFetch(Id(k), nullptr, nullptr, nullptr) == TRUE; }
inline float Float(const char* k)
{
  F32 f = NAN;
  H_DATABASE_bFetchFloat(Id(k), &f, nullptr, nullptr);
  return f;
}
inline U32 U32Item(const char* k, U32 otherwise = 0xDEADBEEF)
{
  U32 u = otherwise;
  H_DATABASE_bFetchU32(Id(k), &u, nullptr, nullptr);
  return u;
}
inline S32 S32Item(const char* k) { return (S32)U32Item(k); }

// Mail of one mailbox, as command numbers; the records are freed.
inline std::vector<CMD_ID> Drain(MBOX m)
{
  std::vector<CMD_ID> out;
  while (RTXCMSG* r = L_MBOX_Receive(m)) {
    out.push_back(((GENERIC_MESSAGE*)r)->Cmd);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

// The alarm mail of one command at the mailbox under 'TALR' (set it to M_ALARM): their priorities.
inline std::vector<S32> AlarmMail(CMD_ID cmd)
{
  std::vector<S32> out;
  while (RTXCMSG* r = L_MBOX_Receive(M_ALARM)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)r;
    // the set and the clear mail both begin with the header and the priority
    if (g->Cmd == cmd) out.push_back(((const ALARM_CLEAR_MESSAGE*)g)->Priority);
    H_MEMORY_vDumpMail(r);
  }
  return out;
}

inline void SetPosition(POINT p)
{
  SetS32("ILAT", p.y);
  SetS32("ILON", p.x);
}

inline U16 AddWaypoint(POINT p)
{
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.pt = p;
  return T_NAV_nAddWaypoint(&w, FALSE);
}

using db_test::EmptyDatabase;

// The Mercator point ground metres north and east of a point.
inline POINT Offset(POINT from, double northM, double eastM)
{
  const double k = U_NAV_u16ScalingMMPerKm(from.y) / 1024.0;
  return POINT{from.x + (S32)lrint(eastM * k), from.y + (S32)lrint(northM * k)};
}

class NavTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    UseOwnRoot();
  }
  void SetUp() override
  {
    EmptyDatabase();
    VENDOR_PALETTE_vInstall();  // as the platform set-up does
    U_CONVERT_vInitialiseConversionUtility();
    InstallLakeMapFake();
    TakeCorvioMail(false);  // none left from an earlier case
    InstallCorvioCalls();
    T_NAV_CALLS_vClear();
    T_NAV_EDIT_vResetState();  // no dialog left open by an earlier case
    SetU32("CCST", STATE_NORMAL_RUN);
    // The live map's settings copies and show flag as at the first start: the start loads the
    // copies only from the items it finds, and the flag follows mail that is drained here unread.
    T_NAV_SETTINGS_vResetForTest();
    T_NAV_vSetShowDPLData(FALSE);
    T_NAV_vInit();
    g_NAV_eCurrentState.store(STATE_NORMAL_RUN);
    g_NAV_nTrackTickCounter = 0;
    g_NAV_bTrackingMemoryWarning = g_NAV_bTrackingMemoryWarningDisplayed = FALSE;
    g_NAV_u16MOBWaypoint.store(NAV_NO_MOB);
    g_NAV_bInIceMode.store(false);
    Drain(M_NAV);
    Drain(M_CHART);  // the chart task's notifications: no chart task runs here
  }
  void TearDown() override
  {
    Drain(M_NAV);
    Drain(M_CHART);
    L_TIMER_Release(g_NAV_pAutoZoomTimer);
    L_TIMER_Release(g_NAV_pUpdateHideStatusTimer);
    g_NAV_pAutoZoomTimer = g_NAV_pUpdateHideStatusTimer = nullptr;
    T_NAV_LAKEMAP_vSetLibraryForTest(nullptr);
  }
};

}  // namespace nav_test
