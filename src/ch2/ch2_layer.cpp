// Chart layers and feature records (see gp2chart.h): layer codes and their texts, the layer
// switches, the layer walk and count, the feature walk over the twelve kinds of feature record
// with its view and zoom filters, and relation data.
#include <string.h>

#include "ch2_int.h"
#include "gp_navig.h"

// A mask entry is a class byte and two 32-bit masks (1 + 4 + 4); a relation pair is a class byte
// and a 32-bit value (1 + 4). Layer 38 is layer id 36 with type bits 2.
enum { LAYER_BODY_FIXED = 19, MASK_ENTRY_BYTES = 9, DEPTH_AREA_LAYER = 38, RELATION_PAIR_BYTES = 5 };
// Marks unused places in the depth list. s_depthLimit turns raw limits from this value up into 0,
// so an unconverted limit cannot be mistaken for an empty place.
static const SINT s_iEmptyDepth = 0x7FFFFFFE;

// ---- layer codes

UCHAR ch2_GetLayerTypeFromLayerCode(UCHAR c) { return c & 3; }
// The upper six bits are the id and the lower two the type: code 38 is id 36, type 2.
UCHAR ch2_GetLayerIDFromLayerCode(UCHAR c) { return c & 0xFC; }

typedef struct {
  UCHAR ucCode;
  const char* pcText;
} LAYER_TEXT;

// Looked up by the full code with its type bits, so 37 and 38 have a text while 36 has none.
static const LAYER_TEXT s_asLayerTexts[] = {
    {0, "ILLEGAL Point"}, {1, "ILLEGAL Line"}, {2, "ILLEGAL Area"}, {3, "ILLEGAL Other"}, {6, "Address Area"},
    {9, "Admin Area"}, {10, "Admin Area"}, {12, "Anchorage Area"}, {13, "Anchorage Area"}, {14, "Anchorage Area"},
    {16, "Annotation"}, {20, "Buildings"}, {22, "Buildings"}, {25, "Cables"}, {26, "Cables"}, {28, "Control Point"},
    {32, "Cultural Feature"}, {33, "Cultural Feature"}, {34, "Cultural Feature"}, {37, "Depth"}, {38, "Depth"},
    {42, "ENCtrf"}, {45, "Ferry Way"}, {46, "Ferry Way"}, {48, "Fish Area"}, {49, "Fish Area"}, {50, "Fish Area"},
    {55, "Group"}, {58, "Lake"}, {60, "Land"}, {61, "Land"}, {62, "Land"}, {64, "Landmark"}, {65, "Landmark"},
    {66, "Landmark"}, {68, "Magnetic Anomalies"}, {69, "Magnetic Anomalies"}, {70, "Magnetic Anomalies"},
    {75, "Manoeuvre"}, {78, "Metadata"}, {80, "Military areas"}, {82, "Military areas"}, {84, "Nature of seabed"},
    {85, "Nature of seabed"}, {86, "Nature of seabed"}, {88, "Navaids"}, {89, "Navaids"}, {90, "Navaids"},
    {92, "Obstruction"}, {93, "Obstruction"}, {94, "Obstruction"}, {96, "Offshore struct."}, {97, "Offshore struct."},
    {98, "Offshore struct."}, {100, "Pipeline"}, {101, "Pipeline"}, {102, "Pipeline"}, {104, "Port"}, {105, "Port"},
    {106, "Port"}, {109, "Railway"}, {112, "Relief"}, {113, "Relief"}, {117, "Restricted Area"},
    {118, "Restricted Area"}, {121, "Road"}, {124, "Rocks"}, {128, "Services"}, {130, "Services"},
    {132, "Settlement"}, {136, "Shore line construction"}, {137, "Shore line construction"},
    {138, "Shore line construction"}, {140, "Spot Sounding"}, {144, "Tides and Current"}, {145, "Tides and Current"},
    {146, "Tides and Current"}, {148, "Track Routes"}, {149, "Track Routes"}, {150, "Track Routes"},
    {152, "Transportation"}, {158, "Unsurveyed Areas"}, {160, "Various"}, {161, "Various"}, {162, "Various"},
    {164, "Vegetation"}, {165, "Vegetation"}, {166, "Vegetation"}, {168, "Waste Area"}, {170, "Waste Area"},
    {172, "Water Lines"}, {173, "Water Lines"}, {174, "Water Lines"}, {176, "Wrecks"}, {178, "Wrecks"},
    {182, "Swept Area"},
};

const char* ch2_GetLayerTextDescription(UCHAR c)
{
  for (const LAYER_TEXT& t : s_asLayerTexts)
    if (t.ucCode == c) return t.pcText;
  // An unlisted code gives an empty text, not nullptr, so the result can be printed without a
  // check.
  return "";
}

static bool s_depthRelated(UCHAR c)
{
  // The type bits are dropped first, so points, lines and areas of one layer id are treated alike.
  const UCHAR id = c & 0xFC;
  return id == 36 || id == 112 || id == 140 || id == 180;
}

// ---- layer switches

ERRORCODE ch2_SetAllLayersOn(MAPCONTEXT2* m)
{
  for (UINT32& w : m->ulLayerOnOffFlags) w = 0xFFFFFFFFu;
  return CH2_SUCCESS;
}

ERRORCODE ch2_SetAllLayersOff(MAPCONTEXT2* m)
{
  for (UINT32& w : m->ulLayerOnOffFlags) w = 0;
  return CH2_SUCCESS;
}

