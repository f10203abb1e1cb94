// The real-time strip of the 2-D panes (mono and colour A-scope of the newest ping) and the
// frequency labels in the bottom-left corner of the sonar panes (2-D with its CHIRP bands,
// and the imaging sources). The labels tell the data boxes through 'CCLO' whether they fit.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "g_line.h"
#include "h_database.h"
#include "t_n_history_fetch.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_n_history_view_nbr.h"
#include "t_startup.h"
#include "u_wstring.h"

// Draws the newest ping as a strip of 480 rows and writes the frequency labels of the sonar panes.
// The strip functions take ready samples and paint row by row, with sample 0 at row 479. A label
// goes through three steps: database items and s_ChirpInfo supply the source values, the s_vAdd
// helpers append numbers and words to a cleared buffer, and s_vDrawLabel measures the text and
// either draws it or leaves it out. Playback changes the first step, as the selection, frequency
// and CHIRP state then come from other items than live sonar uses.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// A narrow text of just under half the buffer still fits once each character is widened to 16
// bits, and LABEL_ROOM leaves two bytes for a wide terminator.
enum { COLOR_BLACK = 32, COLOR_WHITE = 35, ROWS = 480, NARROW_TEXT = FREQUENCY_TEXT_SIZE / 2 - 1,
       LABEL_ROOM = FREQUENCY_TEXT_SIZE - 2 };

HISTORY_CHIRP_INFO s_ChirpInfo = {CHIRP_TYPE_NONE, 0, 0, 0, 0, 0, 0, 0, 0, FALSE, {}, {}, {}};

static const ARRAY_OF_STRING_PTRS s_txtKHz = TEXT27("kHz");
static const ARRAY_OF_STRING_PTRS s_txtMHz = TEXT27("MHz");
static const ARRAY_OF_STRING_PTRS s_txtChirp = TEXT27("CHIRP");
static const ARRAY_OF_STRING_PTRS s_txtNotSupported = TEXT27("Not Supported");
// Indexed by type minus CHIRP_TYPE_LOW, so the order must follow the CHIRP_TYPE values up to
// CHIRP_TYPE_HIGH_455.
static const ARRAY_OF_STRING_PTRS s_txtChirpWords[7] = {
    TEXT27("LOW"),        TEXT27("MEDIUM"),        TEXT27("HIGH"),           TEXT27("LOW / MEDIUM"),
    TEXT27("LOW / HIGH"), TEXT27("MEDIUM / HIGH"), TEXT27("HIGH (455 kHz)"),
};

// Bar length in 256ths of the strip for each palette index.
static S32 s_s32ColorAScopeLength2D(S32 s32Index) { return s32Index <= 0 ? 0 : 8 * ((s32Index > 31 ? 31 : s32Index) + 1); }


// The system state 'CCST': recorded sonar is labelled from the values stored with it.
static bool s_bPlayback(void) { return T_N_HISTORY_u32Fetch(FCC("CCST"), 0) == STATE_PLAYBACK; }

static const char* s_pText(const ARRAY_OF_STRING_PTRS& t) { return t[nCurrentLanguage()]; }

// Label texts are built in the language's own form (16-bit in the wide languages): numbers
// are printed narrow and widened, the words are appended with the wide-string calls.
static void s_vClear(char* s) { memset(s, 0, FREQUENCY_TEXT_SIZE); }

// Stops at 0 for a full buffer; a plain subtraction could wrap round to a huge unsigned room.
static U32 s_u32Room(const char* s)
{
  const U32 len = U_WSTRING_u32w_strlen(s, FALSE);
  return len < LABEL_ROOM ? LABEL_ROOM - len : 0;
}

