// Test support of the radar tests: the commands the server broadcasts, caught instead of sent,
// as hexadecimal text ("26 9A 11 0D"; an empty datagram is "").
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "u_radar_server.h"

namespace radar_test {

inline std::vector<std::string> g_sent;

inline std::string Hex(const U8* p, U32 n)
{
  std::string s;
  char b[4];
  for (U32 i = 0; i < n; ++i) {
    snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}

inline BOOLEAN Catch(const U8* p, U32 n)
{
  g_sent.push_back(Hex(p, n));
  return TRUE;
}

// Catches every command from here to the end of the scope.
struct Capture {
  Capture()
  {
    g_sent.clear();
    U_RADAR_SERVER_vSetSendForTest(Catch);
  }
  ~Capture() { U_RADAR_SERVER_vSetSendForTest(nullptr); }
  std::vector<std::string> Take()
  {
    std::vector<std::string> out;
    out.swap(g_sent);
    return out;
  }
};

}  // namespace radar_test