// One bit for each layer code: code 38 is bit 6 of word 1. Codes reach 255, so the flag array
// needs eight words.
ERRORCODE ch2_SetLayerOn(MAPCONTEXT2* m, UCHAR c)
{
  m->ulLayerOnOffFlags[c >> 5] |= 1u << (c & 31);
  return CH2_SUCCESS;
}

ERRORCODE ch2_SetLayerOff(MAPCONTEXT2* m, UCHAR c)
{
  m->ulLayerOnOffFlags[c >> 5] &= ~(1u << (c & 31));
  return CH2_SUCCESS;
}

// The layer walk in ch2_GetLayer does not consult these switches; a caller that wants only the
// layers switched on must ask here itself.
SINT ch2_IsLayerOn(const MAPCONTEXT2* m, UCHAR c) { return (m->ulLayerOnOffFlags[c >> 5] >> (c & 31)) & 1; }

ERRORCODE ch2_CopyLayerOnOffFlags(MAPCONTEXT2* to, const MAPCONTEXT2* from)
{
  memcpy(to->ulLayerOnOffFlags, from->ulLayerOnOffFlags, sizeof to->ulLayerOnOffFlags);
  return CH2_SUCCESS;
}

// ---- region codes

SINT ch2_CheckPointAgainstRect(SLONG x, SLONG y, SLONG l, SLONG b, SLONG r, SLONG t)
{
  // One bit for each side the point lies beyond: 1 above, 2 below, 4 right, 8 left. For a
  // rectangle from 0,0 to 10,10 the point 12,-3 gives 6. Points on an edge count as inside and
  // give 0.
  return (y > t ? 1 : 0) + (y < b ? 2 : 0) + (x > r ? 4 : 0) + (x < l ? 8 : 0);
}

SINT ch2_CheckPointAgainstRectInMeter(SLONG x, SLONG y, SLONG l, SLONG b, SLONG r, SLONG t)
{
  // A right edge below the left one means that the rectangle wraps around in longitude. The point
  // and both edges then go through nv_AllAround, so that they can be compared with each other.
  if (r < l) {
    x = nv_AllAround(x);
    l = nv_AllAround(l);
    r = nv_AllAround(r);
  }
  return ch2_CheckPointAgainstRect(x, y, l, b, r, t);
}

// Gives 2 for a box wholly inside, 1 for one that may overlap and 0 for one outside. Two corner
// codes with a common bit lie beyond the same side, so the box misses the view; codes 8 and 4
// share none, as the box spans it.
SINT ch2_CheckBoundingBoxesInMeters(SLONG w, SLONG s, SLONG e, SLONG n, SLONG l, SLONG b, SLONG r, SLONG t)
{
  const SINT c1 = ch2_CheckPointAgainstRectInMeter(w, s, l, b, r, t);
  const SINT c2 = ch2_CheckPointAgainstRectInMeter(e, n, l, b, r, t);
  if (c1 == 0 && c2 == 0) return 2;
  if ((c1 & c2) == 0) return 1;
  // A box that itself wraps around cannot be ruled out by its corner codes, so it counts as
  // overlapping.
  return e < w ? 1 : 0;
}

// ---- filters

SINT ch2_NoFilter(const MAPCONTEXT2*, FEATURECONTEXT2*) { return 2; }

// Both ends of the range belong to it. The result is 2 or 0, never 1, which is why callers test
// for 2.
SINT ch2_WithinZoomRange(const MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  const SINT z = m->sChartView.iZoomLevel;
  return f->sFeatureRecordInfo.cMinZoomLevel <= z && z <= f->sFeatureRecordInfo.cMaxZoomLevel ? 2 : 0;
}

SINT ch2_CheckBoundBoxInPixels(const MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  // The last pixel is one below the size, so a box that ends exactly at the width is not wholly
  // inside.
  const SLONG r = m->sVideoSize.iWidth - 1, t = m->sVideoSize.iHeight - 1;
  const SINT c1 = ch2_CheckPointAgainstRect(f->iLowerLeftLonInPixels, f->iLowerLeftLatInPixels, 0, 0, r, t);
  const SINT c2 = ch2_CheckPointAgainstRect(f->iUpperRightLonInPixels, f->iUpperRightLatInPixels, 0, 0, r, t);
  return c1 == 0 && c2 == 0 ? 2 : (c1 & c2) == 0 ? 1 : 0;
}

SINT ch2_CheckBoundBoxInMeters(const MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  const MAPVIEW2* v = &m->sMapView;
  // For this test the box fields hold Mercator metres in spite of their names; s_pointRecord and
  // s_group fill them that way first. A box filled by s_pixelBox must go to
  // ch2_CheckBoundBoxInPixels.
  return ch2_CheckBoundingBoxesInMeters(f->iLowerLeftLonInPixels, f->iLowerLeftLatInPixels, f->iUpperRightLonInPixels,
                                        f->iUpperRightLatInPixels, v->sLeftBottomInMM.x, v->sLeftBottomInMM.y,
                                        v->sRightTopInMM.x, v->sRightTopInMM.y);
}

static void s_viewPixels(const MAPCONTEXT2* m, FEATUREINFO2* i)
{
  POINT abs = {0, 0}, view = {0, 0};
  ch2_MeterToPixel(m, POINT{i->lLongitudeCoordinates, i->lLatitudeCoordinates}, &abs);
  ch2_RelativePixels(m, abs, &view);
  i->lxViewCoordinates = view.x;
  i->lyViewCoordinates = view.y;
}

