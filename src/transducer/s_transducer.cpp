// Transducer catalogue and queries.
#include "s_transducer.h"

#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "l_utils.h"
#include "model.h"
#include "t_startup.h"
#include "u_wstring.h"
#include "s_transducer_util.h"

// Answers questions about a transducer from one constant table indexed by its id, and builds the
// frequency text for an id or a beam mask. A lookup yields a beam mask, which is cut down to the
// beams of one sonar source; the label code turns the remaining bits into up to three text slots
// and joins them. The state that changes is the transducer held for each source, the maximum depth
// range and one label buffer. The default transducer is worked out afresh on each call from ice
// mode and the database, so answers that rest on it can change while the unit runs.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// The label buffer has room for two whole slots and the 4 passed as limit for a separator: 30 + 4
// + 30 = 64.
enum { LABEL_BYTES = 64, SLOT_BYTES = 30 };
// Bits 10 and 24: the side beam and the 360 beam of the first 360 unit, always shown.
static const U32 MSS_EXTRA_BEAMS = 0x01000400u;

static const ARRAY_OF_STRING_PTRS s_txtUnknown = TEXT27("Unknown");
static const ARRAY_OF_STRING_PTRS s_txtFull = TEXT27("Full");
static const ARRAY_OF_STRING_PTRS s_txtLow = TEXT27("Low");
static const ARRAY_OF_STRING_PTRS s_txtMed = TEXT27("Med");
static const ARRAY_OF_STRING_PTRS s_txtHigh = TEXT27("High");
static const ARRAY_OF_STRING_PTRS s_txtHigh455 = TEXT27("High (455 kHz)");
static const ARRAY_OF_STRING_PTRS s_txtZorb = TEXT27("ZORB");

