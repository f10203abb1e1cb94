// The live map's contour tracer in the navigation tests: it answers as told and records what
// the live-map manager asked of it (in place of the tracer's least forms).
#pragma once

#include <string>

#include "l_types.h"

struct LIVEMAP_TRACER_FAKE {
  S32 s32Found = 0;          // the trace mode a search finds; 0: no contour
  std::string asked;         // the searches in order: "D" a depth contour, "B" a hardness one
  double dLat = 0, dLon = 0; // the last position searched or looked up
  S32 s32Section = 0, s32Direction = 0;  // the last segment update
  U32 u32SegmentUpdates = 0;
};

LIVEMAP_TRACER_FAKE& LiveMapTracer();
inline void ResetLiveMapTracer() { LiveMapTracer() = LIVEMAP_TRACER_FAKE{}; }
