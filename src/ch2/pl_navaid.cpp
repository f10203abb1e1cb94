// Navigation aids of the chart presentation: the group records, the symbols of buoys, beacons,
// topmarks and the other aids under US and INT presentation, the lights' flares, and the light
// sectors drawn at the end of each group.
#include <math.h>
#include <string.h>

#include "gp_plt.h"
#include "pl_point.h"
#include "pl_util.h"

namespace {

// Chooses a symbol for a navigation aid or light feature and collects the features of a group
// until its last one, when the light sectors are drawn. pl_DrawNavaids reads the attributes into
// the next free slot of the caller's navaid or light group, then picks the symbol by presentation,
// view range and the oe setting. A light looks back at the navaids already collected, so a
// structure has to come before its light. Both group records must be cleared before the first
// feature; the end of a group clears them again.
enum : UCHAR {
  BCNCAR = 5, BCNISD = 6, BCNLAT = 7, BCNSAW = 8, BCNSPP = 9, BOYCAR = 11, BOYINB = 12, BOYISD = 13, BOYLAT = 14,
  BOYSAW = 15, BOYSPP = 16, BRIDGE = 17, BUISGL = 19, DAYMAR = 40, FOGSIG = 56, LIGHTS = 71, LITFLT = 72, LITVES = 73,
  LNDMRK = 76, MORFAC = 94, OFSPLF = 97, PILPNT = 101, RADLNE = 109, RADRFL = 110, RADSTA = 112, RDOSTA = 118,
  RETRFL = 121, RTPBCN = 124, SLCONS = 131, TOPMAR = 143,
};
enum : UINT16 {
  BCNSHP = 1, BOYSHP = 2, CATCAM = 11, CATLIT = 35, CATRAS = 51, COLOUR = 72, LITVIS = 102, MARSYS = 103, SECTR1 = 122,
  SECTR2 = 123, TOPSHP = 135, VALNMR = 142,
};
// UNSET fills attribute slots that hold no value and also ends a value list, so it must not equal
// a real attribute value that the code compares.
enum : ULONG { WHITE = 1, BLACK = 2, RED = 3, GREEN = 4, YELLOW = 6, GREY = 7, BROWN = 8, ORANGE = 11, UNSET = 255 };
constexpr DOUBLE DEG = 0.017453292522222223;
// FIXED_RANGE lies above NEAR_RANGE, so a fixed range selects the far sizes whatever the view
// shows.
constexpr DOUBLE NEAR_RANGE = 0.5, FIXED_RANGE = 1.5;

struct Sizes {
  bool near, oe;
  // The oe setting moves one table up: far goes from PL_TAB_SMALL_NAVAIDS to PL_TAB_NAVAIDS, near
  // from PL_TAB_NAVAIDS to PL_TAB_OE_NAVAIDS. Symbol numbers depend on the table, so callers test
  // small() where the small table numbers a symbol differently.
  UCHAR standard() const { return oe ? (near ? PL_TAB_OE_NAVAIDS : PL_TAB_NAVAIDS) : (near ? PL_TAB_NAVAIDS : PL_TAB_SMALL_NAVAIDS); }
  UCHAR navaid() const { return oe ? PL_TAB_OE_NAVAIDS : PL_TAB_NAVAIDS; }
  UCHAR point() const { return oe ? PL_TAB_OE_POINT : PL_TAB_POINT; }
  bool small() const { return !near && !oe; }
};

// The answer when nothing is to be drawn. Paths that return it do not write the pivot, so the
// pivot has no meaning beside it.
const GBITMAPID NONE = {PL_TAB_POINT, PL_SYMBOL_NONE, 1, 1};

// The first three colours and their count.
struct Colours {
  ULONG c1, c2, c3;
  SINT n;
  explicit Colours(const NAVAID_DATA* d)
  {
    // The count is clamped to the array but not to three, so a list of four colours matches none
    // of the is() forms even if its first three agree.
    n = d->iNoInList < 0 ? 0 : d->iNoInList > PL_ATTR_VALUES ? PL_ATTR_VALUES : d->iNoInList;
    // Missing colours become UNSET, so tests on c1 to c3 alone are simply false for a short list.
    c1 = n > 0 ? d->ulColour[0] : UNSET;
    c2 = n > 1 ? d->ulColour[1] : UNSET;
    c3 = n > 2 ? d->ulColour[2] : UNSET;
  }
  bool is(ULONG a) const { return n == 1 && c1 == a; }
  bool is(ULONG a, ULONG b) const { return n == 2 && c1 == a && c2 == b; }
  bool is(ULONG a, ULONG b, ULONG c) const { return n == 3 && c1 == a && c2 == b && c3 == c; }
  bool brownOrOrange() const { return n == 1 && (c1 == BROWN || c1 == ORANGE); }
};

// Error codes are the values below this bound; success and warnings must lie at or above it.
bool s_failed(ERRORCODE e) { return e < 0x10000000u; }

bool s_sizes(const MAPCONTEXT2* m, BOOL oe, BOOL fixedRange, Sizes* s)
{
  // With fixedRange this value stands and the view is not queried. A false return means the range
  // could not be read, and the callers then answer NONE.
  DOUBLE r = FIXED_RANGE;
  if (!fixedRange && !ch2_bAccepted(ctk2r_GetViewRange(m, &r))) return false;
  *s = Sizes{r <= NEAR_RANGE, oe == TRUE};
  return true;
}

// ---- US navaids

// Lateral beacons: 1 the red forms, 2 the green, 0 none, 4 unmarked.
SINT s_lateralBeacon(const Colours& c)
{
  // The order of the colours decides: red then green gives 1, green then red gives 2. A single
  // yellow matches neither and gives 0, which s_us turns into no symbol at all.
  if (c.n == 0 || c.n > 3) return 4;
  if (c.is(RED) || c.is(RED, GREEN) || c.is(RED, GREEN, RED)) return 1;
  if (c.is(GREEN) || c.is(GREEN, RED) || c.is(GREEN, RED, GREEN)) return 2;
  return 0;
}

GBITMAPID s_us(UCHAR cls, const NAVAID_DATA* d, const Sizes& z, PIXELPOS* pv)
{
  const Colours c(d);
  const UCHAR std = z.standard(), nav = z.navaid();
  switch (cls) {
    case BCNCAR: return pl_SymbolOf(std, 4, pv);
    case BCNISD: return pl_SymbolOf(std, c.c1 == BLACK && c.c2 == RED && c.c3 == BLACK ? 13 : 4, pv);
    case BCNLAT: {
      const SINT k = s_lateralBeacon(c);
      if (k == 0) return NONE;
      // With MARSYS 1 or 2 the symbol comes from navaid(), which has no small form: green gives 22
      // under 1 and 20 under 2. Otherwise k itself is the symbol number in the standard table, so
      // green gives 2.
      if (k != 4 && (d->ulMarsys == 1 || d->ulMarsys == 2)) {
        const SINT red = d->ulMarsys == 1 ? 19 : 21, green = d->ulMarsys == 1 ? 22 : 20;
        return pl_SymbolOf(nav, k == 1 ? red : green, pv);
      }
      return pl_SymbolOf(std, k, pv);
    }
    case BCNSAW: return pl_SymbolOf(std, (c.c1 == WHITE && c.c2 == RED) || (c.c1 == RED && c.c2 == WHITE) ? 14 : 4, pv);
    case BCNSPP: {
      // Indexed by colour minus 2: YELLOW (6) reads entry 4 and gives symbol 3, GREY (7) gives 6,
      // BROWN (8) and ORANGE (11) give 5. The range test below keeps UNSET and WHITE out of the
      // table.
      static const SINT byColour[10] = {4, 4, 4, 4, 3, 6, 5, 4, 4, 5};  // colours 2 to 11
      return pl_SymbolOf(std, c.n == 1 && c.c1 >= 2 && c.c1 <= 11 ? byColour[c.c1 - 2] : 4, pv);
    }
    case BOYCAR: return z.small() ? pl_SymbolOf(PL_TAB_SMALL_NAVAIDS, 77, pv) : pl_SymbolOf(nav, 81, pv);
    case BOYINB: return pl_SymbolOf(nav, c.is(RED) ? 142 : c.is(GREEN) ? 143 : 141, pv);
    case BOYISD: return pl_SymbolOf(nav, 147, pv);
    case BOYLAT: {
      SINT s = 141;
      // One, two and three colours have separate symbols: red 142, red-green 149, red-green-red
      // 145. Other lists starting with red fall back to 141.
      if (c.c1 == RED) s = c.n == 1 ? 142 : c.n == 2 && c.c2 == GREEN ? 149 : c.is(RED, GREEN, RED) ? 145 : 141;
      else if (c.c1 == GREEN) s = c.n == 1 ? 143 : c.n == 2 && c.c2 == RED ? 150 : c.is(GREEN, RED, GREEN) ? 146 : 141;
      return pl_SymbolOf(nav, s, pv);
    }
    case BOYSAW: return pl_SymbolOf(nav, 148, pv);
    case BOYSPP: return pl_SymbolOf(nav, c.is(YELLOW) ? 144 : c.c1 == RED && c.c2 == GREEN ? 149 : 141, pv);
    case DAYMAR: {
      const ULONG t = d->ulTopshp;
      return pl_SymbolOf(nav, t == 24 ? 154 : t == 25 ? 155 : 153, pv);
    }
    case FOGSIG: return pl_SymbolOf(nav, 156, pv);
    case LITFLT:
    case LITVES: {
      const SINT k = cls == LITFLT ? 0 : 1;
      return z.small() ? pl_SymbolOf(PL_TAB_SMALL_NAVAIDS, 138 + k, pv) : pl_SymbolOf(std, 157 + k, pv);
    }
    case RADLNE: return NONE;
    case RADRFL: return pl_SymbolOf(nav, 159, pv);
    case RDOSTA: return pl_SymbolOf(nav, 160, pv);
    case RETRFL: return pl_SymbolOf(nav, 162, pv);
    case RTPBCN: return pl_SymbolOf(nav, 161, pv);
    case RADSTA:
      if (d->ulCatras == 1 || d->ulCatras == 2) return pl_SymbolOf(nav, d->ulCatras == 1 ? 151 : 160, pv);
      return pl_SymbolOf(z.point(), 10, pv);
    case TOPMAR: {
      // The small number is the large one less 23 in all rows, the same distance s_int uses for
      // its topmarks. A shape without a row has no symbol.
      static const struct {
        ULONG shape;
        SINT large, small;
      } rows[] = {{4, 170, 147}, {10, 168, 145}, {11, 167, 144}, {13, 165, 142}, {14, 166, 143}};
      for (const auto& r : rows)
        if (r.shape == d->ulTopshp) return z.small() ? pl_SymbolOf(PL_TAB_SMALL_NAVAIDS, r.small, pv) : pl_SymbolOf(std, r.large, pv);
      return NONE;
    }
    default: return pl_SymbolOf(z.point(), 17, pv);
  }
}

// ---- INT navaids

// The marking offsets of lateral colours; 0 when none matches.
SINT s_lateralOffset(const Colours& c)
{
  // The result is added to a shape's base for buoys, but s_beacon uses it directly as a symbol
  // number, so a change here affects both.
  if (c.is(RED)) return 1;
  if (c.is(GREEN)) return 2;
  if (c.is(RED, GREEN, RED)) return 7;
  if (c.is(GREEN, RED, GREEN)) return 8;
  if (c.is(RED, GREEN)) return 15;
  if (c.is(GREEN, RED)) return 16;
  return 0;
}
// Cardinal colour patterns: north 9, south 10, east 11, west 12; 0 none.
SINT s_cardinalOffset(const Colours& c)
{
  // Both the count and the order must match, so black-yellow is 9 and black-yellow-black is 11.
  if (c.is(BLACK, YELLOW)) return 9;
  if (c.is(YELLOW, BLACK)) return 10;
  if (c.is(BLACK, YELLOW, BLACK)) return 11;
  if (c.is(YELLOW, BLACK, YELLOW)) return 12;
  return 0;
}
bool s_isolatedDanger(const Colours& c) { return c.c1 == BLACK && c.c2 == RED && c.c3 == BLACK; }
bool s_safeWater(const Colours& c) { return c.n >= 2 && ((c.c1 == WHITE && c.c2 == RED) || (c.c1 == RED && c.c2 == WHITE)); }
SINT s_singleColourOffset(const Colours& c)
{
  if (c.n != 1) return 0;
  switch (c.c1) {
    case RED: return 1;
    case GREEN: return 2;
    case YELLOW: return 3;
    case BLACK: return 4;
    case BROWN:
    case ORANGE: return 5;
    case GREY: return 6;
    default: return 0;
  }
}

SINT s_shapeBase(ULONG shape)
{
  // Indexed by BOYSHP from 1; entry 0 is a filler, and shapes 5 and 8 share a base. The numbers
  // are for the small table; s_int adds 4 for the larger ones. An absent shape (255) gives -1.
  static const SINT bases[9] = {-1, 56, 33, 90, 73, 107, 20, 124, 107};
  return shape >= 1 && shape <= 8 ? bases[shape] : -1;
}

// A mooring or installation buoy's small number.
SINT s_installationBuoy(const Colours& c, ULONG shape)
{
  const SINT k = s_singleColourOffset(c);  // red 1 green 2 yellow 3 black 4 brown/orange 5 grey 6
  if (shape == 6 || shape == 2) {
    // Entry 0 is the form without colour, and the rest follow s_singleColourOffset. Several
    // colours, or one that it does not know, give k = 0 and end at 134 instead of entry 0.
    static const SINT barrel[7] = {20, 27, 28, 29, 30, 31, 32}, can[7] = {33, 50, 51, 52, 53, 54, 55};
    const SINT* t = shape == 6 ? barrel : can;
    if (c.n == 0) return t[0];
    return k > 0 ? t[k] : 134;
  }
  if (shape == 7 && c.n == 0) return 124;
  // Without a colour this gives the same numbers as s_shapeBase, except that an unknown shape gets
  // 73 instead of -1.
  if (c.n == 0) return shape == 1 ? 56 : shape == 3 ? 90 : shape == 5 || shape == 8 ? 107 : 73;
  static const SINT other[7] = {134, 131, 132, 133, 134, 135, 136};  // black has no form of its own
  return c.n == 1 ? other[k] : 134;
}

// A buoy's small number s: by the shape's base and the marking's offset.
SINT s_buoy(UCHAR cls, const NAVAID_DATA* d, const Colours& c)
{
  const ULONG shape = d->ulBoyshp;
  if (cls == BOYINB) return s_installationBuoy(c, shape);
  // offset is the marking to add to the shape's base; before is the complete number used when the
  // shape is unknown or cannot carry the marking.
  SINT before = 0, offset = 0;
  switch (cls) {
    case BOYLAT: offset = s_lateralOffset(c), before = 56 + offset; break;
    case BOYCAR: {
      const SINT byColour = s_cardinalOffset(c);
      static const SINT cam[5] = {0, 9, 11, 10, 12};  // by CATCAM: north, east, south, west
      // The marking goes on the shape only if CATCAM and the colours agree. For CATCAM 2 with
      // black-yellow-black both give 11, so shape 1 yields 56 + 11 = 67. If they disagree, before
      // takes the colours alone: 73 + 11 = 84, whatever the known shape.
      offset = d->ulCatcam >= 1 && d->ulCatcam <= 4 && cam[d->ulCatcam] == byColour ? byColour : 0;
      before = 73 + byColour;
      break;
    }
    case BOYISD: offset = s_isolatedDanger(c) ? 13 : 0, before = 86; break;
    case BOYSAW: offset = s_safeWater(c) ? 14 : 0, before = 87; break;
    default: offset = s_singleColourOffset(c), before = 107; break;  // BOYSPP
  }
  const SINT base = s_shapeBase(shape);
  if (base < 0) return before;
  // Without colours a known shape is drawn plain, whatever the class.
  if (c.n == 0) return base;
  // Shapes 6 to 8 take a marking only for BOYSPP: shape 6 in yellow gives 20 + 3 = 23. A red
  // BOYLAT of shape 6 falls back to before, 56 + 1 = 57.
  const bool markable = shape <= 5 || cls == BOYSPP;
  return markable && offset > 0 ? base + offset : before;
}

SINT s_beacon(UCHAR cls, const NAVAID_DATA* d, const Colours& c, const Sizes& z)
{
  // Without colours the beacon's shape decides and its class plays no part. Two of the shapes have
  // different numbers in the small table.
  if (c.n == 0) {
    switch (d->ulBcnshp) {
      case 1: return 18;
      case 3: return z.small() ? 19 : 23;
      case 4: return 17;
      case 6: return z.small() ? 137 : 152;
      default: return 4;
    }
  }
  SINT s = 0;
  switch (cls) {
    case BCNLAT: s = s_lateralOffset(c); break;
    case BCNCAR: s = s_cardinalOffset(c); break;
    // Unlike s_us, these two classes get their marking whatever colours were read, as long as
    // there is at least one.
    case BCNISD: s = 13; break;
    case BCNSAW: s = 14; break;
    default:  // BCNSPP
      s = c.n == 1 && c.c1 == YELLOW ? 3 : c.n == 1 && c.c1 == GREY ? 6 : c.brownOrOrange() ? 5 : 4;
      break;
  }
  return s > 0 ? s : 4;
}

SINT s_topmarkLarge(const NAVAID_DATA* d, const Colours& c)
{
  // Gives numbers for the larger tables, or -1 for a shape without a symbol; s_int subtracts 23
  // for the small table, so a red shape 1 is 176 or 153.
  switch (d->ulTopshp) {
    case 1: return c.c1 == RED ? 176 : c.c1 == GREEN ? 177 : 163;
    case 2: return 164;
    case 3: return c.c1 == RED ? 178 : 169;
    case 4: return 170;
    case 5: return c.c1 == RED ? 174 : c.c1 == GREEN ? 175 : 171;
    case 6: return 172;
    case 7: return 173;
    case 10: return 168;
    case 11: return 167;
    case 13: return 165;
    case 14: return 166;
    default: return -1;
  }
}

GBITMAPID s_int(UCHAR cls, const NAVAID_DATA* d, const Sizes& z, PIXELPOS* pv)
{
  const Colours c(d);
  // These range tests rely on the class codes being consecutive: 11 to 16 for buoys, 5 to 9 for
  // beacons.
  if (cls >= BOYCAR && cls <= BOYSPP) {
    const SINT s = s_buoy(cls, d, c);
    // s_buoy counts in the small table, where a red BOYLAT of shape 1 is 56 + 1 = 57; the larger
    // tables hold the same form 4 places on, at 61.
    return z.small() ? pl_SymbolOf(PL_TAB_SMALL_NAVAIDS, s, pv) : pl_SymbolOf(z.standard(), s + 4, pv);
  }
  if (cls >= BCNCAR && cls <= BCNSPP) return pl_SymbolOf(z.standard(), s_beacon(cls, d, c, z), pv);
  if (cls == TOPMAR) {
    const SINT large = s_topmarkLarge(d, c);
    if (large < 0) return NONE;
    return z.small() ? pl_SymbolOf(PL_TAB_SMALL_NAVAIDS, large - 23, pv) : pl_SymbolOf(z.standard(), large, pv);
  }
  return s_us(cls, d, z, pv);
}

// ---- lights

SINT s_colourOffset(ULONG colour) { return colour == RED ? 1 : colour == GREEN ? 2 : colour == YELLOW ? 3 : 0; }

bool s_hasValue(const ULONG* v, ULONG x)
{
  // Values are packed from entry 0, so the first UNSET ends the search; the index bound covers a
  // completely filled list.
  for (SINT i = 0; i < PL_ATTR_VALUES && v[i] != UNSET; i++)
    if (v[i] == x) return true;
  return false;
}

// INT: lights on these structures take the plain flares.
bool s_structureFlare(UCHAR s)
{
  // The range spans beacons and buoys in one test, and code 10 between them belongs to neither.
  if (s >= BCNCAR && s <= BOYSPP && s != 10) return true;
  switch (s) {
    case DAYMAR: case LITFLT: case LITVES: case LNDMRK: case BUISGL: case PILPNT: case SLCONS: case BRIDGE: case MORFAC:
    case OFSPLF: return true;
    default: return false;
  }
}

bool s_onBuoy(const NAVAID_GROUPDATA* g, PL_PRESENTATION p)
{
  for (SINT i = 0; i <= g->iIndex && i < PL_GROUP_MEMBERS; i++) {
    const UCHAR t = g->ucObjtype[i];
    // INT accepts beacons as well as buoys. US starts at BOYINB (12), so a BOYCAR (11) does not
    // count there. An empty group has iIndex -1 and gives false.
    if (p == PL_TOGGLE_INT ? (t >= BCNCAR && t <= BCNSPP) || (t >= BOYCAR && t <= BOYSPP) : t >= BOYINB && t <= BOYSPP) return true;
  }
  return false;
}

// ---- attribute reads: lists of at most 15 values, 255 past them; errors returned

ERRORCODE s_list(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, ULONG* out, SINT* pn)
{
  // Filled first, so that an absent, refused or differently typed attribute leaves a valid empty
  // list behind.
  for (SINT i = 0; i < PL_ATTR_VALUES; i++) out[i] = UNSET;
  if (pn) *pn = 0;
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, code);
  if (!ch2_bAccepted(e)) return e;
  if (e != CH2_SUCCESS) return CH2_SUCCESS;
  SINT n = 0;
  // A single enumerated value becomes a list of one, so callers need not tell the two types apart.
  // Values past the array's size are dropped.
  if (a.ucAttributeType == CH2_ATTR_ENUM) out[n++] = a.uAttributeValue.ucEnum;
  else if (a.ucAttributeType == CH2_ATTR_LIST)
    for (; n < a.uAttributeValue.sList.iNoInList && n < PL_ATTR_VALUES; n++) out[n] = a.uAttributeValue.sList.ucAttributeListValue[n];
  if (pn) *pn = n;
  return CH2_SUCCESS;
}

