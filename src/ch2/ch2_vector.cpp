// Vector data decoding (see gp2chart.h): a feature's segment pointers, each segment a start
// point and byte-coded moves, decoded into view pixels in buffers of at most 64 points with
// the fractions of a pixel carried from move to move.
#include "ch2_int.h"

enum { CODE_END = 0x00, CODE_ABSOLUTE = 0x88, CODE_TWO_BYTES = 0x89, TABLE_SCALES = 7 };

// Each signed move d at scale s: the whole pixels (truncated toward zero) and the remainder in
// map units, with the sign of d; filled once, read without a division on every move.
typedef struct {
  S8 whole;
  S8 fraction;
} MOVE;

static MOVE s_asMoves[TABLE_SCALES][256];

static bool s_fillMoves(void)
{
  for (int s = 0; s < TABLE_SCALES; s++)
    for (int d = -128; d < 128; d++) {
      const int w = d / (1 << s);
      s_asMoves[s][d + 128] = MOVE{(S8)w, (S8)(d - w * (1 << s))};
    }
  return true;
}

[[maybe_unused]] static const bool s_bMovesFilled = s_fillMoves();

static SINT s_nibble(UINT n) { return n <= 8 ? (SINT)n : (SINT)n - 16; }

// One code's move (dx, dy) in map units; FALSE for the end code; TRUE with *pbAbsolute for an
// absolute point (x, y in map units).
static bool s_decode(CHARTCONTEXT2* c, SINT* pdx, SINT* pdy, bool* pbAbsolute)
{
  const UINT b = (UINT)ch2i_Byte(c);
  *pbAbsolute = false;
  if (b == CODE_END) return false;
  if (b == CODE_ABSOLUTE) {
    *pdx = ch2i_Word(c);
    *pdy = ch2i_Word(c);
    *pbAbsolute = true;
  } else if (b == CODE_TWO_BYTES) {
    *pdx = (S8)ch2i_Byte(c);
    *pdy = (S8)ch2i_Byte(c);
  } else if ((b & 0xF0) == 0x80) {
    *pdx = (S8)ch2i_Byte(c);
    *pdy = s_nibble(b & 15);
  } else if ((b & 0x0F) == 0x08) {
    *pdx = s_nibble(b >> 4);
    *pdy = (S8)ch2i_Byte(c);
  } else {
    *pdx = s_nibble(b >> 4);
    *pdy = s_nibble(b & 15);
  }
  return true;
}

static SINT s_toInt(S64 v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (SINT)v; }

// An absolute point in map units as the current point; its fractions carried at scale s >= 0.
static void s_absolute(const MAPCONTEXT2* m, VECTORCONTEXT2* v, SINT x, SINT y)
{
  const SINT s = m->sChartView.iScaling;
  const S64 px = (S64)x - m->sChartView.ulViewOrigX, py = (S64)y - m->sChartView.ulViewOrigY;
  if (s >= 0) {
    const SINT n = s > 62 ? 62 : s;
    const S64 mask = ((S64)1 << n) - 1;
    v->iRemdX = (SINT)(px & mask);
    v->iRemdY = (SINT)(py & mask);
    v->iAbsoluteX = s_toInt(px >> n);
    v->iAbsoluteY = s_toInt(py >> n);
  } else {
    const SINT n = -s > 30 ? 30 : -s;
    v->iRemdX = v->iRemdY = 0;
    v->iAbsoluteX = s_toInt(px * ((S64)1 << n));
    v->iAbsoluteY = s_toInt(py * ((S64)1 << n));
  }
}

// Appends the current point; TRUE when the buffer is full.
static bool s_append(const VECTORCONTEXT2* v, MAPDATA2* d)
{
  d->iBuf[d->iCount++] = v->iAbsoluteX;
  d->iBuf[d->iCount++] = v->iAbsoluteY;
  return d->iCount > CH2_MAPDATA_VALUES - 1;
}

// One axis of a move at scale s >= 0: whole pixels, the carried fraction updated.
static SINT s_carry(SINT d, SINT s, SINT* pRemd)
{
  SINT whole, fraction;
  if (s < TABLE_SCALES && d >= -128 && d <= 127) {
    whole = s_asMoves[s][d + 128].whole;
    fraction = s_asMoves[s][d + 128].fraction;
  } else {  // scales beyond the tables come only from damaged headers
    const SINT n = s > 30 ? 30 : s;
    whole = d / (1 << n);
    fraction = d - whole * (1 << n);
  }
  const SINT one = 1 << (s > 30 ? 30 : s);
  SINT sum = *pRemd + fraction;
  if (sum < 0) {
    sum += one;
    whole--;
  } else if (sum >= one) {
    sum -= one;
    whole++;
  }
  *pRemd = sum;
  return whole;
}

// The segment's points into d until its end (CH2_SUCCESS, the carries cleared) or a full buffer:
// an absolute pair places the point, a relative one goes to step(dx, dy), which moves it and
// returns false when it did not move (no point is added).
template <typename Step>
static ERRORCODE s_readSegment(MAPCONTEXT2* m, VECTORCONTEXT2* v, MAPDATA2* d, Step step)
{
  CHARTCONTEXT2* c = &m->sRecordContext.sChartContext;
  for (;;) {
    SINT dx = 0, dy = 0;
    bool bAbs = false;
    if (!s_decode(c, &dx, &dy, &bAbs)) {
      v->iRemdX = v->iRemdY = 0;
      return CH2_SUCCESS;
    }
    if (bAbs) s_absolute(m, v, dx, dy);
    else if (!step(dx, dy)) continue;
    if (s_append(v, d)) return CH2_WARN_BUFFER_FULL;
  }
}

