// The radar's menus, registered by the radar view task with the menu task: the hot menus of the
// full radar view (160) and of the radar pane of the chart and radar view (60, right window) for
// each radar family, the "Radar" sub-menu of "Accessories", the chirp radar's floating "Settings"
// and "Presentation" menus, and the actions behind them (transmission, tuning, the chirp radar's
// service requests). Most items are bound to a settings item that the menu task writes itself;
// the radar server tasks pass those on to the radar. The actions run in the menu task's thread,
// the set-up in the radar view task's.
#pragma once

#include "l_types.h"

// Pulse radar: the hot menus of both radar panes (transmission, STC, gain, FTC, the model's
// ranges, the marker items), after removing the previous ones.
void T_RADAR_vSetupMenus(void);
// Chirp radar: removes the radar hot items of both panes; above RADAR_STATE_STANDBY registers
// "Settings", "Mode", "Range", "Presentation", the "Radar" transmit selector and the marker items.
void T_RADAR_vSetupChirpMenus(void);
// The "Radar" sub-menu under "Accessories" of either family: TRUE registers it, FALSE removes
// every item of it.
void T_RADAR_vSetupAccessoryMenu(BOOLEAN bEnable);
void T_RADAR_vSetupChirpAccessoryMenu(BOOLEAN bEnable);
// The pulse radar's model-dependent groups: "Tune" (with "Manual Tune" on models 10 and 14),
// "Main Bang Suppression" (models 10 and 14) and "Park Antenna" (model 10), each removed and
// added again while the accessory menu is set up and the model allows it.
void T_RADAR_vAddTuneMenu(void);
void T_RADAR_vAddMainBangSuppressionMenu(void);
void T_RADAR_vAddParkAntennaMenu(void);
// "Ais Overlay": registered once, at the first call that finds AIS data connected and the vessel
// position items valid while the pulse accessory menu is set up.
void T_RADAR_vCheckAisMenu(void);
// Installation: "Sector Blanking" while no sector exists, "Clear Blank Sector" while one does.
void T_RADAR_vSetupSectorMenu(BOOLEAN bSectorExists);
// The chirp radar's "Radar" (Standby/Transmit) selector in both panes: registered once while the
// state is above RADAR_STATE_STANDBY, removed otherwise.
void T_RADAR_vSetupChirpTransmitSelector(void);

// Transmission. The toggles swap the start and stop items of both panes (and the main-menu stop
// item) and write 'CRXM' / 'CRXT'.
void T_RADAR_vToggleStartTransmission(void);
void T_RADAR_vToggleStopTransmission(void);
void T_RADAR_vToggleTimedTransmission(void);
void T_RADAR_vStartChirpTransmit(void);
void T_RADAR_vStopChirpTransmit(void);
// The transmit items of both panes and the main menu, as after a stop.
void T_RADAR_vShowStartTransmissionItems(void);
// As after a start.
void T_RADAR_vShowStopTransmissionItems(void);

// Tuning of the pulse radar: "Auto Tune" starts or stops an auto tune ('CRAT'); opening "Manual
// Tune" toggles manual tuning ('CRMT'); opening "Tune" is allowed only in the normal running
// state (else a message and a bad click).
void T_RADAR_vHandleAutoTune(void);
void T_RADAR_vHandleManualTune(void);
BOOLEAN T_RADAR_bHandleTune(void);

// The chirp radar's floating menus.
void T_RADAR_vSettingsSwiftelMenu(void);
void T_RADAR_vPresentationSwiftelMenu(void);

// The chirp radar's service requests: each clicks good, then asks the radar's wired adaptor or
// control endpoint. Telnet toggles: allowed before, forbidden now (and a bad click too).
void T_RADAR_vSetIpDHCP(void);
void T_RADAR_vSetIpStatic(void);
void T_RADAR_vReadNVM(void);
void T_RADAR_vWriteNVM_VIZ(void);
void T_RADAR_vWriteNVM_QZ(void);
void T_RADAR_vTelnetToWiredAdaptor(void);

// Tests: forgets what is registered and the telnet permission.
void T_RADAR_MENU_vResetForTest(void);
