// Feature attributes: the catalogue lookups over the built-in tables (ch2_catalogue.h), the
// reading of one value by its storage type, one attribute by code, the walk over a feature's
// attributes, value texts and the display-control decoding.
#include <math.h>
#include <string.h>

#include "ch2_catalogue.h"
#include "ch2_int.h"

// ---- catalogue

static const CH2_ATTRIBUTEENTRY2* s_entry(UINT16 usCode)
{
  // Codes 0 and 1 are taken by index, so code 0 gives the table's empty first entry and not
  // nullptr. Callers that must refuse code 0 test for it themselves.
  if (usCode <= 1) return &ch2_asAttributes[usCode];
  for (SINT i = 2; i <= 257; i++)
    if (ch2_asAttributes[i].usCode == usCode) return &ch2_asAttributes[i];
  return nullptr;
}

// An unknown code gives 0, a type that s_skip refuses, so a walk stops there and does not guess a
// width.
char ch2_GetAttributeStorageType(UINT16 usCode)
{
  const CH2_ATTRIBUTEENTRY2* e = s_entry(usCode);
  return e ? e->cStorageType : 0;
}

// Each output pointer may be null. An unknown code returns -1 and leaves the outputs untouched.
SINT ch2_GetAttributeDetailsFromAttributeCode(UINT16 usCode, SINT* piDivisorOrText, UCHAR* pucUnit, UCHAR* pucFurther)
{
  const CH2_ATTRIBUTEENTRY2* e = s_entry(usCode);
  if (!e) return -1;
  if (piDivisorOrText) *piDivisorOrText = e->sDivisorOrText;
  if (pucUnit) *pucUnit = e->ucUnit;
  if (pucFurther) *pucFurther = e->ucFurther;
  return 0;
}

const char* ch2_GetAttributeCodeTextPointer(UINT16 usCode)
{
  const CH2_ATTRIBUTEENTRY2* e = usCode == 0 ? nullptr : s_entry(usCode);
  return e ? e->acAcronym : nullptr;
}

const char* ch2_GetAttributeTextDescription(UINT16 usCode) { return ch2_GetAttributeCodeTextPointer(usCode); }

const char* ch2_GetAttributeEnumText(UINT16 usCode, UINT32 ulValue)
{
  const CH2_ATTRIBUTEENTRY2* e = s_entry(usCode);
  // Only E and L entries keep a text index in sDivisorOrText; in numeric types the same field is a
  // divisor.
  if (!e || e->sDivisorOrText == 0 || (e->cStorageType != 'E' && e->cStorageType != 'L')) return nullptr;
  if (ulValue == 254) return ch2_apcEnumTexts[1];
  if (ulValue > 254) return ch2_apcEnumTexts[2];
  if (ulValue == 0) return nullptr;
  // Value 1 is the first text: with sDivisorOrText 10, value 3 gives index 12. The 64-bit sum
  // keeps a negative start negative, so the range test catches it.
  const S64 i = (S64)e->sDivisorOrText + ulValue - 1;
  return i >= 0 && i < CH2_ENUM_TEXTS ? ch2_apcEnumTexts[i] : nullptr;
}

// No range check is needed: an UCHAR cannot exceed the 256 entries of the table.
const char* ch2_GetS57CodeTextPointer(UCHAR ucClass) { return ch2_asObjectClasses[ucClass].acAcronym; }

// The position found here is also the attribute's bit number in the presence mask. A class that
// does not list the code, or code 0, gives -1.
SINT ch2_PositionOfAttributeInList(UCHAR ucClass, UINT16 usCode)
{
  const UINT16* p = ch2_asObjectClasses[ucClass].ausAttributes;
  for (SINT i = 0; i < CH2_CLASS_ATTRIBUTES && p[i]; i++)
    if (p[i] == usCode) return i;
  return -1;
}