ERRORCODE s_enum(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, ULONG* out)
{
  ULONG v[PL_ATTR_VALUES];
  const ERRORCODE e = s_list(m, f, code, v, nullptr);
  *out = v[0];
  return e;
}

ERRORCODE s_real(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, FLOAT absent, FLOAT* out)
{
  *out = absent;
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, code);
  if (!ch2_bAccepted(e)) return e;
  // A value of another type, or one that is infinite or not a number, counts as absent, which
  // keeps it out of the sector arithmetic.
  if (e == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_REAL && isfinite(a.uAttributeValue.fFloat)) *out = a.uAttributeValue.fFloat;
  return CH2_SUCCESS;
}

ERRORCODE s_readLight(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_TOGGLE sectors, LIGHT_DATA* l, SECTOR_DATA* s)
{
  ERRORCODE e;
  if (s_failed(e = s_list(m, f, COLOUR, l->ulColour, nullptr)) || s_failed(e = s_list(m, f, CATLIT, l->ulCatlit, nullptr)) ||
      s_failed(e = s_list(m, f, LITVIS, l->ulLitvis, nullptr)) || s_failed(e = s_real(m, f, VALNMR, 0, &l->fValnmr)))
    return e;
  // With sectors off the sector record is left untouched, so its slot must still be in the state
  // pl_ClearLightGroupData gives it, with bIsSectorPresent FALSE.
  if (sectors != PL_TOGGLE_ON) return CH2_SUCCESS;
  if (s_failed(e = s_real(m, f, SECTR1, -1, &s->fSectr1)) || s_failed(e = s_real(m, f, SECTR2, -1, &s->fSectr2))) return e;
  // One limit is enough to count as a sector; s_allRound then treats the missing other limit as a
  // full circle.
  s->bIsSectorPresent = s->fSectr1 != -1 || s->fSectr2 != -1;
  return CH2_SUCCESS;
}

