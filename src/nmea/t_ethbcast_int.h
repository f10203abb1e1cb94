// Task 57's state shared between its files (t_ethbcast.cpp, t_ethbcast_sim.cpp).
#pragma once

#include "l_types.h"

typedef struct {
  double lat;
  double lon;
} ETHBCAST_POSITION;

// The last position of the chosen gateway GPS (the simulation sets its own).
extern ETHBCAST_POSITION g_sEthbcastPosition;
