// The GPS diagnostics view: its figures and its page. The page is laid out from the top row
// down (y below counts downwards; the bitmap's own rows count upwards from the bottom).
#include "t_nmea_diag.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "dd_sd.h"
#include "g_box.h"
#include "g_circle.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_mmc_nbr.h"
#include "t_nmea.h"
#include "t_nmea_diag_seam.h"
#include "t_nmea_int.h"
#include "t_nmea_settings.h"
#include "t_screen_seam.h"
#include "u_convert.h"
#include "u_nmea_adaptor.h"
#include "u_wstring.h"

// Gathers satellite data from the database, derives signal averages and label places from it, and
// draws the GPS diagnostics page. T_NMEA_nDiagnosticSatellites delivers a list sorted by azimuth,
// and T_NMEA_vDiagnosticLabelSlots needs that order to spread the labels around the sky plot. The
// drawing helpers turn top-down coordinates into the bitmap's bottom-up rows, so the page code can
// count from the top. T_NMEA_vDrawDiagnosticView paints backgrounds first and then the left panel,
// the plot and the right column; values that are readable but not valid are shown blinking in the
// time, position and source rows.
static FOURCHARID s_item(int i)
{
  static const char digits[] = "123456789ABCDEFGHIJK";
  // Item 0 is 'ISA1', item 19 'ISAK' and item 20 'ISB1'. The names are distinct for 40 items;
  // beyond that they would repeat.
  return FOURCC('I', 'S', i < 20 ? 'A' : 'B', digits[i % 20]);
}

// pList must have room for NMEA_DIAG_ITEMS entries. The return value tells how many are filled.
int T_NMEA_nDiagnosticSatellites(NMEA_DIAG_SATELLITE* pList)
{
  int n = 0;
  for (int i = 0; i < NMEA_DIAG_ITEMS; i++) {
    U32 w = 0;
    BOOLEAN valid = FALSE;
    // Items that are unreadable, invalid or zero leave no gap in the list.
    if (!H_DATABASE_bFetchU32(s_item(i), &w, &valid, nullptr) || !valid || w == 0) continue;
    // One word packs a whole satellite: the azimuth sits in bits 15 to 23 and the used flag in bit
    // 31. 0x80870000 gives azimuth 270 and used.
    pList[n++] = {(U8)(w & 0x7F), (U8)((w >> 8) & 0x7F), (U8)((w >> 24) & 0x7F), (U16)((w >> 15) & 0x1FF),
                  (BOOLEAN)((w >> 31) & 1)};
  }
  // The stable sort keeps satellites of equal azimuth in item order, so their labels do not change
  // places from one drawing to the next.
  std::stable_sort(pList, pList + n, [](const NMEA_DIAG_SATELLITE& a, const NMEA_DIAG_SATELLITE& b) {
    return a.u16Azimuth < b.u16Azimuth;
  });
  return n;
}

// Satellites without a signal are left out of both figures. Rounding is done in integer tenths: a
// sum of 101 over 3 gives 1010 / 3 = 336, plus 5 is 341, and the average is 34.
void T_NMEA_vDiagnosticAverages(const NMEA_DIAG_SATELLITE* pList, int nCount, U32* pu32Average, U32* pu32Top4)
{
  U32 cnos[NMEA_DIAG_ITEMS];
  int n = 0;
  U32 sum = 0;
  for (int i = 0; i < nCount && i < NMEA_DIAG_ITEMS; i++)
    if (pList[i].u8Cno) cnos[n++] = pList[i].u8Cno, sum += pList[i].u8Cno;
  *pu32Average = n ? (sum * 10 / n + 5) / 10 : 0;
  *pu32Top4 = 0;
  // With fewer than four signals the top-4 figure stays 0.
  if (n < 4) return;
  // Only the four strongest need to be in order. For 45, 44, 42 and 40 the sum of 171 becomes 855
  // / 2 = 427, plus 5 is 432, and the figure is 43.
  std::partial_sort(cnos, cnos + 4, cnos + n, [](U32 a, U32 b) { return a > b; });
  *pu32Top4 = ((cnos[0] + cnos[1] + cnos[2] + cnos[3]) * 5 / 2 + 5) / 10;
}

