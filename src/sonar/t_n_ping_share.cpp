// Sonar sharing messages and records in wire form (see the header). Every number is
// little-endian and written field by field: the board is 32-bit, the PC 64-bit, and both
// must put the same bytes on the wire.
#include "t_n_ping_share.h"
#include "l_bytes.h"

#include <string.h>

// Leads each fixed message and the ping message, and is written a second time inside the ping
// message's tail. The decoders compare for equality, so raising it makes this side refuse peers
// that still send the old number. The raw record carries no version at all.
static const U32 VERSION = 1;
// Spacing of the target slots in a raw record, which start at offset 32. The position block starts
// at 224, so (224 - 32) / 32 = 6 slots fit; a larger FISH_TARGETS_PER_PING needs a new record
// layout.
static const U32 FISH_TARGET_BYTES = 32;

// ----- byte helpers -----

static void s_put8(U8* p, U32 v) { p[0] = (U8)v; }
// Sends the float's bit pattern as a 32-bit number, so it gets the same byte order as the
// integers: 1.0 is 0x3F800000 and goes out as 00 00 80 3F. The copy through memcpy avoids reading
// a float through an integer pointer, which the language does not define.
static void s_putFloat(U8* p, float f)
{
  U32 v;
  memcpy(&v, &f, 4);
  L_BYTES_vPut32LE(p, v);
}
static float s_getFloat(const U8* p)
{
  U32 v = L_BYTES_u32GetLE(p);
  float f;
  memcpy(&f, &v, 4);
  return f;
}

// Gate of the fixed-size decoders. The length must match exactly, so a longer message is refused
// as well as a short one, and it is tested before the version is read so that a short buffer is
// not read past its end.
static BOOLEAN s_versioned(const U8* pu8, U32 u32Length, U32 u32Expected)
{
  return pu8 && u32Length == u32Expected && L_BYTES_u32GetLE(pu8) == VERSION;
}

// ----- fixed payloads -----

static U32 s_encode3(U8* out, U32 a, U32 b, U32 c, U32 n)
{
  L_BYTES_vPut32LE(out, VERSION);
  L_BYTES_vPut32LE(out + 4, a);
  L_BYTES_vPut32LE(out + 8, b);
  // The third value goes out only when the message has room for it. Callers with two values pass 0
  // for c, and a size of 12 keeps the write inside their buffer.
  if (n > 12) L_BYTES_vPut32LE(out + 12, c);
  return n;
}

// The encoders take no buffer size: the caller provides at least the number of bytes returned,
// here SONAR_REQUEST_BYTES.
U32 T_N_PING_SHARE_u32EncodeRequest(const sonarRequestDataType* p, U8* pu8Out)
{
  return s_encode3(pu8Out, p->registerFlag, p->pingArrayLimit, p->u32SonarSource, SONAR_REQUEST_BYTES);
}

BOOLEAN T_N_PING_SHARE_bDecodeRequest(const U8* pu8, U32 u32Length, sonarRequestDataType* p)
{
  // Refusal comes before the first assignment, so a rejected message leaves the caller's structure
  // as it was. The other fixed decoders keep the same rule.
  if (!s_versioned(pu8, u32Length, SONAR_REQUEST_BYTES)) return FALSE;
  p->registerFlag = L_BYTES_u32GetLE(pu8 + 4);
  p->pingArrayLimit = L_BYTES_u32GetLE(pu8 + 8);
  p->u32SonarSource = L_BYTES_u32GetLE(pu8 + 12);
  return TRUE;
}

U32 T_N_PING_SHARE_u32EncodeControlChange(const controlChangeType* p, U8* pu8Out)
{
  return s_encode3(pu8Out, p->fcid, p->value, p->advise, SONAR_CONTROL_CHANGE_BYTES);
}

BOOLEAN T_N_PING_SHARE_bDecodeControlChange(const U8* pu8, U32 u32Length, controlChangeType* p)
{
  if (!s_versioned(pu8, u32Length, SONAR_CONTROL_CHANGE_BYTES)) return FALSE;
  p->fcid = L_BYTES_u32GetLE(pu8 + 4);
  p->value = L_BYTES_u32GetLE(pu8 + 8);
  p->advise = L_BYTES_u32GetLE(pu8 + 12);
  return TRUE;
}

