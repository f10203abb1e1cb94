// Least forms of the autopilot's navigation and motor actions (see the header). Weak: a real
// definition linked anywhere replaces each (src/standins.txt lists them with their owners).
#include "t_corvio_actions_nbr.h"

#include "t_corvio_calls.h"

#define LEAST_FORM __attribute__((weak))
#define NOTED(name) \
  LEAST_FORM void name(void) { T_CORVIO_CALLS_vNote(#name); }
#define REFUSED(name)                \
  LEAST_FORM BOOLEAN name(void)      \
  {                                  \
    T_CORVIO_CALLS_vNote(#name);     \
    return FALSE;                    \
  }

NOTED(T_CORVIO_vStartBackTrack)
REFUSED(T_CORVIO_bStartBackTrack)