static const ARRAY_OF_STRING_PTRS s_txtDual20083 = TEXT27("Dual Beam 200/83 kHz");
static const ARRAY_OF_STRING_PTRS s_txtQuadBeam = TEXT27("Quad Beam 200/83/455 kHz");
static const ARRAY_OF_STRING_PTRS s_txtWideSide = TEXT27("Wide Side Beam 455 kHz");
static const ARRAY_OF_STRING_PTRS s_txtDual20050 = TEXT27("Dual Beam 200/50 kHz");
static const ARRAY_OF_STRING_PTRS s_txtSide20050 = TEXT27("Side Imaging 200/50 262/455 kHz");
static const ARRAY_OF_STRING_PTRS s_txt3D = TEXT27("3-D Sonar");
static const ARRAY_OF_STRING_PTRS s_txtSingle200 = TEXT27("Single Beam 200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtDeep20050 = TEXT27("Deep Water 200/50 kHz");
static const ARRAY_OF_STRING_PTRS s_txtSideCompact = TEXT27("Side Imaging 455 kHz");
static const ARRAY_OF_STRING_PTRS s_txtSide455800 = TEXT27("Side Imaging 455/800 kHz");
static const ARRAY_OF_STRING_PTRS s_txtTrolling2 = TEXT27("Trolling Motor 200/83 kHz");
static const ARRAY_OF_STRING_PTRS s_txtDown200455 = TEXT27("Down Imaging 200/455 kHz");
static const ARRAY_OF_STRING_PTRS s_txtMss1 = TEXT27("360 Imaging");
static const ARRAY_OF_STRING_PTRS s_txtDown83200 = TEXT27("Down Imaging 83/200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtDown50200 = TEXT27("Down Imaging 50/200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtAirmarLow = TEXT27("AIRMAR Low Frequency");
static const ARRAY_OF_STRING_PTRS s_txtAirmarMed = TEXT27("AIRMAR Medium Frequency");
static const ARRAY_OF_STRING_PTRS s_txtAirmarHigh = TEXT27("AIRMAR High Frequency");
static const ARRAY_OF_STRING_PTRS s_txtAirmar50200 = TEXT27("AIRMAR 50/200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtGeneric5083 = TEXT27("Generic 50/83 kHz");
static const ARRAY_OF_STRING_PTRS s_txtGeneric83200 = TEXT27("Generic 83/200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtSide50455 = TEXT27("Side Imaging 200/50 455 kHz");
static const ARRAY_OF_STRING_PTRS s_txtZorbSide = TEXT27("ZORB Side Imaging");
static const ARRAY_OF_STRING_PTRS s_txtIce = TEXT27("Ice Fishing CHIRP");
static const ARRAY_OF_STRING_PTRS s_txtWideDown = TEXT27("Wide Band ZORB Down Imaging");
static const ARRAY_OF_STRING_PTRS s_txtWide = TEXT27("Wide Band CHIRP");
static const ARRAY_OF_STRING_PTRS s_txtWideDown2 = TEXT27("Wide Band ZORB Down Imaging 2");
static const ARRAY_OF_STRING_PTRS s_txtWideSideDown = TEXT27("Wide Band ZORB Side Imaging");
static const ARRAY_OF_STRING_PTRS s_txtWideDown455 = TEXT27("Wide Band Down Imaging 455/1200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtWideSide455 = TEXT27("Wide Band Side Imaging 455/1200 kHz");
static const ARRAY_OF_STRING_PTRS s_txtTmDown = TEXT27("Trolling Motor ZORB Down Imaging");
static const ARRAY_OF_STRING_PTRS s_txtTmSide = TEXT27("Trolling Motor ZORB Side Imaging");
static const ARRAY_OF_STRING_PTRS s_txtWideSideDown2 = TEXT27("Wide Band ZORB Side Imaging 2");
static const ARRAY_OF_STRING_PTRS s_txtMss2 = TEXT27("360 ZORB Imaging");

// Each value is 1 shifted by its source number, the same layout the element-bit functions below
// use, so SSI = 4 is source 2.
enum : U32 { S2D = 1, SDI = 2, SSI = 4, S360 = 8 };

// Lookups index this table by id without comparing the first column, so row n must describe
// transducer n. Ids 0 and 32 are empty rows with no beams and no sources. Masks are not unique:
// 0x55 belongs to 4, 8, 14 and 22.
static const TRANSDUCER_SPECIFICS s_sTransducerSpecifics[NUM_TRANSDUCERS] = {
    {0, "", &s_txtUnknown, 0x00000000u, 0},
    {1, "200/83", &s_txtDual20083, 0x00000063u, S2D},
    {2, "200/83 455", &s_txtQuadBeam, 0x00000163u, S2D | SDI | SSI},
    {3, "200/83 455", &s_txtWideSide, 0x00000263u, S2D | SSI},
    {4, "200/50", &s_txtDual20050, 0x00000055u, S2D},
    {5, "200/50 262/455", &s_txtSide20050, 0x00001455u, S2D | SSI},
    {6, "83 455", &s_txt3D, 0x00010022u, 0},
    {7, "200", &s_txtSingle200, 0x00000041u, S2D},
    {8, "200/50", &s_txtDeep20050, 0x00000055u, S2D},
    {9, "200/83 455", &s_txtSideCompact, 0x04000463u, S2D | SSI},
    {10, "200/83 455/800", &s_txtSide455800, 0x0C000C63u, S2D | SSI},
    {11, "200/83", &s_txtTrolling2, 0x00000063u, S2D},
    {12, "200/83", &s_txtUnknown, 0x00000063u, S2D},
    {13, "200/83", &s_txtUnknown, 0x00000063u, S2D},
    {14, "200/50", &s_txtUnknown, 0x00000055u, S2D},
    {15, "455/200 800/455", &s_txtDown200455, 0x603000C9u, S2D | SDI},
    {16, "455", &s_txtMss1, 0x01000400u, SSI | S360},
    {17, "83/200 800/455", &s_txtDown83200, 0x60300063u, S2D | SDI},
    {18, "50/200 800/455", &s_txtDown50200, 0x60300055u, S2D | SDI},
    {19, "40-60", &s_txtAirmarLow, 0x00000014u, S2D},
    {20, "70-90", &s_txtAirmarMed, 0x00000022u, S2D},
    {21, "190-210", &s_txtAirmarHigh, 0x00000041u, S2D},
    {22, "40-60 190-210", &s_txtAirmar50200, 0x00000055u, S2D},
    {23, "40-60 70-90", &s_txtGeneric5083, 0x00000036u, S2D},
    {24, "70-90 190-210", &s_txtGeneric83200, 0x00000063u, S2D},
    {25, "200/50 455", &s_txtSide50455, 0x04001455u, S2D | SSI},
    {26, "200/83 455/800/1210", &s_txtZorbSide, 0x6CF06C63u, S2D | SDI | SSI},
    {27, "140-240", &s_txtIce, 0x00000041u, S2D},
    {28, "140-240 1210/800/455", &s_txtWideDown, 0x60F00041u, S2D | SDI},
    {29, "140-240", &s_txtWide, 0x00000041u, S2D},
    {30, "140-240 1210/800/455", &s_txtWideDown2, 0x60F00041u, S2D | SDI},
    {31, "140-240 455/800/1210", &s_txtWideSideDown, 0x6CF06C41u, S2D | SDI | SSI},
    {32, "", &s_txtUnknown, 0x00000000u, 0},
    {33, "140-240 1210/455", &s_txtWideDown455, 0x40E00041u, S2D | SDI},
    {34, "140-240 1210/455", &s_txtWideSide455, 0x04006441u, S2D | SSI},
    {35, "140-240 1210/800/455", &s_txtTmDown, 0x60F00041u, S2D | SDI},
    {36, "140-240 455/800/1210", &s_txtTmSide, 0x6CF06C41u, S2D | SDI | SSI},
    {37, "140-240 455/800/1210", &s_txtWideSideDown2, 0x6CF06C41u, S2D | SDI | SSI},
    {38, "1210/455", &s_txtMss2, 0x07066400u, SSI | S360},
};

// Ids accepted besides the current default. The 0 is an ordinary entry, not an end mark: the
// searches run over the whole array, so id 0 passes the support test, and it adds no beams to the
// local mask.
static const U8 s_au8OptionalTransducer[] = {29, 4, 19, 20, 21, 22, 24, 0};
// Cannot be derived from the source bits: transducers 2 and 3 have SSI in the catalogue but are
// not listed here.
static const U8 s_au8SideScanvue[] = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};
// Transducer 2 has SDI in the catalogue but is not listed here.
static const U8 s_au8DownScanvue[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
// Their plain 2-D beams come down to bit 0 alone, which would read "200"; the label code shows the
// word "Full" for them instead. Transducer 27 has the same 2-D beams but is not listed, so it does
// read "200".
static const U8 s_au8WideBand[] = {28, 29, 30, 31, 33, 34, 35, 36, 37};

// Starts as zeros, which is TRANSDUCER_NONE for each source until a setter runs.
static U8 s_u8CurrentSelectedTransducer[NUM_SONAR_SOURCES];
static F32 s_fMaximumDepthRangeMetres = 200.0f;
static char s_cFrequencyString[LABEL_BYTES];

// The array is taken by reference so that its length is known at compile time. The id is compared
// in full width, so 272 does not match 16, although the catalogue lookups would cut it down to 16.
template <size_t N>
static bool s_bInList(const U8 (&list)[N], U32 u32Id)
{
  for (U8 id : list)
    if (id == u32Id) return true;
  return false;
}

static U32 s_u32Beams(U32 u32Id)
{
  // Only the low byte counts: 257 is looked up as 1. Ids 39 to 255, TRANSDUCER_ANY among them,
  // have no row and give 0 beams.
  const U8 id = (U8)u32Id;
  return id < NUM_TRANSDUCERS ? s_sTransducerSpecifics[id].u32BeamsSupported : 0;
}

U32 S_TRANSDUCER_u32GetBeamsForTransducer(U32 u32Id) { return s_u32Beams(u32Id); }

U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U32 u32Id, U32 u32Source)
{
  // For id 26, whose mask is 0x6CF06C63, the SI source leaves 0x2C00 and the DI source 0x00700000.
  const U32 beams = s_u32Beams(u32Id);
  // Transducer 2 has one 455 beam, bit 8, outside both the DI and the SI group, so both sources
  // must take it from BEAMS_QUAD_455 or they would come out empty.
  const bool quad = (U8)u32Id == 2;
  switch (u32Source) {
    case SONAR_SOURCE_2D: return beams & BEAMS_2D;
    case SONAR_SOURCE_DI: return beams & (quad ? BEAMS_QUAD_455 : BEAMS_DI);
    case SONAR_SOURCE_SI: return beams & (quad ? BEAMS_QUAD_455 : BEAMS_SI);
    case SONAR_SOURCE_CHIRP: return beams & BEAMS_2D_CHIRP;
    case SONAR_SOURCE_CHIRP_DI: return beams & BEAMS_DI_CHIRP;
    case SONAR_SOURCE_CHIRP_SI: return beams & BEAMS_SI_CHIRP;
    // The 360 source lands here and gets the whole mask; s_v360Label picks out its own bits.
    default: return beams;
  }
}

U32 S_TRANSDUCER_u32GetSonarSources(U32 u32Id)
{
  const U8 id = (U8)u32Id;
  return id < NUM_TRANSDUCERS ? s_sTransducerSpecifics[id].u32SonarSources : 0;
}

const ARRAY_OF_STRING_PTRS* S_TRANSDUCER_pasGetTransducerName(U32 u32Id)
{
  const U8 id = (U8)u32Id;
  // Out-of-range ids get the "Unknown" text, so callers have a name to show for a bad id and need
  // no null check.
  return id < NUM_TRANSDUCERS ? s_sTransducerSpecifics[id].pString : &s_txtUnknown;
}

U32 S_TRANSDUCER_u32GetDefaultTransducer(void)
{
  // The database state is read only in ice mode; with open water the answer is the standard
  // transducer at once.
  if (!S_TRANSDUCER_bIceMode()) return TRANSDUCER_STANDARD;
  const U32 state = S_TRANSDUCER_u32Fetch(FCC("CCST"));
  // The store demonstration of an open-water model runs on the standard transducer.
  if (state == STATE_POINT_OF_SALE) return MODEL_bIceModel() ? TRANSDUCER_ICE : TRANSDUCER_STANDARD;
  return TRANSDUCER_ICE;
}

BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void)
{
  U32 selected = 0, stored = 0;
  // With no selection stored, the default counts as being in use.
  if (!H_DATABASE_bFetchU32(FCC("SSTS"), &selected, nullptr, nullptr)) return TRUE;
  // A stored default takes precedence; the computed one serves only when 'SSTD' cannot be fetched.
  if (H_DATABASE_bFetchU32(FCC("SSTD"), &stored, nullptr, nullptr)) return selected == stored;
  return selected == S_TRANSDUCER_u32GetDefaultTransducer();
}

BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U32 u32Id)
{
  const U8 id = (U8)u32Id;
  // Accepted before the default is looked up, and without a log line.
  if (id == TRANSDUCER_MSS_1600) return TRUE;
  // Neither 1 nor 27 is in the optional list, so each is supported only while it is the default:
  // 27 is refused with open water and 1 is refused when ice mode makes 27 the default.
  const BOOLEAN supported = id == S_TRANSDUCER_u32GetDefaultTransducer() || s_bInList(s_au8OptionalTransducer, id);
  log_me("[%d]%s: transducer %u %s", __LINE__, __func__, id, supported ? "supported" : "not supported");
  return supported;
}

U32 S_TRANSDUCER_u32GetBeamsSupportedByModel(void)
{
  // The result is the union of the whole catalogue. A new row therefore widens it without a change
  // here.
  U32 beams = s_u32Beams(S_TRANSDUCER_u32GetDefaultTransducer());
  for (const TRANSDUCER_SPECIFICS& row : s_sTransducerSpecifics)
    if (row.pString) beams |= row.u32BeamsSupported;
  return beams | MSS_EXTRA_BEAMS;
}

U32 S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(void)
{
  // Narrower than the function above: only the default and the optional list count, so the result
  // follows ice mode, and a peer's imaging beams do not get in through the catalogue.
  U32 beams = s_u32Beams(S_TRANSDUCER_u32GetDefaultTransducer());
  for (U8 id : s_au8OptionalTransducer) beams |= s_u32Beams(id);
  return beams;
}

U32 S_TRANSDUCER_u32GetBeamsToDisplay(U32 u32Id)
{
  if ((U8)u32Id >= NUM_TRANSDUCERS) return 0;
  // The model mask includes each catalogue row, so for a known id this takes nothing away; it
  // would matter only if the model mask were made narrower.
  return s_u32Beams(u32Id) & S_TRANSDUCER_u32GetBeamsSupportedByModel();
}

BOOLEAN S_TRANSDUCER_bZorbImagingSupportedByModel(void) { return TRUE; }

U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Beams)
{
  // A mask names a set of beams, not one unit. 0x63 also fits 11, 12, 13 and 24, yet answers 1;
  // 0x55 answers 4, the lowest of its four ids. Reordering rows would change such answers.
  if (u32Beams == s_sTransducerSpecifics[TRANSDUCER_STANDARD].u32BeamsSupported) return TRANSDUCER_STANDARD;
  for (U32 id = 2; id < NUM_TRANSDUCERS; id++)
    if (s_sTransducerSpecifics[id].u32BeamsSupported == u32Beams) return (U8)id;
  return TRANSDUCER_NONE;
}

BOOLEAN S_TRANSDUCER_bIsSideScanvue(void)
{
  U32 id = 0;
  // A failed fetch means FALSE, and the list is then not searched.
  return H_DATABASE_bFetchU32(FCC("YST3"), &id, nullptr, nullptr) && s_bInList(s_au8SideScanvue, id);
}

BOOLEAN S_TRANSDUCER_bIsDownScanvue(void)
{
  U32 id = 0;
  return H_DATABASE_bFetchU32(FCC("SSTS"), &id, nullptr, nullptr) && s_bInList(s_au8DownScanvue, id);
}

U8 S_TRANSDUCER_u8CurrentTransducer(U32 u32Slot)
{
  // An out-of-range slot reads as none, so a caller cannot tell it from a slot that is empty.
  return u32Slot < NUM_SONAR_SOURCES ? s_u8CurrentSelectedTransducer[u32Slot] : (U8)TRANSDUCER_NONE;
}

void S_TRANSDUCER_vSet2DTransducer(U32 u32Id) { s_u8CurrentSelectedTransducer[SONAR_SOURCE_2D] = (U8)u32Id; }

void S_TRANSDUCER_vSetCurrentTransducer(U32 u32Slot, U32 u32Id)
{
  // Out-of-range slots are ignored, which keeps the write inside the array. The id is stored as
  // one byte and is not checked against the catalogue.
  if (u32Slot < NUM_SONAR_SOURCES) s_u8CurrentSelectedTransducer[u32Slot] = (U8)u32Id;
}

F32 S_TRANSDUCER_fMaximumDepthRangeMetres(void) { return s_fMaximumDepthRangeMetres; }

void S_TRANSDUCER_vSetMaximumDepthRangeMetres(F32 fMetres) { s_fMaximumDepthRangeMetres = fMetres; }

U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void)
{
  // The stored value is scaled by 1000, so 83 becomes 83000.
  return S_TRANSDUCER_u32Fetch(FCC("CSFL")) * 1000;
}

