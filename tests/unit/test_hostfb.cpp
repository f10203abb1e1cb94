// The host frame buffer as outside tools see it: PNG files of the shown page, the pages file
// and the pan file, from the unit running as a process and from korvel-hostctl screenshot.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hp_png.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  bool operator==(const Picture& o) const { return width == o.width && height == o.height && rgb == o.rgb; }
};

// Reads the PNG files the writer makes (8-bit RGB, filter 0), checking every chunk's CRC.
::testing::AssertionResult decode(const std::vector<uint8_t>& f, Picture* out)
{
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || memcmp(f.data(), sig, 8) != 0) return ::testing::AssertionFailure() << "no PNG signature";
  std::vector<uint8_t> z;
  size_t at = 8;
  while (at + 12 <= f.size()) {
    uint32_t len = be32(&f[at]);
    if (at + 12 + len > f.size()) return ::testing::AssertionFailure() << "chunk runs past the end";
    std::string type((const char*)&f[at + 4], 4);
    const uint8_t* data = &f[at + 8];
    if (crc32(0L, &f[at + 4], len + 4) != be32(data + len)) return ::testing::AssertionFailure() << type << " CRC";
    if (type == "IHDR") {
      out->width = (int)be32(data), out->height = (int)be32(data + 4);
      if (data[8] != 8 || data[9] != 2) return ::testing::AssertionFailure() << "not 8-bit RGB";
    }
    if (type == "IDAT") z.insert(z.end(), data, data + len);
    at += 12 + len;
    if (type == "IEND") break;
  }
  const size_t row = 1 + (size_t)out->width * 3;
  std::vector<uint8_t> raw(row * out->height);
  uLongf rawLen = raw.size();
  if (uncompress(raw.data(), &rawLen, z.data(), z.size()) != Z_OK || rawLen != raw.size())
    return ::testing::AssertionFailure() << "IDAT does not inflate to the picture";
  out->rgb.clear();
  for (int y = 0; y < out->height; y++) {
    if (raw[row * y] != 0) return ::testing::AssertionFailure() << "filter " << (int)raw[row * y];
    out->rgb.insert(out->rgb.end(), raw.begin() + row * y + 1, raw.begin() + row * (y + 1));
  }
  return ::testing::AssertionSuccess();
}

std::vector<uint8_t> readFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The build directory: this program lives in BUILD/tests/platform/.
std::string buildDir()
{
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  std::string dir = dirname(exe);
  return dir + "/../..";
}

// Runs a program of the build with the host root; its exit status, or -1 after the limit.
int run(const std::vector<std::string>& args, const std::string& root, const std::string& log, int seconds)
{
  const ChildExec exec = unit_run::HeadlessChild(args, root);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    close(0);
    exec.Exec();
  }
  for (int i = 0; i < seconds * 100; i++) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// The unit stopped (SIGSTOP) for as long as the object lives, from the moment all its threads
// have stopped: the page it shows then holds for any number of reads. A view of the sonar scrolls
// several times a second, sooner than two runs of the tool take on a loaded machine.
class HeldStill {
 public:
  explicit HeldStill(pid_t pid) : pid_(pid)
  {
    if (pid_ <= 0 || kill(pid_, SIGSTOP) != 0) {
      pid_ = -1;
      return;
    }
    // WNOWAIT: an exit meanwhile is left for the unit's own wait.
    siginfo_t info = {};
    while (waitid(P_PID, (id_t)pid_, &info, WSTOPPED | WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
  }
  ~HeldStill()
  {
    if (pid_ > 0) kill(pid_, SIGCONT);
  }
  HeldStill(const HeldStill&) = delete;
  HeldStill& operator=(const HeldStill&) = delete;

 private:
  pid_t pid_;
};

// The menu over the start view: its box's first row, highlighted (framed in gold), at the top
// of the screen and the box's grey below it.
bool MenuShown(const unit_run::UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33}, row[3] = {90, 89, 90};
  return s.width == 800 && s.height == 480 && s.Same(400, 2, gold) && s.Same(400, 100, row);
}

}  // namespace

