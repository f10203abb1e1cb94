// Pictures of the AIS targets: one ship symbol per class in its normal, stale (grey) and alarm
// (red) forms, in plan and as the bird's-eye view shows it, the end mark of the course line and
// the mark of a closest point of approach.
#pragma once

#include "g_art.h"  // the pictures: cargo_boat_0, cargo_boat_birds_eye_red, AIS_circle, ...
#include "g_icon.h"
#include "l_types.h"

typedef enum {
  NAV_AIS_DREDGE = 0,
  NAV_AIS_CARGO,
  NAV_AIS_PASSENGER,
  NAV_AIS_TUG,
  NAV_AIS_LAW,
  NAV_AIS_TOW,
  NAV_AIS_SAIL,
  NAV_AIS_UNKNOWN,
  NAV_AIS_CLASSES
} NAV_AIS_CLASS;

typedef enum { NAV_AIS_NORMAL = 0, NAV_AIS_STALE = 1, NAV_AIS_ALARM = 2 } NAV_AIS_STATE;


// The class of an AIS ship and cargo type; every type without one of its own is unknown.
NAV_AIS_CLASS T_NAV_eAisClass(U32 u32ShipType);

// The picture of a class in a state: the plan symbol, or the bird's-eye view's picture.
const ICON* T_NAV_pAisIcon(NAV_AIS_CLASS eClass, NAV_AIS_STATE eState, BOOLEAN bBirdsEye = FALSE);
