// Drawing steps shared by the accessory dialogs and views: colours by their number in the colour
// table, and lines, boxes, texts and icons placed at pixel coordinates.
#pragma once

#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"

namespace acc_draw {

inline COLOR col(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }

inline void line(BITMAP* b, U32 c, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT p0 = {x0, y0}, p1 = {x1, y1};
  G_LINE_vDraw(b, col(c), &p0, &p1);
}

// Nothing for an empty size.
inline void box(BITMAP* b, U32 c, S32 x, S32 y, S32 w, S32 h, bool bFilled)
{
  if (w <= 0 || h <= 0) return;
  POINT p = {x, y};
  if (bFilled)
    G_BOX_vDrawFilled(b, col(c), &p, (U32)w, (U32)h);
  else
    G_BOX_vDraw(b, col(c), &p, (U32)w, (U32)h);
}

inline void text(BITMAP* b, const char* s, S32 x, S32 y, U32 c, const FONT_DEF* f)
{
  POINT p = {x, y};
  G_TRUETYPE_M_vPut(b, s, &p, col(c), f);
}

inline void icon(BITMAP* b, const ICON* i, S32 x, S32 y)
{
  POINT p = {x, y};
  G_ICON_vPut(b, i, &p);
}

}  // namespace acc_draw
