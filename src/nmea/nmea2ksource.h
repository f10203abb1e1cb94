// NMEA 2000 source lists: per kind of data the devices heard so far (each named by its 64-byte
// source block), which of them the user chose for a first and (engines, tanks) a second
// instance, whether the gateway and its data are alive, when a chosen source is lost, and which
// gateway GPS feeds the position path. Values go to the data store (datamgr.h) under the
// position of their source.
// Task 57 saves sources and values, the view and menu tasks read, choose and test for loss;
// the lists are guarded by their own lock (RES_NMEASRC_MGR), never held with the store's.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "u_dataid.h"

// The kind of a data id; also the index of its list. 13: no kind (the item is not kept).
typedef enum {
  e_NMEA2kSourceEngine = 0,
  e_NMEA2kSourceTank = 1,
  e_NMEA2kSourceSpeed = 2,
  e_NMEA2kSourceDepth = 3,
  e_NMEA2kSourceAttitude = 4,
  e_NMEA2kSourceHeading = 5,
  e_NMEA2kSourceTempAir = 6,
  e_NMEA2kSourceTempWater = 7,
  e_NMEA2kSourceHumidity = 8,
  e_NMEA2kSourcePressure = 9,
  e_NMEA2kSourceWind = 10,
  e_NMEA2kSourceGPS = 11,
  e_NMEA2kSourceSatellite = 12,
  e_NMEA2kSourceNone = 13
} E_SOURCE_TYPE;

enum {
  NMEA2K_SOURCE_INFO_LEN = 64,    // bytes of a source block; text up to its first NUL
  NMEA2K_MAX_SOURCES = 256,       // entries of one list: the position is the store key's low byte
  NMEA2K_SOURCE_KINDS = 13,
};

// The block of the "None" entry at position 0 of lists 0 to 10.
extern const char g_acNMEA2kNoneSource[];

// Builds the 13 lists ("None" first in lists 0 to 10), forgets the chosen GPS and empties the
// store. The view task calls it at start and when the gauge slots return to their defaults.
BOOLEAN NMEA2kSource_bInit(void);
U32 NMEA2kSource_u32GetSourceType(U32 dataId);
// Entries of a list, the "None" entry included; engines and tanks without it.
U32 NMEA2kSource_u32GetSourceCount(U32 eSourceType);
U32 NMEA2kSource_u32GetEngineCount(void);
U32 NMEA2kSource_u32GetTankCount(void);
// Data arrived within 5 s / a gateway heartbeat within 5 s.
BOOLEAN NMEA2kSource_bIsSourceValid(void);
BOOLEAN NMEA2kSource_bIsNMEA2kGatewayConnected(void);
// A tick records data arrival; 0 runs the 5-second time-outs of both flags.
BOOLEAN NMEA2kSource_bDataRefresh(U32 u32Tick);
// TRUE for the gateway heartbeat (DI_MAX with 0xAA55A55A): the caller drops the item.
BOOLEAN NMEA2kSource_bCheckNMEA2KGateway(U32 dataId, U32 u32Value, const char* pSourceInfo);
// Finds or adds the source of an item (64-byte block); *pu32Index its position, *pu8Selected
// the instances (bit 0: 1, bit 1: 2) it is chosen for. TRUE only when an entry was added.
BOOLEAN NMEA2kSource_bSaveSource(U32 dataId, const char* pSourceInfo, U32* pu32Index, U8* pu8Selected);
// Stores a value for each instance its source is chosen for, with the user's offset and
// headings brought into [0, 360); FALSE when it is chosen for none (or a store failed).
BOOLEAN NMEA2kSource_bUpdateData(U32 u32SourceIndex, U8 u8SelectedInstance, U32 dataId, DATA_TYPE eType,
                                 U32 u32RawData);
BOOLEAN NMEA2kSource_bSetSelectedSource(U32 eSourceType, U8 u8Instance, U32 u32Index);
// Position chosen for the instance: 0 for an empty list, the count when none is chosen.
U32 NMEA2kSource_u32GetSourceIndex(U32 eSourceType, U8 u8Instance);
// Copies every block of the list in order into pInfo (room for 256 blocks of 64 bytes); the count.
U32 NMEA2kSource_u32GetSourceInfo(U32 eSourceType, U8 u8Instance, char (*pInfo)[NMEA2K_SOURCE_INFO_LEN]);
// The source a reader of the item gets (a second-instance id reads instance 2 of its kind).
BOOLEAN NMEA2kSource_bGetCurSelectedSource(U32 dataId, U32* pu32Index, U8* pu8Instance);
// TRUE once when the chosen source of the kind and instance has been silent over 60 s; its
// return mails the clear of its source alarm once.
BOOLEAN NMEA2kSource_bIsSourceLost(U32 eSourceType, U8 u8Instance, U32 u32CurrentTick);
void NMEA2kSource_vRemoveEngineSourceList(void);
void NMEA2kSource_vRemoveTankSourceList(void);
void NMEA2kSource_vRemoveAllSouceList(void);
void NMEA2kSource_vDumpEngineList(void);
void NMEA2kSource_vDumpTankList(void);

// The gateway GPS that feeds the position path: chosen by its block (bSave keeps it as the
// chosen one), asked about, and all of them announced again to the Ethernet task.
void NMEA2kSource_vSelectNMEA2kGPS(const char* pSourceInfo, BOOLEAN bSave);
BOOLEAN NMEA2kSource_bIsSelectedNMEA2kGPS(U32 dataId, const char* pSourceInfo);
BOOLEAN NMEA2kSource_bGPSAvailable(void);
void NMEA2kSource_vRefreshNMEA2kGPS(void);

// The same 64-byte block (text up to its first NUL within the 64 bytes).
BOOLEAN NMEA2kSource_bSameBlock(const char* a, const char* b);
// Copies a block: its text up to the first NUL within 64 bytes, the rest of the 64 NUL-filled.
void NMEA2kSource_vCopyBlock(char* pDest, const char* pSource);
