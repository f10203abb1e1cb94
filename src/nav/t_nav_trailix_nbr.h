// The calls of the cursor Trailix module into its neighbours: the nearby search of the store and
// the autopilot's delete (u_corvio_records.h).
#pragma once

#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_twr_trailix.h"  // the nearby search

// ---- Store (9) ----
// Stores a copied or moved Trailix in a free slot and links it into the default group; its
// index, 0xFFFF when every slot is used.
// ---- Navigation screens (21) ----
// ---- Autopilot (27) ----
#include "u_corvio_records.h"  // the autopilot's delete
