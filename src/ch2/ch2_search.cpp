// Feature search: batches of the ten nearest point, line and area features to a position,
// handed out one a call, and point features by their unique id.
#include <math.h>
#include <string.h>

#include "ch2_int.h"
#include "gp2chart.h"
#include "gp_util.h"

namespace {

const UINT16 UNIQID = 191;
// Written into the search context by a first call and compared, with its terminating zero, by
// later ones.
const char VALID[] = "VALID";
enum { LAYER_POINT = 0, LAYER_LINE = 1, LAYER_AREA = 2 };

// The low six bits hold the type, as in GetRecordTypeAndLength; the valid flag and length width
// are masked off.
UINT16 s_type(const FEATURECONTEXT2* f) { return f->usRecordTypeOfFeature & 0x3F; }

// The feature's uniqid, read with success.
bool s_uniqid(const MAPCONTEXT2* m, FEATURECONTEXT2* f, ULONG* pId)
{
  ATTRIBUTEINFO2 a;
  // Anything but plain success, a warning included, counts as having no id, and *pId is then left
  // alone.
  if (ch2_GetSpecificAttribute(m, f, &a, UNIQID) != CH2_SUCCESS) return false;
  *pId = a.uAttributeValue.ulUnsignedInteger;
  return true;
}

// The criteria position in view pixels.
POINT s_viewPosition(const MAPCONTEXT2* m, const SEARCHCRITERIA2* c)
{
  POINT abs = {0, 0}, view = {0, 0};
  ch2_MeterToPixel(m, POINT{c->lLongitudeCoordinates, c->lLatitudeCoordinates}, &abs);
  ch2_RelativePixels(m, abs, &view);
  return view;
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
SINT s_round(double v) { return (SINT)(v < 0 ? ceil(v - 0.5) : floor(v + 0.5)); }

// The casts make the subtraction a double one, so far-apart coordinates cannot overflow an
// integer.
double s_hypot(POINT a, POINT b) { return hypot((double)a.x - b.x, (double)a.y - b.y); }

SINT s_flags(BOOL bView) { return bView ? CH2_FILTER_VIEW | CH2_FILTER_ZOOM : 0; }

}  // namespace

// ---- matching and batches

BOOL ch2_LayerMatching(const MAPCONTEXT2* m, UCHAR ucLayer, UCHAR ucWanted, BOOL bAllLayers)
{
  // Layer 0 stands for any layer. A layer asked for by code must still be switched on, unless
  // bAllLayers is set.
  if (ucWanted != 0 && ucWanted != ucLayer) return FALSE;
  return bAllLayers || ch2_IsLayerOn(m, ucLayer) ? TRUE : FALSE;
}

// A criterion of 0 for the type or the id means "not set". The type is compared first because it
// needs no attribute read. With an id set, a feature without a readable one does not match.
BOOL ch2_FeatureMatching(const MAPCONTEXT2* m, FEATURECONTEXT2* f, const SEARCHCRITERIA2* c)
{
  if (c->ucS57Type != 0 && c->ucS57Type != f->sFeatureRecordInfo.ucS57Type) return FALSE;
  if (c->ulUNIQID != 0) {
    ULONG id = 0;
    if (!s_uniqid(m, f, &id) || id != c->ulUNIQID) return FALSE;
  }
  const UINT16 t = s_type(f);
  // usVALFLAG 0 leaves out the soundings and 1 the plain points; any other value keeps both.
  if (c->usVALFLAG == 0 && (t == CH2_REC_SOUNDING || t == CH2_REC_SOUNDINGS)) return FALSE;
  if (c->usVALFLAG == 1 && (t == CH2_REC_POINT || t == CH2_REC_POINTS_1 || t == CH2_REC_POINTS_2)) return FALSE;
  return TRUE;
}

// Prepares an empty batch. A later batch walks the map again from the start, so it carries over
// how many features were already handed out and the distance of the last of them. After a first
// batch whose tenth feature lies at 350, iSameDistNum is 10 and fMaxDist 350. It reads the last
// table slot, so the batch before must have been full.
void ch2_InitNearest(SEARCHCONTEXT2* s, BOOL bFirst)
{
  if (bFirst) {
    s->iSameDistNum = 0;
    s->fMaxDist = 0.0;
  } else {
    s->iSameDistNum += CH2_SEARCH_BATCH;
    s->fMaxDist = s->fDistanceTable[CH2_SEARCH_BATCH - 1];
  }
  s->iNearestCount = s->iNearestIdx = s->iSameDistIdx = 0;
}

void ch2_AddNewNearest(SEARCHCONTEXT2* s, BOOL bFirst, FLOAT d, const FEATURECONTEXT2* f)
{
  // Passes over as many features at or below the old limit as earlier batches gave out. Distance
  // alone could not do this when features tie: of twelve areas at distance 0, the first batch
  // takes ten, and the second skips ten and keeps the other two. This relies on the walk giving
  // the features in the same order each time.
  if (!bFirst && s->iSameDistIdx < s->iSameDistNum && (d < s->fMaxDist || fabs(d - s->fMaxDist) <= 0.0001)) {
    s->iSameDistIdx++;
    return;
  }
  // The insertion place comes after all entries not farther than d, so features at equal distance
  // stay in the order the walk met them.
  SINT at = 0;
  while (at < s->iNearestCount && !(s->fDistanceTable[at] > d)) at++;
  if (at == CH2_SEARCH_BATCH) return;
  // The slot the shift fills. While there is room it is the next free one; in a full table it is
  // the last, whose old entry drops out. Inserting at 3 then moves entries 3-8 to 4-9.
  const SINT last = s->iNearestCount < CH2_SEARCH_BATCH ? s->iNearestCount : CH2_SEARCH_BATCH - 1;
  for (SINT i = last; i > at; i--) {
    s->sNearestTable[i] = s->sNearestTable[i - 1];
    s->fDistanceTable[i] = s->fDistanceTable[i - 1];
  }
  s->sNearestTable[at] = *f;
  s->fDistanceTable[at] = d;
  if (s->iNearestCount < CH2_SEARCH_BATCH) s->iNearestCount++;
}

// ---- one batch each

// The walk of a batch: each feature of the layers of that type the search takes that meets the
// criteria goes to take(l, f, pe), which returns false to end the walk with *pe (else *pe is
// left to the walk). Else the walk's read error, or CH2_SUCCESS past the last layer.
template <typename Take>
static ERRORCODE s_walk(MAPCONTEXT2* m, UCHAR ucLayer, const SEARCHCRITERIA2* c, UCHAR ucType, BOOL bView, BOOL bAllLayers,
                        Take take)
{
  LAYERCONTEXT2 l;
  FEATURECONTEXT2 f;
  ERRORCODE e = CH2_SUCCESS;
  for (BOOL first = TRUE; (e = ch2_GetLayer(m, &l, first)) == CH2_SUCCESS; first = FALSE) {
    const UCHAR code = l.sLayerInformation.ucLayerCode;
    // A layer is judged by type and code before any of its features is read.
    if (ch2_GetLayerTypeFromLayerCode(code) != ucType || !ch2_LayerMatching(m, code, ucLayer, bAllLayers)) continue;
    while ((e = ch2_GetFeature(m, &l, &f, s_flags(bView))) == CH2_SUCCESS) {
      if (!ch2_FeatureMatching(m, &f, c)) continue;
      // take must set e before it returns false, as that value becomes the result of the walk;
      // CH2_SUCCESS is a valid way to stop early. What it leaves in e when it returns true is
      // overwritten by the next ch2_GetFeature.
      if (!take(&l, &f, &e)) return e;
    }
    // The feature loop ends on any code but success. An accepted one leads on to the next layer,
    // and any other ends the whole walk.
    if (!ch2_bAccepted(e)) return e;
  }
  return ch2_bAccepted(e) ? CH2_SUCCESS : e;
}

// Measures in metres coordinates through ch2_LinearDistance, not in view pixels as the line search
// does, so fMaxDistance must be given in the unit that function returns.
ERRORCODE ch2_SearchPoints(MAPCONTEXT2* m, UCHAR ucLayer, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView, BOOL bAllLayers)
{
  const SEARCHCRITERIA2* c = &s->sCriteria;
  const POINT at = {c->lLongitudeCoordinates, c->lLatitudeCoordinates};
  return s_walk(m, ucLayer, c, LAYER_POINT, bView, bAllLayers, [&](LAYERCONTEXT2*, FEATURECONTEXT2* f, ERRORCODE* pe) {
    FLOAT d = 0;
    const POINT p = {f->sFeatureRecordInfo.lLongitudeCoordinates, f->sFeatureRecordInfo.lLatitudeCoordinates};
    *pe = ch2_LinearDistance(m, p, at, TRUE, &d);
    if (!ch2_bAccepted(*pe)) return false;
    // A limit of 0 means no limit; a feature exactly at the limit is kept.
    if (c->fMaxDistance == 0 || d <= c->fMaxDistance) ch2_AddNewNearest(s, bFirst, d, f);
    return true;
  });
}

// The least distance from P to a line feature's points (and, mode 0, its segments); false when
// a vector read gave an error (in *pe).
static bool s_lineDistance(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, POINT P, SINT iMode, double* pd,
                           ERRORCODE* pe)
{
  VECTORCONTEXT2 v;
  MAPDATA2 d;
  // Stays at HUGE_VAL when no buffer held two points, which the caller takes as "nothing to
  // measure".
  double best = HUGE_VAL;
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    const ERRORCODE e = ch2_GetVector(m, l, f, &v, &d);
    if (!ch2_bAccepted(e)) {
      *pe = e;
      return false;
    }
    // iBuf holds x and y in turn, so this is the number of whole points. The loop below skips a
    // buffer with fewer than two.
    const SINT k = d.iCount / 2;
    for (SINT i = 0; k >= 2 && i < k; i++) {
      const POINT p1 = {d.iBuf[2 * i], d.iBuf[2 * i + 1]};
      const double dp = s_hypot(P, p1);
      if (dp < best) best = dp;
      // Any mode but 0 measures to the points alone. The last point of a buffer starts no segment.
      if (iMode != 0 || i + 1 >= k) continue;
      const POINT p2 = {d.iBuf[2 * i + 2], d.iBuf[2 * i + 3]};
      const double ux = (double)p1.x - p2.x, uy = (double)p1.y - p2.y, len2 = ux * ux + uy * uy;
      if (len2 == 0) continue;  // a zero-length segment: its point counts, measured above
      // Where the perpendicular from P meets the line, as a fraction from p2 (0) to p1 (1). With P
      // (3,4), p1 (10,0) and p2 (0,0), t is 0.3, the foot is (3,0) and the distance 4.
      const double t = (((double)P.x - p2.x) * ux + ((double)P.y - p2.y) * uy) / len2;
      const POINT F = {s_round(p2.x + t * ux), s_round(p2.y + t * uy)};
      const SINT lo_x = p1.x < p2.x ? p1.x : p2.x, hi_x = p1.x < p2.x ? p2.x : p1.x;
      const SINT lo_y = p1.y < p2.y ? p1.y : p2.y, hi_y = p1.y < p2.y ? p2.y : p1.y;
      // A foot outside the segment's box lies beyond an end, and the distance to that end point
      // already counts. For P (14,3) and the same segment the foot (14,0) is dropped and p1, at
      // distance 5, stands.
      if (F.x < lo_x || F.x > hi_x || F.y < lo_y || F.y > hi_y) continue;
      const double df = s_hypot(P, F);
      if (df < best) best = df;
    }
    // Success marks the last buffer, and an accepted code other than success means more follow.
    // The test comes after the measuring because the last buffer holds data too.
    if (e == CH2_SUCCESS) break;
  }
  *pd = best;
  return true;
}

