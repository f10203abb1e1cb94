// The running unit's card task on card directories put in with korvel-hostctl: a new card
// gets the unit's profile and goes when taken out, a protected card is left as it is, and the
// held mark key writes the frozen page as a PNG that pngcheck passes and python3's zlib reads
// back as the page shown.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

std::vector<std::string> CrLfLines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(text.substr(at, end - at));
  if (at != text.size()) lines.push_back("(no CR LF) " + text.substr(at));
  return lines;
}

std::string Output(const std::string& command)
{
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Decodes the snapshot with python3's zlib (every row filter 0) and counts, over the pixels
// that two screenshots taken before and after it agree on (the page's still part), those that
// differ from them (all cut to RGB565); rows y0 to y1 (the card's message) left out. Prints the
// count, the pixels compared and the first few that differ.
const char* const kCompare = R"PY(
import struct, sys, zlib
png = open(sys.argv[1], 'rb').read()
a, b = open(sys.argv[2], 'rb').read(), open(sys.argv[3], 'rb').read()
y0, y1 = int(sys.argv[4]), int(sys.argv[5])
at, data = 8, b''
while at < len(png):
    n, kind = struct.unpack('>I4s', png[at:at + 8])
    if kind == b'IDAT': data += png[at + 8:at + 8 + n]
    at += 12 + n
raw = zlib.decompress(data)
row, wrong, compared, where = 1 + 800 * 3, 0, 0, []
assert len(raw) == row * 480, len(raw)
masks = (0xF8, 0xFC, 0xF8)
for y in range(480):
    assert raw[y * row] == 0
    if y0 <= y <= y1: continue
    for x in range(800):
        i = (y * 800 + x) * 3
        if a[i:i + 3] != b[i:i + 3]: continue
        compared += 1
        p = raw[y * row + 1 + 3 * x:y * row + 4 + 3 * x]
        if any(p[k] & ~masks[k] & 0xFF or p[k] != a[i + k] & masks[k] for k in range(3)):
            wrong += 1
            if wrong <= 5: where.append('%d,%d' % (x, y))
print(wrong, compared, ' '.join(where))
)PY";

}  // namespace

// A new card gets the unit's profile of 20 lines with the seeded serial number and goes when
// taken out; a write-protected card takes nothing.
TEST(CardTaskUnit, ANewCardGetsTheUnitsProfileAndAProtectedOneNothing)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  const test_support::TempDir card("ornax-card-profile"), locked("ornax-card-locked");
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SEDU=4660 SEIU=86 SENU=30874");
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  const std::string profile = card.path() + "/profile.txt";
  std::vector<std::string> lines;
  unit_run::Within(30, [&] { return (lines = CrLfLines(unit_run::ReadAll(profile))).size() == 20; });
  ASSERT_EQ(lines.size(), 20u) << unit_run::ReadAll(profile);
  EXPECT_EQ(lines[0], "Profile:Ver.1.010");
  EXPECT_EQ(lines[3], "SEDU;0x00001234");
  EXPECT_EQ(lines[5], "SEIU;0x00000056");
  EXPECT_EQ(lines[7], "SENU;0x0000789a");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "WVER;0x00000003"), 1);
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  // the card task unmounts a second after it announces the card gone
  ASSERT_TRUE(unit_run::Within(30, [&] { return !std::filesystem::is_symlink(unit.root + "/mnt/mmc0"); })) << unit.Log();

  ASSERT_EQ(unit.Hostctl("card insert 0 " + locked.path() + " --protect >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  std::vector<std::string> names;  // korvel-hostctl marks the card protected in it
  for (const auto& e : std::filesystem::directory_iterator(locked.path())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{".write-protect"}) << "the unit wrote on a protected card";
  ASSERT_EQ(unit.Hostctl("card remove 0"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "0")) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
}

// The held mark key saves the frozen page: pngcheck passes it as 800 x 480 8-bit RGB in IDAT
// chunks of 16,384 bytes but the last (the start view's page may take one chunk), and its
// pixels are the page on the screen (its still part; the card's message over the middle left
// out).
TEST(CardTaskUnit, TheSnapshotIsTheShownPageAsAPngPngcheckPasses)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  ASSERT_EQ(system("command -v pngcheck >/dev/null && command -v python3 >/dev/null"), 0) << "scripts/deps.sh installs them";
  const test_support::TempDir card("ornax-card-snapshot");
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true);  // past burn-in, which mounts no card
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  ASSERT_EQ(unit.Hostctl("card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit.WaitForStatus("CSD0", "1")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 120)) << "past the start-up options" << unit.Log();
  unit_run::UnitScreen before, after;
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "before.png", &before) && before.width == 800 && before.height == 480);
  ASSERT_EQ(unit.Key("mark", "down"), 0);
  const std::string png = card.path() + "/SNAPSHOT/S00001.PNG", dat = card.path() + "/SNAPSHOT/S00001.DAT";
  struct stat st = {};
  ASSERT_TRUE(unit_run::Within(60, [&] { return stat(dat.c_str(), &st) == 0 && st.st_size == 48032; })) << unit.Log();
  ASSERT_EQ(unit.Key("mark", "up"), 0);
  ASSERT_TRUE(unit_run::TakeScreenshot(unit, "after.png", &after) && after.width == 800 && after.height == 480);

  const std::string check = Output("pngcheck -v '" + png + "' 2>&1");
  EXPECT_NE(check.find("800 x 480 image, 24-bit RGB, non-interlaced"), std::string::npos) << check;
  EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;
  std::vector<unsigned> idat;
  for (size_t at = 0; (at = check.find("chunk IDAT at offset", at)) != std::string::npos; at++) {
    const size_t len = check.find("length ", at);
    idat.push_back((unsigned)atol(check.c_str() + len + 7));
  }
  ASSERT_GE(idat.size(), 1u) << check;
  for (size_t i = 0; i + 1 < idat.size(); i++) EXPECT_EQ(idat[i], 16384u) << i;
  EXPECT_LE(idat.back(), 16384u);

  const std::string a = unit.root + "/before.rgb", b = unit.root + "/after.rgb", script = unit.root + "/compare.py";
  std::ofstream(a, std::ios::binary).write((const char*)before.rgb.data(), (std::streamsize)before.rgb.size());
  std::ofstream(b, std::ios::binary).write((const char*)after.rgb.data(), (std::streamsize)after.rgb.size());
  std::ofstream(script) << kCompare;
  const std::string out = Output("python3 '" + script + "' '" + png + "' '" + a + "' '" + b + "' 150 330 2>&1");
  unsigned wrong = 1, compared = 0;
  ASSERT_EQ(sscanf(out.c_str(), "%u %u", &wrong, &compared), 2) << out;
  // a mark that blinks on the page may stand otherwise in the frozen picture than before and after
  EXPECT_LT(wrong * 1000, compared) << "pixels of the snapshot that are not the page shown: " << out;
  EXPECT_GT(compared, 800u * 300u * 9 / 10) << "the page held still";
  EXPECT_EQ(unit.Stop(), 2);
}