ERRORCODE s_readNavaid(MAPCONTEXT2* m, FEATURECONTEXT2* f, NAVAID_DATA* d)
{
  ERRORCODE e;
  if (s_failed(e = s_list(m, f, COLOUR, d->ulColour, &d->iNoInList)) || s_failed(e = s_enum(m, f, CATRAS, &d->ulCatras)) ||
      s_failed(e = s_enum(m, f, TOPSHP, &d->ulTopshp)) || s_failed(e = s_enum(m, f, MARSYS, &d->ulMarsys)) ||
      s_failed(e = s_enum(m, f, BOYSHP, &d->ulBoyshp)) || s_failed(e = s_enum(m, f, BCNSHP, &d->ulBcnshp)))
    return e;
  return s_enum(m, f, CATCAM, &d->ulCatcam);
}

// The sector light's own symbol.
GBITMAPID s_sectorLight(const MAPCONTEXT2* m, bool onStructure, PL_PRESENTATION p, BOOL oe, BOOL fixedRange, PIXELPOS* pv)
{
  Sizes z;
  if (!s_sizes(m, oe, fixedRange, &z)) return NONE;
  if (p == PL_TOGGLE_US) return pl_SymbolOf(z.point(), 52, pv);
  if (p != PL_TOGGLE_INT) return NONE;
  if (onStructure) return pl_SymbolOf(z.point(), 53, pv);
  if (z.near || z.oe) return pl_SymbolOf(z.oe && z.near ? PL_TAB_OE_NEW_LIGHTS : PL_TAB_SMALL_LIGHTS, 12, pv);
  return pl_SymbolOf(PL_TAB_SMALL_LIGHTS, 4, pv);
}

