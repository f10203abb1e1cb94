// Least form of the Bluetooth remote's scan flag; it goes when the remote's task is built.
#include "u_misc_bluetooth.h"

#include "h_database.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_BTREMOTE_vScanEnable(BOOLEAN bEnable)
{
  H_DATABASE_bUpdateValueU32(FCC("IBTS"), bEnable ? 1 : 0, 2);
}
