// Least forms of the autopilot's later parts (see the header). Weak: a real definition linked
// anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_corvio_nbr.h"

#include "h_database.h"
#include "t_corvio_int.h"

#define LEAST_FORM __attribute__((weak))

#define NOTED(name, args) \
  LEAST_FORM void name args { T_CORVIO_CALLS_vNote(#name); }
NOTED(T_CORVIO_vSendDeleteWaypoint, (const WAYPOINT*))


#define LEAST_HANDLER(name)                                   \
  LEAST_FORM T_CORVIO_NBR_HANDLER(name)                       \
  {                                                           \
    (void)Mbox;                                               \
    (void)pMsgInfo;                                           \
    T_CORVIO_CALLS_vNote(#name);                              \
    return TRUE;                                              \
  }
