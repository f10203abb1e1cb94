// The sounding logs and their index as stored: names, the 56-byte log header and its 8-byte
// sub-header, the record layouts, the check value, the name hash and the dated-log filter. Every
// writer and reader of these files uses this one definition; all numbers are little-endian and
// are read and written field by field.
#pragma once

#include <stddef.h>

#include "l_types.h"

constexpr int DQLOG_HEADER_SIZE = 56;
constexpr int DQLOG_SUBHEADER_SIZE = 8;
constexpr int DQLOG_FIRST_RECORD_V10 = 56;
constexpr int DQLOG_FIRST_RECORD_V11 = 64;
constexpr int DQLOG_VERSION_10 = 10;
constexpr int DQLOG_VERSION_11 = 11;
constexpr int DQLOG_OFFSET8_VALUE = 10;     // the header word at offset 8, written and never read
constexpr int DQLOG_RECORD_SIZE_V10 = 20;   // latitude, longitude, depth
constexpr int DQLOG_MASK_WRITTEN = 7;       // time, hardness, vegetation
constexpr int DQLOG_RECORD_SIZE = 32;       // a record as written
constexpr int DQLOG_RECORD_SIZE_MAX = 52;   // every mask bit set
constexpr int DQLOG_NAME_MIN = 5;
constexpr int DQLOG_NAME_MAX = 128;
constexpr int DQLOG_PATH_SIZE = 256;        // path buffers; a path must be shorter
constexpr int DQINDEX_ENTRIES_MAX = 5000;
constexpr int DQINDEX_BOX_SIZE = 32;
constexpr int DQINDEX_HASH_SIZE = 8;
constexpr int DQLOG_SEQUENCE_MAX = 0xFF;    // a day's sequences never take a third digit

// Mask bits of the optional record fields.
enum { DQLOG_FIELD_TIME = 0, DQLOG_FIELD_HARDNESS = 1, DQLOG_FIELD_WEED = 2 };

typedef struct tag_DQLOG_HEADER {
  U32 u32vers;
  U32 u32Ts;       // wall-clock seconds when the log was started
  U32 u32Offset8;
  U32 u32HasBB;    // 0 while active; 1 once box, check value and count are filled in
  double dBBLatMax, dBBLatMin, dBBLongMax, dBBLongMin;
  U32 u32csum;
  S32 s32Data;     // records that follow
} DQLOG_HEADER;

typedef struct tag_DQLOG_SUBHEADER {
  U8 nWaterType;   // 1 salt water
  U8 nTemp1, nTemp2;
  U8 nSampleFields;
  float fBTGain;
} DQLOG_SUBHEADER;

// Where a log's records are: first record, size, and the offset of each optional field inside
// a record (-1 when the mask leaves it out).
typedef struct tag_DQLOG_LAYOUT {
  S32 s32FirstRecord;
  S32 s32RecordSize;
  S32 s32TimeOffset, s32HardnessOffset, s32WeedOffset;
} DQLOG_LAYOUT;

typedef struct tag_DQLOG_RECORD {
  double dLat, dLong;
  float fDpt;
  U32 u32Time;          // 0 when the log has none
  float fHardness, fWeed;  // -1 when the log has none
} DQLOG_RECORD;

// Little-endian fields.
double U_DQFORMAT_dGet(const U8* p);
void U_DQFORMAT_vPutD(U8* p, double v);
float U_DQFORMAT_fGet(const U8* p);
void U_DQFORMAT_vPutF(U8* p, float v);

void U_DQFORMAT_vGetHeader(const U8 p[DQLOG_HEADER_SIZE], DQLOG_HEADER* pHeader);
void U_DQFORMAT_vPutHeader(U8 p[DQLOG_HEADER_SIZE], const DQLOG_HEADER* pHeader);
void U_DQFORMAT_vGetSubHeader(const U8 p[DQLOG_SUBHEADER_SIZE], DQLOG_SUBHEADER* pSub);
void U_DQFORMAT_vPutSubHeader(U8 p[DQLOG_SUBHEADER_SIZE], const DQLOG_SUBHEADER* pSub);

// The check value of a start time and a box (latitude maximum, minimum, longitude maximum,
// minimum): the wrapping sum of the time and each |value| times its own fixed weight.
U32 U_DQFORMAT_u32CheckValue(U32 u32Ts, double dLatMax, double dLatMin, double dLongMax, double dLongMin);
// Version 10 or 11, box flag set and the check value right.
BOOLEAN U_DQFORMAT_bHeaderValid(const DQLOG_HEADER* pHeader);
// The layout of a valid header's records; the sub-header only for version 11.
void U_DQFORMAT_vLayout(const DQLOG_HEADER* pHeader, const DQLOG_SUBHEADER* pSub, DQLOG_LAYOUT* pLayout);
// One record of that layout.
void U_DQFORMAT_vGetRecord(const U8* p, const DQLOG_LAYOUT* pLayout, DQLOG_RECORD* pRecord);
// A 32-byte record as written: latitude, longitude, depth, time, hardness, vegetation.
void U_DQFORMAT_vPutRecord(U8 p[DQLOG_RECORD_SIZE], const DQLOG_RECORD* pRecord);
// Takes one record into a box that starts from U_DQFORMAT_vEmptyBox.
void U_DQFORMAT_vEmptyBox(DQLOG_HEADER* pHeader);
void U_DQFORMAT_vExtendBox(DQLOG_HEADER* pHeader, double dLat, double dLong);

// The dated-log filter: 5 to 128 characters, ending in "dqu" in any case, and neither the
// active log nor its short-name alias.
BOOLEAN U_DQFORMAT_bIsDatedLogName(const char* pcName);
// The first 8 bytes of a name, zero-padded, as a little-endian number.
U64 U_DQFORMAT_u64NameHash(const char* pcName);
// "%02d%02d%02d" of the local date of a wall-clock time (two-digit year as the logs name it:
// 2000 gives "100"); at most 9 characters and the terminator.
void U_DQFORMAT_vDateText(U32 u32Ts, char acText[10]);
// The sequence of a dated log of that date (the two hexadecimal characters before "dqu");
// -1 when the name is of another date or carries no number there.
S32 U_DQFORMAT_s32SequenceOf(const char* pcName, const char* pcDateText);
