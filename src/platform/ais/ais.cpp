// AIS decoder: VDM framing, the six-bit armour, multi-sentence assembly and the fields of
// messages 1, 2, 3, 5, 9, 18, 19 and 24 into the rows of the target table.
#include "ais.h"

#include <string.h>

enum {
  MAX_PARTS = 9,           // the part fields of VDM are one digit
  MAX_BITS = 1024,         // the longest message taken (type 5 is 424 bits in two sentences)
  MAX_BYTES = MAX_BITS / 8,
  CHANNELS = 3,            // A (or 1), B (or 2), any other
};

// A message being put together from its sentences, or a whole one.
typedef struct {
  U8 au8Bits[MAX_BYTES];  // most significant bit first
  U32 u32Bits;
} BITS;

// The sentences of one channel's message so far.
typedef struct {
  BOOL bActive;
  U32 u32Total, u32Next;  // part count, number of the part expected next
  char cSeq;              // sequence id character, 0 when the field was empty
  BITS Bits;
} PENDING;

// The fields of one VDM sentence.
typedef struct {
  U32 u32Total, u32Part;
  char cSeq, cChannel;
  const char* pcPayload;
  U32 u32PayloadChars;
  U32 u32FillBits;
} VDM_FIELDS;

static PENDING s_aPending[CHANNELS];
static AIS_GIVE_WAY_FN s_pfnGiveWay = NULL;

// ---- framing ----

