// The fish symbols by kind: the colour fish of beam 0, the plain ones of beam 1, the side-looking
// ones facing away from the boat and the upright ones of the vertical views, in three sizes each.
#include "g_art.h"
#include "s_fishid.h"

const ICON* const FishIconsHorizontal[15] = {
    &SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon, &Smfish_icon,   &Medfish_icon,
    &Lrgfish_icon,   &fish_scl_icon,   &fish_mcl_icon,   &fish_lcl_icon, &fish_scr_icon,
    &fish_mcr_icon,  &fish_lcr_icon,   nullptr,          nullptr,        nullptr};
const ICON* const FishIconsVertical[15] = {
    &SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon, &Smfish_icon,    &Medfish_icon,
    &Lrgfish_icon,   &VertFishS_icon,  &VertFishM_icon,  &VertFishL_icon, &VertFishS_icon,
    &VertFishM_icon, &VertFishL_icon,  nullptr,          nullptr,         nullptr};
