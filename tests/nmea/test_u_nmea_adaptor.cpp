// The NMEA 2000 GPS adaptor: its values as mail to the NMEA task, and the GSA and GSV bodies
// built from the satellites it reports.
#include <string.h>

#include <string>
#include <vector>

#include "nmea_fixture.h"
#include "u_nmea_adaptor.h"

using namespace nmea_test;

namespace {

// Values are handed to the adaptor as raw 32-bit words and leave it in one of two ways. Single
// readings are converted and posted at once as mail to M_NMEA, where the tests pick them up.
// Satellite status and SNR post nothing; the adaptor holds them until a fetch turns them into GSA
// and GSV bodies. That held state and the 1500 ms limit outlive a test, so the adaptor is reset
// before and after each one and between sets within a test.
class NmeaAdaptor : public NmeaTask {
 protected:
  void SetUp() override
  {
    NmeaTask::SetUp();
    U_NMEA_Adaptor_vResetForTest();
  }
  void TearDown() override
  {
    U_NMEA_Adaptor_vResetForTest();
    NmeaTask::TearDown();
  }
  static void Adapt(U32 di, U32 raw) { U_NMEA_Adaptor_vDataAdapt(FALSE, di, 0, &raw, D_UNKNOWN, nullptr); }
  static void AdaptFloat(U32 di, float f)
  {
    U32 raw;
    // Passes the bits of the float, not its value converted to an integer: 36.0 goes in as
    // 0x42100000.
    memcpy(&raw, &f, 4);
    Adapt(di, raw);
  }
  // The one mail the last call posted.
  static NMEA2K_MESSAGE Posted()
  {
    NMEA2K_MESSAGE out{};
    RTXCMSG* m = L_MBOX_Receive(M_NMEA);
    EXPECT_NE(nullptr, m);
    if (!m) return out;
    out = *(NMEA2K_MESSAGE*)m;
    H_MEMORY_vDumpMail(m);
    // A second receive has to find the box empty, which proves that one reading gives exactly one
    // message.
    EXPECT_EQ(nullptr, L_MBOX_Receive(M_NMEA));
    return out;
  }
  // n satellites reported now, the first `used` of them used in the fix.
  static void Satellites(int n, int used)
  {
    for (int i = 0; i < n; i++) {
      // Bit 31 marks a satellite used in the fix, azimuth 120 sits at bit 16 and elevation 45 at
      // bit 8: 0x80782D00 when used, 0x00782D00 when not. The status and SNR ids must run
      // consecutively for + i to work.
      Adapt(DI_GNSS_PRN_1_STATUS + i, (i < used ? 0x80000000u : 0) | (120u << 16) | (45u << 8));
      AdaptFloat(DI_GNSS_SNR_1 + i, 41.7f);
    }
  }
  static bool Fetch(std::vector<std::string>& gsv, std::string& gsa)
  {
    char b[6][NMEA_ADAPTOR_BODY];
    // The fill makes an untouched body recognisable as "xxxx", and the terminator set below keeps
    // reading it as a string within the buffer.
    memset(b, 'x', sizeof b);
    for (auto& s : b) s[NMEA_ADAPTOR_BODY - 1] = 0;
    const bool ok = U_NMEA_Adaptor_bFetchSatellites(b[0], b[1], b[2], b[3], b[4], b[5]);
    gsa = b[0];
    gsv.assign(b + 1, b + 6);
    return ok;
  }
};

TEST_F(NmeaAdaptor, ValuesBecomeMailToTheTask)
{
  AdaptFloat(DI_SPEED_OVER_GROUND_GPS_SPEED, 36.0f);
  NMEA2K_MESSAGE m = Posted();
  EXPECT_EQ(FCC("ISOG"), m.fcid);
  // 36 km/h divided by 3.6 is 10 m/s.
  EXPECT_NEAR(10.0f, m.dbdata.fVal, 1e-5);
  const struct {
    U32 value, igsm;
  } fixes[] = {{0, 1}, {9, 1}, {2, 3}, {8, 3}, {18, 3}, {20, 3}, {21, 1}};
  for (const auto& f : fixes) {
    Adapt(DI_GPS_FIX_TYPE, f.value);
    m = Posted();
    EXPECT_EQ(FCC("IGSM"), m.fcid);
    EXPECT_EQ(f.igsm, m.dbdata.u32Val) << f.value;
  }
  AdaptFloat(DI_POSITION_2, -122.5f);
  EXPECT_EQ(FCC("ILND"), Posted().fcid);
  Adapt(DI_GNSS_PRN_1_STATUS, 0x80000000u);  // a satellite status posts nothing
  EXPECT_EQ(nullptr, L_MBOX_Receive(M_NMEA));
}

TEST_F(NmeaAdaptor, SatellitesBecomeGsvAndGsaBodiesAtMostEvery1500Ms)
{
  std::vector<std::string> gsv;
  std::string gsa;
  EXPECT_FALSE(Fetch(gsv, gsa)) << "none reported";
  U_NMEA_Adaptor_vResetForTest();
  Satellites(4, 4);
  ASSERT_TRUE(Fetch(gsv, gsa));
  EXPECT_EQ("NMGSV,1,1,4,00,45,120,41,01,45,120,41,02,45,120,41,03,45,120,41*55", gsv[0]);
  EXPECT_EQ("", gsv[1]);
  // GSA has twelve satellite slots; four are filled and eight stay empty between their commas.
  EXPECT_EQ("NMGSA,A,3,00,01,02,03,,,,,,,,,0.0,0.0,0.0*55", gsa);
  EXPECT_FALSE(Fetch(gsv, gsa)) << "a second call within 1500 ms";
  EXPECT_EQ("xxxx", gsv[0].substr(0, 4)) << "and the bodies are left alone";

  // Also ends the 1500 ms wait; without it the next fetch would return FALSE.
  U_NMEA_Adaptor_vResetForTest();
  Satellites(5, 5);
  ASSERT_TRUE(Fetch(gsv, gsa));
  EXPECT_EQ("NMGSV,2,1,5,", gsv[0].substr(0, 12));
  // A GSV body holds four satellites, so the fifth needs a second one, and both carry the total of
  // 5.
  EXPECT_EQ("NMGSV,2,2,5,04,45,120,41*55", gsv[1]);
  EXPECT_EQ("", gsv[2]);

  U_NMEA_Adaptor_vResetForTest();
  Satellites(15, 15);
  ASSERT_TRUE(Fetch(gsv, gsa));
  // Only the first twelve of the fifteen used satellites fit in GSA, while GSV lists them all,
  // with three in its fourth body.
  EXPECT_EQ("NMGSA,A,3,00,01,02,03,04,05,06,07,08,09,10,11,0.0,0.0,0.0*55", gsa);
  EXPECT_EQ("NMGSV,4,4,15,12,45,120,41,13,45,120,41,14,45,120,41*55", gsv[3]);
}

// A gateway's SNR of any float (32768.3 and 7.1e22 came from the gateway datagram fuzzer) is
// held to the two digits of the GSV field.
TEST_F(NmeaAdaptor, AnSnrOutOfRangeIsHeldToTheGsvField)
{
  const struct {
    float snr;
    const char* field;
  } cases[] = {{41.7f, "41"}, {32768.3f, "99"}, {7.08968e22f, "99"}, {99.5f, "99"},
               {-3.0f, "00"}, {__builtin_nanf(""), "00"}, {-__builtin_inff(), "00"}};
  for (const auto& c : cases) {
    U_NMEA_Adaptor_vResetForTest();
    // The used bit is not set, and the satellite is still listed in GSV.
    Adapt(DI_GNSS_PRN_1_STATUS, (120u << 16) | (45u << 8));
    AdaptFloat(DI_GNSS_SNR_1, c.snr);
    std::vector<std::string> gsv;
    std::string gsa;
    ASSERT_TRUE(Fetch(gsv, gsa));
    // The fraction is cut off, so 41.7 gives 41. NaN fails every range comparison, and converting
    // it or a value too large for the integer type is undefined in C++, so the limits must apply
    // before the conversion.
    EXPECT_EQ(std::string("NMGSV,1,1,1,00,45,120,") + c.field + "*55", gsv[0]) << c.snr;
  }
}

}  // namespace
