// The chirp radar's messages (model code 83) and its wired adaptor's: the wire layouts, the
// senders of the control messages (unicast UDP from mailbox M_CHIRP_RADAR_SERVER), the module's
// address book, the range-index conversion and the all-hosts membership report frame. Every
// multi-byte number on the wire is little-endian; addresses in radar messages are numbers whose
// most significant byte is the first dotted number.
#pragma once

#include "l_types.h"

typedef U8 QARVEL_MODE_T;
typedef enum : U8 {
  QARVEL_MODE_STANDBY = 0,
  QARVEL_MODE_TRANSMITTING = 1,
  QARVEL_MODE_POWER_DOWN = 3,
  QARVEL_MODE_TIMED_TX = 4,
  QARVEL_MODE_SLEEP = 5,
  QARVEL_MODE_STALLED = 7,
  QARVEL_MODE_SELFTEST_FAILED = 10,
} QARVEL_MODE;

typedef U8 QARVEL_PRESET_MODE_T;
enum : U8 {
  QARVEL_PRESET_MODE_HARBOUR = 0,
  QARVEL_PRESET_MODE_COASTAL = 1,
  QARVEL_PRESET_MODE_OFFSHORE = 2,
  QARVEL_PRESET_MODE_WEATHER = 3,
  QARVEL_PRESET_MODES = 4,
};

typedef U32 QARVEL_NVM_INTERFACE_T;
enum : U32 { QARVEL_NVM_MAIN = 0, QARVEL_NVM_PSU = 1, QARVEL_NVM_WIFI = 2 };

enum : U32 {
  QARVEL_CLASS = 0x00280000u,
  QARVEL_WA_CLASS = 0x00290000u,
  QARVEL_MSG_SERVICE_INFO = 0,
  QARVEL_MSG_UNIT_INFO = 1,
  QARVEL_MSG_HEARTBEAT = 0x00280000u,
  QARVEL_MSG_ATTRIBUTES = 0x00280001u,
  QARVEL_MSG_STATUS = 0x00280002u,
  QARVEL_MSG_SPOKE = 0x00280003u,
  QARVEL_MSG_MODE = 0x00280005u,
  QARVEL_MSG_NVM_READ_ANSWER = 0x00280707u,
  QARVEL_MSG_WA_STATUS = 0x00290000u,
  QARVEL_SERVICE_RADAR = 0x2A,
  QARVEL_SERVICE_WIRED_ADAPTOR = 0x29,
  QARVEL_DEVICE_GROUP = 0xE0000001u,  // 224.0.0.1
  QARVEL_DEVICE_PORT = 5800,
  QARVEL_NVM_MAIN_ID = 0x88000010u,
  QARVEL_NVM_PSU_ID = 0x4800000Eu,
  // Datagram lengths: each message's fields up to the last one read.
  QARVEL_SERVICE_INFO_BYTES = 36,
  QARVEL_UNIT_INFO_BYTES = 56,
  QARVEL_ATTRIBUTES_BYTES = 68,
  QARVEL_STATUS_DATA_BYTES = 220,
  QARVEL_STATUS_BYTES = 224,
  QARVEL_SPOKE_HEAD_BYTES = 20,
  QARVEL_SPOKE_MAX_DATA = 1500,
  QARVEL_MODE_BYTES = 5,
  QARVEL_NVM_ANSWER_HEAD_BYTES = 14,
  QARVEL_JOIN_FRAME_BYTES = 60,
  QARVEL_RANGE_STATUS_BYTES = 40,
};

// The status record's offsets within its 220 data bytes.
enum : U32 {
  QARVEL_ST_MODE = 0,
  QARVEL_ST_STANDBY_LEFT_MINS = 2,
  QARVEL_ST_STANDBY_LEFT_SECS = 3,
  QARVEL_ST_STANDBY_MINS = 4,
  QARVEL_ST_TRANSMIT_SCANS = 5,
  QARVEL_ST_BEARING_ALIGNMENT = 10,
  QARVEL_ST_INTERFERENCE = 13,
  QARVEL_ST_RANGE_INFO = 16,  // channel 0: range index, preset mode, 4 x 8 preset bytes, ...
  QARVEL_RI_RANGE_INDEX = 0,
  QARVEL_RI_PRESET_MODE = 1,
  QARVEL_RI_PRESET_DATA = 2,
  QARVEL_RI_TARGET_EXPANSION = 34,
};

// One preset's settings, as the status carries them (8 bytes).
typedef struct {
  U8 u8GainMode, u8GainValue, u8ColorGainMode, u8ColorGainValue;
  U8 u8SeaClutterMode, u8SeaClutterValue, u8RainClutterMode, u8RainClutterValue;
} QARVEL_PRESET_DATA_T;

// The endpoints, from service info of service 0x2A (radar) and 0x29 (wired adaptor).
void U_RADAR_SERVER_CHIRP_vUpdateQarvelControlInfo(U32 u32ControlAddress, U16 u16ControlPort);
void U_RADAR_SERVER_CHIRP_vUpdateQarvelWiredAdaptorInfo(U32 u32Address, U16 u16Port);

