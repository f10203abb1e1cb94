// Units of the object descriptions and the layout of one detailed line.
#include <math.h>
#include <string.h>

#include "gp_util.h"
#include "xp_nlstr.h"

static const char s_acUnitLabel[13][8] = {"", "'", "m", "ft", "fms", "\xb0", "", "NM", "kt", "t", "s", "mm", "Hz"};

const char* xp_GetsPlUnitLabel(SINT u) { return u >= 0 && u < 13 ? s_acUnitLabel[u] : ""; }

FLOAT xp_ConvertMetertoFeet(FLOAT x) { return x * 3.2808399200439453; }
FLOAT xp_ConvertMetertoFathoms(FLOAT x) { return x * 0.5470200181007385; }
FLOAT xp_ConvertFeettoMeter(FLOAT x) { return x * 0.30480000376701355; }
FLOAT xp_ConvertFeettoFathoms(FLOAT x) { return x * 0.16666999459266663; }
FLOAT xp_ConvertFathomstoMeter(FLOAT x) { return x * 1.8287999629974365; }
FLOAT xp_ConvertFathomstoFeet(FLOAT x) { return x * 6; }

ERRORCODE xp_ConvertUnits(const XP_OBJ_DESCR* d, SINT k, char* pcValue, char* pcUnit)
{
  enum { METRES = 2, FEET = 3, FATHOMS = 4 };
  pcValue[0] = pcUnit[0] = 0;
  const bool in = k >= 0 && k < XP_MAX_ENTRIES;
  const SINT unit = in ? d->ucObjType[k] >> 4 : 0;
  FLOAT x = in && d->unObjValue[k].ucAttributeType == CH2_ATTR_REAL ? d->unObjValue[k].unAttributeValue.fFloat : 0;
  const PL_DEPTHUNIT to = xp_GetDepthUnit();
  if (unit == METRES || unit == FEET || unit == FATHOMS) {
    if (to != PL_METERS && to != PL_FEET && to != PL_FATHOMS) {
      ut_strcpy(pcValue, "0");
      return XP_SUCCESS;
    }
    if (unit == METRES) x = to == PL_FEET ? xp_ConvertMetertoFeet(x) : to == PL_FATHOMS ? xp_ConvertMetertoFathoms(x) : x;
    if (unit == FEET) x = to == PL_METERS ? xp_ConvertFeettoMeter(x) : to == PL_FATHOMS ? xp_ConvertFeettoFathoms(x) : x;
    if (unit == FATHOMS) x = to == PL_FEET ? xp_ConvertFathomstoFeet(x) : to == PL_METERS ? xp_ConvertFathomstoMeter(x) : x;
    ut_strcpy(pcUnit, xp_GetsPlUnitLabel(to == PL_METERS ? METRES : to == PL_FEET ? FEET : FATHOMS));
  } else {
    ut_strcpy(pcUnit, xp_GetsPlUnitLabel(unit));
  }
  if (x == floor(x) && fabs(x) < 2147483647.0)
    ut_itoa((SLONG)x, pcValue, 10);
  else
    ut_sprintf(pcValue, "% 4.2f", x);
  return XP_SUCCESS;
}

void xp_FormatLineString(const char* pcLabel, const char* pcText, SINT n, char* out, SINT cap)
{
  if (cap <= 0) return;
  out[0] = 0;
  if (n < 0) n = 0;
  if ((size_t)n + 3 + strlen(pcText) >= (size_t)cap) return;
  size_t at = 0;
  const auto put = [&](const char* s, size_t len) {
    if (at + len > (size_t)cap - 1) len = (size_t)cap - 1 - at;
    memcpy(out + at, s, len);
    at += len;
    out[at] = 0;
  };
  for (SINT i = 0; i < n; i++) put(" ", 1);
  if (pcLabel != nullptr && pcLabel[0] != 0) {
    put(" ", 1);
    put(pcLabel, strlen(pcLabel));
    put(": ", 2);
  }
  put(pcText, strlen(pcText));
}
