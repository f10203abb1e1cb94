// The heading compass on serial port 2: its "PKDV" commands, its identification, the heading
// menus while a compass is known, and the hard-iron calibration started from the menu.
#include "t_nmea_compass.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "h_memory.h"
#include "l_sema.h"
#include "t_nmea_int.h"
#include "t_nmea_nbr.h"
#include "t_nmea_settings.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_uart.h"
#include "u_wstring.h"

// Drives a compass over the port that also serves as the external GPS: it sends numbered "PKDV"
// commands, stores the replies in the database and keeps the menus in step. The first parsed
// sentence marks the compass as identified, which brings up its menu items and sets the heading
// rate. Menu actions do not touch the port but post a mail, and T_NMEA_vHandleCompassMail carries
// it out in the NMEA task. The flags in g_NMEA_CompassFlags make sure that identification and menu
// registration happen once per change.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// Port number for the UART calls, number of one-tick pauses while waiting for a reply, and number
// of tries to get back to normal mode.
enum { COMPASS_PORT = 2, REPLY_WAIT_TICKS = 10, STOP_REPEATS = 5 };

static const ARRAY_OF_STRING_PTRS Heading_Offset = TEXT27("Heading Offset");
static const ARRAY_OF_STRING_PTRS Heading_Line = TEXT27("Heading Line");
static const ARRAY_OF_STRING_PTRS HDG_Frequency = TEXT27("HDG Frequency (Hz)");
static const ARRAY_OF_STRING_PTRS Compass_Calibration_Start = TEXT27("Compass Calibration Start");
static const ARRAY_OF_STRING_PTRS Compass_Calibration_Stop = TEXT27("Compass Calibration Stop");
static const ARRAY_OF_STRING_PTRS Off = TEXT27("Off");
static const ARRAY_OF_STRING_PTRS On = TEXT27("On");
static const ARRAY_OF_STRING_PTRS Pitch = TEXT27("Pitch");
static const ARRAY_OF_STRING_PTRS Roll = TEXT27("Roll");
static const ARRAY_OF_STRING_PTRS Heading = TEXT27("Heading");

static const MENU_LIMITS s_aHeadingOffsetLimits[] = {{U_NONE, -30.0f, 30.0f, 1.0f}};
// The same 1 to 10 that s_rate lets through; a wider slider would offer rates that are silently
// dropped.
static const MENU_LIMITS s_aHeadingFrequencyLimits[] = {{U_NONE, 1.0f, 10.0f, 1.0f}};

// ---- sentences to the compass --------------------------------------------------------------

static NMEA_SERIAL_INFO* s_serial(void)
{
  // Null when the port has no record or no serial part, so callers test it before use.
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ID_EXTERNAL_GPS);
  return p ? p->pSerialInfo : nullptr;
}

static void s_send(int number, int value)
{
  char text[32];
  // Six bytes are kept free for what T_NMEA_vAppendChecksum adds after the "*". s_send(150, 2)
  // builds "$PKDV150,2*".
  snprintf(text, sizeof text - 6, "$PKDV%03d,%d*", number, value);
  T_NMEA_vAppendChecksum(text);
  U_UART_bTransmitData(COMPASS_PORT, text, (S32)strlen(text));
}

// Up to 10 ticks for one received element of port 2, which is taken; TRUE when one came.
static BOOLEAN s_awaitReply(void)
{
  NMEA_SERIAL_INFO* s = s_serial();
  // Without a receive queue there is nothing to wait for, so the answer is FALSE at once.
  if (!s || !s->RxDataQueue) return FALSE;
  // Looks eleven times with ten pauses between, so an element arriving during the last pause is
  // still found.
  for (int i = 0; i <= REPLY_WAIT_TICKS; i++) {
    U16 e;
    if (L_QUEUE_Get(s->RxDataQueue, &e) == 0) return TRUE;
    if (i < REPLY_WAIT_TICKS) T_NMEA_vSleep(1);
  }
  return FALSE;
}

