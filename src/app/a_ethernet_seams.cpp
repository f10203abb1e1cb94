// The Ethernet task's calls into the ping task, the transducer tables, the sonar history, the
// temperature task, the NMEA code, the alarm task, the gateway broadcast task, the navigation
// and Bluetooth tasks, the info panel and the radar's address texts, and the menu task's question whether the
// network-source screen is up, installed at start-up: a static registration, so that the unit
// has them before its first task runs.
#include "h_memory.h"
#include "nmea2ksource.h"
#include "t_btnc_quandel.h"
#include "t_ethbcast.h"
#include "t_ethernet_calls.h"
#include "t_fcidserver.h"
#include "t_ethernet_screen.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_n_history_insert.h"
#include "t_n_history_mss.h"
#include "t_n_ping_net.h"
#include "t_nmea.h"
#include "t_nav_edit.h"
#include "t_nav_views.h"
#include "t_nmea_settings.h"
#include "t_temp.h"
#include "s_transducer.h"
#include "s_transducer_nbr.h"  // S_TRANSDUCER_vUpdateChirpConfigMenu
#include "u_alarm.h"
#include "u_nmea_adaptor.h"
#include "u_ping.h"
#include "u_radar.h"

// A network alarm: no icons, choices or callbacks; the general alert, then the custom reminder
// (none given).
static void s_raiseAlarm(U32 u32Priority, const char* pcText)
{
  ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
  if (!p) return;
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = (ALARM_PRIORITY)u32Priority;
  p->pMessageString = pcText;
  p->InitialToneID = TONE_GENERAL_ALERT;
  p->ReminderToneID = TONE_USE_CUSTOM;
  if (L_MBOX_Send(M_ALARM, &p->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(p);
}

static BOOLEAN s_bNetworkClientConnected(U16 u16Index)
{
  return U_PING_eGetNetworkClientState(u16Index) == NETWORK_CLIENT_STATE_CONNECTED ? TRUE : FALSE;
}

static const T_ETHERNET_CALLS s_ethernetCalls = {
    T_N_PING_vSwitchToLocalSonar,
    T_N_PING_vSwitchToNetworkSonar,
    U_PING_vGetServerAddress,
    S_TRANSDUCER_pasGetTransducerName,
    S_TRANSDUCER_pbyteGetFrequencyString,
    S_TRANSDUCER_u32GetBeamsForTransducerAndSource,
    S_TRANSDUCER_u32GetSonarSources,
    T_N_HISTORY_vSetCompositeDIMode,
    T_N_HISTORY_vForgetLocalZorb360ForNewNetworkSource,
    T_TEMP_bIsSensorPresent,
    U_NMEA_Adaptor_vRegisterToNMEA2kView,
    U_NMEA_Adaptor_vUnregisterToNMEA2kView,
    T_NMEA_pFixTypeFromEnum,
    T_NMEA_u32GetExternalIPFI,
    T_NMEA_u32GetInternalIPFI,
    NMEA2kSource_vSelectNMEA2kGPS,
    s_raiseAlarm,
    T_ETHBCAST_vAddGPSinfo,
    T_ETHBCAST_vSwtichGPS,
    T_ETHBCAST_vRestoreDefault,
    S_TRANSDUCER_u32GetBeamsSupportedByModel,
    T_N_PING_bActiveClients,
    T_N_PING_vReset2DAdvClients,
    T_N_PING_vSetClientLost,
    T_INFO_u32XOrigin,
    T_NAV_cNextCharInAlphabet,
    T_NAV_cPrevCharInAlphabet,
    U_RADAR_bRadarIpAndMacAddress,
    S_TRANSDUCER_vUpdateChirpConfigMenu,
    T_NMEA_u32GetExternalDataTimeout,
    T_BTNC_bQuandelPaired,
    T_NAV_vEnableSonar360Displays,
    s_bNetworkClientConnected,
};

[[maybe_unused]] static const bool s_bInstalled =
    (T_ETHERNET_vSetCalls(&s_ethernetCalls), T_FCIDSERVER_vSetPingInfo(T_N_PING_vSetRemoteInfo),
     T_MENU_vSetEthMenuUpQuery(T_ETHERNET_bIsEthMenuUp), true);