U32 T_N_PING_SHARE_u32EncodePingDepth(const sonarPingDepthType* p, U8* pu8Out)
{
  // Written out by hand because s_encode3 takes integers: passing the depths through it would
  // convert 2.5 to 2 instead of keeping its bits.
  L_BYTES_vPut32LE(pu8Out, VERSION);
  s_putFloat(pu8Out + 4, p->fActualDepthToListen);
  s_putFloat(pu8Out + 8, p->fActualDepthToPing);
  return SONAR_PING_DEPTH_BYTES;
}

BOOLEAN T_N_PING_SHARE_bDecodePingDepth(const U8* pu8, U32 u32Length, sonarPingDepthType* p)
{
  if (!s_versioned(pu8, u32Length, SONAR_PING_DEPTH_BYTES)) return FALSE;
  p->fActualDepthToListen = s_getFloat(pu8 + 4);
  p->fActualDepthToPing = s_getFloat(pu8 + 8);
  return TRUE;
}

U32 T_N_PING_SHARE_u32EncodeTransducerChange(const sonarTransducerChangeType* p, U8* pu8Out)
{
  return s_encode3(pu8Out, p->u32SupportedBeams, p->u32TransducerId, 0, SONAR_TRANSDUCER_CHANGE_BYTES);
}

BOOLEAN T_N_PING_SHARE_bDecodeTransducerChange(const U8* pu8, U32 u32Length, sonarTransducerChangeType* p)
{
  if (!s_versioned(pu8, u32Length, SONAR_TRANSDUCER_CHANGE_BYTES)) return FALSE;
  p->u32SupportedBeams = L_BYTES_u32GetLE(pu8 + 4);
  p->u32TransducerId = L_BYTES_u32GetLE(pu8 + 8);
  return TRUE;
}

U32 T_N_PING_SHARE_u32EncodeStatus(const GMSG_STATUS* p, U8* pu8Out)
{
  // Writes only the first 12 bytes (version, status, message id). Its result is dropped because
  // the token still follows.
  s_encode3(pu8Out, p->u32MsgStatus, p->u32MsgId, 0, 12);
  // The 64-bit token travels as two 32-bit halves, low half first, which equals one little-endian
  // 64-bit number: 0x1122334455667788 goes out as 88 77 66 55 44 33 22 11.
  L_BYTES_vPut32LE(pu8Out + 12, (U32)p->u64Token);
  L_BYTES_vPut32LE(pu8Out + 16, (U32)(p->u64Token >> 32));
  return SONAR_STATUS_BYTES;
}

BOOLEAN T_N_PING_SHARE_bDecodeStatus(const U8* pu8, U32 u32Length, GMSG_STATUS* p)
{
  if (!s_versioned(pu8, u32Length, SONAR_STATUS_BYTES)) return FALSE;
  p->u32MsgStatus = L_BYTES_u32GetLE(pu8 + 4);
  p->u32MsgId = L_BYTES_u32GetLE(pu8 + 8);
  // Each half is widened before use; shifting a 32-bit value by 32 would be undefined. The shift
  // binds tighter than the OR, so only the second half moves up.
  p->u64Token = (U64)L_BYTES_u32GetLE(pu8 + 12) | (U64)L_BYTES_u32GetLE(pu8 + 16) << 32;
  return TRUE;
}

// ----- a ping as a message -----

