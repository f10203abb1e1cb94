// LCD driver: the page table over the four frame-buffer pages. A page is taken for drawing
// (idle -> allocated), shown (-> on display; the page shown before goes back to idle) or given
// back unshown (-> idle). Before a successful DD_LCD_vInit no page is in any state: nothing
// can be taken, shown or dumped. Every call is safe from any task.
#pragma once

#include <stddef.h>

#include "l_types.h"
#include "omapfbvideoout.h"

typedef enum {
  BUFFER_IS_ON_DISPLAY = 1,
  BUFFER_IS_IDLE = 2,
  BUFFER_IS_ALLOCATED = 3,
  BUFFER_IS_WAITING_TO_BE_DISPLAYED = 4
} DISPLAY_BUFFER_STATUS;

typedef struct tag_DISPLAY_BUF {
  osal_buf_t buf;
  DISPLAY_BUFFER_STATUS bufferStatus;
} DISPLAY_BUF;

enum { DD_LCD_SCREEN_DUMP_BYTES = 800 * 480 * 2 };

// Opens, maps and keys the device and fills the page table; a second call after success
// changes nothing. A failure is silent: no page can then be taken.
void DD_LCD_vInit(void);
// A page: shown by panning (nothing when it is on display already). Any other buffer: a
// page's worth of it copied into the page on display, page states unchanged.
void DD_LCD_vDisplayScreen(U32* pu32Buffer);
// The page on display, or none.
U32* DD_LCD_pu32GetFrameBufferPointer(void);
// The first idle page, now allocated; none when no page is idle.
U32* DD_LCD_pu32GetDisplayBuffer(void);
// The page becomes idle whatever its state; an address that is no page changes nothing.
void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer);
// Copies the page on display (DD_LCD_SCREEN_DUMP_BYTES) into pvDest; nothing when none is shown.
void DD_LCD_vScreenDump(void* pvDest);
// Every page black, then page 0 shown.
void DD_LCD_vCLS(void);

// Panel power and timing controls: nothing to do on this board.
void DD_LCD_vSetupPins(void);
void DD_LCD_vDisplayPowerOff(void);
void DD_LCD_vDisplayPowerOn(void);
void DD_LCD_vLCDPowerOff(void);
void DD_LCD_vLCDPowerOn(void);
void DD_LCD_vEnable(void);
void DD_LCD_vDisable(void);
void DD_LCD_vDisplayOff(void);
void DD_LCD_vDisplayOn(void);
void DD_LCD_vSetVCom(U32 u32DutyCycle);

void* DD_UTIL_MemcpyProxy(void* pvDest, const void* pvSrc, size_t n);
void* DD_UTIL_MemsetProxy(void* pvDest, int c, size_t n);
// Screen-sized copies of the bitmap code and the chart views.
void DD_UTIL_FastMemcpyProxy(void* pvDest, const void* pvSrc, U32 u32Bytes);
