// Least forms of the later sonar views' draw callbacks and of the ice-fishing items (see the
// header): weak, so that the real ones replace them.
#include "s_transducer_views_nbr.h"

#define LEAST_FORM __attribute__((weak))
