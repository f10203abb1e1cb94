// Least forms of the information view (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_nav_info_nbr.h"

#include "t_nav_calls.h"
#include "t_nav_info_int.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_NAV_INFO_vOpenPilotBook(const POINT*) { T_NAV_CALLS_vNote(__func__); }
LEAST_FORM void T_NAV_INFO_vOpenPanoramicPhoto(const POINT*, const POSITION*, BOOLEAN) { T_NAV_CALLS_vNote(__func__); }
LEAST_FORM BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(U32)
{
  T_NAV_CALLS_vNote(__func__);
  return FALSE;
}
LEAST_FORM BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT*, BOOLEAN)
{
  T_NAV_CALLS_vNote(__func__);
  return FALSE;
}
