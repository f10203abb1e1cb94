// Calls the ping cycles, the ping list, the depth search and the data director make into the
// sonar history and the sonar sharing; all of them are built, so this header only gathers their
// declarations.
#pragma once

#include "h_ping.h"
#include "u_view.h"

// Sonar history (subsystem 7): whether a view is a sweeping (360) view.
BOOLEAN T_N_HISTORY_bIsSweepingView(LAYER_ID view);

// Sonar sharing: the destinations, the sender of a source's pings and the source switches.
#include "t_n_ping_net.h"
