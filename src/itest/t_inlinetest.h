// The factory in-line test task (27): a test station on serial port 2 wakes it with "?", after
// which the unit stops the tasks that would disturb a hardware test, shows its test screen and
// answers one-line commands ("#" letter [argument] CR or LF), each with "Command
// received--processing" and then its reply.
#pragma once

#include <stddef.h>

#include "l_types.h"
#include "h_keyboard.h"
#include "u_view.h"

void T_INLINETEST_vMain(void);

// The test screen, layer 351 (the view task draws it).
void T_INLINETEST_vDrawTestLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// ---- test support
// Lines the unit sends go to pfnSend instead of serial port 2 (null: the port again).
void T_INLINETEST_vSetSendForTest(void (*pfnSend)(const char* pcLine));
// The receiver fed the bytes as if they had come from port 2.
void T_INLINETEST_vFeedForTest(const char* pcBytes, size_t n);
// The task's state as at its start, the station connected (or not) and the test screen state
// cleared.
void T_INLINETEST_vResetForTest(BOOLEAN bConnected);
// The test timer's and a key's handling, as the task does on their events.
void T_INLINETEST_vTimerForTest(void);
void T_INLINETEST_vKeyForTest(U32 u32Key, KEY_STATE eState, CURSOR_POSITION eCursor);