UINT16 ch2_AttributeAtPositionForS57(UCHAR ucClass, SINT iPosition)
{
  return iPosition >= 0 && iPosition < CH2_CLASS_ATTRIBUTES ? ch2_asObjectClasses[ucClass].ausAttributes[iPosition] : 0;
}

// ---- values

static bool s_bitSet(const ATTRIBUTESPRESENT2* m, SINT p)
{
  // Position 0 is the top bit of the first mask: position 33 is read from the second mask, shifted
  // right by 30. Positions must lie in 0 to 63.
  const ULONG w = p < 32 ? m->ulAttributeBitMask1 : m->ulAttributeBitMask2;
  return (w >> (31 - (p & 31))) & 1;
}

// The zoom levels a display control covers; 0 when the maximum is below the minimum.
static SINT s_levels(const FEATURECONTEXT2* f)
{
  // Both ends count, so levels 3 to 9 give 7.
  const SINT n = (SINT)f->sFeatureRecordInfo.cMaxZoomLevel - f->sFeatureRecordInfo.cMinZoomLevel + 1;
  return n > 0 ? n : 0;
}

static ERRORCODE s_sentinel(bool bUnknown, bool bNotAvailable)
{
  return bUnknown ? CH2_WARN_VALUE_UNKNOWN : bNotAvailable ? CH2_WARN_VALUE_NOT_AVAILABLE : CH2_SUCCESS;
}

static FLOAT s_real(double v, SINT d) { return d ? v / d : v; }

// A count byte and its bytes (at most 253 of them; the sentinels carry none).
static ERRORCODE s_counted(CHARTCONTEXT2* c, SINT* piCount, UCHAR* pucOut)
{
  const SINT n = ch2i_Byte(c);
  *piCount = n;
  // The count is already stored as 254 or 255 here although no bytes follow, so callers must look
  // at the result before they loop over it.
  if (n >= 254) return s_sentinel(n == 255, n == 254);
  for (SINT i = 0; i < n; i++) pucOut[i] = (UCHAR)ch2i_Byte(c);
  return CH2_SUCCESS;
}

// Stored as one item per zoom level: a whole entry of 5 bytes, or a single 0xFF that repeats the
// entry before. Three levels held as entry, 0xFF, entry take 11 bytes.
static void s_displayControl(CHARTCONTEXT2* c, const FEATURECONTEXT2* f, ATTRIBUTEINFO2* a)
{
  const SINT n = s_levels(f);
  ATTRIBUTEDSPCNT2 prev = {0, 0, 0, 0};
  SINT kept = 0;
  for (SINT i = 0; i < n; i++) {
    const UCHAR b = (UCHAR)ch2i_Byte(c);
    ATTRIBUTEDSPCNT2 e = prev;
    // the first level has nothing to repeat: it is a whole entry whatever its first byte, as
    // the attribute skip passes over it
    if (b != 0xFF || i == 0) {
      e.ucDirectionAlignmentAndJustification = b;
      e.iSymbolSizeAndRotation = ch2i_Word(c);
      e.cOffsetX = (SCHAR)ch2i_Byte(c);
      e.cOffsetY = (SCHAR)ch2i_Byte(c);
    }
    // Levels beyond the array are still read, though not kept, so that the reader ends at the next
    // attribute.
    if (kept < CH2_DISPLAY_CONTROL_LEVELS) a->uAttributeValue.sDisplayControl.sForZoomLevel[kept++] = e;
    prev = e;
  }
  a->uAttributeValue.sDisplayControl.iNoInDisplayControl = kept;
}

