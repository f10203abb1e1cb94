// seed, the charts: the internal chart store as the unit leaves the factory, with the base map
// of the simulator's waters where the in-house engine's discovery looks for it.
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "gen_tavchart_basemap.h"
#include "hostctl.h"
#include "hp_path.h"

bool HOSTCTL_bSeedCharts(void)
{
  const std::string store = HP_Path("/usr/korvel/Brenmar");
  if (!HP_bMayWrite(store.c_str()) || (mkdir(store.c_str(), 0755) != 0 && errno != EEXIST)) {
    fprintf(stderr, "korvel-hostctl seed: cannot make the chart store %s\n", store.c_str());
    return false;
  }
  GenTavChart::Chart chart = GenTavChart::BaseMapChart();
  std::string error;
  if (!GenTavChart::Write(chart, store + "/" + GenTavChart::BaseMapFileName, "", error)) {
    fprintf(stderr, "korvel-hostctl seed: cannot write the base map into %s: %s\n", store.c_str(), error.c_str());
    return false;
  }
  return true;
}
