// Stored tracks and Trailixs in the store. A stored track's header lives in the store and its
// deltas in its flash file; its display settings are nibbles and bits of settings items
// ('SNS1'.. style and 'SNC1'.. colour, eight tracks an item; 'SNV1', 'SNV2' visibility, 32 an
// item). "Lock" means the call takes RES_NAV_DATA itself.
#pragma once

#include "t_nav_twr.h"

// The whole track into the lowest free slot, named sName or "01".."50"; the slot or 0xFFFF. Lock.
U16 T_NAV_nAddTrack(const TRACK* pTrack, U32 u32DateTime, const char* sName, BOOLEAN bOverridePointOfSale);
void T_NAV_vRenameTrack(U32 nIndex, const char* sName);                  // lock
void T_NAV_vDeleteTrack(U32 nIndex, BOOLEAN bOverridePointOfSale);       // lock
void T_NAV_vCopyTrackInfo(U32 nIndex, char* sName, U32 nLimit, U16* pu16Count, U32* pu32DateTime);  // lock
BOOLEAN T_NAV_bGetTrackVisibility(U32 nIndex);
void T_NAV_vSetTrackVisibility(U32 nIndex, BOOLEAN bVisible);
U32 T_NAV_nGetTrackStyle(S32 nIndex);  // 4 when unreadable
U32 T_NAV_nGetTrackColor(S32 nIndex);  // 16 when unreadable
BOOLEAN T_NAV_bSetTrackStyle(U32 nIndex, U32 u32Style);
BOOLEAN T_NAV_bSetTrackColor(U32 nIndex, U32 u32Color);
// Iterator over the visible stored tracks whose bounding box meets the square of half-width
// nMMClipLimit about the centre (x differences taken across the date line): start *pnIndex at
// -1; the next such track's slot and header, FALSE past slot 49. Free slots are passed over.
// No lock.
BOOLEAN T_NAV_bScanVisibleTracks(POINT* pptCenterMM, S32 nMMClipLimit, S32* pnIndex, TRACK_HEADER** ppTrackHeader);

// Trailixs.
U16 T_NAV_u16FindAvailableTrailix(void);
U16 T_NAV_u16TrailixAdd(const TRAILIX* pTrailix);  // lowest free slot or 0xFFFF; lock
void T_NAV_vTrailixStore(U32 nIndex, const TRAILIX* pTrailix, BOOLEAN bOverridePointOfSale);  // no lock
BOOLEAN T_NAV_bSaveTrailix(U32 nIndex, const TRAILIX* pTrailix, BOOLEAN bOverridePointOfSale);  // lock
BOOLEAN T_NAV_bDeleteTrailix(U32 nIndex, BOOLEAN bOverridePointOfSale);  // lock
U16 T_NAV_u16FindTrailix(const TRAILIX* pTrailix);
U16 T_NAV_u16FindTrailixByUid(U64 u64Uid);
BOOLEAN T_NAV_bCompareTrailixs(const TRAILIX* pTrailix1, const TRAILIX* pTrailix2);
