// What the unit and the trolling motor keep in step: the shared autopilot settings both ways,
// the motor's GPS fix and compass heading as a position and heading source, screen pictures the
// motor sends to be saved on the card, and whole sets of waypoints and Trailixs (the motor's
// data uploaded when the link comes up, the unit's data exported, items marked for deletion).
// Runs in the autopilot task.
#pragma once

#include "datatype.h"
#include "gmsg.h"
#include "h_memory.h"
#include "l_types.h"

// One setting on the link (16 bytes with the version word).
typedef struct {
  U32 u32TimeStamp;  // date and time of the setting's last change
  U32 tConfigId;     // FOURCHARID
  U32 u32ConfigValu;
} GMSG_CORVIO_CFGITEM;
extern const G_DATA_TYPE DT_CORVIO_CFGITEM;

// The motor's GPS fix (52 bytes with the version word).
typedef struct {
  U32 u32commFlags;
  U32 u32FixFlags;  // bits 0-3 fix kind (2 and 3: 2-D, 3-D); bits 4 and 5 both set: the second source state
  U32 u32UTCtime;
  S32 s32Longitude, s32Latitude;  // 1/6,000,000 degree
  S32 s32Height;                  // metres
  S32 s32NEDnorth, s32NEDeast;
  S32 s32SOG;  // hundredths of a mile per hour
  S32 s32COG;  // whole degrees
  U32 u32EPE;  // millimetres
  U32 u32HDOP;  // hundredths
} GMSG_CRVO_GPS_DATA;
extern const G_DATA_TYPE DT_CRVO_GPS_DATA;

// The motor's compass (20 bytes with the version word).
typedef struct {
  U32 u32commFlags;
  S32 s32Heading;  // magnetic, tenths of a degree
  S32 s32Pitch, s32Roll;
} GMSG_CRVO_HDG_DATA;
extern const G_DATA_TYPE DT_CRVO_HDG_DATA;

// A screen picture in pieces: start (u32Offset the total length), data (u32Offset this piece's
// offset), end.
enum : U32 { CORVIO_SCREENSHOT_START = 0, CORVIO_SCREENSHOT_DATA = 1, CORVIO_SCREENSHOT_END = 2 };
typedef struct {
  U32 u32SubCmd;
  U32 u32Offset;
  G_DYNAMIC_ARRAY daData;  // U8
} GMSG_CORVIO_SCREENSHOT;
extern const G_DATA_TYPE DT_CORVIO_SCREENSHOT;
// The largest picture the unit takes: the allocator's largest block (819,896 bytes) less the
// 2048 spare bytes kept after a picture. A larger announced length drops the transfer.
enum : U32 { CORVIO_SCREENSHOT_SPARE = 2048u, CORVIO_SCREENSHOT_MAX = H_MEMORY_LARGEST_BLOCK - CORVIO_SCREENSHOT_SPARE };

// The motor's upload: an item it sent stored here anew (its index), found here already (stored,
// index 0xFFFF: nothing to undo) or not stored. The lists grow as items are stored, so none is
// lost. Nothing while no upload runs.
void T_CORVIO_vUploadCounted(BOOLEAN bTrailix, BOOLEAN bStored, U16 u16Index);
// Whether a key the motor sends is written here (the synchronised settings and the contour
// offset, circle radius and cruise target).
BOOLEAN T_CORVIO_bMotorWritableKey(U32 key);
// Tests only: no picture in transfer, no GPS source state remembered.
void T_CORVIO_CONFIG_vResetForTest(void);
