// What every radar module shares: the setting-change and register messages between the radar
// server and its clients, the pulse radar's state, the range tables of both radar families,
// the model-code tests, the choice of the simulated family and the radar's address texts.
#pragma once

#include "datatype.h"
#include "gmsg.h"
#include "h_database.h"
#include "l_mbox.h"
#include "l_types.h"

// Unit-network message ids of the radar class (15).
enum : GMSG_ID_TYPE {
  GMSG_ID_RADAR_SETTING_CHANGE = 0xF0042,  // 983106
  GMSG_ID_RADAR_REQUEST_DATA = 0xF0043,    // 983107
};

enum : U32 {
  RADAR_CLIENT_PORT = 50113,
  RADAR_MULTICAST_PORT = 50881,
  RADAR_PULSE_PORT = 10001,
  RADAR_PULSE_RANGES = 17,
  RADAR_CHIRP_RANGES = 16,
  RADAR_MODEL_CHIRP = 83,
};

typedef enum : U32 {
  RADAR_STATE_NOT_PRESENT = 0,
  RADAR_STATE_WARMING_UP = 1,
  RADAR_STATE_STANDBY = 2,
  RADAR_STATE_READY = 3,
  RADAR_STATE_AUTO_TUNING_START = 4,
  RADAR_STATE_AUTO_TUNE = 5,
  RADAR_STATE_MANUAL_TUNING_START = 6,
  RADAR_STATE_MANUAL_TUNE = 7,
  RADAR_STATE_TUNING_DONE = 8,
  RADAR_STATE_ACTIVE = 9,
  RADAR_STATE_TUNE_FAIL = 10,
} RADAR_STATE;

// The 32-bit value of a settings item in flight (the database's value word without its
// pointer form, so that the message keeps its 16 bytes on a 64-bit host).
typedef union {
  U32 RawData;
  U32 u32Val;
  F32 fVal;
} RADAR_DB_VALUE;

// One settings item in flight between the server and a client (16 bytes in memory).
typedef struct {
  CMD_ID Cmd;  // CMD_ID_RADAR_SETTING_CHANGE
  FOURCHARID FourCharId;
  RADAR_DB_VALUE dbValue;  // float bits for 'CRRG' and 'SRPP'; a BOOLEAN in the low byte for 'CRXM', 'CRXT'
  BOOLEAN bValid;
} RADAR_SETTING_CHANGE;

// A client's register (registerFlag not 0) or unregister request.
typedef struct {
  U32 registerFlag;
  U32 u32MacAddress;  // the client's identity word
} radarRequestDataType;

typedef struct {
  U32 Data[RADAR_PULSE_RANGES];
} RADAR_DEFAULT_TABLE;

extern const G_DATA_TYPE DT_RADAR_SETTING_CHANGE;  // version 1: Cmd, key, value (4 bytes each), valid (1)
extern const G_DATA_TYPE DT_RADAR_REQUEST_DATA;    // version 1: flag, identity word

extern const F32 s_RadarRangeInNMTable[RADAR_PULSE_RANGES];
extern const F32 s_RadarRangeInNMTable_Chirp[RADAR_CHIRP_RANGES];
extern const S32 s_aOpRangeValues[RADAR_PULSE_RANGES];

// A raw 16-byte image of the structure (H_MEMORY block, the caller frees it), and back.
void U_RADAR_vSerializeSettingMessage(RADAR_SETTING_CHANGE* pMsg, void** ppvSerialized, U32* pu32Len);
void U_RADAR_vDeSerializeSettingMessage(RADAR_SETTING_CHANGE* pMsg, void** ppvSerialized);

BOOLEAN U_RADAR_SERVER_bIsKorvanRadar(U32 u32ModelCode);        // 6, 10, 14: the pulse family
BOOLEAN U_RADAR_SERVER_CHIRP_bIsQarvelRadar(U32 u32ModelCode);  // 83: the chirp radar
// The highest range index the pulse model accepts.
U32 U_RADAR_u32MaxOperationalRange(U32 u32Model);
// Nautical miles of a range index of the model's family (0.125 for no family). An index past
// the family's table reads its last entry.
F32 U_RADAR_fConvertIdxToRange(U8 u8ModelCode, U32 u32Idx);
// The pulse index whose range equals fRangeInNM exactly; 17 when none does.
U32 U_RADAR_SERVER_u32ConvertRangeToIdx(F32 fRangeInNM);
// A range index from storage or a recording, kept within the pulse table.
U32 U_RADAR_u32ClampRangeIdx(U32 u32Idx);

