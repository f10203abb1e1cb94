// The key words shared by korvel-hostctl key, the tests and the keypad driver.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/input.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hp_keys.h"
#include "temp_dir.h"

TEST(HostKeyWords, TapDownAndUpAreTheThreeActions)
{
  HP_KEY_ACTION action = HP_KEY_UP;
  ASSERT_TRUE(HP_KEYS_bParseAction("tap", &action));
  EXPECT_EQ(action, HP_KEY_TAP);
  ASSERT_TRUE(HP_KEYS_bParseAction("down", &action));
  EXPECT_EQ(action, HP_KEY_DOWN);
  ASSERT_TRUE(HP_KEYS_bParseAction("up", &action));
  EXPECT_EQ(action, HP_KEY_UP);
}

TEST(HostKeyWords, AnyOtherWordIsRefusedAndLeavesTheActionAsItWas)
{
  for (const char* word : {"", "Tap", "press", "release", "tapped", "up "}) {
    HP_KEY_ACTION action = HP_KEY_DOWN;
    EXPECT_FALSE(HP_KEYS_bParseAction(word, &action)) << word;
    EXPECT_EQ(action, HP_KEY_DOWN) << word;
  }
}

TEST(HostKeyWords, TheKeypadIsTheSixthInputDevice)
{
  EXPECT_STREQ(HP_KEYS_acDevice, "/dev/input/event6");
}

// ---- keys sent once the unit has taken the event before ----

namespace {

// A unit's two FIFOs in a directory of the test's own: its keypad, whose events it reads as it
// answers, and its status, which answers "keystaken" with the key events read so far (or, when
// it takes no keys, always with the count it had at the start).
struct FakeUnit {
  std::string dir = test_support::MakeTempDir("hp-keys");
  std::string keys = dir + "/event6", status = dir + "/korvel-status";
  int keysFd = -1, statusFd = -1;
  bool takes = true;
  std::vector<int> values;  // the key events read, 1 press, 0 release
  std::atomic<bool> stop{false};
  std::thread answerer;

  explicit FakeUnit(bool answers)
  {
    mkfifo(keys.c_str(), 0600);
    keysFd = open(keys.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (!answers) return;
    mkfifo(status.c_str(), 0600);
    statusFd = open(status.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    answerer = std::thread([this] { Serve(); });
  }
  ~FakeUnit()
  {
    stop = true;
    if (answerer.joinable()) answerer.join();
    if (keysFd >= 0) close(keysFd);
    if (statusFd >= 0) close(statusFd);
    test_support::RemoveTree(dir);
  }
  void ReadKeys()
  {
    struct input_event ev;
    while (read(keysFd, &ev, sizeof ev) == (ssize_t)sizeof ev)
      if (ev.type == EV_KEY) values.push_back(ev.value);
  }
  void Serve()
  {
    std::string pending;
    size_t taken = 0;
    while (!stop) {
      char buf[256];
      const ssize_t n = read(statusFd, buf, sizeof buf);
      if (n <= 0) {
        usleep(1000);
        continue;
      }
      pending.append(buf, (size_t)n);
      for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
        const std::string id = pending.substr(0, pending.find(' '));
        if (takes) ReadKeys(), taken = values.size();
        const std::string path = status + "." + id;
        std::ofstream(path + ".tmp") << "running\nstate 4\nview 1\nkeystaken " << taken << "\n";
        rename((path + ".tmp").c_str(), path.c_str());
      }
    }
  }
};

}  // namespace

TEST(HostKeySending, ATapIsPressedAndReleasedEachOnceTheUnitHasTakenTheEventBefore)
{
  FakeUnit unit(true);
  ASSERT_GE(unit.keysFd, 0);
  EXPECT_EQ(HP_KEYS_nTaken(unit.status.c_str(), 2000), 0);
  EXPECT_EQ(HP_KEYS_eSendTaken(unit.keysFd, KEY_M, HP_KEY_TAP, unit.status.c_str(), 5000), HP_KEY_TAKEN);
  EXPECT_EQ(HP_KEYS_eSendTaken(unit.keysFd, KEY_A, HP_KEY_DOWN, unit.status.c_str(), 5000), HP_KEY_TAKEN);
  EXPECT_EQ(HP_KEYS_eSendTaken(unit.keysFd, KEY_A, HP_KEY_UP, unit.status.c_str(), 5000), HP_KEY_TAKEN);
  // all four counted, in the order sent
  EXPECT_EQ(HP_KEYS_nTaken(unit.status.c_str(), 2000), 4);
  EXPECT_EQ(unit.values, (std::vector<int>{1, 0, 1, 0}));
}

TEST(HostKeySending, AKeyTheUnitDoesNotTakeIsToldAndATapIsStillReleased)
{
  FakeUnit unit(true);
  unit.takes = false;
  const auto begun = std::chrono::steady_clock::now();
  // a wait long enough for the first answer on a loaded machine, short beside the bound below
  EXPECT_EQ(HP_KEYS_eSendTaken(unit.keysFd, KEY_M, HP_KEY_TAP, unit.status.c_str(), 2000), HP_KEY_NOT_TAKEN);
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10)) << "the wait is bounded";
  unit.ReadKeys();
  EXPECT_EQ(unit.values, (std::vector<int>{1, 0})) << "the key is not left held";
}

TEST(HostKeySending, WithoutAnAnsweringUnitTheKeyIsSentPlainly)
{
  FakeUnit unit(false);
  EXPECT_EQ(HP_KEYS_nTaken(unit.status.c_str(), 200), -1);
  EXPECT_EQ(HP_KEYS_eSendTaken(unit.keysFd, KEY_M, HP_KEY_TAP, unit.status.c_str(), 5000), HP_KEY_UNSEEN);
  unit.ReadKeys();
  EXPECT_EQ(unit.values, (std::vector<int>{1, 0}));
  EXPECT_EQ(HP_KEYS_eSendTaken(-1, KEY_M, HP_KEY_DOWN, unit.status.c_str(), 5000), HP_KEY_FAILED);
}
