// The in-line test screen (layer 351, drawn by the view task) and the test-parameter block the
// settings-storage task keeps for the in-line test.
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_bytes.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_inlinetest.h"
#include "t_inlinetest_int.h"
#include "t_nvram.h"
#include "t_startup_screens.h"
#include "u_dialog.h"
#include "u_wstring.h"

// Paints the test screen for whichever test is current, and moves the test limits between their
// stored block and the V3 record in memory. Drawing enters at T_INLINETEST_vDrawTestLayer, which
// holds RES_INLINETEST while it clears the screen and picks a painter by s_eCurrentTest; the
// painters show results the tests left in shared state, and the keypad painter also sends its
// prompt to the station. The limits travel by mail to the task whose mailbox the database holds
// under TNVR. Loading reads the block, brings an older layout through V2Values into V3 form, and
// writes the converted block back.
enum { SCREEN_W = 800, SCREEN_H = 480, OUTSTR = 100 };

// Chosen afresh on each call, so a change of language shows at the next draw.
static const FONT_DEF* s_font(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

static COLOR s_color(U32 n) { return gCOLOR_pcolColorTable[n]; }

void U_INLINETEST_vDrawStatusMessage(BITMAP* pBitmap, const char* pcText)
{
  U_DIALOG_vDrawDialog(pBitmap, pcText, s_font(), nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
}

void U_INLINETEST_vDrawKeyMessage(BITMAP* pBitmap, const char* pcPrompt, const char* pcLast, const char* pcPrev)
{
  U_INLINETEST_vDrawStatusMessage(pBitmap, pcPrompt);
  POINT at = {2, 28};
  const U32 h = U_DIALOG_u32DrawMessageBlock(pBitmap, pcLast, s_font(), 0, JUSTIFICATION_LEFT, JUSTIFICATION_TOP, &at,
                                             SCREEN_W, s_color(35), s_color(32));
  // Moves the anchor by the height returned for the first block, so the older action stands clear
  // of the newer one. Larger y is higher on the screen, as the sonar lines' start from s32ClipTop
  // shows.
  at.y += (PIXEL)h;
  U_DIALOG_u32DrawMessageBlock(pBitmap, pcPrev, s_font(), 0, JUSTIFICATION_LEFT, JUSTIFICATION_TOP, &at, SCREEN_W,
                               s_color(35), s_color(32));
}

void U_INLINETEST_vDrawSonarData(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow, const char* pcText, U32 u32Line)
{
  const WINDOW_LOCATION& w = pWindow->drawWindow;
  const S32 height = w.s32ClipTop - w.s32ClipBottom + 1, width = w.s32ClipRight - w.s32ClipLeft + 1;
  POINT at = {0, (PIXEL)(w.s32ClipTop - 2 - (S32)(u32Line - 1) * height / 8)};
  U32 boxWidth = G_TRUETYPE_M_u32GetWidth(pcText, s_font()) + 8;
  // Long text must not push the outline outside the window, so the box stops two pixels short of
  // its width.
  if ((S32)boxWidth > width - 2) boxWidth = (U32)(width - 2);
  U_DIALOG_vDrawMessageBlockOutlined(pBitmap, pcText, s_font(), 0, JUSTIFICATION_CENTER, JUSTIFICATION_TOP, &at, boxWidth,
                                     s_color(35), s_color(32), s_color(32));
}

// The box is 790 wide from x 5, which leaves 5 pixels free on each side of the 800. What y means
// depends on the box justification: 240 with CENTER is mid-screen, 0 with BOTTOM is the lower
// edge.
static void s_outlined(BITMAP* pBitmap, const char* pcText, S32 y, U32 spacing, JUSTIFICATION box)
{
  POINT at = {5, (PIXEL)y};
  U_DIALOG_vDrawMessageBlockOutlined(pBitmap, pcText, s_font(), spacing, JUSTIFICATION_CENTER, box, &at, 790,
                                     s_color(35), s_color(32), s_color(130));
}

static void s_bypassPrompt(BITMAP* pBitmap)
{
  // Left out in a PC-driven run; a user run and a run with no control set both show it.
  if (s_eTestControl != PC_DRIVEN_TEST) s_outlined(pBitmap, "Press Menu to bypass this test", 0, 0, JUSTIFICATION_BOTTOM);
}

static const char* s_resultWord(void)
{
  // Every result other than PENDING and PASS reads as FAIL, so a new result code needs its own
  // branch if it is to be told apart.
  return s_eTestResult == PENDING ? "PENDING" : s_eTestResult == PASS ? "PASS" : "FAIL";
}

void T_INLINETEST_vDisplayMMC_TestResults(BITMAP* pBitmap)
{
  char out[OUTSTR];
  // For the card tests s_u32DisplayValue carries the slot number, not a reading: 0 is left,
  // anything else right.
  const U32 slot = s_u32DisplayValue;
  const int r = s_eTestResult;
  // For TESTING_MMC the result holds the MMC_TEST_ codes. The card-presence test passes on an
  // empty slot, which is why its PENDING reads as a card still in the unit.
  const char* tail;
  if (s_eCurrentTest == TESTING_MMC)
    tail = r == MMC_TEST_NO_CARD            ? "-- Card Not Found!"
           : r == PASS                      ? "-- PASS"
           : r == MMC_TEST_WRITE_FAILED     ? "-- FAIL on write"
           : r == MMC_TEST_READ_FAILED      ? "-- FAIL on read"
                                            : "-- FAIL";
  else
    tail = r == PENDING ? "-- Card in Unit!" : "-- PASS!";
  snprintf(out, sizeof out, "%sMMC Test %s", slot == 0 ? "Left " : "Right ", tail);
  s_outlined(pBitmap, out, 240, 0, JUSTIFICATION_CENTER);
  s_bypassPrompt(pBitmap);
}

// The keypad prompts by step: the screen's text, and the line sent (the same without its full
// stop, but for step 13's screen text).
static const char* const s_prompts[LAST_KEY] = {
    "Press VIEW Key.",           "Release VIEW Key.",          "Press MENU Key.",          "Release MENU Key.",
    "Press EXIT Key.",           "Release EXIT Key.",          "Press POWER Key.",         "Release POWER Key.",
    "Press GO TO Key.",          "Release GO TO Key.",         "Press MARK Key.",          "Release MARK Key.",
    "Press INFO Key.",           "Release INFO To Key.",       "Press Zoom Out (-) Key.",  "Release Zoom Out (-) Key.",
    "Press Zoom In (+) Key.",    "Release Zoom In (+) Key.",   "Press Cursor North Key.",  "Release Cursor North Key.",
    "Press Cursor South Key.",   "Release Cursor South Key.",  "Press Cursor East Key.",   "Release Cursor East Key.",
    "Press Cursor West Key.",    "Release Cursor West Key.",
};

static void s_keypad(BITMAP* pBitmap)
{
  // Read once, so that the range check and the table index use the same step even if the task
  // moves on meanwhile. After the last key the step is LAST_KEY, for which nothing is drawn or
  // sent. The prompt table must follow the order of TESTING_KEY.
  const int step = s_eCurrentKey;
  if (step < 0 || step >= LAST_KEY) return;
  U_INLINETEST_vDrawKeyMessage(pBitmap, s_prompts[step], s_strLastKeyAction, s_strPrevKeyAction);
  char line[40];
  snprintf(line, sizeof line, "%s", step == TESTING_KEY_INFO_UP ? "Release INFO Key." : s_prompts[step]);
  // Drops the full stop: "Press VIEW Key." goes out as "Press VIEW Key". The longest prompt has 25
  // characters, so the buffer holds each one whole.
  line[strlen(line) - 1] = 0;
  // Sending is part of painting: the station gets a prompt when the view task draws, and gets it
  // again on every redraw of the same step. It happens with RES_INLINETEST held.
  T_INLINETEST_vSendString(line);
}

static void s_display(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  // The splash flag takes precedence over both colour modes.
  if (s_s32DisplaySplash) {
    T_STARTUP_vDisplaySplashScreen(pBitmap, pWindow);
    return;
  }
  static const COLOR cycle[4] = {0x001F, 0x07E0, 0xF800, 0x0000};
  const S32 c = s_s32DisplayColor;
  const POINT origin = {0, 0};
  // A colour of -1 means cycle, other values are drawn as they are. The display test starts
  // s_s32DisplayNextColor at 5, so the first picture is entry 5 % 4 = 1, green, followed by red,
  // black and blue as the timer counts on. The unsigned cast keeps the index in range for a
  // negative count.
  G_BOX_vDrawFilled(pBitmap, c == -1 ? cycle[((U32)s_s32DisplayNextColor.load()) % 4] : (COLOR)c, &origin, SCREEN_W, SCREEN_H);
}

static void s_reading(BITMAP* pBitmap, const char* pcLabel)
{
  char out[OUTSTR];
  // While pending, the value may still be that of an earlier test, so the label stands alone. A
  // finished test reads like "Speed = 12--PASS".
  if (s_eTestResult == PENDING) snprintf(out, sizeof out, "%s", pcLabel);
  else snprintf(out, sizeof out, "%s%u--%s", pcLabel, (unsigned)s_u32DisplayValue.load(), s_resultWord());
  U_INLINETEST_vDrawStatusMessage(pBitmap, out);
}

static void s_sonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  const U8 row = s_CurrentBeam.load();
  const V3_BEAM_DATA& b = s_testParams.aBeamData[row % BEAMS];
  // The two tables differ in length: limits exist for 8 beams, labels for 6 rows. Beam 6 therefore
  // shows its own limits entry with the labels of row 0, and beam 9 shows limits entry 1 with the
  // same labels.
  const BEAM_ORDER& o = aBeamOrder[row < BEAM_ROWS ? row : 0];
  char out[OUTSTR];
  snprintf(out, sizeof out, "%s %d %s %s", "Sonar Frequency   ", b.s16TransmitFrequency, o.freqString, o.beamDisplayNumber);
  U_INLINETEST_vDrawSonarData(pBitmap, pWindow, out, 1);
  const SONAR_DISPLAY_DATA d = s_sonarCurrentDisplayData;
  snprintf(out, sizeof out, "Depth   %u%s", d.u16Depth, d.bDepthPass ? "   PASS" : "   FAIL");
  U_INLINETEST_vDrawSonarData(pBitmap, pWindow, out, 5);
  snprintf(out, sizeof out, "Signal   %u%s", d.u16Signal, d.bSignalPass ? "   PASS" : "   FAIL");
  U_INLINETEST_vDrawSonarData(pBitmap, pWindow, out, 6);
  snprintf(out, sizeof out, "Noise   %u%s", d.u16Noise, d.bNoisePass ? "   PASS" : "   FAIL");
  U_INLINETEST_vDrawSonarData(pBitmap, pWindow, out, 7);
}

void T_INLINETEST_vDrawTestLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  // Held for the whole paint because the key handler rewrites the key-action texts under the same
  // mutex. The cases leave by break so that the unlock at the end is reached; a return from inside
  // the switch would leave the key handler waiting.
  L_MUTEX_LockWait(RES_INLINETEST);
  const POINT origin = {0, 0};
  G_BOX_vDrawFilled(pBitmap, s_color(35), &origin, SCREEN_W, SCREEN_H);
  char out[OUTSTR];
  switch (s_eCurrentTest.load()) {
    case TESTING_KEYPAD: s_keypad(pBitmap); break;
    case TESTING_DISPLAY: s_display(pBitmap, pWindow); break;
    case TESTING_BACK_LIGHT: U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Back Light "); break;
    case TESTING_BUZZER: U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Audio Press MENU if Good"); break;
    case TESTING_SONAR: s_sonar(pBitmap, pWindow); break;
    case TESTING_SPEED:
      s_reading(pBitmap, "Speed = ");
      s_bypassPrompt(pBitmap);
      break;
    case TESTING_TRANSDUCER_WATER_TEMPERATURE:
    case TESTING_SPEED_WATER_TEMPERATURE: {
      const bool transducer = s_eCurrentTest == TESTING_TRANSDUCER_WATER_TEMPERATURE;
      const char* label = transducer ? "Water Temp. from Transducer = " : "Water Temp. from Speed Port = ";
      if (s_eTestResult == PENDING) snprintf(out, sizeof out, "%s", label);
      else snprintf(out, sizeof out, "%s%u--%s", label, (unsigned)s_u32DisplayValue.load(), s_resultWord());
      s_outlined(pBitmap, out, 240, transducer ? 0 : 3, JUSTIFICATION_CENTER);
      s_bypassPrompt(pBitmap);
      break;
    }
    case TESTING_BATTERY_VOLTAGE: s_reading(pBitmap, "Battery Voltage = "); break;
    case TESTING_NAND_MAP:
    case TESTING_NAND_SIM:
      snprintf(out, sizeof out, "%s%s", s_eCurrentTest == TESTING_NAND_MAP ? "NAND Map Test " : "NAND Simulator Test ",
               s_resultWord());
      U_INLINETEST_vDrawStatusMessage(pBitmap, out);
      break;
    case TESTING_INTERNAL_GPS:
      // PENDING has no average that belongs to it, so it is shown as missing instead of as a stale
      // number.
      if (s_eTestResult == PENDING) snprintf(out, sizeof out, "GPS CNO Average = Missing");
      else snprintf(out, sizeof out, "GPS CNO Average = %u--%s", (unsigned)s_u32DisplayValue.load(), s_resultWord());
      U_INLINETEST_vDrawStatusMessage(pBitmap, out);
      break;
    case TESTING_MMC:
    case TESTING_IF_MMC_CARD_PRESENT: T_INLINETEST_vDisplayMMC_TestResults(pBitmap); break;
    case TESTING_EXTERNAL_NMEA:
      snprintf(out, sizeof out, "External NMEA Test %s", s_resultWord());
      U_INLINETEST_vDrawStatusMessage(pBitmap, out);
      break;
    case TESTING_FINISHED_PASS: U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Passed"); break;
    case TESTING_FINISHED_FAIL: U_INLINETEST_vDrawStatusMessage(pBitmap, "Testing Failed"); break;
    case TESTING_BLUETOOTH:
      snprintf(out, sizeof out, "Bluetooth Test %s", s_resultWord());
      U_INLINETEST_vDrawStatusMessage(pBitmap, out);
      break;
    // Tests without a painter of their own land here, and so does WAITING_FOR_TEST. Since many
    // tests return to that state when they pass, a pass shows the status text while a failure
    // keeps its own page.
    default: U_INLINETEST_vDrawStatusMessage(pBitmap, s_strStartingTest); break;
  }
  L_MUTEX_Unlock(RES_INLINETEST);
}

