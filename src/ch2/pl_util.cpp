// Shared routines of the chart presentation.
#include "pl_util.h"

namespace {

// Keeps two presentation switches for the whole program and wraps the graphics calls that style
// and draw lines. A style is set first, then the lines are drawn, and drawing a buffer ends by
// turning the pattern off, so a patterned style has to be set again before the next buffer. The
// switches are shared by all windows, not kept per map.
BOOL s_bcreekBedsOn = TRUE;
BOOL s_bnatureOfSeaBedOn = FALSE;

// Codes from 0x10000000 up, warnings as well as the success code 0x80000000, let a sequence
// continue.
bool s_failed(ERRORCODE e) { return e < 0x10000000u; }

}  // namespace

void pl_CreekBedsOn(BOOL bOn) { s_bcreekBedsOn = bOn; }
BOOL pl_AreCreekBedsOn(void) { return s_bcreekBedsOn; }
void pl_NatureOfSeabedOn(BOOL bOn) { s_bnatureOfSeaBedOn = bOn; }
BOOL pl_IsNatureOfSeabedOn(void) { return s_bnatureOfSeaBedOn; }

SINT plu_GetIndex(UCHAR ucLayerCode) { return ucLayerCode >> 2; }

ERRORCODE plu_PrepareWLForDrawing(GR_CONTEXT* gc, UCHAR mode, SINT size, WL_COLOR colour, PTTRNTYPE type, PTTRNTABLENDX index)
{
  ERRORCODE e = gr_SetGMode(gc, mode);
  if (s_failed(e)) return e;
  if (s_failed(e = gr_SetDrawingTool(gc, size == 1 ? STD_PEN : BRUSH))) return e;
  if (s_failed(e = gr_SetPixelSize(gc, size))) return e;
  if (s_failed(e = gr_SetColor(gc, (SINT)colour))) return e;
  const BOOL pattern = index != 99 && (type != 0 || index != 0);
  // The status is set for solid styles too, or a pattern left by the previous style would show
  // through.
  if (s_failed(e = gr_SetPatternStatus(gc, pattern)) || !pattern) return e;
  if (s_failed(e = gr_SetPatternType(gc, type))) return e;
  return gr_SetPatternIndex(gc, index);
}

ERRORCODE plu_ResetWL(GR_CONTEXT* gc)
{
  ERRORCODE e = gr_SetGMode(gc, 0);
  if (s_failed(e) || s_failed(e = gr_SetDrawingTool(gc, STD_PEN)) || s_failed(e = gr_SetPixelSize(gc, 1))) return e;
  return gr_SetPatternStatus(gc, FALSE);
}

ERRORCODE plur_DrawLineBuffer(GR_CONTEXT* gc, const MAPDATA2* b)
{
  // The count comes with the data, so it is held to the buffer's size before it serves as a loop
  // bound.
  const SINT n = b->iCount < 0 ? 0 : b->iCount > CH2_MAPDATA_VALUES ? CH2_MAPDATA_VALUES : b->iCount;
  ERRORCODE e = 0x80000000u;
  // Each step needs two whole points: 6 values give two segments, a seventh is ignored, and fewer
  // than 4 draw nothing.
  for (SINT i = 0; i + 3 < n; i += 2) {
    if (s_failed(e = gr_SetAbsPenPos(gc, b->iBuf[i], b->iBuf[i + 1]))) break;
    if (s_failed(e = gr_DrawAbsLine(gc, b->iBuf[i + 2], b->iBuf[i + 3]))) break;
  }
  // Runs after a failed segment as well; the drawing error then takes precedence over this call's.
  const ERRORCODE off = gr_SetPatternStatus(gc, FALSE);
  return s_failed(e) ? e : s_failed(off) ? off : e;
}

ERRORCODE plr_PrepareWLForDrawingLines(const LINE_DATA* l, GR_CONTEXT* gc)
{
  return plu_PrepareWLForDrawing(gc, l->Mode, l->PixelSize, l->LineColor, 0, l->LineType);
}