// The view coordinates are worked out only for a point that passes; after a rejection they still
// hold older values.
SINT ch2_PointWithinView(const MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  const MAPVIEW2* v = &m->sMapView;
  FEATUREINFO2* i = &f->sFeatureRecordInfo;
  if (ch2_CheckPointAgainstRectInMeter(i->lLongitudeCoordinates, i->lLatitudeCoordinates, v->sLeftBottomInMM.x,
                                       v->sLeftBottomInMM.y, v->sRightTopInMM.x, v->sRightTopInMM.y) != 0)
    return 0;
  s_viewPixels(m, i);
  return 2;
}

// Still fills in the view coordinates, which may lie outside the view here.
SINT ch2_PointWithoutFilter(const MAPCONTEXT2* m, FEATURECONTEXT2* f)
{
  s_viewPixels(m, &f->sFeatureRecordInfo);
  return 2;
}

// ---- layer walk

// A map unit of a box coordinate in view pixels.
static SINT s_boxPixel(const MAPCONTEXT2* m, UINT32 v, UINT32 origin)
{
  const S64 d = (S64)v - (S64)origin;
  const SINT s = m->sChartView.iScaling;
  // A positive scaling divides by a power of two and a negative one multiplies: a distance of 1000
  // gives 125 at scaling 3 and 4000 at -2. The caps on the shift keep the result within 64 bits.
  const S64 p = s >= 0 ? d >> (s > 62 ? 62 : s) : d * ((S64)1 << (-s > 30 ? 30 : -s));
  // Clamping keeps the sign, so a far corner still falls on the correct side of the view; a plain
  // cast could wrap it to the other side.
  return p > INT32_MAX ? INT32_MAX : p < INT32_MIN ? INT32_MIN : (SINT)p;
}

static UCHAR s_unit(UCHAR ucCode, UINT16 usHeader)
{
  if (!s_depthRelated(ucCode)) return 0;
  // Header bits 8 to 10 hold the unit, and 0, 1 and 2 become 2, 3 and 4: header 0x0100 gives 3.
  // Other values, like layers without depths, give 0.
  const UINT16 u = (usHeader >> 8) & 7;
  return u <= 2 ? (UCHAR)(u + 2) : 0;
}

// The body of a layer record into the layer context; the context at the body end.
static void s_readLayer(MAPCONTEXT2* m, LAYERCONTEXT2* l)
{
  RECORDCONTEXT2* r = &m->sRecordContext;
  CHARTCONTEXT2* c = &r->sChartContext;
  MAPLAYER2* li = &l->sLayerInformation;
  li->ucLayerCode = (UCHAR)ch2i_Byte(c);
  l->ucUnitOfMeasure = s_unit(li->ucLayerCode, r->usRecordType);
  // Numbers the depth-area layers that follow one another; another layer sets it back to 0. Layers
  // 38, 38, 37, 38 get 1, 2, 0, 1.
  l->iCurrentDepthLayerNumber = li->ucLayerCode == DEPTH_AREA_LAYER ? (UINT16)(l->iCurrentDepthLayerNumber + 1) : 0;
  li->usLayerDescription = (UINT16)ch2i_Word(c);
  li->ulAddressOfFirstFeatureRecord = ch2i_Long(c);
  li->ulAddressOfSpatialDataRecordOrCategoryOfAnnotation = ch2i_Long(c);
  li->slLimitLower = ch2i_SLong(c);
  li->slLimitUpper = ch2i_SLong(c);
  li->dLimitLower = li->slLimitLower * 0.1;
  li->dLimitUpper = li->slLimitUpper * 0.1;
  // Classes without an entry must read as having no attributes, not keep the masks of the layer
  // read before.
  memset(li->sAttributesPresentMask, 0, sizeof li->sAttributesPresentMask);
  // Entries run to the end of the record, and a rest shorter than 9 bytes is ignored. The 64-bit
  // sum keeps an address near the top from wrapping.
  while ((U64)c->Address + MASK_ENTRY_BYTES <= r->ulNextRecordAddress) {
    const UCHAR cls = (UCHAR)ch2i_Byte(c);
    li->sAttributesPresentMask[cls].ulAttributeBitMask1 = ch2i_Long(c);
    li->sAttributesPresentMask[cls].ulAttributeBitMask2 = ch2i_Long(c);
  }
}

// A record whose length runs past the top of the address space ends a chain: its next record
// would lie behind it.
static bool s_wrapped(const RECORDCONTEXT2* r) { return r->ulNextRecordAddress < r->ulRecordAddress; }

