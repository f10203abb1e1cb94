// The side pane's boats by direction: entry k is the boat turned k x 10 degrees clockwise.
#include "g_art.h"
#include "t_n_history_imaging.h"

// The index is a direction in degrees divided by 10, so 270 degrees is entry 27. Valid indexes run
// from 0 to 35: a direction of 360, or one rounded up to it, has to wrap to 0 first, because index
// 36 lies past the end.
extern const ICON* const bBoatIcon[SIDE_BOAT_ICONS] = {
    &c2_SI_boat_0_icon, &c2_SI_boat_10_icon, &c2_SI_boat_20_icon, &c2_SI_boat_30_icon, &c2_SI_boat_40_icon,
    &c2_SI_boat_50_icon, &c2_SI_boat_60_icon, &c2_SI_boat_70_icon, &c2_SI_boat_80_icon, &c2_SI_boat_90_icon,
    &c2_SI_boat_100_icon, &c2_SI_boat_110_icon, &c2_SI_boat_120_icon, &c2_SI_boat_130_icon,
    &c2_SI_boat_140_icon, &c2_SI_boat_150_icon, &c2_SI_boat_160_icon, &c2_SI_boat_170_icon,
    &c2_SI_boat_180_icon, &c2_SI_boat_190_icon, &c2_SI_boat_200_icon, &c2_SI_boat_210_icon,
    &c2_SI_boat_220_icon, &c2_SI_boat_230_icon, &c2_SI_boat_240_icon, &c2_SI_boat_250_icon,
    &c2_SI_boat_260_icon, &c2_SI_boat_270_icon, &c2_SI_boat_280_icon, &c2_SI_boat_290_icon,
    &c2_SI_boat_300_icon, &c2_SI_boat_310_icon, &c2_SI_boat_320_icon, &c2_SI_boat_330_icon,
    &c2_SI_boat_340_icon, &c2_SI_boat_350_icon};
