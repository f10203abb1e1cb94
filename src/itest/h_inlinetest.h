// The hardware checks behind the factory in-line tests: sensor readings against limits, an echo
// request over Ethernet, a card write and read-back, flash files, the GPS carrier-to-noise
// average, the backlight cycle, the keypad sequence and the built-in map checksums.
#pragma once

#include <stddef.h>

#include "l_types.h"
#include "u_keyboard.h"

typedef enum { TEST_RESULT_NONE = 0, PENDING = 1, PASS = 2, FAIL = 3 } TEST_RESULT;

// Card-test results besides PASS: the card could not be initialised, written, read back.
enum { MMC_TEST_NO_CARD = 1, MMC_TEST_WRITE_FAILED = 3, MMC_TEST_READ_FAILED = 4 };

typedef enum {
  TESTING_KEY_VIEW_DOWN = 0, TESTING_KEY_VIEW_UP, TESTING_KEY_MENU_DOWN, TESTING_KEY_MENU_UP,
  TESTING_KEY_EXIT_DOWN, TESTING_KEY_EXIT_UP, TESTING_KEY_POWER_DOWN, TESTING_KEY_POWER_UP,
  TESTING_KEY_GOTO_DOWN, TESTING_KEY_GOTO_UP, TESTING_KEY_MARK_DOWN, TESTING_KEY_MARK_UP,
  TESTING_KEY_INFO_DOWN, TESTING_KEY_INFO_UP, TESTING_KEY_ZOOM_OUT_DOWN, TESTING_KEY_ZOOM_OUT_UP,
  TESTING_KEY_ZOOM_IN_DOWN, TESTING_KEY_ZOOM_IN_UP, TESTING_KEY_CURSOR_NORTH_DOWN, TESTING_KEY_CURSOR_NORTH_UP,
  TESTING_KEY_CURSOR_SOUTH_DOWN, TESTING_KEY_CURSOR_SOUTH_UP, TESTING_KEY_CURSOR_EAST_DOWN, TESTING_KEY_CURSOR_EAST_UP,
  TESTING_KEY_CURSOR_WEST_DOWN, TESTING_KEY_CURSOR_WEST_UP, LAST_KEY,
  FIRST_KEY = TESTING_KEY_VIEW_DOWN
} TESTING_KEY;

enum { KEY_ACTION_TEXT = 200 };

// Sensor items against limits: PENDING without a reading (the shown value is then left as it
// was), else PASS or FAIL; *pu32Shown is the reading rounded to a whole number.
TEST_RESULT H_INLINETEST_eTestSpeed(U32* pu32Shown, S16 s16Min, S16 s16Max);
TEST_RESULT H_INLINETEST_eTestSpeedWaterTemperatue(U32* pu32Shown, S16 s16Min, S16 s16Max);
TEST_RESULT H_INLINETEST_eTestTransducerWaterTemperatue(U32* pu32Shown, S16 s16Min, S16 s16Max);
TEST_RESULT H_INLINETEST_eBatteryVoltage(U32* pu32Shown, S32 s32Max, S32 s32Min);
TEST_RESULT H_INLINETEST_eAccessoryPort(void);
TEST_RESULT H_INLINETEST_eTestGPS(U32* pu32Shown, S16 s16Max, S16 s16Min, S16 s16SatelliteNo);

// The Internet checksum of RFC 1071 over len bytes, as a number (network order: store it with
// htons).
U16 in_cksum(const U8* p, size_t len);
// An echo request to the address text in pcAddress (at least 64 bytes of room): 0 on the echo
// reply, else negative; the buffer then holds the message ("Elapsed time = ..." or the error).
int H_INLINETEST_iPing(char* pcAddress);
TEST_RESULT H_INLINETEST_eEthernetTest(char* pcAddress);

// A file written to the card in the slot and read back (removed again): PASS or MMC_TEST_*.
U32 H_INLINETEST_eTestMMC(U32 u32Slot);
// PENDING while a card is in the slot, PASS when none is.
TEST_RESULT H_INLINETEST_eTestMMCCardPresent(U32 u32Slot);
// Files of the internal flash (either may be null): with bRequireBoth PASS only when both are
// named and can be opened, else PASS when one of them can.
TEST_RESULT H_INLINETEST_eCheckNand(const char* pcFile1, const char* pcFile2, BOOLEAN bRequireBoth);
// The next backlight level of the cycle 3, 6, 10.
TEST_RESULT H_INLINETEST_eTestBackLight(void);
// One key message of the keypad sequence: advances *peStep, and writes the key action texts
// (KEY_ACTION_TEXT bytes each).
void H_INLINETEST_vHandleKeypadTest(const MSG_KEY_CHANGE* pKey, TESTING_KEY* peStep, char* pcLastAction,
                                    char* pcPrevAction);
// TRUE when the map files are verified ('SNMV'), checking the list with md5sum once.
BOOLEAN H_INLINETEST_bVerifyMapChecksums(const char* pcList);

// Test support: the backlight cycle starts again at its first level.
void H_INLINETEST_vResetForTest(void);