U32 S_TRANSDUCER_u32GetElementBit(U32 u32Sources, U32 u32Source)
{
  // Returns the bit in its place, not 0 or 1: source 3 in mask 0x8 gives 8. Test the result
  // against zero, not against TRUE. The range check comes first so that the shift stays within the
  // sources.
  return u32Source < NUM_SONAR_SOURCES ? u32Sources & (1u << u32Source) : 0;
}

void S_TRANSDUCER_vSetElementBit(U32* pu32Sources, U32 u32Source)
{
  // A null mask pointer or an unknown source leaves everything as it was.
  if (pu32Sources && u32Source < NUM_SONAR_SOURCES) *pu32Sources |= 1u << u32Source;
}

void S_TRANSDUCER_vUnsetElementBit(U32* pu32Sources, U32 u32Source)
{
  if (pu32Sources && u32Source < NUM_SONAR_SOURCES) *pu32Sources &= ~(1u << u32Source);
}

// Frequency labels. Every piece is put in the current language's text form (numbers are
// widened in the 16-bit languages), so that pieces join with the wide-aware copies.
typedef struct {
  // For imaging and 360 labels the slots have fixed meanings: 455 first, 262 or 800 second, ZORB
  // third. The 2-D label uses only the first two, in order of arrival.
  char slot[3][SLOT_BYTES];
} LABEL_SLOTS;

