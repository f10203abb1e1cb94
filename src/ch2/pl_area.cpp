// Area layers of the chart presentation.
#include "pl_area.h"

#include <string.h>

#include <initializer_list>

#include "u_poly.h"

namespace {

// Compared with ucS57Type of a feature record. The numbers are the chart library's own and differ
// from the S-57 object catalogue, where ACHARE is 4, so values must not be copied from there.
enum : UCHAR {
  ACHARE = 1, ADMARE = 3, BRIDGE = 17, BUAARE = 18, DAMCON = 39, DRGARE = 46, FSHFAC = 59, ICEARE = 67, LAKARE = 70,
  LNDRGN = 77, OBSTRN = 96, PONTON = 105, RAPIDS = 114, RESARE = 120, RIVERS = 122, SBDARE = 126, SLCONS = 131,
  SPLARE = 137, TSEZNE = 146, VEGATN = 155,
};
// Attribute codes passed to ch2_GetSpecificAttribute. They are the chart library's numbers too,
// not the catalogue's.
enum : UINT16 {
  CATACH = 7, CATBUA = 10, CATFIF = 24, CATICE = 32, CATLND = 37, CATOBS = 42, CATMPA = 40, CATREA = 52, CATVEG = 67,
  INFORM = 98, JRSDTN = 99, NATSUR = 108, RESTRN = 120, STATUS = 131,
};
// LIST_LIMIT sizes every value buffer below, and s_values cuts longer lists to it.
// CHECKPOINT_CHUNKS is how many vector chunks are read between two calls of the stop function.
enum { LIST_LIMIT = 15, CHECKPOINT_CHUNKS = 64 };
// Limits are tested with >= against this, so 0x7FFFFFFF counts as unknown as well.
constexpr SLONG LIMIT_UNKNOWN = 0x7FFFFFFE;
constexpr PTTRNTABLENDX SOLID = 99;
// Marks a literal colour with the GR_DIRECT_COLOUR bit, which tells it from the small colour
// numbers such as 13 or 15 used beside it.
constexpr WL_COLOR RGB(UINT32 c) { return GR_DIRECT_COLOUR | c; }

// border and fill index s_borders and s_fills, -1 for none. style is a PL_STYLE value;
// pl_ProcessAreaData works it out afresh from what a feature ends up with, but PL_STYLE_NONE here
// makes the drawer skip the whole layer.
struct AreaRow {
  SINT style, border, fill;
};
// Indexed by plu_GetIndex of the layer code, so the order of rows is fixed. Row 14, {2, 19, 6},
// means both: border {0, 0, 1, 0} from s_borders[19] and solid fill {15, 1, 99} from s_fills[6].
const AreaRow s_rows[64] = {
    {1, -1, -1}, {1, -1, -1}, {3, 0, -1},  {2, 1, 0},   {1, -1, -1}, {4, -1, 1},  {3, 2, -1},  {1, -1, -1}, {4, -1, 2},
    {4, -1, 3},  {4, -1, 4},  {4, -1, 5},  {3, 3, -1},  {1, -1, -1}, {2, 19, 6},  {4, -1, 7},  {4, -1, 8},  {4, -1, 9},
    {4, -1, 10}, {1, -1, -1}, {3, 4, -1},  {3, 5, -1},  {1, -1, -1}, {3, 6, -1},  {3, 7, -1},  {3, 8, -1},  {4, -1, 11},
    {1, -1, -1}, {1, -1, -1}, {3, 9, -1},  {1, -1, -1}, {3, 10, -1}, {3, 11, -1}, {4, -1, 12}, {4, -1, 13}, {1, -1, -1},
    {3, 12, -1}, {3, 13, -1}, {1, -1, -1}, {2, 14, 16}, {3, 15, -1}, {4, -1, 14}, {3, 16, -1}, {4, -1, 15}, {3, 17, -1},
    {3, 18, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1},
    {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1}, {1, -1, -1},
    {1, -1, -1},
};
// Rows are referred to by position from s_rows, so a new border goes at the end; inserting one
// would shift the borders of other layers.
const LINE_DATA s_borders[20] = {{13, 0, 1, 0}, {10, 4, 1, 0}, {9, 255, 1, 0}, {0, 4, 1, 0},  {9, 4, 1, 0},
                                 {0, 2, 1, 0},  {0, 2, 1, 0},  {0, 4, 1, 0},   {0, 4, 1, 0},  {9, 4, 1, 0},
                                 {0, 2, 1, 0},  {13, 4, 1, 0}, {13, 4, 1, 0},  {13, 0, 1, 0}, {0, 4, 1, 0},
                                 {0, 4, 1, 0},  {9, 4, 1, 0},  {0, 4, 1, 0},   {13, 4, 1, 0}, {0, 0, 1, 0}};
// Referred to by position like the borders. A third value of 99 is a solid fill, any other a
// pattern index.
const AREA_DATA s_fills[17] = {{13, 5, 0},  {0, 1, 99},  {7, 1, 99},  {15, 1, 99}, {13, 1, 0},  {13, 1, 0},
                               {15, 1, 99}, {3, 1, 99},  {8, 1, 0},   {13, 1, 99}, {13, 1, 0},  {8, 1, 99},
                               {8, 1, 99},  {8, 1, 99},  {RGB(0x9F20), 1, 99}, {12, 1, 99}, {15, 1, 99}};

// Borders are drawn in the order added, later ones on top. Past PL_MAX_STYLES the border is
// dropped without an error, which keeps the write inside BorderData.
void s_border(AREA_LAYER_DATA* o, WL_COLOR colour, UCHAR type, UCHAR size = 1)
{
  if (o->NumOfLines < PL_MAX_STYLES) o->BorderData[o->NumOfLines++] = LINE_DATA{colour, type, size, 0};
}
// Same limit as for borders. The order of calls is the stacking order: the first fill lies at the
// bottom, so a solid ground has to be added before its patterns.
void s_fill(AREA_LAYER_DATA* o, WL_COLOR colour, PTTRNTYPE type, PTTRNTABLENDX index)
{
  if (o->NumOfAreas < PL_MAX_STYLES) o->AreaData[o->NumOfAreas++] = AREA_DATA{colour, type, index};
}
void s_solid(AREA_LAYER_DATA* o, WL_COLOR colour) { s_fill(o, colour, 1, SOLID); }
// A whole style: no borders, the fills given.
void s_fillsOnly(AREA_LAYER_DATA* o, std::initializer_list<AREA_DATA> fills)
{
  // Both counts are cleared first, so the border and fill copied from the layer's row do not
  // survive under the new style.
  o->DrawStyle = PL_STYLE_FILLS;
  o->NumOfLines = o->NumOfAreas = 0;
  for (const AREA_DATA& a : fills) s_fill(o, a.AreaColor, a.AreaPttrnType, a.AreaPttrnNdx);
}

// The first (up to 15) values of an enumerated or list attribute: their count, 0 when absent.
ERRORCODE s_values(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, UCHAR* v, SINT* n)
{
  *n = 0;
  // Filled only when the read succeeds, so its fields may be looked at only after both tests
  // below.
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, code);
  if (!ch2_bAccepted(e)) return e;
  // An accepted result other than success means the feature lacks the attribute. It becomes
  // success with a count of 0, so callers test the count and need not know the warning.
  if (e != CH2_SUCCESS) return CH2_SUCCESS;
  if (a.ucAttributeType == CH2_ATTR_ENUM) v[(*n)++] = a.uAttributeValue.ucEnum;
  else if (a.ucAttributeType == CH2_ATTR_LIST) {
    // The count comes from the chart file, so it is clamped to 0 to 15 before the copy: -1 gives
    // 0, 20 gives 15. The caller's buffer must hold LIST_LIMIT bytes.
    const SINT k = a.uAttributeValue.sList.iNoInList;
    *n = k < 0 ? 0 : k < LIST_LIMIT ? k : LIST_LIMIT;
    memcpy(v, a.uAttributeValue.sList.ucAttributeListValue, (size_t)*n);
  }
  return CH2_SUCCESS;
}