ERRORCODE ch2_SearchLines(MAPCONTEXT2* m, UCHAR ucLayer, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView, BOOL bAllLayers,
                          SINT iMode)
{
  const SEARCHCRITERIA2* c = &s->sCriteria;
  // Worked out once for the whole walk. The vectors are compared with it in view pixels, so
  // fMaxDistance is in pixels here.
  const POINT P = s_viewPosition(m, c);
  return s_walk(m, ucLayer, c, LAYER_LINE, bView, bAllLayers, [&](LAYERCONTEXT2* l, FEATURECONTEXT2* f, ERRORCODE* pe) {
    // In mode 0 a feature whose pixel box fails this test is passed over before any of its vectors
    // is read.
    if (iMode == 0 && ch2_CheckPointAgainstRect(P.x, P.y, f->iLowerLeftLonInPixels, f->iLowerLeftLatInPixels,
                                                f->iUpperRightLonInPixels, f->iUpperRightLatInPixels) != 0)
      return true;
    double d = HUGE_VAL;
    if (!s_lineDistance(m, l, f, P, iMode, &d, pe)) return false;
    if (d == HUGE_VAL) return true;  // no buffer of two points
    if (c->fMaxDistance == 0 || d <= c->fMaxDistance) ch2_AddNewNearest(s, bFirst, d, f);
    return true;
  });
}

