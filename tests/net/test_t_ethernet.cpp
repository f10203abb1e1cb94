// The Ethernet task's address part: the interface file against two goldens, refused address
// texts, readiness and the multicast groups. Cases that change the interfaces run in a child
// program (a namespace of its own again), so the other cases keep theirs.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "hp_path.h"
#include "hp_udp.h"
#include "net_namespace.h"
#include "t_ethernet.h"
#include "t_ethernet_calls.h"
#include "temp_dir.h"

namespace {

// Compares what the Ethernet task's address code leaves behind with fixed expectations. The file
// cases point the program at a temporary root, call the save handler, then read back the interface
// file and the log of host commands. The network cases run as functions in child processes: each
// changes eth0 with ip commands, asks the task again and returns 0 or the number of the step that
// failed, which becomes the exit status. The identity case works on database items alone. The
// service layer has to be initialised before the task is called.
std::string Read(const std::string& path)
{
  // A file that does not exist reads as an empty string, so a comparison with a golden fails
  // normally and a search in a missing log finds nothing.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The comparison is byte for byte, so spelling, spacing and the closing newline are part of what
// the writer must produce.
const char kFirst[] =
    "# /etc/network/interfaces -- configuration file ofr ifup/ifdown -- written by Korvel application.\n";
// Both goldens end with these aliases. The second block has no broadcast line, unlike the first,
// and that difference is expected too.
const char kAliases[] =
    "auto eth0:radar\n"
    "iface eth0:radar inet static\n"
    "\taddress 192.168.0.2\n"
    "\tnetmask 255.255.0.0\n"
    "\tnetwork 192.168.0.0\n"
    "\tbroadcast 192.168.255.255\n"
    "auto eth0:Ravavuz\n"
    "iface eth0:Ravavuz inet static\n"
    "\taddress 192.168.31.2\n"
    "\tnetmask 255.255.255.0\n"
    "\tnetwork 192.168.31.0\n";
// The four address values are the arguments the cases pass to the handler. kFirst and kAliases are
// constant arrays, so they are ready when this string is built during start-up.
const std::string kStatic = std::string(kFirst) +
                            "auto lo\n"
                            "iface lo inet loopback\n"
                            "\n"
                            "auto eth0\n"
                            "iface eth0 inet static\n"
                            "\taddress 10.1.22.33\n"
                            "\tnetmask 255.255.255.0\n"
                            "\tgateway 10.1.22.1\n"
                            "\thwaddress ether 00:1a:2b:3c:4d:5e\n" +
                            kAliases;
// Differs from the static golden in the method word and in having no address, netmask or gateway
// line; the hardware address is written in both.
const std::string kDhcp = std::string(kFirst) +
                          "auto lo\n"
                          "iface lo inet loopback\n"
                          "\n"
                          "auto eth0\n"
                          "iface eth0 inet dhcp\n"
                          "\thwaddress ether 00:1a:2b:3c:4d:5e\n" +
                          kAliases;

// Gives each case a fresh root, so the log read by a case holds just the commands of its own
// saves.
class InterfaceFile : public testing::Test {
 protected:
  std::string root, file, journal;
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    root = test_support::MakeTempDir("net-ifaces");
    // Stops before the shell command below: with an empty root it would act on the machine's own
    // /etc/network, and so would the rm of a later case.
    ASSERT_FALSE(root.empty());
    HP_SetRoot(root.c_str());
    ASSERT_EQ(system(("mkdir -p " + root + "/etc/network").c_str()), 0);
    file = root + "/etc/network/interfaces";
    journal = root + "/tmp/host-commands.log";
  }
  void TearDown() override { test_support::RemoveTree(root); }
};

}  // namespace