void T_NMEA_vDiagnosticCourse(char* pText, int nSize)
{
  F32 course = 0;
  H_DATABASE_bFetchFloat(FCC("IHDG"), &course, nullptr, nullptr);
  // True degrees apply unless the setting says magnetic.
  U32 unit = U_DEG_TRUE;
  H_DATABASE_bFetchU32(FCC("SUHD"), &unit, nullptr, nullptr);
  if (unit == U_DEG_MAGNETIC) {
    F32 variation = 0;
    // Without a variation no magnetic course can be given. s_rightColumn looks for exactly this
    // "---" to leave out the degree sign.
    if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, nullptr, nullptr)) {
      snprintf(pText, (size_t)nSize, "---");
      return;
    }
    // fmod keeps the sign of its first argument, so 360 is added beforehand: course 5 with
    // variation 10 gives 355, not -5.
    course = (F32)fmod(course + 360.0 - variation, 360.0);
  }
  snprintf(pText, (size_t)nSize, "%03.0f", course);
}

// ---- the factory test's averages -----------------------------------------------------------

U32 T_NMEA_u32GetAvgCnoValues(U8 satNum)
{
  U8 last = 0;
  const GPS_TEST_DATA* data = T_NMEA_pSatelliteTestData(&last);
  U32 seen = 0;
  // Counts the occupied channels on the way; the count matters only if the satellite asked for is
  // not found.
  for (int i = 0; i < NMEA_TEST_CHANNELS; i++) {
    if (data[i].satNum == 0) continue;
    seen++;
    if (data[i].satNum != satNum) continue;
    U32 sum = 0;
    for (U8 v : data[i].satData) sum += v;
    // The samples are bytes, so a mean stays well below the codes from 996 up that the lines below
    // return. Samples of 0 count towards the mean.
    return sum / NMEA_TEST_SAMPLES;
  }
  const NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(ID_INTERNAL_GPS);
  // The codes tell how far reception got: 998 no data or no port record, 997 data but no sentence,
  // 996 sentences but no satellite in a channel.
  if (!port || !port->bDataReceived) return 998;
  if (!port->bSentenceReceived) return 997;
  if (seen == 0) return 996;
  // Other satellites were seen, but not this one: 8 occupied channels and a last of 17 give 1817.
  return 1000 + 100 * seen + last;
}

// ---- label slots ---------------------------------------------------------------------------

enum { LABEL_W = 87, LABEL_H = 25, SLOTS = NMEA_DIAG_SHOWN };

// Label centres around the sky plot, from its centre: four above, six on the right, four
// below, six on the left, clockwise from north. None overlaps another or the outer circle.
static const struct {
  // Offsets in pixels, dx to the right and dy downwards.
  S16 dx, dy;
} s_slots[SLOTS] = {
    {50, -128},  {150, -128}, {162, -100}, {162, -60}, {162, -20}, {162, 20},  {162, 60},
    {162, 100},  {150, 128},  {50, 128},   {-50, 128}, {-150, 128}, {-162, 100}, {-162, 60},
    {-162, 20},  {-162, -20}, {-162, -60}, {-162, -100}, {-150, -128}, {-50, -128},
};

static double s_slotAngle(int slot)
{
  // Minus dy because dy counts downwards. Slot 0 at (50, -128) lies at about 21 degrees, and slot
  // 19 at (-50, -128) comes out as -21 and is turned into 339.
  const double a = atan2((double)s_slots[slot].dx, (double)-s_slots[slot].dy) * 180.0 / M_PI;
  return a < 0 ? a + 360.0 : a;
}

