// The calls the Ethernet task makes into the libraries above the unit network (the ping task,
// the transducer tables, the sonar history, the temperature task, the NMEA code, the alarm task,
// the gateway broadcast task, the navigation task and the Bluetooth task). The unit installs
// them from src/app at start-up; a test installs recorders. A call whose slot is empty (or
// before anything is installed) does nothing and gives FALSE, 0 or NULL, so that the source
// lists work without those libraries.
#pragma once

#include "gmsg_address.h"
#include "h_database.h"
#include "l_types.h"
#include "u_wstring.h"

typedef struct {
  // Ping task: make this unit's transducer, or another unit's, the source of a sonar kind;
  // the stored server of a sonar index.
  BOOLEAN (*pfnSwitchToLocalSonar)(U16 u16Kind);
  void (*pfnSwitchToNetworkSonar)(U16 u16Kind, U32 u32Transducer, U32 u32Unit);
  void (*pfnGetServerAddress)(GMSG_ADDRESS* pAddress, U16 u16Index);
  // Transducer tables: the name table of a transducer id, the frequency text of beams or of a
  // transducer, the beams of a transducer for a kind, and its source mask (bit n = kind n).
  const ARRAY_OF_STRING_PTRS* (*pfnTransducerName)(U32 u32Transducer);
  const char* (*pfnFrequencyText)(U32 u32Value, U32 u32Kind, U32 bByTransducer);
  U32 (*pfnBeams)(U32 u32Transducer, U32 u32Kind);
  U32 (*pfnSonarSources)(U32 u32Transducer);
  // Sonar history: re-evaluate the composite down-looking mode; ask whether to forget the
  // local 360 unit for a new network one.
  void (*pfnSetCompositeDIMode)(void);
  void (*pfnForgetLocal360)(void);
  // Temperature task: sensor 0 (transducer) or 1 (auxiliary) present.
  BOOLEAN (*pfnTempSensorPresent)(U32 u32Sensor);
  // NMEA: the NMEA 2000 view's GPS registration, the fix text of a fix value, the fix values of
  // the external and internal receivers, and the chosen NMEA 2000 GPS.
  void (*pfnRegisterToNMEA2kView)(U32 u32Device, U32 u32Source);
  void (*pfnUnregisterToNMEA2kView)(U32 u32Device);
  DB_TEXT_TABLE (*pfnFixText)(U32 u32Fix);
  U32 (*pfnExternalFix)(void);
  U32 (*pfnInternalFix)(void);
  void (*pfnSelectNMEA2kGPS)(const char* pcSourceInfo, BOOLEAN bSave);
  // Alarm task: raise the network alarm of a priority with its text (of the current language).
  void (*pfnRaiseAlarm)(U32 u32Priority, const char* pcText);
  // Gateway broadcast task (task 57): a gateway GPS listed with its serial number and slot, the
  // gateway GPS chosen again, its GPS table emptied.
  void (*pfnAddGatewayGPS)(const char* pcSourceInfo, U32 u32Serial, U8 u8Slot);
  void (*pfnSwitchGatewayGPS)(void);
  void (*pfnRestoreGatewayGPS)(void);
  // Discovery client: this model's supported beams; whether the ping task still has clients,
  // and its reset of the 2-D clients once none is left; the ping task's client-lost flag.
  U32 (*pfnSupportedBeams)(void);
  BOOLEAN (*pfnPingActiveClients)(void);
  void (*pfnPingResetAdvClients)(void);
  void (*pfnPingSetClientLost)(BOOLEAN bSet);
  // Screens: the left edge of the drawable area (right of the info panel); the editing
  // alphabet of a language (none installed: capitals, digits and the space).
  U32 (*pfnXOrigin)(void);
  char (*pfnNextCharInAlphabet)(U32 u32Language, char c);
  char (*pfnPrevCharInAlphabet)(U32 u32Language, char c);
  // Radar: the address and MAC texts of the connected radar of a model family.
  BOOLEAN (*pfnRadarIpAndMacAddress)(U8 u8Model, char* pcIp, char* pcMac);
  // Transducer settings: the CHIRP menus again, after a server's CHIRP capability was read.
  void (*pfnUpdateChirpConfigMenu)(void);
  // NMEA: the external receiver's ticks without data.
  U32 (*pfnExternalDataTimeout)(void);
  // Bluetooth task: a downrigger controller is paired with this unit.
  BOOLEAN (*pfnQuandelPaired)(void);
  // Navigation task: the 360 views on or off; ping task: the network client of a sonar index
  // (0 2-D, 1 DI, 2 SI, 3 360) is connected to its server.
  void (*pfnEnableSonar360Displays)(BOOLEAN bEnable);
  BOOLEAN (*pfnNetworkClientConnected)(U16 u16Index);
} T_ETHERNET_CALLS;

// Installs the table (kept by pointer; NULL empties it). Call before the Ethernet task starts.
void T_ETHERNET_vSetCalls(const T_ETHERNET_CALLS* pCalls);
// The installed table; never NULL (an empty one before anything is installed).
const T_ETHERNET_CALLS* T_ETHERNET_pCalls(void);