// The members after the samples, at their offsets from the end of the samples.
static void s_putPingTail(const PING_DESCRIPTOR* p, U8* t)
{
  // The tail is packed without alignment gaps, hence 32-bit numbers at odd offsets. It ends at 47
  // + 4 = 51 bytes, and with the 12 bytes before the samples that makes 63, which
  // SONAR_PING_MESSAGE_FIXED_BYTES has to equal. The fish list and bIsLocal are not part of it.
  s_put8(t + 0, p->bSimulated);
  L_BYTES_vPut32LE(t + 1, p->u32SamplePeriodMicroSeconds);
  L_BYTES_vPut16LE(t + 5, p->u16MilliSecondsBetweenPings);
  L_BYTES_vPut16LE(t + 7, p->u16MilliSecondsBeforeNextPing);
  L_BYTES_vPut32LE(t + 9, VERSION);  // the location's own descriptor version
  s_put8(t + 13, p->Location.bPositionValid);
  L_BYTES_vPut32LE(t + 14, (U32)p->Location.s32LongitudeMM);
  L_BYTES_vPut32LE(t + 18, (U32)p->Location.s32LatitudeMM);
  s_putFloat(t + 22, p->fDepthMetres);
  s_putFloat(t + 26, p->fDepthOffsetFeet);
  s_put8(t + 30, p->u8NoiseLevel);
  s_put8(t + 31, p->u8PeakNoiseLevel);
  s_put8(t + 32, p->u8Transducer);
  L_BYTES_vPut32LE(t + 33, p->u32TransmitFrequencyHertz);
  L_BYTES_vPut32LE(t + 37, p->u32TimeStampMilliSeconds);
  s_put8(t + 41, p->u8BandwidthControl);
  L_BYTES_vPut32LE(t + 42, p->u32PingIndex);
  s_put8(t + 46, p->bReversePing);
  L_BYTES_vPut32LE(t + 47, p->u32PPIPositionInfo);
}

// Reads the offsets of s_putPingTail and must change together with it. Bytes 9 to 12 are skipped
// here because the caller has already compared that version.
static void s_getPingTail(const U8* t, PING_DESCRIPTOR* p)
{
  p->bSimulated = t[0];
  p->u32SamplePeriodMicroSeconds = L_BYTES_u32GetLE(t + 1);
  p->u16MilliSecondsBetweenPings = (U16)L_BYTES_u16GetLE(t + 5);
  p->u16MilliSecondsBeforeNextPing = (U16)L_BYTES_u16GetLE(t + 7);
  p->Location.bPositionValid = t[13];
  // Negative coordinates cross the wire as their unsigned bit pattern: -1 is sent as 0xFFFFFFFF
  // and the cast turns it back into -1.
  p->Location.s32LongitudeMM = (S32)L_BYTES_u32GetLE(t + 14);
  p->Location.s32LatitudeMM = (S32)L_BYTES_u32GetLE(t + 18);
  p->fDepthMetres = s_getFloat(t + 22);
  p->fDepthOffsetFeet = s_getFloat(t + 26);
  p->u8NoiseLevel = t[30];
  p->u8PeakNoiseLevel = t[31];
  p->u8Transducer = t[32];
  p->u32TransmitFrequencyHertz = L_BYTES_u32GetLE(t + 33);
  p->u32TimeStampMilliSeconds = L_BYTES_u32GetLE(t + 37);
  p->u8BandwidthControl = t[41];
  p->u32PingIndex = L_BYTES_u32GetLE(t + 42);
  p->bReversePing = t[46];
  p->u32PPIPositionInfo = L_BYTES_u32GetLE(t + 47);
}

// Eight bytes shared by both ping forms. The message places them at offset 4 and the raw record at
// 0, so the sample count sits at 8 and at 4; the decoders pass those offsets to s_samplesFit.
static void s_putHead(const PING_DESCRIPTOR* p, U8* h)
{
  s_put8(h + 0, p->Beam);
  s_put8(h + 1, p->u8AdcChannel);
  s_put8(h + 2, p->u8TransmitCycles);
  s_put8(h + 3, p->u8TransmitPower);
  L_BYTES_vPut32LE(h + 4, p->u32NumberOfSamples);
}

// Overwrites the descriptor's sample count but not its sample pointer, so the count has to be
// checked against the caller's room beforehand.
static void s_getHead(const U8* h, PING_DESCRIPTOR* p)
{
  p->Beam = h[0];
  p->u8AdcChannel = h[1];
  p->u8TransmitCycles = h[2];
  p->u8TransmitPower = h[3];
  p->u32NumberOfSamples = L_BYTES_u32GetLE(h + 4);
}

