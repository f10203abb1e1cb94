// The pulse radar's command bytes, the encoders' refusals, the datagram reader and the shared
// radar helpers.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "h_memory.h"
#include "radar_capture.h"
#include "u_radar.h"
#include "u_radar_server.h"

using radar_test::Capture;
using radar_test::Hex;
using Sent = std::vector<std::string>;

// Each row pairs a sender call with the exact datagrams it must produce, in order. A refused value
// still yields one entry, an empty string, so a refused setting in a multi-command sender keeps
// its place: for radar data 7 and 3 are refused, while 2048 goes out as 08 00 and 8 as 08. Ranges
// travel as whole metres, 48 nm being 88896 or 1 5B 40 hex. Sector edges add twice the offset
// modulo 1024: 100 + 2000 gives 52 (34 hex), and 10 - 200 wraps to 834 (03 42).
TEST(RadarCommands, SendersBuildTheBytesOfTheirTable)
{
  struct Case {
    const char* what;
    std::function<void()> send;
    Sent bytes;
  } cases[] = {
      {"heartbeat", [] { U_RADAR_SERVER_vSendHeartBeat(); }, {"26 AB 11 0D"}},
      {"status", [] { U_RADAR_SERVER_vSendReadStatusMessage(); }, {"26 9A 11 0D"}},
      {"presets", [] { U_RADAR_SERVER_vPresetValuesRequest(); },
       {"26 A9 11 0D", "26 FD 11 0D", "26 A7 11 0D", "26 72 FF 0D", "24 4E 11 0D"}},
      {"range 48 nm", [] { U_RADAR_SERVER_vOnSetOpRange(16); }, {"26 21 5B 40 0D"}},
      {"range 0.125 nm", [] { U_RADAR_SERVER_vOnSetOpRange(0); }, {"26 20 00 E7 0D"}},
      {"range index past the table", [] { U_RADAR_SERVER_vOnSetOpRange(17); }, {""}},
      {"gain 256", [] { U_RADAR_SERVER_vOnSetGain(256); }, {""}},
      {"gain 255", [] { U_RADAR_SERVER_vOnSetGain(255); }, {"24 47 FF 0D"}},
      {"rain step 9", [] { U_RADAR_SERVER_vOnSetFTC(9); }, {"26 46 00 0D"}},
      {"rain step 8", [] { U_RADAR_SERVER_vOnSetFTC(8); }, {"26 46 88 0D"}},
      {"radar data, some refused", [] { U_RADAR_SERVER_vOnRadarData(7, 2048, 3, 8); },
       {"", "26 A1 08 00 0D", "", "26 A3 08 0D"}},
      {"image size 480", [] { U_RADAR_SERVER_vOnSetImageSize(480); }, {"26 78 01 E0 0D", "26 79 01 E0 0D"}},
      {"image size 300", [] { U_RADAR_SERVER_vOnSetImageSize(300); }, {"", ""}},
      {"sector, offset 1000", [] { U_RADAR_SERVER_vOnSectorTransmissionOff(100, 200, 1000); }, {"26 9C 00 34 00 98 0D"}},
      {"sector, offset 1024", [] { U_RADAR_SERVER_vOnSectorTransmissionOff(100, 200, 1024); }, {"26 9C 00 64 00 C8 0D"}},
      {"sector, negative sum", [] { U_RADAR_SERVER_vOnSectorTransmissionOff(10, 1023, -100); }, {"26 9C 03 42 03 37 0D"}},
      {"EXP 5 is on", [] { U_RADAR_SERVER_vOnEXPOnOff(5); }, {"26 45 11 0D"}},
      {"park position", [] { U_RADAR_SERVER_vOnParkPosition(256); }, {"26 AA 01 00 0D"}},
      {"warm-up ack", [] { U_RADAR_SERVER_vWarmupACK(); }, {"23 61 11 0D"}},
      {"auto tune", [] { U_RADAR_SERVER_bAutoTuneStart(); }, {"26 4D 00 0D"}},
      {"auto tune done", [] { const U8 n[] = {'$', 'A', '3'}; U_RADAR_SERVER_vAutoTuneDone(n); }, {"23 41 33 0D"}},
      {"transmit on, off", [] { U_RADAR_SERVER_vOnStartTransmission(); U_RADAR_SERVER_bStopTransmission(); },
       {"26 74 11 0D", "26 74 00 0D"}},
      {"heading line", [] { U_RADAR_SERVER_vOnHeadingLineAdjustment(0x1234); }, {"26 30 12 34 0D"}},
      {"9b", [] { U_RADAR_SERVER_vOnDefaultUnknown_9b(); }, {"26 9B 00 00 0D"}},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row, opened before the send, so that the comparison sees this row's
    // datagrams alone; an extra or missing one fails as surely as a wrong byte.
    Capture cap;
    c.send();
    EXPECT_EQ(cap.Take(), c.bytes) << c.what;
  }
}

