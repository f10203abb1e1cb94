// Box requests: modules that detect a sensor ask for a free sonar data box for its item.
#pragma once

#include "l_types.h"

// Puts the item into the first free ("Off") box of 'SIS1'..'SIS5', looking from the desired box
// (1..5) upwards and then from box 1; TRUE also when a box already shows it. Never displaces a
// user's choice.
BOOLEAN U_INFO_bSelectBox(FOURCHARID fcidItemToBeDisplayed, U32 u32Desired_window);
// Remembers the request (at most five) and then selects; FALSE when five are remembered.
BOOLEAN U_INFO_bDisplayInInfoBox(FOURCHARID fcidItemToBeDisplayed, U32 u32Desired_window);
// Replays every remembered request in order.
void U_INFO_vReinitializeInfoBoxes(void);
