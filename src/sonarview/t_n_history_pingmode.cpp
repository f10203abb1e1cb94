// The ping list of the selected views: which beams the ping task pings for this unit, and
// which beams the histories mark as pinging. Alone in its file so that a test of the layout
// can count the calls with a definition of its own.
#include "h_database.h"
#include "l_mutex.h"
#include "s_transducer.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_n_history_pingmode.h"
#include "t_n_history_select.h"
#include "t_n_ping_list.h"
#include "t_n_history_select_nbr.h"
#include "t_startup.h"

// The sonar source of each data beam: 2-D, 2-D, side, side, down.
static const U32 s_au32BeamSource[NUM_DATA_BEAMS] = {SONAR_SOURCE_2D, SONAR_SOURCE_2D, SONAR_SOURCE_SI,
                                                     SONAR_SOURCE_SI, SONAR_SOURCE_DI};

// Some window shows the beam, or the display beam it blends into.
static bool s_bShown(BEAM beam)
{
  const BEAM blend = s_sBeamInfo[beam].beamBlend;
  for (const SONAR_WINDOW& w : SonarViewInfo.Window)
    if (w.Beam == beam || (blend != 255 && w.Beam == blend)) return true;
  return false;
}

static bool s_bPingBeam(BEAM beam, U32 u32State, U32 u32Transducer2D)
{
  const bool pos = u32State == STATE_POINT_OF_SALE;
  switch (beam) {
    case 0: return s_beamSelect == 0 || s_beamSelect == BEAM_2D_BLEND || s_bShown(beam);
    case 1: return u32Transducer2D != 19 && u32Transducer2D != 20;  // those have no high beam
    case 2:
    case 3: return pos || s_bShown(beam) || S_TRANSDUCER_bIsSideScanvue();
    default: return pos || s_bShown(beam) || S_TRANSDUCER_bIsDownScanvue();
  }
}

void vSelectPingMode(void)
{
  const U32 state = T_N_HISTORY_u32Fetch(FCC("CCST"));
  const U32 transducer2D = S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_2D);
  T_N_PING_vClearPingList(FALSE);
  if (state == STATE_PLAYBACK) {
    // A recording is shown: the beams it holds, and nothing pinged.
    for (BEAM b = 0; b < NUM_DATA_BEAMS; b++) s_sBeamInfo[b].bPinging = (s_u32ReadBeamPingMask >> b) & 1;
    return;
  }
  const U32 sources = T_N_PING_u32GetSourcesSelectedByLocal();
  for (BEAM b = 0; b < NUM_DATA_BEAMS; b++) {
    if (!S_TRANSDUCER_u32GetElementBit(sources, s_au32BeamSource[b])) continue;
    if (!s_bPingBeam(b, state, transducer2D)) {
      s_sBeamInfo[b].bPinging = FALSE;
      continue;
    }
    L_MUTEX_LockWait(RES_PINGLIST);
    T_N_PING_bAddBeamToPingList(b, FALSE);
    L_MUTEX_Unlock(RES_PINGLIST);
    s_sBeamInfo[b].bPinging = TRUE;
  }
  T_N_PING_vSelectNetworkPingMode();
}