U32 T_N_PING_SHARE_u32EncodePingMessage(const PING_DESCRIPTOR* p, U8* pu8Out)
{
  const U32 n = p->u32NumberOfSamples;
  L_BYTES_vPut32LE(pu8Out, VERSION);
  s_putHead(p, pu8Out + 4);
  // An empty ping may have no sample buffer, and memcpy must not be given a null pointer even for
  // zero bytes.
  if (n) memcpy(pu8Out + 12, p->pu8RawSonarData, n);
  s_putPingTail(p, pu8Out + 12 + n);
  return SONAR_PING_MESSAGE_FIXED_BYTES + n;
}

// Checks a sample count taken from the wire before anything relies on it: it must fit the caller's
// room and account for exactly the bytes beyond the fixed part. The count is handed back only on
// success.
static BOOLEAN s_samplesFit(const U8* pu8, U32 u32Length, U32 u32CountAt, U32 u32Fixed, U32 u32Max, U32* pN)
{
  if (!pu8 || u32Length < u32Fixed) return FALSE;
  const U32 n = L_BYTES_u32GetLE(pu8 + u32CountAt);
  // The fixed size is subtracted from the length, which cannot go below zero after the test above.
  // Adding it to the count instead could wrap: a count of 0xFFFFFFFF plus the fixed size would
  // come out as a small number.
  if (n > u32Max || u32Length - u32Fixed != n) return FALSE;
  *pN = n;
  return TRUE;
}

// The caller sets pu8RawSonarData to a buffer of at least u32MaxSamples bytes before the call; the
// samples are copied there and the pointer is kept. bIsLocal is not in the message and keeps the
// caller's value.
BOOLEAN T_N_PING_SHARE_bDecodePingMessage(const U8* pu8, U32 u32Length, PING_DESCRIPTOR* p, U32 u32MaxSamples)
{
  U32 n = 0;
  if (!s_samplesFit(pu8, u32Length, 8, SONAR_PING_MESSAGE_FIXED_BYTES, u32MaxSamples, &n)) return FALSE;
  // The second version's place depends on the sample count, so it may be read only after
  // s_samplesFit has accepted n. With 100 samples the tail starts at 112 and this version at 121.
  // Both tests precede the first write to the descriptor.
  if (L_BYTES_u32GetLE(pu8) != VERSION || L_BYTES_u32GetLE(pu8 + 12 + n + 9) != VERSION) return FALSE;
  s_getHead(pu8 + 4, p);
  if (n) memcpy(p->pu8RawSonarData, pu8 + 12, n);
  s_getPingTail(pu8 + 12 + n, p);
  // The message has no fish list, so a reused descriptor would otherwise still show the targets of
  // an earlier ping.
  memset(&p->SimulatedFishList, 0, sizeof p->SimulatedFishList);
  return TRUE;
}

// ----- the raw ping record -----

static void s_putFish(const FISH_TARGET_LIST* l, U8* r)
{
  s_put8(r + 28, l->u8NumberOfTargets);
  s_put8(r + 29, l->bSimulatedFishList);
  // Writes the list's full number of slots whatever the target count says, so the offsets after it
  // stay fixed. The previous-instance pointer is left out, being an address of this process only.
  for (U32 i = 0; i < FISH_TARGETS_PER_PING; ++i) {
    const FISH_TARGET& t = l->target[i];
    U8* f = r + 32 + i * FISH_TARGET_BYTES;
    L_BYTES_vPut32LE(f + 0, t.u32DepthInSamples);
    s_put8(f + 4, t.u8Size);
    s_put8(f + 5, t.u8Peak);
    s_put8(f + 6, t.beam);
    s_put8(f + 7, t.bIgnoreThisFish);
    s_put8(f + 8, t.bIdPlusThisFish);
    // Bytes 9 to 11 of the slot, like 15 and 28 to 31, are not written here; they are zero because
    // the record's head was cleared first.
    s_put8(f + 12, t.criteria.u8MinPeakAmplitude);
    s_put8(f + 13, t.criteria.u8MaxPeakAmplitude);
    s_put8(f + 14, t.criteria.bRemovedFish);
    L_BYTES_vPut32LE(f + 16, t.criteria.u32MinElongationUs);
    L_BYTES_vPut32LE(f + 20, t.criteria.u32MaxElongationUs);
    L_BYTES_vPut32LE(f + 24, t.criteria.u32ElongationUs);
  }
}

