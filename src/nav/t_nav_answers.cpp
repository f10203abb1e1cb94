// The stand-ins' answers (see the header).
#include "t_nav_answers.h"

#include <string.h>

static NAV_ANSWERS s_Answers = {};

NAV_ANSWERS* T_NAV_pAnswers(void) { return &s_Answers; }
void T_NAV_vResetAnswers(void) { memset(&s_Answers, 0, sizeof s_Answers); }