// ---- sectors

DOUBLE s_angle(DOUBLE rotation, FLOAT sector) { return rotation + (-90.0 - sector) * DEG; }

bool s_allRound(const SECTOR_DATA& s) { return s.fSectr1 == s.fSectr2 || s.fSectr1 == -1 || s.fSectr2 == -1; }

// Adds a full turn when the sector crosses north: 350 to 10 gives 10 - 350 + 360 = 20.
DOUBLE s_width(const SECTOR_DATA& s) { return s.fSectr2 - s.fSectr1 + (s.fSectr1 > s.fSectr2 ? 360 : 0); }

// Whether a bearing lies strictly inside a sector (clockwise from its first limit).
bool s_inside(const SECTOR_DATA& s, DOUBLE b)
{
  // The double fmod brings negative differences into 0 to 360: bearing 10 in a sector from 350
  // gives -340, then 20. Both ends are excluded, so sectors that merely share a limit do not
  // overlap.
  const DOUBLE d = fmod(fmod(b - s.fSectr1, 360) + 360, 360);
  return d > 0 && d < s_width(s);
}

bool s_overlapsWider(const LIGHT_GROUPDATA* g, SINT i)
{
  const SECTOR_DATA& a = g->sSectorData[i];
  for (SINT j = 0; j <= g->iIndex; j++) {
    const SECTOR_DATA& b = g->sSectorData[j];
    if (j == i || !b.bIsSectorPresent || s_allRound(b) || s_width(b) <= s_width(a)) continue;
    // Limits are tested both ways because the wider sector may enclose the narrower. For 40-60
    // beside 0-90 only the first counts as overlapped, so its arc is set apart; sectors of equal
    // width do not move each other.
    if (s_inside(b, a.fSectr1) || s_inside(b, a.fSectr2) || s_inside(a, b.fSectr1) || s_inside(a, b.fSectr2)) return true;
  }
  return false;
}

