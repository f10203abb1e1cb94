// Private to the sounding store's files: the services in force and the dated-log reader the
// load and the deletion share.
#pragma once

#include "u_datafilemng.h"

const DATAFILEMNG_SOURCES* U_DATAFILEMNG_pSources(void);

// A dated log opened on the store's load descriptor with its header checked: the header, the
// layout of its records and the number of whole records the file holds (the header's count, or
// fewer when the file ends sooner).
typedef struct tag_DATAFILEMNG_OPEN_LOG {
  DQLOG_HEADER header;
  DQLOG_LAYOUT layout;
  S32 s32Records;
} DATAFILEMNG_OPEN_LOG;

// Opens the log named in the data directory (path in cLoadLogPath) and reads its header: FALSE
// (closed) when it cannot be opened, is shorter than a header or has another version. The
// header's box flag and check value are not yet tested.
BOOLEAN U_DATAFILEMNG_bOpenLog(const char* cName, DATAFILEMNG_OPEN_LOG* pLog);
// Reads the sub-header (version 11) and fills in the layout and the record count: FALSE when the
// box flag or check value is wrong or the sub-header is short.
BOOLEAN U_DATAFILEMNG_bCheckOpenLog(DATAFILEMNG_OPEN_LOG* pLog);
// TRUE when the mode in force takes the depths of a log started at that time.
BOOLEAN U_DATAFILEMNG_bDepthsInUse(U32 u32Ts);
// The header's box overlaps the store's load (or delete) box, all sides strict.
BOOLEAN U_DATAFILEMNG_bBoxOverlapsLoadBox(const DQLOG_HEADER* pHeader);
// Longitudes dMin to dMax overlap the load box's, strictly, taken a turn east or west as well:
// a box round a centre near the date line runs on past 180.
BOOLEAN U_DATAFILEMNG_bLongsOverlapLoadBox(double dMin, double dMax);
