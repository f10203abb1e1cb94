// The answers the stand-ins of the cursor, GoTo and mark modules' neighbours give, which a test
// sets. Gone with the stand-ins.
// Answers set also stand in for the chart engine's contour search; none: the linked engine.
#include "t_nav_cursor_nbr.h"
#include "t_nav_ftc_engine.h"
#include "t_nav_marks.h"

static NAV_CURSOR_NBR_ANSWERS s_answers;

static BOOLEAN s_contourAnswer(double, double, double) { return s_answers.bContour; }

NAV_CURSOR_NBR_ANSWERS* T_NAV_CURSOR_NBR_pAnswers(void) { return &s_answers; }

void T_NAV_CURSOR_NBR_vSetAnswers(const NAV_CURSOR_NBR_ANSWERS* pAnswers)
{
  s_answers = pAnswers ? *pAnswers : NAV_CURSOR_NBR_ANSWERS{};
  T_NAV_FTC_ENGINE engine = *T_NAV_pFtcEngine();
  engine.bInitFtc = pAnswers ? s_contourAnswer : T_NAV_pLinkedFtcEngine()->bInitFtc;
  T_NAV_vSetFtcEngine(&engine);
}

