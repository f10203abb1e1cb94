// Test support: what gpsd makes of a unit's NMEA output. gpsfake (Debian's gpsd-clients) runs
// gpsd read-only on a pseudo-terminal of its own and a loopback port, inside a network namespace
// of the test's where the system allows one, and replays the bytes once.
#pragma once

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "unit_run.h"

namespace gpsd_test {

inline bool Installed() { return system("command -v gpsfake >/dev/null 2>&1") == 0; }

// One TPV report: NAN where gpsd gave no value.
struct Tpv {
  time_t time = 0;
  double lat = NAN, lon = NAN, speed = NAN, track = NAN;
};

inline double Field(const std::string& line, const char* name)
{
  const size_t at = line.find(std::string("\"") + name + "\":");
  return at == std::string::npos ? NAN : atof(line.c_str() + at + strlen(name) + 3);
}

// Every TPV report with a time that gpsd gives for the bytes.
inline std::vector<Tpv> Reports(const std::string& capture)
{
  const test_support::TempDir dir("ornax-gpsd");
  const std::string path = dir.path() + "/port2.nmea";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return {};
  fwrite(capture.data(), 1, capture.size(), f);
  fclose(f);
  // gpsd's control socket goes in TMPDIR: in the directory, so that it goes with it
  const std::string fake = "TMPDIR=" + dir.path() + " timeout 90 gpsfake -1 -p -o=-b " + path + " 2>/dev/null";  // no spaces
  const std::string cmd = unit_run::HaveUnshare() ? "unshare --net sh -c 'ip link set lo up; " + fake + "'" : fake;
  std::vector<Tpv> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    const std::string line = buf;
    const size_t at = line.find("\"time\":\"");
    if (line.find("\"class\":\"TPV\"") == std::string::npos || at == std::string::npos) continue;
    struct tm tm = {};
    if (!strptime(line.c_str() + at + 8, "%Y-%m-%dT%H:%M:%S", &tm)) continue;
    out.push_back({timegm(&tm), Field(line, "lat"), Field(line, "lon"), Field(line, "speed"), Field(line, "track")});
  }
  pclose(p);
  return out;
}

}  // namespace gpsd_test
