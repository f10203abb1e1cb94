// The tone task (task 19, mailbox M_TONE published under 'TTON'): the only code that drives
// the buzzer. Alarm tones arrive as CMD_ID_PLAY_TONE mail; key clicks and fish tones are
// semaphores any task signals (SEMA_KEYCLICK_GOOD/BAD, SEMA_FISH_ALARM_LARGE/MEDIUM/SMALL).
// The user picks the pitch ('STON' 1 High, 2 Medium, 3 Low) and what sounds ('STMD').
#pragma once

#include "l_mbox.h"
#include "l_sema.h"
#include "l_types.h"

// One tone of a pattern: its pitch for each pitch setting, how long it sounds, the silence after.
typedef struct {
  F32 fHigh;
  F32 fNormal;
  F32 fLow;
} TONE_FREQUENCY;

typedef struct {
  TONE_FREQUENCY sFreq;
  TICKS ticksToneDuration;
  TICKS ticksSpaceDuration;
} TONE_PULSE;

enum { TONE_MAX_PULSES = 5 };

// A pattern: the first u32NumPulses pulses, played s32RepeatCount times with a gap between plays.
typedef struct {
  U32 u32NumPulses;
  S32 s32RepeatCount;
  TONE_PULSE tone[TONE_MAX_PULSES];
  TICKS ticksSpaceBetweenBurstDuration;
} TONE_BURST;

typedef enum : U32 {
  TONE_USE_CUSTOM = 0,
  TONE_TEST = 1,
  TONE_START = 2,
  TONE_KEYCLICK_GOOD = 3,
  TONE_KEYCLICK_BAD = 4,
  TONE_LARGE_FISH = 5,
  TONE_MEDIUM_FISH = 6,
  TONE_SMALL_FISH = 7,
  TONE_GENERAL_ALERT = 8,
  TONE_ALARM_ALERT = 9,
  NUM_STANDARD_TONES = 10
} TONE_SEQUENCE;

typedef enum { TONE_MODE_SILENT = 0, TONE_MODE_ALARMS_ONLY = 1, TONE_MODE_ALL = 2 } TONE_MODE;

// CMD_ID_PLAY_TONE; the receiver frees it. pCustomTone is used when StandardToneID is not 1..9
// and must stay valid while it plays.
typedef struct {
  GENERIC_MESSAGE header;
  U32 u32Priority;  // carried, not used
  TONE_SEQUENCE StandardToneID;
  const TONE_BURST* pCustomTone;
  BOOLEAN bAlarmTone;
} MSG_PLAY_TONE;

void T_TONE_vMain(void);

// Length of a pattern in ticks: the standard one for 1..9, else ptone_burst; 0 with neither.
// Callable from any task.
U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE tone_sequence, const TONE_BURST* ptone_burst);

// Test support: the task's start-up and its reaction to one wake-up, in the calling thread,
// and the pulse timer the last step armed (0 ticks and sema 0 when it is stopped).
void T_TONE_vSetup(void);
void T_TONE_vHandleEvent(SEMA sema);
TICKS T_TONE_ticksArmed(SEMA* pSema);
BOOLEAN T_TONE_bPlaying(void);