// The crossing count of P against one outline (the buffers up to a success); false on a read
// error (in *pe).
static bool s_outlineCrossings(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, VECTORCONTEXT2* v, POINT P,
                               UINT32* pn, ERRORCODE* pe)
{
  // Counts the edges crossed by a horizontal ray from P towards smaller x; an odd count means P is
  // within the outline. For a square from (0,0) to (10,10) and P (5,5), only the edge at x 0
  // counts, so n is 1.
  MAPDATA2 d;
  UINT32 n = 0;
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 k = 0; k < bound; k++) {
    *pe = ch2_GetVector(m, l, f, v, &d);
    if (!ch2_bAccepted(*pe)) return false;
    // Each step needs two whole points, hence i + 3; moving by 2 makes the end of one edge the
    // start of the next.
    for (SINT i = 0; i + 3 < d.iCount; i += 2) {
      const double x1 = d.iBuf[i], y1 = d.iBuf[i + 1], x2 = d.iBuf[i + 2], y2 = d.iBuf[i + 3];
      // One end of the edge is left out and the other included, so a corner level with P counts
      // once: of edges going from y 0 to 5 and from 5 to 10, only the first counts for P.y 5. A
      // horizontal edge meets neither test, which keeps the division below from dividing by 0.
      if ((y1 < P.y && P.y <= y2) || (y2 < P.y && P.y <= y1))
        if (P.x > x1 + (P.y - y1) * (x2 - x1) / (y2 - y1)) n++;
    }
    // Ends this outline only. The caller's vector context keeps its place, so the next call goes
    // on with the feature's next outline.
    if (*pe == CH2_SUCCESS) break;
  }
  *pn = n;
  return true;
}

