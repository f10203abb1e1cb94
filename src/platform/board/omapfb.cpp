// Board frame buffer: "/dev/fb0" of the OMAP display subsystem, four pages in the virtual
// screen, shown by panning and a wait for vertical sync.
#include <errno.h>
#include <fcntl.h>
#include <linux/omapfb.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "omapfbvideoout.h"

static const useconds_t PAN_SETTLE_US = 200;

int xioctl_trace(int fd, unsigned long request, const char* name, void* arg)
{
  int r;
  do {
    r = ioctl(fd, request, arg);
  } while (r == -1 && errno == EINTR);
  if (r == -1) {
    int err = errno;
    fprintf(stderr, "errno %d %s\n", err, name);
    errno = err;
    perror(name);
  }
  return r;
}

int omapfb_open(omapfb_osal_surface_t* pS)
{
  g_pS = pS;
  pS->s.fd = open("/dev/fb0", O_RDWR | O_CLOEXEC);
  if (pS->s.fd < 0) {
    perror("omapfb_open");
    return -1;
  }
  if (xioctl_trace(pS->s.fd, FBIOGET_FSCREENINFO, "FBIOGET_FSCREENINFO", &pS->fixInfo) < 0) return -1;
  if (xioctl_trace(pS->s.fd, FBIOGET_VSCREENINFO, "FBIOGET_VSCREENINFO", &pS->varInfo) < 0) return -1;
  pS->displayIdx = 0;
  pS->s.displaySize = pS->varInfo.yres * pS->fixInfo.line_length;
  if (xioctl_trace(pS->s.fd, FBIOGET_VSCREENINFO, "FBIOGET_VSCREENINFO", &pS->varInfo) < 0) return -1;
  pS->varInfo.xres = OMAPFB_WIDTH;
  pS->varInfo.yres = OMAPFB_HEIGHT;
  pS->varInfo.xres_virtual = OMAPFB_WIDTH;
  pS->varInfo.yres_virtual = OMAPFB_HEIGHT * OMAPFB_PAGES;
  pS->varInfo.xoffset = 0;
  pS->varInfo.yoffset = 0;
  g_offset = 0;
  if (xioctl_trace(pS->s.fd, FBIOPUT_VSCREENINFO, "FBIOPUT_VSCREENINFO", &pS->varInfo) < 0) return -1;
  return 0;
}

int omapfb_start(omapfb_osal_surface_t* pS)
{
  size_t len = (size_t)pS->varInfo.yres_virtual * pS->fixInfo.line_length;
  void* base = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_SHARED, pS->s.fd, 0);
  if (base == MAP_FAILED) {
    perror("omapfb_start");
    return -1;
  }
  for (int k = 0; k < OMAPFB_PAGES; k++) pS->s.virtDisplays[k] = (uint8_t*)base + (size_t)k * pS->s.displaySize;
  return 0;
}

int omapfb_set_chromakey(omapfb_osal_surface_t* pS, int value)
{
  struct omapfb_color_key key = {};
  // the driver's answers are not acted on: keying is a nicety of the video overlay
  ioctl(pS->s.fd, OMAPFB_GET_COLOR_KEY, &key);
  key.trans_key = (uint32_t)value;
  key.key_type = value == -1 ? OMAPFB_COLOR_KEY_DISABLED : OMAPFB_COLOR_KEY_VID_SRC;
  ioctl(pS->s.fd, OMAPFB_SET_COLOR_KEY, &key);
  return 0;
}

static int s_panTo(omapfb_osal_surface_t* pS, unsigned yOffset)
{
  pS->varInfo.xoffset = (unsigned)g_offset;
  pS->varInfo.yoffset = yOffset;
  xioctl_trace(pS->s.fd, FBIOPAN_DISPLAY, "FBIOPAN_DISPLAY", &pS->varInfo);
  usleep(PAN_SETTLE_US);
  uint32_t arg = 0;
  return xioctl_trace(pS->s.fd, FBIO_WAITFORVSYNC, "FBIO_WAITFORVSYNC", &arg) < 0 ? -1 : 0;
}

int omapfb_putpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf)
{
  return s_panTo(pS, pS->varInfo.yres * (unsigned)pBuf->displayIdx);
}

int omapfb_pan(omapfb_osal_surface_t*, int xOffset)
{
  g_offset = xOffset;
  if (g_pS == nullptr) return -1;
  return s_panTo(g_pS, g_pS->varInfo.yoffset);
}

int omapfb_setformat(omapfb_osal_surface_t* pS, int width, int height, osalcolorspaceenum format)
{
  struct fb_var_screeninfo* v = &pS->varInfo;
  switch (format) {
    case OSAL_VIDEO_RGB24: v->bits_per_pixel = 24, v->nonstd = 7; break;
    case OSAL_VIDEO_ARGB32:
      v->bits_per_pixel = 32, v->nonstd = 13;
      v->red = {16, 8, 0}, v->green = {8, 8, 0}, v->blue = {0, 8, 0}, v->transp = {24, 8, 0};
      break;
    case OSAL_VIDEO_RGBA32:
      v->bits_per_pixel = 32, v->nonstd = 13;
      v->red = {8, 8, 0}, v->green = {16, 8, 0}, v->blue = {24, 8, 0}, v->transp = {0, 8, 0};
      break;
    case OSAL_VIDEO_RGB565: v->bits_per_pixel = 16, v->nonstd = 0; break;
    case OSAL_VIDEO_YCBCR: v->bits_per_pixel = 16, v->nonstd = 1; break;
    default: return -1;
  }
  const unsigned bpp = v->bits_per_pixel;
  v->xres = (unsigned)width, v->yres = (unsigned)height;
  v->xoffset = v->yoffset = 0;
  v->activate = FB_ACTIVATE_FORCE;
  v->yres_virtual = (unsigned)height * OMAPFB_PAGES;
  int r = xioctl_trace(pS->s.fd, FBIOPUT_VSCREENINFO, "FBIOPUT_VSCREENINFO", v);
  if (r < 0) return r;
  if (v->transp.offset == 0) fprintf(stderr, "ASSERT failed %s:%d\n", __FILE__, __LINE__);
  if (v->xres != (unsigned)width || v->yres != (unsigned)height || v->bits_per_pixel != bpp ||
      v->yres_virtual != (unsigned)height * OMAPFB_PAGES) {
    printf("%d, %d, %d\n", (int)v->xres, (int)v->yres, (int)v->bits_per_pixel);
    return -1;
  }
  pS->s.displaySize = (uint32_t)height * pS->fixInfo.line_length;
  return 0;
}

int omapfb_stop(omapfb_osal_surface_t* pS)
{
  size_t len = (size_t)pS->varInfo.yres_virtual * pS->fixInfo.line_length;
  if (munmap(pS->s.virtDisplays[0], len) != 0) {
    perror("omapfb_stop");
    return -1;
  }
  return 0;
}

int omapfb_close(omapfb_osal_surface_t* pS) { return close(pS->s.fd); }

void HP_FB_vFlushScreen(void) {}
