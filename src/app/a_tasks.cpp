// The task table: stack size, priority and entry function of every numbered task.
#include "a_tasks.h"

#include "l_utils.h"

// Entry functions. Each lives in its own module; the tasks that have nothing to do in this
// configuration end at once (a_standin.cpp).
void T_UART_vMain(void);
// Defined in a_standin.cpp with an empty body, so task 3 ends as soon as it is entered. Its row
// stays in the table because the tasks are numbered by position. The declarations here and the
// definitions there both have C++ linkage, so putting only one side in extern "C" would break the
// link.
void T_DUMMY_vMain(void);
void T_DISPLAY_vMain(void);
void T_VIEW_vMain(void);
void T_VIEWKEY_vMain(void);
void T_ADC_vMain(void);
void T_KEYBOARD_vMain(void);
void T_SPEED_vMain(void);
void T_INFO_vMain(void);
void T_N_PROCESS_vMain(void);
void T_N_PING_vMain(void);
void T_CHART_vMain(void);
void T_NVRAM_vMain(void);
void T_MENU_vMain(void);
void T_NAV_vMain(void);
// H_PLATFORM_vSetup runs before the tasks and starts the Bluetooth set-up script without waiting
// for it, so this task may begin while the script is still running.
void T_BTNC_vMain(void);
void T_STARTUP_vMain(void);
void T_TONE_vMain(void);
void T_NMEA_vMain(void);
void T_ALARM_vMain(void);
void T_PCC_vMain(void);
void T_BAROMETER_vMain(void);
void T_ACC_vMain(void);
void T_TEMP_vMain(void);
void T_BATTERY_vMain(void);
void T_INLINETEST_vMain(void);
// An empty placeholder, while T_ACC_vMain is not one. The two are separate tasks, 24 and 28, with
// priorities 100 and 80.
void T_ACC_COMM_vMain(void);
void T_MMC_vMain(void);
void T_N_HISTORY_vMain(void);
void T_BUTTON_vMain(void);
void T_CHART_INFO_vMain(void);
void T_3D_HISTORY_vMain(void);
void T_3D_PROCESS_vMain(void);
void T_DEVELOPMENT_vMain(void);
void T_3D_HISTORY_RENDER_vMain(void);
void T_BATHYMETRY_vMain(void);
// Unlike the three T_3D_ entries above, this is no placeholder from a_standin.cpp.
// H_PLATFORM_vSetup calls the module's T_CHART_3D_vInitImageToolkit before the tasks start.
void T_CHART_3D_vMain(void);
void T_HTML_vMain(void);
void T_ETHERNET_vMain(void);
void T_SOUND_vMain(void);
// This placeholder and T_SOCKET_vMain log their name and kernel thread id before they return; the
// other placeholders end without a trace.
void T_SLPD_vMain(void);
void T_SLPTEST_vMain(void);
void T_SOCKET_vMain(void);
void T_XDUCERID_vMain(void);
// One module with three entries, and so three tasks, 46 to 48. The first two have 4096 and 90 in
// their rows; T_GMSG_vTestMain has 8192 and 100, though it is an empty placeholder.
void T_GMSG_vMain(void);
void T_GMSG_vSocketMain(void);
void T_GMSG_vTestMain(void);
void T_SLP_CLIENT_vMain(void);
void T_SUDP_IN_vMain(void);
void T_SUDP_OUT_vMain(void);
void T_RADAR_vMain(void);
void T_RADAR_DATA_vMain(void);
void T_RADAR_SERVER_vMain(void);
void T_READ_RECORD_PINGDATA_vMain(void);
void T_RADAR_CLIENT_vMain(void);
void T_ETHBCAST_vMain(void);
void T_ETH_UPDATER_vMain(void);
void T_MSSCONTROL_vMain(void);
void T_MSSBCAST_vMain(void);
void T_NET_PING_RECEIVE_vMain(void);
void T_CORVIO_vMain(void);
void T_BTREMOTE_vMain(void);
void T_MESSAGEBOX_vMain(void);
void T_DEPTHORA_LIVE_vMain(void);
void T_QUARROW_vMain(void);
void T_CORVIO_REMOTE_vMain(void);
void T_PLOTVAULT_vMain(void);
// Its row has the same stack size and priority as that of T_RADAR_SERVER_vMain (2048 and 85). All
// entries share one function type, so the compiler would not notice two of them exchanged in the
// table.
void T_RADAR_SERVER_CHIRP_vMain(void);
void T_FCIDSERVER_vMain(void);
void T_VAREK_NETWORKING_vMain(void);
void T_QUANDEL_NETWORKING_vMain(void);
void T_NMEA2K_STACK_vMain(void);

