// The answers the autopilot modes' stand-ins give and what they were sent (t_nav_corvio_nbr.h);
// kept outside the stand-in file so that they stay when the stand-ins go.
#include "t_nav_corvio_nbr.h"

#include "t_nav_calls.h"

static T_NAV_CORVIO_NBR_ANSWERS s_answers;
static T_NAV_CORVIO_NBR_SENT s_sent;

// ---- The chart engine's contour path, answered from the table ----
static BRENMARLATLONG s_point(const std::vector<FTC_ENGINE_POINT>& v, unsigned i)
{
  return i < v.size() ? v[i] : FTC_ENGINE_POINT{0.0f, 0.0f};
}
static void s_getContour(int nOption, double dLat, double dLon, double dOffset)
{
  T_NAV_CALLS_vNote("vGetFTCContour");
  s_sent.nEngineOption = nOption;
  s_sent.dEngineLat = dLat;
  s_sent.dEngineLon = dLon;
  s_sent.dEngineOffset = dOffset;
}
static unsigned s_count(void) { return (unsigned)s_answers.engine.size(); }
static BRENMARLATLONG s_pathPoint(unsigned i) { return s_point(s_answers.engine, i); }
static double s_depth(void) { return s_answers.dEngineDepth; }
static void s_highlight(double) { T_NAV_CALLS_vNote("vUpdateHighlightContour"); }
static unsigned s_rightCount(void) { return (unsigned)s_answers.engineRight.size(); }
static unsigned s_leftCount(void) { return (unsigned)s_answers.engineLeft.size(); }
static BRENMARLATLONG s_rightPoint(unsigned i) { return s_point(s_answers.engineRight, i); }
static BRENMARLATLONG s_leftPoint(unsigned i) { return s_point(s_answers.engineLeft, i); }

T_NAV_CORVIO_NBR_ANSWERS* T_NAV_CORVIO_NBR_pAnswers(void) { return &s_answers; }
T_NAV_CORVIO_NBR_SENT* T_NAV_CORVIO_NBR_pSent(void) { return &s_sent; }
void T_NAV_CORVIO_NBR_vReset(void)
{
  s_answers = T_NAV_CORVIO_NBR_ANSWERS{};
  s_sent = T_NAV_CORVIO_NBR_SENT{};
  DQShmFTCResult = DQShmFTCResult_Struct{};
  T_NAV_FTC_ENGINE engine = *T_NAV_pFtcEngine();
  engine.vGetFTCContour = s_getContour;
  engine.s32GetFTCContourPointCount = s_count;
  engine.vGetFTCContourPoint = s_pathPoint;
  engine.dGetFtcDepth = s_depth;
  engine.vUpdateHighlightContour = s_highlight;
  engine.s32GetRightContourPointCount = s_rightCount;
  engine.s32GetLeftContourPointCount = s_leftCount;
  engine.vGetRightContourPoint = s_rightPoint;
  engine.vGetLeftContourPoint = s_leftPoint;
  T_NAV_vSetFtcEngine(&engine);
}
