// libFuzzer target of the vendor library's text printer, which chart texts reach: the first
// bytes choose the font slot, glyph direction, zoom, printing direction, transparency and a clip
// rectangle; the rest is the text. Nothing may be written outside the clip rectangle.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "gp_gl.h"

static FONT s_fonts[6];

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  SINT (*const init[6])(FONT*) = {fnt_INIT_Vavudiziz06x09,      fnt_INIT_Vavudiziz06x11,      fnt_INIT_Vavudiziz09x15,
                                  fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy, fnt_INIT_Vavudiziz18x29_OldEy};
  for (SINT i = 0; i < 6; i++) init[i](&s_fonts[i]), gr_AddFont(&s_fonts[i], i);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 8) return 0;
  const SINT W = 160, H = 120;
  std::vector<UINT32> pixels((size_t)W / 2 * H, 0x12341234u);
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{W, H}, (VSCREENPTR)pixels.data());
  const SINT cx = data[5] % 80, cy = data[6] % 60, cw = 1 + data[7] % 80, ch = 1 + data[7] / 4 % 60;
  gr_SetClipArea(&gc, cx, cy, cw, ch);
  gr_SetFontType(&gc, data[0] % 8);  // slots 6 and 7 are empty
  gr_SetFontDirection(&gc, (PRINTDIR)(data[1] % 5));
  gr_SetFontZoom(&gc, (ZOOMFACTOR)(data[2] % 4), (ZOOMFACTOR)(data[2] / 4 % 4));
  gr_SetPrintingDirection(&gc, data[3] * 2 - 30);
  gr_SetTranspAttr(&gc, data[4] & 1, 0);
  gr_SetColor(&gc, (SINT)(GR_DIRECT_COLOUR | 0xF800));
  gr_SetAbsPenPos(&gc, (SINT)(data[4] % 200) - 20, (SINT)(data[5] % 160) - 20);
  const std::string text((const char*)data + 8, size - 8);
  gr_PrintString(&gc, text.c_str());
  PIXELDIM d;
  gr_StringPixelDim(&gc, text.c_str(), &d);
  gr_GetPStrLen(&gc, text.c_str(), (char)data[1]);
  // Nothing outside the clip rectangle changed.
  const SINT left = gc.cliporig.px, right = gc.cliplim.px, top = gc.cliporig.py, bottom = gc.cliplim.py;
  for (SINT r = 0; r < H; r++)
    for (SINT c = 0; c < W; c++) {
      const UINT32 v = (pixels[(size_t)r * (W / 2) + (size_t)c / 2] >> ((c & 1) * 16)) & 0xFFFF;
      if ((c < left || c > right || r < top || r > bottom) && v != 0x1234) abort();
    }
  return 0;
}
