// Follow-the-contour through the engine's flat interface: the navigation task picks a depth
// contour near a point (bInitFtc), draws the two highlight contours offered either side of the
// picked point, and asks for the follow path in a direction with a side offset in metres; it
// reads each list point by point. The entries take the module's lock and let no engine
// exception through.
#pragma once

#include "l_types.h"

// One point handed to the navigation task, in degrees.
typedef struct tag_brenmar_latlong {
  float lat;
  float lon;
} BRENMARLATLONG;

// TRUE when a depth contour lies within dRaidusInPixel screen pixels of the position (the
// search radius kept within 4 and 100 m); any earlier follow-the-contour state is gone first.
BOOLEAN bInitFtc(double dLatitude, double dLongitude, double dRaidusInPixel);
// Builds the follow path for the option (1 forwards, 2 backwards, 3 and 6 extend beyond the
// path's point nearest (dLat, dLon), 4 reverse from the contour point nearest it, 5 the same
// walk with a new offset) and side offset dOffset in metres.
void vGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset);
// Shifts both highlight contours by dOffset metres.
void vUpdateHighlightContour(double dOffset);
void vClearFtc(void);
unsigned s32GetLeftContourPointCount(void);
unsigned s32GetRightContourPointCount(void);
unsigned s32GetFTCContourPointCount(void);
// (0, 0) for an index not below the count.
BRENMARLATLONG vGetLeftContourPoint(unsigned u32Index);
BRENMARLATLONG vGetRightContourPoint(unsigned u32Index);
BRENMARLATLONG vGetFTCContourPoint(unsigned u32Index);
// The followed contour's depth in feet; 0 without a picked contour.
double dGetFtcDepth(void);