// ---- Senders: nothing leaves in simulation or before the endpoint is known ----
void U_RADAR_SERVER_CHIRP_vSendQarvelHeartBeat(void);
void U_RADAR_SERVER_CHIRP_vSendQarvelMode(QARVEL_MODE eRadarMode);
void U_RADAR_SERVER_CHIRP_vSendQarvelTimedTransmitParameters(U8 u8StandbyTimeInMins, U8 u8TransmitScans);
void U_RADAR_SERVER_CHIRP_vSendQarvelRadarRange(U8 u8Channel, U8 u8RadarRange);
void U_RADAR_SERVER_CHIRP_vSendQarvelGainMode(U8 u8Channel, U8 u8GainMode);
void U_RADAR_SERVER_CHIRP_vSendQarvelGainValue(U8 u8Channel, U8 u8GainValue);
void U_RADAR_SERVER_CHIRP_vSendQarvelColorGainMode(U8 u8Channel, U8 u8ColorGainMode);
void U_RADAR_SERVER_CHIRP_vSendQarvelColorGainValue(U8 u8Channel, U8 u8ColorGainValue);
void U_RADAR_SERVER_CHIRP_vSendQarvelSeaMode(U8 u8Channel, U8 u8SeaMode);
void U_RADAR_SERVER_CHIRP_vSendQarvelSeaValue(U8 u8Channel, U8 u8SeaValue);
void U_RADAR_SERVER_CHIRP_vSendQarvelRainMode(U8 u8Channel, U8 u8RainMode);
void U_RADAR_SERVER_CHIRP_vSendQarvelRainValue(U8 u8Channel, U8 u8RainValue);
void U_RADAR_SERVER_CHIRP_vSendQarvelTargetExpansionMode(U8 u8Channel, U8 u8Mode);
void U_RADAR_SERVER_CHIRP_vSendQarvelInterferenceRejection(U8 u8Mode);
void U_RADAR_SERVER_CHIRP_vSendQarvelSeaClutterCurve(U8 u8Channel, U8 u8SeaClutterCurve);
void U_RADAR_SERVER_CHIRP_vSendQarvelPresetMode(U8 u8Channel, U8 u8Mode);
void U_RADAR_SERVER_CHIRP_vSendQarvelBearingAlignment(S16 s16BearingAlignmentInDegreesTimesTen);
void U_RADAR_SERVER_CHIRP_vSendQarvelScannerCommand(U8 u8ScannerCommand);
void U_RADAR_SERVER_CHIRP_vSendQarvelTxFreq(U8 u8TxFreq);
// The product code's two non-volatile locations (main memory first), read or written.
void U_RADAR_SERVER_CHIRP_vSendReadToWA_NVM(void);
void U_RADAR_SERVER_CHIRP_vSendWriteToWA_NVM(BOOLEAN bVeltrane);
// To the wired adaptor.
void U_RADAR_SERVER_CHIRP_vSendTelnetToWA(BOOLEAN bAllow);
void U_RADAR_SERVER_CHIRP_vSendSetIP(BOOLEAN bDHCP);

// The index (0 .. 15) of the chirp range equal to fRangeInNM; 17 when none is.
U8 U_RADAR_SERVER_CHIRP_u8ConvertRangeToIdx(F32 fRangeInNM);

void U_RADAR_SERVER_CHIRP_vUpdateSimulationMode(BOOLEAN bSimulation);
void U_RADAR_SERVER_CHIRP_vUpdateModelCode(U32 u32ModelCode);
void U_RADAR_SERVER_CHIRP_vUpdateSerialNumber(const U8* pSerialNumber);  // 16 bytes
// Clears 16 bytes; with model code 83 the serial number, TRUE.
BOOLEAN U_RADAR_SERVER_CHIRP_bGetRadarInfo(U8* pSerialNumber);
void U_RADAR_SERVER_CHIRP_vUpdateMacAddress(const U8* au8MacAddress);
void U_RADAR_SERVER_CHIRP_vUpdateIpAddress(U32 u32IpAddress);
// The address texts (at least 16 and 18 bytes).
void U_RADAR_SERVER_CHIRP_vRadarIpAndMac(char* pIp, char* pMac);

// The 60-byte IGMPv3 report (change to exclude for 224.0.0.1) from an interface's MAC and
// address (first octet in the lowest byte), into pu8Frame; its length.
U32 U_RADAR_SERVER_CHIRP_u32BuildJoinFrame(const U8 au8Mac[6], U32 u32InterfaceIp, U8* pu8Frame);

// Where the messages go instead of the network (tests, benchmarks): the wired adaptor's or the
// radar's endpoint (address first octet lowest, port), the bytes. Null restores the network.
typedef void (*U_RADAR_SERVER_CHIRP_SEND_FP)(BOOLEAN bWiredAdaptor, U32 u32Address, U16 u16Port, const U8* pu8Bytes,
                                             U32 u32Length);
void U_RADAR_SERVER_CHIRP_vSetSendForTest(U_RADAR_SERVER_CHIRP_SEND_FP pfnSend);
// Forgets the endpoints, the simulation flag and the model code (tests).
void U_RADAR_SERVER_CHIRP_vResetForTest(void);
