// Attribute getters of the object descriptions over an object-info descriptor.
#include <math.h>
#include <string.h>

#include "gp_util.h"
#include "xp_nlstr.h"

// Reads attribute values out of a record, which is a flat run of entries where a class entry is
// followed by its attributes. The search finds the first entry with the class code and scans on
// until the next class entry, so a slave's attributes are not taken for the master's. With class
// 71, attributes 101 and 72, then class 143, a search of 71 for 142 gives flag 0 and position 3. A
// position is therefore usable only when the flag is set.
void xp_search_attrib_code(UINT16 c, UINT16 a, const XP_OBJ_DESCR* d, SINT* piPosition, SINT* piFlag)
{
  const SINT n = d->iMaxLines < XP_MAX_ENTRIES ? d->iMaxLines : XP_MAX_ENTRIES;
  *piFlag = 0;
  if (n <= 0) {
    *piPosition = -1;
    return;
  }
  SINT i = 0;
  while (i < n && d->uiObjCode[i] != c) i++;  // codes only, whatever the entry's kind
  SINT j = i + 1;
  for (; j < n && (d->ucObjType[j] & 0x0F) != XP_KIND_CLASS; j++)
    if (d->uiObjCode[j] == a) {
      *piFlag = 1;
      *piPosition = j;
      return;
    }
  *piPosition = j < n ? j : n;
}

// Each value is written only when its flag is set, so callers clear their variables first.
void xp_get_light_attrib_values(SINT* piLitchrFlag, UCHAR* pucLitchr, SINT* piColourFlag, XP_OBJECT_VALUE* pColour,
                                SINT* piSigperFlag, FLOAT* pfSigper, SINT* piValnmrFlag, FLOAT* pfValnmr,
                                const XP_OBJ_DESCR* d)
{
  enum : UINT16 { LIGHTS = 71, LITCHR = 101, COLOUR = 72, SIGPER = 128, VALNMR = 142 };
  SINT at = 0;
  xp_search_attrib_code(LIGHTS, LITCHR, d, &at, piLitchrFlag);
  if (*piLitchrFlag) *pucLitchr = d->unObjValue[at].unAttributeValue.ucEnum;
  xp_search_attrib_code(LIGHTS, COLOUR, d, &at, piColourFlag);
  if (*piColourFlag) *pColour = d->unObjValue[at];
  xp_search_attrib_code(LIGHTS, SIGPER, d, &at, piSigperFlag);
  if (*piSigperFlag) *pfSigper = d->unObjValue[at].unAttributeValue.fFloat;
  xp_search_attrib_code(LIGHTS, VALNMR, d, &at, piValnmrFlag);
  if (*piValnmrFlag) *pfValnmr = d->unObjValue[at].unAttributeValue.fFloat;
}

void xp_getstring_from_attrib_value(UCHAR ucClass, const UINT16* pusCode, const XP_OBJECT_VALUE* v, char* out)
{
  out[0] = 0;
  const XP_ATTRIB_VALUE& a = v->unAttributeValue;
  const char* t = nullptr;
  switch (v->ucAttributeType) {
    case CH2_ATTR_ENUM: t = xp_ch2_GetAttributeEnumText(*pusCode, a.ucEnum); break;
    case CH2_ATTR_LIST:
      // Only the first item of a list becomes text.
      if (a.sList.iNoInList > 0) t = xp_ch2_GetAttributeEnumText(*pusCode, a.sList.ucAttributeListValue[0]);
      break;
    case CH2_ATTR_REAL:
      // Whole values print without decimals; the size limit keeps the cast to an integer in range.
      if (a.fFloat == floor(a.fFloat) && fabs(a.fFloat) < 2147483647.0)
        ut_itoa((SLONG)a.fFloat, out, 10);
      else
        ut_sprintf(out, "% 4.2f", a.fFloat);
      break;
    case CH2_ATTR_SIGNED: ut_itoa(a.slSignedInteger, out, 10); break;
    case CH2_ATTR_UNSIGNED: {
      char digits[12];  // ULONG in decimal, last digit first
      SINT n = 0;
      ULONG x = a.ulUnsignedInteger;
      // The loop body runs before the test, so zero still yields one digit.
      do digits[n++] = (char)('0' + x % 10);
      while ((x /= 10) != 0);
      for (SINT i = 0; i < n; i++) out[i] = digits[n - 1 - i];
      out[n] = 0;
      break;
    }
    case CH2_ATTR_TEXT: {
      const SINT n = a.sString.iNoOfCharsInString;  // never more than were kept
      const size_t len = n <= 0 ? 0 : n < XP_VALUE_TEXT ? (size_t)n : (size_t)XP_VALUE_TEXT;
      memcpy(out, a.sString.cString, len);
      out[len] = 0;
      break;
    }
    case CH2_ATTR_RESOURCE_ID: xp_GetResourceText(ucClass, a.ulUnsignedInteger, out); break;
    default: break;
  }
  // A null text leaves the output as the cases above made it, which is empty for an unknown type.
  if (t != nullptr) ut_strncpy(out, t, XP_TEXT - 1);
  if (ucClass != 214) xp_MakeStringLowerCase(out);
}
