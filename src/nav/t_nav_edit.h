// The nav edit dialogs (one open at a time, drawn on their own layer), the name alphabets
// and the drawing of waypoint, route and track names: what other modules call.
#pragma once

#include "l_types.h"

// ---- Name alphabets and name drawing ----



// ---- Dialog frame: state, opening and closing, drawing and keys ----



// ---- Pickers, lake lists, the point action fly-out, AIS limits and target list ----



// ---- Track appearance, track, waypoint and route editors, pickers and route information ----


