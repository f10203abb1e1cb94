// Base types of the vendor chart library: its integer and floating names, the chart-metre
// point (shared with the unit's graphics, which take the same type), the degree position and
// the result code.
#pragma once

#include "l_types.h"

typedef U8 UCHAR;
typedef S8 SCHAR;
typedef U16 UINT16;
typedef S16 SINT16;
typedef S32 SINT;
typedef U32 UINT;
typedef S32 SLONG;
typedef U32 ULONG;
typedef U32 UINT32;
typedef double FLOAT;  // the library's FLOAT is double precision too
typedef double DOUBLE;
typedef S32 BOOL;      // FALSE 0, TRUE 1
typedef U32 ERRORCODE;

// A pixel, or a chart-metre point: x metres east of Greenwich, y metres north of the equator.
typedef struct tag_POINT {
  S32 x;
  S32 y;
} POINT;

// Degrees, north and east positive.
typedef struct {
  DOUBLE lat;
  DOUBLE lon;
} POSITION;
