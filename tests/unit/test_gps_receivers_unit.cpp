// The running unit with scripted receivers on its GPS ports: a u-blox found at 9600, told to
// go to 38400 and ONLINE there; a Navorb in its binary protocol set up with SBAS and switched
// to NMEA; and, not met yet (disabled), the GPS diagnostics page of a unit whose receiver has a
// fix (a reviewed screenshot).
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>

#include "scripted_receiver.h"
#include "unit_run.h"
#include "unit_screen.h"
#include "source_path.h"
#include "temp_dir.h"

using receiver_test::Model;
using receiver_test::ScriptedReceiver;

namespace {

const char* kPort1 = "/dev/ttyO5";
const char* kPort2 = "/dev/ttyO3";
const int DIAGNOSTIC_GPS_PAGE = 152;  // the view of the GPS diagnostics page

// A seeded host root with the receiver's line in place before the unit starts.
std::string PreparedRoot(const std::string& seedItems)
{
  std::string root = test_support::MakeTempDir("ornax-gps-unit");
  EXPECT_EQ(0, unit_run::Hostctl(root, "seed SQCD=1 " + seedItems + " >/dev/null"));
  mkdir((root + "/dev").c_str(), 0755);
  return root;
}

bool Eventually(int seconds, const std::function<bool()>& cond) { return unit_run::Within(seconds, cond); }

std::string Hex(const std::string& bytes)
{
  std::string out;
  char b[4];
  for (unsigned char c : bytes) snprintf(b, sizeof b, "%02X ", c), out += b;
  return out;
}

// A u-blox at 9600 on port 1 of a unit of its own, from its start on.
struct UbloxAt9600Run {
  const std::string root = PreparedRoot("");
  ScriptedReceiver gps{Model::Ublox, 9600};
  bool open = gps.Open(root, kPort1);
  pid_t pid = -1;
  UbloxAt9600Run()
  {
    gps.Start();
    pid = unit_run::StartUnit(root, root + ".log", {"quit_sec", "240", "nodisclaimer"});
  }
  ~UbloxAt9600Run()
  {
    if (pid > 0) kill(pid, SIGKILL), unit_run::WaitExit(pid, 10);
    gps.Stop();
  }
};

// The two cases that follow the u-blox at 9600 watch one run of it in turn (the second goes on
// from where the first stops); every other case has a unit of its own, one at a time.
class GpsReceiversUnit : public ::testing::Test {
 protected:
  void SetUp() override
  {
    if (!unit_run::Built("ornax")) GTEST_SKIP() << "the unit is not built";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (name != "UbloxAt9600IsFoundIdentifiedAndToldTo38400" && name != "UbloxIsOnlineAt38400") s_ublox.reset();
  }
  static void TearDownTestSuite() { s_ublox.reset(); }
  static UbloxAt9600Run& Ublox()
  {
    if (!s_ublox) s_ublox = std::make_unique<UbloxAt9600Run>();
    return *s_ublox;
  }
  static std::unique_ptr<UbloxAt9600Run> s_ublox;
};
std::unique_ptr<UbloxAt9600Run> GpsReceiversUnit::s_ublox;

TEST_F(GpsReceiversUnit, UbloxAt9600IsFoundIdentifiedAndToldTo38400)
{
  UbloxAt9600Run& run = Ublox();
  ScriptedReceiver& gps = run.gps;
  ASSERT_TRUE(run.open);
  EXPECT_TRUE(Eventually(90, [&] { return gps.Rate() == 38400; })) << gps.Transcript();
  EXPECT_NE(std::string::npos, gps.ReceivedAt(9600).find("$PUBX,04*37")) << "identified at its own rate";
  EXPECT_NE(std::string::npos, gps.ReceivedAt(9600).find("$PUBX,41,1,0007,0003,38400,0*20")) << gps.Transcript();
}

// After identification at its own rate the u-blox is told to go to 38400 at each of the three
// rates in turn, the line follows, and its sentences are parsed there: 'IGSM' is fresh (it
// goes stale 4 s after its last write) well after the switch.
TEST_F(GpsReceiversUnit, UbloxIsOnlineAt38400)
{
  UbloxAt9600Run& run = Ublox();
  ScriptedReceiver& gps = run.gps;
  const std::string& root = run.root;
  ASSERT_TRUE(run.open);
  const std::string rateCommand = "$PUBX,41,1,0007,0003,38400,0*20";
  EXPECT_TRUE(Eventually(90, [&] {
    return gps.Rate() == 38400 && gps.ReceivedAt(38400).find(rateCommand) != std::string::npos;
  })) << gps.Transcript();
  for (int rate : {4800, 9600})
    EXPECT_NE(std::string::npos, gps.ReceivedAt(rate).find(rateCommand)) << "the rate command at " << rate << gps.Transcript();
  const auto switched = std::chrono::steady_clock::now();
  EXPECT_TRUE(Eventually(60, [&] {
    auto st = unit_run::Status(root, "GPSI IGSM");
    return st["GPSI"] == "2" && st["IGSM"] == "3" && std::chrono::steady_clock::now() - switched > std::chrono::seconds(6);
  })) << "ONLINE u-blox, its fix parsed at 38400" << gps.Transcript();
  EXPECT_EQ(38400, receiver_test::RateOfSpeed(gps.Line().Speed()));
}

// A Navorb in its binary protocol on port 2: switched to NMEA at its first frame, identified by
// its answer to "$PSRF101", sent to binary again for the SBAS frame, then back to NMEA and given
// its sentence rates.
TEST_F(GpsReceiversUnit, NavorbInBinaryGetsSbasThenNmea)
{
  const std::string root = PreparedRoot("");
  ScriptedReceiver gps(Model::Navorb, 38400);
  ASSERT_TRUE(gps.Open(root, kPort2));
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "120", "nodisclaimer"}));
  // The receiver is powered once the unit's run-start frame (switch to NMEA) has gone by.
  const std::string start((const char*)"\xA0\xA2\x00\x18\x81\x02", 6);
  std::string early;
  for (int i = 0; i < 60 && early.find(start) == std::string::npos; i++) early += gps.Line().Read(64, 1000);
  ASSERT_NE(std::string::npos, early.find(start));
  gps.Start();
  const std::string sbas("\xA0\xA2\x00\x07\x85\x01\x00\x00\x00\x00\x00\x00\x86\xB0\xB3", 15);
  EXPECT_TRUE(Eventually(90, [&] {
    const std::string got = gps.Received();
    const size_t atSbas = got.find(sbas);
    return !gps.Binary() && atSbas != std::string::npos && got.find("$PSRF103,", atSbas) != std::string::npos;
  }))
      << Hex(gps.Received().substr(0, 200)) << "\n" << unit_run::ReadAll(root + ".log");
  const std::string got = gps.Received();
  // (The receiver is switched to NMEA and given rates before, too: at its first binary frame and
  // when identified.)
  const size_t atSbas = got.find(sbas);
  ASSERT_NE(std::string::npos, atSbas) << Hex(got.substr(0, 200));
  const size_t atNmea = got.find("\xA0\xA2\x00\x18\x81\x02", atSbas);
  EXPECT_NE(std::string::npos, atNmea) << "the switch to NMEA after SBAS";
  EXPECT_NE(std::string::npos, got.find("$PSRF103,", atNmea)) << "then the sentence rates";
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  gps.Stop();
}

