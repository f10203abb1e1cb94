// Navigation data on SD cards and over PC connect: fixed-size big-endian records behind an
// 8-byte header, written to "KORVEL" on a card ("DATA.VWR" waypoint and group slots then
// routes, "DATA.VIT" Trailixs, one "%03d.VT" per stored track) and read back and merged into
// the store; the same records (tracks, slots, routes) as a stream of 1,024-byte pieces; the
// conversion of older record versions. Runs in the calling task under RES_NAV_DATA.
#pragma once

#include <stdio.h>

#include "t_nav_twr.h"
#include "t_nav_twr_space.h"

static constexpr U32 NAV_DATA_HEADER = 8;
static constexpr U32 NAV_DATA_SEGMENT = 1024;
static constexpr U32 NAV_DATA_TRACK_RECORD = NAV_DATA_HEADER + 131072;  // 131,080; its u16Size is 0
static constexpr U32 NAV_DATA_SLOT_RECORD = NAV_DATA_HEADER + 28;       // 36
static constexpr U32 NAV_DATA_ROUTE_RECORD = NAV_DATA_HEADER + 128;     // 136
static constexpr U32 NAV_DATA_TRAILIX_RECORD = NAV_DATA_HEADER + 3072;  // 3,080
static constexpr U32 NAV_DATA_TRACK_V1_BODY = 2840;
static constexpr U32 NAV_DATA_TRACK_V2_BODY = 8040;
static constexpr U32 NAV_DATA_ROUTE_V1_BODY = 68;
// The points the older versions hold: a version-1 or -2 track's delta pairs, a version-1 or -2
// route's waypoints.
static constexpr U32 NAV_DATA_TRACK_V1_DELTAS = 699;
static constexpr U32 NAV_DATA_TRACK_V2_DELTAS = 1999;
static constexpr U32 NAV_DATA_ROUTE_V1_POINTS = 20;

typedef enum { NAV_DATA_TRACK = 1, NAV_DATA_SLOT = 2, NAV_DATA_ROUTE = 3, NAV_DATA_TRAILIX = 4 } NAV_DATA_KIND;

// The record header with its fields in host order.
typedef struct {
  U8 u8Type;  // NAV_DATA_KIND; 0 marks a record that is not understood
  U8 u8Version;
  U16 u16Size;  // whole record with the header; 0 for a track
  U16 u16Index;
  U16 u16Reserved;
} NAV_DATA_STRUCTURE_HEADER;

void T_NAV_DATA_vPutHeader(U8* pu8Out, const NAV_DATA_STRUCTURE_HEADER* pHeader);  // unit order
NAV_DATA_STRUCTURE_HEADER T_NAV_DATA_tGetHeader(const U8* pu8In);                 // unit order
U32 T_NAV_DATA_u32FileRecordSize(const U8* pu8Header);  // a file-form header's u16Size

// A record (header and body, unit order) into file form, in place.
void T_NAV_DATA_vHostToBigEndian(U8* pu8Record);
// A header and body of file form into unit order, in place; kinds or versions not understood
// get u8Type 0. The body must hold the length its kind and version give.
void T_NAV_DATA_vBigEndianToHost(U8* pu8Header, U8* pu8Body);
// The current body of a record of any version (header and body in unit order): the new
// u16Size (0 for a track, 0 with version 0 for a kind not understood). pOutHeader may be none.
S32 T_NAV_DATA_nConvertRecord(NAV_DATA_STRUCTURE_HEADER* pOutHeader, U8* pu8OutBody, const U8* pu8Record);
// Body length of a record of the kind and version as read (u16Size 0: the file's length less
// the header), 0 when the combination is not read.
U32 T_NAV_DATA_u32BodyLength(U8 u8Type, U8 u8Version, U32 u32Size);
// Reads the body after a header (raw, file form) and gives a newly allocated current body in
// unit order, or none (short read, unknown combination); *pHeader then holds the converted
// header. u32FileSize serves a header of size 0. The caller frees the body.
U8* T_NAV_DATA_pvReadItem(FILE* pFile, const U8* pu8RawHeader, U32 u32FileSize, NAV_DATA_STRUCTURE_HEADER* pHeader);