static void s_getFish(const U8* r, FISH_TARGET_LIST* l)
{
  // A count above the list's room would send readers past its end.
  l->u8NumberOfTargets = r[28] > (U8)FISH_TARGETS_PER_PING ? (U8)FISH_TARGETS_PER_PING : r[28];
  l->bSimulatedFishList = r[29];
  // Reads all slots, including those beyond the count, so no slot keeps data from the descriptor's
  // earlier use.
  for (U32 i = 0; i < FISH_TARGETS_PER_PING; ++i) {
    FISH_TARGET& t = l->target[i];
    const U8* f = r + 32 + i * FISH_TARGET_BYTES;
    t.u32DepthInSamples = L_BYTES_u32GetLE(f + 0);
    t.u8Size = f[4];
    t.u8Peak = f[5];
    t.beam = f[6];
    t.bIgnoreThisFish = f[7];
    t.bIdPlusThisFish = f[8];
    t.criteria.u8MinPeakAmplitude = f[12];
    t.criteria.u8MaxPeakAmplitude = f[13];
    t.criteria.bRemovedFish = f[14];
    t.criteria.u32MinElongationUs = L_BYTES_u32GetLE(f + 16);
    t.criteria.u32MaxElongationUs = L_BYTES_u32GetLE(f + 20);
    t.criteria.u32ElongationUs = L_BYTES_u32GetLE(f + 24);
    t.pPreviousInstance = nullptr;  // a sender's pointer means nothing here
  }
}

// Gives the size to reserve before T_N_PING_SHARE_u32EncodeRawRecord, which does not check its
// buffer.
U32 T_N_PING_SHARE_u32RawRecordBytes(const PING_DESCRIPTOR* p)
{
  return SONAR_RAW_RECORD_HEAD_BYTES + p->u32NumberOfSamples;
}

U32 T_N_PING_SHARE_u32EncodeRawRecord(const PING_DESCRIPTOR* p, U8* r)
{
  // Must come before the field writes. The record has gaps, such as bytes 8 to 15 and 17 to 19;
  // clearing them keeps stale memory out of the record and makes equal pings give equal bytes.
  memset(r, 0, SONAR_RAW_RECORD_HEAD_BYTES);
  s_putHead(p, r);
  s_put8(r + 16, p->bSimulated);
  // Unlike the message tail, the record keeps 32-bit numbers on multiples of four, so the two
  // forms need separate offsets. A field added to one has to be added to the other by hand.
  L_BYTES_vPut32LE(r + 20, p->u32SamplePeriodMicroSeconds);
  L_BYTES_vPut16LE(r + 24, p->u16MilliSecondsBetweenPings);
  L_BYTES_vPut16LE(r + 26, p->u16MilliSecondsBeforeNextPing);
  s_putFish(&p->SimulatedFishList, r);
  s_put8(r + 224, p->Location.bPositionValid);
  L_BYTES_vPut32LE(r + 228, (U32)p->Location.s32LongitudeMM);
  L_BYTES_vPut32LE(r + 232, (U32)p->Location.s32LatitudeMM);
  s_putFloat(r + 236, p->fDepthMetres);
  s_putFloat(r + 240, p->fDepthOffsetFeet);
  s_put8(r + 244, p->u8NoiseLevel);
  s_put8(r + 245, p->u8PeakNoiseLevel);
  s_put8(r + 246, p->u8Transducer);
  L_BYTES_vPut32LE(r + 248, p->u32TransmitFrequencyHertz);
  L_BYTES_vPut32LE(r + 252, p->u32TimeStampMilliSeconds);
  s_put8(r + 256, p->u8BandwidthControl);
  L_BYTES_vPut32LE(r + 260, p->u32PingIndex);
  s_put8(r + 264, p->bReversePing);
  L_BYTES_vPut32LE(r + 268, p->u32PPIPositionInfo);
  s_put8(r + 272, p->bIsLocal);
  if (p->u32NumberOfSamples) memcpy(r + SONAR_RAW_RECORD_HEAD_BYTES, p->pu8RawSonarData, p->u32NumberOfSamples);
  return SONAR_RAW_RECORD_HEAD_BYTES + p->u32NumberOfSamples;
}

