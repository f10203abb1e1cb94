// Live-mapping actions: deleting logged data under the cursor, ice-mode marks, clearing the
// contour chosen for follow-the-contour.
#include "t_nav_livemap.h"
#include "t_nav_livemap_actions.h"

#include "l_utils.h"
#include "t_nav_settings.h"
#include "t_nav_views_nbr.h"

void T_NAV_vDeleteDPLData(void)
{
  const DPL_DELETE_SPOT spot = T_NAV_tDPLDeleteSpot();
  log_me("[%d]%s: delete data at (%f,%f) diameter %f\n", __LINE__, __func__, spot.dLat, spot.dLon, spot.dDiameter);
  U_LIVEMAPPER_vDeleteDataAndRefresh(spot.dLat, spot.dLon, spot.dDiameter);
  T_NAV_vResetDPLSequences();
  T_NAV_SETTINGS_vSetDPLSettingUpdated(TRUE);
  U_MAPGENERATOR_bSetDplUpdated();
}
