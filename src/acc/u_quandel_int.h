// Inside the downrigger control profile: the state its item map shares with it.
#pragma once

#include "u_quandel_control_profile.h"

struct QuandelProfileState {
  QuandelControlState eState = QuandelControlStateUninitialized;
  BD_ADDR_t bdAddress = {};  // the paired controller; all zero: none
  QuandelOpMode aeOpMode[4] = {};
  BOOLEAN abManualUpPressed[4] = {};
  BOOLEAN abManualDownPressed[4] = {};
  jsonDeviceId aeLabelLookup[4] = {};  // label '1'..'4' minus '1' -> the downrigger that carries it
  BOOLEAN bUsePellorTransducer = FALSE;
};

QuandelProfileState& U_QUANDEL_rState(void);
// Raises an event through the owner's callback (nothing without one).
void U_QUANDEL_vRaise(QuandelEvent eEvent);
// Creates the display-side items of the map and registers the Bluetooth task for the settings.
void U_QUANDEL_vCreateItems(void);