TEST_F(InterfaceFile, StaticAndDhcpFilesMatchTheirGoldensAndRestartEth0)
{
  // Pins the golden's own header, so that an accidental edit of the constant is noticed apart from
  // a change in the writer.
  ASSERT_EQ(strlen(kFirst), 98u);
  T_ETHERNET_vHandleSaveNetworkInterfaceConfig(FALSE, "10.1.22.33", "255.255.255.0", "10.1.22.1", "00:1a:2b:3c:4d:5e");
  EXPECT_EQ(Read(file), kStatic);
  const std::string log = Read(journal);
  const size_t down = log.find("/sbin/ifdown eth0"), up = log.find("/sbin/ifup eth0");
  ASSERT_NE(down, std::string::npos);
  ASSERT_NE(up, std::string::npos);
  // ifdown has to come first: ifup leaves an interface it already counts as up alone, and the new
  // settings would not be applied.
  EXPECT_LT(down, up);
  // With DHCP the address texts are not used.
  T_ETHERNET_vHandleSaveNetworkInterfaceConfig(TRUE, "", nullptr, "x", "00:1a:2b:3c:4d:5e");
  // The DHCP text is shorter than the static one it replaces, so a write over the old file without
  // cutting it would leave a tail and fail here.
  EXPECT_EQ(Read(file), kDhcp);
  EXPECT_NE(access((file + ".new").c_str(), F_OK), 0) << "the new file took the old one's place";
}

TEST_F(InterfaceFile, TextsThatAreNotAddressesWriteAndRunNothing)
{
  // A valid save first gives the refusals something to damage: a known file and a log that is not
  // empty.
  T_ETHERNET_vHandleSaveNetworkInterfaceConfig(FALSE, "10.1.22.33", "255.255.255.0", "10.1.22.1", "00:1a:2b:3c:4d:5e");
  const std::string journalBefore = Read(journal);
  // Each row spoils one value. A newline inside an address would add a line of its own to the
  // file, such as an up command that ifup runs. The others are an octet of 256, three octets, a
  // trailing space, a null gateway, and MACs that are short, not hexadecimal, followed by text or
  // null. In the TRUE rows the empty addresses are no reason for refusal, since DHCP ignores them.
  struct {
    BOOLEAN dynamic;
    const char *ip, *mask, *gw, *mac;
  } cases[] = {
      {FALSE, "10.1.22.33\n\tup reboot", "255.255.255.0", "10.1.22.1", "00:1a:2b:3c:4d:5e"},
      {FALSE, "256.1.1.1", "255.255.255.0", "10.1.22.1", "00:1a:2b:3c:4d:5e"},
      {FALSE, "10.1.22", "255.255.255.0", "10.1.22.1", "00:1a:2b:3c:4d:5e"},
      {FALSE, "10.1.22.33", "255.255.255.0 ", "10.1.22.1", "00:1a:2b:3c:4d:5e"},
      {FALSE, "10.1.22.33", "255.255.255.0", nullptr, "00:1a:2b:3c:4d:5e"},
      {TRUE, "", "", "", "00:1a:2b:3c:4d"},
      {TRUE, "", "", "", "00:1a:2b:3c:4d:5g"},
      {TRUE, "", "", "", "00:1a:2b:3c:4d:5e\nup x"},
      {TRUE, "", "", "", nullptr},
  };
  for (const auto& c : cases) {
    // Captured per row, so that one row's message cannot count for the next. gtest allows one
    // stdout capture at a time, hence the matching Get call in the same pass.
    testing::internal::CaptureStdout();
    T_ETHERNET_vHandleSaveNetworkInterfaceConfig(c.dynamic, c.ip, c.mask, c.gw, c.mac);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("refused"), std::string::npos) << (c.ip ? c.ip : "");
    EXPECT_EQ(Read(file), kStatic);
    EXPECT_EQ(Read(journal), journalBefore);
  }
}

TEST_F(InterfaceFile, AFolderThatCannotTakeTheFileWritesAndRunsNothing)
{
  system(("rm -rf " + root + "/etc/network").c_str());
  // The MAC is valid, so it is the failed write, not a refused text, that must keep eth0 from
  // being taken down.
  T_ETHERNET_vHandleSaveNetworkInterfaceConfig(TRUE, "", "", "", "00:1a:2b:3c:4d:5e");
  EXPECT_EQ(Read(journal).find("ifdown"), std::string::npos);
}