// With no version to compare, a record is accepted on its size alone: the length must be the head
// plus the sample count at offset 4. As with the message, the caller supplies the sample buffer
// and its room, and a refusal leaves the descriptor untouched.
BOOLEAN T_N_PING_SHARE_bDecodeRawRecord(const U8* r, U32 u32Length, PING_DESCRIPTOR* p, U32 u32MaxSamples)
{
  U32 n = 0;
  if (!s_samplesFit(r, u32Length, 4, SONAR_RAW_RECORD_HEAD_BYTES, u32MaxSamples, &n)) return FALSE;
  s_getHead(r, p);
  p->bSimulated = r[16];
  p->u32SamplePeriodMicroSeconds = L_BYTES_u32GetLE(r + 20);
  p->u16MilliSecondsBetweenPings = (U16)L_BYTES_u16GetLE(r + 24);
  p->u16MilliSecondsBeforeNextPing = (U16)L_BYTES_u16GetLE(r + 26);
  // Here the fish list comes from the record, so it is not cleared as in the message decoder.
  s_getFish(r, &p->SimulatedFishList);
  p->Location.bPositionValid = r[224];
  p->Location.s32LongitudeMM = (S32)L_BYTES_u32GetLE(r + 228);
  p->Location.s32LatitudeMM = (S32)L_BYTES_u32GetLE(r + 232);
  p->fDepthMetres = s_getFloat(r + 236);
  p->fDepthOffsetFeet = s_getFloat(r + 240);
  p->u8NoiseLevel = r[244];
  p->u8PeakNoiseLevel = r[245];
  p->u8Transducer = r[246];
  p->u32TransmitFrequencyHertz = L_BYTES_u32GetLE(r + 248);
  p->u32TimeStampMilliSeconds = L_BYTES_u32GetLE(r + 252);
  p->u8BandwidthControl = r[256];
  p->u32PingIndex = L_BYTES_u32GetLE(r + 260);
  p->bReversePing = r[264];
  p->u32PPIPositionInfo = L_BYTES_u32GetLE(r + 268);
  if (n) memcpy(p->pu8RawSonarData, r + SONAR_RAW_RECORD_HEAD_BYTES, n);
  return TRUE;
}

// ----- shared settings keys -----

enum : U32 { S_2D = 1, S_DI = 2, S_2D_DI = 3, S_SI = 4, S_DI_SI = 6, S_2D_DI_SI = 7, S_360 = 8, S_ALL = 15 };

