// Process-wide options set from the command line by main and read by the modules named.
#pragma once

#include "l_types.h"

extern BOOLEAN task_disabled[NUM_TASKS];  // index = task number - 1; L_TASK_Start skips these
extern U64 quit_seconds;                  // milliseconds after start at which log_me stops the process; 0 off
extern U32 debug_seconds;                 // watchdog period in seconds; 0 off
extern U64 opt_sleeper;                   // microseconds before each synthesised imaging return
extern U32 opt_fakekey;                   // key slot pressed by the keypad driver itself; 0xFFFFFFFF none
extern BOOLEAN opt_fake_transducer;
extern BOOLEAN opt_nolog;
extern BOOLEAN opt_noadc;
extern BOOLEAN opt_fsync;
extern BOOLEAN opt_nodisclaimer;
extern BOOLEAN opt_notone;
extern volatile BOOLEAN bStartupTaskInitialized;
extern const char model_string[];

// Puts every option back to its default (tests and the parser's first step).
void L_OPTIONS_vReset(void);