static void s_mode(S32 mode)
{
  if (mode < COMPASS_TEST_MODE || mode > COMPASS_ALL_MSG_MODE) return;
  s_send(150, mode);
  // For test mode no reply is awaited.
  if (mode != COMPASS_TEST_MODE) s_awaitReply();
}

static void s_baud(S32 baud)
{
  if (baud != COMPASS_BAUD_4800 && baud != COMPASS_BAUD_9600 && baud != COMPASS_BAUD_38400) return;
  // The command goes out at the old speed and the port changes only after T_NMEA_vWaitTransmitted;
  // switching earlier would garble characters still being sent.
  s_send(152, baud);
  NMEA_SERIAL_INFO* s = s_serial();
  if (!s) return;
  T_NMEA_vWaitTransmitted(s);
  // The current and the requested rate are set together so that the port record shows no open
  // change.
  s->nBaudRate = s->nNewBaudRate = baud;
  U_UART_bChangeBaudRate(COMPASS_PORT, (U32)baud);
}

static void s_rate(int number, S32 hz)
{
  if (hz >= 1 && hz <= 10) s_send(number, hz);
}

// Rates outside 1 to 10 are dropped by s_rate; a value too large for S32 turns negative in the
// cast and is dropped too.
void T_NMEA_vSetCompassHeadingRate(U32 u32RateHz) { s_rate(153, (S32)u32RateHz); }

// ---- calibration ---------------------------------------------------------------------------

static void s_calibrationMail(S32 s32Command)
{
  // Allocated zeroed and handed over with the mail: after L_MBOX_Send the sender must not touch
  // it.
  COMPASS_MSG* m = (COMPASS_MSG*)H_MEMORY_pvCalloc(1, sizeof(COMPASS_MSG));
  m->Header.Cmd = CMD_ID_COMPASS_TEST_CMD;
  m->s32CompassCmd = s32Command;
  L_MBOX_Send(M_NMEA, &m->Header.msghdr, NORMAL_PRIORITY, 0);
}

// Menu actions: run in the menu task, they hand the work to the NMEA task, which owns port 2.
void T_NMEA_vCompassCalibrationStart(void) { s_calibrationMail(COMPASS_CALIBRATION_START); }
void T_NMEA_vCompassCalibrationStop(void) { s_calibrationMail(COMPASS_CALIBRATION_STOP); }