namespace {

// Child programs: each runs in a namespace of its own (entered by the suite) and exits with
// the number of the first check that failed, 0 when all held.
int ReadinessFollowsCarrierAndAddresses()
{
  H_DATABASE_vInit();
  // Reads the published readiness item. The conditions below call it after
  // T_ETHERNET_bIsAddressReady, relying on || going left to right, so they see the item as that
  // check left it.
  auto ierd = [] {
    BOOLEAN v = FALSE;
    H_DATABASE_bFetchBoolean(FCC("IERD"), &v, nullptr, nullptr);
    return v;
  };
  char text[16] = {};
  if (!T_ETHERNET_bIsAddressReady() || !ierd()) return 1;
  if (!T_ETHERNET_vGetIPAddress(text) || strcmp(text, net_test::UNIT_IP) != 0) return 2;
  if (system("ip link set eth0p down") != 0) return 3;
  // The carrier change reaches eth0 some time after the command returns, so the check is repeated.
  // The address is still set, which shows that an address without a carrier is not enough.
  if (!test_support::Eventually([] { return !T_ETHERNET_bIsAddressReady(); }) || ierd()) return 4;
  if (system("ip link set eth0p up") != 0) return 5;
  if (!test_support::Eventually([] { return T_ETHERNET_bIsAddressReady() == TRUE; })) return 6;
  // Leaves eth0 with just the labelled alias address, which must then count as the unit's address.
  if (system("ip addr del 127.77.0.1/24 dev eth0 && ip addr add 127.77.0.9/24 dev eth0 label eth0:avahi") != 0)
    return 7;
  if (!T_ETHERNET_bIsAddressReady() || !T_ETHERNET_vGetIPAddress(text) || strcmp(text, "127.77.0.9") != 0) return 8;
  if (system("ip addr del 127.77.0.9/24 dev eth0") != 0) return 9;
  if (T_ETHERNET_bIsAddressReady() || T_ETHERNET_vGetIPAddress(text)) return 10;
  // A check opens no descriptor of its own, and after a move answers for the new namespace, not
  // the one its kept socket was made in.
  if (system("ip addr add 127.77.0.1/24 dev eth0") != 0) return 11;
  // Counted after earlier checks have run, so the kept socket is already included and an equal
  // count means the next check opened nothing.
  const int open = net_test::OpenDescriptors();
  if (!T_ETHERNET_bIsAddressReady() || net_test::OpenDescriptors() != open) return 12;
  // A socket stays tied to the namespace it was made in, where eth0 still has its address; the new
  // namespace has no eth0. This comes last because the process does not go back.
  if (unshare(CLONE_NEWNET) != 0) return 13;
  if (T_ETHERNET_bIsAddressReady()) return 14;
  return 0;
}

int GroupsFollowTheUnitsAddress()
{
  H_DATABASE_vInit();
  // 10.1.22.33 where any address is allowed, else one of the loopback range: only y.z count.
  const bool any = HP_UDP_bAddressAllowed(HP_UDP_u32ParseAddress("10.1.22.33"));
  const std::string add = std::string("ip addr flush dev eth0 && ip addr add ") + (any ? "10.1.22.33" : "127.1.22.33") +
                          "/24 dev eth0";
  if (system(add.c_str()) != 0) return 1;
  // g starts at 0, which is none of the expected groups, so a call that writes nothing fails the
  // comparison.
  auto group = [](U32 source) {
    U32 g = 0;
    T_ETHERNET_vGetMulticastIpAddress(source, &g);
    return g;
  };
  auto ip = [](const char* t) { return HP_UDP_u32ParseAddress(t); };
  // The source kind picks the second byte and the unit's address gives the last two: kind 3 with
  // x.y.22.33 gives 239.4.22.33.
  if (group(3) != ip("239.4.22.33") || group(7) != ip("239.1.22.33") || group(0) != ip("239.0.22.33")) return 2;
  if (group(1) != ip("239.2.22.33") || group(2) != ip("239.2.22.33") || group(5) != ip("239.9.22.33")) return 3;
  // This flag moves kind 0 from 239.0 to 239.5, the group kind 8 has as well.
  H_DATABASE_bUpdateValueBoolean(FCC("SCFE"), TRUE, P_NORMAL);
  if (group(0) != ip("239.5.22.33") || group(8) != ip("239.5.22.33")) return 4;
  for (U32 xdcr : {26u, 31u, 36u, 37u}) {
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), xdcr, P_NORMAL);
    if (group(1) != ip("239.8.22.33") || group(2) != ip("239.2.22.33")) return 5;
  }
  // 27 lies between 26 and 31 yet gives 239.2 again, so the four values are single matches and not
  // a range, and the group follows the current value.
  H_DATABASE_bUpdateValueU32(FCC("SSTS"), 27, P_NORMAL);
  if (group(1) != ip("239.2.22.33")) return 6;
  return 0;
}

