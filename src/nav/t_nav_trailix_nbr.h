// The calls of the cursor Trailix module into neighbours not built yet: the store's copy or
// move save, the navigation screens' Trailix editor and group tree, and the
// autopilot's delete. Weak least forms in t_nav_trailix_nbr.cpp.
#pragma once

#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_twr_trailix.h"  // the nearby search

// ---- Store (9) ----
// Stores a copied or moved Trailix in a free slot and links it into the default group; its
// index, 0xFFFF when every slot is used.
// ---- Navigation screens (21) ----
// ---- Autopilot (27) ----
void U_CORVIO_vDeleteTrailix(const TRAILIX* pTrailix);
