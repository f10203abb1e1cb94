// The sounding log and index formats (see the header).
#include "u_dqformat.h"
#include "l_bytes.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

// The check value's weights of latitude maximum, latitude minimum, longitude maximum and
// longitude minimum. Stored logs carry check values made with them: they never change. Each
// keeps |value| x weight below 2^32 (90 and 180 degrees at most).
static const U32 s_au32BoxWeights[4] = {2718281u, 3141592u, 1414213u, 1732050u};

// Both names are 12 characters long and end in "dqu", so the length and extension tests alone
// would pass them as dated logs; the filter has to refuse them by name.
static const char s_acActiveLogName[] = "actvelog.dqu";
static const char s_acActiveLogAlias[] = "active~1.dqu";

// Builds the integer from the stored bytes first and then copies its bits, so the result does not
// depend on the machine's byte order. The bits are not judged: a stored NaN or infinity comes back
// as such.
double U_DQFORMAT_dGet(const U8* p)
{
  const U64 bits = L_BYTES_u64GetLE(p);
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}

void U_DQFORMAT_vPutD(U8* p, double v)
{
  U64 bits;
  memcpy(&bits, &v, sizeof bits);
  L_BYTES_vPut64LE(p, bits);
}

float U_DQFORMAT_fGet(const U8* p)
{
  const U32 bits = L_BYTES_u32GetLE(p);
  float f;
  memcpy(&f, &bits, sizeof f);
  return f;
}

void U_DQFORMAT_vPutF(U8* p, float v)
{
  U32 bits;
  memcpy(&bits, &v, sizeof bits);
  L_BYTES_vPut32LE(p, bits);
}

// Four 32-bit words, four doubles from offset 16, then the check value and the count fill the 56
// bytes. Nothing is tested here; U_DQFORMAT_bHeaderValid does that on the result.
void U_DQFORMAT_vGetHeader(const U8 p[DQLOG_HEADER_SIZE], DQLOG_HEADER* pHeader)
{
  pHeader->u32vers = L_BYTES_u32GetLE(p);
  pHeader->u32Ts = L_BYTES_u32GetLE(p + 4);
  pHeader->u32Offset8 = L_BYTES_u32GetLE(p + 8);
  pHeader->u32HasBB = L_BYTES_u32GetLE(p + 12);
  pHeader->dBBLatMax = U_DQFORMAT_dGet(p + 16);
  pHeader->dBBLatMin = U_DQFORMAT_dGet(p + 24);
  pHeader->dBBLongMax = U_DQFORMAT_dGet(p + 32);
  pHeader->dBBLongMin = U_DQFORMAT_dGet(p + 40);
  pHeader->u32csum = L_BYTES_u32GetLE(p + 48);
  // The word is reinterpreted as signed, so 0xFFFFFFFF comes back as -1. The check value covers
  // the time and the box, not this count.
  pHeader->s32Data = (S32)L_BYTES_u32GetLE(p + 52);
}

// Must mirror U_DQFORMAT_vGetHeader offset by offset. The check value is written as given, so the
// caller computes it after the last change of the time or the box.
void U_DQFORMAT_vPutHeader(U8 p[DQLOG_HEADER_SIZE], const DQLOG_HEADER* pHeader)
{
  L_BYTES_vPut32LE(p, pHeader->u32vers);
  L_BYTES_vPut32LE(p + 4, pHeader->u32Ts);
  L_BYTES_vPut32LE(p + 8, pHeader->u32Offset8);
  L_BYTES_vPut32LE(p + 12, pHeader->u32HasBB);
  U_DQFORMAT_vPutD(p + 16, pHeader->dBBLatMax);
  U_DQFORMAT_vPutD(p + 24, pHeader->dBBLatMin);
  U_DQFORMAT_vPutD(p + 32, pHeader->dBBLongMax);
  U_DQFORMAT_vPutD(p + 40, pHeader->dBBLongMin);
  L_BYTES_vPut32LE(p + 48, pHeader->u32csum);
  L_BYTES_vPut32LE(p + 52, (U32)pHeader->s32Data);
}

void U_DQFORMAT_vGetSubHeader(const U8 p[DQLOG_SUBHEADER_SIZE], DQLOG_SUBHEADER* pSub)
{
  pSub->nWaterType = p[0];
  pSub->nTemp1 = p[1];
  pSub->nTemp2 = p[2];
  pSub->nSampleFields = p[3];
  pSub->fBTGain = U_DQFORMAT_fGet(p + 4);
}