#define ROW(net, local, sources) {FCC(net), FCC(local), sources}
// Each row pairs a network key with its local key and a bit mask of the sources it applies to:
// S_DI_SI is 2 + 4 = 6. The row count must equal SONAR_SHARED_KEYS: an extra row does not compile,
// while a missing one leaves a zero row that a search for key 0 would match.
static const FCID_TRANSLATE_TYPE s_fcidTranslateTable[SONAR_SHARED_KEYS] = {
    ROW("YSSR", "SSSR", S_DI_SI), ROW("YSLD", "SSLD", S_2D_DI), ROW("YSSV", "SSSV", S_2D),
    ROW("YSNF", "SSNF", S_ALL),   ROW("YSNU", "SSNU", S_ALL),   ROW("YSMD", "SSMD", S_2D_DI),
    ROW("YSWA", "SSWA", S_2D_DI_SI), ROW("YTVG", "STVG", S_2D), ROW("YSDA", "SSDA", S_2D),
    ROW("YSFA", "SSFA", S_2D),    ROW("YSFI", "SSFI", S_2D),    ROW("YSFS", "SSFS", S_2D),
    ROW("YUDP", "SUDP", S_2D_DI), ROW("YDPO", "SDPO", S_2D_DI), ROW("YSSF", "SSSF", S_DI_SI),
    ROW("YJIG", "SJIG", S_2D),    ROW("YDIF", "SDIF", S_DI),    ROW("YSIF", "SSIF", S_SI),
    ROW("YMIF", "SMIF", S_360),   ROW("YCFE", "SCFE", S_2D),    ROW("YCFT", "SCFT", S_2D),
    ROW("YCHL", "SCHL", S_2D),    ROW("YCHU", "SCHU", S_2D),    ROW("YCLL", "SCLL", S_2D),
    ROW("YCLU", "SCLU", S_2D),    ROW("YCML", "SCML", S_2D),    ROW("YCMU", "SCMU", S_2D),
    ROW("YCTL", "SCTL", S_2D),    ROW("YCTU", "SCTU", S_2D),    ROW("YCF1", "SCF1", S_2D),
    ROW("YCF2", "SCF2", S_2D),    ROW("YCF3", "SCF3", S_2D),    ROW("YCF4", "SCF4", S_2D),
    ROW("YCF5", "SCF5", S_2D),    ROW("YCF6", "SCF6", S_2D),    ROW("YSPS", "SSPS", S_360),
    ROW("YMDR", "MSSD", S_360),   ROW("YMRR", "MSSC", S_360),   ROW("YMSS", "MSSS", S_360),
    ROW("YMSC", "MS01", S_360),   ROW("YISO", "MS03", S_360),   ROW("YISS", "MS04", S_360),
    ROW("YISR", "MS05", S_360),   ROW("YQSO", "MS06", S_360),   ROW("YQSS", "MS07", S_360),
    ROW("YQSR", "MS08", S_360),   ROW("YSPL", "MS09", S_360),   ROW("YBT1", "MS10", S_360),
    ROW("YBT2", "MS11", S_360),   ROW("YASS", "MS12", S_360),   ROW("Y36A", "MS13", S_360),
    ROW("Y36B", "MS14", S_360),   ROW("YHBT", "MHBT", S_360),   ROW("YHM1", "MHM1", S_360),
    ROW("YMSD", "SMSD", S_360),   ROW("YMSM", "SMSM", S_360),   ROW("YMSE", "MSE1", S_360),
    ROW("YASR", "SASR", S_360),   ROW("YADS", "SADS", S_360),   ROW("YBMT", "MBMT", S_360),
    ROW("YMSO", "SMSO", S_360),   ROW("YMHL", "SMHL", S_360),   ROW("Y36R", "S36R", S_360),
    ROW("YMEN", "SMEN", S_360),   ROW("YWET", "MWET", S_360),   ROW("Y36T", "M36T", S_360),
    ROW("YSBM", "CSBM", S_360),   ROW("YCJE", "SCJE", S_SI),    ROW("YCIE", "SCIE", S_DI),
    ROW("YC2L", "SC2L", S_DI),    ROW("YC2U", "SC2U", S_DI),    ROW("YC4L", "SC4L", S_DI),
    ROW("YC4U", "SC4U", S_DI),    ROW("YC8L", "SC8L", S_DI),    ROW("YC8U", "SC8U", S_DI),
    ROW("YC1L", "SC1L", S_DI),    ROW("YC1U", "SC1U", S_DI),    ROW("YCBL", "SCBL", S_SI),
    ROW("YCBU", "SCBU", S_SI),    ROW("YCEL", "SCEL", S_SI),    ROW("YCEU", "SCEU", S_SI),
    ROW("YCFL", "SCFL", S_SI),    ROW("YCFU", "SCFU", S_SI),    ROW("YCAL", "SCAL", S_SI),
    ROW("YCAU", "SCAU", S_SI),    ROW("YM1L", "SM1L", S_360),   ROW("YM1U", "SM1U", S_360),
    ROW("YM4L", "SM4L", S_360),   ROW("YM4U", "SM4U", S_360),   ROW("YISF", "SISF", S_DI_SI),
    ROW("YSIO", "SSIO", S_SI),    ROW("YMDI", "SMDI", S_DI),    ROW("YICA", "SICA", S_2D),
    ROW("YICR", "SICR", S_2D),    ROW("YSIA", "SSIA", S_DI_SI),
};
#undef ROW

// The table has no end marker, so callers stop after SONAR_SHARED_KEYS rows.
const FCID_TRANSLATE_TYPE* T_N_PING_SHARE_pTranslateTable(void) { return s_fcidTranslateTable; }

