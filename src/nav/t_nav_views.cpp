#include "t_nav_views.h"

#include "u_view.h"

namespace {
struct ViewAndSplit {
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
};
constexpr SPLIT_WINDOW_TYPE FULL = SPLIT_FULL_WINDOW, LEFT = SPLIT_LEFT_WINDOW, RIGHT = SPLIT_RIGHT_WINDOW;
}  // namespace

static const ViewAndSplit s_aNavViews[] = {{CHART_VIEW_PRIORITY, FULL},
                                           {CHART_ICE_VIEW_PRIORITY, FULL},
                                           {BIRDS_EYE_VIEW_PRIORITY, FULL},
                                           {CHART_INSTRUMENT_VIEW_PRIORITY, FULL},
                                           {CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_2D_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_2D_ICE_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_CHART_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_CHART_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, RIGHT},
                                           {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, LEFT},
                                           {RADAR_PLUS_CHART_VIEW_PRIORITY, LEFT},
                                           {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, LEFT},
                                           {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, RIGHT},
                                           {CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, LEFT}};

void T_NAV_VIEWS_vRegisterHotAction(DB_TEXT_TABLE pText, const ICON* pIcon, MENU_PRIORITY priority,
                                    MENU_FUNCTION pfnAction, BOOLEAN bConfirm)
{
  for (const ViewAndSplit& v : s_aNavViews)
    U_MENU_bRegisterHotActionMenu(pText, pIcon, priority, pfnAction, bConfirm, M_BASIC, v.eView, v.eSplit);
}

void T_NAV_VIEWS_vUnregisterHot(DB_TEXT_TABLE pText)
{
  for (const ViewAndSplit& v : s_aNavViews) U_MENU_bUnregisterHotMenuItem(pText, v.eView, v.eSplit);
}
