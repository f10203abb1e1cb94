// Test support of the radar view tests: the radar view task run step by step in its own table
// task (its mail pumped by hand), items written and read by key, the key clicks taken.
#pragma once

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <functional>
#include <string>

#include "empty_database.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_radar_view.h"
#include "test_wait.h"
#include "u_convert.h"

namespace radar_view_test {

using test_support::TakeSignal;

inline void U32Item(const char* k, U32 v) { H_DATABASE_bUpdateValueU32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL); }
inline void S32Item(const char* k, S32 v) { H_DATABASE_bUpdateValueS32(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL); }
inline void FloatItem(const char* k, float v) { H_DATABASE_bUpdateValueFloat(FOURCC(k[0], k[1], k[2], k[3]), v, P_NORMAL); }
inline float FloatOf(const char* k)
{
  float v = NAN;
  H_DATABASE_bFetchFloat(FOURCC(k[0], k[1], k[2], k[3]), &v, nullptr, nullptr);
  return v;
}
inline S32 S32Of(const char* k)
{
  S32 v = -999999;
  H_DATABASE_bFetchS32(FOURCC(k[0], k[1], k[2], k[3]), &v, nullptr, nullptr);
  return v;
}
inline U32 U32Of(const char* k, U32 dflt = 0xDEAD)
{
  U32 v = dflt;
  H_DATABASE_bFetchU32(FOURCC(k[0], k[1], k[2], k[3]), &v, nullptr, nullptr);
  return v;
}

// The task's reaction to every item change and mail it has been sent.
inline void Pump()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_RADAR)) {
    T_RADAR_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

inline void Set(std::function<void()> write)
{
  write();
  Pump();
}

inline std::string Click()
{
  const bool good = TakeSignal(SEMA_KEYCLICK_GOOD), bad = TakeSignal(SEMA_KEYCLICK_BAD);
  return good && bad ? "both" : good ? "good" : bad ? "bad" : "none";
}

inline void Key(U32 key, CURSOR_POSITION cursor = CURSOR_UP, U32 count = 0)
{
  MSG_KEY_CHANGE m = {};
  m.header.Cmd = CMD_ID_KEY_CHANGE;
  m.key = key, m.state = KEY_DOWN, m.count = count, m.cursor = cursor;
  T_RADAR_vHandleKey(&m);
  Pump();
}

inline void Mail(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  memset(m, 0, sizeof *m);
  m->Cmd = cmd;
  ASSERT_EQ(L_MBOX_Send(M_RADAR, &m->msghdr, NORMAL_PRIORITY, 0), 0);
  Pump();
}

// Runs body in the radar view task after its start, with the full radar view current.
inline void InViewTask(std::function<void()> body, U32 model = 6)
{
  lsvc_test::InitServiceLayer();
  db_test::EmptyDatabase();
  U_CONVERT_vInitialiseConversionUtility();
  ASSERT_EQ(lsvc_test::StartTask(RADARTASK, [&] {
              T_RADAR_vStart();
              Set([&] {
                U32Item("SRMC", model);
                U32Item("CVEW", RADAR_VIEW_PRIORITY);
                U32Item("CVAS", SPLIT_FULL_WINDOW);
              });
              Click();
              body();
            }),
            0);
  ASSERT_TRUE(lsvc_test::WaitFinished(RADARTASK));
}

}  // namespace radar_view_test
