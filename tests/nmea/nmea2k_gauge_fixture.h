// Test support for the NMEA 2000 gauge pages: the mailboxes of the view task, the menu task and
// the alarm task published, the pages' module started afresh, and the view task's part played:
// the settings notices mailed to it handed to the pages as it hands them on.
#pragma once

#include <string>
#include <vector>

#include "nmea2k_data.h"
#include "nmea2k_fixture.h"
#include "nmea2k_framework.h"
#include "nmea2k_gui.h"
#include "u_convert.h"
#include "u_view.h"

namespace nmea2k_test {

inline void Drain(MBOX box)
{
  while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
}

inline void SetU32(const char* key, U32 v)
{
  H_DATABASE_bUpdateEverythingU32(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
}
inline void SetFloat(const char* key, float v, DATA_TYPE type = D_FLOAT)
{
  H_DATABASE_bUpdateEverythingFloat(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, type, nullptr,
                                    DB_NEVER_STALE);
}
inline void SetBool(const char* key, BOOLEAN v)
{
  H_DATABASE_bUpdateEverythingBoolean(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
}
// An item's value: -1 when missing, -2 when not valid.
inline long long ItemOf(FOURCHARID key)
{
  U32 v = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(key, &v, &bValid, nullptr)) return -1;
  return bValid ? (long long)v : -2;
}
inline long long Item(const char* key) { return ItemOf(FOURCC(key[0], key[1], key[2], key[3])); }

// A settings notice as the view task passes it on.
inline void Notify(const char* key, DB_DATA_TYPE v)
{
  MESSAGE_NEW_DATA m = {};
  m.Header.Cmd = CMD_ID_NEW_DATA;
  m.FourCharId = FOURCC(key[0], key[1], key[2], key[3]);
  m.dbValue = v;
  m.bValid = TRUE;
  GUI_vHandleNewData(&m);
}
inline void NotifyU32(const char* key, U32 u)
{
  DB_DATA_TYPE v = {};
  v.u32Val = u;
  Notify(key, v);
}

class Nmea2kGauge : public Nmea2k {
 protected:
  static void SetUpTestSuite()
  {
    Nmea2k::SetUpTestSuite();
    U_CONVERT_vInitialiseConversionUtility();
  }
  void SetUp() override
  {
    Nmea2k::SetUp();
    GUI_vResetForTest();
    for (MBOX b : {M_VIEW, M_MENU, M_ALARM}) Drain(b);
    H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    ASSERT_TRUE(GUI_bStart());
    Drain(M_VIEW);
  }
  void TearDown() override
  {
    GUI_vResetForTest();
    for (MBOX b : {M_VIEW, M_MENU, M_ALARM}) Drain(b);
    for (FOURCHARID k : {FCC("TVUE"), FCC("TMNU"), FCC("TALR")}) H_DATABASE_vDeleteEntry(k);
    Nmea2k::TearDown();
  }
  // The view task's part: every settings notice waiting in its mailbox is handed to the pages
  // (which may cause more); the layer registrations are kept.
  void Pump()
  {
    for (int guard = 0; guard < 1000; guard++) {
      GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_VIEW);
      if (g == nullptr) return;
      if (g->Cmd == CMD_ID_NEW_DATA) GUI_vHandleNewData((const MESSAGE_NEW_DATA*)g);
      if (g->Cmd == CMD_ID_REGISTER_LAYER) layers.push_back(((const MSG_REGISTER_LAYER*)g)->layer);
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    ADD_FAILURE() << "the notices do not settle";
  }
  // One tick body (a second later than the last).
  void Tick()
  {
    g_now += 1000;
    GUI_OnTick();
    Pump();
  }
  std::vector<LAYER_ID> layers;
};

}  // namespace nmea2k_test