// The reader must stand at the first byte of the value. After success or a sentinel warning it
// stands just behind the value, which ch2_GetAttribute relies on to find the next one.
ERRORCODE GetAttributeIntoAttributeInfo(CHARTCONTEXT2* c, const FEATURECONTEXT2* f, UINT16 usCode, ATTRIBUTEINFO2* a)
{
  a->uAttributeValue.ulUnsignedInteger = 0;
  if (usCode == 0) {
    a->usAttributeCode = 0;
    a->ucAttributeType = CH2_ATTR_NONE;
    return CH2_ERR_ATTRIBUTE_TYPE;
  }
  const CH2_ATTRIBUTEENTRY2* e = s_entry(usCode);
  if (!e) return CH2_ERR_ATTRIBUTE_CODE;
  a->usAttributeCode = usCode;
  // Table unit 2 gives way to the feature's own unit when that is not 0: feature unit 3 replaces
  // it, feature unit 0 leaves it at 2.
  a->ucUnitOfMeasure = e->ucUnit == 2 && f->ucUnitOfMeasure != 0 ? f->ucUnitOfMeasure : e->ucUnit;
  const SINT d = e->sDivisorOrText;
  auto& v = a->uAttributeValue;
  switch (e->cStorageType) {
    case 'A':
    case 'S':
      a->ucAttributeType = CH2_ATTR_TEXT;
      return s_counted(c, &v.sString.iNoOfCharsInString, (UCHAR*)v.sString.cString);
    case 'L':
      a->ucAttributeType = CH2_ATTR_LIST;
      return s_counted(c, &v.sList.iNoInList, v.sList.ucAttributeListValue);
    case 'B':
    case 'T': {
      a->ucAttributeType = CH2_ATTR_RESOURCE_ID;
      // Types B, T and G mark unknown and not available with the low values 1 and 2, unlike the
      // other word types, which use the top of their range.
      v.ulResourceId = (ULONG)ch2i_Word(c);
      return s_sentinel(v.ulResourceId == 1, v.ulResourceId == 2);
    }
    case 'D':
      a->ucAttributeType = CH2_ATTR_DISPLAY_CONTROL;
      s_displayControl(c, f, a);
      return CH2_SUCCESS;
    case 'E':
      a->ucAttributeType = CH2_ATTR_ENUM;
      v.ucEnum = (UCHAR)ch2i_Byte(c);
      return s_sentinel(v.ucEnum == 255, v.ucEnum == 254);
    case 'G': {
      a->ucAttributeType = CH2_ATTR_WORD;
      const SINT w = ch2i_Word(c);
      v.slSignedInteger = w;
      return s_sentinel(w == 1, w == 2);
    }
    case 'H': {
      a->ucAttributeType = CH2_ATTR_REAL;
      const SINT w = ch2i_Word(c);
      v.fFloat = s_real(w, d);
      // Sentinels are compared with the raw word, before the divisor; the divided value would no
      // longer match them.
      return s_sentinel(w == 0x7FFF, w == 0x7FFE);
    }
    case 'J': {
      a->ucAttributeType = CH2_ATTR_REAL;
      const SINT w = ch2i_Word(c);
      v.fFloat = s_real(w, d);
      return s_sentinel(w == 0xFFFF, w == 0xFFFE);
    }
    case 'K': {
      a->ucAttributeType = CH2_ATTR_REAL;
      const UINT32 w = ch2i_Long(c);
      v.fFloat = s_real(w, d);
      return s_sentinel(w == 0xFFFFFFFFu, w == 0xFFFFFFFEu);
    }
    case 'M': {
      a->ucAttributeType = CH2_ATTR_REAL;
      const SLONG w = ch2i_SLong(c);
      v.fFloat = s_real(w, d);
      return s_sentinel(w == 0x7FFFFFFF, w == 0x7FFFFFFE);
    }
    case 'I': {
      a->ucAttributeType = CH2_ATTR_SIGNED;
      const SLONG w = ch2i_SLong(c);
      // The quotient is cut toward zero: -15 with divisor 10 gives -1. The division is done in 64
      // bits because the lowest 32-bit value divided by -1 would overflow.
      v.slSignedInteger = d ? (SLONG)((S64)w / d) : w;
      return s_sentinel(w == 0x7FFFFFFF, w == 0x7FFFFFFE);
    }
    case 'N': {
      a->ucAttributeType = CH2_ATTR_SIGNED;
      const SLONG w = ch2i_Word(c);
      v.slSignedInteger = d ? (SLONG)((S64)w / d) : w;
      return CH2_SUCCESS;
    }
    case 'O': {
      a->ucAttributeType = CH2_ATTR_UNSIGNED;
      const UINT32 w = (UINT32)ch2i_Word(c);
      // Only a positive divisor is applied; a negative one would turn into a huge number when cast
      // to unsigned.
      v.ulUnsignedInteger = d > 0 ? w / (UINT32)d : w;
      return s_sentinel(w == 0xFFFF, w == 0xFFFE);
    }
    case 'P': {
      a->ucAttributeType = CH2_ATTR_UNSIGNED;
      const UINT32 w = ch2i_Long(c);
      v.ulUnsignedInteger = d > 0 ? w / (UINT32)d : w;
      return s_sentinel(w == 0xFFFFFFFFu, w == 0xFFFFFFFEu);
    }
    default:
      a->ucAttributeType = CH2_ATTR_NONE;
      return CH2_ERR_ATTRIBUTE_TYPE;
  }
}