// In the simulation states: the unit's model ('SMDL') plays the pulse recording, or the chirp one.
BOOLEAN U_RADAR_bUseKorvanSimulation(void);
BOOLEAN U_RADAR_bUseQarvelSimulation(void);

// The connected radar's address texts (16 and 18 bytes cleared first); FALSE for no family.
BOOLEAN U_RADAR_bRadarIpAndMacAddress(U8 u8ModelCode, char* pIp, char* pMac);
void U_RADAR_SERVER_vRadarIpAndMac(char* pIp, char* pMac);
// From an address whose first octet is the most significant byte.
void U_RADAR_SERVER_vUpdateIpAddress(U32 u32IpAddress);
void U_RADAR_SERVER_vUpdateMacAddress(const U8* au8MacAddress);
// The chirp radar's texts, from its service info and attributes.
void U_RADAR_SERVER_CHIRP_vRadarIpAndMac(char* pIp, char* pMac);

// ---- Mail into the radar data task (mailbox M_RADAR_DATA) ----
enum : U32 {
  RADAR_DATA_BYTES = 4272,         // u32Data of one pulse sweep message
  RADAR_DATA_RECORD_BYTES = 4320,  // the message's 32-bit layout, as recordings hold it
};

// CMD_ID_RADAR_DATA: one image packet's sweeps.
typedef struct {
  GENERIC_MESSAGE header;
  U32 u32Step;  // 4096 / sweeps per rotation
  U32 u32SweepPosition;
  U32 u32DataLen;  // bytes of u32Data in use, the packet's 44-byte header included
  U32 u32SweepsPerRevolution;
  U32 u32SweepsPerPacket;
  U32 u32RangeIdx;
  U32 u32Gain;
  U8 u32Data[RADAR_DATA_BYTES];
} MSG_RADAR_DATA;

enum : U32 {
  QARVEL_MAX_DATA_LENGTH = 1500,    // u8Data of one chirp spoke message
  RADAR_CHIRP_RECORD_BYTES = 1560,  // the chirp message's 32-bit layout, data at offset 57
  RADAR_CHIRP_HEAD_BYTES = 60,      // that layout without its data: a record holds data length + 60 bytes
};

// CMD_ID_RADAR_DATA_CHIRP: spokes of the chirp radar, raw or run-length coded.
typedef struct _tag_MSG_RADAR_DATA_CHIRP {
  GENERIC_MESSAGE header;
  U32 u32SweepPosition;  // spoke number of the first spoke (0 .. 249)
  U32 u32DataLen;        // bytes of spoke data in u8Data
  U32 u32SweepsPerRevolution;
  U32 u32SweepsPerPacket;
  U32 u32RangeIdx;
  U32 u32Gain;
  U32 u32SamplesPerSweep;
  U8 u8BitsPerSample;
  U32 u32SamplesForRange;  // samples that span the selected range
  U8 u8CompressionFormat;  // 0: one sample a byte; else run-length coded
  U8 u8Data[QARVEL_MAX_DATA_LENGTH];
} MSG_RADAR_DATA_CHIRP;

// CMD_ID_SECTOR_BLANK_DATA: the blanked sector, sweeps 0 .. 1023.
typedef struct {
  GENERIC_MESSAGE header;
  U32 u32SectorBlankStart;
  U32 u32SectorBlankEnd;
} MSG_SECTOR_BLANK_DATA;

// A message from its 4,320-byte recorded layout (fields little-endian at offsets 20 .. 44, data
// at 48); FALSE, and nothing copied, for a u32DataLen past the data's 4,272 bytes.
BOOLEAN U_RADAR_bReadDataRecord(const U8* pu8Record, MSG_RADAR_DATA* pMsg);
// The recorded layout of a message: the first 16 bytes zero, the command at 16.
void U_RADAR_vWriteDataRecord(const MSG_RADAR_DATA* pMsg, U8* pu8Record);
