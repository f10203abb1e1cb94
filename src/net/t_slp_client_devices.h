// The discovery client's knowledge of the units on the network for other tasks: the list of
// units and accessories (from the global service directory, the autopilot, an NMEA 2000 gateway
// and a radar) with the details each display unit answers over the settings-item server, and
// the master lookups of the radar, anchor and downrigger tasks. The list is shared under one
// lock by the rebuilding task, the settings-item server that stores answers and the readers.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

typedef enum { DEVICE_UNKNOWN = 0, DEVICE_CONTROL_HEAD = 1, DEVICE_ACCESSORY = 2 } NET_DEVICE_TYPE;

enum {
  SLP_CLIENT_MAX_DEVICES = 40,
  // Sizes of the callers' buffers.
  SLP_CLIENT_MODEL_BYTES = 128,  // model texts
  SLP_CLIENT_SERIAL_BYTES = 32,
  SLP_CLIENT_TEXT_BYTES = 24,  // MAC, address and unit-name texts
  SLP_CLIENT_VERSION_BYTES = 8,  // versions and voltages
  SLP_CLIENT_TIME_BYTES = 16,
  SLP_CLIENT_UNIT_NAME_CHARS = 23,
};

// The radar master's states as the radar task uses them.
enum { SLP_CLIENT_RADAR_NORMAL_RUN = 3, SLP_CLIENT_RADAR_SIMULATION = 4 };

// Rebuilds the list. Runs in the caller's task and blocks it for up to 3.9 s per display unit
// (its questions are paced 300 ms apart).
void T_SLP_CLIENT_vFindConnectedDevices(void);
U32 T_SLP_CLIENT_u32TotalConnectedDevices(void);
// Model, MAC, address, unit name and device-name id of a unit; beyond the count "NONE",
// "00:00:00:00:00:00", "0.0.0.0", "UNKNOWN", 0 and DEVICE_UNKNOWN.
NET_DEVICE_TYPE T_SLP_CLIENT_vFindDeviceInfoByIndex(U32 u32Index, char* pDeviceName, char* pMAC, char* pIP,
                                                    char* pUnitName, U32* u32ModelNum);
// The first unit of that model text: its MAC and address; none: dashes.
void T_SLP_CLIENT_vFindDeviceInfoByName(const char* pDeviceName, char* pMAC, char* pIP);
// FALSE beyond the count; a unit that has not answered shows dashes.
BOOLEAN T_SLP_CLIENT_bFindRemoteDeviceVersion(char* cVersion, U32 u32Index, U32* u32Version);
BOOLEAN T_SLP_CLIENT_bFindRemoteDeviceSerial(char* cSerial, U32 u32Index);
BOOLEAN T_SLP_CLIENT_bFindRemoteControlHeadVoltage(char* cVolt, U32 u32Index);
BOOLEAN T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(char* cTime, U32 u32Index);
BOOLEAN T_SLP_CLIENT_bIsDeviceAlive(U32 u32Index);
void T_SLP_CLIENT_vFindRemoteSerialDevices(U32 u32Index, BOOLEAN* bTemp, BOOLEAN* bSpeed, BOOLEAN* bBTRemote,
                                           BOOLEAN* bBTRemoteDongle);
void T_SLP_CLIENT_vFindRemoteGPS(U32 u32Index, U32* u32Internal, U32* u32External);
// An answer of the unit at u32IP (first octet in the top byte); called by the settings-item server.
void T_SLP_CLIENT_vSetRemoteDeviceInfo(FOURCHARID fcid, U32 u32IP, U32 u32Value);
// The MAC text ("%02X:...") of a unit on eth0 from the kernel's ARP table, after a ping that
// fills it; unless bHaveString, pIP receives u32IP (first octet most significant) as text.
// Dashes when the table has no entry.
void T_SLP_CLIENT_vFindDeviceMacByIP(char* pMAC, U32 u32IP, char* pIP, BOOLEAN bHaveString);
// Master lookups in the global directory; the address texts take 16 bytes.
BOOLEAN T_SLP_CLIENT_bFindRadarMasterService(char* pServerIp, char* pMulticastIp, U32* u32RadarMasterState);
BOOLEAN T_SLP_CLIENT_bFindVarekMasterService(char* pServerIp);
BOOLEAN T_SLP_CLIENT_bFindQuandelMasterService(char* pServerIp);
// Asks the multicast receiver task to join or leave a radar group for mbox; TRUE.
BOOLEAN T_SLP_CLIENT_bRegisterForRadarMulticast(MBOX mbox, const char* pMulticastAddress, U32 u32Port,
                                                BOOLEAN bRegister);

// Tests: the pause after each question (300 ms), the question's sender (NULL: the settings-item
// server's), an observer of every answer stored, and forgetting every unit.
void T_SLP_CLIENT_vSetDevicePacingForTest(U32 u32Ms);
void T_SLP_CLIENT_vSetDeviceRequesterForTest(void (*pfnRequest)(FOURCHARID fcid, U32 u32IP));
void T_SLP_CLIENT_vObserveAnswersForTest(void (*pfnObserver)(FOURCHARID fcid, U32 u32IP, U32 u32Value));
void T_SLP_CLIENT_vResetDevicesForTest(void);