TEST(Png, WidensRgb565AndRoundTripsThroughInflate)
{
  const uint16_t px[2 * 3] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  std::vector<uint8_t> png = HP_PNG_vEncodeRGB565(px, 3, 2, 3 * 2);
  Picture p;
  ASSERT_TRUE(decode(png, &p));
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  const std::vector<uint8_t> expected = {255, 255, 255, 0, 0, 0, 255, 0, 0,  //
                                         0, 255, 0, 0, 0, 255, 132, 130, 132};
  EXPECT_EQ(p.rgb, expected);
}

// Every one of the 65,536 colours: each channel widened with its top bits repeated.
TEST(Png, EveryRgb565ColourWidensWithItsTopBitsRepeated)
{
  std::vector<uint16_t> px(65536);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)i;
  Picture p;
  ASSERT_TRUE(decode(HP_PNG_vEncodeRGB565(px.data(), 256, 256, 256 * 2), &p));
  ASSERT_EQ(p.rgb.size(), 3u * 65536);
  int wrong = 0;
  for (unsigned c = 0; c < 65536; c++) {
    const unsigned r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    const unsigned expected[3] = {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
    for (int k = 0; k < 3; k++) wrong += p.rgb[3 * c + k] != expected[k];
  }
  EXPECT_EQ(wrong, 0);
}

// The widening alone gives the RGB bytes the PNG holds, for every colour, rows apart by a stride.
TEST(Png, TheWideningAloneGivesWhatThePngHolds)
{
  const int width = 256, height = 256, stride = 300;
  std::vector<uint16_t> px((size_t)stride * height, 0x1234);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) px[(size_t)y * stride + x] = (uint16_t)(y * width + x);
  Picture p;
  ASSERT_TRUE(decode(HP_PNG_vEncodeRGB565(px.data(), width, height, stride * 2), &p));
  std::vector<uint8_t> rgb((size_t)3 * width * height + 1, 0xA5);
  HP_PNG_vWidenRGB565(px.data(), width, height, stride * 2, rgb.data());
  EXPECT_EQ(rgb.back(), 0xA5) << "written past the picture";
  rgb.pop_back();
  EXPECT_TRUE(rgb == p.rgb);
}

TEST(Png, StrideSkipsThePaddingOfEachRow)
{
  const uint16_t px[2 * 4] = {0xF800, 0xF800, 0x1234, 0x1234, 0x001F, 0x001F, 0x1234, 0x1234};
  Picture p;
  ASSERT_TRUE(decode(HP_PNG_vEncodeRGB565(px, 2, 2, 4 * 2), &p));
  EXPECT_EQ(p.rgb[0], 255);
  EXPECT_EQ(p.rgb[8], 255) << "second row blue";
}

TEST(Png, AnUnwritableFileIsReportedAndNothingIsLeft)
{
  const uint16_t px[1] = {0};
  EXPECT_FALSE(HP_PNG_bWriteRGB565("/nonexistent-dir/x.png", px, 1, 1, 2));
  std::string dir = test_support::MakeTempDir("ornax-png");
  EXPECT_TRUE(HP_PNG_bWriteRGB565(dir + "/a.png", px, 1, 1, 2));
  struct stat st;
  EXPECT_NE(stat((dir + "/a.png.tmp").c_str(), &st), 0) << "the temporary file is renamed away";
}

// A picture widened first (as the tests' screenshots are) is written as the very file its
// RGB565 pixels give, for every colour.
TEST(Png, AWidenedPictureIsWrittenAsTheSameFile)
{
  const int width = 256, height = 256, stride = 260;
  std::vector<uint16_t> px((size_t)stride * height, 0x1234);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) px[(size_t)y * stride + x] = (uint16_t)(y * width + x);
  std::vector<uint8_t> rgb((size_t)3 * width * height);
  HP_PNG_vWidenRGB565(px.data(), width, height, stride * 2, rgb.data());
  const std::string dir = test_support::MakeTempDir("ornax-png");
  ASSERT_TRUE(HP_PNG_bWriteRGB565(dir + "/565.png", px.data(), width, height, stride * 2));
  ASSERT_TRUE(HP_PNG_bWriteRGB(dir + "/rgb.png", rgb.data(), width, height));
  const std::string a = unit_run::ReadAll(dir + "/565.png"), b = unit_run::ReadAll(dir + "/rgb.png");
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << a.size() << " and " << b.size() << " bytes";
  EXPECT_FALSE(HP_PNG_bWriteRGB("/nonexistent-dir/x.png", rgb.data(), width, height));
  test_support::RemoveTree(dir);
}