static const char* s_pcWord(const ARRAY_OF_STRING_PTRS& text) { return text[nCurrentLanguage()]; }

static void s_vPut(char* pSlot, const char* pText)
{
  // Slots get rewritten, and s_vJoinSlots takes nonzero leading bytes as a sign of use, so nothing
  // of an earlier text may remain.
  memset(pSlot, 0, SLOT_BYTES);
  // The limit is two bytes short of the slot, which leaves room for a 16-bit terminator.
  U_WSTRING_vAscii2Unicode(pSlot, pText, SLOT_BYTES - 2, FALSE);
}

static void s_vLabel(const char* pText) { U_WSTRING_vw_strncpy(s_cFrequencyString, pText, SLOT_BYTES, FALSE); }

static void s_vAppend(const char* pText) { U_WSTRING_vw_strncat(s_cFrequencyString, pText, SLOT_BYTES, FALSE); }

static void s_vAppendAscii(const char* pText) { U_WSTRING_vAscii2UnicodeCat(s_cFrequencyString, pText, 4); }

static void s_vJoin(const char* a, const char* b, const char* pSeparator)
{
  // The first piece must go in by s_vLabel, which replaces the buffer's text; the others are
  // appended behind it.
  s_vLabel(a);
  s_vAppendAscii(pSeparator);
  s_vAppend(b);
}

