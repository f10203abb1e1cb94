// The ping task (task 12, mailbox 8 under 'TPNG'): owns the twelve ping descriptors, decides
// on every turn whether the system pings, runs the ping cycle of the selected transducer or a
// null ping that keeps the loop and the analogue readings going, and paces pings while a
// recording runs.
#pragma once

#include "h_ping.h"

void T_N_PING_vMain(void);
// The history task pauses (TRUE) and resumes pinging.
void T_N_PING_vPausePing(BOOLEAN bPause);