static S32 s_s32Hex(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Checks "!ttVDM,...*hh" and gives the text between the start character and the '*'.
static U32 s_u32CheckFrame(const char* s, const char** ppcBody, U32* pu32Len)
{
  if (s[0] != '!' && s[0] != '$') return AIS_ERR_FORMAT;
  const char* star = strchr(s, '*');
  if (star == NULL) return AIS_ERR_FORMAT;
  S32 hi = s_s32Hex(star[1]), lo = hi < 0 ? -1 : s_s32Hex(star[2]);
  if (lo < 0) return AIS_ERR_FORMAT;
  for (const char* t = star + 3; *t; t++)
    if (*t != '\r' && *t != '\n') return AIS_ERR_FORMAT;
  U8 sum = 0;
  for (const char* t = s + 1; t < star; t++) sum ^= (U8)*t;
  if (sum != (U8)(hi << 4 | lo)) return AIS_ERR_CHECKSUM;
  *ppcBody = s + 1;
  *pu32Len = (U32)(star - s - 1);
  return AIS_OK;
}

// A one-digit field; bEmptyOk lets an empty field give 0.
static BOOL s_bDigitField(const char* f, U32 n, BOOL bEmptyOk, U32* pu32)
{
  if (n == 0 && bEmptyOk) {
    *pu32 = 0;
    return TRUE;
  }
  if (n != 1 || f[0] < '0' || f[0] > '9') return FALSE;
  *pu32 = (U32)(f[0] - '0');
  return TRUE;
}

// Splits the body into its seven fields and checks each.
static U32 s_u32SplitFields(const char* body, U32 len, VDM_FIELDS* v)
{
  const char* f[7];
  U32 n[7], k = 0;
  const char* start = body;
  for (U32 i = 0; i <= len; i++) {
    if (i < len && body[i] != ',') continue;
    if (k == 7) return AIS_ERR_FORMAT;
    f[k] = start;
    n[k++] = (U32)(body + i - start);
    start = body + i + 1;
  }
  if (k != 7 || n[0] != 5 || memcmp(f[0] + 2, "VDM", 3) != 0) return AIS_ERR_FORMAT;
  U32 seq = 0;
  if (!s_bDigitField(f[1], n[1], FALSE, &v->u32Total) || !s_bDigitField(f[2], n[2], FALSE, &v->u32Part) ||
      !s_bDigitField(f[3], n[3], TRUE, &seq) || n[4] > 1 || !s_bDigitField(f[6], n[6], FALSE, &v->u32FillBits))
    return AIS_ERR_FORMAT;
  if (v->u32Total == 0 || v->u32Part == 0 || v->u32Part > v->u32Total) return AIS_ERR_FRAGMENT;
  if (v->u32FillBits > 5) return AIS_ERR_FILL_BITS;
  v->cSeq = n[3] ? f[3][0] : 0;
  v->cChannel = n[4] ? f[4][0] : 0;
  v->pcPayload = f[5];
  v->u32PayloadChars = n[5];
  return AIS_OK;
}

// ---- six-bit armour ----

// The six-bit value of an armour character, or -1 outside the armour.
static S32 s_s32Unarmour(char c)
{
  if (c >= '0' && c <= 'W') return c - '0';
  if (c >= '`' && c <= 'w') return c - '0' - 8;
  return -1;
}

// Appends a payload to the bits, less its fill bits.
static U32 s_u32AppendPayload(BITS* b, const char* p, U32 chars, U32 fill)
{
  if (fill > chars * 6) return AIS_ERR_FILL_BITS;
  if (b->u32Bits + chars * 6 > MAX_BITS) return AIS_ERR_LENGTH;
  for (U32 i = 0; i < chars; i++) {
    S32 v = s_s32Unarmour(p[i]);
    if (v < 0) return AIS_ERR_ARMOUR;
    for (S32 bit = 5; bit >= 0; bit--, b->u32Bits++) {
      U8 mask = (U8)(0x80 >> (b->u32Bits & 7));
      if (v >> bit & 1)
        b->au8Bits[b->u32Bits >> 3] |= mask;
      else
        b->au8Bits[b->u32Bits >> 3] &= (U8)~mask;
    }
  }
  b->u32Bits -= fill;
  return AIS_OK;
}

static U32 s_u32Get(const BITS* b, U32 start, U32 len)
{
  U32 v = 0;
  for (U32 i = start; i < start + len; i++) v = v << 1 | (U32)(b->au8Bits[i >> 3] >> (7 - (i & 7)) & 1);
  return v;
}

static S32 s_s32GetSigned(const BITS* b, U32 start, U32 len)
{
  U32 v = s_u32Get(b, start, len);
  if (v & (1u << (len - 1))) v |= ~0u << len;
  return (S32)v;
}

// Six-bit text of chars characters, without its "@" and blank padding; TRUE when any is left.
static BOOL s_bGetText(const BITS* b, U32 start, U32 chars, UCHAR* out)
{
  U32 n = 0;
  for (U32 i = 0; i < chars; i++) {
    U32 v = s_u32Get(b, start + 6 * i, 6);
    out[i] = (UCHAR)(v < 32 ? v + 64 : v);
    if (out[i] != '@' && out[i] != ' ') n = i + 1;
  }
  out[n] = 0;
  return n > 0;
}

// ---- fields ----

static void s_vFlag(aisTargetINFO* t, enValFlagIndex i, BOOL b) { t->validityFlag[i] = b ? TRUE : FALSE; }

// Longitude and latitude in 1/10000 minute; 181 and 91 degrees mean not available.
static void s_vPosition(aisTargetINFO* t, const BITS* b, U32 lonAt, U32 latAt)
{
  S32 lon = s_s32GetSigned(b, lonAt, 28), lat = s_s32GetSigned(b, latAt, 27);
  t->Longitude = lon / 600000.0;
  t->Latitude = lat / 600000.0;
  s_vFlag(t, SHIPPOS_FLAG_INDEX, lon >= -108000000 && lon <= 108000000 && lat >= -54000000 && lat <= 54000000);
}

// Speed in 1/10 knot (1023 not available), accuracy, position, course in 1/10 degree (3600 not
// available): the common run of the position reports from sogAt on.
static void s_vMotion(aisTargetINFO* t, const BITS* b, U32 sogAt, double sogScale)
{
  U32 sog = s_u32Get(b, sogAt, 10), cog = s_u32Get(b, sogAt + 66, 12);
  t->Sog = sog * sogScale;
  s_vFlag(t, SOG_FLAG_INDEX, sog != 1023);
  t->PosAccuracy = (enPosAccuracy)s_u32Get(b, sogAt + 10, 1);
  s_vFlag(t, POSACC_FLAG_INDEX, TRUE);
  s_vPosition(t, b, sogAt + 11, sogAt + 39);
  t->Cog = cog / 10.0;
  s_vFlag(t, COG_FLAG_INDEX, cog < 3600);
}

static void s_vHeading(aisTargetINFO* t, const BITS* b, U32 at)
{
  t->TrueHeading = s_u32Get(b, at, 9);
  s_vFlag(t, TRUEHEAD_FLAG_INDEX, t->TrueHeading < 360);
}

static void s_vTimeStamp(aisTargetINFO* t, const BITS* b, U32 at)
{
  t->TimeStamp_UTCsec = (UCHAR)s_u32Get(b, at, 6);
  s_vFlag(t, UTCSEC_FLAG_INDEX, t->TimeStamp_UTCsec < 60);
}

// Rate of turn: the sent value is 4.733 x sqrt(degrees per minute), signed; -128 not available.
static void s_vRot(aisTargetINFO* t, const BITS* b, U32 at)
{
  S32 r = s_s32GetSigned(b, at, 8);
  double q = r / 4.733;
  t->Rot.Value = q * q;
  t->Rot.Right = r > 0;
  s_vFlag(t, ROT_FLAG_INDEX, r != -128);
}

static void s_vShipType(aisTargetINFO* t, const BITS* b, U32 at)
{
  t->ShipType = (UCHAR)s_u32Get(b, at, 8);
  s_vFlag(t, SHIPTYPE_FLAG_INDEX, t->ShipType != 0);
}

static void s_vDimensions(aisTargetINFO* t, const BITS* b, U32 at)
{
  strDimRefPos* d = &t->ShipDimension;
  d->DimBow_A = s_u32Get(b, at, 9);
  d->DimStern_B = s_u32Get(b, at + 9, 9);
  d->DimPort_C = s_u32Get(b, at + 18, 6);
  d->DimStarboard_D = s_u32Get(b, at + 24, 6);
  s_vFlag(t, SHIPDIM_FLAG_INDEX, d->DimBow_A + d->DimStern_B + d->DimPort_C + d->DimStarboard_D != 0);
}

static void s_vName(aisTargetINFO* t, const BITS* b, U32 at)
{
  s_vFlag(t, NAME_FLAG_INDEX, s_bGetText(b, at, AIS_NAME_CHARS, t->Name));
}

static void s_vCallSign(aisTargetINFO* t, const BITS* b, U32 at)
{
  s_vFlag(t, CALLSIGN_FLAG_INDEX, s_bGetText(b, at, AIS_CALLSIGN_CHARS, t->CallSign));
}

// ---- messages ----

static void s_vPositionReport(aisTargetINFO* t, const BITS* b)
{
  U32 status = s_u32Get(b, 38, 4);
  t->NavStatus = (enNavStatus)status;
  s_vFlag(t, NAVSTATUS_FLAG_INDEX, status != NAV_STATUS_NOT_DEFINED);
  s_vRot(t, b, 42);
  s_vMotion(t, b, 50, 0.1);
  s_vHeading(t, b, 128);
  s_vTimeStamp(t, b, 137);
}

// ETA: month, day, hour and minute; month 0, day 0, hour 24 or minute 60 mean not available.
static void s_vEta(aisTargetINFO* t, const BITS* b, U32 at)
{
  U32 month = s_u32Get(b, at, 4), day = s_u32Get(b, at + 4, 5);
  U32 hour = s_u32Get(b, at + 9, 5), minute = s_u32Get(b, at + 14, 6);
  t->Eta.Date = day * 10000 + month * 100;
  t->Eta.Time = hour * 10000 + minute * 100;
  s_vFlag(t, ETA_FLAG_INDEX, month >= 1 && month <= 12 && day >= 1 && hour < 24 && minute < 60);
}

static void s_vStaticVoyage(aisTargetINFO* t, const BITS* b)
{
  t->IMO = s_u32Get(b, 40, 30);
  s_vFlag(t, IMO_FLAG_INDEX, t->IMO != 0);
  s_vCallSign(t, b, 70);
  s_vName(t, b, 112);
  s_vShipType(t, b, 232);
  s_vDimensions(t, b, 240);
  s_vEta(t, b, 274);
  U32 draught = s_u32Get(b, 294, 8);
  t->Draught = draught / 10.0;
  s_vFlag(t, DRAUGHT_FLAG_INDEX, draught != 0);
  s_vFlag(t, DEST_FLAG_INDEX, s_bGetText(b, 302, AIS_DEST_CHARS, t->Destination));
}

static void s_vSarAircraft(aisTargetINFO* t, const BITS* b)
{
  t->Altitude = s_u32Get(b, 38, 12);
  s_vFlag(t, ALTITUDE_FLAG_INDEX, t->Altitude != 4095);
  s_vMotion(t, b, 50, 1.0);  // whole knots for aircraft
  s_vTimeStamp(t, b, 128);
}

static void s_vClassB(aisTargetINFO* t, const BITS* b)
{
  s_vMotion(t, b, 46, 0.1);
  s_vHeading(t, b, 124);
  s_vTimeStamp(t, b, 133);
}

static void s_vClassBExtended(aisTargetINFO* t, const BITS* b)
{
  s_vClassB(t, b);
  s_vName(t, b, 143);
  s_vShipType(t, b, 263);
  s_vDimensions(t, b, 271);
}

// Part B of message 24; an auxiliary craft (MMSI 98xxxxxxx) sends its mother ship's MMSI in
// place of the dimensions.
static void s_vStaticB(aisTargetINFO* t, const BITS* b)
{
  s_vShipType(t, b, 40);
  s_vCallSign(t, b, 90);
  if (t->MMSI / 10000000 != 98) s_vDimensions(t, b, 132);
}

// The bits each use needs, 0 for a message (or part of message 24) of no use to the table.
static U32 s_u32BitsNeeded(U32 type, U32 part24)
{
  switch (type) {
    case 1: case 2: case 3: case 9: case 18: return 168;
    case 5: return 424;
    case 19: return 312;
    case 24: return part24 == 0 ? 160 : part24 == 1 ? 168 : 0;
    default: return 0;
  }
}

static void s_vApply(aisTargetINFO* t, const BITS* b, U32 type)
{
  switch (type) {
    case 1: case 2: case 3: s_vPositionReport(t, b); break;
    case 5: s_vStaticVoyage(t, b); break;
    case 9: s_vSarAircraft(t, b); break;
    case 18: s_vClassB(t, b); break;
    case 19: s_vClassBExtended(t, b); break;
    default:
      if (s_u32Get(b, 38, 2) == 0)
        s_vName(t, b, 40);
      else
        s_vStaticB(t, b);
  }
  t->LastMsg = (UCHAR)type;
  s_vFlag(t, LASTMSG_FLAG_INDEX, TRUE);
}

// ---- table ----

// The row heard longest ago (wrap-around differences to now).
static int s_iOldestRow(const AISPOOL* p, S32 now)
{
  int oldest = 0;
  for (int i = 1; i < (int)p->NumOfTargets; i++)
    if ((U32)now - (U32)p->TargetStruct[i].ReceiveLastTime > (U32)now - (U32)p->TargetStruct[oldest].ReceiveLastTime)
      oldest = i;
  return oldest;
}

static ais_DeviceInfo* s_pRowOf(AISPOOL* p, ULONG mmsi, S32 now)
{
  for (U32 i = 0; i < p->NumOfTargets; i++)
    if (p->TargetStruct[i].aisInfo.MMSI == mmsi) return &p->TargetStruct[i];
  if (p->NumOfTargets >= AIS_MAX_TARGETS) {
    int oldest = s_iOldestRow(p, now);
    if (s_pfnGiveWay) s_pfnGiveWay(p->TargetStruct[oldest].aisInfo.MMSI, oldest);
    ais_RemoveTarget(p, oldest);
  }
  ais_DeviceInfo* row = &p->TargetStruct[p->NumOfTargets++];
  memset(row, 0, sizeof *row);
  row->aisInfo.validTarget = TRUE;
  row->aisInfo.MMSI = mmsi;
  row->aisInfo.TrueHeading = 511;
  row->aisInfo.validityFlag[MMSI_FLAG_INDEX] = TRUE;
  return row;
}

static U32 s_u32DecodeMessage(AISPOOL* p, const BITS* b, S32 now)
{
  if (b->u32Bits < 38) return AIS_ERR_LENGTH;
  U32 type = s_u32Get(b, 0, 6);
  U32 need = s_u32BitsNeeded(type, type == 24 && b->u32Bits >= 40 ? s_u32Get(b, 38, 2) : 0);
  if (need == 0) return AIS_NOT_USED;
  if (b->u32Bits < need) return AIS_ERR_LENGTH;
  ULONG mmsi = s_u32Get(b, 8, 30);
  if (mmsi == 0) return AIS_ERR_MMSI;
  ais_DeviceInfo* row = s_pRowOf(p, mmsi, now);
  s_vApply(&row->aisInfo, b, type);
  row->ReceiveLastTime = now;
  return AIS_OK;
}

static PENDING* s_pChannel(char c)
{
  if (c == 'A' || c == '1') return &s_aPending[0];
  if (c == 'B' || c == '2') return &s_aPending[1];
  return &s_aPending[2];
}

// Takes one sentence's part: the whole message in *ppBits when it is complete, else NULL.
static U32 s_u32Assemble(const VDM_FIELDS* v, BITS* single, const BITS** ppBits)
{
  *ppBits = NULL;
  if (v->u32Total == 1) {
    single->u32Bits = 0;
    U32 r = s_u32AppendPayload(single, v->pcPayload, v->u32PayloadChars, v->u32FillBits);
    if (r == AIS_OK) *ppBits = single;
    return r;
  }
  PENDING* q = s_pChannel(v->cChannel);
  if (v->u32Part == 1) {
    q->bActive = TRUE;
    q->u32Total = v->u32Total;
    q->u32Next = 1;
    q->cSeq = v->cSeq;
    q->Bits.u32Bits = 0;
  } else if (!q->bActive || q->cSeq != v->cSeq || q->u32Total != v->u32Total || q->u32Next != v->u32Part) {
    q->bActive = FALSE;
    return AIS_ERR_FRAGMENT;
  }
  // only the last part may end in fill bits
  U32 r = v->u32Part < v->u32Total && v->u32FillBits ? (U32)AIS_ERR_FILL_BITS
          : s_u32AppendPayload(&q->Bits, v->pcPayload, v->u32PayloadChars, v->u32FillBits);
  if (r != AIS_OK) {
    q->bActive = FALSE;
    return r;
  }
  if (v->u32Part < v->u32Total) {
    q->u32Next++;
    return AIS_PART_PENDING;
  }
  q->bActive = FALSE;
  *ppBits = &q->Bits;
  return AIS_OK;
}

static U32 s_u32Decode(AISPOOL* p, const char* s, S32 now)
{
  const char* body;
  U32 len;
  VDM_FIELDS v;
  U32 r = s_u32CheckFrame(s, &body, &len);
  if (r == AIS_OK) r = s_u32SplitFields(body, len, &v);
  if (r != AIS_OK) return r;
  static BITS single;
  const BITS* bits;
  r = s_u32Assemble(&v, &single, &bits);
  if (bits == NULL) return r;
  return s_u32DecodeMessage(p, bits, now);
}

// ---- public ----

void ais_InitStruct(AISPOOL* pTable)
{
  memset(pTable, 0, sizeof *pTable);
  memset(s_aPending, 0, sizeof s_aPending);
}

U32 ais_DecodeVDM(AISPOOL* pTable, U32* pu32Taken, U32* pu32Dropped, const char* pcSentence, S32* ps32Now)
{
  U32 r = pTable && pcSentence ? s_u32Decode(pTable, pcSentence, ps32Now ? *ps32Now : 0) : (U32)AIS_ERR_FORMAT;
  U32* counter = r < 0x10000000u ? pu32Dropped : pu32Taken;
  if (counter) (*counter)++;
  return r;
}

void ais_RemoveTarget(AISPOOL* pTable, int index)
{
  if (index < 0 || (U32)index >= pTable->NumOfTargets) return;
  ais_DeviceInfo* rows = pTable->TargetStruct;
  memmove(&rows[index], &rows[index + 1], (pTable->NumOfTargets - (U32)index - 1) * sizeof rows[0]);
  pTable->NumOfTargets--;
  memset(&rows[pTable->NumOfTargets], 0, sizeof rows[0]);
}

void ais_vRegisterGiveWay(AIS_GIVE_WAY_FN pfn) { s_pfnGiveWay = pfn; }
