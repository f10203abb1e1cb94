// Depth conversions of the presentation and the spot soundings.
#include "pl_sounding.h"

#include <math.h>

#include "gp_util.h"

// Turns depths between display and chart units and puts soundings on the screen. Contour limits go
// through integer factors in place, while soundings go through floating point by way of metres and
// come out as a whole part, a tenths digit and flags. The printer takes such parts as plain
// arguments, with a negative tenths value standing for no digit, so its caller has to translate
// the flags first.
ERRORCODE pl_ConvertDepthValue(SLONG* plDepth, UCHAR ucChartUnit, PL_DEPTHUNIT eDisplay)
{
  // factors over 1,024, by display unit (rows) and chart unit 2, 3, 4 (columns); 1024 unchanged
  static const S64 factors[3][3] = {{1024, 3359, 560}, {312, 1024, 170}, {1871, 6141, 1024}};
  if (eDisplay < PL_METERS || eDisplay > PL_FATHOMS || ucChartUnit < 2 || ucChartUnit > 4) return PL_ERR_UNIT_PAIR;
  const S64 f = factors[eDisplay - PL_METERS][ucChartUnit - 2];
  if (f == 1024) return 0x80000000u;
  // Division drops the fraction toward zero: 100 metres into feet is 335,900 / 1,024 = 328, and
  // -10 metres gives -32.
  S64 v = (S64)*plDepth * f / 1024;  // 64 bits: the deepest stored limits overflow 32
  if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  if (v < -0x7FFFFFFF - 1) v = -0x7FFFFFFF - 1;
  *plDepth = (SLONG)v;
  return 0x80000000u;
}

ERRORCODE ConvertSpotSoundings(DOUBLE value, SINT from, SINT to, ULONG* pulWhole, SINT* piTenths, UCHAR* pucFlags)
{
  static const DOUBLE deep[3] = {30.0, 98.42519685, 16.4105997};
  DOUBLE v = fabs(value);
  *piTenths = 0;
  // Metres are the middle step: 10 feet into fathoms is 3.048 metres, then 1.667, so whole part 1
  // and tenths 6.
  if (from != to) {
    if (from == 1) v *= 0.3048000000012192;
    if (from == 2) v *= 1.8280867578532185;
    if (to == 1) v *= 3.280839895;
    if (to == 2) v *= 0.54701999;
  }
  // Rounds to thousandths so that a product just under a whole value does not lose a digit; the
  // tenths are then cut, not rounded: 12.96 gives 12 and 9.
  const DOUBLE scaled = v * 1000 + 0.5;
  const ULONG m = scaled < 4294967295.0 ? (ULONG)scaled : 0xFFFFFFFFu;  // a damaged depth stays in range
  *pulWhole = m / 1000;
  *piTenths = (SINT)(m % 1000 / 100);
  *pucFlags = 0;
  if (value < 0) *pucFlags |= PL_SOUNDING_DRYING;
  // The limits are 30 metres in each unit. The digit itself stays in piTenths: 31.4 metres still
  // yields 4, with the flag telling the caller to leave it out.
  if (*piTenths == 0 || v > deep[to >= 0 && to <= 2 ? to : 0]) *pucFlags |= PL_SOUNDING_NO_TENTHS;
  return 0x80000000u;
}

void PrintSpotSoundings(GR_CONTEXT* gc, SINT x, SINT y, BOOL bDrying, ULONG ulWhole, SINT iTenths, BOOL bOldEyes)
{
  const auto failed = [](ERRORCODE e) { return e < 0x10000000u; };  // warnings go on
  char figure[16];
  ut_itoa((SLONG)(ulWhole > 0x7FFFFFFFu ? 0x7FFFFFFFu : ulWhole), figure, 10);
  const SINT font = bOldEyes ? 4 : 1, fw = gr_GetFontWidth(font), len = ut_strlen(figure);
  // The tenths digit is given a full cell of the larger font, so "12" with tenths at width 8 takes
  // 24 and starts 12 left of x.
  const SINT w = fw * len + (iTenths >= 0 ? fw : 0);
  const SINT x0 = x - w / 2, y0 = y - (gr_GetFontHeight(font) - gr_GetFontDescender(font)) / 2;
  if (failed(gr_SetFontType(gc, font)) || failed(gr_SetAbsPenPos(gc, x0, y0)) || failed(gr_PrintString(gc, figure))) return;
  if (bDrying && (failed(gr_SetAbsPenPos(gc, x0, y0 - 1)) || failed(gr_PrintString(gc, "_")))) return;
  if (iTenths < 0) return;
  const char digit[2] = {(char)('0' + iTenths % 10), 0};
  if (failed(gr_SetAbsPenPos(gc, x0 + fw * len, y0 - 2)) || failed(gr_SetFontType(gc, bOldEyes ? 3 : 0))) return;
  gr_PrintString(gc, digit);
}
