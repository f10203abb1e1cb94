// Display hardware layer: what the rest of the system calls to reach the screen.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

enum { H_DISPLAY_SCREEN_DUMP_BYTES = 800 * 480 * 2 };

// Sets the frame buffer up and powers the panel (the mailbox is not used).
void H_DISPLAY_vInitScreen(MBOX mbox);
// Shows the bitmap's buffer: a page is panned to; a full-screen bitmap of its own is copied
// into the page on display; a smaller bitmap is not shown.
void H_DISPLAY_vDisplayBitmap(BITMAP* pBitmap);
// The page on display, or none.
U32* H_DISPLAY_psbGetFrameBufferPointer(void);
// A free page taken for drawing, or none (also when the screen is not set up).
U32* H_DISPLAY_pu32GetDisplayBuffer(void);
void H_DISPLAY_vFreeDisplayBuffer(U32* pu32Buffer);
// The page on display, H_DISPLAY_SCREEN_DUMP_BYTES, top row first; nothing when none is shown.
void H_DISPLAY_vScreenDump(void* pvDest);
// Every page black, page 0 shown, panel off.
void H_DISPLAY_vPowerDown(void);
