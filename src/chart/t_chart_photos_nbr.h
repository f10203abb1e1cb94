// The imagery services of the chart task's aerial-photo step: the photo catalogue of a chart's
// aerial-photo file (gp_apchart.h) and the image toolkit (iit.h).
#pragma once

#include "gp_apchart.h"  // the photo catalogue and its AP_ types
#include "iit.h"  // ItlImage, ItlRect, iitReadImage, itlRotateImage
#include "l_types.h"
#include "u_chart_cache.h"  // SINT, UINT32, BOOL, UCHAR