// Calls the encoders directly, without their senders. Refusal is signalled by a return of 0, and
// the shared output buffer must still hold the previous command in full. Several rows sit just
// past a limit: FTC 137 fails here, while rain step 8 above sends 88 hex, which is 136.
TEST(RadarCommands, ARefusedEncoderLeavesTheBufferAndTheStoredLength)
{
  Capture cap;
  // A valid send seeds the shared state: four bytes in the buffer and a stored length of 4, the
  // values every refusal below is measured against.
  U_RADAR_SERVER_vOnSetGain(7);
  const std::string before = Hex(U_RADAR_SERVER_pu8OutBuffer(), 4);
  struct Case {
    const char* what;
    std::function<int()> encode;
  } refused[] = {
      {"STC curve 9", [] { return U_RADAR_SERVER_nSTCCurvePreset(9); }},
      {"auto gain preset 51", [] { return U_RADAR_SERVER_nAutoGainPreset(51); }},
      {"auto STC preset 51", [] { return U_RADAR_SERVER_nAutoSTCPreset(51); }},
      {"resolution 300", [] { return U_RADAR_SERVER_nSweepResolution(300); }},
      {"sweeps 1000", [] { return U_RADAR_SERVER_nSweepsPerRotation(1000); }},
      {"video level 3", [] { return U_RADAR_SERVER_nVideoLevel(3); }},
      {"per packet 5", [] { return U_RADAR_SERVER_nSweepsPerPacket(5); }},
      {"transfer 1", [] { return U_RADAR_SERVER_nTransferMode(1); }},
      {"size y 0", [] { return U_RADAR_SERVER_nRadarImageSizeY(0); }},
      {"pulse width 2", [] { return U_RADAR_SERVER_nPulseWidth(2); }},
      {"rotation 2", [] { return U_RADAR_SERVER_nAntennaRotationSpeed(2); }},
      {"range id 3", [] { return U_RADAR_SERVER_nOperationRange(3, 231); }},
      {"fine 256", [] { return U_RADAR_SERVER_nFineTuning(256); }},
      {"coarse 256", [] { return U_RADAR_SERVER_nCoarseTuning(256); }},
      {"STC 256", [] { return U_RADAR_SERVER_nSTCAdjustment(256); }},
      {"FTC 137", [] { return U_RADAR_SERVER_nFTCAdjustment(137); }},
  };
  // Nothing is restored between rows, so one encoder that wrote before checking its argument would
  // also make the later rows fail.
  for (const Case& c : refused) {
    EXPECT_EQ(c.encode(), 0) << c.what;
    EXPECT_EQ(Hex(U_RADAR_SERVER_pu8OutBuffer(), 4), before) << c.what;
    EXPECT_EQ(U_RADAR_SERVER_u32MsgLength(), 4u) << c.what;
  }
  // Accepted calls do overwrite the buffer and return their own length. Range id 2 adds 8 to the
  // second byte, so 20 hex plus 8 plus the top digit 1 of the distance gives 29. In the mask,
  // 0x1FF is cut to its low byte FF rather than refused.
  EXPECT_EQ(U_RADAR_SERVER_nOperationRange(2, 88896), 5);
  EXPECT_EQ(Hex(U_RADAR_SERVER_pu8OutBuffer(), 5), "26 29 5B 40 0D");
  EXPECT_EQ(U_RADAR_SERVER_nSubnetMaskSetting(0x1FF, 255, 255, 0), 7);
  EXPECT_EQ(Hex(U_RADAR_SERVER_pu8OutBuffer(), 7), "26 FE FF FF FF 00 0D");
  EXPECT_EQ(U_RADAR_SERVER_u32MsgLength(), 4u);  // encoders never change the sender's length
}

