// Sonar sharing wire forms: payload bytes, the ping message and the raw ping record at their
// offsets, the message descriptors, malformed input refused, the key table, the value rules and the stream groups.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "h_memory.h"
#include "t_n_ping_net.h"
#include "t_n_ping_share.h"

namespace {

// Read byte by byte, so it works at unaligned offsets and on a host of either byte order. The
// casts come before the shifts, as a byte promoted to int could be shifted into the sign bit.
U32 Le32(const U8* p) { return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24; }

U32 Ip(int a, int b, int c, int d) { return (U32)a | (U32)b << 8 | (U32)c << 16 | (U32)d << 24; }

// d points into raw, so raw has to live as long as d is used. Returning a Ping by value keeps the
// pointer good, because a moved vector takes its heap block along; a copy's d would still point
// into the buffer of the original.
struct Ping {
  std::vector<U8> raw = std::vector<U8>(PING_SAMPLE_BUFFER_BYTES);
  PING_DESCRIPTOR d{};
  explicit Ping(U32 n = 0)
  {
    d.pu8RawSonarData = raw.data();
    d.u32NumberOfSamples = n;
    // A pattern that repeats after 256 samples, so a shifted sample shows: number 2 is 15 and
    // number 4 is 29. n must not exceed the size of raw.
    for (U32 i = 0; i < n; ++i) raw[i] = (U8)(i * 7 + 1);
  }
};

Ping Filled(U32 n)
{
  Ping p(n);
  PING_DESCRIPTOR& d = p.d;
  d.Beam = BEAM_DOWN_IMAGING;
  d.u8AdcChannel = 2;
  d.u8TransmitCycles = 9;
  d.u8TransmitPower = 3;
  d.bSimulated = TRUE;
  d.u32SamplePeriodMicroSeconds = 0x11223344;
  d.u16MilliSecondsBetweenPings = 0x5566;
  d.u16MilliSecondsBeforeNextPing = 0x7788;
  d.SimulatedFishList.u8NumberOfTargets = 2;
  d.SimulatedFishList.target[1].u32DepthInSamples = 0xA1B2C3D4;
  d.SimulatedFishList.target[1].criteria.u32ElongationUs = 0x01020304;
  d.Location = {TRUE, -123456, 654321};
  d.fDepthMetres = 12.5f;
  d.fDepthOffsetFeet = -1.5f;
  d.u8NoiseLevel = 20;
  d.u8PeakNoiseLevel = 40;
  d.u8Transducer = 36;
  d.u32TransmitFrequencyHertz = 455000;
  d.u32TimeStampMilliSeconds = 0xCAFEBABE;
  d.u8BandwidthControl = 6;
  d.u32PingIndex = 77;
  d.bReversePing = TRUE;
  d.u32PPIPositionInfo = 0x00120084;
  return p;
}

TEST(SonarShareWire, FixedPayloadsHaveTheirLayoutAndRoundTrip)
{
  U8 b[SONAR_STATUS_BYTES];
  const sonarRequestDataType r = {0, 89000, 2};
  ASSERT_EQ(T_N_PING_SHARE_u32EncodeRequest(&r, b), 16u);
  EXPECT_EQ(Le32(b), 1u);
  EXPECT_EQ(Le32(b + 4), 0u);
  EXPECT_EQ(Le32(b + 8), 89000u);
  EXPECT_EQ(Le32(b + 12), 2u);
  sonarRequestDataType back{};
  ASSERT_TRUE(T_N_PING_SHARE_bDecodeRequest(b, 16, &back));
  EXPECT_EQ(back.registerFlag, 0u) << "register flag 0 unregisters";
  EXPECT_EQ(back.u32SonarSource, 2u);

  const controlChangeType c = {FCC("SSSV"), 4, 1};
  ASSERT_EQ(T_N_PING_SHARE_u32EncodeControlChange(&c, b), 16u);
  EXPECT_EQ(memcmp(b + 4, "SSSV", 4), 0) << "key characters in order, first at offset 4";
  EXPECT_EQ(Le32(b + 8), 4u);
  EXPECT_EQ(Le32(b + 12), 1u);

  const sonarPingDepthType p = {3.0f, 25.0f};
  ASSERT_EQ(T_N_PING_SHARE_u32EncodePingDepth(&p, b), 12u);
  sonarPingDepthType pd{};
  ASSERT_TRUE(T_N_PING_SHARE_bDecodePingDepth(b, 12, &pd));
  EXPECT_EQ(pd.fActualDepthToListen, 3.0f);
  EXPECT_EQ(pd.fActualDepthToPing, 25.0f);

  // The 64-bit token travels as two little-endian words, the low half first: 0x55667788 at 12 and
  // 0x11223344 at 16.
  const GMSG_STATUS s = {7, 0x180001, 0x1122334455667788ull};
  ASSERT_EQ(T_N_PING_SHARE_u32EncodeStatus(&s, b), 20u);
  EXPECT_EQ(Le32(b + 12), 0x55667788u);
  EXPECT_EQ(Le32(b + 16), 0x11223344u);
  GMSG_STATUS sb{};
  ASSERT_TRUE(T_N_PING_SHARE_bDecodeStatus(b, 20, &sb));
  EXPECT_EQ(sb.u64Token, s.u64Token);
}

TEST(SonarShareWire, MalformedFixedPayloadsAreRefused)
{
  // The refusals start from this valid message and change one thing each: a byte fewer, a byte
  // more, the version, the pointer or the decoder.
  U8 good[16];
  const controlChangeType c = {FCC("YSNF"), 125, 0};
  T_N_PING_SHARE_u32EncodeControlChange(&c, good);
  controlChangeType out{};
  EXPECT_FALSE(T_N_PING_SHARE_bDecodeControlChange(good, 15, &out)) << "truncated";
  U8 longer[17] = {};
  memcpy(longer, good, 16);
  EXPECT_FALSE(T_N_PING_SHARE_bDecodeControlChange(longer, 17, &out)) << "oversized";
  U8 v2[16];
  memcpy(v2, good, 16);
  v2[0] = 2;
  EXPECT_FALSE(T_N_PING_SHARE_bDecodeControlChange(v2, 16, &out)) << "unknown version";
  EXPECT_FALSE(T_N_PING_SHARE_bDecodeControlChange(nullptr, 16, &out));
  sonarTransducerChangeType t{};
  EXPECT_FALSE(T_N_PING_SHARE_bDecodeTransducerChange(good, 16, &t)) << "a payload of another message";
}

TEST(SonarShareWire, RawRecordPutsEveryFieldAtItsBoardOffset)
{
  Ping p = Filled(5);
  std::vector<U8> r(T_N_PING_SHARE_u32RawRecordBytes(&p.d));
  ASSERT_EQ(r.size(), 281u);
  ASSERT_EQ(T_N_PING_SHARE_u32EncodeRawRecord(&p.d, r.data()), 281u);
  const U8* b = r.data();
  EXPECT_EQ(b[0], BEAM_DOWN_IMAGING);
  EXPECT_EQ(b[2], 9);
  EXPECT_EQ(Le32(b + 4), 5u);
  EXPECT_EQ(Le32(b + 8), 0u) << "the sender's pointers carry nothing";
  EXPECT_EQ(b[16], 1);
  EXPECT_EQ(Le32(b + 20), 0x11223344u);
  EXPECT_EQ(b[24] | b[25] << 8, 0x5566);
  EXPECT_EQ(b[28], 2);
  // Targets start at 32 and take 32 bytes each, so the second is at 64 and its elongation, 24
  // bytes in, at 88.
  EXPECT_EQ(Le32(b + 32 + 32), 0xA1B2C3D4u) << "second fish target";
  EXPECT_EQ(Le32(b + 32 + 32 + 24), 0x01020304u);
  EXPECT_EQ(b[224], 1);
  EXPECT_EQ((S32)Le32(b + 228), -123456);
  float f;
  U32 bits = Le32(b + 236);
  memcpy(&f, &bits, 4);
  EXPECT_EQ(f, 12.5f);
  EXPECT_EQ(b[246], 36);
  EXPECT_EQ(Le32(b + 248), 455000u);
  EXPECT_EQ(Le32(b + 252), 0xCAFEBABEu);
  EXPECT_EQ(b[256], 6);
  EXPECT_EQ(Le32(b + 260), 77u);
  EXPECT_EQ(b[264], 1);
  EXPECT_EQ(Le32(b + 268), 0x00120084u);
  EXPECT_EQ(b[276], 1);
  // Samples start at 276, so sample 4 is at 280 and holds 4 * 7 + 1 = 29.
  EXPECT_EQ(b[280], (U8)(4 * 7 + 1));

  Ping q;
  U8* const own = q.d.pu8RawSonarData;
  ASSERT_TRUE(T_N_PING_SHARE_bDecodeRawRecord(b, 281, &q.d, PING_SAMPLE_BUFFER_BYTES));
  EXPECT_EQ(q.d.pu8RawSonarData, own) << "the receiver keeps its own buffer";
  EXPECT_EQ(q.d.u32NumberOfSamples, 5u);
  EXPECT_EQ(q.raw[4], (U8)29);
  EXPECT_EQ(q.d.u32PPIPositionInfo, 0x00120084u);
  EXPECT_EQ(q.d.fDepthOffsetFeet, -1.5f);
  EXPECT_EQ(q.d.SimulatedFishList.target[1].pPreviousInstance, nullptr);
}

TEST(SonarShareWire, RawRecordsWithWrongLengthsOrTooManySamplesAreDropped)
{
  Ping p = Filled(40);
  std::vector<U8> r(316);
  T_N_PING_SHARE_u32EncodeRawRecord(&p.d, r.data());
  // The right length is 276 + 40 = 316. The count 0xFFFFFFF0 also tries the sum: in 32 bits 276
  // plus it wraps to 260, which would pass a simple comparison with 316. The last row is
  // consistent in itself and exceeds the cap alone.
  struct Case {
    const char* what;
    U32 length;
    U32 samples;  // written at offset 4
    U32 cap;
  } cases[] = {
      {"shorter than the head", 200, 40, PING_SAMPLE_BUFFER_BYTES},
      {"samples cut off", 315, 40, PING_SAMPLE_BUFFER_BYTES},
      {"more bytes than samples", 316, 39, PING_SAMPLE_BUFFER_BYTES},
      {"count above the buffer", 316, 0xFFFFFFF0u, PING_SAMPLE_BUFFER_BYTES},
      {"count above the cap", 316, 40, 39},
  };
  for (const Case& c : cases) {
    std::vector<U8> bad = r;
    for (int i = 0; i < 4; ++i) bad[4 + i] = (U8)(c.samples >> (8 * i));
    Ping q;
    // The record carries index 77, so 1234 survives if nothing is written before the checks are
    // done.
    q.d.u32PingIndex = 1234;
    EXPECT_FALSE(T_N_PING_SHARE_bDecodeRawRecord(bad.data(), c.length, &q.d, c.cap)) << c.what;
    EXPECT_EQ(q.d.u32PingIndex, 1234u) << c.what << ": descriptor untouched";
  }
  // A fish count past the list's room is held to the room.
  r[28] = 200;
  Ping q;
  // Unlike a wrong sample count, this is no reason to refuse. At most six 32-byte targets fit
  // between offsets 32 and 224.
  ASSERT_TRUE(T_N_PING_SHARE_bDecodeRawRecord(r.data(), 316, &q.d, PING_SAMPLE_BUFFER_BYTES));
  EXPECT_EQ(q.d.SimulatedFishList.u8NumberOfTargets, FISH_TARGETS_PER_PING);
}

TEST(SonarShareWire, PingMessageLayoutAndRefusals)
{
  Ping p = Filled(3);
  // 63 fixed bytes plus the samples, which sit in the middle at offset 12. Fields after them move
  // by n: bSimulated is at 12 + 3 = 15, the transducer at 44 + 3 = 47, the last word at 59 + 3 =
  // 62, ending at 66.
  std::vector<U8> m(63 + 3);
  ASSERT_EQ(T_N_PING_SHARE_u32EncodePingMessage(&p.d, m.data()), 66u);
  EXPECT_EQ(Le32(m.data()), 1u);
  EXPECT_EQ(m[4], BEAM_DOWN_IMAGING);
  EXPECT_EQ(Le32(m.data() + 8), 3u);
  EXPECT_EQ(m[12], 1);
  EXPECT_EQ(m[15], 1) << "bSimulated follows the samples";
  EXPECT_EQ(Le32(m.data() + 16), 0x11223344u);
  EXPECT_EQ(Le32(m.data() + 24), 1u) << "location version word";
  EXPECT_EQ(m[28], 1);
  EXPECT_EQ(m[47], 36) << "u8Transducer at 44 + n";
  EXPECT_EQ(Le32(m.data() + 62), 0x00120084u);
  Ping q;
  ASSERT_TRUE(T_N_PING_SHARE_bDecodePingMessage(m.data(), 66, &q.d, PING_SAMPLE_BUFFER_BYTES));
  EXPECT_EQ(q.d.u32TimeStampMilliSeconds, 0xCAFEBABEu);
  EXPECT_EQ(q.raw[2], (U8)15);
  EXPECT_FALSE(T_N_PING_SHARE_bDecodePingMessage(m.data(), 65, &q.d, PING_SAMPLE_BUFFER_BYTES));
  EXPECT_FALSE(T_N_PING_SHARE_bDecodePingMessage(m.data(), 66, &q.d, 2)) << "more samples than the cap";
}

std::vector<U8> Serialized(const G_DATA_TYPE& d, void* v)
{
  // pfSerialize gets a null pointer, allocates the output itself and returns the number of bytes.
  // The caller owns that block, so it is copied and then freed. A result of 0 or less gives an
  // empty vector.
  void* out = nullptr;
  int remaining = 0, size = 0;
  const int n = d.pfSerialize(v, &out, &remaining, &size, &d);
  std::vector<U8> bytes;
  if (n > 0) bytes.assign((const U8*)out, (const U8*)out + n);
  H_MEMORY_vFree(out);
  return bytes;
}

// A ping rebuilt by the message descriptor from the first n bytes, or null when refused.
PING_DESCRIPTOR* Rebuilt(std::vector<U8> bytes, U32 n)
{
  // A null start makes the descriptor allocate the ping. On success the caller owns it, sample
  // buffer included, and has to release it with pfDeallocate. A negative result is a refusal, and
  // whatever had been built by then is released here.
  void* v = nullptr;
  int remaining = (int)n, size = 0;
  if (DT_PING_DESCRIPTOR.pfDeserialize(&v, bytes.data(), &remaining, &size, &DT_PING_DESCRIPTOR) >= 0)
    return (PING_DESCRIPTOR*)v;
  DT_PING_DESCRIPTOR.pfDeallocate(v, TRUE, &DT_PING_DESCRIPTOR);
  return nullptr;
}

TEST(SonarShareWire, TheMessageDescriptorsWriteTheWireFormsAndRebuildOnlyWholePings)
{
  U8 b[SONAR_STATUS_BYTES];
  sonarRequestDataType r = {1, 89000, 2};
  // The direct encoders give the expected bytes. The length argument is worked out before the
  // vector reads b, so b is already filled when it is copied.
  EXPECT_EQ(Serialized(DT_SONAR_REQUEST_DATA, &r), std::vector<U8>(b, b + T_N_PING_SHARE_u32EncodeRequest(&r, b)));
  controlChangeType c = {FCC("YSSV"), 4, 1};
  EXPECT_EQ(Serialized(DT_CONTROL_CHANGE, &c), std::vector<U8>(b, b + T_N_PING_SHARE_u32EncodeControlChange(&c, b)));
  sonarPingDepthType d = {12.5f, 30.0f};
  EXPECT_EQ(Serialized(DT_SONAR_PING_DEPTH, &d), std::vector<U8>(b, b + T_N_PING_SHARE_u32EncodePingDepth(&d, b)));
  sonarTransducerChangeType t = {0x1F, 36};
  EXPECT_EQ(Serialized(DT_SONAR_TRANSDUCER_CHANGE, &t),
            std::vector<U8>(b, b + T_N_PING_SHARE_u32EncodeTransducerChange(&t, b)));
  Ping p = Filled(3);
  std::vector<U8> m(63 + 3);
  T_N_PING_SHARE_u32EncodePingMessage(&p.d, m.data());
  EXPECT_EQ(Serialized(DT_PING_DESCRIPTOR, &p.d), m);
  PING_DESCRIPTOR* q = Rebuilt(m, 66);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->u32TimeStampMilliSeconds, 0xCAFEBABEu);
  EXPECT_EQ(q->pu8RawSonarData[2], (U8)15) << "in a sample buffer of its own";
  DT_PING_DESCRIPTOR.pfDeallocate(q, TRUE, &DT_PING_DESCRIPTOR);
  EXPECT_EQ(Rebuilt(m, 65), nullptr) << "cut short";
  std::vector<U8> huge = m;
  // Bytes 8 to 11 are the sample count, now 0xFFFFFFF0. Added to 63 in 32 bits it wraps to 47,
  // less than the 66 bytes present, so the count has to be checked by itself.
  huge[8] = 0xF0, huge[9] = huge[10] = huge[11] = 0xFF;
  EXPECT_EQ(Rebuilt(huge, 66), nullptr) << "a count beyond the bytes and the largest ping";
}