// A row's place is its task number less one: task 5, T_VIEW_vMain, is TaskParams[4]. Removing a
// row from the middle renumbers every task after it, and it still compiles: the array keeps
// NUM_TASKS elements and the last is filled with zeros, leaving a null entry function. One row too
// many is a compile error. The extern declaration in a_tasks.h gives this const array external
// linkage; without it the table would be private to this file.
const TASK_PARAM TaskParams[NUM_TASKS] = {
    {2048, 90, rtxcbug},  // 1
    {1024, 70, T_UART_vMain},  // 2
    {1024, 100, T_DUMMY_vMain},  // 3
    {1024, 100, T_DISPLAY_vMain},  // 4
    {8192, 100, T_VIEW_vMain},  // 5
    {512, 98, T_VIEWKEY_vMain},  // 6
    {1024, 90, T_ADC_vMain},  // 7
    {2048, 95, T_KEYBOARD_vMain},  // 8
    {1024, 100, T_SPEED_vMain},  // 9
    {1024, 100, T_INFO_vMain},  // 10
    {2048, 81, T_N_PROCESS_vMain},  // 11
    {2048, 100, T_N_PING_vMain},  // 12
    {61440, 100, T_CHART_vMain},  // 13
    {1024, 100, T_NVRAM_vMain},  // 14
    {4098, 98, T_MENU_vMain},  // 15
    {16384, 98, T_NAV_vMain},  // 16
    {32768, 100, T_BTNC_vMain},  // 17
    {2048, 95, T_STARTUP_vMain},  // 18
    {1024, 92, T_TONE_vMain},  // 19
    {4096, 70, T_NMEA_vMain},  // 20
    {1024, 100, T_ALARM_vMain},  // 21
    {2048, 100, T_PCC_vMain},  // 22
    {1024, 100, T_BAROMETER_vMain},  // 23
    {512, 100, T_ACC_vMain},  // 24
    {1024, 100, T_TEMP_vMain},  // 25
    {1024, 100, T_BATTERY_vMain},  // 26
    {4096, 100, T_INLINETEST_vMain},  // 27
    {512, 80, T_ACC_COMM_vMain},  // 28
    {4096, 100, T_MMC_vMain},  // 29
    {2048, 100, T_N_HISTORY_vMain},  // 30
    {512, 100, T_BUTTON_vMain},  // 31
    {32768, 100, T_CHART_INFO_vMain},  // 32
    {4096, 100, T_3D_HISTORY_vMain},  // 33
    {4096, 100, T_3D_PROCESS_vMain},  // 34
    {1024, 100, T_DEVELOPMENT_vMain},  // 35
    {4096, 100, T_3D_HISTORY_RENDER_vMain},  // 36
    {2048, 100, T_BATHYMETRY_vMain},  // 37
    {32768, 100, T_CHART_3D_vMain},  // 38
    {8192, 100, T_HTML_vMain},  // 39
    {2048, 80, T_ETHERNET_vMain},  // 40
    {1024, 92, T_SOUND_vMain},  // 41
    {16384, 90, T_SLPD_vMain},  // 42
    {16384, 100, T_SLPTEST_vMain},  // 43
    {4096, 100, T_SOCKET_vMain},  // 44
    {4096, 60, T_XDUCERID_vMain},  // 45
    {4096, 90, T_GMSG_vMain},  // 46
    {4096, 90, T_GMSG_vSocketMain},  // 47
    {8192, 100, T_GMSG_vTestMain},  // 48
    {16384, 100, T_SLP_CLIENT_vMain},  // 49
    {2048, 100, T_SUDP_IN_vMain},  // 50
    {2048, 100, T_SUDP_OUT_vMain},  // 51
    {2048, 100, T_RADAR_vMain},  // 52
    {1024, 100, T_RADAR_DATA_vMain},  // 53
    {2048, 85, T_RADAR_SERVER_vMain},  // 54
    {2048, 100, T_READ_RECORD_PINGDATA_vMain},  // 55
    {1024, 100, T_RADAR_CLIENT_vMain},  // 56
    {32768, 97, T_ETHBCAST_vMain},  // 57
    {16384, 100, T_ETH_UPDATER_vMain},  // 58
    {4096, 60, T_MSSCONTROL_vMain},  // 59
    {32768, 97, T_MSSBCAST_vMain},  // 60
    {2048, 100, T_NET_PING_RECEIVE_vMain},  // 61
    {16384, 100, T_CORVIO_vMain},  // 62
    {2048, 90, T_BTREMOTE_vMain},  // 63
    {2048, 100, T_MESSAGEBOX_vMain},  // 64
    {16384, 100, T_DEPTHORA_LIVE_vMain},  // 65
    {4096, 126, T_QUARROW_vMain},  // 66
    {1024, 126, T_CORVIO_REMOTE_vMain},  // 67
    {4096, 126, T_PLOTVAULT_vMain},  // 68
    {2048, 85, T_RADAR_SERVER_CHIRP_vMain},  // 69
    {2048, 85, T_FCIDSERVER_vMain},  // 70
    {1024, 85, T_VAREK_NETWORKING_vMain},  // 71
    {1024, 85, T_QUANDEL_NETWORKING_vMain},  // 72
    {32768, 100, T_NMEA2K_STACK_vMain},  // 73
};
