// The vendor chart access reads every byte of a chart file through three read callbacks that
// the chart sources register at start-up. Each reads at a read context's address and advances
// it; a read that cannot be served does not return (it jumps to the calling task's recovery
// point), so no chart-access call may hold an object with a destructor across a read.
#pragma once

#include "gp_types.h"  // the vendor library's base types

// Where a read takes its bytes: 1 the in-memory copy of the chart source's address block (the
// address counted from the block's first address); 5 switches itself to 1 inside that block
// and reads the file otherwise; any other value reads the chart file.
enum { CH2_READ_FILE = 0, CH2_READ_ADDRESS_BLOCK = 1, CH2_READ_LAYERS = 2, CH2_READ_FEATURES = 3, CH2_READ_VECTORS = 4,
       CH2_READ_AUTO = 5 };

typedef struct {
  SINT ChartId;    // index of the open chart file
  UINT32 Address;  // the next byte to read, advanced by every read
  SINT ReadingType;
} CHARTCONTEXT2;

typedef struct {
  SINT (*pfnReadByte)(CHARTCONTEXT2* pContext);  // 0 to 255
  SINT (*pfnReadWord)(CHARTCONTEXT2* pContext);  // little-endian, 0 to 65535
  UINT32 (*pfnReadLong)(CHARTCONTEXT2* pContext);
} CH2_READCALLBACKS;

// Once at start-up (or by a test): the callbacks every chart access reads through; null takes
// them back. Unregistered, a read gives 0 (and says so once in the log), which no chart file
// begins with: every chart reads as absent.
void ch2_SetReadCallbacks(const CH2_READCALLBACKS* pCallbacks);
