// State shared by the in-line test task's modules: the protocol, the numbered tests and the
// test screen.
#pragma once

#include <atomic>

#include "h_inlinetest.h"
#include "h_nvram.h"
#include "l_timer.h"
#include "l_types.h"

typedef enum {
  WAITING_FOR_TEST = 0, TESTING_KEYPAD = 1, TESTING_DISPLAY = 2, TESTING_CONTRAST = 3, TESTING_VCOM = 4,
  TESTING_BACK_LIGHT = 5, TESTING_BUZZER = 6, TESTING_SONAR = 7, TESTING_SPEED = 8,
  TESTING_TRANSDUCER_WATER_TEMPERATURE = 9, TESTING_SPEED_WATER_TEMPERATURE = 10, TESTING_ACCESSORY_PORT = 11,
  TESTING_BATTERY_VOLTAGE = 12, TESTING_NAND_MAP = 13, TESTING_NAND_SIM = 14, TESTING_INTERNAL_GPS = 15,
  TESTING_MMC = 16, TESTING_IF_MMC_CARD_PRESENT = 17, TESTING_EXTERNAL_NMEA = 18, TESTING_LCD_TEMP = 19,
  TESTING_ETHERNET = 20, TEST_SONAR_TUNING = 21, TEST_TRANSDUCER_ID = 22, TEST_EXT_ALARM = 23, TEST_GPS_POWER = 24,
  TEST_USB = 25, TEST_SONAR_VERSION = 26, TEST_NMEA_2K = 27, TESTING_FINISHED_PASS = 31, TESTING_FINISHED_FAIL = 32,
  TESTING_MFI = 46, TESTING_BLUETOOTH = 47, TESTING_RS485 = 48, TESTING_WIRELESS = 49,
} TEST_TYPE;

typedef enum { TEST_CONTROL_NONE = 0, USER_TEST = 1, PC_DRIVEN_TEST = 2 } TEST_CONTROL;

enum { STATUS_TEXT = 200, COMMAND_BUFFER = 512, SONAR_SAMPLES = 4096, NOISE_SAMPLES = 50, BEAM_ROWS = 6, BEAMS = 8 };

#pragma pack(push, 1)
typedef struct {
  S16 s16TransmitFrequency, s16RecieverNumber, s16Bandwidth, s16MinSignalLevel, s16MaxSignalLevel, s16MinDepth,
      s16MaxDepth, s16NoiseFloor;
  S16 s16BeamReserve[6];
} V3_BEAM_DATA;

typedef struct {
  U32 u32Version_X10;
  S16 s16MaxSpeed, s16MinSpeed, s16MaxTransducerTemp, s16MinTransducerTemp, s16MaxPaddleWheelTemp,
      s16MinPaddleWheelTemp, s16MaxVoltage, s16MinVoltage, s16SatelliteNo, s16MinCNOvalue, s16MaxCNOvalue;
  U8 u8NumberMMC_Slots;
  U8 u8NumberSonarBeams;
  S16 s16Reserve[6];
  V3_BEAM_DATA aBeamData[BEAMS];
} V3_TEST_PARAMETERS;
#pragma pack(pop)
static_assert(sizeof(V3_BEAM_DATA) == 28 && sizeof(V3_TEST_PARAMETERS) == 264, "the stored layout");

typedef struct {
  U16 u16Depth;
  BOOLEAN bDepthPass;
  U16 u16Signal;
  BOOLEAN bSignalPass;
  U16 u16Noise;
  BOOLEAN bNoisePass;
} SONAR_DISPLAY_DATA;

typedef struct {
  U8 sonarBeamEnum;
  const char* freqString;
  const char* beamDisplayNumber;
  U8 u8Reciever;
} BEAM_ORDER;

extern const BEAM_ORDER aBeamOrder[BEAM_ROWS];

// Task state: the task writes it; the view task's drawing reads it under RES_INLINETEST (the
// texts) or as single words.
extern std::atomic<int> s_eCurrentTest;
extern std::atomic<int> s_eTestResult;
extern std::atomic<int> s_eTestControl;
extern std::atomic<bool> s_bInInlineTest;
extern char s_strStartingTest[STATUS_TEXT];
extern char s_strLastKeyAction[KEY_ACTION_TEXT];
extern char s_strPrevKeyAction[KEY_ACTION_TEXT];
extern U32 s_u32PassedTests;
extern V3_TEST_PARAMETERS s_testParams;
extern std::atomic<S32> s_s32DisplaySplash;
extern std::atomic<S32> s_s32DisplayColor;
extern std::atomic<S32> s_s32DisplayNextColor;
extern std::atomic<U32> s_u32DisplayValue;
extern std::atomic<int> s_eCurrentKey;
extern S32 s_s32timeBetweenPingsMs, s_s32TxPower, s_s32TxCycles;
extern S32 s_s32backlightLevelCount;
extern std::atomic<U8> s_CurrentBeam;
extern SONAR_DISPLAY_DATA s_sonarCurrentDisplayData;
extern TIMER_INFO* s_pUpdateTimer;

// Sends one line (its text, then CR LF) whole to the test station.
void T_INLINETEST_vSendString(const char* pcText);
// The numbered test of a "t" command; its reply is left in the buffer.
BOOLEAN T_INLINETEST_bRunTest(U8* pu8Buffer);
// The key and timer rules of the current test.
void T_INLINETEST_vHandleKeys(const MSG_KEY_CHANGE* pKey);
void T_INLINETEST_vTimerRule(void);
// Saves the test limits through the settings-storage task.
BOOLEAN U_INLINETEST_bWriteSonarData(const SONAR_DATA_BLOCK* pBlock);
void T_INLINETEST_vResetTestsForTest(void);
// The parameter block in the current layout: a block of an older layout is converted in place.
void U_INLINETEST_vConvertTestParameters(SONAR_DATA_BLOCK* pBlock, V3_TEST_PARAMETERS* pParams);
// Reads the block from the settings-storage task, converting (and writing back) an older one.
void U_INLINETEST_vLoadTestParametersUserTest(V3_TEST_PARAMETERS* pParams);
// Test support: one sonar evaluation of these samples (4096) and noise samples (50) against the
// current beam's limits.
void T_INLINETEST_vEvaluateSonarForTest(const U8* pu8Sonar, const U8* pu8Noise);
