// The follow-the-contour entries the navigation task calls (t_nav_ftc_engine.h).
#include "t_nav_ftc_engine.h"

static const T_NAV_FTC_ENGINE s_linked = {
    bInitFtc,
    vGetFTCContour,
    s32GetFTCContourPointCount,
    vGetFTCContourPoint,
    dGetFtcDepth,
    vUpdateHighlightContour,
    s32GetRightContourPointCount,
    s32GetLeftContourPointCount,
    vGetRightContourPoint,
    vGetLeftContourPoint,
};
static T_NAV_FTC_ENGINE s_engine = s_linked;

void T_NAV_vSetFtcEngine(const T_NAV_FTC_ENGINE* pEngine) { s_engine = pEngine ? *pEngine : s_linked; }
const T_NAV_FTC_ENGINE* T_NAV_pFtcEngine(void) { return &s_engine; }
const T_NAV_FTC_ENGINE* T_NAV_pLinkedFtcEngine(void) { return &s_linked; }