namespace {

// Builds an image datagram: a 44-byte header, then two samples to the byte. The 16-bit fields are
// stored low byte first and the sweep count has a single byte, so it must stay below 256. Header
// bytes that are not set keep the 5A filler. Four sweeps of 512 samples give 44 + 4 * 256 = 1068
// bytes.
std::vector<U8> Image(U32 sweeps, U32 samples, U32 perRotation, U32 first, U32 extra = 0)
{
  std::vector<U8> p(44 + sweeps * (samples >> 1) + extra, 0x5A);
  p[0] = '{';
  p[37] = (U8)sweeps;
  p[38] = (U8)samples, p[39] = (U8)(samples >> 8);
  p[40] = (U8)perRotation, p[41] = (U8)(perRotation >> 8);
  p[42] = (U8)first, p[43] = (U8)(first >> 8);
  return p;
}

}  // namespace

TEST(RadarDatagrams, KindsAndImageHeadersAreReadAndBadOnesIgnored)
{
  // The first byte selects the kind and the passed length decides whether it is complete: two
  // bytes are enough for a reply but not for a notice.
  const U8 notice[] = {'&', 'a', 0x11}, reply[] = {'#', 0xAB}, other[] = {'!', 'a', 0x11};
  EXPECT_EQ(U_RADAR_SERVER_eClassify(notice, 3, nullptr), RADAR_MSG_NOTICE);
  EXPECT_EQ(U_RADAR_SERVER_eClassify(reply, 2, nullptr), RADAR_MSG_REPLY);
  EXPECT_EQ(U_RADAR_SERVER_eClassify(other, 3, nullptr), RADAR_MSG_IGNORED);
  EXPECT_EQ(U_RADAR_SERVER_eClassify(notice, 2, nullptr), RADAR_MSG_IGNORED);
  EXPECT_EQ(U_RADAR_SERVER_eClassify(nullptr, 0, nullptr), RADAR_MSG_IGNORED);

  RADAR_IMAGE_HEADER h = {};
  // First sweep 1020 with four sweeps ends on 1023, the last of a 1024-sweep rotation.
  std::vector<U8> p = Image(4, 512, 1024, 1020);
  ASSERT_EQ(U_RADAR_SERVER_eClassify(p.data(), (U32)p.size(), &h), RADAR_MSG_IMAGE);
  EXPECT_EQ(h.u32SweepsInPacket, 4u);
  EXPECT_EQ(h.u32SamplesPerSweep, 512u);
  EXPECT_EQ(h.u32SweepsPerRotation, 1024u);
  EXPECT_EQ(h.u32FirstSweep, 1020u);
  // The reported data length covers the whole datagram, header included.
  EXPECT_EQ(h.u32DataLen, 4u * 256 + 44);

  // Each datagram starts from a consistent image and breaks a length or range rule: 43 bytes
  // against a 44-byte header, 1067 against the 1068 its sweeps need, then a first sweep equal to
  // the rotation, and a rotation of zero.
  struct Case {
    const char* what;
    std::vector<U8> bytes;
  } bad[] = {
      {"shorter than its header", [] { auto v = Image(0, 0, 1024, 0); v.pop_back(); return v; }()},
      {"shorter than its sweeps", [] { auto v = Image(4, 512, 1024, 0); v.pop_back(); return v; }()},
      {"first sweep not below the rotation", Image(4, 512, 1024, 1024)},
      {"no sweeps per rotation", Image(4, 512, 0, 0)},
  };
  for (const Case& c : bad)
    EXPECT_EQ(U_RADAR_SERVER_eClassify(c.bytes.data(), (U32)c.bytes.size(), &h), RADAR_MSG_IGNORED) << c.what;
  // The offset counts double here as well: 52 + 2 * 12 = 76, and 1200 wraps to 176.
  EXPECT_EQ(U_RADAR_SERVER_u32SectorFromRadar(52, 12), 76u);
  EXPECT_EQ(U_RADAR_SERVER_u32SectorFromRadar(1000, 100), (1000u + 200) % 1024);
}

