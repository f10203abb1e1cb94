// Test support for the NMEA 2000 sources and task 57: gateway datagrams (n2k_datagram.h) sent
// to the task's handling, a clock the test moves,
// the alarm mail the sources send, recorded, and a fresh settings database, store and lists.
#pragma once

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "datamgr.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "n2k_datagram.h"
#include "nmea2k_seam.h"
#include "nmea2ksource.h"
#include "t_ethbcast.h"
#include "t_ethernet_calls.h"
#include "u_dataid.h"
#include "u_menu.h"

namespace nmea2k_test {

inline U32 g_now = 100000;
inline U32 Now() { return g_now; }

struct AlarmMail {
  bool raise;
  U32 priority;
};
inline std::vector<AlarmMail> g_alarms;
inline BOOLEAN RecordRaise(MBOX, U32, U32 priority, const char*, U32, U32)
{
  g_alarms.push_back({true, priority});
  return TRUE;
}
inline BOOLEAN RecordClear(MBOX, U32, U32 priority)
{
  g_alarms.push_back({false, priority});
  return TRUE;
}
inline const NMEA2K_ALARM_CALLS g_alarmRecorder = {RecordRaise, RecordClear};

// "SIMUDATA\nKVR,<model>,Instance <n>\n<serial>", as the gateway names a device.
inline std::string Block(const std::string& model, int instance, const std::string& serial)
{
  return "GW\nKVR," + model + ",Instance " + std::to_string(instance) + "\n" + serial;
}

using n2k_datagram::Datagram;
using n2k_datagram::Raw;

inline BOOLEAN Send(U32 dataId, float value, const std::string& block)
{
  const std::vector<U8> d = Datagram(dataId, Raw(value), block);
  return T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
}

// The stored value readers of the item get: NAN without one, the raw 0xFFFFFFFF as is.
inline float Read(U32 dataId, BOOLEAN* pbFound = nullptr)
{
  DB_DATA_TYPE v = {};
  const BOOLEAN found = DataMgr_bGetData(dataId, &v, nullptr);
  if (pbFound) *pbFound = found;
  return found ? v.fVal : __builtin_nanf("");
}

inline float Float(const char* key)
{
  F32 f = -9999.0f;
  H_DATABASE_bFetchFloat(FOURCC(key[0], key[1], key[2], key[3]), &f, nullptr, nullptr);
  return f;
}

inline bool Exists(const char* key)
{
  return H_DATABASE_bFetch(FOURCC(key[0], key[1], key[2], key[3]), nullptr, nullptr, nullptr) == TRUE;
}

// Mail to the menu task (its mailbox M_MENU, published as 'TMNU' by the fixture that wants it),
// taken in order: what was registered or removed, by its first-language name.
struct MenuMail {
  CMD_ID cmd;
  std::string name;     // the item registered or removed (first language)
  std::string subMenu;  // where, when in a sub-menu
  std::string tab;      // where, when in a main-menu tab
  MENU_DESCRIPTOR item;
  const void* nameTable;  // the item's name table, as registered
  LAYER_ID view;          // a hot item's view
  const ICON* icon;       // the item's picture, as registered
};
inline std::string FirstText(DB_TEXT_TABLE t) { return t && t[0] ? t[0] : ""; }
inline std::vector<MenuMail> TakeMenuMail()
{
  std::vector<MenuMail> out;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
    MenuMail m{};
    m.cmd = g->Cmd;
    if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
      m.item = a->descriptor;
      m.name = FirstText(a->descriptor.pMenuName);
      m.subMenu = FirstText(a->pSubMenuName);
      m.tab = FirstText(a->pTabName);
      m.nameTable = a->descriptor.pMenuName;
      m.view = a->view;
      m.icon = a->pMenuIcon;
    } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)g;
      m.name = FirstText(r->pMenuName);
      m.subMenu = FirstText(r->pSubMenuName);
      m.tab = FirstText(r->pTabName);
      m.nameTable = r->pMenuName;
      m.view = r->view;
    }
    out.push_back(m);
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  return out;
}

// The Ethernet task's calls into the gateway GPS table and the source lists, as the unit
// installs them.
inline const T_ETHERNET_CALLS* EthernetCalls()
{
  static const T_ETHERNET_CALLS calls = [] {
    T_ETHERNET_CALLS c = {};
    c.pfnSelectNMEA2kGPS = NMEA2kSource_vSelectNMEA2kGPS;
    c.pfnAddGatewayGPS = T_ETHBCAST_vAddGPSinfo;
    c.pfnSwitchGatewayGPS = T_ETHBCAST_vSwtichGPS;
    c.pfnRestoreGatewayGPS = T_ETHBCAST_vRestoreDefault;
    return c;
  }();
  return &calls;
}

class Nmea2k : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    T_ETHERNET_vSetCalls(EthernetCalls());
    g_now = 100000;
    NMEA2K_vSetClockForTest(Now);
    g_alarms.clear();
    NMEA2K_SEAM_vSetAlarmCalls(&g_alarmRecorder);
    T_ETHBCAST_vResetForTest(g_now);
    NMEA2kSource_vRemoveAllSouceList();
    DataMgr_vRemoveAllData();
    ASSERT_TRUE(NMEA2kSource_bInit());
  }
  void TearDown() override
  {
    NMEA2kSource_vRemoveAllSouceList();
    DataMgr_vRemoveAllData();
    NMEA2K_SEAM_vSetAlarmCalls(nullptr);
    NMEA2K_vSetClockForTest(nullptr);
    T_ETHERNET_vSetCalls(nullptr);
  }
};

}  // namespace nmea2k_test
