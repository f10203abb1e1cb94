// Pictures of the AIS targets: one ship symbol per class in its normal, stale (grey) and alarm
// (red) forms, in plan and as the bird's-eye view shows it, the end mark of the course line and
// the mark of a closest point of approach.
#pragma once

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

extern const ICON dredge_boat_0, dredge_boat_grey0, dredge_boat_red0;
extern const ICON cargo_boat_0, cargo_boat_grey0, cargo_boat_red0;
extern const ICON passenger_boat_0, passenger_boat_grey0, passenger_boat_red0;
extern const ICON tug_boat_0, tug_boat_grey0, tug_boat_red0;
extern const ICON law_boat_0, law_boat_grey0, law_boat_red0;
extern const ICON tow_boat_0, tow_boat_grey0, tow_boat_red0;
extern const ICON sail_boat_0, sail_boat_grey0, sail_boat_red0;
extern const ICON unknown_boat_0, unknown_boat_grey0, unknown_boat_red0;
extern const ICON AIS_circle, red_x_icon;

// The class of an AIS ship and cargo type; every type without one of its own is unknown.
NAV_AIS_CLASS T_NAV_eAisClass(U32 u32ShipType);
extern const ICON dredge_boat_birds_eye, dredge_boat_birds_eye_grey, dredge_boat_birds_eye_red;
extern const ICON cargo_boat_birds_eye, cargo_boat_birds_eye_grey, cargo_boat_birds_eye_red;
extern const ICON passenger_boat_birds_eye, passenger_boat_birds_eye_grey, passenger_boat_birds_eye_red;
extern const ICON tug_boat_birds_eye, tug_boat_birds_eye_grey, tug_boat_birds_eye_red;
extern const ICON law_boat_birds_eye, law_boat_birds_eye_grey, law_boat_birds_eye_red;
extern const ICON tow_boat_birds_eye, tow_boat_birds_eye_grey, tow_boat_birds_eye_red;
extern const ICON sail_boat_birds_eye, sail_boat_birds_eye_grey, sail_boat_birds_eye_red;
extern const ICON unknown_boat_birds_eye, unknown_boat_birds_eye_grey, unknown_boat_birds_eye_red;

// The picture of a class in a state: the plan symbol, or the bird's-eye view's picture.
const ICON* T_NAV_pAisIcon(NAV_AIS_CLASS eClass, NAV_AIS_STATE eState, BOOLEAN bBirdsEye = FALSE);
