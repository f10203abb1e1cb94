// Placeholders of the store modules not built yet (see t_nav_twr_later.h). Weak: the real
// definition replaces each (src/standins.txt lists them).
#include <stdio.h>

#include "t_nav_calls.h"
#include "t_nav_twr.h"
#include "t_nav_twr_later.h"

#define LEAST_FORM __attribute__((weak))


// No groups yet: the root group is not built, the layout statistic still runs so that the
// separator is set before the first add.
LEAST_FORM void T_NAV_GROUP_DATA_vInitGroups(void)
{
  T_NAV_CALLS_vNote("T_NAV_GROUP_DATA_vInitGroups");
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
}
// Counted by name and by group and link word ("link 1:8800"), so that a test sees which link
// was made.
LEAST_FORM BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 u16Group, U16 u16Link)
{
  char acName[24];
  snprintf(acName, sizeof acName, "link %u:%04X", (unsigned)u16Group, (unsigned)u16Link);
  T_NAV_CALLS_vNote("T_NAV_GROUP_DATA_bAddLink");
  T_NAV_CALLS_vNote(acName);
  return FALSE;
}
LEAST_FORM void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char*, U32)
{
  T_NAV_CALLS_vNote("T_NAV_GROUP_DATA_vDisplayGroupNavDataError");
}

