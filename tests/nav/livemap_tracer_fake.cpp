// The contour tracer's answers in the navigation tests (see the header).
#include "livemap_tracer_fake.h"

#include "u_livemapper_nbr.h"

// Stands in for the tracer with one record shared by all the calls and kept for the whole process,
// so a test resets it first. A non-zero s32Found makes both searches and the trace succeed, and is
// itself the trace mode reported.
LIVEMAP_TRACER_FAKE& LiveMapTracer()
{
  static LIVEMAP_TRACER_FAKE fake;
  return fake;
}

BOOLEAN U_MAPGENERATOR_bHasCloseContour(double dLat, double dLong, double, double)
{
  LiveMapTracer().asked += "D", LiveMapTracer().dLat = dLat, LiveMapTracer().dLon = dLong;
  return LiveMapTracer().s32Found != 0 ? TRUE : FALSE;
}
BOOLEAN U_MAPGENERATOR_bHasBTContour(double dLat, double dLong, S32)
{
  // A depth search and then this one leave "DB" in asked, but only this one's position.
  LiveMapTracer().asked += "B", LiveMapTracer().dLat = dLat, LiveMapTracer().dLon = dLong;
  return LiveMapTracer().s32Found != 0 ? TRUE : FALSE;
}
BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double, double) { return LiveMapTracer().s32Found != 0 ? TRUE : FALSE; }
S32 U_MAPGENERATOR_s32GetActiveTraceMode(void) { return LiveMapTracer().s32Found; }
BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double dLat, double dLong, double* pdLat, double* pdLong)
{
  // Replaces the position noted by an earlier search; the point comes back unshifted.
  LiveMapTracer().dLat = dLat, LiveMapTracer().dLon = dLong;
  *pdLat = dLat, *pdLong = dLong;
  return TRUE;
}
BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double)
{
  LiveMapTracer().s32Section = s32Section, LiveMapTracer().s32Direction = s32Direction;
  LiveMapTracer().u32SegmentUpdates++;
  return TRUE;
}
// Succeeds even when s32Found is 0, and notes nothing.
BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32, double, BOOLEAN) { return TRUE; }
BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double, double, S32) { return TRUE; }
