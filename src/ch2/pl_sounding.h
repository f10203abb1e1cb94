// Depths of the chart presentation: the user's depth unit, a depth converted from it into a
// chart's unit, and the spot soundings (a stored depth converted into the user's unit and
// printed as its whole part with a smaller tenths digit, centred on its position).
#pragma once

#include "gp_gl.h"

typedef enum : SINT { PL_METERS = 1, PL_FEET = 2, PL_FATHOMS = 3 } PL_DEPTHUNIT;
enum : ERRORCODE { PL_ERR_UNIT_PAIR = 0x8104 };
// Sounding flags: no tenths digit, a drying height.
enum : UCHAR { PL_SOUNDING_NO_TENTHS = 1, PL_SOUNDING_DRYING = 2 };

// A depth in the display unit into chart unit 2 (metres), 3 (feet) or 4 (fathoms), by a factor
// over 1,024 truncated toward zero; a result beyond 32 bits saturates. Any other pair
// PL_ERR_UNIT_PAIR with the depth unchanged.
ERRORCODE pl_ConvertDepthValue(SLONG* plDepth, UCHAR ucChartUnit, PL_DEPTHUNIT eDisplayUnit);

// A sounding of the unit index 0 metres, 1 feet, 2 fathoms into the display's unit index: its
// whole part, tenths digit and flags. Always 0x80000000.
ERRORCODE ConvertSpotSoundings(DOUBLE dValue, SINT iSoundingUnit, SINT iDisplayUnit, ULONG* pulWhole, SINT* piTenths,
                               UCHAR* pucFlags);
// Prints a sounding centred on (x, y) into the context: the whole part in font 1 (4 with old
// eyes), an underscore under a drying height, the tenths digit (-1 for none) in font 0 (3)
// two rows lower. The first failing call ends it; a pen outside the clip area only warns.
void PrintSpotSoundings(GR_CONTEXT* pGC, SINT x, SINT y, BOOL bDrying, ULONG ulWhole, SINT iTenths, BOOL bOldEyes);