// Gives 0.0 when P is inside and -1.0 when it is outside or a read fails. The first outline is
// taken as the outer edge and the later ones as holes: P with an odd count in both the outer edge
// and a hole is outside. The return value is the code of the last vector read.
ERRORCODE ch2_PointInsidePolygon(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, POINT P, FLOAT* pfResult)
{
  *pfResult = -1.0;
  VECTORCONTEXT2 v;  // kept across the feature's outlines
  UINT32 n = 0;
  ERRORCODE e = CH2_SUCCESS;
  if (!s_outlineCrossings(m, l, f, &v, P, &n, &e)) return e;
  bool inside = n & 1;
  const UINT32 bound = ch2i_WalkBound();
  // Holes are read only while P still counts as inside, up to the end of the feature's record. The
  // bound ends the loop if that state never comes.
  for (UINT32 k = 0; inside && l->usCurrentState != LAYERSTATE_ENDOF_RECORD2 && k < bound; k++) {
    if (!s_outlineCrossings(m, l, f, &v, P, &n, &e)) return e;
    if (n & 1) inside = false;  // in a hole
  }
  if (inside) *pfResult = 0.0;
  return e;
}

ERRORCODE ch2_SearchAreas(MAPCONTEXT2* m, UCHAR ucLayer, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView, BOOL bAllLayers,
                          SINT iMode)
{
  const SEARCHCRITERIA2* c = &s->sCriteria;
  const POINT P = s_viewPosition(m, c);
  return s_walk(m, ucLayer, c, LAYER_AREA, bView, bAllLayers, [&](LAYERCONTEXT2* l, FEATURECONTEXT2* f, ERRORCODE* pe) {
    // Mode 1 measures to the feature's pixel box instead of its outline. It ends the walk at the
    // first matching feature, so such a batch holds at most one, and fMaxDistance is not applied.
    if (iMode == 1) {
      // the point of the box nearest to P
      POINT q = P;
      // Each coordinate is held within the box on its own: for a box from x 10 to 50, an x of 70
      // becomes 50, and one of 30 stays.
      if (q.x < f->iLowerLeftLonInPixels) q.x = f->iLowerLeftLonInPixels;
      if (q.x > f->iUpperRightLonInPixels) q.x = f->iUpperRightLonInPixels;
      if (q.y < f->iLowerLeftLatInPixels) q.y = f->iLowerLeftLatInPixels;
      if (q.y > f->iUpperRightLatInPixels) q.y = f->iUpperRightLatInPixels;
      POINT abs, mm;
      // The box is in view pixels but the distance is taken in metres, so the point goes back
      // through absolute pixels.
      ch2_AbsolutePixels(m, q, &abs);
      ch2_PixelToMeter(m, abs, &mm);
      FLOAT d = 0;
      *pe = ch2_LinearDistance(m, POINT{c->lLongitudeCoordinates, c->lLatitudeCoordinates}, mm, TRUE, &d);
      if (!ch2_bAccepted(*pe)) return false;
      ch2_AddNewNearest(s, bFirst, d, f);
      *pe = CH2_SUCCESS;
      return false;
    }
    FLOAT r = -1.0;
    *pe = ch2_PointInsidePolygon(m, l, f, P, &r);
    if (!ch2_bAccepted(*pe)) return false;
    // Areas that contain P all enter at distance 0, so they are handed out in the order of the
    // walk.
    if (r == 0.0) ch2_AddNewNearest(s, bFirst, 0.0, f);
    return true;
  });
}