// The place in the chain is kept in the map context, so a walk must begin with bFirst. Each later
// call raises the layer number, also the one that finds the end.
ERRORCODE ch2_GetLayer(MAPCONTEXT2* m, LAYERCONTEXT2* l, BOOL bFirst)
{
  RECORDCONTEXT2* r = &m->sRecordContext;
  if (bFirst) {
    m->usCurrentLayerNumber = 1;
    m->ulAddrOfTheNextMapLayerRec = m->sMapHeader.ulAddrOfTheFirstMapLayerRec;
    l->iCurrentDepthLayerNumber = 0;
  } else {
    m->usCurrentLayerNumber++;
  }
  const MAPVIEW2* v = &m->sMapView;
  // Limits the records visited in one call, so a chain that leads back into itself still ends.
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    const UINT32 ulAt = m->ulAddrOfTheNextMapLayerRec;
    SetRecordContext(r, m->sMapHeader.iChartDeviceId, ulAt);
    SetRecordReadingType(r, CH2_READ_LAYERS);
    const UINT16 t = GetRecordTypeAndLength(r);
    if (t == CH2_REC_LINK || s_wrapped(r)) return CH2_WARN_END_OF_LAYERS;
    if (t == CH2_REC_GROUP) {
      CHARTCONTEXT2* c = &r->sChartContext;
      const SLONG w = ch2i_SLong(c), s = ch2i_SLong(c), e = ch2i_SLong(c), no = ch2i_SLong(c);
      const UINT32 ulSkip = ch2i_Long(c);
      const SINT c1 = ch2_CheckPointAgainstRectInMeter(w, s, v->sLeftBottomInMM.x, v->sLeftBottomInMM.y, v->sRightTopInMM.x,
                                                       v->sRightTopInMM.y);
      const SINT c2 = ch2_CheckPointAgainstRectInMeter(e, no, v->sLeftBottomInMM.x, v->sLeftBottomInMM.y,
                                                       v->sRightTopInMM.x, v->sRightTopInMM.y);
      // A common bit means that both corners lie beyond the same side of the view, so the whole
      // group is jumped over at its skip address. Otherwise the walk enters it at the record after
      // this header.
      if (c1 & c2) {
        if (ulSkip <= ulAt) return CH2_WARN_END_OF_LAYERS;  // a skip back would walk the group again
        m->ulAddrOfTheNextMapLayerRec = ulSkip;
      } else {
        m->ulAddrOfTheNextMapLayerRec = r->ulNextRecordAddress;
      }
      continue;
    }
    s_readLayer(m, l);
    // The next address comes from the record's length, not from where reading stopped, so
    // left-over bytes do not matter.
    m->ulAddrOfTheNextMapLayerRec = r->ulNextRecordAddress;
    // This state makes the next ch2_GetFeature start at the layer's first feature record.
    l->usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
    if (t == CH2_REC_LAYER) return CH2_SUCCESS;
  }
  return CH2_WARN_END_OF_LAYERS;
}

// A depth-area layer's lower limit in metres (tenths), as the depth list keeps it.
static SINT s_depthLimit(SLONG slLower, UINT16 usHeader)
{
  // The two highest values stand for no limit and are listed as 0. Otherwise the header's unit
  // bits decide, the same ones s_unit reads: 1 is feet, 2 fathoms, and the rest is taken as it is.
  if (slLower >= 0x7FFFFFFE) return 0;
  const UINT16 u = (usHeader >> 8) & 7;
  if (u == 1) return (SINT)nv_FeetMeters(slLower, TRUE);
  if (u == 2) return (SINT)nv_FathomsMeters(slLower, TRUE);
  return slLower;
}

// Counts the unbroken run of layer records from the first one; a record of another type, a group
// included, ends it. It sets the current layer number to 0 and moves the map's record context, so
// it must not run in the middle of a feature walk.
ERRORCODE ch2_CountLayers(MAPCONTEXT2* m)
{
  RECORDCONTEXT2* r = &m->sRecordContext;
  m->usNumberOfLayers = m->usCurrentLayerNumber = 0;
  for (SINT& d : m->slDepthValuesList) d = s_iEmptyDepth;
  SetRecordContext(r, m->sMapHeader.iChartDeviceId, m->sMapHeader.ulAddrOfTheFirstMapLayerRec);
  SetRecordReadingType(r, CH2_READ_LAYERS);
  UINT16 t = GetRecordTypeAndLength(r);
  if (t != CH2_REC_LAYER) return t == CH2_REC_LINK ? CH2_WARN_END_OF_LAYERS : CH2_SUCCESS;
  SINT iLast = s_iEmptyDepth;
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; t == CH2_REC_LAYER && !s_wrapped(r) && n < bound; n++) {
    if (m->usNumberOfLayers < 0xFFFF) m->usNumberOfLayers++;
    CHARTCONTEXT2* c = &r->sChartContext;
    const UCHAR code = (UCHAR)ch2i_Byte(c);
    c->Address += 10;  // description and the two addresses
    const SLONG lower = ch2i_SLong(c), upper = ch2i_SLong(c);
    // A layer with both limits 0 adds no depth.
    if (code == DEPTH_AREA_LAYER && !(lower == 0 && upper == 0)) {
      const SINT v = s_depthLimit(lower, r->usRecordType);
      // Only a change from the last listed limit is entered, newest first, and the oldest of the
      // four drops out. Limits 0, 20, 20, 50, 100, 200 leave 200, 100, 50, 20.
      if (v != iLast) {
        memmove(&m->slDepthValuesList[1], &m->slDepthValuesList[0], 3 * sizeof(SINT));
        m->slDepthValuesList[0] = iLast = v;
      }
    }
    t = GetNextRecordTypeAndLength(r);
  }
  return CH2_SUCCESS;
}

// ---- feature walk

ERRORCODE ch_ResetFeatureContext(FEATURECONTEXT2* f)
{
  FEATUREINFO2* i = &f->sFeatureRecordInfo;
  i->ucS57Type = 0;
  i->cMinZoomLevel = i->cMaxZoomLevel = 0;
  i->lLatitudeCoordinates = i->lLongitudeCoordinates = 0;
  i->lxViewCoordinates = i->lyViewCoordinates = 0;
  i->fValue = 0.0;
  // The walk takes the record type from here when it resumes inside a multiple record, so a reset
  // between two members of one record loses what s_members needs.
  f->usRecordTypeOfFeature = 0;
  f->usLengthOfAttributeData = 0;
  f->ulAddressOfStartOfAttributes = 0;
  f->ulVectorOrRelationDataAddress = 0;
  return CH2_SUCCESS;
}

// Reads at the map reader's current position and moves it on. Right after ch2_GetFeature delivered
// a single area or line record, that position is the start of its vector data.
UINT32 ch2_ReadNumberOfLineSegments(MAPCONTEXT2* m)
{
  RECORDCONTEXT2* r = &m->sRecordContext;
  SetRecordReadingType(r, CH2_READ_FEATURES);
  return ch2i_Sized(&r->sChartContext, r->ucNoOfBytesForLengthsWithinRecord);
}

