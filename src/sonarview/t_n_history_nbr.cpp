// Least forms of the neighbouring calls of the sonar views (see the header). Weak so that a
// test can supply its own; whoever builds the real call deletes its least form here.
#include "t_n_history_nbr.h"

#include <string.h>

#define LEAST_FORM __attribute__((weak))

// Fresh water until the processing task chooses by the water type.


