// The answers the autopilot modes' stand-ins give and what they were sent (t_nav_corvio_nbr.h);
// kept outside the stand-in file so that they stay when the stand-ins go.
#include "t_nav_corvio_nbr.h"

static T_NAV_CORVIO_NBR_ANSWERS s_answers;
static T_NAV_CORVIO_NBR_SENT s_sent;

T_NAV_CORVIO_NBR_ANSWERS* T_NAV_CORVIO_NBR_pAnswers(void) { return &s_answers; }
T_NAV_CORVIO_NBR_SENT* T_NAV_CORVIO_NBR_pSent(void) { return &s_sent; }
void T_NAV_CORVIO_NBR_vReset(void)
{
  s_answers = T_NAV_CORVIO_NBR_ANSWERS{};
  s_sent = T_NAV_CORVIO_NBR_SENT{};
  DQShmFTCResult = DQShmFTCResult_Struct{};
}
