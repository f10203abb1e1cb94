// Frame-buffer device seam: an 800 x 480 RGB565 screen whose virtual height holds four pages
// one above the other, all mapped into memory; a page is shown by panning to it and waiting
// for vertical sync. Board: "/dev/fb0" of the OMAP display subsystem. Host: the file
// ROOT/dev/fb0 of four pages, the shown page number in ROOT/dev/fb0.pan, and a presenter
// (an SDL window with a display, else ROOT/screen/last.png).
// Every call takes the surface first; results are 0 or -1 unless said otherwise.
#pragma once

#include <linux/fb.h>
#include <stdint.h>

enum { OMAPFB_PAGES = 4, OMAPFB_WIDTH = 800, OMAPFB_HEIGHT = 480 };
enum { OMAPFB_PAGE_BYTES = OMAPFB_WIDTH * OMAPFB_HEIGHT * 2 };
enum { OMAPFB_COLOR_KEY = 0x8401 };  // RGB565 red 16, green 32, blue 1

typedef struct {
  void* virtDisplays[OMAPFB_PAGES];  // page k at k x displaySize from the start of the mapping
  uint32_t displaySize;              // bytes per page
  int fd;
} osal_surface_t;

typedef struct {
  osal_surface_t s;
  int displayIdx;  // page handed out next by omapfb_getpbuff, round robin
  struct fb_var_screeninfo varInfo;
  struct fb_fix_screeninfo fixInfo;
} omapfb_osal_surface_t;

typedef struct {
  void* buffer;
  int displayIdx;
} osal_buf_t;

typedef enum {
  OSAL_VIDEO_RGB24 = 0,
  OSAL_VIDEO_BGR24 = 1,
  OSAL_VIDEO_ARGB32 = 2,
  OSAL_VIDEO_RGBA32 = 3,
  OSAL_VIDEO_RGB565 = 4,
  OSAL_VIDEO_YCBCR = 5,
  OSAL_VIDEO_YUYV = 6,
  OSAL_VIDEO_UYVY = 7,
  OSAL_VIDEO_YUY422 = 8,
  OSAL_VIDEO_YUV420 = 9
} osalcolorspaceenum;

// Opens the device, reads its screen information and sets 800 x 480 visible, 800 x 1920
// virtual, offsets 0. Remembers the surface for omapfb_pan.
int omapfb_open(omapfb_osal_surface_t* pS);
// Maps the whole virtual screen shared and fills the page addresses.
int omapfb_start(omapfb_osal_surface_t* pS);
// -1 switches keying off; any other value becomes the video-source key.
int omapfb_set_chromakey(omapfb_osal_surface_t* pS, int value);
// The page displayIdx, which then advances modulo 4.
int omapfb_getpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf);
// Pans to the page and returns after the following vertical sync.
int omapfb_putpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf);
// Stores the horizontal offset and pans the remembered surface to it.
int omapfb_pan(omapfb_osal_surface_t* pS, int xOffset);
// Fills the next page with the 32-bit value (two pixels per word) and shows it.
int omapfb_fillrgb(omapfb_osal_surface_t* pS, uint32_t value);
int omapfb_setformat(omapfb_osal_surface_t* pS, int width, int height, osalcolorspaceenum format);
// Prints the variable screen information.
int omapfb_dump(omapfb_osal_surface_t* pS);
int omapfb_stop(omapfb_osal_surface_t* pS);
int omapfb_close(omapfb_osal_surface_t* pS);
// Board: the control call, repeated while interrupted; other failures are logged and printed.
int xioctl_trace(int fd, unsigned long request, const char* name, void* arg);

// Shown page and horizontal offset shared by the backends (set by open and the pans).
extern omapfb_osal_surface_t* g_pS;
extern int g_offset;

// Host: writes ROOT/screen/last.png now when the shown page changed since the last one
// (for the exit path; the presenter otherwise writes it at most once a second). Board: nothing.
void HP_FB_vFlushScreen(void);
// Host window: the keypad code (a Linux key code, as the board's keypad sends it) of a key of
// the PC's keyboard given by its SDL key code, or -1 for a key the unit does not take (and
// always -1 without SDL).
int HP_FB_nWindowKey(int sdlKey);
// Host window: the factor (0..255) the window's pixels are scaled by at a backlight brightness
// of 0..250, so that the window's light follows the PWM duty as the board's panel does.
uint8_t HP_FB_u8WindowDimming(int brightness);
// Host: the PC key map in one line, shown in the window's title and by ornax --help.
const char* HP_FB_pcKeyMap(void);