void U_DQFORMAT_vPutSubHeader(U8 p[DQLOG_SUBHEADER_SIZE], const DQLOG_SUBHEADER* pSub)
{
  p[0] = pSub->nWaterType;
  p[1] = pSub->nTemp1;
  p[2] = pSub->nTemp2;
  p[3] = pSub->nSampleFields;
  U_DQFORMAT_vPutF(p + 4, pSub->fBTGain);
}

// |v| x weight, truncated to 32 bits; a value a crafted file makes huge or not a number gives 0
// rather than an undefined conversion.
static U32 s_weighted(double v, U32 u32Weight)
{
  const double w = fabs(v) * (double)u32Weight;
  // A NaN fails the comparisons and gives 0. Otherwise the fraction is dropped: -45.5 with weight
  // 2718281 is 123681785.5 and counts as 123681785.
  return w >= 0.0 && w < 4294967296.0 ? (U32)w : 0u;
}

// Time 100 with 1.0 in all four places gives 100 + 2718281 + 3141592 + 1414213 + 1732050 =
// 9006236. Each place has its own weight, so maximum and minimum must not change places; signs do
// not count.
U32 U_DQFORMAT_u32CheckValue(U32 u32Ts, double dLatMax, double dLatMin, double dLongMax, double dLongMin)
{
  return u32Ts + s_weighted(dLatMax, s_au32BoxWeights[0]) + s_weighted(dLatMin, s_au32BoxWeights[1]) +
         s_weighted(dLongMax, s_au32BoxWeights[2]) + s_weighted(dLongMin, s_au32BoxWeights[3]);
}

BOOLEAN U_DQFORMAT_bHeaderValid(const DQLOG_HEADER* pHeader)
{
  if (pHeader->u32vers != DQLOG_VERSION_10 && pHeader->u32vers != DQLOG_VERSION_11) return FALSE;
  // A log still being recorded has the flag at 0 and is refused before its box is looked at.
  if (pHeader->u32HasBB == 0) return FALSE;
  return pHeader->u32csum == U_DQFORMAT_u32CheckValue(pHeader->u32Ts, pHeader->dBBLatMax, pHeader->dBBLatMin,
                                                      pHeader->dBBLongMax, pHeader->dBBLongMin);
}

// Optional fields follow the 20 fixed bytes in bit order, 4 bytes for each set bit. Mask 7 gives
// offsets 20, 24, 28 and size 32; mask 5 gives time at 20, vegetation at 24 and size 28.
void U_DQFORMAT_vLayout(const DQLOG_HEADER* pHeader, const DQLOG_SUBHEADER* pSub, DQLOG_LAYOUT* pLayout)
{
  pLayout->s32TimeOffset = pLayout->s32HardnessOffset = pLayout->s32WeedOffset = -1;
  if (pHeader->u32vers != DQLOG_VERSION_11 || !pSub) {
    pLayout->s32FirstRecord = DQLOG_FIRST_RECORD_V10;
    pLayout->s32RecordSize = DQLOG_RECORD_SIZE_V10;
    return;
  }
  pLayout->s32FirstRecord = DQLOG_FIRST_RECORD_V11;
  S32 offset = DQLOG_RECORD_SIZE_V10;
  for (int bit = 0; bit < 8; bit++) {
    if (!(pSub->nSampleFields & (1u << bit))) continue;
    if (bit == DQLOG_FIELD_TIME) pLayout->s32TimeOffset = offset;
    if (bit == DQLOG_FIELD_HARDNESS) pLayout->s32HardnessOffset = offset;
    if (bit == DQLOG_FIELD_WEED) pLayout->s32WeedOffset = offset;
    // Bits without a known field take their 4 bytes too, otherwise the record size would be wrong
    // and each later record would be read from the wrong place.
    offset += 4;
  }
  pLayout->s32RecordSize = offset;
}

// The caller provides s32RecordSize bytes at p, with the layout made by U_DQFORMAT_vLayout for the
// same log.
void U_DQFORMAT_vGetRecord(const U8* p, const DQLOG_LAYOUT* pLayout, DQLOG_RECORD* pRecord)
{
  pRecord->dLat = U_DQFORMAT_dGet(p);
  pRecord->dLong = U_DQFORMAT_dGet(p + 8);
  pRecord->fDpt = U_DQFORMAT_fGet(p + 16);
  pRecord->u32Time = pLayout->s32TimeOffset >= 0 ? L_BYTES_u32GetLE(p + pLayout->s32TimeOffset) : 0u;
  pRecord->fHardness = pLayout->s32HardnessOffset >= 0 ? U_DQFORMAT_fGet(p + pLayout->s32HardnessOffset) : -1.0f;
  pRecord->fWeed = pLayout->s32WeedOffset >= 0 ? U_DQFORMAT_fGet(p + pLayout->s32WeedOffset) : -1.0f;
}

