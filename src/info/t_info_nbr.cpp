// Least forms of the neighbouring subsystems' calls made by the readout engine.
#include "t_info_nbr.h"

#include <math.h>
#include <stdio.h>

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))