ERRORCODE s_sectorPen(GR_CONTEXT* gc, const LIGHT_DATA& l)
{
  const ULONG vis = l.ulLitvis[0];
  if (vis == 3 || vis == 7 || vis == 8) {  // faint or obscured: a thin dashed arc
    const ERRORCODE e = plu_PrepareWLForDrawing(gc, 0, 1, 8, 0, 2);
    return s_failed(e) ? e : gr_SetDrawingTool(gc, BRUSH);
  }
  static const WL_COLOR byColour[7] = {13, 11, 13, 9, 10, 13, 11};  // colours 0 to 6
  // Only the first colour counts, and UNSET or a code above 6 takes 13 without reading the table.
  const ULONG c = l.ulColour[0];
  return plu_PrepareWLForDrawing(gc, 0, 2, c <= 6 ? byColour[c] : 13, 0, 99);
}

ERRORCODE s_drawSector(GR_CONTEXT* gc, const LIGHT_GROUPDATA* g, SINT i, SINT x, SINT y, DOUBLE rot)
{
  const SECTOR_DATA& s = g->sSectorData[i];
  ERRORCODE e = s_sectorPen(gc, g->sLightData[i]);
  if (s_failed(e)) return e;
  if (s_allRound(s)) {
    // The full circle is drawn as two half arcs, with the pen put back at x, y before the second.
    if (s_failed(e = gr_SetAbsPenPos(gc, x, y)) || s_failed(e = gr_DrawArc(gc, 0, 0, 0, M_PI, 30))) return e;
    if (s_failed(e = gr_SetAbsPenPos(gc, x, y))) return e;
    return gr_DrawArc(gc, 0, 0, M_PI, 2 * M_PI, 30);
  }
  const DOUBLE a1 = s_angle(rot, s.fSectr1), a2 = s_angle(rot, s.fSectr2);
  // The second limit comes first because angles fall as bearings grow. The arc must precede the
  // beams, since plr_DrawOrientedBeam sets a pen of its own and would replace the sector's colour.
  if (s_failed(e = gr_SetAbsPenPos(gc, x, y)) || s_failed(e = gr_DrawArc(gc, 0, 0, a2, a1, s_overlapsWider(g, i) ? 90 : 60))) return e;
  if (s_failed(e = plr_DrawOrientedBeam(gc, x, y, a1))) return e;
  return plr_DrawOrientedBeam(gc, x, y, a2);
}

}  // namespace

