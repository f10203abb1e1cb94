// Waypoint sharing between two running units, each in a network namespace of its own: B, in
// simulation, marks five waypoints with the MARK key; A, switched on afterwards, and B find each
// other's navigation service by service discovery (no host setting names a peer or an address)
// and ask each other for their waypoints. B answers with one slice of its table (the five waypoints behind the
// store's two group records); A takes the slice into B's table, which A's status counts among
// its waypoints. A host that speaks the sharing messages unasked (tests/fixtures/nav_share_host.py)
// fills no table and changes none, as itself or claiming to be another unit; one that shares as
// several units holds their tables only while it stays.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>

#include "source_path.h"
#include "unit_pair.h"

namespace {

using unit_pair::A_IP;
using unit_pair::B_IP;

const char kThirdHost[] = "127.81.0.3";

// The command that runs tests/fixtures/nav_share_host.py from BIND_IP to the unit at UNIT_IP
// with the messages given; its output is the unit's answer to a last request.
std::string Host(const std::string& unit, const std::string& bind, const std::string& messages)
{
  return "python3 " + source_path::Source("tests/fixtures/nav_share_host.py") + " " + unit + " " + bind + " " +
         messages;
}

// Waypoint files the unit keeps under its host root (one file a waypoint, in a folder "wpts").
int StoredWaypoints(const std::string& root)
{
  const std::string find = "find '" + root + "' -type d -name wpts 2>/dev/null | head -1";
  std::string dir;
  if (FILE* p = popen(find.c_str(), "r")) {
    char line[1024];
    if (fgets(line, sizeof line, p)) dir = line;
    pclose(p);
  }
  while (!dir.empty() && dir.back() == '\n') dir.pop_back();
  int n = 0;
  if (DIR* d = dir.empty() ? nullptr : opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

TEST(NavShareUnit, AWaypointMarkedOnOneUnitReachesTheOtherUnitsStore)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  // No variable names the units' addresses: each takes the one of eth0 in its namespace.
  unit_pair::UnitPair pair("quit_sec 400 nodisclaimer", "", "", "SEND=1", true);
  ASSERT_TRUE(pair.ChooseSimulation("b")) << pair.Log("b");
  ASSERT_TRUE(unit_run::Within(90, [&] { return pair.StatusIs("b", "ILAT", "*"); })) << "no position on B";
  const int before = StoredWaypoints(pair.rootB);
  // With the simulated motor seen, MARK opens the "Mark" menu, whose "Waypoint" marks
  // (MarkWaypointFromTheMarkMenu: each key pressed once, its sign awaited); the note a mark shows
  // takes the next key, so each mark waits until it has gone, and until the boat has moved on
  // from the last mark (one where a waypoint lies is refused).
  const unit_run::UnitKeys unitB(pair.rootB, pair.Pid("b"));
  const auto position = [&] {
    auto st = unit_run::Status(pair.rootB, "ILAT ILON");
    return st["ILAT"] + " " + st["ILON"];
  };
  std::string marked = position();
  for (int i = 1; i <= 5; ++i) {
    const auto stored = [&] {
      return StoredWaypoints(pair.rootB) >= before + i && pair.StatusIs("b", "waypoints", std::to_string(i));
    };
    ASSERT_TRUE(unit_run::Within(30, [&] { return position() != marked; })) << "the boat stays at " << marked;
    ASSERT_TRUE(unit_run::MarkWaypointFromTheMarkMenu(unitB)) << "mark " << i << ": " << pair.Item("b", "menu");
    ASSERT_TRUE(unit_run::Within(30, stored)) << "mark " << i;
    marked = position();
    ASSERT_TRUE(unit_run::NavNoteGone(pair.rootB)) << "the note of mark " << i << " stays";
  }

  pair.StartA();
  ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running("a"); })) << pair.Log("a");
  // Each unit finds the other's navigation service and asks it over a connection to its
  // navigation port (whichever finds the other first opens it); the asked unit answers, sends its
  // slice and asks back over the same connection.
  const std::string ss = "ss -tnH state established";
  EXPECT_TRUE(unit_run::Within(120, [&] {
    const std::string s = pair.In("b", ss);
    return s.find(std::string(B_IP) + ":50816 " + A_IP + ":") != std::string::npos ||
           s.find(std::string(A_IP) + ":50816") != std::string::npos;
  })) << pair.In("b", ss);
  // A marked none of its own: the five it holds are B's, in B's table.
  EXPECT_TRUE(unit_run::Within(30, [&] { return pair.StatusIs("a", "waypoints", "5"); })) << pair.Log("a");
  const std::string a = pair.Log("a"), b = pair.Log("b");
  EXPECT_NE(b.find("T_NAV_bHandleNewDataRequest: NAVRequest->registerFlag = 1"), std::string::npos) << b;
  EXPECT_NE(b.find("T_NAV_bGetArraySliceForDestination: slice->s32StartIndex = 0 slice->s32Count = 7"),
            std::string::npos);
  EXPECT_NE(a.find("T_NAV_bHandleNewDataRequest: NAVRequest->registerFlag = 1"), std::string::npos)
      << "B asks A back";
  EXPECT_EQ(a.find("T_NAV_bHandleRecieveWaypointArraySlice: dropped"), std::string::npos) << a;

  // A third host on B's side, never asked by A, over one connection: as itself it accepts and
  // sends three waypoints; claiming to be B it accepts and deletes B's seven slots; then it asks
  // A to share, and A's answer shows everything before it was handled. A keeps B's five, and
  // gains none.
  ASSERT_NE(pair.In("b", std::string("ip addr add ") + kThirdHost + "/24 dev eth0 && echo added"), "");
  const std::string answer = pair.In("b", Host(A_IP, kThirdHost,
                                               std::string("accepted@") + kThirdHost + " slice@" + kThirdHost +
                                                   ":3 accepted@" + B_IP + " delete@" + B_IP + ":7 request@" +
                                                   kThirdHost));
  EXPECT_EQ(answer, "status 0x1A0000\n") << "A accepts a request to share";
  EXPECT_TRUE(pair.StatusIs("a", "waypoints", "5")) << pair.Item("a", "waypoints");
}

