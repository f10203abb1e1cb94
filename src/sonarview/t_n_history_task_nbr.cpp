// Least forms of the calls of the sonar history task (see the header). Weak so that a test
// can supply its own; whoever builds the real call deletes its least form here.
#include "t_n_history_task_nbr.h"

#include "t_n_history_task.h"

#define LEAST_FORM __attribute__((weak))

