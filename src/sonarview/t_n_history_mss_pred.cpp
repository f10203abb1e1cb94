// The 360 view predicates, apart from the sweep control so that a caller asking only them
// (the ping task) takes in nothing else.
#include <initializer_list>

#include "t_n_history_mss.h"

// Sorts view layouts into 360, side and down views by looking them up in fixed lists. A layout
// missing from a list is answered with false, so a new one must be entered in each list it belongs
// to.
static bool s_in(LAYER_ID v, std::initializer_list<LAYER_ID> set)
{
  for (LAYER_ID s : set)
    if (s == v) return true;
  return false;
}

BOOLEAN T_N_HISTORY_bIsSweepingView(LAYER_ID eView)
{
  return s_in(eView, {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY,
                      SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY});
}

BOOLEAN T_N_HISTORY_bIsSweepingViewActive(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  // View and split are filled in separately, so a caller may name one and take the other from the
  // current screen.
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
  // The plain 360 view counts whatever the split; the combined layouts count only for their right
  // pane.
  if (eView == SONAR_PPI_DISPLAY_VIEW_PRIORITY) return TRUE;
  return T_N_HISTORY_bIsSweepingView(eView) && eSplit == SPLIT_RIGHT_WINDOW;
}

BOOLEAN T_N_HISTORY_bIsMssSideView(LAYER_ID v)
{
  return s_in(v, {SONAR_SIDEVIEW, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, CHART_PLUS_SIDESCAN_VIEW_PRIORITY,
                  DOWNSCANVUE_PLUS_SIDESCAN_VIEW_PRIORITY, DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY,
                  SONAR_SIDESCAN_PLUS_2D_PRIORITY, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                  SI_ON_TOP_AND_DI_ON_BOTTOM_VIEW_PRIORITY, SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY,
                  CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY});
}

BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView)
{
  // The two 360 layouts with DI stand here and in T_N_HISTORY_bIsSweepingView, so the two answers
  // do not exclude each other.
  return T_N_HISTORY_bIsMssSideView(eView) ||
         s_in(eView, {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, DOWNSCANVUE_PLUS_2D_VIEW_PRIORITY,
                      DOWNSCANVUE_VIEW_PRIORITY, SONAR_PPI_PLUS_DI_VIEW_PRIORITY,
                      SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY});
}