static void s_vAddNumbers(char* s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
static void s_vAddNumbers(char* s, const char* fmt, ...)
{
  char narrow[NARROW_TEXT + 1];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(narrow, sizeof narrow, fmt, ap);
  va_end(ap);
  if (narrow[0] && s_u32Room(s) > 0) U_WSTRING_vAscii2UnicodeCat(s, narrow, s_u32Room(s));
}

static void s_vAddWord(char* s, const ARRAY_OF_STRING_PTRS& t)
{
  if (s_u32Room(s) > 0) U_WSTRING_vw_strncat(s, s_pText(t), s_u32Room(s), FALSE);
}

static void s_vHLine(BITMAP* b, COLOR c, S32 x0, S32 x1, S32 y)
{
  const POINT p = {x0, y}, q = {x1, y};
  G_LINE_vDraw(b, c, &p, &q);
}

// 'CCLO' written only when it changes: the data-box code follows every update.
static void s_vPublishLabelShown(BOOLEAN bShown)
{
  // Starts as the opposite, so a value the fetch leaves unset cannot pass for an unchanged one.
  BOOLEAN now = !bShown;
  BOOLEAN valid = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("CCLO"), &now, &valid, nullptr) && valid && now == bShown) return;
  H_DATABASE_bUpdateEverythingBoolean(FCC("CCLO"), bShown, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- real-time strip ----

void vDrawMonoAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U32 u32XOffset, U32 u32Width)
{
  const U64 scale = T_N_HISTORY_tTask.bSelectTvgView ? 180 : 256;
  // Pixels per sample step in units of 1/65536, held in 64 bits so that the products cannot
  // overflow. At a width of 64 and a scale of 256, k is 16384 and a sample of 128 reaches x + 32;
  // at a scale of 180 the same sample reaches x + 45.
  const U64 k = ((U64)u32Width * 65536) / scale;
  const U32 palette = T_N_HISTORY_u32Fetch(FCC("SSPL"), 1);
  // These palettes get a white trace, the others a black one; without a stored 'SSPL' the default
  // of 1 gives black.
  const bool dark = (palette >= 8 && palette <= 17) || (palette >= 19 && palette <= 22);
  const COLOR line = colorSonar(dark ? COLOR_WHITE : COLOR_BLACK);
  const S32 x = (S32)u32XOffset;
  // The whole strip is wiped first, since the trace may cover only the left part of a row and a
  // zero sample draws nothing.
  for (S32 y = ROWS - 1; y >= 0; y--) s_vHLine(pBitmap, BackGroundColor, x, x + (S32)u32Width - 1, y);
  for (S32 y = ROWS - 1; y >= 0; y--) {
    const S32 end = x + (S32)((k * pu8DirectData[ROWS - 1 - y]) / 65536);
    if (end != x) s_vHLine(pBitmap, line, x, end, y);
  }
}

void vDrawColorAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U16 u16XOffset, U16 u16Width, S8 s8Gain)
{
  // Static, so both arrays are shared by all calls and two calls must not overlap. The caller has
  // to supply 480 samples.
  static COLOR ColorRTSColumn[ROWS];
  static S32 ColorRTSIndex[ROWS];
  S_GRAYSCALE_vCategorize(pu8DirectData, ColorRTSColumn, ColorRTSIndex, ROWS, &StandardBeamGrayScaleTable, 0, s8Gain);
  const S32 x = u16XOffset, w = u16Width;
  for (S32 i = 0; i < ROWS; i++) {
    const S32 y = ROWS - 1 - i;
    // With w = 64, index 31 gives the full 64 pixels, index 7 gives 8 x 8 x 64 / 256 = 16, and
    // index 0 gives none.
    const S32 L = s_s32ColorAScopeLength2D(ColorRTSIndex[i]) * w / 256;
    const COLOR c = ColorRTSColumn[i];
    if (L == w) {
      s_vHLine(pBitmap, c, x, x + w - 1, y);
    } else if (L < 1) {
      // No bar fits: a row whose colour is not 0 is filled with white, any other with background.
      s_vHLine(pBitmap, c != 0x0000 ? colorSonar(COLOR_WHITE) : BackGroundColor, x, x + w - 1, y);
    } else {
      // Centred bar: w = 64 and L = 16 put it at x + 24 to x + 39, with 24 background pixels on
      // each side. The three lines together span the full row, so this strip needs no wipe
      // beforehand.
      const S32 b = x + (w - L) / 2;
      s_vHLine(pBitmap, BackGroundColor, x, b - 1, y);
      s_vHLine(pBitmap, c, b, b + L - 1, y);
      s_vHLine(pBitmap, BackGroundColor, b + L, x + w - 1, y);
    }
  }
}