// The screens' comparisons go a run of pixels at a time: each tells a single pixel changed exactly
// where the pixel-by-pixel rule does (outside the mask, inside the box compared), with boxes that
// overlap, touch, reach off the screen, cover a whole row or cover nothing.
TEST(ScreenCompare, RunsOfPixelsTellWhatSinglePixelsTell)
{
  using unit_run::ScreenBox;
  const std::vector<std::vector<ScreenBox>> masks = {
      {},
      {{10, 10, 20, 20}},
      {{10, 10, 20, 20}, {15, 5, 30, 12}, {21, 10, 25, 20}},  // overlapping and touching
      {{-5, -5, 3, 3}, {795, 470, 900, 900}},                // off the screen's edges
      {{0, 100, 799, 100}, {40, 0, 39, 479}},                // a whole row; a box of no width
  };
  const std::vector<std::pair<int, int>> spots = {{0, 0},    {3, 3},     {4, 3},     {9, 15},    {10, 15},
                                                  {20, 15},  {21, 15},   {25, 15},   {26, 15},   {30, 12},
                                                  {31, 12},  {40, 50},   {799, 100}, {0, 101},   {794, 479},
                                                  {795, 479}, {179, 250}, {180, 250}, {0, 249},   {799, 439},
                                                  {0, 440}};
  unit_run::UnitScreen a;
  a.width = 800, a.height = 480;
  a.rgb.assign((size_t)3 * 800 * 480, 7);
  for (size_t m = 0; m < masks.size(); m++)
    for (const auto& [x, y] : spots) {
      unit_run::UnitScreen b = a;
      b.rgb[3 * ((size_t)y * 800 + x) + 2] ^= 1;
      const bool masked = unit_run::InBoxes(masks[m], x, y);
      EXPECT_EQ(unit_run::SameOutside(a, b, masks[m]), masked) << "mask " << m << " at " << x << "," << y;
      const bool inBox = x >= 5 && x <= 600 && y >= 8 && y <= 460;
      EXPECT_EQ(unit_run::SameInside(a, b, masks[m], 5, 8, 600, 460), masked || !inBox)
          << "mask " << m << " at " << x << "," << y;
      if (m == 0) {
        EXPECT_EQ(unit_run::ChartPaneSame(a, b), y >= 440 || (x < 180 && y >= 250)) << x << "," << y;
      }
    }
}

