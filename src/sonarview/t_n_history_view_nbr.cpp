// Least forms of the neighbouring calls of the 2-D sonar views (see the header).
// Weak so that a test or the real module supplies its own; whoever builds the real one
// deletes its least form here.
#include "t_n_history_view_nbr.h"

#include "g_bmp.h"
#include "l_mutex.h"
#include "t_n_history_view.h"

#define LEAST_FORM __attribute__((weak))