// The first value, -1 when absent.
ERRORCODE s_first(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, SINT* v)
{
  // *v is set even when the read fails, since s_values zeroes the count first. Callers can
  // therefore test the value before the error: a failed read gives -1, which matches no case.
  UCHAR values[LIST_LIMIT];
  SINT n;
  const ERRORCODE e = s_values(m, f, code, values, &n);
  *v = n > 0 ? values[0] : -1;
  return e;
}

// n must not exceed the values actually read, as the rest of the buffer is uninitialised.
bool s_has(const UCHAR* v, SINT n, UCHAR x) { return memchr(v, x, (size_t)n) != nullptr; }

}  // namespace

// Restriction fills, added for each qualifying value.
ERRORCODE pl_ProcessRestrnAttr(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  UCHAR v[LIST_LIMIT];
  SINT n;
  const ERRORCODE e = s_values(m, f, RESTRN, v, &n);
  if (!ch2_bAccepted(e)) return e;
  // Fills are added to what the style already holds, in list order. Values 1 and 7 give patterns 3
  // and 5, in that order; a value not listed adds nothing.
  for (SINT i = 0; i < n; i++) switch (v[i]) {
      case 1: s_fill(o, 13, 5, 3); break;
      case 3: s_fill(o, 13, 5, 6); break;
      case 7: s_fill(o, 9, 5, 5); break;
      case 11: s_fill(o, 13, 5, 4); break;
      default: break;
    }
  return CH2_SUCCESS;
}