// ---- the parameter block

static bool s_nvrMailbox(MBOX* pBox)
{
  U32 box = 0;
  BOOLEAN valid = FALSE;
  // Fails both when the fetch fails and when the entry is marked invalid; *pBox is then left
  // untouched.
  if (!H_DATABASE_bFetchU32(FCC("TNVR"), &box, &valid, nullptr) || !valid) return false;
  *pBox = (MBOX)box;
  return true;
}

// Serves reads and writes alike. The message and the block are handed over by pointer and the
// message is freed as soon as the wait ends, so the receiver must be finished with both when it
// answers.
static BOOLEAN s_sonarDataMail(CMD_ID cmd, SONAR_DATA_BLOCK* pBlock)
{
  MBOX box;
  if (!s_nvrMailbox(&box)) return FALSE;
  MSG_WRITE_SONAR_DATA* msg = (MSG_WRITE_SONAR_DATA*)H_MEMORY_pvMalloc(sizeof *msg);
  // Zeroing makes bSuccess start as FALSE, so a receiver that leaves it alone counts as a failure.
  memset(msg, 0, sizeof *msg);
  msg->Header.Cmd = cmd;
  msg->pSonarData = pBlock;
  if (L_MBOX_SendWait(box, &msg->Header.msghdr, NORMAL_PRIORITY, SEMA_TEST_PARAMS) != 0) {
    H_MEMORY_vFree(msg);
    return FALSE;
  }
  const BOOLEAN ok = msg->bSuccess;
  H_MEMORY_vFree(msg);
  return ok;
}