// A host of tests/fixtures/nav_share_host.py in A's namespace, run with the words given, whose
// connections stay open until Leave(); what it prints goes to a file.
struct HeldHost {
  FILE* in = nullptr;
  std::string out;
  HeldHost(const unit_pair::UnitPair& p, const std::string& name, const std::string& words) : out(p.stem + "/" + name)
  {
    in = popen(("nsenter --net=/proc/" + std::to_string(p.Pid("a")) + "/ns/net python3 " +
                source_path::Source("tests/fixtures/nav_share_host.py") + " " + B_IP + " " + words + " >'" + out +
                "' 2>&1")
                   .c_str(),
               "w");
  }
  ~HeldHost() { Leave(); }
  HeldHost(const HeldHost&) = delete;
  HeldHost& operator=(const HeldHost&) = delete;
  void Leave()
  {
    if (in) pclose(in);
    in = nullptr;
  }
  bool Printed(const std::string& line) const { return unit_run::ReadAll(out) == line + "\n"; }
};

// The byte counts a connection from `from` to B's navigation port waits with: "<B's Recv-Q>
// <the host's Send-Q>", both 0 once the unit has read all the host sent.
std::string Queued(const unit_pair::UnitPair& p, const std::string& from)
{
  const auto column = [](const std::string& line, int n) {
    std::string word;
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
      at = line.find_first_not_of(' ', at);
      if (at == std::string::npos) return std::string("?");
      const size_t stop = line.find(' ', at);
      word = line.substr(at, stop - at);
      at = stop;
    }
    return word;
  };
  const std::string b = p.In("b", "ss -tnH state established src " + std::string(B_IP) + ":50816 dst " + from);
  const std::string a = p.In("a", "ss -tnH state established src " + from + " dst " + B_IP + ":50816");
  return column(b, 0) + " " + column(a, 1);
}

