// Vendor chart library, least form of the types and calls the chart task and the chart front
// end use that the vendor library does not give yet: owned by the vendor chart library, which
// replaces this module.
#pragma once

#include "g_bmp.h"
#include "gp2chart.h"
#include "l_types.h"

enum { VENDOR_OK = (S32)0x80000000, VENDOR_STOPPED = 0x8100 };

typedef struct {
  U32 u32ChartDeviceId;
  U32 u32Language;
} RESOURCECONTEXT2;

typedef struct {
  S32 nWidth, nHeight;
  POINT* pVertexWork;
  U32 u32VertexCount;
  U32* pInverseMask;  // one bit a pixel, row by row from the bottom, set where an area was filled; null: none kept
} GL_POLYFILL;

// Vendor result codes: success 0x80000000; 0x10000000 and above warnings; smaller errors.
S32 ch2_LoadLanguageDirectory(U32 u32ChartId, RESOURCECONTEXT2* pResource, U32* pu32Count);
S32 ch2_SetLanguage(const char* pcCode, RESOURCECONTEXT2* pResource);
S32 ch2_LoadTextResourceTable(RESOURCECONTEXT2* pResource);
// Presentation switches of creek beds and of the nature of the seabed.
void pl_CreekBedsOn(BOOLEAN bOn);
void pl_NatureOfSeabedOn(BOOLEAN bOn);
