// Least forms of the neighbouring calls of the cursor readout, waypoint bar and overlays.
#include "t_info_readout_nbr.h"

#include <stdio.h>
#include <string.h>

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))