// ---- 2-D label ----

static bool s_bIn(U32 v, std::initializer_list<U32> list)
{
  for (U32 x : list)
    if (x == v) return true;
  return false;
}

static bool s_bIceTransducer(U32 id) { return (id >= 27 && id <= 31) || (id >= 33 && id <= 37); }

static void s_vAppendUnit(char* s, const ARRAY_OF_STRING_PTRS& unit, BOOLEAN bAddUnits)
{
  if (!bAddUnits) return;
  s_vAddNumbers(s, " ");
  s_vAddWord(s, unit);
}

static void s_vBand(char* s, bool bSecond, U32 lo, U32 hi, BOOLEAN bAddUnits)
{
  s_vAddNumbers(s, bSecond ? "/%d-%d" : "%d-%d", (int)lo, (int)hi);
  s_vAppendUnit(s, s_txtKHz, bAddUnits);
}

// The CHIRP text of a type: the band limits live, the band names in playback.
static void s_vChirpText(char* s, U32 type, BOOLEAN bAddUnits)
{
  const HISTORY_CHIRP_INFO& c = s_ChirpInfo;
  if (s_bPlayback()) {
    if (type >= CHIRP_TYPE_LOW && type <= CHIRP_TYPE_HIGH_455) s_vAddWord(s, s_txtChirpWords[type - CHIRP_TYPE_LOW]);
    return;
  }
  const U32 lo[3] = {c.u32LowFreqLowLimit, c.u32MedFreqLowLimit, c.u32HighFreqLowLimit};
  const U32 hi[3] = {c.u32LowFreqUpperLimit, c.u32MedFreqUpperLimit, c.u32HighFreqUpperLimit};
  switch (type) {
    case CHIRP_TYPE_LOW: case CHIRP_TYPE_MEDIUM: case CHIRP_TYPE_HIGH:
      s_vBand(s, false, lo[type - CHIRP_TYPE_LOW], hi[type - CHIRP_TYPE_LOW], bAddUnits);
      break;
    case CHIRP_TYPE_HIGH_455: s_vBand(s, false, c.u32High455FreqLowLimit, c.u32High455FreqUpperLimit, bAddUnits); break;
    case CHIRP_TYPE_LOW_MEDIUM: case CHIRP_TYPE_LOW_HIGH: case CHIRP_TYPE_MEDIUM_HIGH: {
      // Picks the two bands by index: low/medium is 0 and 1, low/high is 0 and 2, medium/high is 1
      // and 2.
      const U32 first = type == CHIRP_TYPE_MEDIUM_HIGH ? 1 : 0, second = type == CHIRP_TYPE_LOW_MEDIUM ? 1 : 2;
      s_vBand(s, false, lo[first], hi[first], bAddUnits);
      s_vBand(s, true, lo[second], hi[second], bAddUnits);
      break;
    }
    default: break;
  }
}