// The walk of one feature call: the map's read position, the record's end and the filters.
typedef struct {
  MAPCONTEXT2* m;
  LAYERCONTEXT2* l;
  FEATURECONTEXT2* f;
  SINT iFlags;
  // Points into the map's own record context, so each read through the walk moves that context as
  // well.
  CHARTCONTEXT2* c;
  UINT32 ulEnd;  // the current record's body end
  // Width of the counts and lengths inside the record, as ch2i_Sized takes it.
  UCHAR ucWidth;
} WALK;

static void s_zoomByte(WALK* w)
{
  const UCHAR z = (UCHAR)ch2i_Byte(w->c);
  // The upper half is the minimum and the lower half the maximum: 0x39 means levels 3 to 9.
  w->f->sFeatureRecordInfo.cMinZoomLevel = (SCHAR)(z >> 4);
  w->f->sFeatureRecordInfo.cMaxZoomLevel = (SCHAR)(z & 15);
}

// A filter that is not asked for answers 2, as if the feature had passed, so callers need not look
// at the flags.
static SINT s_zoomFilter(WALK* w) { return w->iFlags & CH2_FILTER_ZOOM ? ch2_WithinZoomRange(w->m, w->f) : 2; }
static SINT s_pixelBoxFilter(WALK* w) { return w->iFlags & CH2_FILTER_VIEW ? ch2_CheckBoundBoxInPixels(w->m, w->f) : 2; }
static SINT s_metreBoxFilter(WALK* w) { return w->iFlags & CH2_FILTER_VIEW ? ch2_CheckBoundBoxInMeters(w->m, w->f) : 2; }
static SINT s_pointFilter(WALK* w, bool bTest)
{
  // Without a test the point still goes through ch2_PointWithoutFilter, because the feature needs
  // its view coordinates.
  return (w->iFlags & CH2_FILTER_VIEW) && bTest ? ch2_PointWithinView(w->m, w->f) : ch2_PointWithoutFilter(w->m, w->f);
}

static void s_pixelBox(WALK* w)
{
  const CHARTVIEW2* v = &w->m->sChartView;
  FEATURECONTEXT2* f = w->f;
  // Four 16-bit words in the order left, bottom, right, top. Each read moves the position, so
  // these statements cannot change places.
  f->iLowerLeftLonInPixels = s_boxPixel(w->m, (UINT32)ch2i_Word(w->c), v->ulViewOrigX);
  f->iLowerLeftLatInPixels = s_boxPixel(w->m, (UINT32)ch2i_Word(w->c), v->ulViewOrigY);
  f->iUpperRightLonInPixels = s_boxPixel(w->m, (UINT32)ch2i_Word(w->c), v->ulViewOrigX);
  f->iUpperRightLatInPixels = s_boxPixel(w->m, (UINT32)ch2i_Word(w->c), v->ulViewOrigY);
}

// The attribute length and start; the read position after the attributes. FALSE when they run
// past the record.
static bool s_attributes(WALK* w)
{
  const UINT32 n = ch2i_Sized(w->c, w->ucWidth);
  // The context holds at most 65535, but the full length is used to move on, so a longer block
  // does not misplace what follows.
  w->f->usLengthOfAttributeData = (UINT16)(n > 0xFFFF ? 0xFFFF : n);
  w->f->ulAddressOfStartOfAttributes = w->c->Address;
  if ((U64)w->c->Address + n > w->ulEnd) return false;
  w->c->Address += n;
  return true;
}

// Passes over a pointer list: a count and that many 32-bit pointers.
static bool s_skipPointers(WALK* w)
{
  const UINT32 n = ch2i_Sized(w->c, w->ucWidth);
  // Worked out in 64 bits: a count of 0x40000000 would make 4 * n wrap to 0 and pass the check.
  if ((U64)w->c->Address + 4 * (U64)n > w->ulEnd) return false;
  w->c->Address += 4 * n;
  return true;
}

static FLOAT s_soundingValue(UINT16 u)
{
  // The low 14 bits are a signed number and the top two choose the scale. 0x407B is 123 at scale
  // 1.0; 0x3FF6 is -10 at scale 0.1, that is -1.0.
  const SINT v = (u & 0x2000) ? (SINT)(u & 0x3FFF) - 0x4000 : (SINT)(u & 0x3FFF);
  static const double s_scale[4] = {0.1, 1.0, 10.0, 100.0};
  return v * s_scale[u >> 14];
}

static void s_point(WALK* w)
{
  w->f->sFeatureRecordInfo.lLongitudeCoordinates = ch2i_SLong(w->c);
  w->f->sFeatureRecordInfo.lLatitudeCoordinates = ch2i_SLong(w->c);
}

// From s_member, STEP_NEXT_RECORD means only that this member was not delivered; whether the rest
// of the record is still worth reading is told by its stop flag.
typedef enum { STEP_NEXT_RECORD, STEP_DELIVER, STEP_END } STEP;

// Whether a rejected member point lies east of the view, so that the record's later members do.
static bool s_eastOfView(const WALK* w)
{
  const MAPVIEW2* v = &w->m->sMapView;
  SLONG x = w->f->sFeatureRecordInfo.lLongitudeCoordinates, r = v->sRightTopInMM.x;
  if (r < v->sLeftBottomInMM.x) {
    x = nv_AllAround(x);
    r = nv_AllAround(r);
  }
  return x > r;
}

