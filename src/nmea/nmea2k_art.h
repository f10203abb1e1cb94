// The pictures of the NMEA 2000 gauge pages (page backgrounds, overlays, arc fills, ticks and
// unit spacers), at the sizes the pages are laid out for; drawn from src/graphics/art/nmea2k.
#pragma once

#include "g_image.h"

extern const IMAGE Q5_6_G_background;        // 800 x 480, the gauge view's page
extern const IMAGE Q5_6_d_background;        // 800 x 480, the data view's page
extern const IMAGE32 Q5_6_sgaugefill;        // 257 x 204, an arc gauge's fill
extern const IMAGE32 Q5_6_gauge_merged_a;    // 800 x 480, drawn over the dials
extern const IMAGE32 Q5_6_d_unitspacer;      // 2 x 80, the bar left of a readout's unit
extern const IMAGE32 Q5_6_sgauge_Major_tick; // 10 x 10
extern const IMAGE32 Q5_6_sgauge_Minor_tick; // 5 x 5

// The engine views.
extern const IMAGE Q5_6_eng_background;        // 800 x 480
extern const IMAGE32 Q5_6_eng_Lbgfill;         // 207 x 234, the left level bar
extern const IMAGE32 Q5_6_eng_Rbgfill;         // 207 x 234, the right level bar
extern const IMAGE32 Q5_6_ENGgaugefill;        // 257 x 176, a small arc's fill
extern const IMAGE32 Q5_6_eng_portfill;        // 638 x 302, the outer speed arc's fill
extern const IMAGE32 Q5_6_eng_starfill;        // 471 x 238, the inner speed arc's fill
extern const IMAGE32 Q5_6_eng_1engfill;        // 636 x 316, the one-engine speed arc's fill
extern const IMAGE32 Q900_compassHDG;          // 8 x 144, the outer needle
extern const IMAGE32 Q900_compassCOG;          // 8 x 144, the inner needle
extern const IMAGE32 Q5_6_1eng_Pointer;        // 6 x 313, the one-engine needle
extern const IMAGE32 Q5_6_eng_cel;             // 34 x 29, a warning lamp
extern const IMAGE32 Q500_600_2eng_merged_a;   // 800 x 480, over the two-engine dials
extern const IMAGE32 Q500_600_1eng_merged_a;   // 800 x 480, over the one-engine dial
