// Trailixs exchanged with the trolling motor: the body's conversions to and from the stored
// record, and the handlers of the motor's Trailix requests (query, one Trailix, store, upload,
// delete, the motor's recording start). Runs in the autopilot task.
#pragma once

#include "corviotypes.h"
#include "gmsg.h"
#include "l_types.h"
#include "t_nav_twr.h"

enum : GMSG_ID_TYPE {
  GMSG_ID_CORVIO_TRAILIX_DATA = 0x1C000A,
  GMSG_ID_CORVIO_UPLOAD_TX_ACK = 0x1C002F,
  GMSG_ID_CRVO_U_TRAILIX_LIST = 0x1C005D,
};

// The motor's recording start: its name and where it began (latitude first).
typedef struct {
  U32 u32commFlags;
  U16 uName[12];
  U32 u32DateTime;
  U32 u32TotalLength;
  U32 u32LastUsed;
  S32 s32Lat, s32Lon;  // 1/6,000,000 degree
} GMSG_CRVO_U_TRAILIX_HDR;
extern const G_DATA_TYPE DT_CRVO_U_TRAILIX_HDR;

// The body into a cleared record: whole point pairs, at most the record's 352 (the rest
// dropped, logged), the points hash over the received words, the points in chart metres with
// their bounds. FALSE without a record or when a point does not convert.
BOOLEAN T_CORVIO_bGmsgToTrailix(const GMSG_CRVO_U_TRAILIX* pBody, TRAILIX* pTrailix);

// The CRC-32 (MPEG-2) of a point list as its 32-bit words.
U32 T_CORVIO_u32PointsHash(const S32* ps32Words, U32 u32Words);
