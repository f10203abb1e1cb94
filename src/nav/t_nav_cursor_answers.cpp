// The answers the stand-ins of the cursor, GoTo and mark modules' neighbours give, which a test
// sets, and the user's choice in the least form of the icon picker. Gone with the stand-ins.
#include "t_nav_cursor_nbr.h"
#include "t_nav_marks.h"

static NAV_CURSOR_NBR_ANSWERS s_answers;

NAV_CURSOR_NBR_ANSWERS* T_NAV_CURSOR_NBR_pAnswers(void) { return &s_answers; }

void T_NAV_CURSOR_NBR_vSetAnswers(const NAV_CURSOR_NBR_ANSWERS* pAnswers)
{
  s_answers = pAnswers ? *pAnswers : NAV_CURSOR_NBR_ANSWERS{};
}

void T_NAV_CURSOR_NBR_vPickIcon(U8 u8Icon)
{
  if (!s_answers.bPicking) return;
  s_answers.bPicking = FALSE;
  T_NAV_vHandleNamedMarkWithoutUpdatingPos(nullptr, u8Icon, &s_answers.ptPicked, nullptr);
}
