// LCD driver over the frame-buffer seam. The page table is shared by the view task, the
// view-key task, the keyboard's demonstration scripts, the snapshot preview and the display
// task, so every operation holds s_pageLock; a show holds it through the pan and vertical
// sync as well, so the page the table calls "on display" is always the one last panned to.
#include "dd_lcd.h"

#include <pthread.h>
#include <string.h>
#include <sys/wait.h>

#include "dd_util.h"

static omapfb_osal_surface_t g_lcdSurface;
static DISPLAY_BUF g_displayBuffers[OMAPFB_PAGES];
static int frame_buffer_fd = 0;  // 1 once the device is set up
static pthread_mutex_t s_pageLock = PTHREAD_MUTEX_INITIALIZER;

struct PageLock {
  PageLock() { pthread_mutex_lock(&s_pageLock); }
  ~PageLock() { pthread_mutex_unlock(&s_pageLock); }
};

static int s_pageOf(const void* p)
{
  for (int i = 0; i < OMAPFB_PAGES; i++)
    if (g_displayBuffers[i].bufferStatus != 0 && g_displayBuffers[i].buf.buffer == p) return i;
  return -1;
}

static int s_pageOnDisplay(void)
{
  for (int i = 0; i < OMAPFB_PAGES; i++)
    if (g_displayBuffers[i].bufferStatus == BUFFER_IS_ON_DISPLAY) return i;
  return -1;
}

static void s_show(U32* pu32Buffer)
{
  if (frame_buffer_fd != 1) return;
  int page = s_pageOf(pu32Buffer);
  if (page >= 0) {
    if (g_displayBuffers[page].bufferStatus == BUFFER_IS_ON_DISPLAY) return;
    int shown = s_pageOnDisplay();
    if (shown >= 0) g_displayBuffers[shown].bufferStatus = BUFFER_IS_IDLE;
    g_displayBuffers[page].bufferStatus = BUFFER_IS_ON_DISPLAY;
    omapfb_putpbuff(&g_lcdSurface, &g_displayBuffers[page].buf);
    return;
  }
  int shown = s_pageOnDisplay();
  if (shown >= 0) DD_UTIL_Memcpy(g_displayBuffers[shown].buf.buffer, pu32Buffer, (int)g_lcdSurface.s.displaySize);
}

void DD_LCD_vInit(void)
{
  PageLock g;
  if (frame_buffer_fd == 1) return;
  if (omapfb_open(&g_lcdSurface) != 0) return;
  if (omapfb_start(&g_lcdSurface) != 0) {
    omapfb_close(&g_lcdSurface);
    return;
  }
  omapfb_set_chromakey(&g_lcdSurface, OMAPFB_COLOR_KEY);
  frame_buffer_fd = 1;
  for (int i = 0; i < OMAPFB_PAGES; i++) {
    g_displayBuffers[i].bufferStatus = BUFFER_IS_IDLE;
    omapfb_getpbuff(&g_lcdSurface, &g_displayBuffers[i].buf);
  }
}

void DD_LCD_vDisplayScreen(U32* pu32Buffer)
{
  {
    PageLock g;
    s_show(pu32Buffer);
  }
#ifdef KORVEL_BOARD
  // children the unit started (shell scripts) are collected here, one per show
  waitpid(-1, nullptr, WNOHANG);
#endif
}

U32* DD_LCD_pu32GetFrameBufferPointer(void)
{
  PageLock g;
  int shown = s_pageOnDisplay();
  return shown >= 0 ? (U32*)g_displayBuffers[shown].buf.buffer : nullptr;
}

U32* DD_LCD_pu32GetDisplayBuffer(void)
{
  PageLock g;
  for (DISPLAY_BUF& b : g_displayBuffers) {
    if (b.bufferStatus == BUFFER_IS_IDLE) {
      b.bufferStatus = BUFFER_IS_ALLOCATED;
      return (U32*)b.buf.buffer;
    }
  }
  return nullptr;
}

void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer)
{
  PageLock g;
  int page = s_pageOf(pu32Buffer);
  if (page >= 0) g_displayBuffers[page].bufferStatus = BUFFER_IS_IDLE;
}

void DD_LCD_vScreenDump(void* pvDest)
{
  PageLock g;
  int shown = s_pageOnDisplay();
  if (shown >= 0) DD_UTIL_Memcpy(pvDest, g_displayBuffers[shown].buf.buffer, DD_LCD_SCREEN_DUMP_BYTES);
}

void DD_LCD_vCLS(void)
{
  PageLock g;
  if (frame_buffer_fd != 1) return;
  for (DISPLAY_BUF& b : g_displayBuffers) {
    U16* p = (U16*)b.buf.buffer;
    for (U32 i = 0; i < g_lcdSurface.s.displaySize / 2; i++) p[i] = 0x0000;
  }
  s_show((U32*)g_displayBuffers[0].buf.buffer);
}

void DD_LCD_vSetupPins(void) {}
void DD_LCD_vDisplayPowerOff(void) {}
void DD_LCD_vDisplayPowerOn(void) {}
void DD_LCD_vLCDPowerOff(void) {}
void DD_LCD_vLCDPowerOn(void) {}
void DD_LCD_vEnable(void) {}
void DD_LCD_vDisable(void) {}
void DD_LCD_vDisplayOff(void) {}
void DD_LCD_vDisplayOn(void) {}
void DD_LCD_vSetVCom(U32) {}

void* DD_UTIL_MemcpyProxy(void* pvDest, const void* pvSrc, size_t n) { return memcpy(pvDest, pvSrc, n); }

void* DD_UTIL_MemsetProxy(void* pvDest, int c, size_t n) { return memset(pvDest, c, n); }

void DD_UTIL_FastMemcpyProxy(void* pvDest, const void* pvSrc, U32 u32Bytes)
{
  DD_UTIL_Memcpy(pvDest, pvSrc, (int)u32Bytes);
}