// The frequencies of the beam selection and the 2-D transducer; "" when it names none.
static void s_vFrequencyText(char* s, BOOLEAN bAddUnits)
{
  const bool playback = s_bPlayback();
  // Recorded and live selections come from different items and number the 455 kHz beam
  // differently: 3 in playback, 2 live.
  const U32 sel = T_N_HISTORY_u32Fetch(playback ? FCC("SSSV") : FCC("YSSV"), 0);
  const U32 id = T_N_HISTORY_u32Fetch(FCC("YST1"), 0);
  const bool cone21 = T_N_HISTORY_u32Fetch(FCC("YICA"), 0) == 1;
  // Transducers whose selection 0 reads 50: with id 8, selection 0 gives "50" and selection 5
  // gives "50/200"; with id 1 they give "83" and "83/200".
  const bool fifty = s_bIn(id, {4, 5, 8, 18, 19, 22, 25});
  const char* text = nullptr;
  switch (sel) {
    case 0: text = fifty ? "50" : id == 15 ? "455" : "83"; break;
    case 1: text = !playback && s_bIceTransducer(id) ? (cone21 ? "170" : "210") : "200"; break;
    case 2: text = playback ? nullptr : "455"; break;
    case 3: text = playback ? "455" : nullptr; break;
    case 5:
      if (s_bIn(id, {4, 5, 8, 18, 22, 25})) text = "50/200";
      else if (!playback && s_bIceTransducer(id)) text = cone21 ? "83/170" : "83/210";
      else text = "83/200";
      break;
    default: break;
  }
  if (text == nullptr) {
    s_vPublishLabelShown(FALSE);
    return;
  }
  s_vAddNumbers(s, "%s", text);
  s_vAppendUnit(s, s_txtKHz, bAddUnits);
}

// All FREQUENCY_TEXT_SIZE bytes are cleared, so the caller's buffer must be at least that large.
// CHIRP text needs both the source flag and a type; otherwise the plain frequencies are used.
void T_N_HISTORY_vGet2DFreqencyString(char* sFreq, U32 u32ChirpType, BOOLEAN bAddUnits)
{
  if (sFreq == nullptr) return;
  s_vClear(sFreq);
  if (s_ChirpInfo.bSourceChirpOn && u32ChirpType != CHIRP_TYPE_NONE)
    s_vChirpText(sFreq, u32ChirpType, bAddUnits);
  else
    s_vFrequencyText(sFreq, bAddUnits);
}

// Box and text at (x, y) unless the text would end less than 10 pixels before xEnd.
static void s_vDrawLabel(BITMAP* b, U32 x, U32 y, U32 xEnd, const char* text, S32 raise)
{
  const FONT_DEF* font = pSonarFont(17);
  const U32 w = G_STRING_u32GetWidth(font, text);
  // With x = 10 and xEnd = 100 a width of 80 is still drawn and 81 is not. A label that does not
  // fit is left out whole, not cut.
  if (x + w + 10 > xEnd) {
    s_vPublishLabelShown(FALSE);
    return;
  }
  const S32 h = (S32)G_FONTS_u32GetHeight(font) - (S32)G_FONTS_u32GetAscenderHeight(font) + 4;
  vDrawSonarTextBox(b, (S32)x, (S32)y, (S32)w + 5, h + raise);
  POINT a = {(S32)x + 3, (S32)y + 3 + raise};
  G_STRING_vPut(b, colorSonar(COLOR_WHITE), &a, font, text);
  s_vPublishLabelShown(TRUE);
}

void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 u32ChirpType)
{
  if (!s_bFrequencyLabelOn || bSonarDecluttered()) return;
  const U32 rejection = T_N_HISTORY_u32Fetch(FCC("YICR"), 0);
  if (s_bIceMode && rejection != 0 && T_N_HISTORY_u32Fetch(FCC("YST1"), 0) == 27) {
    const POINT p = {(S32)u32x, (S32)u32y};
    // Settings 1 to 6 pick icons 0 to 5; a higher one falls back to icon 0, which keeps the index
    // in range.
    G_ICON_vPut(pBitmap, Ice_Flasher_CHIRP_Icon_2D[rejection <= 6 ? rejection - 1 : 0], &p);
    s_vPublishLabelShown(TRUE);
    return;
  }
  char text[FREQUENCY_TEXT_SIZE];
  T_N_HISTORY_vGet2DFreqencyString(text, u32ChirpType, TRUE);
  s_vDrawLabel(pBitmap, u32x, u32y, u32xEnd, text, 0);
}

// ---- imaging label ----

enum { FREQ_262 = 262, FREQ_462 = 462, FREQ_812 = 812, FREQ_1210 = 1210 };