// Accepts either key of a pair, so callers need not know which side a key came from. The first
// matching row wins; the result points into the constant table, or is null for a key that is not
// shared.
const FCID_TRANSLATE_TYPE* T_N_PING_SHARE_pFindKey(FOURCHARID fcid)
{
  for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable)
    if (row.fcidUIControl == fcid || row.fcidSavedSetting == fcid) return &row;
  return nullptr;
}

// ----- value rules -----

static BOOLEAN s_isBeamKey(FOURCHARID f) { return f == FCC("SSSV") || f == FCC("YSSV"); }
static BOOLEAN s_isNoiseKey(FOURCHARID f) { return f == FCC("SSNF") || f == FCC("YSNF"); }

static const U32 TRANSDUCER_DUAL_BEAM_ALT = 15;

// Turns a local setting into the value sent to other units; keys other than the beam and noise
// pairs pass unchanged. Beam 5 goes out as 4, and beam 0 as 2 only when the 2D transducer is
// TRANSDUCER_DUAL_BEAM_ALT, otherwise as 0.
U32 T_N_PING_SHARE_u32OutgoingValue(FOURCHARID fcid, U32 u32Value, U32 u32Transducer2D)
{
  if (s_isBeamKey(fcid)) {
    if (u32Value == 5) return 4;
    if (u32Value == 0 && u32Transducer2D == TRANSDUCER_DUAL_BEAM_ALT) return 2;
  }
  if (s_isNoiseKey(fcid) && u32Value == 125) return 100;
  return u32Value;
}

// Undoes the beam mapping: 4 becomes 5 again and 2 becomes 0, with no need for the transducer
// since 0 passes as it is. The noise mapping is not undone: 125 becomes 100 in both directions, so
// 100 stays 100.
U32 T_N_PING_SHARE_u32IncomingValue(FOURCHARID fcid, U32 u32Value)
{
  if (s_isBeamKey(fcid)) {
    if (u32Value == 2) return 0;
    if (u32Value == 4) return 5;
  }
  if (s_isNoiseKey(fcid) && u32Value == 125) return 100;
  return u32Value;
}

// ----- stream groups and ports -----

static BOOLEAN s_imagingTransducer(U32 t) { return t == 26 || t == 31 || t == 36 || t == 37; }

void T_N_PING_SHARE_vStreamAddress(U32 u32Source, BOOLEAN bChirpOn, U32 u32Transducer, U32 u32ServerIp,
                                   U32* pu32Group, U32* pu32Port)
{
  // These starting values are the result for 2D without chirp, the one case below that assigns
  // nothing.
  U32 g = 0, port = SONAR_STREAM_PORT_2D;
  switch (u32Source) {
    case SONAR_SOURCE_2D:
      // The comma joins both assignments into one statement under the if; a semicolon in its place
      // would set the port even without chirp.
      if (bChirpOn) g = 5, port = SONAR_STREAM_PORT_2D_CHIRP;
      break;
    case SONAR_SOURCE_DI:
      // Chirp is tested first and so outranks the imaging transducers: transducer 26 gets group 6
      // with chirp on and group 8 with it off.
      if (bChirpOn) g = 6, port = SONAR_STREAM_PORT_DI_CHIRP;
      else if (s_imagingTransducer(u32Transducer)) g = 8, port = SONAR_STREAM_PORT_DI_IMAGING;
      else g = 2, port = SONAR_STREAM_PORT_DI_SI;
      break;
    case SONAR_SOURCE_SI:
      // Without chirp this is the same group and port as DI on a non-imaging transducer, so those
      // two sources share one stream address.
      if (bChirpOn) g = 7, port = SONAR_STREAM_PORT_SI_CHIRP;
      else g = 2, port = SONAR_STREAM_PORT_DI_SI;
      break;
    // Takes any source value other than the three above, combined masks included, and ignores both
    // chirp and transducer.
    default: g = 4, port = SONAR_STREAM_PORT_360; break;
  }
  // 239.g.c.d: c and d are the server's third and fourth octets (the high bytes here).
  *pu32Group = 239u | g << 8 | (u32ServerIp & 0xFFFF0000u);
  *pu32Port = port;
}