BOOLEAN U_INLINETEST_bWriteSonarData(const SONAR_DATA_BLOCK* pBlock)
{
  // The cast is needed because one message type carries both commands, and a read fills the block
  // it points to.
  return s_sonarDataMail(CMD_ID_WRITE_SONAR_DATA, const_cast<SONAR_DATA_BLOCK*>(pBlock));
}

// ---- older parameter layouts

namespace {
F32 s_f32(const U8* p)
{
  // Assembled byte by byte and copied as bits, so neither the block's alignment nor the
  // processor's byte order matters.
  const U32 u = L_BYTES_u32GetLE(p);
  F32 f;
  memcpy(&f, &u, 4);
  return f;
}

// The V2 record's values the V3 record takes, read from a V2 block (a V1 block is moved into
// this form first).
struct V2Values {
  U32 beams = 0;
  // The zero defaults count: a V1 block fills five entries and leaves beams 5 to 7 at zero.
  U32 freq[BEAMS] = {}, minDepth[BEAMS] = {}, maxDepth[BEAMS] = {}, minPeak[BEAMS] = {}, maxPeak[BEAMS] = {},
      noise[BEAMS] = {};
  F32 limits[8] = {};  // speed min, max, water min, max, display min, max, voltage min, max
  U8 maxCno = 0, minCno = 0, satellite = 0, bandwidth = 0;
  F32 auxMin = 0, auxMax = 0;
};

// The five- or eight-entry beam arrays after the beam count, starting at offset 8.
void s_beamArrays(const U8* b, U32 entries, V2Values& v)
{
  // Stored order, each array complete before the next begins. With eight entries minDepth starts
  // at 12 + 8 * 4 = 44, with five at 12 + 5 * 4 = 32.
  U32* arrays[] = {v.freq, v.minDepth, v.maxDepth, v.minPeak, v.maxPeak, v.noise};
  const U8* p = b + 8 + 4;  // iNumberOfBeam
  for (U32* a : arrays)
    for (U32 i = 0; i < entries; i++, p += 4) a[i] = L_BYTES_u32GetLE(p);
}

V2Values s_fromV2(const U8* b)
{
  V2Values v;
  v.beams = L_BYTES_u32GetLE(b);
  s_beamArrays(b, 8, v);
  for (int i = 0; i < 8; i++) v.limits[i] = s_f32(b + 396 + 4 * i);
  v.maxCno = b[448], v.minCno = b[449], v.satellite = b[450];
  v.auxMin = s_f32(b + 464), v.auxMax = s_f32(b + 468);
  v.bandwidth = b[472];
  return v;
}

// A V1 block has no GPS, auxiliary temperature or bandwidth values: they take the V3 record's
// values of a fresh station run, zero.
V2Values s_fromV1(const U8* b)
{
  V2Values v;
  v.beams = L_BYTES_u32GetLE(b);
  s_beamArrays(b, 5, v);
  for (int i = 0; i < 8; i++) v.limits[i] = s_f32(b + 252 + 4 * i);
  return v;
}

void s_toV3(const V2Values& v, V3_TEST_PARAMETERS* p)
{
  memset(p, 0, sizeof *p);
  p->u32Version_X10 = 30;
  // Fractions are cut off, not rounded: 12.7 becomes 12. The display limits, entries 4 and 5, have
  // no place in the V3 record and are dropped.
  p->s16MinSpeed = (S16)v.limits[0], p->s16MaxSpeed = (S16)v.limits[1];
  p->s16MinTransducerTemp = (S16)v.limits[2], p->s16MaxTransducerTemp = (S16)v.limits[3];
  p->s16MinPaddleWheelTemp = (S16)v.auxMin, p->s16MaxPaddleWheelTemp = (S16)v.auxMax;
  p->s16MinVoltage = (S16)v.limits[6], p->s16MaxVoltage = (S16)v.limits[7];
  p->s16SatelliteNo = v.satellite, p->s16MinCNOvalue = v.minCno, p->s16MaxCNOvalue = v.maxCno;
  p->u8NumberMMC_Slots = 1;
  p->u8NumberSonarBeams = (U8)v.beams;
  // V2Values carries no receiver numbers, so they are assigned by beam position.
  static const S16 receivers[BEAMS] = {0, 0, 2, 2, 2, 1, 1, 1};
  for (int i = 0; i < BEAMS; i++) {
    V3_BEAM_DATA& d = p->aBeamData[i];
    d.s16TransmitFrequency = (S16)v.freq[i];
    d.s16MinSignalLevel = (S16)v.minPeak[i], d.s16MaxSignalLevel = (S16)v.maxPeak[i];
    d.s16MinDepth = (S16)v.minDepth[i], d.s16MaxDepth = (S16)v.maxDepth[i];
    d.s16NoiseFloor = (S16)v.noise[i];
    // The older form has a single bandwidth, which each beam receives.
    d.s16Bandwidth = v.bandwidth;
    d.s16RecieverNumber = receivers[i];
  }
}
}  // namespace