// A plain 2-D frequency: the first fills slot 1, the second slot 2, later ones slot 1 again.
static void s_v2DNumber(LABEL_SLOTS* p, U32* pn, const char* pText)
{
  // The count jumps to 3 rather than 2 because 3 and above tell s_v2DLabel that both slots hold
  // text to be joined.
  if (*pn == 1) {
    s_vPut(p->slot[1], pText);
    *pn = 3;
  } else {
    s_vPut(p->slot[0], pText);
    (*pn)++;
  }
}

// A CHIRP band: after exactly one earlier label the two are joined and the label is done.
static bool s_b2DBand(LABEL_SLOTS* p, U32* pn, const ARRAY_OF_STRING_PTRS& band)
{
  // Mask 0x60 runs through here twice: "Med" goes into the first slot, then "High" finds a count
  // of 1 and the label becomes "Med/High". The true result makes the caller return, so its own
  // closing steps do not overwrite the joined text.
  if (*pn == 1) {
    char word[SLOT_BYTES];
    s_vPut(word, s_pcWord(band));
    s_vJoin(p->slot[0], word, "/");
    return true;
  }
  s_vPut(p->slot[0], s_pcWord(band));
  (*pn)++;
  return false;
}

static void s_v2DLabel(LABEL_SLOTS* p, U32 B)
{
  // The index is the bit number for the plain numbers and the bit number less 4 for the bands.
  static const char* const numbers[4] = {"200", "83", "50", "455"};
  static const ARRAY_OF_STRING_PTRS* const bands[4] = {&s_txtLow, &s_txtMed, &s_txtHigh, &s_txtHigh455};
  // Steers where the next piece goes: 0 means nothing yet, 1 the first slot only, 3 two plain
  // numbers.
  U32 n = 0;
  if (B & 1u) {
    s_vPut(p->slot[0], numbers[0]);
    n = 1;
  }
  for (U32 bit = 1; bit < 4; bit++)
    if (B & (1u << bit)) s_v2DNumber(p, &n, numbers[bit]);
  if (B & 0x10u) {
    s_vPut(p->slot[0], s_pcWord(s_txtLow));
    n++;
  }
  for (U32 bit = 5; bit < 8; bit++)
    if ((B & (1u << bit)) && s_b2DBand(p, &n, *bands[bit - 4])) return;
  if (n == 0)
    return;  // no 2-D beam: an empty label, not a lone slash
  // Two plain numbers are shown lower first. Beams 0x3 fill the slots with 200 and 83 and read
  // "83/200". 455 is the one number above those found before it, so with bit 3 the slots keep
  // their order: 0x9 reads "200/455".
  if (n == 1)
    s_vLabel(p->slot[0]);
  else if (n == 2)
    s_vLabel(p->slot[1]);
  else if (B & 0x08u)
    s_vJoin(p->slot[0], p->slot[1], "/");
  else
    s_vJoin(p->slot[1], p->slot[0], "/");
}

