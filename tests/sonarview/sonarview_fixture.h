// Test support of the sonar views: the service layer and the settings database set up once
// per test program, and the current view and pane as the view task publishes them.
#pragma once

#include <gtest/gtest.h>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "l_sema.h"
#include "test_wait.h"
#include "u_convert.h"
#include "u_view.h"

namespace sonarview_test {

inline void InitOnce()
{
  static bool done = false;
  if (done) return;
  done = true;
  lsvc_test::InitServiceLayer();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
}

// Devices 0..4 the control-head profile reports connected (downriggers.cpp); each has its weight
// depth in the item 'TWDn'.
extern bool g_connected[5];

// Downriggers 1 and 3 connected, or none.
inline void SetDownriggers(bool on)
{
  for (bool& c : g_connected) c = false;
  g_connected[1] = g_connected[3] = on;
}

inline void SetView(LAYER_ID view, SPLIT_WINDOW_TYPE split)
{
  H_DATABASE_bUpdateValueS32(FCC("CVEW"), view, P_HIGHEST);
  H_DATABASE_bUpdateValueS32(FCC("CVAS"), split, P_HIGHEST);
}

inline void SetU32(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_HIGHEST); }
inline void SetFloat(const char (&key)[5], float v) { H_DATABASE_bUpdateValueFloat(FCC(key), v, P_HIGHEST); }

// The settings item of a four-character text.
inline FOURCHARID Key(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

// The key click the last key gave: good, bad or none.
inline char Click()
{
  const bool g = test_support::TakeSignal(SEMA_KEYCLICK_GOOD), b = test_support::TakeSignal(SEMA_KEYCLICK_BAD);
  return g ? 'g' : (b ? 'b' : '-');
}

// A task's sleep that returns at once: the test runs the task's loop itself.
inline void NoSleep(TICKS) {}

// A task's mailbox published under its settings item, as the task does when it starts.
inline void Publish(const char (&key)[5], U32 mbox)
{
  H_DATABASE_bUpdateEverythingU32(FCC(key), mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
}

// The colour a view's page is filled with before it is drawn: a pixel still of it was not drawn.
inline constexpr COLOR UNTOUCHED = 0x1234;

}  // namespace sonarview_test
