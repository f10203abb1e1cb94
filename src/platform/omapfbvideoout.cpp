// The frame-buffer calls that are the same on every backend: handing out pages, filling a
// page and printing the screen information.
#include "omapfbvideoout.h"

#include <stdio.h>

omapfb_osal_surface_t* g_pS = nullptr;
int g_offset = 0;

int omapfb_getpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf)
{
  pBuf->buffer = pS->s.virtDisplays[pS->displayIdx];
  pBuf->displayIdx = pS->displayIdx;
  pS->displayIdx = (pS->displayIdx + 1) % OMAPFB_PAGES;
  return 0;
}

int omapfb_fillrgb(omapfb_osal_surface_t* pS, uint32_t value)
{
  osal_buf_t buf;
  omapfb_getpbuff(pS, &buf);
  uint32_t* p = (uint32_t*)buf.buffer;
  for (uint32_t i = 0; i < pS->s.displaySize / 4; i++) p[i] = value;
  return omapfb_putpbuff(pS, &buf);
}

int omapfb_dump(omapfb_osal_surface_t* pS)
{
  const struct fb_var_screeninfo* v = &pS->varInfo;
  const struct {
    const char* name;
    unsigned value;
  } fields[] = {
      {"xres", v->xres},
      {"yres", v->yres},
      {"xres_virtual", v->xres_virtual},
      {"yres_virtual", v->yres_virtual},
      {"xoffset", v->xoffset},
      {"yoffset", v->yoffset},
      {"bits_per_pixel", v->bits_per_pixel},
      {"nonstd", v->nonstd},
      {"activate", v->activate},
      {"height", v->height},
      {"width", v->width},
      {"red.length", v->red.length},
      {"blue.length", v->blue.length},
      {"green.length", v->green.length},
      {"transp.length", v->transp.length},
      {"red.offset", v->red.offset},
      {"blue.offset", v->blue.offset},
      {"green.offset", v->green.offset},
      {"transp.offset", v->transp.offset},
  };
  for (const auto& f : fields) printf("%s = %d\n", f.name, (int)f.value);
  return 0;
}