// What one imaging label needs, gathered by s_tImagingSource before any text is built. pBands
// points into the shared s_ChirpInfo and is no copy, so the text functions read the limits as they
// stand at that moment.
typedef struct {
  bool bSideSource;
  bool bSide;  // side-looking bands (side source and composite down image)
  bool b360;
  U32 u32Frequency, u32Transducer;
  bool bChirpable, bChirpOn;
  const HISTORY_IMAGING_INFO* pBands;
} IMAGING_SOURCE;

static U32 s_u32FrequencyOf(FOURCHARID fcidFrequency) { return T_N_HISTORY_u32Fetch(fcidFrequency, 0); }

static IMAGING_SOURCE s_tImagingSource(NET_SOURCE_TYPE eSource)
{
  IMAGING_SOURCE s = {};
  const bool playback = s_bPlayback();
  s.bSideSource = eSource == SONAR_SOURCE_SI;
  s.bSide = eSource == SONAR_SOURCE_SI || (eSource != SONAR_SOURCE_360 && s_bCompositeDIMode);
  s.b360 = eSource == SONAR_SOURCE_360;
  if (s.b360) {
    s.u32Transducer = T_N_HISTORY_u32Fetch(FCC("YST4"), 0);
    // Transducer 38 names its frequency item in 'YMIF' and counts as CHIRP while live; other 360
    // transducers read 'SSF4' directly and get no CHIRP text.
    const bool second = s.u32Transducer == 38;
    s.u32Frequency = s_u32FrequencyOf(second ? T_N_HISTORY_u32Fetch(FCC("YMIF"), 0) : FCC("SSF4"));
    s.bChirpable = s.bChirpOn = second;
    s.pBands = &s_ChirpInfo.Imaging360;
  } else if (s.bSide) {
    s.u32Transducer = T_N_HISTORY_u32Fetch(FCC("YST3"), 0);
    // Two steps: 'YSIF' holds the key of another item, and that item holds the frequency. 'YDIF'
    // below works the same way.
    s.u32Frequency = s_u32FrequencyOf(T_N_HISTORY_u32Fetch(FCC("YSIF"), 0));
    s.bChirpable = s_bImagingSIChirpable;
    s.bChirpOn = s_ChirpInfo.ImagingSI.bSourceChirpOn;
    s.pBands = &s_ChirpInfo.ImagingSI;
  } else {
    s.u32Transducer = T_N_HISTORY_u32Fetch(FCC("YST2"), 0);
    s.u32Frequency = s_u32FrequencyOf(T_N_HISTORY_u32Fetch(FCC("YDIF"), 0));
    s.bChirpable = s_bImagingDIChirpable;
    s.bChirpOn = s_ChirpInfo.ImagingDI.bSourceChirpOn;
    s.pBands = &s_ChirpInfo.ImagingDI;
  }
  // Only the CHIRP flag and the frequency are replaced for playback; transducer, CHIRP capability
  // and bands stay as set above.
  if (playback) {
    const bool side = eSource == SONAR_SOURCE_SI;
    s.bChirpOn = T_N_HISTORY_u32Fetch(side ? FCC("SCJE") : FCC("SCIE"), 0) != 0;
    s.u32Frequency = s_u32FrequencyOf(T_N_HISTORY_u32Fetch(side ? FCC("SSIF") : FCC("SDIF"), 0));
  }
  return s;
}

static bool s_bNotSupported(const char* s) { return U_WSTRING_s32w_strncmp(s, s_pText(s_txtNotSupported), 0) == 0; }

// The plain frequency: 455, 800 or 262 kHz, 1.2 MHz where the model can image it.
static void s_vPlainImagingText(char* s, U32 f)
{
  switch (f) {
    case FREQ_462: s_vAddNumbers(s, "%d ", 455), s_vAddWord(s, s_txtKHz); break;
    case FREQ_812: s_vAddNumbers(s, "%d ", 800), s_vAddWord(s, s_txtKHz); break;
    case FREQ_262: s_vAddNumbers(s, "%d ", 262), s_vAddWord(s, s_txtKHz); break;
    case FREQ_1210:
      // A fixed 1.2 printed with three decimals, so the label reads "1.200 MHz".
      if (T_N_HISTORY_tTask.bZorbImagingCapable)
        s_vAddNumbers(s, "%.3f ", 1.2), s_vAddWord(s, s_txtMHz);
      else
        s_vAddWord(s, s_txtNotSupported);
      break;
    default: break;
  }
}

