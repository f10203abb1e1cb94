// Least forms of the shared-data manager (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them).
#include "u_socialdatamng_nbr.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM SocialDataMng_Struct SocialDataMng;

LEAST_FORM S32 U_SOCIALDATAMNG_s32ClearSocialData(void)
{
  SocialDataMng.bHasInventory = FALSE;
  return 0;
}

LEAST_FORM S32 U_SOCIALDATAMNG_s32ScanSocialData(void) { return 0; }
LEAST_FORM BOOLEAN U_SOCIALDATAMNG_bHasDQSocialData(void) { return FALSE; }
LEAST_FORM S32 U_SOCIALDATAMNG_s32EnumerateTiles(double, double, double, double) { return 0; }
LEAST_FORM BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double*, double*, float*, float*, S32*, S32, BOOLEAN)
{
  return FALSE;
}
