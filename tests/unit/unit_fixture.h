// Test support for the whole-unit tests: the chart view reached with the view key, and the
// fields of the unit's NMEA output.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"

// Taps the view key until the unit shows the chart view; false when it never does.
inline bool ReachChartView(unit_run::UnitProcess& unit)
{
  for (int i = 0; i < 60 && !unit.StatusIs("view", "43"); i++) {
    const std::string before = unit.Status()["view"];
    if (unit.Hostctl("key view tap") != 0) return false;
    unit_run::Within(10, [&] { return unit.Status()["view"] != before; });
  }
  return unit.StatusIs("view", "43");
}

// The comma-separated fields of the first complete sentence of this kind ("RMB", "APB") with
// valid data, or none.
inline std::vector<std::string> Fields(const std::string& out, const std::string& kind)
{
  for (size_t at = out.find('$'); at != std::string::npos; at = out.find('$', at + 1)) {
    const size_t end = out.find("\r\n", at);
    if (end == std::string::npos) break;
    const std::string line = out.substr(at, end - at);
    if (line.size() < 7 || line.compare(3, 4, kind + ",") != 0 || line.find('*') == std::string::npos) continue;
    std::vector<std::string> fields;
    std::stringstream in(line.substr(0, line.find('*')));
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    if (fields.size() > 5 && fields[1] == "A") return fields;
  }
  return {};
}
