// Test support of the sonar views: the service layer and the settings database set up once
// per test program, and the current view and pane as the view task publishes them.
#pragma once

#include <gtest/gtest.h>

#include "lsvc_fixture.h"
#include "h_database.h"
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

}  // namespace sonarview_test
