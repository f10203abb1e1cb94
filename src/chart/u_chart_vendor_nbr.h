// Vendor chart library, least form of the types and calls the chart task and the chart front
// end use that the vendor library does not give yet: owned by the vendor chart library, which
// replaces this module.
#pragma once

#include "g_bmp.h"
#include "gp2chart.h"
#include "gp_gl.h"  // the polygon fill
#include "l_types.h"
#include "pl_util.h"  // the presentation's switches of creek beds and of the nature of the seabed

enum { VENDOR_OK = (S32)0x80000000, VENDOR_STOPPED = 0x8100 };
