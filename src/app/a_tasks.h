// The unit's task table, handed to the service layer at start.
#pragma once

#include "l_task.h"

extern const TASK_PARAM TaskParams[NUM_TASKS];