// With NMEA output on ('SNOE'), port 2 talks at 4800: the Navorb there is told to go to 4800
// once set up, and the line follows (the master's termios show the speed the unit set).
TEST_F(GpsReceiversUnit, NmeaOutputMovesTheNavorbOnPort2To4800)
{
  const std::string root = PreparedRoot("SNOE=1");
  ScriptedReceiver gps(Model::Navorb, 38400);
  ASSERT_TRUE(gps.Open(root, kPort2));
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "120", "nodisclaimer"}));
  const std::string start((const char*)"\xA0\xA2\x00\x18\x81\x02", 6);
  std::string early;
  for (int i = 0; i < 60 && early.find(start) == std::string::npos; i++) early += gps.Line().Read(64, 1000);
  ASSERT_NE(std::string::npos, early.find(start));
  gps.Start();
  EXPECT_TRUE(Eventually(90, [&] { return gps.Rate() == 4800; })) << gps.Transcript();
  EXPECT_NE(std::string::npos, gps.Received().find("$PSRF100,1,4800,8,1,0*")) << gps.Transcript();
  EXPECT_TRUE(Eventually(10, [&] { return receiver_test::RateOfSpeed(gps.Line().Speed()) == 4800; }));
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  gps.Stop();
}

// A compass on port 2 keeps its own rate with NMEA output on: identified once ("$PKDV153,5*27"),
// its pitch parsed, and the line still at 9600 well after.
TEST_F(GpsReceiversUnit, CompassOnPort2KeepsItsRateWithNmeaOutputOn)
{
  const std::string root = PreparedRoot("SNOE=1");
  ScriptedReceiver compass(Model::Compass, 9600);
  ASSERT_TRUE(compass.Open(root, kPort2));
  compass.Start();
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "120", "nodisclaimer"}));
  const std::string identify = "$PKDV153,5*27";
  ASSERT_TRUE(Eventually(90, [&] { return compass.Heard(identify); })) << compass.Transcript();
  const auto identified = std::chrono::steady_clock::now();
  EXPECT_TRUE(Eventually(60, [&] {
    return !unit_run::Status(root, "IPTH")["IPTH"].empty() &&
           std::chrono::steady_clock::now() - identified > std::chrono::seconds(6);
  })) << "the compass's sentences parsed" << compass.Transcript();
  EXPECT_EQ(9600, receiver_test::RateOfSpeed(compass.Line().Speed())) << compass.Transcript();
  const std::string got = compass.Received();
  const size_t first = got.find(identify);
  EXPECT_EQ(std::string::npos, got.find(identify, first + 1)) << "identified once";
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  compass.Stop();
}