// ---- handing out

enum { FIND_POINT, FIND_LINE, FIND_AREA };

static ERRORCODE s_batch(int kind, MAPCONTEXT2* m, UCHAR ucLayer, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView,
                         BOOL bAllLayers, SINT iMode)
{
  // Must run before the search: it takes the old batch's last distance from the table that the
  // search then fills again.
  ch2_InitNearest(s, bFirst);
  switch (kind) {
    case FIND_POINT: return ch2_SearchPoints(m, ucLayer, s, bFirst, bView, bAllLayers);
    case FIND_LINE: return ch2_SearchLines(m, ucLayer, s, bFirst, bView, bAllLayers, iMode);
    default: return ch2_SearchAreas(m, ucLayer, s, bFirst, bView, bAllLayers, iMode);
  }
}

// Hands out one feature a call. A first call fills a batch and gives its nearest; later calls give
// the rest from the table and walk the map again only when a full batch is used up. With 25
// features the batches hold 10, 10 and 5, and the 26th call reports the end without a walk.
static ERRORCODE s_find(int kind, MAPCONTEXT2* m, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* s, BOOL bFirst,
                        BOOL bView, BOOL bAllLayers, SINT iMode)
{
  // A later call on a context that no first call has marked is refused, as its table and counts
  // would be unset.
  if (!bFirst && memcmp(s->ucValidString, VALID, sizeof VALID) != 0) return CH2_ERR_SEARCH_NOT_STARTED;
  ERRORCODE e;
  if (bFirst) {
    ut_strcpy((char*)s->ucValidString, VALID);
    // Line and area searches do not use the sounding and point choice. The reset is made in the
    // caller's own criteria and remains there after the call.
    if (kind != FIND_POINT) s->sCriteria.usVALFLAG = 0;
    e = s_batch(kind, m, ucLayer, s, TRUE, bView, bAllLayers, iMode);
  } else {
    if (s->iNearestIdx >= 0 && s->iNearestIdx < s->iNearestCount && s->iNearestCount <= CH2_SEARCH_BATCH) {
      *pOut = s->sNearestTable[s->iNearestIdx++];
      return CH2_SUCCESS;
    }
    // A batch that was not full had already taken everything the walk offered, so another walk
    // would find nothing.
    if (s->iNearestCount < CH2_SEARCH_BATCH) return CH2_WARN_END_OF_FEATURES;
    e = s_batch(kind, m, ucLayer, s, FALSE, bView, bAllLayers, iMode);
  }
  if (!ch2_bAccepted(e)) return e;
  // Reached when the features ran out exactly at the end of a full batch: with ten features, the
  // eleventh call walks again and finds none.
  if (s->iNearestCount == 0) return CH2_WARN_END_OF_FEATURES;
  *pOut = s->sNearestTable[0];
  // Entry 0 has just been given out, so the next call starts at 1.
  s->iNearestIdx = 1;
  return e;
}

