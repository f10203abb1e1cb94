// Units of the object descriptions and the layout of one detailed line.
#include <math.h>
#include <string.h>

#include "gp_util.h"
#include "xp_nlstr.h"

// Turns one stored descriptor entry into the text of a detailed line.
// xp_GetDetailedLanguageStrings chooses the wording by the entry's kind and then by its
// attribute's storage type, and xp_FormatLineString joins label and value within the buffer's
// size. Measured values pass through xp_ConvertUnits, which takes the unit from the high bits of
// the entry's type byte and brings depths to the unit xp_GetDepthUnit reports.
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
  // An index out of range is read as unit 0 and value 0, which gives "0" with an empty unit.
  const bool in = k >= 0 && k < XP_MAX_ENTRIES;
  const SINT unit = in ? d->ucObjType[k] >> 4 : 0;
  FLOAT x = in && d->unObjValue[k].ucAttributeType == CH2_ATTR_REAL ? d->unObjValue[k].unAttributeValue.fFloat : 0;
  const PL_DEPTHUNIT to = xp_GetDepthUnit();
  if (unit == METRES || unit == FEET || unit == FATHOMS) {
    if (to != PL_METERS && to != PL_FEET && to != PL_FATHOMS) {
      ut_strcpy(pcValue, "0");
      return XP_SUCCESS;
    }
    // Each of these three lines tests the stored unit, which does not change, so at most one
    // conversion applies: 10 metres become about 32.81 feet, 2 fathoms become 12.
    if (unit == METRES) x = to == PL_FEET ? xp_ConvertMetertoFeet(x) : to == PL_FATHOMS ? xp_ConvertMetertoFathoms(x) : x;
    if (unit == FEET) x = to == PL_METERS ? xp_ConvertFeettoMeter(x) : to == PL_FATHOMS ? xp_ConvertFeettoFathoms(x) : x;
    if (unit == FATHOMS) x = to == PL_FEET ? xp_ConvertFathomstoFeet(x) : to == PL_METERS ? xp_ConvertFathomstoMeter(x) : x;
    ut_strcpy(pcUnit, xp_GetsPlUnitLabel(to == PL_METERS ? METRES : to == PL_FEET ? FEET : FATHOMS));
  } else {
    ut_strcpy(pcUnit, xp_GetsPlUnitLabel(unit));
  }
  // Whole values print without decimals. The size limit keeps the integer cast in range and sends
  // infinities to the other branch; a NaN fails the first comparison and goes there too.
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
  // The label is not part of this test. With cap 20 and n 1, a text of 16 characters leaves the
  // output empty (1 + 3 + 16 = 20); one of 15 goes on, and a long label then makes put cut the end
  // of the text.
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

ERRORCODE xp_GetDetailedLanguageStrings(const XP_OBJ_DESCR* d, SINT k, SINT iItem, char* out)
{
  // The output is left untouched here although success is returned, so the caller should set it
  // beforehand.
  if (k < 0 || k >= XP_MAX_ENTRIES || k >= d->iMaxLines) return XP_SUCCESS;
  // Entry 0 belongs to the master, so a slave's attributes are also worded under the master's
  // class.
  const UCHAR b = (UCHAR)(d->uiObjCode[0] & 0xFF);
  const UINT16 code = d->uiObjCode[k];
  const XP_OBJECT_VALUE& v = d->unObjValue[k];
  const XP_ATTRIB_VALUE& a = v.unAttributeValue;
  const SINT kind = d->ucObjType[k] & 0x0F;
  if (kind == XP_KIND_CLASS) {
    xp_FormatLineString(nullptr, xp_ch2_GetS57CodeTextShortDescription((UCHAR)(code & 0xFF)), 0, out, XP_TEXT);
    return XP_SUCCESS;
  }
  const char* label = b == 214 ? nullptr : xp_GetExtendS57AttributeEncodingText(code);
  if (kind != XP_KIND_VALUE) {
    xp_FormatLineString(label, xp_ch2_GetResourceTextSystem(a.ulUnsignedInteger), 1, out, XP_TEXT);
    return XP_SUCCESS;
  }
  static char text[XP_TEXT];  // one caller at a time, as every description
  text[0] = 0;
  const char type = ch2_GetAttributeStorageType(code);
  const char* t = nullptr;
  switch (type) {
    case 'A': case 'S': {
      const SINT n = a.sString.iNoOfCharsInString;
      const size_t len = n <= 0 ? 0 : n < XP_VALUE_TEXT ? (size_t)n : (size_t)XP_VALUE_TEXT;
      memcpy(text, a.sString.cString, len);
      text[len] = 0;
      t = text;
      break;
    }
    case 'B': case 'T': xp_GetResourceText(b, a.ulUnsignedInteger, text); t = text; break;
    case 'G': t = xp_ch2_GetResourceTextSystem(2); break;
    case 'H': case 'J': case 'K': case 'M': {
      char value[64], unit[16];
      xp_ConvertUnits(d, k, value, unit);
      ut_strcpy(text, value);
      ut_strcat(text, " ");
      ut_strcat(text, unit);
      t = text;
      break;
    }
    case 'I': case 'N': case 'O': case 'P':
      if (v.ucAttributeType == CH2_ATTR_SIGNED || v.ucAttributeType == CH2_ATTR_UNSIGNED) {
        xp_getstring_from_attrib_value(b, &code, &v, text);
        t = text;
      }
      break;
    case 'L':
      // Item -99 asks for the label with no value. Any other index outside the kept values leaves
      // t null, and the line shows system text 1.
      if (iItem == -99)
        t = "";
      else if (iItem >= 0 && iItem < a.sList.iNoInList && iItem < XP_VALUE_TEXT)
        t = xp_ch2_GetAttributeEnumText(code, a.sList.ucAttributeListValue[iItem]);
      break;
    case 'E': t = xp_ch2_GetAttributeEnumText(code, a.ucEnum); break;
    default: break;
  }
  xp_FormatLineString(label, t != nullptr ? t : xp_ch2_GetResourceTextSystem(1), 1, out, XP_TEXT);
  return XP_SUCCESS;
}
