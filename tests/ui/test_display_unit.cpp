// The running unit's power key held through the keypad FIFO of its host root, as a person would,
// and the shown page read from the host frame buffer: the countdown box is drawn over the screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libgen.h>
#include <linux/input.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kWidth = 800, kHeight = 480;

std::string ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The unit is built next to the tests: <build>/ornax and <build>/tests/ui/<this test>.
std::string UnitBinary()
{
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "";
  std::string dir = dirname(self);
  return dir + "/../../ornax";
}

struct Unit {
  std::string root, out;
  pid_t pid = -1;

  explicit Unit(const std::vector<std::string>& args)
  {
    char tmpl[] = "/tmp/ornax-display-unit-XXXXXX";
    root = mkdtemp(tmpl);
    out = root + ".log";
    bool unshare = system("unshare --net true >/dev/null 2>&1") == 0;
    std::vector<std::string> argv;
    if (unshare) argv = {"/usr/bin/unshare", "--net", "--"};
    argv.push_back(UnitBinary());
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      close(0);
      setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
      unsetenv("KORVEL_CWD");
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      std::vector<char*> cargv;
      for (std::string& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      execv(cargv[0], cargv.data());
      _exit(99);
    }
  }
  ~Unit()
  {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  std::string Log() const { return ReadFile(out); }

  bool WaitForText(const std::string& text, int seconds) const
  {
    for (int i = 0; i < seconds * 100; ++i) {
      if (Log().find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }

  // A key event of the keypad (the board's code of the key) followed by its report end.
  void Key(unsigned short code, int value) const
  {
    int fd = open((root + "/dev/input/event6").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct input_event ev[2] = {};
    ev[0].type = EV_KEY;
    ev[0].code = code;
    ev[0].value = value;
    ev[1].type = EV_SYN;
    ASSERT_EQ(write(fd, ev, sizeof ev), (ssize_t)sizeof ev);
    close(fd);
  }

  // The page on display: ROOT/dev/fb0 holds four pages, ROOT/dev/fb0.pan the shown one.
  std::vector<unsigned short> Page() const
  {
    std::vector<unsigned short> px((size_t)kWidth * kHeight);
    int page = atoi(ReadFile(root + "/dev/fb0.pan").c_str());
    std::string fb = ReadFile(root + "/dev/fb0");
    size_t bytes = px.size() * 2;
    if (page >= 0 && page < 4 && fb.size() >= (size_t)(page + 1) * bytes) memcpy(px.data(), fb.data() + page * bytes, bytes);
    return px;
  }

  int Stop()
  {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

// Pixels of the middle of the screen that differ between two pages.
int ChangedInMiddle(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b)
{
  int n = 0;
  for (int y = 160; y < 320; y++)
    for (int x = 250; x < 550; x++) n += a[(size_t)y * kWidth + x] != b[(size_t)y * kWidth + x];
  return n;
}

}  // namespace

TEST(DisplayUnit, HoldingPowerShowsTheCountdownOverTheScreen)
{
  ASSERT_EQ(access(UnitBinary().c_str(), X_OK), 0) << "build the ornax target first: " << UnitBinary();
  Unit unit({"quit_sec", "30", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitForText("T_QUANDEL_NETWORKING_vMain: LWP ID", 20)) << unit.Log();
  usleep(500 * 1000);
  std::vector<unsigned short> before = unit.Page();

  unit.Key(KEY_C, 1);  // the power key
  usleep(1600 * 1000);  // past the first message at one second, well before the power-off at three
  std::vector<unsigned short> held = unit.Page();
  unit.Key(KEY_C, 0);
  EXPECT_GT(ChangedInMiddle(before, held), 10000) << "the countdown box covers the middle of the screen";

  usleep(800 * 1000);
  EXPECT_LT(ChangedInMiddle(before, unit.Page()), 1000) << "released in time: the box goes";
  EXPECT_EQ(unit.Log().find("exit from file"), std::string::npos) << "and the unit runs on";
  EXPECT_EQ(unit.Stop(), 2);
}
