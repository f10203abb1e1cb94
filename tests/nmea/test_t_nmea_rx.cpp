// NMEA task input: the framing of sentences and receiver frames as a table of byte strings,
// the per-call limit, the binary messages the unit decodes, and ignored or damaged input.
#include <thread>

#include "nmea_fixture.h"
#include "t_nmea_nbr.h"

using namespace nmea_test;

namespace {

// Each test puts raw bytes on a port's receive queue, lets the NMEA task read them, and judges the
// outcome by what reached the database, mostly the heading IHDT. Sentences are built from a body
// that gets its framing added, while binary frames come from two local builders that let the
// task's own checksum writers fill the tail. The port keeps parsing state between calls, so a test
// may feed one message in pieces or several at once. Damaged input is usually checked by the
// absence of an item, so its payload or body would otherwise have produced one.
class NmeaFraming : public NmeaTask {};

std::string Hdt(const char* heading) { return std::string("GPHDT,") + heading + ",T"; }

// A body of exactly n characters that parses as a heading of 45.
std::string PaddedHdt(size_t n)
{
  // The fixed part "GPHDT,45.0,T," takes 13 characters, so n must be at least 13 or the unsigned
  // subtraction below wraps. For n = 146 it adds 133 x's, in a field after the heading, where they
  // leave the 45 alone.
  std::string b = Hdt("45.0") + ",";
  b += std::string(n - b.size(), 'x');
  return b;
}

TEST_F(NmeaFraming, ByteStringsGiveTheSentenceOrNothing)
{
  struct Case {
    const char* what;
    std::string bytes;
    float heading;  // -9999: nothing parsed
  } cases[] = {
      {"upper-case checksum", Sentence(Hdt("10.5")), 10.5f},
      {"lower-case checksum", Sentence(Hdt("11.5"), true), 11.5f},
      {"wrong checksum", "$" + Hdt("12.5") + "*00\r\n", -9999},
      {"non-hex checksum digit", "$" + Hdt("12.5") + "*G1\r\n", -9999},
      {"LF in the body", "$GPHDT,13.5\n,T*00\r\n" + std::string(), -9999},
      {"dollar mid-sentence restarts", "$GPHDT,99" + Sentence(Hdt("14.5")), 14.5f},
      {"exclamation mark starts like a dollar", Sentence(Hdt("15.5"), false, '!'), 15.5f},
      {"CR without a checksum", "$" + Hdt("16.5") + "\r\n", 16.5f},
      {"146-character body", Sentence(PaddedHdt(146)), 45.0f},
      {"147-character body", Sentence(PaddedHdt(147)), -9999},
      {"149 characters before CR without checksum", "$" + PaddedHdt(149) + "\r\n", 45.0f},
      {"150 characters before CR without checksum", "$" + PaddedHdt(150) + "\r\n", -9999},
      {"stray bytes before", std::string("\x01\xff garbage ") + Sentence(Hdt("17.5")), 17.5f},
  };
  for (const Case& c : cases) {
    // Without this, a rejected sentence would still show the heading of the case before it instead
    // of -9999.
    H_DATABASE_vDeleteEntry(FCC("IHDT"));
    Feed(ID_INTERNAL_GPS, c.bytes);
    EXPECT_FLOAT_EQ(c.heading, Float("IHDT")) << c.what;
  }
}

TEST_F(NmeaFraming, ChecksumWriterFillsThePlaceholder)
{
  // The checksum is the XOR of the characters between '$' and '*', here 0x37. The writer also adds
  // CR, LF and the terminator, so the array must be longer than the text it starts with.
  char text[32] = "$PUBX,04*XX";
  T_NMEA_vAppendChecksum(text);
  EXPECT_STREQ("$PUBX,04*37\r\n", text);
  // With nothing between '$' and '*' the XOR is 00, and the digits are written even though no XX
  // was there to replace.
  char empty[16] = "$*";
  T_NMEA_vAppendChecksum(empty);
  EXPECT_STREQ("$*00\r\n", empty);
}

TEST_F(NmeaFraming, DriverErrorFlagDiscardsTheSentenceInProgress)
{
  NMEA_PORT_INFO* p = Port(ID_INTERNAL_GPS);
  std::string s = Sentence(Hdt("21.0"));
  Put(p->pSerialInfo->RxDataQueue, s.substr(0, 5));
  // The queue entries are wider than a byte: 0x0100 sets a flag above the character. It arrives
  // after "$GPHD", and the rest of the sentence has no start character of its own, so nothing can
  // be parsed from it.
  Put(p->pSerialInfo->RxDataQueue, "x", 0x0100);
  Put(p->pSerialInfo->RxDataQueue, s.substr(5));
  T_NMEA_vHandleReceive(FALSE, p);
  EXPECT_FALSE(Exists("IHDT"));
}

TEST_F(NmeaFraming, CrWithoutChecksumOnlyMarksThePortInSimulationAndPointOfSale)
{
  for (U32 state : {STATE_SIMULATION, STATE_POINT_OF_SALE}) {
    SetState(state);
    H_DATABASE_vDeleteEntry(FCC("IHDT"));
    // Cleared on each pass, so the flag seen below was set by this sentence and in this state.
    Port(ID_INTERNAL_GPS)->bSentenceReceived = FALSE;
    Feed(ID_INTERNAL_GPS, "$" + Hdt("30.0") + "\r\n");
    EXPECT_FALSE(Exists("IHDT")) << state;
    EXPECT_TRUE(Port(ID_INTERNAL_GPS)->bSentenceReceived) << state;
  }
  // A checksummed sentence is parsed in point of sale, only marked in simulation.
  Feed(ID_INTERNAL_GPS, Sentence(Hdt("31.0")));
  // The loop leaves the unit in STATE_POINT_OF_SALE, the last state of its list, so this heading
  // was parsed there.
  EXPECT_FLOAT_EQ(31.0f, Float("IHDT"));
}

TEST_F(NmeaFraming, TwentyQueuedSentencesGiveTwelvePerCall)
{
  NMEA_PORT_INFO* p = Port(ID_INTERNAL_GPS);
  // The heading equals the sentence's position, so the value left in IHDT counts the sentences
  // parsed: 12 after the first call, 20 once the second has taken the other 8.
  for (int i = 1; i <= 20; i++) Put(p->pSerialInfo->RxDataQueue, Sentence(Hdt(std::to_string(i).c_str())));
  T_NMEA_vHandleReceive(FALSE, p);
  EXPECT_FLOAT_EQ(12.0f, Float("IHDT"));
  EXPECT_GT(L_QUEUE_Inquire(p->pSerialInfo->RxDataQueue), 0);
  T_NMEA_vHandleReceive(FALSE, p);
  EXPECT_FLOAT_EQ(20.0f, Float("IHDT"));
}

TEST_F(NmeaFraming, IgnoredInputIsEmptiedUnread)
{
  NMEA_PORT_INFO* p = Port(ID_INTERNAL_GPS);
  Feed(ID_INTERNAL_GPS, Sentence(Hdt("40.0")), TRUE);
  EXPECT_FALSE(Exists("IHDT"));
  EXPECT_EQ(0, L_QUEUE_Inquire(p->pSerialInfo->RxDataQueue));
  EXPECT_FALSE(p->bDataReceived);
}

// ---- binary frames -------------------------------------------------------------------------

std::string UbxFrame(U8 cls, U8 id, const std::vector<U8>& payload)
{
  // The length counts the payload only and goes low byte first: 300 bytes give 2C 01.
  std::vector<U8> f = {0xB5, 0x62, cls, id, (U8)payload.size(), (U8)(payload.size() >> 8)};
  f.insert(f.end(), payload.begin(), payload.end());
  // Room for the two checksum bytes must exist before the writer runs, as it fills them in place;
  // the count passed to it leaves them out.
  f.resize(f.size() + 2);
  T_NMEA_vAppendUBloxChecksum(f.data(), (S32)f.size() - 2);
  return std::string(f.begin(), f.end());
}

void PutLE(std::vector<U8>& v, size_t at, U32 x)
{
  // Lowest byte first, so 2500 (0x9C4) becomes C4 09 00 00. The vector must already reach at + 4
  // bytes, as nothing here grows it.
  for (int i = 0; i < 4; i++) v[at + i] = (U8)(x >> (8 * i));
}

std::string Navorb(const std::vector<U8>& payload)
{
  // Unlike the UBX frame, the length goes high byte first, and four bytes follow the payload
  // instead of two.
  std::vector<U8> f = {0xA0, 0xA2, (U8)(payload.size() >> 8), (U8)payload.size()};
  f.insert(f.end(), payload.begin(), payload.end());
  f.resize(f.size() + 4);
  T_NMEA_vAppendNavorbChecksum(f.data(), (S32)f.size() - 4);
  return std::string(f.begin(), f.end());
}

TEST_F(NmeaFraming, UbxPositionAccuracyGivesTheErrorAndItsSentence)
{
  std::vector<U8> pl(28, 0);
  PutLE(pl, 20, 2500);  // mm
  Feed(ID_INTERNAL_GPS, UbxFrame(0x01, 0x02, pl));
  EXPECT_FLOAT_EQ(2.5f, Float("IEPE"));
  ASSERT_EQ(1u, g_forwarded.size());
  // Forwarded text carries no leading '$', hence the substr(1).
  EXPECT_EQ(Sentence("PUBXEPE,2.500000").substr(1), g_forwarded[0]);
}

TEST_F(NmeaFraming, UbxFrameOfAnotherIdIsDroppedAndItsPayloadScannedAgain)
{
  // The payload is itself a complete sentence. Its heading can only appear if the bytes behind the
  // dropped header go through the sentence scan again.
  std::string inner = Sentence(Hdt("33.0"));
  std::vector<U8> pl(inner.begin(), inner.end());
  Feed(ID_INTERNAL_GPS, UbxFrame(0x01, 0x03, pl));
  EXPECT_FLOAT_EQ(33.0f, Float("IHDT"));
}

TEST_F(NmeaFraming, UbxFrameLongerThanTheBufferIsDiscarded)
{
  std::vector<U8> pl(300, 0);
  // If the frame were decoded, this would give an error of 1 m, so a missing IEPE shows the
  // discard; the sentence behind it shows that reading resumes at the right place.
  PutLE(pl, 20, 1000);
  Feed(ID_INTERNAL_GPS, UbxFrame(0x01, 0x02, pl) + Sentence(Hdt("34.0")));
  EXPECT_FALSE(Exists("IEPE"));
  EXPECT_FLOAT_EQ(34.0f, Float("IHDT"));
}

TEST_F(NmeaFraming, MessagesSplitOverCallsAreJoined)
{
  std::vector<U8> pl(28, 0);
  PutLE(pl, 20, 1500);
  const std::string bytes = UbxFrame(0x01, 0x02, pl) + Sentence(Hdt("35.0"));
  // One byte per call, so every boundary inside the frame and the sentence is also a boundary
  // between calls.
  for (char c : bytes) Feed(ID_INTERNAL_GPS, std::string(1, c));
  EXPECT_FLOAT_EQ(1.5f, Float("IEPE"));
  EXPECT_FLOAT_EQ(35.0f, Float("IHDT"));
}

TEST_F(NmeaFraming, UbxFrameWithoutPayloadOrWithBadChecksumIsDropped)
{
  Feed(ID_INTERNAL_GPS, UbxFrame(0x01, 0x02, {}) + Sentence(Hdt("36.0")));
  EXPECT_FLOAT_EQ(36.0f, Float("IHDT"));
  std::vector<U8> pl(28, 0);
  std::string f = UbxFrame(0x01, 0x02, pl);
  // Flips one bit of the last checksum byte and leaves the header, length and payload intact.
  f.back() ^= 1;
  Feed(ID_INTERNAL_GPS, f);
  EXPECT_FALSE(Exists("IEPE"));
}

TEST_F(NmeaFraming, UbxVelocityGivesTheCourseAboveWalkingPace)
{
  NMEA_PORT_INFO* p = Port(ID_INTERNAL_GPS);
  p->bCalculateCOG = TRUE;
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 123.0f, P_INTERNAL_GPS, D_HEADING, nullptr, 4);
  std::vector<U8> pl(36, 0);
  PutLE(pl, 4, 5);  // 0.05 m/s north
  Feed(ID_INTERNAL_GPS, UbxFrame(0x01, 0x12, pl));
  // The frame is noted as received even when it is too slow to change the heading.
  EXPECT_TRUE(p->bReceivedVELNED);
  EXPECT_FLOAT_EQ(123.0f, Float("IHDG"));
  PutLE(pl, 4, 0);
  PutLE(pl, 8, 300);  // 3 m/s east, heading accurate: taken unfiltered
  // In units of 1e-5 degree this is an accuracy of 1 degree. The frame's own speed and heading
  // fields stay zero, so the 90 degrees below come from the north and east components.
  PutLE(pl, 32, 100000);
  Feed(ID_INTERNAL_GPS, UbxFrame(0x01, 0x12, pl));
  EXPECT_NEAR(90.0f, Float("IHDG"), 1e-3);
}