void pl_ClearNavaidGroupData(NAVAID_GROUPDATA* g)
{
  // A byte fill works here because the entries are bytes. The ULONG fields below need the number
  // 255, which a byte fill would turn into 0xFFFFFFFF, so they are assigned one by one.
  memset(g->ucObjtype, UNSET, sizeof g->ucObjtype);
  for (NAVAID_DATA& d : g->sNavaidData) {
    for (ULONG& c : d.ulColour) c = UNSET;
    d.ulCatras = d.ulTopshp = d.ulMarsys = d.ulBoyshp = d.ulBcnshp = d.ulCatcam = UNSET;
    d.iNoInList = 0;
  }
  g->bIsFloating = FALSE;
  // iIndex is the last used slot, so -1 means empty and makes slot 0 the next one.
  g->iIndex = -1;
}

void pl_ClearLightGroupData(LIGHT_GROUPDATA* g)
{
  for (LIGHT_DATA& l : g->sLightData) {
    for (SINT i = 0; i < PL_ATTR_VALUES; i++) l.ulColour[i] = l.ulCatlit[i] = l.ulLitvis[i] = UNSET;
    l.fValnmr = 0;
  }
  // -1 marks a missing limit, since 0 is a valid bearing.
  for (SECTOR_DATA& s : g->sSectorData) s = SECTOR_DATA{-1, -1, FALSE};
  g->iIndex = -1;
}