ERRORCODE ch2_ScaleVector(MAPCONTEXT2* m, VECTORCONTEXT2* v, MAPDATA2* d)
{
  const SINT s = m->sChartView.iScaling;
  return s_readSegment(m, v, d, [v, s](SINT dx, SINT dy) {
    const SINT wx = s_carry(dx, s, &v->iRemdX), wy = s_carry(dy, s, &v->iRemdY);
    if (wx == 0 && wy == 0) return false;
    v->iAbsoluteX = (SINT)((U32)v->iAbsoluteX + (U32)wx);
    v->iAbsoluteY = (SINT)((U32)v->iAbsoluteY + (U32)wy);
    return true;
  });
}

ERRORCODE ch2_OverzoomVector(MAPCONTEXT2* m, VECTORCONTEXT2* v, MAPDATA2* d)
{
  const SINT n = -m->sChartView.iScaling > 30 ? 30 : -m->sChartView.iScaling;
  return s_readSegment(m, v, d, [v, n](SINT dx, SINT dy) {
    v->iAbsoluteX = s_toInt((S64)v->iAbsoluteX + (S64)dx * ((S64)1 << n));
    v->iAbsoluteY = s_toInt((S64)v->iAbsoluteY + (S64)dy * ((S64)1 << n));
    return true;
  });
}

static ERRORCODE s_decodeSegment(MAPCONTEXT2* m, VECTORCONTEXT2* v, MAPDATA2* d)
{
  return m->sChartView.iScaling >= 0 ? ch2_ScaleVector(m, v, d) : ch2_OverzoomVector(m, v, d);
}

ERRORCODE ch2_InterpretCOORDData(MAPCONTEXT2* m, LAYERCONTEXT2*, VECTORCONTEXT2* v, MAPDATA2* d)
{
  CHARTCONTEXT2* c = &m->sRecordContext.sChartContext;
  c->ReadingType = CH2_READ_FEATURES;
  const UINT32 p = ch2i_Long(c);
  v->bIsHiddenLine = (p >> 30) & 1;
  v->ulCurrentAddressOfSpatialData = p & 0x3FFFFFFF;
  v->ulAddressOfNextCOORDS = c->Address;
  c->Address = v->ulCurrentAddressOfSpatialData;
  c->ReadingType = CH2_READ_VECTORS;
  const SINT x = ch2i_Word(c), y = ch2i_Word(c);
  s_absolute(m, v, x, y);
  s_append(v, d);
  return s_decodeSegment(m, v, d);
}

// After a segment: the next one, or the end of the feature's vectors.
static ERRORCODE s_segmentEnd(MAPCONTEXT2* m, LAYERCONTEXT2* l, VECTORCONTEXT2* v)
{
  v->ulCOORDSPointerCounter++;
  if (v->ulCOORDSPointerCounter >= v->ulNumberOfPointerInTheCOORDS) {
    l->usCurrentState = LAYERSTATE_ENDOF_RECORD2;
    return CH2_SUCCESS;
  }
  l->usCurrentState = LAYERSTATE_BUFFER_RETURNED2;
  CHARTCONTEXT2 c = {m->sMapHeader.iChartDeviceId, v->ulAddressOfNextCOORDS, CH2_READ_FEATURES};
  return (ch2i_Long(&c) >> 31) ? CH2_SUCCESS : CH2_WARN_NEXT_SEGMENT;
}

static ERRORCODE s_getVector(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, VECTORCONTEXT2* v, MAPDATA2* d,
                             bool bBridge)
{
  CHARTCONTEXT2* c = &m->sRecordContext.sChartContext;
  d->iCount = 0;
  c->ChartId = m->sMapHeader.iChartDeviceId;
  ERRORCODE e = CH2_SUCCESS;
  switch (l->usCurrentState) {
    case LAYERSTATE_BUFFER_FULL2:
      c->Address = v->uiCurrentMemoryLocation;
      c->ReadingType = CH2_READ_VECTORS;
      s_append(v, d);
      e = s_decodeSegment(m, v, d);
      break;
    case LAYERSTATE_BUFFER_RETURNED2:
      c->Address = v->ulAddressOfNextCOORDS;
      e = ch2_InterpretCOORDData(m, l, v, d);
      break;
    case LAYERSTATE_RETRIVED_FEATURE2: {
      c->Address = f->ulVectorOrRelationDataAddress;
      c->ReadingType = CH2_READ_FEATURES;
      UINT32 n = ch2i_Sized(c, f->ucNoOfBytesForLengths);
      if (bBridge) {
        c->Address += 4 * n;
        n = ch2i_Sized(c, f->ucNoOfBytesForLengths);
      }
      v->ulNumberOfPointerInTheCOORDS = n;
      v->ulCOORDSPointerCounter = 0;
      if (n == 0) {
        l->usCurrentState = LAYERSTATE_ENDOF_RECORD2;
        return CH2_SUCCESS;
      }
      e = ch2_InterpretCOORDData(m, l, v, d);
      break;
    }
    default: return CH2_SUCCESS;
  }
  if (e == CH2_WARN_BUFFER_FULL) {
    l->usCurrentState = LAYERSTATE_BUFFER_FULL2;
    v->uiCurrentMemoryLocation = c->Address;
    return CH2_WARN_BUFFER_FULL;
  }
  return s_segmentEnd(m, l, v);
}

ERRORCODE ch2_GetVector(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, VECTORCONTEXT2* v, MAPDATA2* d)
{
  return s_getVector(m, l, f, v, d, false);
}

ERRORCODE ch2_GetVectorForBridge(MAPCONTEXT2* m, LAYERCONTEXT2* l, FEATURECONTEXT2* f, VECTORCONTEXT2* v, MAPDATA2* d)
{
  return s_getVector(m, l, f, v, d, true);
}