// The unit headless: its shown page reaches ROOT/screen/last.png; once it has ended,
// korvel-hostctl screenshot refuses the stale pages.
TEST(HostScreen, TheRunningUnitShowsItsPageToOutsideTools)
{
  std::string root = test_support::MakeTempDir("ornax-screen");
  const std::string build = buildDir();
  std::vector<std::string> args = {build + "/ornax", "quit_sec", "3", "nodisclaimer"};
  if (unit_run::HaveUnshare()) args.insert(args.begin(), {"/usr/bin/unshare", "--net", "--"});
  int status = run(args, root, root + ".log", 30);
  EXPECT_EQ(status, 4) << "quit time";
  struct stat st;
  ASSERT_EQ(stat((root + "/dev/fb0").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 3072000);
  Picture last;
  ASSERT_TRUE(decode(readFile(root + "/screen/last.png"), &last));
  ASSERT_EQ(last.width, 800);
  ASSERT_EQ(last.height, 480);

  // The pages file still holds the ended unit's last picture: no screenshot passes it off as
  // the screen of a running unit (the screenshots of a running one: the simulation tests).
  EXPECT_EQ(run({build + "/korvel-hostctl", "screenshot", root + "/shot.png"}, root, root + ".ctl.log", 10), 1);
  EXPECT_NE(stat((root + "/shot.png").c_str(), &st), 0);
  const std::vector<uint8_t> said = readFile(root + ".ctl.log");
  EXPECT_NE(std::string(said.begin(), said.end()).find("no unit runs"), std::string::npos);
}

// No page shown yet, a pan file naming no page, a pages file cut short: refused, nothing written.
TEST(HostScreen, ScreenshotRefusesWhatIsNoShownPage)
{
  struct Case {
    const char* pan;  // null: no pan file
    size_t fbBytes;
  } cases[] = {{nullptr, 3072000}, {"7\n", 3072000}, {"x\n", 3072000}, {"1\n", 1000}};
  for (const Case& c : cases) {
    std::string root = test_support::MakeTempDir("ornax-screen");
    mkdir((root + "/dev").c_str(), 0755);
    std::ofstream(root + "/dev/fb0", std::ios::binary) << std::string(c.fbBytes, '\0');
    if (c.pan) std::ofstream(root + "/dev/fb0.pan") << c.pan;
    EXPECT_EQ(run({buildDir() + "/korvel-hostctl", "screenshot", root + "/shot.png"}, root, root + ".log", 10), 1)
        << (c.pan ? c.pan : "no pan file") << c.fbBytes;
    struct stat st;
    EXPECT_NE(stat((root + "/shot.png").c_str(), &st), 0);
  }
}

// The whole-unit tests' screenshots, read in-process, are korvel-hostctl's pixel for pixel and
// byte for byte as PNG files, over the splash, the start-up options, the start view and a menu;
// none once the unit has ended.
TEST(HostScreen, TheTestsScreenshotsAreTheToolsPixelForPixel)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true);
  std::vector<std::vector<unsigned char>> seen;
  // Once the screen shows what the step drew (the status that tells a step done may come before
  // its page): tool, in-process, tool again, the unit held still meanwhile, the same page read
  // three times.
  const auto bothWays = [&](const std::string& what, const std::function<bool(const unit_run::UnitScreen&)>& shows) {
    unit_run::UnitScreen before, mine, after;
    const std::string tool = unit.root + "/tool.png", own = "own.png", shoot = "screenshot '" + tool + "' >/dev/null";
    EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, own, &mine, 60, shows))
        << what << " not drawn; kept in " << unit_run::KeepForReader(unit, "hostscreen", {own});
    const bool same = unit_run::Within(60, [&] {
      const HeldStill still(unit.pid);
      return unit_run::Hostctl(unit.root, shoot) == 0 && unit_run::ReadPng(tool, &before) &&
             unit_run::TakeScreenshot(unit, own, &mine) && unit_run::Hostctl(unit.root, shoot) == 0 &&
             unit_run::ReadPng(tool, &after) && before.rgb == after.rgb && mine.rgb == after.rgb &&
             unit_run::ReadAll(tool) == unit_run::ReadAll(unit.root + "/" + own);
    });
    EXPECT_TRUE(same) << what << ": " << unit_run::Differences(mine, after, [](int, int) { return true; })
                      << "; kept in " << unit_run::KeepForReader(unit, "hostscreen", {"tool.png", own});
    EXPECT_EQ(mine.width, 800);
    EXPECT_EQ(mine.height, 480);
    seen.push_back(mine.rgb);
  };
  // A screen other than the one before: the step's page has been drawn.
  const auto anew = [&](const unit_run::UnitScreen& s) { return seen.empty() || s.rgb != seen.back(); };
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  bothWays("the splash", anew);
  ASSERT_EQ(unit.ChooseStartOption({}), "") << unit.Log();
  bothWays("the start-up options", anew);
  ASSERT_EQ(unit.Key("east"), 0);  // "Normal"
  ASSERT_TRUE(unit.WaitForStatus("state", "3")) << unit.Log();
  ASSERT_NE(unit.SettledView(), "");
  bothWays("the start view", anew);
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] {
    const std::string menu = unit.Status("CMNU")["CMNU"];
    return menu != "" && menu != "0" && menu != "-";
  }));
  bothWays("a menu", MenuShown);
  for (size_t i = 1; i < seen.size(); i++) EXPECT_FALSE(seen[i] == seen[i - 1]) << "screen " << i << " as the one before";

  EXPECT_EQ(unit.Stop(), 2);
  unit_run::UnitScreen s;
  EXPECT_FALSE(unit_run::TakeScreenshot(unit, "after.png", &s)) << "the ended unit's last page";
  EXPECT_EQ(s.width, 0);
}