ERRORCODE ch2_FindPoint(MAPCONTEXT2* m, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView,
                        BOOL bAllLayers)
{
  // The mode is a filler here, as the point search takes none.
  return s_find(FIND_POINT, m, ucLayer, pOut, s, bFirst, bView, bAllLayers, 0);
}

ERRORCODE ch2_FindLine(MAPCONTEXT2* m, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView,
                       BOOL bAllLayers, SINT iMode)
{
  return s_find(FIND_LINE, m, ucLayer, pOut, s, bFirst, bView, bAllLayers, iMode);
}

ERRORCODE ch2_FindArea(MAPCONTEXT2* m, UCHAR ucLayer, FEATURECONTEXT2* pOut, SEARCHCONTEXT2* s, BOOL bFirst, BOOL bView,
                       BOOL bAllLayers, SINT iMode)
{
  return s_find(FIND_AREA, m, ucLayer, pOut, s, bFirst, bView, bAllLayers, iMode);
}

// ---- by id

static void s_clearMap(MAPCONTEXT2* m, SINT iChartId)
{
  // The header is cleared first because that sets the chart id to -1; the wanted id has to be
  // stored last.
  ch2_ClearMapHeader(m);
  ch2_ClearMapZoom(m);
  ch2_ClearMapView(m);
  ch2_ClearChartView(m);
  m->sMapHeader.iChartDeviceId = iChartId;
}

// Calls visit(map, feature) for each feature of each map of the chart that meets the area (null:
// every map, every layer group entered); stops when it returns true.
template <class Visit>
static bool s_walkMaps(SINT iChartId, const SLONG* pArea, const MAPDIRECTORY2* pDir, MAPCONTEXT2* m, FEATURECONTEXT2* f,
                       Visit visit)
{
  if (pDir == nullptr || pDir->sMapHeader == nullptr) return false;
  // The lesser of the count and the array's size, so a count larger than the array cannot lead
  // past its end.
  const SINT maps = pDir->iNumOfMaps < pDir->iMaxMaps ? pDir->iNumOfMaps : pDir->iMaxMaps;
  for (SINT i = 0; i < maps; i++) {
    const MAPHEADER2* h = &pDir->sMapHeader[i];
    // One directory may hold the maps of several charts.
    if (h->iChartDeviceId != iChartId) continue;
    if (pArea != nullptr) {
      // The two boxes are compared both ways round, and the map is left out only when both tests
      // give 0.
      const SINT a = ch2_CheckBoundingBoxesInMeters(h->slLeftInMercatorMeters, h->slBottomInMercatorMeters,
                                                    h->slRightInMercatorMeters, h->slTopInMercatorMeters, pArea[0], pArea[1],
                                                    pArea[2], pArea[3]);
      const SINT b = ch2_CheckBoundingBoxesInMeters(pArea[0], pArea[1], pArea[2], pArea[3], h->slLeftInMercatorMeters,
                                                    h->slBottomInMercatorMeters, h->slRightInMercatorMeters,
                                                    h->slTopInMercatorMeters);
      if (a == 0 && b == 0) continue;
    }
    // The layer and feature reads below work from m, so it has to hold this map's header before
    // the first of them.
    ch2_SetMapHeader(m, h);
    MAPVIEW2* v = &m->sMapView;
    if (pArea != nullptr) {
      // The area is set as the map's view, because the view filter passed to ch2_GetFeature
      // selects by it.
      v->sLeftBottomInMM = POINT{pArea[0], pArea[1]};
      v->sRightTopInMM = POINT{pArea[2], pArea[3]};
    } else {
      // every layer group is entered: the group test compares with the whole world
      v->sLeftBottomInMM = POINT{-20038300, -15433198};
      v->sRightTopInMM = POINT{20038300, 15433198};
    }
    LAYERCONTEXT2 l;
    // Any code but success ends the layers or features at hand, and the walk goes on with the next
    // layer or map. When visit returns true, m and f are left at the match for the caller.
    for (BOOL first = TRUE; ch2_GetLayer(m, &l, first) == CH2_SUCCESS; first = FALSE)
      while (ch2_GetFeature(m, &l, f, pArea != nullptr ? CH2_FILTER_VIEW : 0) == CH2_SUCCESS)
        if (visit(m, f)) {
          if (pArea == nullptr) v->sLeftBottomInMM = v->sRightTopInMM = POINT{0, 0};  // the view stays cleared
          return true;
        }
    if (pArea == nullptr) v->sLeftBottomInMM = v->sRightTopInMM = POINT{0, 0};
  }
  return false;
}

