// The card module's thumbnail list, its files and the opening of a recording for playback, as
// the layers below the card module reach them: the card module (task 29, mailbox 'TMMC')
// installs its table at start-up (T_MMC_vInstallReviewCalls); until it has, the list is empty and
// no recording opens. It serves the snapshots ("SNAPSHOT"/"IMAGES", S%05d.DAT thumbnails beside
// S%05d.PNG pictures) and sonar recordings ("RECORD", R%05d.DAT headers with R%05d/B%03d.SON
// and .IDX beam files) of the cards under "/mnt/mmc0" and "/mnt/mmc1", for the snapshot and
// recording review. Names of entries are full board paths.
#pragma once

#include "dd_sd.h"
#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_mmc_storage.h"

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

// CMD_ID_CORVIO_SCREENSHOT: a picture the autopilot sent, stored unchanged; pData (from
// H_MEMORY_pvMalloc) is the card task's to free.
typedef struct {
  GENERIC_MESSAGE header;
  U32 u32Length;
  U8* pData;
} MSG_CORVIO_SCREENSHOT;

// CMD_ID_PING_START, to the view task when a recording starts.
typedef struct {
  GENERIC_MESSAGE header;
  U32 u32StartDateTime;
  U32 u32CardAvailableKB;
  U32 u32CardSizeKB;
  U8 u8DeviceNumber;
  char sFileName[8];
} MSG_PING_VIEW_START;

// The thumbnail list: each finder fills the name (when given, THUMB_NAME_CHARS bytes) and the
// 1-based position (when given) and returns the type found, THUMBNAIL_NONE when there is none.
// A next or previous search that finds none (or whose current name is not listed) writes the
// text "None" into the name. The list is built again when it is not valid.
U32 T_MMC_u32ThumbNailsInList(void);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pCurrent, char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pCurrent, char* pName, U32* pu32Position);
// The entry of the newest file of a type: the number in 'SFID' (snapshots) or 'SFSR'.
THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pName, THUMBNAIL_TYPE eType, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pCurrent, char* pName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pCurrent, char* pName, U32* pu32Position);
// The snapshot taken at a waypoint, loaded into the card module's preview header; none when the
// waypoint or its snapshot is not found.
const THUMBNAIL_HEADER_TYPE* T_MMC_pFindThumbNailInListByLocation(U32 u32Waypoint);

// Opens (bOpen) the recording of the header file pName for playback, or closes the open one:
// TRUE when at least one beam has both its data and its index file (a close is always TRUE).
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpen, const char* pName);
// The card slot (0 or 1) holding a full name, -1 when the name is on no card.
S32 T_MMC_s32CardOfName(const char* pName);

// The card module's answers to the calls above. The finders of one end and of one step serve
// the plain and the snapshot-only forms.
typedef struct {
  U32 (*pfnThumbNailsInList)(void);
  THUMBNAIL_TYPE (*pfnFindEnd)(BOOLEAN bLast, BOOLEAN bImagesOnly, char* pName, U32* pu32Position);
  THUMBNAIL_TYPE (*pfnFindStep)(const char* pCurrent, BOOLEAN bBack, BOOLEAN bImagesOnly, char* pName,
                                U32* pu32Position);
  THUMBNAIL_TYPE (*pfnFindLatest)(char* pName, THUMBNAIL_TYPE eType, U32* pu32Position);
  const THUMBNAIL_HEADER_TYPE* (*pfnFindAtWaypoint)(U32 u32Waypoint);
  BOOLEAN (*pfnOpenPlaybackFile)(BOOLEAN bOpen, const char* pName);
  S32 (*pfnCardOfName)(const char* pName);
} MMC_REVIEW_CALLS;
// Installs the table (it must outlive the unit; null takes it away).
void T_MMC_vInstallReviewCalls(const MMC_REVIEW_CALLS* pCalls);

// The card task's handlers of its mail, in the card module.
void T_MMC_vLoadThumbnail(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot);
void T_MMC_vLoadRecording(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot);
void T_MMC_vDelete(const char* pName);
// CMD_ID_LOAD_TARNVALE_IMAGE (the chart front end's point-of-sale picture): the built-in
// lake-map picture into the bitmap.
typedef struct {
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
} MSG_LOAD_TARNVALE_IMAGE;
// The thumbnail list is built again at its next use (a card or its files changed), in the card
// module.
void T_MMC_vInvalidateThumbNailList(void);
