// AIS decoder: ITU-R M.1371 messages in NMEA 0183 VDM sentences become the rows of the AIS
// target table. Messages 1, 2, 3, 5, 9, 18, 19 and 24 (parts A and B) fill a row per MMSI;
// messages of several sentences are assembled per channel and sequence id. Every call that
// reads or changes a table is made with the table's lock held (the NMEA task's RES_AIS_DATA);
// the assembly of multi-sentence messages is one state for the whole program, under that lock.
#pragma once

#include "l_types.h"

// The decoder's basic types, the same widths on the board and the PC.
typedef U8 UCHAR;
typedef U32 UINT;
typedef U32 ULONG;
typedef S32 BOOL;
// Signed seconds on the scale of the current date-and-time item.
typedef S32 UT_TIMEOFS;
#ifndef UT_DATETIME_DEFINED
#define UT_DATETIME_DEFINED
// Date DDMMYY (day x 10000 + month x 100 + year) and time HHMMSS.
typedef U32 UT_DATE;
typedef U32 UT_TIME;
typedef struct {
  UT_DATE Date;
  UT_TIME Time;
} UT_DATETIME;
#endif

enum { AIS_MAX_TARGETS = 150, AIS_NAME_CHARS = 20, AIS_CALLSIGN_CHARS = 7, AIS_DEST_CHARS = 20 };

// Results of ais_DecodeVDM: 0x80000000 the table changed; from 0x10000000 up the sentence was
// sound but changed nothing; below, the sentence was dropped.
enum : U32 {
  AIS_OK = 0x80000000u,
  AIS_PART_PENDING = 0x10000001u,  // a part of a longer message, held until the rest arrives
  AIS_NOT_USED = 0x10000002u,      // a message type (or type 24 part) the table has no use for
  AIS_ERR_FORMAT = 1,              // not a VDM sentence of the expected fields
  AIS_ERR_CHECKSUM = 2,
  AIS_ERR_ARMOUR = 3,              // a payload character outside the six-bit armour
  AIS_ERR_FILL_BITS = 4,           // fill bits above 5, or more than the last character holds
  AIS_ERR_FRAGMENT = 5,            // a part out of order, of another sequence, or repeated
  AIS_ERR_LENGTH = 6,              // fewer bits than the message type needs, or too many parts
  AIS_ERR_MMSI = 7,                // MMSI 0
};

typedef enum {
  UNDER_WAY_USING_ENGINE = 0,
  AT_ANCHOR = 1,
  NOT_UNDER_COMMAND = 2,
  RESTRICTED_MAN = 3,
  CONSTRAINED_BY_DRAUGHT = 4,
  MOORED = 5,
  AGROUND = 6,
  ENGAGED_IN_FISHING = 7,
  UNDER_WAY_SAILING = 8,
  FOR_FUTURE_HSC = 9,
  FOR_FUTURE_WIG = 10,
  FOR_FUTURE_11 = 11,
  FOR_FUTURE_12 = 12,
  FOR_FUTURE_13 = 13,
  FOR_FUTURE_14 = 14,
  NAV_STATUS_NOT_DEFINED = 15
} enNavStatus;

typedef enum { GREATER_TEN_METERS = 0, LOWER_TEN_METERS = 1 } enPosAccuracy;

// One flag per decoded field: TRUE while the field holds a value the target sent (FALSE before
// it was heard and when its last message said "not available").
typedef enum {
  MMSI_FLAG_INDEX,
  LASTMSG_FLAG_INDEX,
  NAVSTATUS_FLAG_INDEX,
  ROT_FLAG_INDEX,
  SOG_FLAG_INDEX,
  COG_FLAG_INDEX,
  POSACC_FLAG_INDEX,
  SHIPPOS_FLAG_INDEX,
  SHIPTYPE_FLAG_INDEX,
  SHIPDIM_FLAG_INDEX,
  TRUEHEAD_FLAG_INDEX,
  UTCSEC_FLAG_INDEX,
  ALTITUDE_FLAG_INDEX,
  NAME_FLAG_INDEX,
  IMO_FLAG_INDEX,
  DEST_FLAG_INDEX,
  ETA_FLAG_INDEX,
  CALLSIGN_FLAG_INDEX,
  DRAUGHT_FLAG_INDEX,
  LAST_VALFLAG_INDEX
} enValFlagIndex;