// The start and stop items share one place in the Accessories tab. Taking one out before putting
// the other in leaves a single item that fits the state of the calibration; the signal at the end
// is the click the user hears.
static void s_swapCalibrationItem(DB_TEXT_TABLE pOut, DB_TEXT_TABLE pIn, MENU_FUNCTION pfnIn)
{
  U_MENU_bUnregisterMainMenuItem(pOut, Accessories);
  U_MENU_bRegisterMainActionMenu(pIn, Accessories, MENU_COMPASS_CALIBRATION, pfnIn, FALSE, M_ADVANCED);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

static void s_calibrationStart(void)
{
  // Test mode is requested first, and the pause gives the compass time to change over before the
  // calibration command follows.
  s_send(150, COMPASS_TEST_MODE);
  T_NMEA_vSleep(10);
  s_send(151, TEST_RUN_HARD_IRON_CAL);
  s_swapCalibrationItem(Compass_Calibration_Start, Compass_Calibration_Stop, T_NMEA_vCompassCalibrationStop);
}

static void s_calibrationStop(void)
{
  s_send(151, TEST_STOP_HARD_IRON_CAL);
  // The NMEA task itself sleeps through this pause and does no other work meanwhile.
  T_NMEA_vSleep(500);
  // Asks for normal mode up to five times and stops at the first answer. With none at all this
  // takes about 50 ticks more, and the start item comes back anyway, so the user can try again.
  for (int i = 0; i < STOP_REPEATS; i++) {
    s_send(150, COMPASS_NORMAL_MODE);
    if (s_awaitReply()) break;
  }
  s_swapCalibrationItem(Compass_Calibration_Stop, Compass_Calibration_Start, T_NMEA_vCompassCalibrationStart);
}

void T_NMEA_vHandleCompassMail(GENERIC_MESSAGE* pMail)
{
  // The cast relies on the header standing at the beginning of COMPASS_MSG.
  const S32 v = ((COMPASS_MSG*)pMail)->s32CompassCmd;
  switch (pMail->Cmd) {
    case CMD_ID_COMPASS_MODE_CMD: s_mode(v); break;
    case CMD_ID_COMPASS_BAUD_RATE: s_baud(v); break;
    case CMD_ID_COMPASS_HDG_RATE: s_rate(153, v); break;
    case CMD_ID_COMPASS_PNR_RATE: s_rate(154, v); break;
    // The two calibration values (0x103 and 0x104) lie outside the test numbers 1 to 5, so they
    // select a whole sequence here, while a plain test number goes out as a single 151 command.
    case CMD_ID_COMPASS_TEST_CMD:
      if (v == COMPASS_CALIBRATION_START) s_calibrationStart();
      else if (v == COMPASS_CALIBRATION_STOP) s_calibrationStop();
      else if (v >= TEST_SEND_VERSION && v <= TEST_SEND_CAL_DATA) s_send(151, v);
      break;
    default: break;
  }
}

// ---- menus ---------------------------------------------------------------------------------

static void s_publishReadout(const char* key, const char* value, DB_TEXT_TABLE text)
{
  // The stored value is itself the four-character name of another item: 'BPTH' holds 'IPTH', the
  // item where the pitch is written. Both strings need at least four characters.
  H_DATABASE_bUpdateEverythingU32(FOURCC(key[0], key[1], key[2], key[3]), FOURCC(value[0], value[1], value[2], value[3]),
                                  P_NORMAL, D_FCID, text, DB_NEVER_STALE);
}

void T_NMEA_vUpdateNavCompassMenus(void)
{
  // Either source is enough: a compass identified on the port, or 'IPCD' reading TRUE.
  BOOLEAN available = g_NMEA_CompassFlags.bCompassIdentified;
  if (!available) {
    BOOLEAN pilot = FALSE;
    available = H_DATABASE_bFetchBoolean(FCC("IPCD"), &pilot, nullptr, nullptr) && pilot;
  }
  // Acts on a change only, so repeated calls neither register the items twice nor remove what is
  // not there.
  if (available == g_NMEA_CompassFlags.bCompassMenusOn) return;
  g_NMEA_CompassFlags.bCompassMenusOn = available;
  if (!available) {
    U_MENU_bUnregisterMainMenuItem(Heading_Offset, Nav);
    U_MENU_bUnregisterMainMenuItem(Heading_Line, Nav);
    return;
  }
  static const DB_TEXT_TABLE offOn[2] = {Off, On};
  static const U32 values[2] = {0, 1};
  U_MENU_bRegisterMainSliderMenu(Heading_Offset, Nav, MENU_HEADING_OFFSET, FCC("SCHO"),
                                 s_aHeadingOffsetLimits, nullptr, nullptr, nullptr, M_ADVANCED);
  U_MENU_bRegisterMainSelectorMenu(Heading_Line, Nav, MENU_HEADING_LINE, FCC("SNHL"), 2, offOn, values,
                                   M_ADVANCED);
  s_publishReadout("BPTH", "IPTH", Pitch);
  s_publishReadout("BROL", "IROL", Roll);
  s_publishReadout("BHDI", "IHDC", Heading);
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

static void s_identified(void)
{
  // Set first, because the menu update below reads it and because it keeps later sentences from
  // coming here again.
  g_NMEA_CompassFlags.bCompassIdentified = TRUE;
  T_NMEA_vUpdateNavCompassMenus();
  T_NMEA_vSetCompassHeadingRate(5);
  BOOLEAN msu = FALSE;
  // The rate slider and the calibration item are offered only while 'SMSU' is TRUE; the heading
  // menus and the rate of 5 Hz do not depend on it.
  if (!(H_DATABASE_bFetchBoolean(FCC("SMSU"), &msu, nullptr, nullptr) && msu)) return;
  // Matches the rate just sent, so the slider starts at what the compass was told.
  H_DATABASE_bUpdateEverythingS32(FCC("CHDR"), 5, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CHDR"), M_NMEA, TRUE, FALSE, FALSE);
  U_MENU_bRegisterMainSliderMenu(HDG_Frequency, Setup, MENU_COMPASS_CALIBRATION, FCC("CHDR"), s_aHeadingFrequencyLimits,
                                 nullptr, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterMainActionMenu(Compass_Calibration_Start, Accessories, MENU_COMPASS_CALIBRATION,
                                 T_NMEA_vCompassCalibrationStart, FALSE, M_ADVANCED);
}

// ---- sentences from the compass ------------------------------------------------------------

static char* s_next(char** pp)
{
  // Cuts the next field out of the sentence in place and moves *pp behind it. "1,,7*5C" gives "1",
  // "" and "7", then null; what follows the "*" is not returned.
  char* start = *pp;
  if (!start) return nullptr;
  char* end = start + strcspn(start, ",*");
  // An empty field comes back as "" instead of being skipped, so the fields after it keep their
  // positions.
  if (*end == ',') *end = 0, *pp = end + 1;
  else *end = 0, *pp = nullptr;
  return start;
}

static void s_writeS32(const char* key, const char* field, ITEM_PRIORITY prio)
{
  // A missing or empty field leaves the stored value as it was.
  if (field && *field)
    H_DATABASE_bUpdateEverythingS32(FOURCC(key[0], key[1], key[2], key[3]), atoi(field), prio, (DATA_TYPE)0, nullptr, 0);
}

static void s_testReply(char* p, ITEM_PRIORITY prio)
{
  char* kind = s_next(&p);
  if (!kind) return;
  // The first field repeats the test number and tells how to read the rest.
  if (atoi(kind) == TEST_SEND_VERSION) {
    s_writeS32("JCSV", s_next(&p), prio);
    s_writeS32("JCHV", s_next(&p), prio);
    // Read as unsigned, since the value may exceed the range of atoi.
    if (char* f = s_next(&p))
      if (*f) H_DATABASE_bUpdateEverythingU32(FCC("JCCB"), (U32)strtoul(f, nullptr, 10), prio, (DATA_TYPE)0, nullptr, 0);
  } else if (atoi(kind) == TEST_SEND_CAL_DATA) {
    // Fields are matched by position alone, so the order of these names is the order in the
    // sentence: five whole numbers, then two with decimals.
    for (const char* key : {"JCZX", "JCZY", "JCZZ", "JCHX", "JCHY"}) s_writeS32(key, s_next(&p), prio);
    for (FOURCHARID id : {FCC("JCSX"), FCC("JCSY")})
      if (char* f = s_next(&p))
        if (*f) H_DATABASE_bUpdateEverythingFloat(id, (F32)atof(f), prio, (DATA_TYPE)0, nullptr, 0);
  }
}

void T_NMEA_vParseCompassSentence(U32 u32Number, char* pFields, NMEA_PORT_INFO* pPort)
{
  // Comes before the port check: a sentence identifies the compass even when there is no port
  // record to take the write priority from.
  if (!g_NMEA_CompassFlags.bCompassIdentified) s_identified();
  if (!pPort) return;
  if (u32Number == 151) {
    s_testReply(pFields, pPort->GPSWritePriority);
  } else if (u32Number == 160) {
    char* p = pFields;
    // Both fields are cut out before either is stored, so an empty pitch does not shift the roll:
    // ",12" stores a roll of 12 and leaves the pitch alone.
    char* pitch = s_next(&p);
    char* roll = s_next(&p);
    if (pitch && *pitch)
      H_DATABASE_bUpdateEverythingS32(FCC("IPTH"), atoi(pitch), pPort->GPSWritePriority, D_ELEVATION_ANGLE, nullptr, 4);
    if (roll && *roll)
      H_DATABASE_bUpdateEverythingS32(FCC("IROL"), atoi(roll), pPort->GPSWritePriority, D_ELEVATION_ANGLE, nullptr, 4);
  }
}
