// Test support for the whole-unit tests: the fields of the unit's NMEA output.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"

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
