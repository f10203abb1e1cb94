// Least forms of the radar view task's chirp calls that the chirp server makes: the chirp
// picture's transmit state, shown by the view once it is built. Weak: the real definitions
// replace them (src/standins.txt lists them).
#include "h_database.h"
#include "t_radar_server_chirp.h"

#define LEAST_FORM __attribute__((weak))

LEAST_FORM void T_RADAR_vStartChirpTransmit(void) {}

LEAST_FORM void T_RADAR_vStopChirpTransmit(void) { H_DATABASE_bUpdateValueBoolean(FCC("CRXM"), FALSE, P_NORMAL); }
