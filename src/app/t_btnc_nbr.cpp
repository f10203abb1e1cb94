// Least forms of the Bluetooth task's status queries (see the header).
#include "t_btnc_nbr.h"

#include "h_database.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// The pairing state the Bluetooth task shows other tasks ('OPCS': 0 unpaired, 1 paired,
// 2 connected).
LEAST_FORM BOOLEAN T_BTNC_bQuandelPaired(void)
{
  U32 state = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC("OPCS"), &state, &valid, nullptr) && valid && state != 0 ? TRUE : FALSE;
}
