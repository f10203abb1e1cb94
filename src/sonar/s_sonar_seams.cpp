// The sonar chain's calls handed to the screens, readouts and navigation task below it, installed at start-up:
// a static registration, so that every program linking the sonar chain has them before its
// first task runs.
#include "s_detect.h"
#include "h_coproc.h"
#include "s_speedalarm.h"
#include "s_transducer.h"
#include "t_info_seam.h"
#include "t_n_history.h"
#include "t_n_history_flasher.h"
#include "t_n_history_imaging.h"
#include "t_n_history_mss.h"
#include "t_n_history_view.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_wpt_draw.h"
#include "t_n_history.h"
#include "t_n_history_alarms.h"
#include "t_n_history_izoom.h"
#include "t_n_history_ppi.h"
#include "t_screen_seam.h"
// the playback control's menu rebuilds
#include "s_transducer_chirp.h"
#include "t_view_sonar_seam.h"

static const T_INFO_SONAR_CALLS s_infoCalls = {
    T_N_HISTORY_bDrawSiZoomWindow, T_N_HISTORY_bDrawDiZoomWindow, T_N_HISTORY_bIsMyCursorView,
    T_N_HISTORY_bInSideImageView,  T_N_HISTORY_bInDownImageView,  T_N_HISTORY_bMSSCursorOffset,
    T_N_HISTORY_bIsProbrixDataEnabled, T_N_HISTORY_vUpdateToneState, S_SPEEDALARM_bHandleKeys,
    S_SPEEDALARM_vRender,
};

static const NAV_SONAR_CALLS s_navCalls = {
    T_N_HISTORY_vDrawSonarSplit,           T_N_HISTORY_vDrawCircularFlasher,
    T_N_HISTORY_vDrawSidescanSonarSplit,   T_N_HISTORY_vDrawDownScanvueSonarSplit,
    T_N_HISTORY_vDrawVerticalScrollView,   T_N_HISTORY_vDrawDownScanvueSplit,
    T_N_HISTORY_vDrawSidescanDownScanvueSplit, T_N_HISTORY_vDrawPPIDisplay,
    T_N_HISTORY_u8CurrentSITransducer,     S_TRANSDUCER_u32GetElementBit,
    T_N_HISTORY_bIsMyCursorView,
};

static const VIEW_SONAR_MENU_CALLS s_viewMenuCalls = {
    .pfnUpdateChirpFreqMenu = S_TRANSDUCER_vUpdateChirpFreqMenu,
    .pfnUpdateImagingDIFreqMenu = S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu,
    .pfnUpdateImagingSIFreqMenu = S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu,
    .pfnUpdateImaging360FreqMenu = S_TRANSDUCER_vUpdateChirpImaging360FreqMenu,
};

static void s_vInstall(void)
{
  T_VIEW_SEAM_vSetSonarMenus(&s_viewMenuCalls);
  T_NAV_vRegisterSonarCalls(&s_navCalls);
  T_NAV_vRegisterSweepCursorWaypoint(T_N_HISTORY_vUpdateMSSCurosrWaypoint);
  T_INFO_SEAM_vSetSonar(&s_infoCalls);
  T_SCREEN_SEAM_vSetSonar(S_DETECT_bTransducerConnected, H_COPROC_vInitialize);
  T_SCREEN_SEAM_vSetSideImageView(T_N_HISTORY_bInSideImageView);
  T_SCREEN_SEAM_vSetTransducerNames(S_TRANSDUCER_pasGetTransducerName);
}

[[maybe_unused]] static const bool s_bInstalled = (s_vInstall(), true);
