// The downrigger weight markers and the ice flasher's interference-rejection marks by number.
#include "g_art.h"
#include "t_n_history_view.h"

// Both tables turn a small number into a picture. Entry 0 holds level 1, so a number counted from
// 1 needs one taken off; extern gives these const arrays external linkage in C++.
extern const ICON* const Ice_Flasher_CHIRP_Icon_2D[6] = {&Ice_Flasher_CHIRP_Level_1, &Ice_Flasher_CHIRP_Level_2,
                                                         &Ice_Flasher_CHIRP_Level_3, &Ice_Flasher_CHIRP_Level_4,
                                                         &Ice_Flasher_CHIRP_Level_5, &Ice_Flasher_CHIRP_Level_6};
extern const ICON* const WSVGA_Pellor_Depth_Indicator[PELLORS] = {
    &WSVGA_Pellor_Depth_Indicator_1, &WSVGA_Pellor_Depth_Indicator_2, &WSVGA_Pellor_Depth_Indicator_3,
    &WSVGA_Pellor_Depth_Indicator_4};
