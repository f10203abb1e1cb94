// Task 57, the receiver of NMEA 2000 data: the gateway's UDP broadcasts on port 60000 (one
// 96-byte datagram per value, with the 64-byte block of the device that sent it) are checked and
// stored in the NMEA 2000 source lists and store, the chosen gateway GPS feeds the position
// path, the gateway GPS receivers are listed and one of them chosen, and fuel totals, trip fuel
// and trip distance are kept. In simulation and in the shop demonstration it makes the values
// itself from a built-in table instead.
#pragma once

#include "h_database.h"
#include "l_types.h"

enum {
  ETHBCAST_PORT = 60000,
  ETHBCAST_DATAGRAM_BYTES = 96,
  ETHBCAST_CRC_BYTES = 86,  // from offset 6 up to offset 91, as `len` says
  ETHBCAST_START_TAG = 0x45448083u,
  ETHBCAST_END_TAG = 0x45448045u,
  ETHBCAST_HEARTBEAT = 0xAA55A55Au,
  ETHBCAST_MAX_GPS = 10,
};

// One gateway datagram as it is read, field by field (little-endian on the wire).
typedef struct {
  U16 crc;
  U16 len;
  U8 version;
  U8 packetType;
  U8 sourceType;
  U8 dataType;  // DATA_TYPE of value
  U32 ip;
  U32 sequence;
  U32 value;
  U32 dataId;
  char sourceInfo[64];
} ETH_SINGLE_DATA_ITEM_PACKET;

// The checks of a datagram, all before anything is stored: exactly 96 bytes, both tags, the
// CRC of `len` bytes from offset 6, version 1, `len` 86 and a data id of at most 333. TRUE with
// the fields in *pPacket (may be null) when it passes.
BOOLEAN T_ETHBCAST_bCheckDatagram(const U8* pu8Data, U32 u32Length, ETH_SINGLE_DATA_ITEM_PACKET* pPacket);
// Checks and handles one received datagram as the task does (heartbeat, fuel, sources, values,
// the GPS table); TRUE when it was taken.
BOOLEAN T_ETHBCAST_bHandleDatagram(const U8* pu8Data, U32 u32Length);

void T_ETHBCAST_vMain(void);
// The Ethernet task lists an NMEA 2000 GPS it offers (block, serial number, its slot).
void T_ETHBCAST_vAddGPSinfo(const char* name, U32 u32Serial, U8 u8Slot);
// Chooses the gateway GPS again (the chosen one while it drives the position path, else the
// available one with the highest serial).
void T_ETHBCAST_vSwtichGPS(void);
// The last position of the chosen gateway GPS, when an NMEA 2000 GPS is chosen.
BOOLEAN T_ETHBCAST_bFetctNMEA2kPosition(float* pfLat, float* pfLon);
// Network settings back to their defaults: no gateway GPS known or chosen.
void T_ETHBCAST_vRestoreDefault(void);
// The "Reset NMEA2K Fuel Used" action: trip fuel and distance to 0, also in 'SFUT' and 'SFDT'.
void T_ETHBCAST_vResetTripFuel(void);
// A UDP broadcast to 255.255.255.255 on the port through the task's broadcast socket; FALSE
// for no data or while the socket is not ready. Nothing in the unit sends through it.
BOOLEAN T_ETHBCAST_bBroadcastData(void* pData, U32 u32Length, U16 u16Port);
BOOLEAN T_ETHERNET_bBroadcastSingleDataItem(U32 dataId, U32 dataType, void* pValue, U32 sourceType,
                                            const char* pSourceInfo);
void T_SIMULATION_vClearIDMAP(void);
BOOLEAN T_SIMULATION_bGetSimulationMode(void);

// Simulation: one 100-ms step of the built-in table (the task's timer calls it).
void T_ETHBCAST_vSimulationStep(void);
// The number of GPS receivers in the table and the chosen one (ETHBCAST_MAX_GPS: none).
U32 T_ETHBCAST_u32GPSCount(void);
U32 T_ETHBCAST_u32SelectedGPS(void);
// Tests only: the task's state as at its start (slots, GPS table, trip, simulation), with
// s_u32TaskStart at the given tick.
void T_ETHBCAST_vResetForTest(U32 u32TaskStart);