GBITMAPID pl_ProcessNavaidBitmaps(const MAPCONTEXT2* m, UCHAR cls, const NAVAID_DATA* d, PIXELPOS* pv, PL_PRESENTATION p, BOOL oe)
{
  Sizes z;
  if (!s_sizes(m, oe, FALSE, &z)) return NONE;
  if (p == PL_TOGGLE_US) return s_us(cls, d, z, pv);
  if (p == PL_TOGGLE_INT) return s_int(cls, d, z, pv);
  return NONE;
}

GBITMAPID pl_ProcessLightBitmaps(const MAPCONTEXT2* m, UCHAR structure, const LIGHT_DATA* l, PIXELPOS* pv, PL_PRESENTATION p,
                                 BOOL oe, BOOL fixedRange)
{
  Sizes z;
  if (!s_sizes(m, oe, fixedRange, &z) || (p != PL_TOGGLE_US && p != PL_TOGGLE_INT)) return NONE;
  const UCHAR lights = z.oe ? PL_TAB_OE_LIGHTS : PL_TAB_LIGHTS;
  const UCHAR range = z.oe ? (z.near ? PL_TAB_OE_LIGHTS : PL_TAB_LIGHTS) : (z.near ? PL_TAB_LIGHTS : PL_TAB_SMALL_LIGHTS);
  // Outside the small table the flares start one place later: red is 1 + 1 = 2 there and 0 + 1 = 1
  // in the small table.
  const SINT g = z.near || z.oe ? 1 : 0, k = s_colourOffset(l->ulColour[0]);
  // These categories are settled before presentation, structure and colour, so a light carrying
  // one of them ignores all three.
  if (s_hasValue(l->ulCatlit, 8) || s_hasValue(l->ulCatlit, 11)) return pl_SymbolOf(lights, 0, pv);
  if (s_hasValue(l->ulCatlit, 9)) return pl_SymbolOf(lights, 9, pv);
  if (p == PL_TOGGLE_US) return structure == PL_STRUCTURE_BUOY ? pl_SymbolOf(lights, 10 + k, pv) : pl_SymbolOf(range, g + k, pv);
  if (s_structureFlare(structure)) return pl_SymbolOf(range, g + k, pv);
  const SINT flare = 21 + k;
  // An absent VALNMR was read as 0 and so takes the weaker flare.
  const bool strong = l->fValnmr >= 15;
  // For red, flare is 22: the small size uses 22, or 6 when strong; the other sizes use 18, or 14
  // when strong.
  if (z.small()) return pl_SymbolOf(PL_TAB_SMALL_LIGHTS, strong ? flare - 16 : flare, pv);
  return pl_SymbolOf(z.oe && z.near ? PL_TAB_OE_NEW_LIGHTS : PL_TAB_SMALL_LIGHTS, strong ? flare - 8 : flare - 4, pv);
}

