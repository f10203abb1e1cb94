// Least forms of the neighbouring subsystems' calls made by the view task, for the modules not
// built yet.
#include "t_view_nbr.h"

// Weak so that a test can supply its own; whoever builds the real call deletes its least form
// here, so that no least form ever hides a real definition left out of the link.
#define LEAST_FORM __attribute__((weak))


