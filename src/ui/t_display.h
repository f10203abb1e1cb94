// The display task (task 4, mailbox M_DISPLAY under 'TDSP'): brings the screen up before any
// other screen task starts (then signals SEMA_DISPINIT_COMPLETE), follows the palette, the
// backlight level and the operating state, owns the power key (a press opens the power-key
// panel), runs standby (backlight off, every key but POWER swallowed), shows full-screen
// bitmaps handed to it by mail and powers the display down at shutdown.
#pragma once

#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_view.h"

// CMD_ID_DISPLAY_SCREEN: the bitmap is shown and its header freed (the pixels stay the sender's).
typedef struct {
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
} MSG_DISPLAY_SCREEN;

void T_DISPLAY_vMain(void);
// Enters or leaves standby; also called by the alarm task, in its own thread.
void T_DISPLAY_vStandbyMode(BOOLEAN bOn);
// The power-key panel's draw function (layer CONTRAST_LAYER).
void T_DISPLAY_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// While the power-key panel shows: its rows by their first-language titles, the selected one
// marked, and TRUE; FALSE while it is closed. Its notice ("Press and hold POWER to turn unit
// Off"), first language, or none while it is closed.
BOOLEAN T_DISPLAY_bVisitPanelRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx);
const char* T_DISPLAY_pcPanelNotice(void);
