// Least forms of the menus the sonar source enabling names (see the header):
// weak, and empty until their owners build them.
#include "s_transducer_nbr.h"

#define LEAST_FORM __attribute__((weak))

// Accessory menus.

// Sonar notices.