TEST_F(NmeaFraming, NavorbPositionErrorAndSwitchToNmea)
{
  std::vector<U8> pl(51, 0);
  pl[0] = 41;
  // High byte first: 0x0000012C is 300, which is stored as 3.0 m.
  pl[46] = 0x00, pl[47] = 0x00, pl[48] = 0x01, pl[49] = 0x2C;  // 300 cm
  Feed(ID_INTERNAL_GPS, Navorb(pl));
  EXPECT_FLOAT_EQ(3.0f, Float("IEPE"));
  EXPECT_TRUE(Port(ID_INTERNAL_GPS)->bBinaryMsgReceived);
  EXPECT_EQ("", Transmitted(Q_TRANSMIT_UART1));

  // Any other id: the receiver is told to go back to NMEA; the line is drained meanwhile.
  std::string sent;
  std::atomic<bool> done{false};
  std::thread line([&] {
    while (!done) {
      U8 b;
      // The wait is bounded, so the thread sees done even when no more bytes come.
      if (L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART1, &b, 10) == 0) sent += (char)b;
    }
  });
  Feed(ID_INTERNAL_GPS, Navorb({2, 0, 0, 0}));
  done = true;
  // The string is written by the other thread without a lock; it may be read only after the join.
  line.join();
  EXPECT_EQ(std::string((const char*)g_NMEA_NavorbSwitchToNMEA, NAVORB_SWITCH_TO_NMEA_BYTES), sent);
  // Written out here because the comparison above uses the same table on both sides and would
  // accept a wrong one.
  const U8 expectedTail[] = {0x96, 0x00, 0x01, 0x27, 0xB0, 0xB3};
  EXPECT_EQ(0, memcmp(expectedTail, g_NMEA_NavorbSwitchToNMEA + 26, 6));
}

TEST_F(NmeaFraming, NavorbFrameWithBadChecksumIsDropped)
{
  std::vector<U8> pl(51, 0);
  pl[0] = 41;
  pl[49] = 100;
  std::string f = Navorb(pl);
  // The second of the four trailing bytes, so it is the checksum that no longer fits and not the
  // end of the frame.
  f[f.size() - 3] ^= 1;
  Feed(ID_INTERNAL_GPS, f);
  EXPECT_FALSE(Exists("IEPE"));
  EXPECT_FALSE(Port(ID_INTERNAL_GPS)->bBinaryMsgReceived);
}

TEST_F(NmeaFraming, EfuseFramesAreKeptAsHexText)
{
  std::vector<U8> pl = {0xAB, 0x01};
  Feed(ID_INTERNAL_GPS, UbxFrame(0x0A, 0x41, pl));
  char text[NMEA_EFUSE_TEXT];
  T_NMEA_vGetEfuseData(text, 1);
  // The six header bytes and two payload bytes take three characters each, 24 in all; what follows
  // them is not compared.
  EXPECT_EQ(0, strncmp("b5 62 0a 41 02 00 ab 01 ", text, 24)) << text;
}

}  // namespace