// The screenshot of the page against the reviewed one (ORNAX_UPDATE_GOLDEN=1 keeps the
// screenshot as the new reference): time, date and position from the receiver, the page right of
// the readouts that stand over it.
TEST_F(GpsReceiversUnit, DiagnosticsPageOfAUnitWithAFix)
{
  const std::string root = PreparedRoot("SVGD=1");
  ScriptedReceiver gps(Model::Ublox, 38400);
  ASSERT_TRUE(gps.Open(root, kPort1));
  gps.Start();
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, root + ".log", {"quit_sec", "120", "nodisclaimer"}));
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/nmea/diagnostic_unit.png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  unit_run::UnitScreen want, shot;
  const bool updating = update && update[0] == '1';
  ASSERT_TRUE(updating || unit_run::ReadPng(golden, &want)) << golden;
  // The page with the fix and all ten satellites reported.
  EXPECT_TRUE(Eventually(60, [&] { return unit_run::Status(root, "IGSM")["IGSM"] == "3"; })) << gps.Transcript();
  // The receiver's speed taken by the speed task (its first one adds the speed readout) and
  // smoothed up to the sentences' own, held for three seconds: the page is the same however late
  // the screenshots come.
  std::string speed;
  auto since = std::chrono::steady_clock::now();
  EXPECT_TRUE(Eventually(90, [&] {
    const std::string v = unit_run::Status(root, "ISPD")["ISPD"];
    if (v != speed) speed = v, since = std::chrono::steady_clock::now();
    return !v.empty() && v != "-" && std::chrono::steady_clock::now() - since >= std::chrono::seconds(3);
  })) << "no steady speed from the receiver (last " << speed << ")";
  // 'SVGD' puts the page among the views: the view key steps to it.
  const std::string page = std::to_string(DIAGNOSTIC_GPS_PAGE);
  for (int i = 0; i < 12 && unit_run::Status(root)["view"] != page; i++) {
    unit_run::Hostctl(root, "key view tap >/dev/null");
    Eventually(5, [&] { return unit_run::Status(root)["view"] == page; });
  }
  ASSERT_EQ(page, unit_run::Status(root)["view"]) << "the GPS diagnostics view";
  // (A new reference: the screen once two screenshots in a row agree.)
  const bool same = unit_run::Within(60, [&] {
    const std::string path = root + "/diag.png";
    unit_run::UnitScreen before = shot;
    if (unit_run::Hostctl(root, "screenshot '" + path + "' >/dev/null") != 0 || !unit_run::ReadPng(path, &shot))
      return false;
    if (updating) return shot.width == 800 && shot.rgb == before.rgb;
    return shot.width == want.width && shot.height == want.height && shot.rgb == want.rgb;
  });
  if (updating && same) {
    EXPECT_EQ(0, system(("cp '" + root + "/diag.png' '" + golden + "'").c_str()));
  }
  if (!same) {
    // What it showed stays for a reader: the temporary root goes with the test.
    std::string kept = unit_run::BuildDir() + "/Testing/kept/diag-" + std::to_string(getpid());
    const std::string copy = "mkdir -p '" + kept + "' && cp '" + root + "/diag.png' '" + root + ".log' '" + kept + "/'";
    if (system(copy.c_str()) != 0) kept = "(nowhere: the copy failed)";
    const auto all = [](int, int) { return true; };
    ADD_FAILURE() << "the screen never matched " << golden << " ("
                  << (updating ? "no two screenshots in a row alike" : unit_run::Differences(shot, want, all))
                  << "); the last kept in " << kept;
  }
  kill(pid, SIGKILL);
  unit_run::WaitExit(pid, 10);
  gps.Stop();
}

}  // namespace
