// The 2-D zoom view: the zoom pane of a depth band (or the band tied to the bottom), the
// full-range pane with the band's frame or markers, and the real-time strips of both.
#pragma once

#include "g_bmp.h"
#include "u_view.h"

void T_N_HISTORY_vDrawZoomSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