// The same host against a unit with sharing off (SEND 0), which asks nobody: an acceptance and
// three waypoints as itself, then the same claiming another sender, over a connection it keeps
// (a table is freed when its peer's link closes). Once the unit has read them, a request from a
// second address of the host's is declined: its answer shows that everything before it was
// handled, and the first address's table (which the decline, forgetting only the second address,
// leaves as it is) holds nothing.
TEST(NavShareUnit, WithSharingOffAnUnaskedHostFillsNoPeerTable)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  // Only B runs; the host speaks from A's namespace.
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", "", "", "SEND=0", true);
  ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running("b"); })) << pair.Log("b");
  const std::string other = "127.81.0.9";
  const std::string self = A_IP;
  const std::string second = "127.81.0.7";
  ASSERT_NE(pair.In("a", "ip addr add " + second + "/24 dev eth0 && echo added"), "");
  HeldHost host(pair, "host.out",
                self + " accepted@" + self + " slice@" + self + ":3 accepted@" + other + " slice@" + other + ":3 hold");
  ASSERT_TRUE(unit_run::Within(60, [&] { return host.Printed("sent"); })) << unit_run::ReadAll(host.out);
  ASSERT_TRUE(unit_run::Within(60, [&] { return Queued(pair, self) == "0 0"; })) << Queued(pair, self);
  const std::string answer = pair.In("a", Host(B_IP, second, "request@" + second));
  EXPECT_EQ(answer, "status 0x1A0001\n") << "declined" << pair.Log("b");
  EXPECT_TRUE(pair.StatusIs("b", "waypoints", "0")) << pair.Item("b", "waypoints");
}

// One host posing as four units on a unit with sharing on: from each address it asks to share
// and, asked back, accepts and sends five waypoints. It takes the three peer tables (15
// waypoints; the fourth address is no peer). Once it has gone (its connections closed) its
// tables are freed, and a unit that comes next is given one and shown.
TEST(NavShareUnit, ANewUnitIsGivenAPeerTableOnceADepartedOnesIsFreed)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!unit_run::HaveUnshare() || geteuid() != 0) GTEST_SKIP() << "no private network namespaces here";
  unit_pair::UnitPair pair("quit_sec 300 nodisclaimer", "", "", "SEND=1", true);
  ASSERT_TRUE(unit_run::Within(120, [&] { return pair.Running("b"); })) << pair.Log("b");
  ASSERT_TRUE(pair.StatusIs("b", "waypoints", "0")) << pair.Item("b", "waypoints");
  std::string addresses[5], add = "true";
  for (int i = 0; i < 5; ++i) {
    addresses[i] = "127.81.0." + std::to_string(11 + i);
    add += " && ip addr add " + addresses[i] + "/24 dev eth0";
  }
  ASSERT_NE(pair.In("a", add + " && echo added"), "");
  {
    HeldHost host(pair, "host.out",
                  "--share 5 " + addresses[0] + " " + addresses[1] + " " + addresses[2] + " " + addresses[3]);
    ASSERT_TRUE(unit_run::Within(120, [&] { return host.Printed("shared 4"); }))
        << unit_run::ReadAll(host.out) << pair.Log("b");
    ASSERT_TRUE(unit_run::Within(30, [&] { return pair.StatusIs("b", "waypoints", "15"); }))
        << pair.Item("b", "waypoints");
    host.Leave();
  }
  EXPECT_TRUE(unit_run::Within(60, [&] { return pair.StatusIs("b", "waypoints", "0"); }))
      << "the departed host's tables are kept: " << pair.Item("b", "waypoints");
  HeldHost next(pair, "next.out", "--share 5 " + addresses[4]);
  ASSERT_TRUE(unit_run::Within(120, [&] { return next.Printed("shared 1"); })) << unit_run::ReadAll(next.out);
  EXPECT_TRUE(unit_run::Within(30, [&] { return pair.StatusIs("b", "waypoints", "5"); }))
      << "the next unit is refused: " << pair.Item("b", "waypoints") << pair.Log("b");
}

}  // namespace
