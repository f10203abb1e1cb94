// The AIS target pictures by class and state (see the header): the hull of each class has its
// own marking, so that the classes tell apart in every colour.
#include "t_nav_ais_icons.h"

static const ICON* const s_apIcons[NAV_AIS_CLASSES][3] = {
    {&dredge_boat_0, &dredge_boat_grey0, &dredge_boat_red0},
    {&cargo_boat_0, &cargo_boat_grey0, &cargo_boat_red0},
    {&passenger_boat_0, &passenger_boat_grey0, &passenger_boat_red0},
    {&tug_boat_0, &tug_boat_grey0, &tug_boat_red0},
    {&law_boat_0, &law_boat_grey0, &law_boat_red0},
    {&tow_boat_0, &tow_boat_grey0, &tow_boat_red0},
    {&sail_boat_0, &sail_boat_grey0, &sail_boat_red0},
    {&unknown_boat_0, &unknown_boat_grey0, &unknown_boat_red0},
};

static const ICON* const s_apBirdsEye[NAV_AIS_CLASSES][3] = {
    {&dredge_boat_birds_eye, &dredge_boat_birds_eye_grey, &dredge_boat_birds_eye_red},
    {&cargo_boat_birds_eye, &cargo_boat_birds_eye_grey, &cargo_boat_birds_eye_red},
    {&passenger_boat_birds_eye, &passenger_boat_birds_eye_grey, &passenger_boat_birds_eye_red},
    {&tug_boat_birds_eye, &tug_boat_birds_eye_grey, &tug_boat_birds_eye_red},
    {&law_boat_birds_eye, &law_boat_birds_eye_grey, &law_boat_birds_eye_red},
    {&tow_boat_birds_eye, &tow_boat_birds_eye_grey, &tow_boat_birds_eye_red},
    {&sail_boat_birds_eye, &sail_boat_birds_eye_grey, &sail_boat_birds_eye_red},
    {&unknown_boat_birds_eye, &unknown_boat_birds_eye_grey, &unknown_boat_birds_eye_red},
};

NAV_AIS_CLASS T_NAV_eAisClass(U32 t)
{
  if ((t >= 20 && t <= 29) || t == 33 || t == 34 || t == 38 || t == 39 || (t >= 54 && t <= 59)) return NAV_AIS_DREDGE;
  if ((t >= 40 && t <= 49) || t == 53 || (t >= 70 && t <= 89)) return NAV_AIS_CARGO;
  if (t == 30 || t == 37 || (t >= 60 && t <= 69)) return NAV_AIS_PASSENGER;
  if (t == 50 || t == 52) return NAV_AIS_TUG;
  if (t == 35) return NAV_AIS_LAW;
  if (t == 31 || t == 32) return NAV_AIS_TOW;
  if (t == 36) return NAV_AIS_SAIL;
  return NAV_AIS_UNKNOWN;
}

const ICON* T_NAV_pAisIcon(NAV_AIS_CLASS eClass, NAV_AIS_STATE eState, BOOLEAN bBirdsEye)
{
  const U32 c = (U32)eClass < NAV_AIS_CLASSES ? (U32)eClass : (U32)NAV_AIS_UNKNOWN;
  const U32 s = (U32)eState <= NAV_AIS_ALARM ? (U32)eState : (U32)NAV_AIS_NORMAL;
  return bBirdsEye ? s_apBirdsEye[c][s] : s_apIcons[c][s];
}
