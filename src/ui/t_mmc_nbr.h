// Card task (task 29, mailbox 'TMMC'), least form: owned by the cards subsystem, which replaces
// this module. It serves the snapshots ("SNAPSHOT"/"IMAGES", S%05d.DAT thumbnails beside
// S%05d.PNG pictures) and sonar recordings ("RECORD", R%05d.DAT headers with R%05d/B%03d.SON
// and .IDX beam files) of the cards under "/mnt/mmc0" and "/mnt/mmc1" of the host root, for
// the snapshot and recording review. Names of entries are full board paths.
#pragma once

#include "dd_sd.h"
#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"

typedef enum { THUMBNAIL_NONE = 0, THUMBNAIL_IMAGE_TYPE = 1, THUMBNAIL_RECORDING_TYPE = 2 } THUMBNAIL_TYPE;

enum {
  THUMB_WIDTH = 200,
  THUMB_HEIGHT = 120,
  THUMB_PIXELS = THUMB_WIDTH * THUMB_HEIGHT,
  THUMB_FILE_BYTES = 32 + THUMB_PIXELS * 2,  // 48,032
  RECORD_HEADER_BYTES = 64,
  THUMB_NAME_CHARS = 50,
};

// The waypoint stored with a snapshot or at the start of a recording.
typedef struct {
  U16 u16Depth;
  U32 u32DateTime;
  POINT pt;  // Mercator metres: x longitude, y latitude
  char sName[13];
} THUMB_WAYPOINT;

typedef struct {
  U8 Version;
  BOOLEAN WaypointValid;
  U8 Priority;
  THUMB_WAYPOINT Image_Waypoint;
} THUMBNAIL_FILE_HEADER;

// 200 x 120 RGB565 pixels, row after row, the first row being the picture's bottom row.
typedef struct {
  THUMBNAIL_FILE_HEADER Header;
  COLOR ImageData[THUMB_PIXELS];
} THUMBNAIL_DATA_FILE;

typedef struct {
  U8 u8Version;
  U8 u8WaterType;
  U8 u8BatteryVoltage;
  BOOLEAN bWaypointValid;
  U32 u32ModelNumber;
  U32 u32Temperature;
  U32 u32Pressure;
  THUMB_WAYPOINT RecordingStartWaypoint;
  U32 u32NumberOfPings;
  U32 u32TotalTimeMs;
  U32 u32PingSizeBytes;
  U32 u32FirstPingPeriodMs;
  U32 u32BeamMask;
} SONAR_RECORD_THUMB_HEADER;

typedef struct {
  BOOLEAN bWrongSizeThumbnail;
  U32 u32CardSizeKB;
  U32 u32CardAvailableKB;
  THUMBNAIL_TYPE eType;
  char sName[THUMB_NAME_CHARS];
  THUMBNAIL_DATA_FILE* snapshot;
  SONAR_RECORD_THUMB_HEADER* recording;
} THUMBNAIL_HEADER_TYPE;

// CMD_ID_LOAD_THUMBNAIL, CMD_ID_LOAD_RECORDING: pFilename is the card task's to free.
typedef struct {
  GENERIC_MESSAGE header;
  char* pFilename;
  THUMBNAIL_HEADER_TYPE* pThumbnailDestination;
} MSG_LOAD_THUMBNAIL;

// CMD_ID_LOAD_BMP: pFileName is the card task's to free; a request whose number is no longer
// the latest is dropped.
typedef struct {
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
  char* pFileName;
  U32 u32RequestID;
  U32* pu32LatestRequestID;
} MSG_LOAD_BITMAP;

// CMD_ID_DELETE_IMAGE: a full name, "all images" or "all recordings".
typedef struct {
  GENERIC_MESSAGE header;
  char FileName[THUMB_NAME_CHARS];
} MSG_DELETE_IMAGE;

// CMD_ID_SCREEN_DUMP: the frozen picture, the view task's until SEMA_VIEW_RELEASE_BITMAP.
typedef struct {
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
} MSG_GET_SCREEN_DUMP;

// CMD_ID_PING_START, to the view task when a recording starts.
typedef struct {
  GENERIC_MESSAGE header;
  U32 u32StartDateTime;
  U32 u32CardAvailableKB;
  U32 u32CardSizeKB;
  U8 u8DeviceNumber;
  char sFileName[8];
} MSG_PING_VIEW_START;

void T_MMC_vMain(void);