// The network set-up is seen by this unit's offers being built: each asks for the first
// temperature sensor once.
int g_menuSetUps = 0;
// Counts sensor 0 alone, so one pass over several sensors adds one to the count.
BOOLEAN CountSetUps(U32 sensor)
{
  if (sensor == 0) ++g_menuSetUps;
  return FALSE;
}
void WatchSetUps()
{
  // Static because the task is handed its address and may call through it after this function has
  // returned.
  static T_ETHERNET_CALLS counting = {};
  counting.pfnTempSensorPresent = CountSetUps;
  T_ETHERNET_vSetCalls(&counting);
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x123, P_NORMAL);
}

// The first address found marks the factory's network set-up once and sets up the menus once;
// losing the carrier leaves the mode as it was.
int NetworkModeFollowsTheFirstAddress()
{
  H_DATABASE_vInit();
  auto sfef = [] {
    BOOLEAN v = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SFEF"), &v, nullptr, nullptr);
    return v;
  };
  WatchSetUps();
  H_DATABASE_bUpdateValueBoolean(FCC("SITP"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 9, P_NORMAL);  // the in-line test: no mark
  // Starts from standalone mode, so the query on the next line has to make the switch itself,
  // along with the menu set-up.
  g_eSystemDataMode = e_SystemStandaloneMode;
  if (!T_ETHERNET_bIsSystemInNetworkMode() || sfef() || g_menuSetUps != 1) return 1;
  // With this value a first address would be marked, as the next function shows; here the first
  // address is already dealt with, so the mark stays off.
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 2, P_NORMAL);
  if (!T_ETHERNET_bIsSystemInNetworkMode() || sfef() || g_menuSetUps != 1) return 2;  // once only
  if (system("ip link set eth0p down") != 0) return 3;
  if (!test_support::Eventually([] { return !T_ETHERNET_bIsAddressReady(); })) return 4;
  if (!T_ETHERNET_bIsSystemInNetworkMode()) return 5;  // nothing sets the mode back but the check
  T_ETHERNET_vCheckSystemDataMode();
  if (T_ETHERNET_bIsSystemInNetworkMode() || !T_ETHERNET_bIsSystemInStandaloneMode()) return 6;
  return 0;
}

// Needs a process of its own, because the first-address step happens once per process and the
// function above has used it up.
int FactorySetUpIsMarkedWhenNotInTheInlineTest()
{
  H_DATABASE_vInit();
  WatchSetUps();
  H_DATABASE_bUpdateValueBoolean(FCC("SITP"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 2, P_NORMAL);
  BOOLEAN v = FALSE;
  if (!T_ETHERNET_bIsSystemInNetworkMode() || g_menuSetUps != 1) return 1;
  // && binds tighter than ?:, so the result is 0 when the fetch succeeds and the flag is TRUE,
  // else 2.
  return H_DATABASE_bFetchBoolean(FCC("SFEF"), &v, nullptr, nullptr) && v ? 0 : 2;
}

int OutsideNothingIsReady()
{
  if (HP_UDP_bNetworkAllowed()) return 0;  // started from inside the test's namespace: nothing to show
  H_DATABASE_vInit();
  char text[16];
  // Starts at 1 so that a 0 afterwards proves the call wrote it.
  U32 g = 1;
  T_ETHERNET_vGetMulticastIpAddress(0, &g);
  return !T_ETHERNET_bIsAddressReady() && !T_ETHERNET_vGetIPAddress(text) && g == 0 ? 0 : 1;
}

class Readiness : public testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    // In this style the child starts the program again and repeats the suite and case set-up, so
    // it enters a namespace itself and its changes to eth0 do not reach the other cases.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!net_test::EnterNamespace()) GTEST_SKIP() << "no network namespace of our own here";
  }
};

}  // namespace