// Gives the first feature with the id, in directory order, and leaves m set to its map. The test
// is on the id alone, so a feature of any layer type can match.
ERRORCODE ch2_FindPointByID(SINT iChartId, const MAPDIRECTORY2* pDir, ULONG ulId, MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  s_clearMap(m, iChartId);
  const bool found = s_walkMaps(iChartId, nullptr, pDir, m, f, [ulId](MAPCONTEXT2* pm, FEATURECONTEXT2* pf) {
    ULONG id = 0;
    return s_uniqid(pm, pf, &id) && id == ulId;
  });
  return found ? CH2_SUCCESS : CH2_WARN_FEATURE_NOT_FOUND;
}

ERRORCODE ch2_FindPointByIDInArea(SINT iChartId, SLONG w, SLONG s, SLONG e, SLONG n, const MAPDIRECTORY2* pDir, ULONG ulId,
                                  MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  s_clearMap(m, iChartId);
  // The order is west, south, east, north, which s_walkMaps reads as left, bottom, right, top.
  const SLONG area[4] = {w, s, e, n};
  const bool found = s_walkMaps(iChartId, area, pDir, m, f, [ulId](MAPCONTEXT2* pm, FEATURECONTEXT2* pf) {
    ULONG id = 0;
    return s_uniqid(pm, pf, &id) && id == ulId;
  });
  return found ? CH2_SUCCESS : CH2_WARN_FEATURE_NOT_FOUND;
}

ERRORCODE ch2_FindPointByMultipeIDsInArea(SINT iChartId, SLONG w, SLONG s, SLONG e, SLONG n, const MAPDIRECTORY2* pDir,
                                          const ULONG* pulIds, SINT iIds, MULTIPLESEARCHRESULT2* r)
{
  // Results add up over calls: the low 16 bits of ulCount say how many entries are already filled,
  // held to the size of the table. Set it to 0 before the first call.
  UINT32 count = r->ulCount & 0xFFFF;
  if (count > CH2_SEARCH_BATCH) count = CH2_SEARCH_BATCH;
  r->ulCount = count;
  const UINT32 start = count;
  // Only the free entries are cleared; those from earlier calls are kept.
  for (UINT32 i = count; i < CH2_SEARCH_BATCH; i++) s_clearMap(&r->sMap[i], iChartId);
  if (count < CH2_SEARCH_BATCH) {
    // One pair per thread, so searches on different threads do not overwrite each other's map and
    // feature. The map is cleared on each call.
    static thread_local MAPCONTEXT2 s_map;
    static thread_local FEATURECONTEXT2 s_feature;
    s_clearMap(&s_map, iChartId);
    const SLONG area[4] = {w, s, e, n};
    s_walkMaps(iChartId, area, pDir, &s_map, &s_feature, [&](MAPCONTEXT2* pm, FEATURECONTEXT2* pf) {
      ULONG id = 0;
      if (!s_uniqid(pm, pf, &id)) return false;
      for (SINT k = 0; k < iIds; k++)
        if (pulIds[k] == id) {
          // The walk goes on changing the working map and feature, so each match is copied out at
          // once.
          r->sMap[r->ulCount] = *pm;
          r->sFeature[r->ulCount] = *pf;
          r->ulCount++;
          break;
        }
      // Stops after as many new matches as there are ids, or when the table is full. Matches from
      // earlier calls do not count towards the first limit: with 4 carried in and 3 ids, it stops
      // at 7.
      return r->ulCount - start >= (UINT32)(iIds > 0 ? iIds : 0) || r->ulCount >= CH2_SEARCH_BATCH;
    });
  }
  // Success means that the table holds anything at all, including matches from earlier calls.
  return r->ulCount != 0 ? CH2_SUCCESS : CH2_WARN_FEATURE_NOT_FOUND;
}
