// The process-wide pattern tables and a context's pattern selection, zoom and stepping.
#include "gl_int.h"

namespace gl {
// Holds the pattern tables shared by the contexts, and moves each context's own position through
// its selected pattern, one step per gf_CheckPattern call. Tables are filled first: a selection
// stores the pattern's address in the context, and filling an entry later does not update that
// address.
PatternEntry patterns[GR_PATTERN_TYPES];
}  // namespace gl

using namespace gl;

static const PatternEntry* s_entry(PTTRNTYPE type)
{
  if (type >= GR_PATTERN_TYPES || !patterns[type].data) return nullptr;
  return &patterns[type];
}

static void s_restart(PATTERNATTRIB* p)
{
  p->curbyte = p->curbit = 0;
  p->zxcounter = p->zycounter = 0;
}

ERRORCODE gr_InitPattern(const UCHAR* data, PTTRNTYPE type, PIXELDIM size, SINT bytes)
{
  // A type beyond the table, or an entry without pixels, is not stored: selecting it then
  // selects no pattern.
  if (type >= GR_PATTERN_TYPES) return GP_SUCCESS;
  const bool usable = data && size.pw >= 1 && size.ph >= 1 && bytes >= 1;
  patterns[type] = usable ? PatternEntry{data, size.pw, size.ph, bytes} : PatternEntry{nullptr, 0, 0, 0};
  return GP_SUCCESS;
}

ERRORCODE gr_SetPatternType(GRCONTEXTPTR gc, PTTRNTYPE type)
{
  PATTERNATTRIB* p = &gc->ptrnattrib;
  const PatternEntry* e = s_entry(type);
  p->type = type;
  p->index = 0;
  p->ptr = e ? e->data : nullptr;
  s_restart(p);
  // Selecting a type or an index puts the zoom back to 1 x 1, so a zoom has to be set afterwards.
  p->zx = p->zy = 1;
  return GP_SUCCESS;
}

ERRORCODE gr_SetPatternIndex(GRCONTEXTPTR gc, PTTRNTABLENDX n)
{
  PATTERNATTRIB* p = &gc->ptrnattrib;
  const PatternEntry* e = s_entry(p->type);
  p->index = n;
  // Patterns of one type lie end to end: with 8 bytes each, n = 3 starts at offset 24.
  p->ptr = e && n != GR_NO_PATTERN ? e->data + (size_t)n * (size_t)e->bytes : nullptr;
  s_restart(p);
  p->zx = p->zy = 1;
  return GP_SUCCESS;
}

ERRORCODE gr_SetPatternStatus(GRCONTEXTPTR gc, BOOL on)
{
  gc->ptrnattrib.status = on;
  s_restart(&gc->ptrnattrib);
  return GP_SUCCESS;
}

ERRORCODE gr_SetPatternZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy)
{
  gc->ptrnattrib.zx = zx;
  gc->ptrnattrib.zy = zy;
  gc->ptrnattrib.zxcounter = gc->ptrnattrib.zycounter = 0;
  return GP_SUCCESS;
}

void gf_ResetPattern(GRCONTEXTPTR gc) { s_restart(&gc->ptrnattrib); }

ERRORCODE gr_ResetPattern(GRCONTEXTPTR gc)
{
  gf_ResetPattern(gc);
  return GP_SUCCESS;
}

SINT gf_CheckPattern(GRCONTEXTPTR gc)
{
  PATTERNATTRIB* p = &gc->ptrnattrib;
  if (!patternInForce(gc)) return 1;
  const SINT bytes = patterns[p->type].bytes;
  // A zoom of 0 lasts one pixel, as 1.
  const SINT zx = p->zx ? p->zx : 1;
  // At zoom 3 the counter runs 1, 2, 0, so the bit moves on every third call. The move comes
  // before the read: after a restart at zoom 1 the first call returns bit 1, and bit 0 of the
  // first byte comes up once the last byte has wrapped.
  p->zxcounter = (ZOOMFACTOR)((p->zxcounter + 1) % zx);
  if (p->zxcounter == 0) {
    p->curbit = (UCHAR)((p->curbit + 1) % 8);
    if (p->curbit == 0 && ++p->curbyte >= bytes) p->curbyte = 0;
  }
  if (p->curbyte >= bytes) p->curbyte = 0;
  return (p->ptr[p->curbyte] >> p->curbit) & 1;
}