TEST(SonarShareKeys, TableLookupsTakeTheFirstRowOfEitherKey)
{
  const FCID_TRANSLATE_TYPE* t = T_N_PING_SHARE_pTranslateTable();
  // sources is a bit mask: 6 is 2 plus 4, and 15 has the four low bits set. Pairs such as SSSR and
  // YSSR lead to the same row, 0, whichever of the two is asked for.
  struct Case {
    const char key[5];
    int row;
    U32 sources;
  } cases[] = {
      {"SSSR", 0, 6}, {"YSSR", 0, 6}, {"YSSF", 14, 6}, {"SSSF", 14, 6}, {"YSWA", 6, 7},
      {"MS13", 50, 8}, {"YSNF", 3, 15}, {"CSBM", 66, 8}, {"YSIA", 94, 6}, {"SCIE", 68, 2},
  };
  for (const Case& c : cases) {
    const FCID_TRANSLATE_TYPE* row = T_N_PING_SHARE_pFindKey(FCC(c.key));
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(row - t, c.row) << c.key;
    EXPECT_EQ(row->u32SonarSources, c.sources) << c.key;
  }
  EXPECT_EQ(T_N_PING_SHARE_pFindKey(FCC("QQQQ")), nullptr);
  for (int i = 0; i < SONAR_SHARED_KEYS; ++i)
    EXPECT_EQ(FCC_cChar(t[i].fcidUIControl, 0), 'Y') << "row " << i;
}

