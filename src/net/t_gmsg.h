// The message task (46) and the socket task (47) of the unit network.
#pragma once

#include "l_types.h"

void T_GMSG_vMain(void);
void T_GMSG_vSocketMain(void);
// One start-up and one wake-up of the message task, and one round of the socket task.
void T_GMSG_vInit(void);
void T_GMSG_vHandleSemaphore(SEMA sema);
void T_GMSG_vSocketRound(void);