// Joins the imaging and 360 slots that hold a label, in slot order.
static void s_vJoinSlots(LABEL_SLOTS* p, bool bChirp)
{
  const char* present[3];
  U32 count = 0;
  // Both leading bytes are tested because one byte of a 16-bit character may be zero. The loop
  // variable must be a reference, since pointers into the caller's slots are kept and compared
  // below.
  for (auto& s : p->slot)
    if (s[0] || s[1]) present[count++] = s;
  // With no slot in use no branch runs, and the label stays empty as the caller cleared it.
  if (count == 1) {
    // The lone first slot of a CHIRP mask is copied byte for byte.
    if (bChirp && present[0] == p->slot[0])
      strncpy(s_cFrequencyString, present[0], SLOT_BYTES - 1);
    else
      s_vLabel(present[0]);
  } else if (count == 2) {
    s_vJoin(present[0], present[1], "/");
  } else if (count == 3) {
    // The third slot follows a space, not a slash: SI beams 0x2C00 of transducer 26 give "455/800
    // ZORB". With only two slots in use ZORB does get the slash, so DI beams 0x00600000 give
    // "455/ZORB".
    s_vJoin(present[0], present[1], "/");
    s_vAppendAscii(" ");
    s_vAppend(present[2]);
  }
}

static void s_vImagingLabel(LABEL_SLOTS* p, U32 B)
{
  if (B & 0x00200700u) s_vPut(p->slot[0], "455");
  if (B & (1u << 12)) s_vPut(p->slot[1], "262");
  // Shares the second slot with 262 and is written later, so 800 wins when a mask has both.
  if (B & 0x00100800u) s_vPut(p->slot[1], "800");
  if (B & 0x00402000u) s_vPut(p->slot[2], s_pcWord(s_txtZorb));
  // These are the DI and SI CHIRP groups together. The masks taken from an id for DI or SI hold
  // none of these bits, so this applies only when the caller passes a beam mask.
  const bool chirp = (B & 0x7C804000u) != 0;
  if (chirp) {
    if (B & 0x44000000u) s_vPut(p->slot[0], "455");
    if (B & (1u << 28)) s_vPut(p->slot[1], "262");
    if (B & 0x28000000u) s_vPut(p->slot[1], "800");
    if (B & 0x00804000u) s_vPut(p->slot[2], s_pcWord(s_txtZorb));
  }
  s_vJoinSlots(p, chirp);
}

