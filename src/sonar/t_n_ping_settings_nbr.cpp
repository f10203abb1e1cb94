// Least form of the ping loop's time stamp of the last ping (t_n_ping.cpp). The loop keeps its
// stamp to itself; once it defines the stamp for the whole ping task, that definition replaces
// this weak one and a recording's start restarts the stamp the rate limit reads.
#include "t_n_ping_settings_nbr.h"

__attribute__((weak)) TICKS s_TimeStampOfLastPing;
