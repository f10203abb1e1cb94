// Test support: NMEA 0183 sentences as a talker sends them, and positions in their fields.
#pragma once

#include <math.h>
#include <stdio.h>

#include <string>

namespace nmea_text {

// "$" + body + "*" + checksum + CR LF.
inline std::string Nmea(const std::string& body)
{
  unsigned x = 0;
  for (char c : body) x ^= (unsigned char)c;
  char tail[8];
  snprintf(tail, sizeof tail, "*%02X\r\n", x);
  return "$" + body + tail;
}

// A latitude (2 degree digits) or longitude (3) as "DDMM.MMMM,H".
inline std::string DegreesMinutes(double v, int degreeDigits, char positive, char negative)
{
  const double a = fabs(v);
  const int d = (int)a;
  char out[40];
  snprintf(out, sizeof out, "%0*d%07.4f,%c", degreeDigits, d, (a - d) * 60, v >= 0 ? positive : negative);
  return out;
}

}  // namespace nmea_text
