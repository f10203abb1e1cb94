// The new-card duties of the software update and the internal-flash map install, least form
// until the update subsystem's Parts are built: each call is only logged.
#pragma once

#include "l_types.h"

// Offers a software update from a device (0, 1 the card slots, 10 the download area).
void T_MMC_vUpdateFlash(int nDevice);
// Checks a card for an internal-flash map install: TRUE when one ran.
BOOLEAN U_MOVINAND_bUpdateMoviNAND(int nDevice);