static void s_v360Label(LABEL_SLOTS* p, U32 B)
{
  // Transducer 38 has bits 17, 18, 24 and 25 set, so the first and third slots fill and its label
  // is "455/ZORB".
  if (B & 0x01020000u) s_vPut(p->slot[0], "455");
  if (B & 0x00088000u) s_vPut(p->slot[1], "800");
  if (B & 0x02040000u) s_vPut(p->slot[2], s_pcWord(s_txtZorb));
  s_vJoinSlots(p, false);
}

const char* S_TRANSDUCER_pbyteGetFrequencyString(U32 u32Value, U32 u32Source, U32 bTransducer)
{
  LABEL_SLOTS slots;
  // An unused slot must read as zero, or s_vJoinSlots would take leftover stack bytes for text.
  memset(&slots, 0, sizeof slots);
  // Clears the previous label, so a mask with no beam for the source returns an empty string.
  memset(s_cFrequencyString, 0, sizeof s_cFrequencyString);
  U32 mask = u32Value;
  // Only the value 1 means an id; with another value u32Value is used as the beam mask itself.
  if (bTransducer == 1) {
    // Must come before the masking, because the list is searched by id and the mask no longer
    // tells these transducers apart.
    if (u32Source == SONAR_SOURCE_2D && s_bInList(s_au8WideBand, (U8)u32Value)) {
      s_vPut(slots.slot[0], s_pcWord(s_txtFull));
      s_vLabel(slots.slot[0]);
      return s_cFrequencyString;
    }
    mask = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u32Value, u32Source);
  }
  // The 360 rule takes transducer 16 by its id, before any masking.
  if (u32Source == SONAR_SOURCE_360 && u32Value == TRANSDUCER_MSS_1600) {
    s_vPut(slots.slot[0], "455");
    s_vLabel(slots.slot[0]);
    return s_cFrequencyString;
  }
  // Bits outside the catalogue's union are dropped before a label is chosen.
  const U32 B = mask & (S_TRANSDUCER_u32GetBeamsSupportedByModel() | MSS_EXTRA_BEAMS);
  // The CHIRP sources 8 to 10 end here and read "NONE", although the beam query accepts them; a
  // CHIRP label is reached by passing a mask with the 2-D, DI or SI source.
  if (u32Source > SONAR_SOURCE_360) {
    s_vPut(slots.slot[0], "NONE");
    s_vLabel(slots.slot[0]);
  } else if (u32Source == SONAR_SOURCE_2D) {
    s_v2DLabel(&slots, B);
  } else if (u32Source == SONAR_SOURCE_360) {
    s_v360Label(&slots, B);
  } else {
    // What remains is DI and SI, which share one rule because their bits do not overlap.
    s_vImagingLabel(&slots, B);
  }
  return s_cFrequencyString;
}