TEST(RadarHelpers, RangesModelsAndLimits)
{
  // Models 6 and 10 read the pulse table, 0.125 to 48 nm at indexes 0 to 16; model 83 has its own,
  // 0.0625 to 24 nm at 0 to 15. Model 0 gets 0.125 whatever index 9 would hold.
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(6, 0), 0.125f);
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(10, 16), 48.0f);
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(83, 0), 0.0625f);
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(83, 15), 24.0f);
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(0, 9), 0.125f);
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(6, 1000), 48.0f);  // never past the table
  EXPECT_EQ(U_RADAR_fConvertIdxToRange(83, 16), 24.0f);
  // The reverse lookup searches the pulse ranges and answers 17, one past the last index, when
  // there is no match. That includes 0.0625, which exists for model 83 alone; the range sender
  // refuses 17.
  EXPECT_EQ(U_RADAR_SERVER_u32ConvertRangeToIdx(36.0f), 15u);
  EXPECT_EQ(U_RADAR_SERVER_u32ConvertRangeToIdx(5.0f), 17u);
  EXPECT_EQ(U_RADAR_SERVER_u32ConvertRangeToIdx(0.0625f), 17u);
  // The limit is an index, not a distance. The conversion above does not apply it: model 6 stops
  // at 13 here, yet an oversized index still converts to 48 nm.
  EXPECT_EQ(U_RADAR_u32MaxOperationalRange(6), 13u);
  EXPECT_EQ(U_RADAR_u32MaxOperationalRange(10), 16u);
  EXPECT_EQ(U_RADAR_u32MaxOperationalRange(14), 15u);
  EXPECT_EQ(U_RADAR_u32MaxOperationalRange(0), 13u);
  for (U32 m = 0; m < 100; ++m) {
    EXPECT_EQ(U_RADAR_SERVER_bIsKorvanRadar(m), m == 6 || m == 10 || m == 14) << m;
    EXPECT_EQ(U_RADAR_SERVER_CHIRP_bIsQarvelRadar(m), m == 83) << m;
  }
  // The metre table must equal the nautical-mile table times 1852 with the fraction cut off, so
  // 0.125 nm is 231, not 232.
  for (U32 i = 0; i < RADAR_PULSE_RANGES; ++i) EXPECT_EQ(s_aOpRangeValues[i], (S32)(s_RadarRangeInNMTable[i] * 1852)) << i;
}