// One member of a multiple record at the read position; STEP_DELIVER when it passed.
static STEP s_member(WALK* w, UINT16 t, bool* pbStop)
{
  FEATURECONTEXT2* f = w->f;
  FEATUREINFO2* i = &f->sFeatureRecordInfo;
  *pbStop = false;
  if (t == CH2_REC_AREAS_1 || t == CH2_REC_LINES_1 || t == CH2_REC_AREAS_2 || t == CH2_REC_LINES_2) {
    // In the _1 kinds each member has its own zoom byte; in the _2 kinds s_dispatch has read one
    // for the whole record.
    if (t == CH2_REC_AREAS_1 || t == CH2_REC_LINES_1) s_zoomByte(w);
    // Without a usable length the start of the next member is unknown, so the rest of the record
    // is given up.
    if (!s_attributes(w)) return *pbStop = true, STEP_NEXT_RECORD;
    f->ulVectorOrRelationDataAddress = w->c->Address;
    // Lines have one pointer list and areas two. Both are passed before the zoom filter is asked,
    // so that the position is at the next member even when this one is rejected.
    if (!s_skipPointers(w) || ((t == CH2_REC_AREAS_1 || t == CH2_REC_AREAS_2) && !s_skipPointers(w)))
      return *pbStop = true, STEP_NEXT_RECORD;
    return (t == CH2_REC_AREAS_1 || t == CH2_REC_LINES_1) && s_zoomFilter(w) != 2 ? STEP_NEXT_RECORD : STEP_DELIVER;
  }
  if (t == CH2_REC_POINTS_1) i->ucS57Type = (UCHAR)ch2i_Byte(w->c);
  // A sounding has no attributes of its own; s_pointRecord has read the ones its record shares.
  if (t != CH2_REC_SOUNDINGS && !s_attributes(w)) return *pbStop = true, STEP_NEXT_RECORD;
  f->ulVectorOrRelationDataAddress = w->c->Address;
  if (t == CH2_REC_SOUNDINGS) i->fValue = s_soundingValue((UINT16)ch2i_Word(w->c));
  const UINT16 dx = (UINT16)ch2i_Word(w->c), dy = (UINT16)ch2i_Word(w->c);
  // Members are stored as 16-bit offsets from the record's lower left corner: corner -100 and
  // offset 250 give 150. The unsigned sum keeps an overflow defined.
  i->lLongitudeCoordinates = (SLONG)((U32)f->slLowerLeftLonInMercatorMeters + dx);
  i->lLatitudeCoordinates = (SLONG)((U32)f->slLowerLeftLatInMercatorMeters + dy);
  // Checked after reading: a position beyond the end means that the member was cut off and its
  // values belong to something else.
  if (w->c->Address > w->ulEnd) return *pbStop = true, STEP_NEXT_RECORD;
  if (s_pointFilter(w, f->bCheckWithinView) == 2) return STEP_DELIVER;
  // Members run from west to east, so the first one east of the view ends the record. One rejected
  // on another side only costs itself.
  if ((w->iFlags & CH2_FILTER_VIEW) && s_eastOfView(w)) *pbStop = true;
  return STEP_NEXT_RECORD;
}

// The members from the read position: the first that passes is delivered.
static STEP s_members(WALK* w, UINT16 t)
{
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; w->c->Address < w->ulEnd && n < bound; n++) {
    bool bStop = false;
    const STEP s = s_member(w, t, &bStop);
    if (s == STEP_DELIVER) {
      w->l->ulAddressOfNextFeature = w->c->Address;
      // FALSE makes the next call resume inside this record; TRUE after the last member sends it
      // to the next record header.
      w->f->bIsFeatureRecord = w->c->Address >= w->ulEnd ? TRUE : FALSE;
      return STEP_DELIVER;
    }
    if (bStop) break;
  }
  // With nothing left to deliver, the walk is set to the record's end, whether the members ran out
  // or reading stopped early.
  w->l->ulAddressOfNextFeature = w->ulEnd;
  w->f->bIsFeatureRecord = TRUE;
  return STEP_NEXT_RECORD;
}

// The record part of a multiple-point or multiple-sounding record; FALSE passes it over.
static bool s_pointRecord(WALK* w, UINT16 t)
{
  FEATURECONTEXT2* f = w->f;
  const SLONG x0 = ch2i_SLong(w->c), y0 = ch2i_SLong(w->c);
  const UINT16 wd = (UINT16)ch2i_Word(w->c), ht = (UINT16)ch2i_Word(w->c);
  f->slLowerLeftLonInMercatorMeters = x0;
  f->slLowerLeftLatInMercatorMeters = y0;
  f->iLowerLeftLonInPixels = x0;
  f->iLowerLeftLatInPixels = y0;
  // The corner and the 16-bit width and height become a box in metres for s_metreBoxFilter.
  f->iUpperRightLonInPixels = (SINT)((U32)x0 + wd);
  f->iUpperRightLatInPixels = (SINT)((U32)y0 + ht);
  // In CH2_REC_POINTS_1 each member has its own class, which s_member reads.
  if (t != CH2_REC_POINTS_1) f->sFeatureRecordInfo.ucS57Type = (UCHAR)ch2i_Byte(w->c);
  s_zoomByte(w);
  if (t == CH2_REC_SOUNDINGS && !s_attributes(w)) return false;
  f->bCheckWithinView = TRUE;
  if (s_zoomFilter(w) != 2) return false;
  const SINT b = s_metreBoxFilter(w);
  if (b == 0) return false;
  // A record wholly inside the view, or read without the view filter, needs no test of its single
  // members.
  if (b == 2) f->bCheckWithinView = FALSE;
  return true;
}

