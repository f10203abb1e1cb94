// The pictures of the NMEA 2000 gauge pages (page backgrounds, overlays, arc fills, ticks and
// unit spacers), at the sizes the pages are laid out for.
#pragma once

#include "g_image.h"

extern const IMAGE Q5_6_G_background;        // 800 x 480, the gauge view's page
extern const IMAGE Q5_6_d_background;        // 800 x 480, the data view's page
extern const IMAGE32 Q5_6_sgaugefill;        // 257 x 204, an arc gauge's fill
extern const IMAGE32 Q5_6_gauge_merged_a;    // 800 x 480, drawn over the dials
extern const IMAGE32 Q5_6_d_unitspacer;      // 2 x 80, the bar left of a readout's unit
extern const IMAGE32 Q5_6_sgauge_Major_tick; // 10 x 10
extern const IMAGE32 Q5_6_sgauge_Minor_tick; // 5 x 5