// The addresses are kept between calls, so the order matters: the empty texts must be checked
// before the updates, and no address may have been stored earlier in the same run.
TEST(RadarHelpers, AddressTextsAppearOnceTheRadarAnswered)
{
  char ip[16], mac[18];
  // Filling both buffers first proves that the empty strings are written by the call, even when it
  // returns false.
  memset(ip, 'x', sizeof ip);
  memset(mac, 'x', sizeof mac);
  EXPECT_FALSE(U_RADAR_bRadarIpAndMacAddress(0, ip, mac));
  EXPECT_STREQ(ip, "");
  EXPECT_STREQ(mac, "");
  EXPECT_TRUE(U_RADAR_bRadarIpAndMacAddress(6, ip, mac));
  EXPECT_STREQ(ip, "");
  // The highest byte is the first number of the text: C0 A8 1F 05 reads 192.168.31.5.
  U_RADAR_SERVER_vUpdateIpAddress(0xC0A81F05);
  const U8 m[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  U_RADAR_SERVER_vUpdateMacAddress(m);
  EXPECT_TRUE(U_RADAR_bRadarIpAndMacAddress(14, ip, mac));
  EXPECT_STREQ(ip, "192.168.31.5");
  EXPECT_STREQ(mac, "00:1a:2b:3c:4d:5e");
  // The longest address text, 15 characters plus the terminator, exactly fills the 16-byte buffer.
  U_RADAR_SERVER_vUpdateIpAddress(0xFFFFFFFF);
  EXPECT_TRUE(U_RADAR_bRadarIpAndMacAddress(10, ip, mac));
  EXPECT_STREQ(ip, "255.255.255.255");
  EXPECT_TRUE(U_RADAR_bRadarIpAndMacAddress(83, ip, mac));
  EXPECT_STREQ(ip, "");  // the chirp radar's own texts
}

TEST(RadarMessages, SettingChangeAndRequestWireImages)
{
  RADAR_SETTING_CHANGE s = {CMD_ID_RADAR_SETTING_CHANGE, FCC("CRRG"), {}, TRUE};
  s.dbValue.fVal = 1.5f;
  // A null pointer with zero sizes makes the serializer allocate the buffer, which the caller then
  // frees.
  void* out = nullptr;
  int remaining = 0, size = 0;
  const int n = DT_RADAR_SETTING_CHANGE.pfSerialize(&s, &out, &remaining, &size, &DT_RADAR_SETTING_CHANGE);
  // A leading word, then the fields packed without padding: 4 + 4 + 4 + 4 + 1. The value 1.5 is
  // 3FC00000 hex, stored low byte first.
  ASSERT_EQ(n, 17);
  EXPECT_EQ(Hex((const U8*)out, 17), "01 00 00 00 8A 00 00 00 43 52 52 47 00 00 C0 3F 01");
  H_MEMORY_vFree(out);
  radarRequestDataType q = {1, 0xA1B2C3D4};
  // Reset before reuse, since the pointer still refers to the block just freed.
  out = nullptr, remaining = 0, size = 0;
  const int m = DT_RADAR_REQUEST_DATA.pfSerialize(&q, &out, &remaining, &size, &DT_RADAR_REQUEST_DATA);
  ASSERT_EQ(m, 12);
  EXPECT_EQ(Hex((const U8*)out, 12), "01 00 00 00 01 00 00 00 D4 C3 B2 A1");
  H_MEMORY_vFree(out);

  void* raw = nullptr;
  U32 len = 0;
  U_RADAR_vSerializeSettingMessage(&s, &raw, &len);
  EXPECT_EQ(len, 16u);
  RADAR_SETTING_CHANGE back = {};
  // Reading back leaves the buffer with the caller, so it is freed below.
  U_RADAR_vDeSerializeSettingMessage(&back, &raw);
  EXPECT_EQ(back.FourCharId, FCC("CRRG"));
  EXPECT_EQ(back.dbValue.fVal, 1.5f);
  H_MEMORY_vFree(raw);
}

TEST(RadarMessages, DataRecordsAreTheFixedLayoutAndOversizedOnesAreRefused)
{
  static MSG_RADAR_DATA m = {};
  m.u32Step = 4, m.u32SweepPosition = 1022, m.u32DataLen = 44 + 4 * 256, m.u32SweepsPerRevolution = 1024;
  m.u32SweepsPerPacket = 4, m.u32RangeIdx = 3, m.u32Gain = 128;
  // A counting pattern, so shifted or dropped payload bytes show up in the comparison.
  for (U32 i = 0; i < m.u32DataLen; ++i) m.u32Data[i] = (U8)i;
  static U8 r[RADAR_DATA_RECORD_BYTES];
  U_RADAR_vWriteDataRecord(&m, r);
  EXPECT_EQ(Hex(r, 48), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 87 00 00 00 04 00 00 00 FE 03 00 00 "
                        "2C 04 00 00 00 04 00 00 04 00 00 00 03 00 00 00 80 00 00 00");
  static MSG_RADAR_DATA back;
  ASSERT_TRUE(U_RADAR_bReadDataRecord(r, &back));
  EXPECT_EQ(back.u32SweepPosition, 1022u);
  EXPECT_EQ(memcmp(back.u32Data, m.u32Data, m.u32DataLen), 0);
  // Overwrites the low half of the length field, at offset 28 and low byte first: 10B1 hex.
  r[28] = 0xB1, r[29] = 0x10;  // 4273 bytes
  // A marker that differs from the record's gain of 128, to show that the length is checked before
  // the gain is copied.
  back.u32Gain = 77;
  EXPECT_FALSE(U_RADAR_bReadDataRecord(r, &back));
  EXPECT_EQ(back.u32Gain, 77u);
}
