// Vendor chart library, least forms of its bitmap calls over the real raster context: the zoom
// and direction of the bitmaps, and the printing of the navigation overlays' symbols (the track
// points and the port-service symbols) as placeholders. Owned by the vendor chart library,
// which replaces this module when its bitmaps are built.
#pragma once

#include "gp_gl.h"

enum {
  GR_BITMAP_CRUMB_CURRENT = 4,  // track point of the current track
  GR_BITMAP_CRUMB_STORED = 5,   // track point of a stored track
  GR_BITMAP_PORT = 10,          // the port-service symbols: a port, a tide and a current station
  GR_BITMAP_TIDE = 11,
  GR_BITMAP_CURRENT = 12,
};

ERRORCODE gr_SetBitmapZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_SetBitmapDirection(GRCONTEXTPTR gc, PRINTDIR direction);
// Prints picture n of bitmap type 'type' with its lower-left corner at the pen (4, 5: the track
// points, 3 x 3; 10 to 12 the port-service symbols, placeholders of 27 x 27 and 21 x 21
// pixels), cut to the clip rectangle. The pen does not move.
ERRORCODE gr_PrintBitmapWithType(GRCONTEXTPTR gc, BMAPTYPE type, BMAPTABLENDX n);