// ---- The record stream ----
void T_NAV_DATA_vFillBufferInit(void);
U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void* pUnused);
U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void* pUnused);
void T_NAV_DATA_vSaveBufferInit(void);
void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, const U8* pu8Segment, void* pUnused);
void T_NAV_DATA_vSaveBufferFree(void);
// After T_NAV_DATA_vSaveBufferFree: TRUE when the stream replaced the store (it is on the
// medium), FALSE when the store stayed as it was (no whole record, or a medium that would not
// take it all).
BOOLEAN T_NAV_DATA_bSaveBufferStored(void);
// Ends an import whose stream broke off: the store stays as it was.
void T_NAV_DATA_vSaveBufferAbort(void);
// For the card export: the stream started at the waypoint slots.
void T_NAV_DATA_vFillBufferInitSlots(void);

// The items chosen for the selected export: link words, filled by the navigation screens.
static constexpr U32 NAV_SELECT_EXPORT_MAX = 3000;
typedef struct SELECT_EXPORT_DATA {
  U16 SelectedExportCount;
  U16 SelectedExportIDs[NAV_SELECT_EXPORT_MAX];
} SELECT_EXPORT_DATA;

// As T_NAV_DATA_u32FillBufferSegment, the slots and routes read from the space (none: the
// store); for a stream started at the slots.
U32 T_NAV_DATA_u32FillSelectedBufferSegment(NAV_DATA_SPACE* pData, U8* pu8Buffer);
// The chosen items copied into the (empty) space below a root "Home" of its own (lock held).
void T_NAV_DATA_vCopySelectedBufferSegment(NAV_DATA_SPACE* pData);
// A stored group with everything below it copied into the space's group u16TargetGroup: the
// result of the last link made.
BOOLEAN T_NAV_DATA_vCopySelectedGroupBufferSegment(NAV_DATA_SPACE* pData, U16 u16SourceGroup, U16 u16TargetGroup);

// Stores one record (header and body in unit order, any version) at its index.
void T_NAV_vConvertAndSaveItem(const U8* pu8Record);

// ---- Card export and import ----
void T_NAV_DATA_vExportAllTracksWaypointsRoutes(void);
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes(void);
void T_NAV_DATA_vImportFromMMC(int nDevice);
void T_NAV_DATA_vDoImportFromMMC(void);
BOOLEAN T_NAV_DATA_vGetMMCLoading(void);
// The loading indication of the navigation screens: one, two, three dots while an import runs.
typedef enum {
  MMC_STRING_INITIAL = 0,
  MMC_STRING_ONE_DOT = 1,
  MMC_STRING_TWO_DOTS = 2,
  MMC_STRING_THREE_DOTS = 3
} GROUP_MMC_DISPLAY_STRING;
GROUP_MMC_DISPLAY_STRING T_NAV_DATA_vDisplayMMCLoading(void);  // one dot more (three: one again)
// The indication ended and the keys the import took given back.
void T_NAV_DATA_vStopDisplayMMCLoading(void);

// The saving (export) or loading (import) dialog shown in every view, or taken away.
void T_NAV_DATA_vShowMessage(BOOLEAN bSaving, BOOLEAN bShow);

BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK_HEADER* pTrack1, const TRACK_HEADER* pTrack2);
BOOLEAN T_NAV_DATA_bTrailixCompareEX(const TRAILIX_HEADER* pTrailix1, const TRAILIX_HEADER* pTrailix2);
int T_NAV_DATA_nSplitString(char* pText, char** ppPieces, int nMaxMessage, int nMaxStrings);

// Old waypoint files at start (t_nav_data.cpp).
void T_NAV_DATA_vFixBadAnchorixIcon(U16 u16Slot, U8 u8Version, WAYPOINT* pWaypoint);
void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints);
