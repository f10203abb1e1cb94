// The ping list of the selected views (see t_n_history_pingmode.cpp).
#pragma once

// Chooses the beams to ping and the beams the histories mark as pinging after a new layout,
// source or depth.
void vSelectPingMode(void);