// Passes over one stored value; FALSE for a type that cannot be passed over.
static bool s_skip(CHARTCONTEXT2* c, const FEATURECONTEXT2* f, char cType)
{
  // The widths here must equal what GetAttributeIntoAttributeInfo reads for the same type, since
  // one wrong width shifts every later value of the feature. A new storage type needs a case in
  // both.
  switch (cType) {
    case 'A':
    case 'L':
    case 'S': {
      const SINT n = ch2i_Byte(c);
      // Counts 254 and 255 are sentinels without bytes, so only the count byte itself is passed.
      if (n < 254) c->Address += (UINT32)n;
      return true;
    }
    case 'D':
      for (SINT i = 0, n = s_levels(f); i < n; i++) {
        const SINT b = ch2i_Byte(c);
        // A whole entry has 4 more bytes after its first; a repeat has none.
        if (i == 0 || b != 0xFF) c->Address += 4;
      }
      return true;
    case 'E': c->Address += 1; return true;
    case 'I':
    case 'K':
    case 'M':
    case 'P': c->Address += 4; return true;
    case 'B':
    case 'G':
    case 'H':
    case 'J':
    case 'N':
    case 'O':
    case 'T': c->Address += 2; return true;
    default: return false;
  }
}

// The context is only known to begin with its chart id, so a context type passed to these
// functions must keep that SINT as its first member.
static SINT s_chartId(const void* pContext)
{
  SINT id = 0;
  memcpy(&id, pContext, sizeof id);
  return id;
}

// Values are stored back to back without codes, in the order of the class's attribute list. With
// bits 0, 2 and 5 set, the attribute at position 5 is reached by passing over the values of 0 and
// 2.
ERRORCODE ch2_GetSpecificAttribute(const void* pContext, FEATURECONTEXT2* f, ATTRIBUTEINFO2* a, UINT16 usCode)
{
  a->usAttributeCode = 0;
  a->ucAttributeType = CH2_ATTR_NONE;
  if (f->usLengthOfAttributeData == 0) return CH2_WARN_NO_ATTRIBUTES;
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  const SINT p = ch2_PositionOfAttributeInList(cls, usCode);
  if (p < 0 || !s_bitSet(&f->sAttributesPresentMask, p)) return CH2_WARN_ATTRIBUTE_ABSENT;
  // The reader is a local one, so this lookup does not disturb a ch2_GetAttribute walk over the
  // same feature.
  CHARTCONTEXT2 c = {s_chartId(pContext), f->ulAddressOfStartOfAttributes, CH2_READ_FEATURES};
  for (SINT i = 0; i < CH2_CLASS_ATTRIBUTES; i++) {
    const UINT16 code = ch2_asObjectClasses[cls].ausAttributes[i];
    if (!s_bitSet(&f->sAttributesPresentMask, i) || code == 0) continue;
    if (code == usCode) return GetAttributeIntoAttributeInfo(&c, f, usCode, a);
    if (!s_skip(&c, f, ch2_GetAttributeStorageType(code))) return CH2_ERR_ATTRIBUTE_TYPE;
  }
  return CH2_ERR_ATTRIBUTE_MISSING;
}