static void s_vChirpImagingText(char* s, const IMAGING_SOURCE& src)
{
  const HISTORY_IMAGING_INFO& b = *src.pBands;
  U32 lo = 0, hi = 0;
  switch (src.u32Frequency) {
    case FREQ_1210:
      if (!T_N_HISTORY_tTask.bZorbImagingCapable) {
        s_vAddWord(s, s_txtNotSupported);
        return;
      }
      s_vAddNumbers(s, "%.3f-%.3f ", b.u32Low1200 / 1000.0, b.u32Upper1200 / 1000.0);
      s_vAddWord(s, s_txtMHz);
      return;
    case FREQ_462: lo = b.u32Low455, hi = b.u32Upper455; break;
    case FREQ_262: if (!src.b360) lo = b.u32Low262, hi = b.u32Upper262; break;
    case FREQ_812: if (!src.b360) lo = b.u32Low800, hi = b.u32Upper800; break;
    default: break;
  }
  s_vAddNumbers(s, "%d-%d ", (int)lo, (int)hi);
  s_vAddWord(s, s_txtKHz);
}

// Transducers whose bands are fixed while the unit has no down-looking maximum.
static void s_vFixedRange(char* s, const IMAGING_SOURCE& src)
{
  // Runs after the ordinary text and replaces it; if a condition fails or the frequency has no
  // fixed range, that text stays.
  if (T_N_HISTORY_tTask.u32MaxDI != 0 || !s_bIn(src.u32Transducer, {30, 31, 35, 36})) return;
  const bool side = src.bSideSource;
  const char* range = nullptr;
  const ARRAY_OF_STRING_PTRS* unit = &s_txtKHz;
  switch (src.u32Frequency) {
    case FREQ_1210: range = side ? "1.050-1.150 " : "1.075-1.175 ", unit = &s_txtMHz; break;
    case FREQ_812: range = "790-850 "; break;
    case FREQ_462: range = side ? "400-500 " : "420-520 "; break;
    default: return;
  }
  s_vClear(s);
  s_vAddNumbers(s, "%s", range);
  s_vAddWord(s, *unit);
}

void T_N_HISTORY_vGetImagingFreqencyString(char* sFreq, NET_SOURCE_TYPE eSourceType)
{
  const IMAGING_SOURCE src = s_tImagingSource(eSourceType);
  const bool chirp = src.bChirpable && src.bChirpOn;
  s_vClear(sFreq);
  if (s_bPlayback()) {
    s_vPlainImagingText(sFreq, src.u32Frequency);
    // Playback adds the word in place of the band limits, for example "455 kHz CHIRP", but not
    // behind "Not Supported".
    if (chirp && !s_bNotSupported(sFreq)) {
      s_vAddNumbers(sFreq, " ");
      s_vAddWord(sFreq, s_txtChirp);
    }
  } else if (chirp) {
    s_vChirpImagingText(sFreq, src);
  } else {
    s_vPlainImagingText(sFreq, src.u32Frequency);
  }
  s_vFixedRange(sFreq, src);
}

void T_N_HISTORY_vDrawImagingFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, NET_SOURCE_TYPE eSourceType)
{
  if (!s_bFrequencyLabelOn) return;
  char text[FREQUENCY_TEXT_SIZE];
  T_N_HISTORY_vGetImagingFreqencyString(text, eSourceType);
  const S32 raise = s_bNotSupported(text) ? 4 : 0;
  s_vDrawLabel(pBitmap, u32x, u32y, u32xEnd, text, raise);
}