// Zero until a first successful read, so without a mailbox the conversion yields zero limits under
// version 30.
static SONAR_DATA_BLOCK SDBSonar;

void U_INLINETEST_vConvertTestParameters(SONAR_DATA_BLOCK* pBlock, V3_TEST_PARAMETERS* pParams)
{
  // The layout version of a current block (30) and the beam count of an older one (at most 8)
  // share the first little-endian word.
  const U8* b = pBlock->au8Data;
  const U32 version = L_BYTES_u32GetLE(b);
  // Tells the layouts apart: a current block starts with 30, an older one with a count of at most
  // 8.
  if (version > 9) {
    memcpy(pParams, b, sizeof *pParams);
    return;
  }
  // Finds the end of the non-zero data to separate V1 from V2. The V1 fields read here end at 252
  // + 8 * 4 = 284, while V2 has its limits from 396 on, so non-zero data beyond byte 300 marks V2.
  size_t used = SONAR_DATA_BYTES;
  while (used > 0 && b[used - 1] == 0) used--;
  s_toV3(used > 300 ? s_fromV2(b) : s_fromV1(b), pParams);
  // Must follow the conversion, which still reads the old bytes. Bytes past the 264 of the record
  // keep their old content, but the version word now stops them from being taken for an older
  // layout.
  memcpy(pBlock->au8Data, pParams, sizeof *pParams);
}

void U_INLINETEST_vLoadTestParametersUserTest(V3_TEST_PARAMETERS* pParams)
{
  MBOX box;
  const bool nvr = s_nvrMailbox(&box);
  if (nvr) s_sonarDataMail(CMD_ID_READ_SONAR_DATA, &SDBSonar);
  // Taken before the conversion, which overwrites this word with 30; afterwards an older block
  // could no longer be recognised, and the write-back below would be skipped.
  const U32 version = L_BYTES_u32GetLE(SDBSonar.au8Data);
  U_INLINETEST_vConvertTestParameters(&SDBSonar, pParams);
  if (version > 9) return;
  if (nvr) s_sonarDataMail(CMD_ID_WRITE_SONAR_DATA, &SDBSonar);
  H_DATABASE_bUpdateEverythingU32(FCC("STTP"), 0x4002CBF7u, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
