// Attribute getters of the object descriptions over an object-info descriptor.
#include "xp_store.h"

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
