// What the live mapping's least forms answer (t_nav_livemap_nbr.h): kept apart from them so
// that the answers stay when a real live mapping replaces the least forms.
#include "t_nav_livemap_nbr.h"

static NAV_LIVEMAP_ANSWERS s_answers;

NAV_LIVEMAP_ANSWERS* T_NAV_pLiveMapAnswers(void) { return &s_answers; }

void T_NAV_vResetLiveMapAnswers(void)
{
  s_answers = NAV_LIVEMAP_ANSWERS{};
  s_answers.abCardWriteable[0] = s_answers.abCardWriteable[1] = TRUE;
}