static STEP s_dispatch(WALK* w, UINT16 t)
{
  FEATURECONTEXT2* f = w->f;
  FEATUREINFO2* i = &f->sFeatureRecordInfo;
  switch (t) {
    case CH2_REC_AREA:
    case CH2_REC_LINE:
      s_pixelBox(w);
      i->ucS57Type = (UCHAR)ch2i_Byte(w->c);
      s_zoomByte(w);
      // A rejected record may be left half read, since s_nextRecord has already stored the address
      // of the next one.
      if (s_pixelBoxFilter(w) == 0 || s_zoomFilter(w) != 2 || !s_attributes(w)) return STEP_NEXT_RECORD;
      f->ulVectorOrRelationDataAddress = w->c->Address;
      f->bIsFeatureRecord = TRUE;
      return STEP_DELIVER;
    case CH2_REC_AREAS_1:
    case CH2_REC_LINES_1:
    case CH2_REC_AREAS_2:
    case CH2_REC_LINES_2:
      s_pixelBox(w);
      i->ucS57Type = (UCHAR)ch2i_Byte(w->c);
      if (t == CH2_REC_AREAS_2 || t == CH2_REC_LINES_2) {
        s_zoomByte(w);
        if (s_zoomFilter(w) != 2) return STEP_NEXT_RECORD;
      }
      if (s_pixelBoxFilter(w) == 0) return STEP_NEXT_RECORD;
      return s_members(w, t);
    case CH2_REC_POINT:
    case CH2_REC_SOUNDING:
      i->ucS57Type = (UCHAR)ch2i_Byte(w->c);
      s_zoomByte(w);
      if (s_zoomFilter(w) != 2 || !s_attributes(w)) return STEP_NEXT_RECORD;
      f->ulVectorOrRelationDataAddress = w->c->Address;
      // The depth word comes before the position, so it must be read first.
      if (t == CH2_REC_SOUNDING) i->fValue = s_soundingValue((UINT16)ch2i_Word(w->c));
      s_point(w);
      if (s_pointFilter(w, true) != 2) return STEP_NEXT_RECORD;
      f->bIsFeatureRecord = TRUE;
      return STEP_DELIVER;
    case CH2_REC_POINTS_1:
    case CH2_REC_POINTS_2:
    case CH2_REC_SOUNDINGS:
      if (!s_pointRecord(w, t)) return STEP_NEXT_RECORD;
      return s_members(w, t);
    // Relations have neither box nor zoom byte and pass no filter. What follows the attributes up
    // to the record's end is their data.
    case CH2_REC_RELATION:
      i->ucS57Type = (UCHAR)ch2i_Byte(w->c);
      if (!s_attributes(w)) return STEP_NEXT_RECORD;
      f->ulVectorOrRelationDataAddress = w->c->Address;
      f->usLengthOfRelationData = (UINT16)(w->ulEnd - w->c->Address > 0xFFFF ? 0xFFFF : w->ulEnd - w->c->Address);
      f->bIsFeatureRecord = TRUE;
      return STEP_DELIVER;
    default: return STEP_NEXT_RECORD;
  }
}

// A group record at the read position: passed over (at its skip address) when its box lies
// wholly outside; FALSE ends the walk on a skip that leads back.
static bool s_group(WALK* w, UINT32 ulGroupAt)
{
  FEATURECONTEXT2* f = w->f;
  const UINT16 h = w->m->sRecordContext.usRecordType;
  SINT b = 2;
  // These header bits choose the form of the box: four 32-bit metre values, or four 16-bit words
  // turned into view pixels. Each form goes to its own filter.
  if (h & 0x0300) {
    f->iLowerLeftLonInPixels = ch2i_SLong(w->c);
    f->iLowerLeftLatInPixels = ch2i_SLong(w->c);
    f->iUpperRightLonInPixels = ch2i_SLong(w->c);
    f->iUpperRightLatInPixels = ch2i_SLong(w->c);
    f->slLowerLeftLonInMercatorMeters = f->iLowerLeftLonInPixels;
    f->slLowerLeftLatInMercatorMeters = f->iLowerLeftLatInPixels;
    b = s_metreBoxFilter(w);
  } else {
    s_pixelBox(w);
    b = s_pixelBoxFilter(w);
  }
  const UINT32 ulSkip = ch2i_Long(w->c);
  // The walk already stands at the record after the group header, so a group that is not outside
  // is entered simply by going on.
  if (b != 0) return true;
  if (ulSkip <= ulGroupAt) return false;
  w->l->ulAddressOfNextFeature = ulSkip;
  return true;
}

// The next valid record header at the walk's address; FALSE at the end of the chain.
static bool s_nextRecord(WALK* w, UINT16* pt)
{
  RECORDCONTEXT2* r = &w->m->sRecordContext;
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    SetRecordContext(r, w->m->sMapHeader.iChartDeviceId, w->l->ulAddressOfNextFeature);
    SetRecordReadingType(r, CH2_READ_FEATURES);
    *pt = GetRecordTypeAndLength(r);
    if (*pt == CH2_REC_LINK || s_wrapped(r)) return false;
    // Moved on before the validity check, so an invalid record is passed over and not read again.
    w->l->ulAddressOfNextFeature = r->ulNextRecordAddress;
    if (IsRecordValid(r)) {
      w->f->usRecordTypeOfFeature = *pt;
      w->f->sFeatureRecordInfo.bGroupFlag = (r->usRecordType & 0x4000) ? TRUE : FALSE;
      // Kept in the feature context because a later call that resumes inside this record does not
      // read its header again.
      w->f->ucNoOfBytesForLengths = r->ucNoOfBytesForLengthsWithinRecord;
      return true;
    }
  }
  return false;
}