// The thumbnail list: each finder fills the name (when given, THUMB_NAME_CHARS bytes) and the
// 1-based position (when given) and returns the type found, THUMBNAIL_NONE when there is none.
U32 T_MMC_u32ThumbNailsInList(void);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pCurrent, char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pCurrent, char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pName, THUMBNAIL_TYPE eType, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pCurrent, char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pCurrent, char* pName, U32* pu32Position);

// Opens (bOpen) the recording of the header file pName, or closes the open one: TRUE when at
// least one beam has both a data file and a whole index.
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpen, const char* pName);
// The card slot (0 or 1) holding a full name, -1 when the name is on no card.
S32 T_MMC_s32CardOfName(const char* pName);

// Card presence: writes 'CSD0' or 'CSD1' and drops the list. The task calls it on card changes.
void T_MMC_vSetCardPresent(U8 u8Slot, BOOLEAN bPresent);
// The handlers of the task's mail, callable directly (the task calls them for each mail).
void T_MMC_vLoadThumbnail(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot);
void T_MMC_vLoadRecording(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot);
void T_MMC_vDelete(const char* pName);
void T_MMC_vHandleMail(GENERIC_MESSAGE* pMail);
// CMD_ID_LOAD_TARNVALE_IMAGE (the chart front end's point-of-sale picture): the bitmap filled
// with the chart background colour (entry 100) and a placeholder picture built in.
typedef struct {
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
} MSG_LOAD_TARNVALE_IMAGE;
// Mounts the card of the slot writable for the base-map update (least form: journaled only).
BOOLEAN T_MMC_bRemountForMapUpdate(U32 u32Slot);
// Whether the card in a slot (storage device 0 is slot 1, 1 slot 2) takes writes: it is in,
// mounted writable (its write-protect tab open) and its directory lets the unit write.
BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device);

// The cards of the two slots as the GPS diagnostics view shows them, answered from the host's
// cards: the slot in use for a device index (0 or 1), the kind of card a slot holds, and the
// free and total size of its file system in KB (FALSE, zeros, when nothing is mounted).
typedef struct {
  U32 u32FreeKB;
  U32 u32TotalKB;
} VOL_INFO;
int T_MMC_vFindMMCSlot(int nDeviceIndex);
// The first card (slot 0, then 1) that is present, writable and has room for the zero-ended
// list of file sizes (none: any room): a newly allocated board path of the first directory of
// the zero-ended list that exists on it or is made there; none when no card qualifies. The
// caller frees the path.
char* T_MMC_pcDeviceMakeDirectory(const char* const* ppDirectories, const U32* pu32FileSizes);
// The navigation store's card export (CMD_ID_EXPORT_NAV_DATA, CMD_ID_EXPORT_SELECTED_NAV_DATA,
// run with 'CSNE' TRUE) and import (offered after a card is mounted), installed by the store.
typedef struct {
  void (*pfnExportAll)(void);
  void (*pfnExportSelected)(void);
  void (*pfnImport)(int nSlot);
} MMC_NAV_DATA_CALLS;
void T_MMC_vRegisterNavDataCalls(const MMC_NAV_DATA_CALLS* pCalls);
// The card module's answer to the card task's key mail (the EXIT key it takes for a message).
void T_MMC_vRegisterKeyChange(void (*pfnKeyChange)(void));
// What a screen snapshot shows and marks, from the card module's message layer and the
// navigation store above this module, installed by the card module.
typedef struct {
  // The snapshot under way: the file being written ("" before its number is chosen) and the
  // part of it written, in percent.
  void (*pfnShowSaving)(const char* pFile, U32 u32Percent);
  // Its outcome: saved or not (both files removed).
  void (*pfnShowSaved)(BOOLEAN bSaved, const char* pFile);
  // No card to write to: a waypoint is marked as the Mark key marks it, and the card missing
  // is shown.
  void (*pfnNoCard)(void);
  // A waypoint at the vessel for the snapshot of this number: its position when one was marked.
  BOOLEAN (*pfnMarkSnapshot)(U32 u32Number, POINT* pPosition);
} MMC_SNAPSHOT_CALLS;
// The table stays the caller's and must outlive every call; null takes it away.
void T_MMC_vRegisterSnapshotCalls(const MMC_SNAPSHOT_CALLS* pCalls);
// The thumbnail list is built again at its next use (a recording was completed).
void T_MMC_vInvalidateThumbNailList(void);
CARD_PRESENT T_MMC_eReadMMCCardType(int nSlot);
BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo);