static double s_angleApart(double a, double b)
{
  // The shorter way round the circle: 350 and 10 are 20 apart, not 340.
  const double d = fabs(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

// For each rotation of the slot ring, the order-keeping choice of slots with the least total
// angle between label and satellite (dynamic programme over satellites and slots).
void T_NMEA_vDiagnosticLabelSlots(const NMEA_DIAG_SATELLITE* pList, int nCount, int* pnSlot)
{
  // pList must be sorted by azimuth. Satellites beyond the number of slots get none, and with a
  // count of 0 pnSlot is not written.
  nCount = std::min(nCount, (int)SLOTS);
  double best = 1e18;
  // The rotation decides where the ring is cut open, so that a satellite just east of north may
  // also take a slot just west of it. For azimuths 10 and 30, slots 0 and 1 cost about 31 degrees
  // in total while slots 19 and 0 would cost 40, so the former are chosen.
  for (int r = 0; r < SLOTS && nCount > 0; r++) {
    double cost[SLOTS + 1][SLOTS + 1];
    bool take[SLOTS + 1][SLOTS + 1] = {};
    // cost[i][j] is the least total for the first i satellites within the first j slots of this
    // rotation; no satellites cost nothing.
    for (int j = 0; j <= SLOTS; j++) cost[0][j] = 0;
    for (int i = 1; i <= nCount; i++) {
      cost[i][i - 1] = 1e18;
      for (int j = i; j <= SLOTS; j++) {
        const double apart = s_angleApart(s_slotAngle((r + j - 1) % SLOTS), pList[i - 1].u16Azimuth);
        // Either satellite i takes slot j, or the slot stays free and the best result with one
        // slot fewer stands. With j equal to i no slot can be spared.
        const double here = cost[i - 1][j - 1] + apart;
        const double skip = j > i ? cost[i][j - 1] : 1e18;
        take[i][j] = here <= skip;
        cost[i][j] = std::min(here, skip);
      }
    }
    // On a tie the earlier rotation stays, which keeps the choice the same for the same
    // satellites.
    if (cost[nCount][SLOTS] >= best) continue;
    best = cost[nCount][SLOTS];
    // Walks back from the last slot and uses the recorded decisions to find which slot each
    // satellite took. The modulo turns a place in the rotation into a real slot: with r = 19 and
    // 20 slots, place 2 is slot 0.
    for (int i = nCount, j = SLOTS; i > 0; j--)
      if (take[i][j]) pnSlot[--i] = (r + j - 1) % SLOTS;
  }
}

// ---- drawing helpers (top-down coordinates) -------------------------------------------------

static const COLOR BLACK = 0x0000, WHITE = 0xFFFF, PANEL_BG = 0x18E3, PLOT_BG = 0x0841, FRAME = 0x8410;
static const COLOR TITLE_BG = 0x4A49, RING = 0x4A69, DOT_USED = 0x07E0, DOT_FREE = 0xFFE0, BAR_USED = 0x07E0;
static const COLOR BAR_FREE = 0xBDF7, LABEL_USED = 0x0200, LABEL_FREE = 0x2104;
// The figures depend on one another: the lower labels are centred at 295 + 128 = 423, start at 411
// and end at 436, exactly where the plot ends (150 + 286).
enum { PAGE_W = 800, LEFT_W = 412, TITLE_H = 40, PLOT_TOP = 150, PLOT_W = 421, PLOT_H = 286, PLOT_CY = 295 };

typedef struct {
  BITMAP* b;
  S32 h;  // rows of the bitmap
} PAGE;

static const FONT_DEF* s_font(U32 size, BOOLEAN bold)
{
  return G_TRUETYPE_pGetSizeEntry(size, bold ? TTF_STYLE_BOLD : TTF_STYLE_REGULAR);
}

static void s_fill(const PAGE& p, COLOR c, S32 x, S32 y, S32 w, S32 h)
{
  // A negative size would become a huge number in the unsigned casts below.
  if (w <= 0 || h <= 0) return;
  // The box is placed by its lowest bitmap row. On a page of 480 rows, y = 9 and h = 20 give row
  // 451, so the box covers rows 451 to 470, and 470 is the tenth row from the top.
  POINT at = {(PIXEL)x, (PIXEL)(p.h - y - h)};
  G_BOX_vDrawFilled(p.b, c, &at, (U32)w, (U32)h);
}

static void s_frame(const PAGE& p, COLOR c, S32 x, S32 y, S32 w, S32 h)
{
  POINT at = {(PIXEL)x, (PIXEL)(p.h - y - h)};
  G_BOX_vDraw(p.b, c, &at, (U32)w, (U32)h);
}

static void s_line(const PAGE& p, COLOR c, S32 x0, S32 y0, S32 x1, S32 y1)
{
  // A point has no height, so the last row is p.h - 1 and y is counted down from there.
  POINT a = {(PIXEL)x0, (PIXEL)(p.h - 1 - y0)}, e = {(PIXEL)x1, (PIXEL)(p.h - 1 - y1)};
  G_LINE_vDraw(p.b, c, &a, &e);
}

// A narrow text is widened in the languages drawn in Unicode.
static const char* s_shown(const char* text, char* buf, size_t size)
{
  // The result may be the text itself or buf, so both must live as long as it is used.
  if (!U_WSTRING_bIsUnicodeLanguage()) return text;
  U_WSTRING_vAscii2Unicode(buf, text, (U32)size, FALSE);
  return buf;
}

static S32 s_width(const char* text, const FONT_DEF* f) { return f ? (S32)G_TRUETYPE_M_u32GetWidth(text, f) : 0; }

// Text whose top is about y (the baseline four fifths of the size below); align 0 from x,
// 1 centred on x, 2 ending at x.
static void s_text(const PAGE& p, const char* text, S32 x, S32 y, const FONT_DEF* f, COLOR c, int align = 0)
{
  // Null text draws nothing; s_sourceRows relies on this when the source name blinks off.
  if (!f || !text) return;
  const S32 w = s_width(text, f);
  // A font height of 20 puts the baseline 16 rows below y.
  POINT at = {(PIXEL)(x - (align == 1 ? w / 2 : align == 2 ? w : 0)), (PIXEL)(p.h - 1 - y - (S32)f->u32Height * 4 / 5)};
  G_TRUETYPE_M_vPut(p.b, text, &at, c, f);
}

static void s_narrow(const PAGE& p, const char* narrow, S32 x, S32 y, const FONT_DEF* f, COLOR c, int align = 0)
{
  char wide[160];
  s_text(p, s_shown(narrow, wide, sizeof wide), x, y, f, c, align);
}

static const char* s_table(DB_TEXT_TABLE t) { return t[nCurrentLanguage()]; }

static BOOLEAN s_float(FOURCHARID key, F32* pf, BOOLEAN* pbValid = nullptr)
{
  // Readable and valid are separate answers: the return value tells whether the item was read, and
  // *pbValid whether its content is flagged good.
  BOOLEAN valid = FALSE;
  const BOOLEAN ok = H_DATABASE_bFetchFloat(key, pf, &valid, nullptr);
  if (pbValid) *pbValid = valid;
  return ok;
}

static U32 s_u32(FOURCHARID key, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

// ---- the page ------------------------------------------------------------------------------

#define TEXT27(s) U_WSTRING_TEXT27(s)
static const ARRAY_OF_STRING_PTRS s_txtTitle = TEXT27("GPS Diagnostic View");
static const ARRAY_OF_STRING_PTRS s_txtTime = TEXT27("Time");
static const ARRAY_OF_STRING_PTRS s_txtDate = TEXT27("Date");
static const ARRAY_OF_STRING_PTRS s_txtSource = TEXT27("Source");
static const ARRAY_OF_STRING_PTRS s_txtFixType = TEXT27("Fix Type");
static const ARRAY_OF_STRING_PTRS s_txtCog = TEXT27("COG");
static const ARRAY_OF_STRING_PTRS s_txtSpeed = TEXT27("Speed");
static const ARRAY_OF_STRING_PTRS s_txtTop4 = TEXT27("Top 4");
static const ARRAY_OF_STRING_PTRS s_txtAvgCno = TEXT27("Average CNO");
static const ARRAY_OF_STRING_PTRS s_txtEpe = TEXT27("Est Pos Error");
static const ARRAY_OF_STRING_PTRS s_txtHdop = TEXT27("HDOP");
static const ARRAY_OF_STRING_PTRS s_txtChartCard = TEXT27("Chart Card");
static const ARRAY_OF_STRING_PTRS s_txtN = TEXT27("N");
static const ARRAY_OF_STRING_PTRS s_txtE = TEXT27("E");
static const ARRAY_OF_STRING_PTRS s_txtS = TEXT27("S");
static const ARRAY_OF_STRING_PTRS s_txtW = TEXT27("W");
static const ARRAY_OF_STRING_PTRS s_txtEast = TEXT27("EAST");
static const ARRAY_OF_STRING_PTRS s_txtWest = TEXT27("WEST");
static const ARRAY_OF_STRING_PTRS s_txtNorth = TEXT27("NORTH");
static const ARRAY_OF_STRING_PTRS s_txtSouth = TEXT27("SOUTH");
static const ARRAY_OF_STRING_PTRS s_txtNmea2k = TEXT27("NMEA2K GPS");
static const ARRAY_OF_STRING_PTRS s_txtEthernet = TEXT27("Ethernet GPS");
static const ARRAY_OF_STRING_PTRS s_txtExternal = TEXT27("External GPS");
static const ARRAY_OF_STRING_PTRS s_txtInternal = TEXT27("Internal GPS");
static const ARRAY_OF_STRING_PTRS s_txtAuto = TEXT27("Auto");
static const ARRAY_OF_STRING_PTRS s_txtMmcCard = TEXT27("MMC Card");
static const ARRAY_OF_STRING_PTRS s_txtSdCard = TEXT27("SD Card");
static const ARRAY_OF_STRING_PTRS s_txtHcsdCard = TEXT27("HCSD Card");

static const S32 LABEL_SIZE = 17, VALUE_SIZE = 17;

// A row of the left panel: label at the left edge, value (narrow) right-aligned at its end.
static void s_leftRow(const PAGE& p, S32 x0, S32 y, DB_TEXT_TABLE label, const char* value)
{
  s_text(p, s_table(label), x0 + 10, y, s_font(LABEL_SIZE, TRUE), WHITE);
  // A null value leaves the label standing alone.
  if (value) s_narrow(p, value, x0 + LEFT_W - 10, y, s_font(VALUE_SIZE, TRUE), WHITE, 2);
}

// A row of the right column: label left, value and unit right-aligned at 790. Beside the data-box
// column the row is narrower than label and value at their size: the label then takes the
// largest size that keeps a gap before the value.
static void s_rightRow(const PAGE& p, S32 x0, S32 y, DB_TEXT_TABLE label, const char* value, const char* unit = "")
{
  enum { GAP = 8, SMALLEST = 11 };
  char text[96], wide[160];
  // The degree sign follows the number directly, any other unit after a space, and no unit adds
  // nothing.
  snprintf(text, sizeof text, "%s%s%s", value, unit[0] && unit[0] != '\xB0' ? " " : "", unit);
  const FONT_DEF* vf = s_font(VALUE_SIZE, TRUE);
  // Width left for the label once the value and the gap are taken off; with x0 = 0 that is 346
  // minus the width of the value. The value is measured in the form in which it will be drawn.
  const S32 room = 790 - (x0 + 436) - s_width(s_shown(text, wide, sizeof wide), vf) - GAP;
  S32 size = LABEL_SIZE;
  while (size > SMALLEST && s_width(s_table(label), s_font((U32)size, TRUE)) > room) size--;
  // Half of the lost size is added to y, so a smaller label stays level with its value: size 13
  // instead of 17 moves it 2 rows down.
  s_text(p, s_table(label), x0 + 436, y + (LABEL_SIZE - size) / 2, s_font((U32)size, TRUE), WHITE);
  s_narrow(p, text, 790, y, vf, WHITE, 2);
}

static void s_doubleLine(const PAGE& p, S32 xa, S32 xb, S32 y)
{
  s_line(p, FRAME, xa, y, xb, y);
  s_line(p, FRAME, xa, y + 2, xb, y + 2);
}

static void s_timeRows(const PAGE& p, S32 x0)
{
  U32 t = 0;
  BOOLEAN valid = FALSE;
  const BOOLEAN ok = H_DATABASE_bFetchU32(FCC("IDTM"), &t, &valid, nullptr);
  char sTime[64] = "", sDate[64] = "";
  // An invalid time shows only in the lit phase of the blink. Otherwise the texts stay empty and
  // just the labels are drawn.
  if (ok && (valid || T_NMEA_DIAG_bBlinkState())) T_NMEA_DIAG_vFormatTime((time_t)t, sTime, sDate);
  s_leftRow(p, x0, 9, s_txtTime, sTime);
  s_leftRow(p, x0, 30, s_txtDate, sDate);
}

static void s_positionRows(const PAGE& p, S32 x0)
{
  F32 lat = 0, lon = 0;
  BOOLEAN vLat = FALSE, vLon = FALSE;
  if (!s_float(FCC("ILTD"), &lat, &vLat) || !s_float(FCC("ILND"), &lon, &vLon)) return;
  // Here the labels vanish as well, because they name the hemisphere and depend on the sign of the
  // value.
  if (!(vLat && vLon) && !T_NMEA_DIAG_bBlinkState()) return;
  const U32 format = s_u32(FCC("SIPF"), 6), lang = (U32)nCurrentLanguage();
  char text[64];
  T_NMEA_DIAG_vFormatPosition(D_POSITION_LON, lon, text, format, lang);
  // The sign picks the label, and 0 counts as east; the latitude below treats 0 as north.
  s_leftRow(p, x0, 59, lon < 0 ? s_txtWest : s_txtEast, text);
  T_NMEA_DIAG_vFormatPosition(D_POSITION_LAT, lat, text, format, lang);
  s_leftRow(p, x0, 80, lat < 0 ? s_txtSouth : s_txtNorth, text);
}

// The receiver name of 'CGPS'; null when it cannot be read or blinks off.
static const char* s_sourceName(void)
{
  U32 cgps = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("CGPS"), &cgps, &valid, nullptr)) return nullptr;
  if (!valid && !T_NMEA_DIAG_bBlinkState()) return nullptr;
  // Tested before the switch, so a live NMEA2K receiver wins when the adaptor has it selected,
  // even if 'CGPS' names another source.
  if (T_NMEA_bNMEA2kGPSAlive() && (U_NMEA_Adaptor_bNMEA2kGPSSelected() || cgps == ID_NMEA2K_GPS))
    return s_table(s_txtNmea2k);
  switch (cgps) {
    case ID_NETWORK_GPS: return s_table(s_txtEthernet);
    case ID_EXTERNAL_GPS: case ID_EXTERNAL_AIS: case ID_EXTERNAL_AIS2: return s_table(s_txtExternal);
    case ID_INTERNAL_GPS: return s_table(s_txtInternal);
    default: return s_table(s_txtAuto);
  }
}

static void s_sourceRows(const PAGE& p, S32 x0)
{
  s_text(p, s_table(s_txtSource), x0 + 10, 109, s_font(LABEL_SIZE, TRUE), WHITE);
  s_text(p, s_sourceName(), x0 + LEFT_W - 10, 109, s_font(VALUE_SIZE, TRUE), WHITE, 2);
  s_text(p, s_table(s_txtFixType), x0 + 10, 130, s_font(LABEL_SIZE, TRUE), WHITE);
  s_text(p, s_table(T_NMEA_pFixType()), x0 + LEFT_W - 10, 130, s_font(VALUE_SIZE, TRUE), WHITE, 2);
}

static void s_ring(const PAGE& p, S32 cx, S32 cy, U32 diameter)
{
  POINT c = {(PIXEL)cx, (PIXEL)(p.h - 1 - cy)};
  // Four circles whose diameters grow by 2 make one thick ring.
  for (U32 k = 0; k < 4; k++) G_CIRCLE_vDraw(p.b, RING, &c, diameter + 2 * k);
}

static void s_letter(const PAGE& p, DB_TEXT_TABLE t, S32 x, S32 y)
{
  s_fill(p, PANEL_BG, x - 10, y - 10, 20, 20);
  s_frame(p, FRAME, x - 10, y - 10, 20, 20);
  s_text(p, s_table(t), x, y - 7, s_font(14, TRUE), WHITE, 1);
}

static void s_satellite(const PAGE& p, S32 cx, const NMEA_DIAG_SATELLITE& sat, int slot)
{
  // One pixel per degree down from the zenith: elevation 90 is the centre and 0 the outer ring. At
  // azimuth 90 and elevation 30 the dot lies 60 pixels to the right. Capping at 90 keeps the
  // radius from turning negative, since the field can hold up to 127.
  const double a = sat.u16Azimuth * M_PI / 180.0, r = 90.0 - std::min<int>(sat.u8Elevation, 90);
  const S32 dx = cx + (S32)lround(r * sin(a)), dy = PLOT_CY - (S32)lround(r * cos(a));
  const S32 lx = cx + s_slots[slot].dx, ly = PLOT_CY + s_slots[slot].dy;
  // Drawn first, so that the dot and the label box cover the ends of the line.
  s_line(p, FRAME, dx, dy, lx, ly);
  POINT dot = {(PIXEL)dx, (PIXEL)(p.h - 1 - dy)};
  G_CIRCLE_vDrawFilled(p.b, sat.bUsed ? DOT_USED : DOT_FREE, &dot, 9);
  const S32 bx = lx - LABEL_W / 2, by = ly - LABEL_H / 2;
  s_fill(p, sat.bUsed ? LABEL_USED : LABEL_FREE, bx, by, LABEL_W, LABEL_H);
  s_frame(p, FRAME, bx, by, LABEL_W, LABEL_H);
  char num[8];
  snprintf(num, sizeof num, "%d", sat.u8Prn);
  s_narrow(p, num, bx + 4, by + 5, s_font(16, TRUE), WHITE);
  // No signal, no bar: an outline of no length would show as a dot.
  const S32 bar = sat.u8Cno >= 50 ? 46 : sat.u8Cno * 46 / 50;
  // The bar grows to 46 pixels at a value of 50 and stays there above it: 25 gives 23 pixels, and
  // 1 rounds down to none.
  if (bar <= 0) return;
  s_fill(p, sat.bUsed ? BAR_USED : BAR_FREE, bx + 36, by + 6, bar, 8);
  s_frame(p, WHITE, bx + 36, by + 16, bar, 3);
}

static void s_skyPlot(const PAGE& p, S32 x0, const NMEA_DIAG_SATELLITE* list, int count)
{
  const S32 cx = x0 + 211;
  s_fill(p, PLOT_BG, x0 + 1, PLOT_TOP, PLOT_W, PLOT_H);
  // Diameters for elevations 60, 30 and 0 at the one pixel per degree that s_satellite uses.
  for (U32 d : {60u, 120u, 180u}) s_ring(p, cx, PLOT_CY, d);
  s_letter(p, s_txtN, cx, PLOT_CY - 100);
  s_letter(p, s_txtE, cx + 100, PLOT_CY);
  s_letter(p, s_txtS, cx, PLOT_CY + 100);
  s_letter(p, s_txtW, cx - 100, PLOT_CY);
  // The list may hold more satellites than there are label slots. The cut falls at the end of the
  // list, so the entries with the greatest azimuths are not drawn.
  const int shown = std::min(count, (int)NMEA_DIAG_SHOWN);
  int slots[NMEA_DIAG_SHOWN];
  // Fills slots just for the entries shown; the loop below reads no others.
  T_NMEA_vDiagnosticLabelSlots(list, shown, slots);
  for (int i = 0; i < shown; i++) s_satellite(p, cx, list[i], slots[i]);
}

// "%.2f/%.1fGB" and the smaller forms, free over total.
static void s_cardSpace(char* text, size_t size, U32 freeKB, U32 totalKB)
{
  // The total alone picks the unit for both figures: 2621440 KB free of 7864320 KB shows as
  // "2.50/7.5GB".
  if (totalKB > 1048575) snprintf(text, size, "%.2f/%.1fGB", freeKB / 1048576.0, totalKB / 1048576.0);
  else if (totalKB > 102399) snprintf(text, size, "%.0f/%.0fMB", freeKB / 1024.0, totalKB / 1024.0);
  else if (totalKB >= 1025) snprintf(text, size, "%.1f/%.1fMB", freeKB / 1024.0, totalKB / 1024.0);
  else snprintf(text, size, "%u/%uKB", (unsigned)freeKB, (unsigned)totalKB);
}

static void s_cardRow(const PAGE& p, S32 x0)
{
  const int slot = T_MMC_vFindMMCSlot(0);
  BOOLEAN present = FALSE;
  H_DATABASE_bFetchBoolean(slot ? FCC("CSD1") : FCC("CSD0"), &present, nullptr, nullptr);
  void* name = nullptr;  // the chart card's name text
  // A chart card with a name shows that name instead of its space. An empty name falls through to
  // the card type.
  if (present && H_DATABASE_bFetchVoidPointer(slot ? FCC("CCH1") : FCC("CCHA"), &name, nullptr, nullptr) && name &&
      ((const char*)name)[0]) {
    s_rightRow(p, x0, 9, s_txtChartCard, (const char*)name);
    return;
  }
  // The type is asked for only when a card is present.
  const CARD_PRESENT kind = present ? T_MMC_eReadMMCCardType(slot) : NO_CARD_PRESENT;
  VOL_INFO vol = {};
  // Relies on the enumerators from MMC to HCSD being consecutive, with the plain SD card among
  // them; anything outside shows as an SD card with "---".
  if (kind < MMC_CARD_PRESENT || kind > HCSD_CARD_PRESENT) {
    s_rightRow(p, x0, 9, s_txtSdCard, "---");
    return;
  }
  T_MMC_bGetVolumeInfoFromDeviceIndex(slot, &vol);
  char text[48];
  s_cardSpace(text, sizeof text, vol.u32FreeKB, vol.u32TotalKB);
  s_rightRow(p, x0, 9, kind == MMC_CARD_PRESENT ? s_txtMmcCard : kind == SD_CARD_PRESENT ? s_txtSdCard : s_txtHcsdCard,
             text);
}

static void s_rightColumn(const PAGE& p, S32 x0, U32 average, U32 top4)
{
  s_cardRow(p, x0);
  char text[48];
  T_NMEA_vDiagnosticCourse(text, sizeof text);
  s_rightRow(p, x0, 109, s_txtCog, text, strcmp(text, "---") ? "\xB0" : "");
  F32 v = 0;
  const UNIT_TYPE speed = H_DATABASE_CurrentUnits(D_SPEED), distance = H_DATABASE_CurrentUnits(D_DISTANCE_SHORT);
  const U32 lang = (U32)nCurrentLanguage();
  s_float(FCC("ISPD"), &v);
  snprintf(text, sizeof text, "%6.1f", dConvertFromInternal(v, D_SPEED, speed));
  s_rightRow(p, x0, 184, s_txtSpeed, text, H_DATABASE_pcUnitsString(speed, lang));
  snprintf(text, sizeof text, "%u", (unsigned)top4);
  s_rightRow(p, x0, 242, s_txtTop4, text);
  snprintf(text, sizeof text, "%u", (unsigned)average);
  s_rightRow(p, x0, 300, s_txtAvgCno, text);
  // Reset before the next fetch, so an item that cannot be read shows 0 and not the figure of the
  // row before.
  v = 0;
  s_float(FCC("IEPE"), &v);
  snprintf(text, sizeof text, "%.0f", dConvertFromInternal(v, D_DISTANCE_SHORT, distance));
  s_rightRow(p, x0, 358, s_txtEpe, text, H_DATABASE_pcUnitsString(distance, lang));
  v = 0;
  s_float(FCC("IHDP"), &v);
  snprintf(text, sizeof text, "%6.2f", v);
  s_rightRow(p, x0, 416, s_txtHdop, text);
  // Separators between the rows drawn above; moving a row means moving its line too.
  for (S32 y : {50, 100, 150, 207, 265, 323, 381}) s_line(p, FRAME, x0 + 430, y, 794, y);
}

void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const PAGE p = {pBitmap, pBitmap->pixels_high};
  S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
  if (x0 > 0) x0--;
  // Clears the whole bitmap, including the strip left of x0 where this view draws no panel.
  s_fill(p, BLACK, 0, 0, pBitmap->pixels_wide, p.h);
  s_fill(p, PANEL_BG, x0, 0, PAGE_W - x0, p.h - TITLE_H);
  s_frame(p, FRAME, x0, 0, PAGE_W - x0, p.h - TITLE_H);
  s_fill(p, TITLE_BG, x0, p.h - TITLE_H, PAGE_W - x0, TITLE_H);
  s_text(p, s_table(s_txtTitle), x0 + (PAGE_W - x0) / 2, p.h - TITLE_H + 10, s_font(19, TRUE), WHITE, 1);

  s_timeRows(p, x0);
  s_doubleLine(p, x0, x0 + LEFT_W, 50);
  s_positionRows(p, x0);
  s_doubleLine(p, x0, x0 + LEFT_W, 100);
  s_sourceRows(p, x0);
  // Sized for the full set of items, as T_NMEA_nDiagnosticSatellites has no limit parameter.
  NMEA_DIAG_SATELLITE list[NMEA_DIAG_ITEMS];
  const int count = T_NMEA_nDiagnosticSatellites(list);
  U32 average = 0, top4 = 0;
  T_NMEA_vDiagnosticAverages(list, count, &average, &top4);
  s_skyPlot(p, x0, list, count);
  s_line(p, FRAME, x0 + 424, 0, x0 + 424, p.h - TITLE_H - 1);
  s_rightColumn(p, x0, average, top4);
}

void T_NMEA_vRegisterGPSDiagnosticsView(void)
{
  static BOOLEAN s_bRegistered;
  // Later calls do nothing, so the layers are not registered twice.
  if (s_bRegistered) return;
  s_bRegistered = TRUE;
  U_VIEW_bRegisterLayer(T_NMEA_vDrawDiagnosticView, DIAGNOSTIC_GPS_CARTOGRAPHY, USED_BY_NONE, 0, FCC("SVGD"), FALSE,
                        nullptr, nullptr, nullptr);
  // The info layer is optional: with no draw function the view stands without it.
  if (DRAW_FUNCTION* info = T_NMEA_DIAG_pInfoLayer())
    U_VIEW_bRegisterLayer(info, INFO_GPS_DIAGNOSTIC_LAYER, DIAGNOSTIC_GPS_CARTOGRAPHY, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
}
