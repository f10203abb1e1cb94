// Least forms of the update offer and the map install check (see the header).
#include "t_mmc_update_nbr.h"

#include "hp_path.h"
#include "l_utils.h"

// Weak: the update subsystem's definitions replace them (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_MMC_vUpdateFlash(int nDevice)
{
  log_me("[%d]%s: device %d: no update offered (not built)", __LINE__, __func__, nDevice);
}

LEAST_FORM BOOLEAN U_MOVINAND_bUpdateMoviNAND(int nDevice)
{
  log_me("[%d]%s: device %d: no map install (not built)", __LINE__, __func__, nDevice);
  return FALSE;
}
