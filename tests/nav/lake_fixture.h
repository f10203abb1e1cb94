// A lake-map lake list for the navigation tests: the given lakes written into the
// "lakelist.txt" of a card in slot 0 and loaded, with the lake map the chart source.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "card_tree.h"
#include "gp_navig.h"
#include "h_database.h"
#include "u_chart_generic.h"
#include "u_chart_generic_catalogue.h"
#include "u_chart_generic_lakelist.h"

namespace nav_test {

struct Lake {
  std::string name;
  double lat = 46.5, lon = -94.25;
  bool hiDef = false;
  std::string county = "Ornax";
  unsigned width = 4000, height = 2400, acres = 1234;
};

inline Lake LakeAt(const std::string& name, POINT ptMM)
{
  POSITION p = {};
  nv_MeterToDegr(&ptMM, &p);
  Lake l;
  l.name = name;
  l.lat = p.lat;
  l.lon = p.lon;
  return l;
}

inline void LoadLakes(const std::vector<Lake>& lakes)
{
  card_tree::Clear("/mnt/mmc0");
  card_tree::Clear("/mnt/mmc1");
  std::string text = "header\n";
  char line[512];
  for (const Lake& l : lakes) {
    snprintf(line, sizeof line, "%s\t%s\t%.9f %.9f %u %u %u\t%s\n", l.name.c_str(), l.county.c_str(), l.lat, l.lon,
             l.width, l.height, l.acres, l.hiDef ? "DV1" : "XX");
    text += line;
  }
  card_tree::Write("/mnt/mmc0/DQ/tvalemap/lakelist.txt", text);
  H_DATABASE_bUpdateEverythingS32(FCC("CSL0"), LK_COASTRIMS, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  BOOLEAN a, b, c, d;
  U_CHART_GENERIC_vSetupPlotvault(FALSE, FALSE, &a, &b, &c, &d);
  U_CHART_GENERIC_vAddCard(LK_COASTRIMS, 0);
  U_CHART_GENERIC_vSetChartSourceForTest(CSM_TARNVALE);
  U_CHART_GENERIC_bLoadTKLakeList();
}

inline void UnloadLakes()
{
  card_tree::Clear("/mnt/mmc0");
  U_CHART_GENERIC_bLoadTKLakeList();
}

}  // namespace nav_test