ERRORCODE pl_DrawNavaidGroup(const MAPCONTEXT2* m, UCHAR cls, const NAVAID_DATA* d, PL_POINT_SYMBOL* s, PL_PRESENTATION p, BOOL oe)
{
  // Picks the symbol and its pivot but draws nothing itself. A failed range query shows as NONE in
  // the symbol, not in the result.
  s->sBitmap = pl_ProcessNavaidBitmaps(m, cls, d, &s->sPivotPos, p, oe);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawLightGroup(const MAPCONTEXT2* m, UCHAR structure, const LIGHT_DATA* l, PL_POINT_SYMBOL* s, PL_PRESENTATION p,
                            BOOL oe, BOOL fixedRange)
{
  s->sBitmap = pl_ProcessLightBitmaps(m, structure, l, &s->sPivotPos, p, oe, fixedRange);
  return CH2_SUCCESS;
}

ERRORCODE plr_DrawOrientedBeam(GR_CONTEXT* gc, SINT x, SINT y, DOUBLE a)
{
  ERRORCODE e = plu_PrepareWLForDrawing(gc, 0, 1, 8, 0, 4);
  if (s_failed(e) || s_failed(e = gr_ResetPattern(gc))) return e;
  const DOUBLE c = cos(a), s = sin(a);
  // The line starts 5 units from the position and ends at 145, leaving the symbol's middle free:
  // at angle 0 it runs from x + 5 to x + 145.
  if (s_failed(e = gr_SetAbsPenPos(gc, x + (SINT)lround(5 * c), y + (SINT)lround(5 * s)))) return e;
  return gr_DrawAbsLine(gc, x + (SINT)lround(145 * c), y + (SINT)lround(145 * s));
}

ERRORCODE pl_DrawLightSectors(GR_CONTEXT* gc, const LIGHT_GROUPDATA* g, SINT x, SINT y, DOUBLE rot)
{
  ERRORCODE e = CH2_SUCCESS;
  for (SINT i = 0; i <= g->iIndex && i < PL_GROUP_MEMBERS && !s_failed(e); i++)
    if (g->sSectorData[i].bIsSectorPresent) e = s_drawSector(gc, g, i, x, y, rot);
  // Runs even after a failed sector, so the changed pen does not carry over to later drawing; the
  // sector's own error takes precedence over one from the reset.
  const ERRORCODE r = plu_ResetWL(gc);
  return s_failed(e) ? e : s_failed(r) ? r : CH2_SUCCESS;
}

ERRORCODE pl_DrawNavaids(MAPCONTEXT2* m, FEATURECONTEXT2* f, GR_CONTEXT* gc, PL_POINT_SYMBOL* sym, SINT x, SINT y, DOUBLE rot,
                         PL_TOGGLE sectors, PL_PRESENTATION p, NAVAID_GROUPDATA* ng, LIGHT_GROUPDATA* lg, BOOL oe, BOOL fixedRange)
{
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  sym->ucText[0] = 0;
  sym->sBitmap = NONE;
  ERRORCODE e;
  if (cls == LIGHTS) {
    if (lg->iIndex + 1 >= PL_GROUP_MEMBERS) return PL_ERR_GROUP_FULL;
    // Attributes go into the slot after the last used one, and iIndex moves only once they are
    // read, so a failed read does not add a member.
    LIGHT_DATA& l = lg->sLightData[lg->iIndex + 1];
    SECTOR_DATA& s = lg->sSectorData[lg->iIndex + 1];
    if (s_failed(e = s_readLight(m, f, sectors, &l, &s))) return e;
    lg->iIndex++;
    // Sees only navaids collected so far in this group, so a light that arrives before its buoy is
    // treated as standing alone.
    const bool onBuoy = s_onBuoy(ng, p);
    if (s.bIsSectorPresent) sym->sBitmap = s_sectorLight(m, onBuoy, p, oe, fixedRange, &sym->sPivotPos);
    else pl_DrawLightGroup(m, onBuoy ? PL_STRUCTURE_BUOY : 0, &l, sym, p, oe, fixedRange);
  } else {
    if (ng->iIndex + 1 >= PL_GROUP_MEMBERS) return PL_ERR_GROUP_FULL;
    NAVAID_DATA& d = ng->sNavaidData[ng->iIndex + 1];
    if (s_failed(e = s_readNavaid(m, f, &d))) return e;
    // Raising the index here keeps the class and the attributes just read in the same slot.
    ng->ucObjtype[++ng->iIndex] = cls;
    if ((cls >= BOYCAR && cls <= BOYSPP) || cls == LITFLT || cls == LITVES) ng->bIsFloating = TRUE;
    pl_DrawNavaidGroup(m, cls, &d, sym, p, oe);
  }
  // While the flag is set more members follow, so the records are kept. The sectors of all the
  // group's lights are drawn with its last feature, at that feature's position.
  if (f->sFeatureRecordInfo.bGroupFlag) return CH2_SUCCESS;
  e = pl_DrawLightSectors(gc, lg, x, y, rot);
  // Both records are cleared before the drawing error is returned, so a failure does not carry old
  // members into the next group.
  pl_ClearNavaidGroupData(ng);
  pl_ClearLightGroupData(lg);
  return s_failed(e) ? e : CH2_SUCCESS;
}