// The fixed offsets 20, 24 and 28 are those U_DQFORMAT_vLayout derives from mask 7, so the log
// needs a version 11 header and that mask.
void U_DQFORMAT_vPutRecord(U8 p[DQLOG_RECORD_SIZE], const DQLOG_RECORD* pRecord)
{
  U_DQFORMAT_vPutD(p, pRecord->dLat);
  U_DQFORMAT_vPutD(p + 8, pRecord->dLong);
  U_DQFORMAT_vPutF(p + 16, pRecord->fDpt);
  L_BYTES_vPut32LE(p + 20, pRecord->u32Time);
  U_DQFORMAT_vPutF(p + 24, pRecord->fHardness);
  U_DQFORMAT_vPutF(p + 28, pRecord->fWeed);
}

// The box starts inside out, so that the first value in range becomes both its maximum and its
// minimum.
void U_DQFORMAT_vEmptyBox(DQLOG_HEADER* pHeader)
{
  pHeader->dBBLatMax = -90.0, pHeader->dBBLatMin = 90.0;
  pHeader->dBBLongMax = -180.0, pHeader->dBBLongMin = 180.0;
}

// Only values inside the world widen the box, so that it always lies within +-90 and +-180.
void U_DQFORMAT_vExtendBox(DQLOG_HEADER* pHeader, double dLat, double dLong)
{
  if (dLat >= -90.0 && dLat <= 90.0) {
    // Two separate tests, not an else: on an empty box latitude 45 must replace both -90 and 90.
    if (dLat > pHeader->dBBLatMax) pHeader->dBBLatMax = dLat;
    if (dLat < pHeader->dBBLatMin) pHeader->dBBLatMin = dLat;
  }
  if (dLong >= -180.0 && dLong <= 180.0) {
    if (dLong > pHeader->dBBLongMax) pHeader->dBBLongMax = dLong;
    if (dLong < pHeader->dBBLongMin) pHeader->dBBLongMin = dLong;
  }
}

BOOLEAN U_DQFORMAT_bIsDatedLogName(const char* pcName)
{
  // The scan stops at 129 characters, which is enough to tell that a name is too long.
  const size_t n = strnlen(pcName, DQLOG_NAME_MAX + 1);
  if (n < DQLOG_NAME_MIN || n > DQLOG_NAME_MAX) return FALSE;
  if (strcasecmp(pcName + n - 3, "dqu") != 0) return FALSE;
  return strcmp(pcName, s_acActiveLogName) != 0 && strcmp(pcName, s_acActiveLogAlias) != 0;
}

// For a name like 2403150A.dqu these bytes are the date and the sequence. Names that differ only
// after the eighth character share one number.
U64 U_DQFORMAT_u64NameHash(const char* pcName)
{
  U8 bytes[8] = {0};
  memcpy(bytes, pcName, strnlen(pcName, sizeof bytes));
  return L_BYTES_u64GetLE(bytes);
}

void U_DQFORMAT_vDateText(U32 u32Ts, char acText[10])
{
  const time_t t = (time_t)u32Ts;
  struct tm local;
  // A time that cannot be converted gives the text "000100" instead of unset fields.
  if (!localtime_r(&t, &local)) memset(&local, 0, sizeof local);
  const int year = local.tm_year > 100 ? local.tm_year - 100 : local.tm_year;
  // The remainders keep the text within 3 + 2 + 2 digits, so it fits the buffer whatever the
  // fields hold.
  snprintf(acText, 10, "%02u%02u%02u", (unsigned)year % 1000u, (unsigned)(local.tm_mon + 1) % 100u,
           (unsigned)local.tm_mday % 100u);
}

static int s_hexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The digits are found from the end, so the longer date text of 2000 does not shift them.
// "2403150A.dqu" with date "240315" has n = 12, digits at 6 and 7, and gives 0 * 16 + 10 = 10.
S32 U_DQFORMAT_s32SequenceOf(const char* pcName, const char* pcDateText)
{
  const size_t n = strlen(pcName), d = strlen(pcDateText);
  if (n < 6 || strncmp(pcName, pcDateText, d) != 0) return -1;
  const int hi = s_hexDigit(pcName[n - 6]), lo = s_hexDigit(pcName[n - 5]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}
