// Least forms of the calls the system status page makes into modules not built yet.
#include "t_startup_screens_nbr.h"

#include <stdio.h>

#include "h_database.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form.
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_MMC_vPlotvaultDevice(S32* ps32Storage)
{
  if (ps32Storage) *ps32Storage = -1;
}
LEAST_FORM S32 T_BTNC_s32SoftwareUpdateStorageDevice(void) { return -1; }
LEAST_FORM const char* T_BTNC_pcModelNameSoftwareXfer(void) { return ""; }

// The MAC address from 'SMAC' (low 24 bits, after the maker's prefix 00:00:00).
LEAST_FORM void T_STARTUP_EDIT_vFormatMACAddress(char* pBuffer, U32 u32Size)
{
  U32 mac = 0;
  H_DATABASE_bFetchU32(FCC("SMAC"), &mac, nullptr, nullptr);
  snprintf(pBuffer, u32Size, "00:00:00:%02X:%02X:%02X", (unsigned)(mac >> 16) & 0xFF, (unsigned)(mac >> 8) & 0xFF,
           (unsigned)mac & 0xFF);
}

LEAST_FORM void T_STARTUP_EDIT_vFormatAddress(char* pBuffer, U32 u32Size, U32 a)
{
  snprintf(pBuffer, u32Size, "%03u.%03u.%03u.%03u", (unsigned)a & 0xFF, (unsigned)(a >> 8) & 0xFF,
           (unsigned)(a >> 16) & 0xFF, (unsigned)(a >> 24) & 0xFF);
}

LEAST_FORM int U_MOVINAND_eGetMovinandState(int) { return 0; }
LEAST_FORM const char* U_MOVINAND_pcGetMovinandStateText(int) { return "Internal Flash OK"; }