TEST(SonarShareRules, BeamAndNoiseValuesOnTheWire)
{
  // in is the incoming rule applied to value, not to out. A beam 5 leaves as 4 and 4 arrives as 5;
  // a beam 0 leaves as 2 on transducer 15 but as 0 on transducer 1, and 2 arrives as 0. Noise 125
  // becomes 100 in either direction, while 3 passes.
  struct Case {
    const char key[5];
    U32 value, transducer, out, in;
  } cases[] = {
      {"SSSV", 5, 1, 4, 5},   {"SSSV", 0, 15, 2, 0}, {"SSSV", 0, 1, 0, 0}, {"YSSV", 4, 1, 4, 5},
      {"YSSV", 2, 1, 2, 0},   {"SSNF", 125, 1, 100, 100}, {"YSNF", 3, 1, 3, 3}, {"STVG", 5, 1, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(T_N_PING_SHARE_u32OutgoingValue(FCC(c.key), c.value, c.transducer), c.out) << c.key << c.value;
    EXPECT_EQ(T_N_PING_SHARE_u32IncomingValue(FCC(c.key), c.value), c.in) << c.key << c.value;
  }
}

TEST(SonarShareStreams, GroupAndPortOfEachSource)
{
  // The group is 239.g followed by the last two octets of this address, so 2-D without CHIRP is
  // 239.0.1.23.
  const U32 server = Ip(192, 168, 1, 23);
  // On transducer 5 without CHIRP the down and side sources share group 2 and port 50882; with
  // CHIRP they part into 6 and 7. Transducer 26 puts the down source in group 8 instead.
  struct Case {
    U32 source;
    BOOLEAN chirp;
    U32 transducer;
    int g;
    U32 port;
  } cases[] = {
      {SONAR_SOURCE_2D, FALSE, 1, 0, 50880},  {SONAR_SOURCE_2D, TRUE, 1, 5, 50884},
      {SONAR_SOURCE_DI, FALSE, 26, 8, 50887}, {SONAR_SOURCE_DI, FALSE, 5, 2, 50882},
      {SONAR_SOURCE_DI, TRUE, 36, 6, 50885},  {SONAR_SOURCE_SI, FALSE, 5, 2, 50882},
      {SONAR_SOURCE_SI, TRUE, 5, 7, 50886},   {SONAR_SOURCE_360, TRUE, 16, 4, 50883},
  };
  for (const Case& c : cases) {
    U32 group = 0, port = 0;
    T_N_PING_SHARE_vStreamAddress(c.source, c.chirp, c.transducer, server, &group, &port);
    EXPECT_EQ(group, Ip(239, c.g, 1, 23)) << c.source << " " << (int)c.chirp;
    EXPECT_EQ(port, c.port) << c.source;
  }
}

}  // namespace
