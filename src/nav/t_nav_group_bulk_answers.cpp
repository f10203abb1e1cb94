// What the least form of the autopilot's preset-data command received (see
// t_nav_group_bulk_nbr.h); kept outside the stand-ins' file, gone with them.
#include "t_nav_group_bulk_nbr.h"

static NAV_GROUP_CORVIO_EXPORT s_sent;
NAV_GROUP_CORVIO_EXPORT* T_NAV_GROUP_pCorvioExportForTest(void) { return &s_sent; }