static ERRORCODE s_endOfLayer(WALK* w)
{
  // After an end at a link record the walk's address still points at that record, so another call
  // without a new layer ends the same way.
  w->l->usCurrentState = LAYERSTATE_ENDOF_LAYER2;
  return CH2_WARN_END_OF_FEATURES;
}

static bool s_isFeatureType(UINT16 t)
{
  // Each type listed here has its case in s_dispatch; a new kind of record must be added in both
  // places, or the walk passes it over.
  switch (t) {
    case CH2_REC_AREA: case CH2_REC_AREAS_1: case CH2_REC_AREAS_2: case CH2_REC_LINE: case CH2_REC_LINES_1:
    case CH2_REC_LINES_2: case CH2_REC_POINT: case CH2_REC_POINTS_1: case CH2_REC_POINTS_2: case CH2_REC_SOUNDING:
    case CH2_REC_SOUNDINGS: case CH2_REC_RELATION: return true;
    default: return false;
  }
}

// Records and members from the walk's place until one is delivered (TRUE) or the layer ends.
static bool s_walk(WALK* w)
{
  FEATURECONTEXT2* f = w->f;
  RECORDCONTEXT2* r = &w->m->sRecordContext;
  const UINT32 bound = ch2i_WalkBound();
  for (UINT32 n = 0; n < bound; n++) {
    UINT16 t = f->usRecordTypeOfFeature;
    if (!f->bIsFeatureRecord) {
      // inside a multiple record: its end is that of the record read last
      SetRecordPointer(r, w->l->ulAddressOfNextFeature);
      SetRecordReadingType(r, CH2_READ_FEATURES);
      // The end comes from the map's record context as the last call left it, so nothing else may
      // read records through the same map between two members.
      w->ulEnd = r->ulNextRecordAddress;
      w->ucWidth = f->ucNoOfBytesForLengths;
      if (s_members(w, t) == STEP_DELIVER) return true;
      continue;
    }
    // Kept before s_nextRecord moves the address, as s_group compares its skip address with the
    // group's own place.
    const UINT32 ulAt = w->l->ulAddressOfNextFeature;
    if (!s_nextRecord(w, &t)) return false;
    w->ulEnd = r->ulNextRecordAddress;
    w->ucWidth = r->ucNoOfBytesForLengthsWithinRecord;
    if (t == CH2_REC_GROUP) {
      if (!s_group(w, ulAt)) return false;
    } else if (s_isFeatureType(t)) {
      if (s_dispatch(w, t) == STEP_DELIVER) return true;
      f->bIsFeatureRecord = TRUE;
    }
  }
  return false;
}

ERRORCODE ch2_GetFeature(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, SINT iFlags)
{
  if (l->usCurrentState == LAYERSTATE_NONESPECIFIED2) return CH2_ERR_NO_LAYER;
  // Only a layer fresh from ch2_GetLayer starts at its first feature; in later calls the walk goes
  // on from where it stopped.
  if (l->usCurrentState == LAYERSTATE_LAYERSPECIFIED2) {
    l->ulAddressOfNextFeature = l->sLayerInformation.ulAddressOfFirstFeatureRecord;
    f->bIsFeatureRecord = TRUE;
  }
  l->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;
  RECORDCONTEXT2* r = &m->sRecordContext;
  WALK w = {m, l, f, iFlags, &r->sChartContext, 0, 0};
  if (!s_walk(&w)) return s_endOfLayer(&w);
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  // The layer holds the presence masks by class. Copied only for a delivered feature, this mask is
  // what ch2_GetAttribute and ch2_GetSpecificAttribute go by.
  f->sAttributesPresentMask = l->sLayerInformation.sAttributesPresentMask[cls];
  f->ucUnitOfMeasure = l->ucUnitOfMeasure;
  return CH2_SUCCESS;
}

// Hands out the pairs in portions. The place is kept in the buffer, so the same buffer must be
// passed again with bFirst FALSE to continue.
ERRORCODE ch2_GetRelationData(SINT iChartId, FEATURECONTEXT2* f, RELATIONBUFFER2* b, BOOL bFirst)
{
  if (f->usRecordTypeOfFeature != CH2_REC_RELATION) return CH2_ERR_NOT_RELATION;
  if (bFirst) b->ulResumeAddress = f->ulVectorOrRelationDataAddress;
  const U64 end = (U64)f->ulVectorOrRelationDataAddress + f->usLengthOfRelationData;
  b->iNumOfPairs = 0;
  CHARTCONTEXT2 c = {iChartId, b->ulResumeAddress, CH2_READ_FEATURES};
  // A rest of fewer than 5 bytes is ignored: 12 bytes give two pairs.
  while ((U64)b->ulResumeAddress + RELATION_PAIR_BYTES <= end) {
    if (b->iNumOfPairs == CH2_RELATION_PAIRS) return CH2_WARN_BUFFER_FULL;
    RELATIONPAIR2* p = &b->sPair[b->iNumOfPairs++];
    p->ucClass = (UCHAR)ch2i_Byte(&c);
    p->ulValue = ch2i_Long(&c);
    b->ulResumeAddress = c.Address;
  }
  // A buffer filled exactly by the last pair is also reported as full. The next call then gives
  // success with 0 pairs, which the caller must accept as the end.
  return b->iNumOfPairs == CH2_RELATION_PAIRS ? CH2_WARN_BUFFER_FULL : CH2_SUCCESS;
}
