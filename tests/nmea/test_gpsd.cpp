// The items the NMEA task writes from a receiver log on port 1 against what gpsd reads from the
// same log (gpsfake replaying it once): position, speed, course, altitude and time, with the
// process in a time zone far from UTC.
#include <math.h>
#include <time.h>

#include "net_namespace.h"
#include "nmea_fixture.h"
#include "source_path.h"
#include "temp_dir.h"

using namespace nmea_test;

namespace {

struct Tpv {
  double lat = NAN, lon = NAN, speed = NAN, track = NAN, altMSL = NAN;
  time_t time = 0;
};

double Number(const std::string& line, const char* field)
{
  size_t at = line.find(std::string("\"") + field + "\":");
  return at == std::string::npos ? NAN : atof(line.c_str() + at + strlen(field) + 3);
}

time_t Time(const std::string& line)
{
  size_t at = line.find("\"time\":\"");
  if (at == std::string::npos) return 0;
  struct tm tm = {};
  if (!strptime(line.c_str() + at + 8, "%Y-%m-%dT%H:%M:%S", &tm)) return 0;
  return timegm(&tm);
}

// The last report of gpsd that holds a fix with altitude, or none.
bool GpsdReads(const std::string& log, Tpv* out)
{
  // gpsd's control socket goes in TMPDIR, and gpsd does not always remove it: a directory of its own
  const test_support::TempDir sockets("gpsd");
  std::string cmd = "TMPDIR='" + sockets.path() + "' timeout 90 gpsfake -1 -p '" + log + "'";
  // gpsfake takes a free port and only then starts gpsd on it, so another run's gpsd can take the
  // port in between: where it may, the pair runs in a network of its own with only loopback.
  if (net_test::CanEnterNamespace()) cmd = "unshare --net sh -c \"ip link set lo up && " + cmd + "\"";
  cmd += " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  bool got = false;
  while (fgets(buf, sizeof buf, p)) {
    std::string line = buf;
    if (line.find("\"class\":\"TPV\"") == std::string::npos || line.find("\"altMSL\"") == std::string::npos) continue;
    *out = {Number(line, "lat"), Number(line, "lon"), Number(line, "speed"), Number(line, "track"),
            Number(line, "altMSL"), Time(line)};
    got = true;
  }
  pclose(p);
  return got;
}

// The log into port 1 as the serial-port task hands it on, a line at a time.
void FeedLog(const std::string& bytes)
{
  NMEA_PORT_INFO* port = Port(ID_INTERNAL_GPS);
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    end = end == std::string::npos ? bytes.size() : end + 1;
    Put(port->pSerialInfo->RxDataQueue, bytes.substr(at, end - at));
    while (L_QUEUE_Inquire(port->pSerialInfo->RxDataQueue) > 0) T_NMEA_vHandleReceive(FALSE, port);
    HandleMail();
    at = end;
  }
}

class NmeaGpsd : public NmeaTask {};

TEST_F(NmeaGpsd, AgreesOnTheFixOfALogOnPort1)
{
  if (system("command -v gpsfake >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsfake (gpsd-clients) is not installed";
  setenv("TZ", "America/New_York", 1);
  tzset();
  const std::string log = source_path::Source(ORNAX_FIXTURES_DIR) + "/nmea_port1_gps.nmea";
  Tpv gpsd;
  ASSERT_TRUE(GpsdReads(log, &gpsd)) << "gpsd gave no fix for " << log;
  FeedLog(ReadFile(log));
  EXPECT_NEAR(gpsd.lat, Float("ILTD"), 1e-6);
  EXPECT_NEAR(gpsd.lon, Float("ILND"), 1e-6);
  EXPECT_NEAR(gpsd.speed, Float("ISOG"), 0.01);
  EXPECT_NEAR(gpsd.track, Float("IHDG"), 0.01);
  EXPECT_NEAR(gpsd.altMSL, Float("IALT"), 0.01);
  EXPECT_EQ((U32)gpsd.time, U32Item("IDTM"));
  EXPECT_EQ(GPS_TYPE_UBLOX, Port(ID_INTERNAL_GPS)->eGPSType);
  EXPECT_FLOAT_EQ(88.1f, Float("IHDT"));
  EXPECT_FLOAT_EQ(0.5f, Float("IROT"));
  EXPECT_EQ(3u, U32Item("IGSM"));
  unsetenv("TZ");
  tzset();
}

}  // namespace