TEST_F(Readiness, FollowsTheCarrierAndTheAddressesOfEth0AndItsZeroconfAlias)
{
  EXPECT_EXIT(exit(ReadinessFollowsCarrierAndAddresses()), testing::ExitedWithCode(0), "");
}

TEST_F(Readiness, MulticastGroupsTakeTheLastTwoBytesOfTheUnitsAddress)
{
  EXPECT_EXIT(exit(GroupsFollowTheUnitsAddress()), testing::ExitedWithCode(0), "");
}

TEST_F(Readiness, NetworkModeMarksTheFirstAddressOnce)
{
  EXPECT_EXIT(exit(NetworkModeFollowsTheFirstAddress()), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exit(FactorySetUpIsMarkedWhenNotInTheInlineTest()), testing::ExitedWithCode(0), "");
}

// Does not use the Readiness fixture, whose SetUp would enter the namespace; the service layer is
// therefore initialised by hand.
TEST(ReadinessOutside, NothingIsReadyInThePCsOwnNetwork)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  lsvc_test::InitServiceLayer();
  EXPECT_EXIT(exit(OutsideNothingIsReady()), testing::ExitedWithCode(0), "");
}

namespace {

// The unit's identity 'SMAC' as formed at start, from what the settings hold.
struct IdentityCase {
  const char* what;
  // FALSE removes the item altogether, which is a different case from a stored 0; smac is then
  // unused.
  bool stored;
  U32 smac, senu, sedu;
  U32 formed;
};

void Put(const char (&key)[5], bool present, U32 value, U32 priority)
{
  // Deleting first keeps a value or priority from the previous row from surviving, and is what
  // makes an absent item absent.
  H_DATABASE_vDeleteEntry(FCC(key));
  if (present) H_DATABASE_bUpdateEverythingU32(FCC(key), value, priority, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

}  // namespace

TEST(UnitIdentity, AStoredValueStandsThePlaceholderTakesTheSerialNumberAnythingElseIsZero)
{
  lsvc_test::InitServiceLayer();
  unsetenv("KORVEL_UNIT_ADDRESS");  // no address of its own: the last case is 0
  // In the second row the low 16 bits of the serial number, 0x4455, go below the low byte of the
  // date code, 0x12, giving 0x124455; the higher bits of both are dropped. In the first row the
  // same kind of inputs are present but the stored value wins.
  const IdentityCase cases[] = {
      {"stored", true, 0x10203, 0x4455, 0x12, 0x10203},
      {"placeholder", true, 1, 0x14455, 0x1312, 0x124455},
      {"placeholder, unit number 1", true, 1, 1, 0x12, 0},
      {"placeholder, unit number unset", true, 1, 0xFFFFFFFF, 0x12, 0},
      {"placeholder, date code 0", true, 1, 0x4455, 0, 0},
      {"none", false, 0, 0x4455, 0x12, 0},
  };
  for (const IdentityCase& c : cases) {
    Put("SMAC", c.stored, c.smac, P_NVR);
    Put("SENU", true, c.senu, P_NVR);
    Put("SEDU", true, c.sedu, P_NVR);
    EXPECT_EQ(T_ETHERNET_u32FormUnitIdentity(), c.formed) << c.what;
    // Neither a failed fetch nor an item left invalid may pass for a formed 0: the row without a
    // stored value must end with a valid 0 in the database.
    U32 smac = 0xDEAD;
    BOOLEAN valid = FALSE;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SMAC"), &smac, &valid, nullptr) && valid) << c.what;
    EXPECT_EQ(smac, c.formed) << c.what << ": what the sonar sources compare with";
  }
}