// The restriction fills, then one fill per value of the second attribute by its table.
static ERRORCODE s_restrnThen(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o, UINT16 code, SINT (*index)(UCHAR))
{
  // Restrictions go first and so lie beneath the fills of the second attribute. Both share the
  // same limit of fills, so a long restriction list can leave no room for the later ones.
  ERRORCODE e = pl_ProcessRestrnAttr(m, f, o);
  if (!ch2_bAccepted(e)) return e;
  UCHAR v[LIST_LIMIT];
  SINT n;
  if (!ch2_bAccepted(e = s_values(m, f, code, v, &n))) return e;
  for (SINT i = 0; i < n; i++) {
    // The table gives a pattern index, or -1 for a value without a fill.
    const SINT k = index(v[i]);
    if (k >= 0) s_fill(o, 13, 5, (PTTRNTABLENDX)k);
  }
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessAnchorageObj(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  // With RESTRN 1 and CATACH 5, the row's fill is followed by pattern 3 and then pattern 1. CATACH
  // 2 would add nothing.
  return s_restrnThen(m, f, o, CATACH, [](UCHAR v) -> SINT { return v == 1 ? 0 : v == 4 ? 7 : v == 5 ? 1 : v == 6 ? 2 : -1; });
}
ERRORCODE pl_ProcessMilitaryObj(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  return s_restrnThen(m, f, o, CATMPA, [](UCHAR v) -> SINT { return v == 3 ? 11 : v == 4 ? 7 : v == 5 ? 8 : -1; });
}
ERRORCODE pl_ProcessResareFeature(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  // Several categories share pattern 9, and a fill is added per value, so a list of 4 and 5 stacks
  // the same pattern twice and uses two places.
  return s_restrnThen(m, f, o, CATREA, [](UCHAR v) -> SINT {
    switch (v) {
      case 4: case 5: case 6: case 7: case 22: case 23: return 9;
      case 14: return 8;
      case 9: return 7;
      default: return -1;
    }
  });
}

ERRORCODE pl_ProcessFeatureAdmare(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  const ERRORCODE e = s_first(m, f, JRSDTN, &v);
  // On a failed read v is -1, so the row's style stays and the error is returned below.
  // Jurisdiction 2 replaces the row's style with a single border.
  if (v == 2) {
    o->DrawStyle = PL_STYLE_BORDERS;
    o->NumOfLines = o->NumOfAreas = 0;
    s_border(o, 0, 254);
  }
  return e;
}

ERRORCODE pl_ProcessFeatureFshfac(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  const ERRORCODE e = s_first(m, f, CATFIF, &v);
  // Only category 2 has a style of its own; other values, or none, keep the row's border and fill.
  if (v == 2) {
    o->DrawStyle = PL_STYLE_BOTH;
    o->NumOfLines = o->NumOfAreas = 0;
    s_border(o, 0, 4);
    s_fill(o, 0, 3, 0);
  }
  return e;
}

ERRORCODE pl_ProcessFeatureBuaare(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  const ERRORCODE e = s_first(m, f, CATBUA, &v);
  // Replaces the whole row style with one solid fill; other categories keep the row's.
  if (v == 11) s_fillsOnly(o, {{10, 1, SOLID}});
  return e;
}

// Lakes and rivers: intermittent ones (STATUS 5) hatched over blue.
static ERRORCODE s_intermittent(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  const ERRORCODE e = s_first(m, f, STATUS, &v);
  if (v == 5) s_fillsOnly(o, {{RGB(0x001F), 1, SOLID}, {15, 5, 12}});
  return e;
}
ERRORCODE pl_ProcessFeatureLakare(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o) { return s_intermittent(m, f, o); }
ERRORCODE pl_ProcessFeatureRivers(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o) { return s_intermittent(m, f, o); }

ERRORCODE pl_ProcessFeatureIceare(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  const ERRORCODE e = s_first(m, f, CATICE, &v);
  // The solid fill comes first and the pattern is laid over it.
  if (v == 5) s_fillsOnly(o, {{15, 1, SOLID}, {RGB(0x155F), 4, 1}});
  return e;
}

ERRORCODE pl_ProcessFeatureObstrn(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  ERRORCODE e = s_first(m, f, CATOBS, &v);
  // An error and a category other than 6 leave here alike: the first returns its error, the second
  // success with the row's style untouched.
  if (!ch2_bAccepted(e) || v != 6) return e;
  ATTRIBUTEINFO2 a;
  if (!ch2_bAccepted(e = ch2_GetSpecificAttribute(m, f, &a, INFORM))) return e;
  if (e != CH2_SUCCESS || a.ucAttributeType != CH2_ATTR_TEXT) return CH2_SUCCESS;  // a text id names no timber here
  // The length is compared before the bytes, so the text need not be null-terminated and a longer
  // text that merely begins with the words does not match. Only all-capital and all-small
  // spellings count: "Submerged timber" keeps the row's style.
  const auto is = [&a](const char* s) {
    return a.uAttributeValue.sString.iNoOfCharsInString == (SINT)strlen(s) && memcmp(a.uAttributeValue.sString.cString, s, strlen(s)) == 0;
  };
  SINT index = -1;
  if (is("SUBMERGED TIMBER") || is("submerged timber")) index = 2;
  else if (is("FLOODED TIMBER") || is("flooded timber")) index = 1;
  if (index < 0) return CH2_SUCCESS;
  o->DrawStyle = PL_STYLE_BOTH;
  o->NumOfLines = o->NumOfAreas = 0;
  s_border(o, 0, 2);
  s_fill(o, 0, 3, (PTTRNTABLENDX)index);
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessFeatureSbdare(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  SINT v;
  const ERRORCODE e = s_first(m, f, NATSUR, &v);
  // Without a nature of seabed the row's style is kept, whatever the two switches say.
  if (!ch2_bAccepted(e) || v < 0) return e;
  // The border is saved before the counts are cleared, since it comes back only for a seabed
  // without a colour of its own.
  const LINE_DATA border = o->BorderData[0];
  const bool hadBorder = o->NumOfLines > 0;
  // From here an early return leaves neither border nor fill. pl_ProcessAreaData then finds
  // PL_STYLE_NONE and the drawer passes the feature over, which is how the switches hide it.
  o->NumOfLines = o->NumOfAreas = 0;
  const bool creeks = pl_AreCreekBedsOn(), seabed = pl_IsNatureOfSeabedOn();
  WL_COLOR middle;
  // These two values follow the creek bed switch alone, all others the seabed switch. With the
  // seabed switch off and creek beds on, value 6 is still drawn.
  if (v == 6 || v == 98) {
    if (!creeks) return CH2_SUCCESS;
    middle = 9;
  } else if (!seabed) return CH2_SUCCESS;
  else if (v == 1) middle = 10;
  else if (v == 4) middle = 11;
  else if (v == 9) middle = RGB(0x8400);
  else {
    if (hadBorder) o->BorderData[o->NumOfLines++] = border;
    return CH2_SUCCESS;
  }
  // Three fills share the area, and only the middle one tells the natures apart: NATSUR 1 gives
  // 11, 10 and 15 with patterns 9, 10 and 11.
  s_fill(o, 11, 1, 9);
  s_fill(o, middle, 1, 10);
  s_fill(o, 15, 1, 11);
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessFeatureLndrgn(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  UCHAR v[LIST_LIMIT];
  SINT n;
  ERRORCODE e = s_values(m, f, CATLND, v, &n);
  if (!ch2_bAccepted(e) || n == 0) return e;
  // Values 2 and 12 together, in either order, count as one region; any other list of several
  // values keeps the row's style.
  const bool pair212 = n == 2 && s_has(v, 2, 2) && s_has(v, 2, 12);
  if (n != 1 && !pair212) return CH2_SUCCESS;
  switch (pair212 ? 2 : v[0]) {
    case 2:
    case 12: s_fillsOnly(o, {{RGB(0x07FF), 1, SOLID}, {RGB(0x8430), 5, 13}, {RGB(0x001F), 5, 14}}); break;
    case 8: s_fillsOnly(o, {{RGB(0x07FF), 1, SOLID}, {RGB(0x8400), 5, 15}, {RGB(0x8410), 5, 16}, {RGB(0x001F), 5, 17}}); break;
    case 9: {
      // Category 9 is split by a second attribute. Vegetation other than 74 or 75, or none, leaves
      // the row's style as it was.
      SINT veg;
      if (!ch2_bAccepted(e = s_first(m, f, CATVEG, &veg))) return e;
      if (veg == 74) s_fillsOnly(o, {{RGB(0xD7EE), 1, SOLID}, {RGB(0x0C66), 5, 21}, {RGB(0xEFE6), 5, 22}, {RGB(0x8400), 5, 23}});
      else if (veg == 75) s_fillsOnly(o, {{RGB(0xEFB8), 1, SOLID}, {RGB(0x8198), 5, 24}, {RGB(0xAD02), 5, 25}});
      break;
    }
    case 11:
      o->DrawStyle = PL_STYLE_BORDERS;
      o->NumOfLines = o->NumOfAreas = 0;
      s_border(o, RGB(0x2380), 0, 5);
      break;
    case 18: s_fillsOnly(o, {{RGB(0xC618), 1, SOLID}, {0, 5, 19}, {15, 5, 20}}); break;
    case 20: s_fillsOnly(o, {{RGB(0xDEE0), 1, SOLID}, {RGB(0x8400), 5, 18}}); break;
    case 21: s_fillsOnly(o, {{15, 1, SOLID}, {RGB(0xCE79), 4, 2}}); break;
    default: break;
  }
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessFeatureVegatn(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* o)
{
  UCHAR v[LIST_LIMIT];
  SINT n;
  const ERRORCODE e = s_values(m, f, CATVEG, v, &n);
  // With no value, or more than two, e is success here and the row's style is kept.
  if (!ch2_bAccepted(e) || n == 0 || n > 2) return e;
  // the pairs that count as one value
  const struct {
    UCHAR a, b;
  } pairs[] = {{1, 2}, {4, 20}, {5, 15}, {7, 21}};
  SINT value = v[0];
  // Two values count only as one of the pairs, in either order: 20 and 4 become 4, while 4 and 6
  // match no pair, give -1 and keep the row's style.
  if (n == 2) {
    value = -1;
    for (const auto& p : pairs)
      if ((v[0] == p.a && v[1] == p.b) || (v[0] == p.b && v[1] == p.a)) value = p.a;
  }
  switch (value) {
    case 1:
    case 2: s_fillsOnly(o, {{RGB(0xA7EE), 1, SOLID}}); break;
    case 12: s_fillsOnly(o, {{RGB(0x2380), 1, SOLID}}); break;
    case 4:
    case 6:
    case 20: s_fillsOnly(o, {{RGB(0xD7EE), 1, SOLID}, {RGB(0x4E80), 5, 26}, {RGB(0x8400), 5, 27}}); break;
    case 5:
    case 14:
    case 15: s_fillsOnly(o, {{RGB(0x65C0), 1, SOLID}, {RGB(0x0400), 5, 28}, {RGB(0x8400), 5, 29}}); break;
    case 7:
    case 21: s_fillsOnly(o, {{15, 1, SOLID}, {RGB(0x6DC8), 4, 0}}); break;
    case 10: s_fillsOnly(o, {{RGB(0xEF70), 1, SOLID}, {RGB(0x7C10), 5, 30}, {RGB(0xEC70), 5, 31}}); break;
    case 11: s_fillsOnly(o, {{RGB(0x07FF), 1, SOLID}, {RGB(0x8400), 5, 32}, {RGB(0x001F), 5, 33}}); break;
    default: break;
  }
  return CH2_SUCCESS;
}

// Depth areas against the safety contour: drying green-brown, shallower than it blue, deeper
// unfilled.
static ERRORCODE s_depthColour(const PL_AREA_INFO* info, UCHAR cls, AREA_LAYER_DATA* o)
{
  // pltr_DrawAreaLayer takes this border off again before drawing, so it matters only to other
  // callers of pl_ProcessAreaData.
  if (cls == DRGARE) s_border(o, 0, 4);
  if (o->NumOfAreas == 0) return CH2_SUCCESS;
  AREA_DATA& fill = o->AreaData[0];
  const SLONG lower = info->slLimitLower, upper = info->slLimitUpper;
  // kept means the row's own colour stands. It is looked at once more at the end, because that
  // colour may be the night colour.
  bool kept = false;
  // Tested before the safety contour, so drying areas get their colour even when no contour is
  // set.
  if (upper <= 0) fill.AreaColor = 2;
  else if (info->ucSafetyContour == 0) kept = true;
  else if (lower >= LIMIT_UNKNOWN) fill.AreaColor = 6;
  else {
    SLONG safety = info->ucSafetyContour;
    const ERRORCODE e = pl_ConvertDepthValue(&safety, info->ucChartUnit, info->DepthUnit);
    if (!ch2_bAccepted(e)) return e;
    // The limits are in tenths of the chart unit, so the converted contour is scaled to match. If
    // it converts to 10, safety is 100: an area of 20 to 50 gets colour 6, one of 50 to 200
    // straddles it and gets 14, one of 100 to 200 keeps the row's colour. A lower limit of 0 gives
    // 6 even when the upper lies beyond the contour.
    safety *= 10;
    if (lower >= safety) kept = true;
    else fill.AreaColor = upper >= LIMIT_UNKNOWN || lower == 0 || upper < safety ? 6 : 14;
  }
  // A kept fill in the night colour is painted only at night, as colour 0; in the other modes it
  // is removed, leaving the area open.
  if (kept && fill.AreaColor == PL_NIGHT_COLOUR) {
    if (info->DispMode == PL_DISPMODE_NIGHT) fill.AreaColor = 0;
    else o->NumOfAreas = 0;
  }
  return CH2_SUCCESS;
}

// Gives the table colour alone, without the refinement by class, depth or display mode. A layer
// without a fill row gives 0.
WL_COLOR plt_GetAreaLayerColor(UCHAR code)
{
  const SINT row = s_rows[plu_GetIndex(code)].fill;
  return row < 0 ? 0 : s_fills[row].AreaColor;
}

// Starts from the layer's row, lets the case of the layer code refine it, then derives the draw
// style from what is left. After an error the output may be half changed and must not be drawn.
ERRORCODE pl_ProcessAreaData(MAPCONTEXT2* m, FEATURECONTEXT2* f, const PL_AREA_INFO* info, AREA_LAYER_DATA* o)
{
  const UCHAR code = info->ucLayerCode, cls = f->sFeatureRecordInfo.ucS57Type;
  const AreaRow& row = s_rows[plu_GetIndex(code)];
  // The caller's structure arrives uninitialised, so the counts are set before anything is added.
  o->NumOfLines = o->NumOfAreas = 0;
  if (row.border >= 0) o->BorderData[o->NumOfLines++] = s_borders[row.border];
  if (row.fill >= 0) o->AreaData[o->NumOfAreas++] = s_fills[row.fill];
  o->DrawStyle = row.style;
  ERRORCODE e = CH2_SUCCESS;
  switch (code) {
    case 10: if (cls == ADMARE) e = pl_ProcessFeatureAdmare(m, f, o); break;
    case 14:
      if (cls == SPLARE) {
        // The row's fill is dropped for this class, while the anchorage branch below keeps it and
        // adds to it.
        o->NumOfAreas = 0;
        s_fill(o, 13, 5, 10);
        e = pl_ProcessRestrnAttr(m, f, o);
      } else e = pl_ProcessAnchorageObj(m, f, o);
      break;
    case 34:
      if (cls == BRIDGE) {
        o->NumOfLines = o->NumOfAreas = 0;
        s_border(o, 0, 0);
        s_solid(o, PL_LAND_FILL_COLOUR);
      } else if (cls == BUAARE) e = pl_ProcessFeatureBuaare(m, f, o);
      break;
    case 38: e = s_depthColour(info, cls, o); break;
    case 50: if (cls == FSHFAC) e = pl_ProcessFeatureFshfac(m, f, o); break;
    case 58: if (cls == LAKARE) e = pl_ProcessFeatureLakare(m, f, o); break;
    case 62: if (cls == LNDRGN) e = pl_ProcessFeatureLndrgn(m, f, o); break;
    case 82:
      o->NumOfAreas = 0;
      e = pl_ProcessMilitaryObj(m, f, o);
      break;
    case 86:
      if (cls == SBDARE && info->PortogueseSeabedAreaOn != PL_TOGGLE_OFF) e = pl_ProcessFeatureSbdare(m, f, o);
      break;
    case 94: if (cls == OBSTRN) e = pl_ProcessFeatureObstrn(m, f, o); break;
    case 106:
    case 138:
      // The two layers share the change but each has its own class. Only the colour is replaced;
      // the row's pattern stays, and a row without a fill gets none.
      if ((code == 106 ? cls == PONTON : cls == SLCONS) && o->NumOfAreas > 0) o->AreaData[0].AreaColor = PL_LAND_FILL_COLOUR;
      break;
    case 150:
      if (cls == TSEZNE) {
        s_fillsOnly(o, {{13, 1, 5}});
        return CH2_SUCCESS;
      }
      break;
    case 158:
      // The same night rule as for kept depth areas: colour 0 at night, no fill otherwise.
      if (o->NumOfAreas > 0 && o->AreaData[0].AreaColor == PL_NIGHT_COLOUR) {
        if (info->DispMode == PL_DISPMODE_NIGHT) o->AreaData[0].AreaColor = 0;
        else o->NumOfAreas = 0;
      }
      break;
    case 162: if (cls == ICEARE) e = pl_ProcessFeatureIceare(m, f, o); break;
    case 166: if (cls == VEGATN) e = pl_ProcessFeatureVegatn(m, f, o); break;
    case 174:
      if (cls == RAPIDS) {
        o->NumOfLines = o->NumOfAreas = 0;
        s_solid(o, RGB(0x001F));
        s_fill(o, 0, 5, 12);
      } else if (cls == RIVERS) e = pl_ProcessFeatureRivers(m, f, o);
      else if (cls == DAMCON) {
        o->NumOfLines = o->NumOfAreas = 0;
        s_border(o, 0, 0);
        s_solid(o, 8);
      }
      break;
    default: break;
  }
  if (!ch2_bAccepted(e)) return e;
  // The counts decide, overriding the style set by the row or by a refinement, so a fill or border
  // added or removed above needs no further care. With neither left, the feature is not drawn.
  o->DrawStyle = o->NumOfLines > 0 ? (o->NumOfAreas > 0 ? PL_STYLE_BOTH : PL_STYLE_BORDERS)
                                   : (o->NumOfAreas > 0 ? PL_STYLE_FILLS : PL_STYLE_NONE);
  // Comes after the refinements, since several of them set a first border of colour 0. Only the
  // first border is changed.
  if (info->DispMode == PL_DISPMODE_NIGHT && o->NumOfLines > 0 && o->BorderData[0].LineColor == 0)
    o->BorderData[0].LineColor = PL_NIGHT_COLOUR;
  return CH2_SUCCESS;
}

namespace {

// Passed through both drawing passes of a layer. It holds plain pointers and a counter, nothing
// with a destructor, since a chart read may jump out of the calls using it. chunks runs on across
// features, so many small areas reach a checkpoint as surely as one large one.
struct AreaDraw {
  PLTK_WINDOWINFO* w;
  const PLT_CONSTDBASE* db;
  MAPCONTEXT2* m;
  LAYERCONTEXT2* l;
  SINT chunks;
};

// Without a checkpoint function the drawing is never stopped.
bool s_stop(const PLTK_WINDOWINFO* w) { return w->pCheckpointFunction != nullptr && w->pCheckpointFunction(); }

// The next chunk of the feature's vectors (from the start of the record when asked); *pbLast
// at the record's end.
ERRORCODE s_chunk(AreaDraw& a, FEATURECONTEXT2* f, VECTORCONTEXT2* v, MAPDATA2* d, bool* last)
{
  // v carries the position between calls, so one context must serve a whole pass. An empty chunk
  // also counts as the end, which keeps the callers' loops from running on without data. Points
  // are rotated in the buffer before either pass uses them; iCount counts coordinates, so 8 means
  // 4 points.
  const ERRORCODE e = ch2_GetVector(a.m, a.l, f, v, d);
  *last = e == CH2_SUCCESS && (a.l->usCurrentState == LAYERSTATE_ENDOF_RECORD2 || d->iCount == 0);
  if (ch2_bAccepted(e) && d->iCount > 0)
    return plr_RotateVectorialData(a.w, a.db->pRotateInfo, d->iBuf, d->iCount / 2, TRUE, a.db->OldEyesOn == PL_TOGGLE_ON);
  return e;
}

// The fills of one feature; *pbAbandoned when its edges fill the edge table.
ERRORCODE s_fillArea(AreaDraw& a, FEATURECONTEXT2* f, const AREA_LAYER_DATA* s, bool* abandoned)
{
  GL_POLYFILL* fill = a.db->pPolyFillDescr;
  if (fill == nullptr) return CH2_SUCCESS;  // no work area: no fills
  GR_CONTEXT* gc = plur_GetChartAreaGC(a.w);
  // Clears the way for one area: the loop gathers all its edges first, and only then can the
  // inside be worked out and painted.
  ERRORCODE e = gr_PolyFillStart(fill, nullptr, 1);
  if (!ch2_bAccepted(e)) return e;
  VECTORCONTEXT2 v{};
  MAPDATA2 d;
  for (bool last = false; !last;) {
    if (!ch2_bAccepted(e = s_chunk(a, f, &v, &d, &last))) return e;
    // Four coordinates are two points, the least that make an edge; a shorter chunk adds nothing.
    if (d.iCount >= 4) {
      e = U_POLY_eClipSegment(fill, (const POINT*)d.iBuf, d.iCount / 2);  // x, y pairs of 32 bits
      // A full edge table is no error for the layer: the flag tells the caller to skip the outline
      // too, and nothing has been painted yet.
      if (e == GR_EDGES_FULL) {
        *abandoned = true;
        return CH2_SUCCESS;
      }
      if (!ch2_bAccepted(e)) return e;
    }
    if (++a.chunks % CHECKPOINT_CHUNKS == 0 && s_stop(a.w)) return PL_ERR_STOPPED;
  }
  e = gr_PolyFillProcess(fill, nullptr);
  // Nothing to paint is a success, so the outline of the area still gets its turn.
  if (e == GR_NOTHING_TO_DO) return CH2_SUCCESS;
  if (!ch2_bAccepted(e)) return e;
  // The edges are processed once and painted once per fill, in order. Each fill sets up the
  // context for its own colour and pattern and resets it before the next.
  for (SINT i = 0; i < s->NumOfAreas; i++) {
    const AREA_DATA& k = s->AreaData[i];
    if (!ch2_bAccepted(e = plu_PrepareWLForDrawing(gc, 0, 1, k.AreaColor, k.AreaPttrnType, k.AreaPttrnNdx))) return e;
    if (!ch2_bAccepted(e = gr_PolyFillDraw(fill, gc, (SINT)k.AreaColor, nullptr))) return e;
    if (!ch2_bAccepted(e = plu_ResetWL(gc))) return e;
  }
  // Done once per area however many fills it has, and only after all of them are painted.
  if (s->NumOfAreas > 0 && !ch2_bAccepted(e = gr_PolyFillAddToInverseMask(fill))) return e;
  return CH2_SUCCESS;
}

ERRORCODE s_outline(AreaDraw& a, FEATURECONTEXT2* f, const AREA_LAYER_DATA* s)
{
  GR_CONTEXT* gc = plur_GetChartAreaGC(a.w);
  VECTORCONTEXT2 v{};
  MAPDATA2 d;
  ERRORCODE e;
  for (bool last = false; !last;) {
    if (!ch2_bAccepted(e = s_chunk(a, f, &v, &d, &last))) return e;
    // Hidden edges close the area for the fill but are not outlined. They are left out here alone,
    // as the fill needs every edge.
    if (d.iCount >= 2 && !v.bIsHiddenLine) {
      // All border styles are drawn on a chunk before the next is read, so the vectors are read
      // once however many borders there are.
      for (SINT i = 0; i < s->NumOfLines; i++) {
        if (!ch2_bAccepted(e = plr_PrepareWLForDrawingLines(&s->BorderData[i], gc))) return e;
        if (!ch2_bAccepted(e = plur_DrawLineBuffer(gc, &d))) return e;
        if (!ch2_bAccepted(e = plu_ResetWL(gc))) return e;
      }
    }
    if (++a.chunks % CHECKPOINT_CHUNKS == 0 && s_stop(a.w)) return PL_ERR_STOPPED;
  }
  return CH2_SUCCESS;
}

}  // namespace

ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO* w, const PLT_CONSTDBASE* db, MAPCONTEXT2* m, LAYERCONTEXT2* l, BOOL* pbDrg)
{
  const UCHAR code = l->sLayerInformation.ucLayerCode;
  // A layer whose row has no style is left before any feature is read, and *pbDrg then keeps the
  // caller's value.
  if (s_rows[plu_GetIndex(code)].style == PL_STYLE_NONE) return CH2_SUCCESS;
  *pbDrg = FALSE;
  // Depends only on the map's zoom, so it is worked out once for all features of the layer.
  const SINT flags = pl_FeatureFilterFlags(m);
  AreaDraw a{w, db, m, l, 0};
  for (;;) {
    FEATURECONTEXT2 f;
    ERRORCODE e = ch2_GetFeature(m, l, &f, flags);
    if (e == CH2_WARN_END_OF_FEATURES) return CH2_SUCCESS;
    if (e != CH2_SUCCESS) return e;
    // Asked before the style is built, so a feature hidden by the user costs no style attributes.
    // Full detail shows everything and skips the question.
    if (db->ChartDetail != PL_DETAILED) {
      BOOL shown = TRUE;
      if (!ch2_bAccepted(e = pl_ProcessUserChartDetail(m, &f, code, db->ChartDetail, w, &shown))) return e;
      if (!shown) continue;
    }
    // Initialised by position, so the order must follow PL_AREA_INFO. The zeros are the limits and
    // the chart unit, which only layer 38 fills in.
    PL_AREA_INFO info = {code, 0, 0, 0, db->ucSafetyContour, db->DepthUnit, db->DispMode, db->PortogueseSeabedAreaOn};
    if (code == 38) {
      info.slLimitLower = l->sLayerInformation.slLimitLower;
      info.slLimitUpper = l->sLayerInformation.slLimitUpper;
      info.ucChartUnit = l->ucUnitOfMeasure;
    }
    AREA_LAYER_DATA s;
    if (!ch2_bAccepted(e = pl_ProcessAreaData(m, &f, &info, &s))) return e;
    if (s.DrawStyle == PL_STYLE_NONE) continue;
    if (f.sFeatureRecordInfo.ucS57Type == DRGARE) {
      *pbDrg = TRUE;
      // Dredged areas are reported to the caller and only filled here. One that had nothing but a
      // border is passed over, though it still sets the flag.
      s.NumOfLines = 0;
      if (s.DrawStyle == PL_STYLE_BORDERS) continue;
      s.DrawStyle = PL_STYLE_FILLS;
    }
    bool abandoned = false;
    if (s.DrawStyle == PL_STYLE_BOTH || s.DrawStyle == PL_STYLE_FILLS) {
      if ((e = s_fillArea(a, &f, &s, &abandoned)) != CH2_SUCCESS) return e;
    }
    // an area whose edges fill the edge table is left alone; the layer goes on
    if (!abandoned && (s.DrawStyle == PL_STYLE_BOTH || s.DrawStyle == PL_STYLE_BORDERS)) {
      // The fill pass has read the record to its end. Setting the state back makes the outline
      // read the same vectors from the start; without it there would be none left. A border-only
      // feature has not been read yet.
      if (s.DrawStyle == PL_STYLE_BOTH) l->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;  // the vectors again
      if ((e = s_outline(a, &f, &s)) != CH2_SUCCESS) return e;
    }
    // Asked after each drawn feature as well, so a layer of small areas can be stopped before 64
    // chunks have gone by.
    if (s_stop(w)) return PL_ERR_STOPPED;
  }
}
