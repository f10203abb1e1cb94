// Test support for the route, track, man-overboard and default-settings modules: the task
// started in the test's thread, an empty store and current route, the boat at a fixed place,
// the menu task's mail and the notes the task logs.
#pragma once

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "l_mutex.h"
#include "nav_fixture.h"
#include "t_messagebox.h"
#include "t_nav_route.h"
#include "t_nav_route_nbr.h"
#include "u_menu.h"

namespace nav_test {

// A boat position away from every waypoint the tests make, and points north of it.
inline const POINT kBoat = {-9350309, 4030779};
inline POINT North(double metres) { return Offset(kBoat, metres, 0); }

inline U16 AddNamed(POINT p, const char* name, U8 status = 1)
{
  WAYPOINT w = {};
  w.u8Status = status;
  w.pt = p;
  strncpy(w.sName, name, sizeof w.sName);
  return T_NAV_nAddWaypoint(&w, FALSE);
}

// A waypoint is stored when its slot holds one (the store hands out free slots too; group
// slots hold the group tree).
inline bool Stored(U16 index)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  return w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER;
}

inline std::string Name(U16 index)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  return Stored(index) ? std::string(w->sName, strnlen(w->sName, sizeof w->sName)) : "(none)";
}

// The current route's points by name.
inline std::vector<std::string> Points()
{
  std::vector<std::string> out;
  for (U32 i = 0; i < g_NAV_CurrentRoute.nCount; i++) out.push_back(Name(g_NAV_CurrentRoute.anWaypoint[i]));
  return out;
}

inline U16 StoreRoute(U16 slot, const char* name, std::vector<U16> points)
{
  ROUTE* r = T_NAV_pGetRoute(slot);
  *r = ROUTE{};
  strncpy(r->sName, name, sizeof r->sName);
  r->nCount = (U32)points.size();
  for (size_t i = 0; i < points.size(); i++) r->anWaypoint[i] = points[i];
  return slot;
}

// What the calls log (the notes and errors of the alarm service among it).
inline std::string Logged(const std::function<void()>& f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}
inline bool Has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

// One key click since the last look: the accepted or the refused one.
inline bool Clicked(SEMA click)
{
  const bool done = L_SEMA_GetWaitingTaskID(click) == -lsSEMA_DONE;
  L_SEMA_SetPending(click);
  return done;
}

struct MenuMail {
  CMD_ID cmd;
  std::string title;
  LAYER_ID view;
  DB_TEXT_TABLE table;  // the title's table: the menu task finds an item to remove by it
};

class RouteTest : public NavTask {
 protected:
  void SetUp() override
  {
    NavTask::SetUp();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vErase();  // an empty store: nothing in flash from an earlier case
    T_NAV_vInitTracksWaypointsRoutes();
    g_NAV_CurrentRoute = ROUTE{};
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_ROUTE_vResetState();
    g_NAV_pEndNavigationComplete = nullptr;
    SetPosition(kBoat);
    SetU32("IDTM", 1753648200);
    SetU32("INIP", 0);
    Menu();
    Clicked(SEMA_KEYCLICK_GOOD);
    Clicked(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    T_MESSAGEBOX_vRemoveAllMatching("Save Current Route");
    Menu();
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
    NavTask::TearDown();
  }
  // The menu task's mail since the last call: registrations and removals with their titles.
  static std::vector<MenuMail> Menu()
  {
    std::vector<MenuMail> out;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      MenuMail m{g->Cmd, "", USED_BY_NONE, nullptr};
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
        m.title = a->descriptor.pMenuName ? a->descriptor.pMenuName[0] : "";
        m.view = a->view;
        m.table = a->descriptor.pMenuName;
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)g;
        m.title = r->pMenuName ? r->pMenuName[0] : "";
        m.view = r->view;
        m.table = r->pMenuName;
      }
      out.push_back(m);
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  }
  // The titles a removal names that no registration in the mail named by the same table: such a
  // removal finds nothing and the item stays.
  static std::vector<std::string> RemovalsMissingTheirItem(const std::vector<MenuMail>& mail)
  {
    std::vector<std::string> out;
    for (const MenuMail& r : mail) {
      if (r.cmd != CMD_ID_UNREGISTER_MENU_ITEM) continue;
      bool bTitled = false, bSame = false;
      for (const MenuMail& a : mail) {
        if (a.cmd != CMD_ID_REGISTER_MENU_ITEM || a.title != r.title) continue;
        bTitled = true;
        bSame = bSame || a.table == r.table;
      }
      if (bTitled && !bSame) out.push_back(r.title);
    }
    return out;
  }
  static int Count(const std::vector<MenuMail>& mail, CMD_ID cmd, const std::string& title)
  {
    int n = 0;
    for (const MenuMail& m : mail) n += m.cmd == cmd && m.title == title;
    return n;
  }
};

}  // namespace nav_test