// The place in the walk is kept in the feature context, so the first call needs bFirst; later
// calls go on from the position and address the last one left.
ERRORCODE ch2_GetAttribute(const void* pContext, FEATURECONTEXT2* f, ATTRIBUTEINFO2* a, BOOL bFirst)
{
  if (bFirst) {
    f->slCurrentAttributePosition = -1;
    f->ulAddressOfNextAttribute = f->ulAddressOfStartOfAttributes;
  }
  SINT p = f->slCurrentAttributePosition < -1 ? 0 : f->slCurrentAttributePosition + 1;
  while (p < CH2_CLASS_ATTRIBUTES && !s_bitSet(&f->sAttributesPresentMask, p)) p++;
  if (p >= CH2_CLASS_ATTRIBUTES) return CH2_WARN_NO_MORE_ATTRIBUTES;
  const UINT16 code = ch2_asObjectClasses[f->sFeatureRecordInfo.ucS57Type].ausAttributes[p];
  // Stored before the code is checked, so a call after CH2_ERR_ATTRIBUTE_POSITION moves on to the
  // next bit.
  f->slCurrentAttributePosition = p;
  if (code == 0) return CH2_ERR_ATTRIBUTE_POSITION;
  CHARTCONTEXT2 c = {s_chartId(pContext), f->ulAddressOfNextAttribute, CH2_READ_FEATURES};
  const ERRORCODE e = GetAttributeIntoAttributeInfo(&c, f, code, a);
  f->ulAddressOfNextAttribute = c.Address;
  return e;
}

// Byte 0xB5 gives top bit 1, direction 1, justification 1 and alignment 5; word 0x0A5A gives size
// 5 and rotation 90.
ERRORCODE ch2_DecodeAttributeDisplayControl(const ATTRIBUTEDSPCNT2* d, SINT* piDirection, SINT* piAlignment,
                                            SINT* piJustification, SINT* piTopBit, SINT* piSize, SINT* piRotation,
                                            SINT* piOffsetX, SINT* piOffsetY)
{
  const UCHAR b = d->ucDirectionAlignmentAndJustification;
  *piDirection = (b >> 5) & 3;
  *piAlignment = b & 15;
  *piJustification = (b >> 4) & 1;
  *piTopBit = (b >> 7) & 1;
  *piSize = (d->iSymbolSizeAndRotation >> 9) & 31;
  *piRotation = d->iSymbolSizeAndRotation & 0x1FF;
  *piOffsetX = d->cOffsetX;
  *piOffsetY = d->cOffsetY;
  return CH2_SUCCESS;
}

// ---- view range

ERRORCODE ctk2r_GetViewRange(const MAPCONTEXT2* m, DOUBLE* pdRange)
{
  if (m->sMapHeader.iMapId == -1) return CH2_ERR_NO_MAP_SELECTED;
  const double r = m->sMapView.fRange;
  static const double s_steps[6][2] = {{1.0 / 32, 1.0 / 64}, {1.0 / 16, 1.0 / 32}, {1.0 / 8, 1.0 / 16},
                                       {1.0 / 4, 1.0 / 16},  {1.0 / 2, 1.0 / 16}, {1.0, 1.0 / 16}};
  // The steps overlap and the first match wins: 0.04 fits both 1/32 and 1/16 and becomes 1/32. A
  // range that fits no step is rounded to a whole number, such as 2.6 to 3.
  for (const auto& s : s_steps)
    if (fabs(r - s[0]) <= s[1]) {
      *pdRange = s[0];
      return CH2_SUCCESS;
    }
  *pdRange = floor(r + 0.5);
  return CH2_SUCCESS;
}