// Rate of turn in degrees per minute; Right when turning to starboard.
typedef struct {
  double Value;
  BOOL Right;
} strRot;

// Distances in metres from the reference point to bow, stern, port and starboard.
typedef struct {
  UINT DimBow_A;
  UINT DimStern_B;
  UINT DimPort_C;
  UINT DimStarboard_D;
} strDimRefPos;

typedef struct {
  BOOL validTarget;  // the row is in use
  ULONG MMSI;
  UCHAR LastMsg;  // type of the last message taken in
  enNavStatus NavStatus;
  strRot Rot;
  double Sog;  // knots
  enPosAccuracy PosAccuracy;
  double Latitude;   // degrees, north positive
  double Longitude;  // degrees, east positive
  double Cog;        // degrees true
  UINT TrueHeading;  // degrees, 511 not available
  UCHAR TimeStamp_UTCsec;
  UINT Altitude;  // metres (search and rescue aircraft)
  UCHAR Name[AIS_NAME_CHARS + 1];
  UCHAR ShipType;  // ship and cargo type
  strDimRefPos ShipDimension;
  ULONG IMO;
  UCHAR CallSign[AIS_CALLSIGN_CHARS + 1];
  UT_DATETIME Eta;  // day and month with year 00, hour and minute with seconds 00
  UCHAR Destination[AIS_DEST_CHARS + 1];
  double Draught;  // metres
  double CPA;      // kept by the target table, never written by the decoder
  double TCPA;
  BOOL validityFlag[LAST_VALFLAG_INDEX];
} aisTargetINFO;

typedef struct {
  aisTargetINFO aisInfo;
  UT_TIMEOFS ReceiveLastTime;  // when the target's last message was taken in
  BOOL bAisAlarmActive;        // collision-alarm state, kept by the navigation task
  BOOL bAisAlarmCleared;
  char sAlarmString[21];
} ais_DeviceInfo;

typedef struct {
  ais_DeviceInfo TargetStruct[AIS_MAX_TARGETS];  // used rows contiguous from index 0
  UINT NumOfTargets;
} AISPOOL;

// Called with the MMSI and index of the row a new target takes over when all rows are in use
// (the row heard longest ago), just before the row is removed; NULL for none.
typedef void (*AIS_GIVE_WAY_FN)(ULONG MMSI, int index);

// Empties the table and forgets any message part held.
void ais_InitStruct(AISPOOL* pTable);
// Decodes one VDM sentence ("!AIVDM,..." with or without the line end) into the table:
// creates or updates the row of the message's MMSI with the time *ps32Now. One of the caller's
// counters goes up by one: *pu32Taken for a sentence taken in (AIS_OK, AIS_PART_PENDING,
// AIS_NOT_USED), *pu32Dropped for one dropped (either may be NULL). Returns AIS_OK when the
// table changed, else one of the other AIS_ codes; never blocks.
U32 ais_DecodeVDM(AISPOOL* pTable, U32* pu32Taken, U32* pu32Dropped, const char* pcSentence, S32* ps32Now);
// Deletes the row at index; the rows behind it move up. An index outside the rows does nothing.
void ais_RemoveTarget(AISPOOL* pTable, int index);
// The function told when a row gives way to a new target (the table's owner registers it).
void ais_vRegisterGiveWay(AIS_GIVE_WAY_FN pfn);
// Country of registration of an MMSI's Maritime Identification Digits, "UnKnown" for none.
const char* GetRegInfoFromMMSI(ULONG MMSI);
