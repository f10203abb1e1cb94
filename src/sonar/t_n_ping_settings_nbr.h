// State of the ping loop (t_n_ping.cpp) that the settings handler needs and that the loop does
// not share yet; see t_n_ping_settings_nbr.cpp.
#pragma once

#include "l_types.h"

// Service-layer tick time of the previous ping, the start of the recording rate limit.
extern TICKS s_TimeStampOfLastPing;
