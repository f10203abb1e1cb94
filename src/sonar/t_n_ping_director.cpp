// Ping data director.
#include "t_n_ping_director.h"

#include <string.h>

#include <atomic>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_n_history.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_ping_int.h"
#include "u_ping.h"
#include "u_shutdown.h"
#include "u_view.h"

// Decides the fate of one filled ping descriptor. X_pingDataDirector first offers a live ping to
// the network sender, then checks whether this unit shows the source itself, and finally mails the
// ping or a blank column to the processing task or puts the descriptor back on Q_PING. The order
// matters because the local step gives the descriptor away. Pings from a recording skip the
// network.
static const PRIORITY PROCESS_MAIL_PRIORITY = NORMAL_PRIORITY;  // 3

// Atomic, so the sender can be swapped while another task is directing pings.
static std::atomic<PING_NETWORK_SENDER> s_pfnSender{nullptr};

void T_N_PING_DIRECTOR_vSetNetworkSender(PING_NETWORK_SENDER pfnSender) { s_pfnSender.store(pfnSender); }

static BOOLEAN s_bit(U32 mask, U32 bit) { return (mask >> bit) & 1u; }

static BOOLEAN s_isDemoState(SYSTEM_STATE s)
{
  return s == STATE_SIMULATION || s == STATE_POINT_OF_SALE || s == STATE_PLAYBACK;
}

NET_SOURCE_TYPE T_N_PING_eGetNetSourceType(BEAM Beam)
{
  if (Beam == BEAM_SIDE_LEFT || Beam == BEAM_SIDE_RIGHT) return SONAR_SOURCE_SI;
  if (Beam == BEAM_DOWN_IMAGING) return SONAR_SOURCE_DI;
  return SONAR_SOURCE_2D;
}

static void s_sendToNetwork(NET_SOURCE_TYPE src, networkSonarProcessType kind, PING_DESCRIPTOR* p)
{
  p->bIsLocal = FALSE;
  // The samples are zeroed in place, so local processing of the same ping sees zeros too.
  if (s_bZeroAllPingDataBeforeSending) memset(p->pu8RawSonarData, 0, p->u32NumberOfSamples);
  const BOOLEAN sideOf360 = src == SONAR_SOURCE_SI || src == SONAR_SOURCE_360;
  // Leaving here skips the sender alone; the caller still holds the descriptor and goes on to the
  // local step.
  if (s_u32LocalMSSTransducer != 0 && sideOf360 && s_b360Traveling) return;
  PING_NETWORK_SENDER send = s_pfnSender.load();
  (send ? send : T_N_PING_bSendToNetworkDestinations)((U32)kind, p, src);
}

static BOOLEAN s_shownHere(BOOLEAN isRecordPlayback, NET_SOURCE_TYPE src)
{
  const SYSTEM_STATE state = U_PING_eGetSystemState();
  if (state == STATE_PLAYBACK) return isRecordPlayback;
  // A source received from a connected server is not also shown from local pings, unless the MSS
  // state is non-zero.
  return !(U_PING_eGetNetworkClientState(src) == NETWORK_CLIENT_STATE_CONNECTED && s_u32MSSState == 0);
}

static BOOLEAN s_dropped(NET_SOURCE_TYPE src, const PING_DESCRIPTOR* p)
{
  const SYSTEM_STATE state = U_PING_eGetSystemState();
  const LAYER_ID view = U_VIEW_eCurrentView();
  const U32 net = s_u32NetworkPingMask;
  // Outside the demo states, a set bit in the network mask drops the local ping of the matching
  // source, and side beams are also dropped while the 360 is travelling.
  if (!s_isDemoState(state)) {
    if (p->Beam == BEAM_SIDE_LEFT || p->Beam == BEAM_SIDE_RIGHT) {
      if (s_b360Traveling) return TRUE;
      if (src == SONAR_SOURCE_360 && s_bit(net, 3)) return TRUE;
      if (src == SONAR_SOURCE_SI && (T_N_HISTORY_bIsSweepingView(view) || s_bit(net, 2))) return TRUE;
      return FALSE;
    }
    return p->Beam == BEAM_DOWN_IMAGING && s_bit(net, 1);
  }
  if ((p->Beam == BEAM_LOW_FREQUENCY || p->Beam == BEAM_HIGH_FREQUENCY) && state != STATE_PLAYBACK)
    return s_bit(net, 0);
  if (src == SONAR_SOURCE_SI || src == SONAR_SOURCE_360) {
    // In the demo states the view picks between the two side sources: a sweeping view keeps 360
    // pings, a side view without split keeps SI pings, and other views keep both.
    if (T_N_HISTORY_bIsSweepingView(view)) return src == SONAR_SOURCE_SI;
    if (T_N_HISTORY_bIsSideImageViewWithoutSplit(view)) return src == SONAR_SOURCE_360;
  }
  return FALSE;
}

static void s_mailProcess(GENERIC_MESSAGE* m)
{
  L_MBOX_Send(M_PROCESS, &m->msghdr, PROCESS_MAIL_PRIORITY, 0);
}

static void s_process(NET_SOURCE_TYPE src, PING_DESCRIPTOR* p)
{
  if (s_dropped(src, p)) {
    L_QUEUE_PutWait(Q_PING, &p);
    return;
  }
  // Set again because the network step has cleared it.
  p->bIsLocal = TRUE;
  PING_MESSAGE* m = (PING_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(PING_MESSAGE));
  m->Header.Cmd = CMD_ID_SONAR_PROCESS_PING;
  m->pReturnDescriptor = p;
  s_mailProcess(&m->Header);
}

static void s_blank(PING_DESCRIPTOR* p)
{
  MSG_BLANK_SCROLL_PING* m = (MSG_BLANK_SCROLL_PING*)H_MEMORY_pvCalloc(1, sizeof(MSG_BLANK_SCROLL_PING));
  m->header.Cmd = CMD_ID_BLANK_SCROLL_PING;
  // The beam is copied before the descriptor goes back to Q_PING, where another task may take and
  // refill it.
  m->Beam = p->Beam;
  p->bIsLocal = TRUE;
  L_QUEUE_PutWait(Q_PING, &p);
  s_mailProcess(&m->header);
}

void X_pingDataDirector(NET_SOURCE_TYPE eNetSourceType, BOOLEAN isRecordPlayback,
                        networkSonarProcessType processType, PING_DESCRIPTOR* pReturn1)
{
  if (!isRecordPlayback) s_sendToNetwork(eNetSourceType, processType, pReturn1);
  if (!s_shownHere(isRecordPlayback, eNetSourceType)) {
    // This put does not wait; a failure would lose a descriptor from the pool, so it is logged and
    // the unit is reset.
    if (L_QUEUE_Put(Q_PING, &pReturn1) != 0) {
      ERROR_error(__FILE__, __LINE__, "Couldn't return descriptor to queue");
      U_RESET_vReset(FALSE, FALSE);
    }
    return;
  }
  if (processType == NETWORK_SONAR_PROCESS)
    s_process(eNetSourceType, pReturn1);
  else if (processType == NETWORK_SONAR_PROCESS_BLANK)
    s_blank(pReturn1);
  else
    L_QUEUE_PutWait(Q_PING, &pReturn1);
}
