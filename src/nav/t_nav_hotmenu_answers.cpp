// The answers of the hot-menu and chart-menu stand-ins (see t_nav_hotmenu_nbr.h).
#include "t_nav_hotmenu_nbr.h"

static NAV_HOTMENU_NBR_ANSWERS s_answers;
static bool s_bInitialised;

void T_NAV_HOTMENU_NBR_vResetAnswers(void)
{
  s_answers = NAV_HOTMENU_NBR_ANSWERS{};
  s_answers.bEditorOpens = TRUE;
  s_answers.s32LoadedLakeIndex = -1;
  s_bInitialised = true;
}

NAV_HOTMENU_NBR_ANSWERS* T_NAV_HOTMENU_NBR_pAnswers(void)
{
  if (!s_bInitialised) T_NAV_HOTMENU_NBR_vResetAnswers();
  return &s_answers;
}
