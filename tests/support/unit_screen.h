// Test support: the running unit's screen as RGB pixels, as korvel-hostctl screenshot saves it.
// Needs libpng (LIBS PNG::PNG) for reading and writing reference pictures.
#pragma once

#include <png.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hp_png.h"
#include "hp_screenshot.h"
#include "omapfbvideoout.h"
#include "unit_run.h"

namespace unit_run {

struct UnitScreen {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // A copy into a screen kept between polls, through memcpy: the sanitizers' memmove, which a
  // vector's assignment takes, goes a byte at a time.
  void CopyFrom(const UnitScreen& o)
  {
    width = o.width, height = o.height;
    rgb.resize(o.rgb.size());
    if (!rgb.empty()) memcpy(rgb.data(), o.rgb.data(), rgb.size());
  }
  const unsigned char* at(int x, int y) const { return &rgb[3 * ((size_t)y * width + x)]; }
  bool Same(int x, int y, const unsigned char* p) const
  {
    const unsigned char* q = at(x, y);
    return q[0] == p[0] && q[1] == p[1] && q[2] == p[2];
  }
};

inline bool ReadPng(const std::string& path, UnitScreen* s)
{
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  s->width = (int)image.width, s->height = (int)image.height;
  s->rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, s->rgb.data(), 0, nullptr) != 0;
}

inline bool WritePng(const std::string& path, const UnitScreen& s)
{
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = (png_uint_32)s.width;
  image.height = (png_uint_32)s.height;
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, s.rgb.data(), 0, nullptr) != 0;
}

// Two screens of one size alike in row y from x0 to x1 (inclusive, within the screen): compared
// a run at a time, as the whole-unit tests compare whole screens many times a second.
inline bool SameRun(const UnitScreen& a, const UnitScreen& b, int y, int x0, int x1)
{
  return memcmp(a.at(x0, y), b.at(x0, y), (size_t)3 * (x1 - x0 + 1)) == 0;
}

// Two screens alike in the chart pane of a chart view with readouts: outside the readout column
// and the blinking "Simulation" bar, which move.
inline bool ChartPaneSame(const UnitScreen& a, const UnitScreen& b)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < a.height && y < 440; y++) {
    const int x0 = y >= 250 ? 180 : 0;
    if (x0 < a.width && !SameRun(a, b, y, x0, a.width - 1)) return false;
  }
  return true;
}

// Where two screens differ among the pixels compared, for a failure's message (the screenshots
// themselves go with the test's temporary files): "N pixels differ within (x0,y0)-(x1,y1)".
inline std::string Differences(const UnitScreen& a, const UnitScreen& b, const std::function<bool(int, int)>& compared)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return "the screens' sizes differ";
  long n = 0;
  int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++)
      if (compared(x, y) && !a.Same(x, y, b.at(x, y))) {
        n++;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  std::ostringstream text;
  text << n << " pixels differ";
  if (n > 0) text << " within (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
  return text.str();
}

// A confirmation box in the middle of the screen: its gold frame on both sides of the centre.
inline bool ConfirmationShown(const UnitScreen& s)
{
  static const unsigned char gold[3] = {255, 186, 33};
  for (int y = 200; y <= 280 && y < s.height; y += 10) {
    bool left = false, right = false;
    for (int x = 0; x < 400 && x < s.width; ++x) left = left || s.Same(x, y, gold);
    for (int x = 400; x < s.width; ++x) right = right || s.Same(x, y, gold);
    if (left && right) return true;
  }
  return false;
}

// The screenshots taken, by file: a poll that sees the same page again leaves its PNG file as it
// is (the writer gives the same bytes for the same page, and a file whose inode, size and times
// are still those seen after the write is still those bytes) and takes the RGB widened before.
// Screenshots of one name come at least 50 ms apart, as they did through the tool (about 90), so
// that two in a row alike still tell a screen that holds still. The last few files only.
class ShotFiles {
 public:
  // Returns once 50 ms have passed since the last screenshot as path.
  static void Pace(const std::string& path)
  {
    std::chrono::steady_clock::time_point next{};
    {
      std::lock_guard<std::mutex> hold(Lock());
      for (const Shot& w : Shots())
        if (w.path == path) next = w.taken + std::chrono::milliseconds(50);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < next) usleep((useconds_t)std::chrono::duration_cast<std::chrono::microseconds>(next - now).count());
  }
  // The page saved as a PNG file at path and widened into *s; false, *s untouched, when the file
  // cannot be written.
  static bool Take(const std::string& path, const std::vector<uint16_t>& page, UnitScreen* s)
  {
    std::lock_guard<std::mutex> hold(Lock());
    std::vector<Shot>& shots = Shots();
    struct stat now;
    const bool exists = stat(path.c_str(), &now) == 0;
    auto at = std::find_if(shots.begin(), shots.end(), [&](const Shot& w) { return w.path == path; });
    if (at == shots.end() || at->page != page || !exists || !SameFile(now, at->st)) {
      // The entry replaced, or else the oldest once 16 are kept, lends its buffers: a poll of a
      // changing screen takes no fresh memory.
      Shot shot{};
      if (at != shots.end() || shots.size() >= 16) {
        const auto lender = at != shots.end() ? at : shots.begin();
        shot = std::move(*lender);
        shots.erase(lender);
      }
      shot.path = path;
      shot.page.resize(page.size());
      memcpy(shot.page.data(), page.data(), page.size() * sizeof(uint16_t));
      // widened once: the file is written from the same bytes
      shot.rgb.resize((size_t)3 * OMAPFB_WIDTH * OMAPFB_HEIGHT);
      HP_PNG_vWidenRGB565(page.data(), OMAPFB_WIDTH, OMAPFB_HEIGHT, OMAPFB_WIDTH * sizeof(uint16_t), shot.rgb.data());
      if (!HP_PNG_bWriteRGB(path, shot.rgb.data(), OMAPFB_WIDTH, OMAPFB_HEIGHT)) return false;
      if (stat(path.c_str(), &shot.st) != 0) shot.st = {};  // rewritten next time
      at = shots.insert(shots.end(), std::move(shot));
    }
    at->taken = std::chrono::steady_clock::now();
    s->width = OMAPFB_WIDTH, s->height = OMAPFB_HEIGHT;
    s->rgb.resize(at->rgb.size());
    memcpy(s->rgb.data(), at->rgb.data(), s->rgb.size());
    return true;
  }

 private:
  struct Shot {
    std::string path;
    std::vector<uint16_t> page;
    std::vector<unsigned char> rgb;
    struct stat st;
    std::chrono::steady_clock::time_point taken;
  };
  static std::mutex& Lock()
  {
    static std::mutex lock;
    return lock;
  }
  static std::vector<Shot>& Shots()  // the latest last
  {
    static std::vector<Shot> shots;
    return shots;
  }
  static bool SameFile(const struct stat& a, const struct stat& b)
  {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
  }
};

// A screenshot of the unit running on root, read in-process as korvel-hostctl screenshot reads
// it (the tool has tests of its own), so that a test polling the screen starts no process: the
// shown page with the same RGB as the tool's PNG holds, also saved as that PNG as name in the
// root, where a failure's message and KeepForReader find it; taken at least 50 ms after the last
// of that name. False, *s untouched, when no unit runs there, no page is shown or the file cannot
// be written.
inline bool TakeScreenshot(const std::string& root, const std::string& name, UnitScreen* s)
{
  static thread_local std::vector<uint16_t> page;  // kept: its buffer is reused by the next read
  ShotFiles::Pace(root + "/" + name);
  return HP_SCREENSHOT_bUnitRuns(root + "/tmp/korvel-status", root + "/usr/korvel") &&
         HP_SCREENSHOT_eReadShownPage(root + "/dev/fb0", &page) == HP_SCREENSHOT_TAKEN &&
         ShotFiles::Take(root + "/" + name, page, s);
}
inline bool TakeScreenshot(const UnitKeys& unit, const std::string& name, UnitScreen* s)
{
  return TakeScreenshot(unit.root, name, s);
}

// The most common colour of a block, corners included: a pane's background under its overlay.
inline std::array<unsigned char, 3> Dominant(const UnitScreen& s, int x0, int y0, int x1, int y1)
{
  std::map<std::array<unsigned char, 3>, int> n;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const unsigned char* p = s.at(x, y);
      n[{p[0], p[1], p[2]}]++;
    }
  return std::max_element(n.begin(), n.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The full-screen chart pane shows its upper-right note ("No Chart", "Loading"): the note's dark
// box reaches the right edge of the pane's top rows, right of its text.
inline bool ChartNoteShown(const UnitScreen& s)
{
  static const unsigned char box[3] = {57, 65, 66};
  return s.width == 800 && s.Same(798, 5, box);
}

// The full-screen chart pane shows the factory base map at the simulator's start the seed gives:
// the lake's deepest blue just beside the boat's mark (at the scales about the start view's), land
// in the pane's upper-right corner where a note ("No Chart", "Loading") would stand.
inline bool BaseMapUnderTheBoat(const UnitScreen& s)
{
  static const unsigned char land[3] = {222, 211, 173}, deep[3] = {99, 154, 198};
  return s.width == 800 && s.height == 480 && s.Same(798, 5, land) && s.Same(370, 250, deep) && s.Same(425, 225, deep);
}

// Screenshots until one satisfies `want` (it is left in *s), for at most `seconds` of wall time.
inline bool TakeScreenshotUntil(const UnitKeys& unit, const std::string& name, UnitScreen* s, int seconds,
                                const std::function<bool(const UnitScreen&)>& want)
{
  return Within(seconds, [&] { return TakeScreenshot(unit, name, s) && s->width == 800 && want(*s); });
}

// Screenshots (as `name`, so at least 50 ms apart) until two in a row are alike as `same`
// compares them: the screen holds still, what the keys before drew is in it, so that a change
// after the next key is that key's. The second is left in *s; at most `seconds` of wall time.
inline bool TakeStillScreenshot(const UnitKeys& unit, const std::string& name, UnitScreen* s,
                                const std::function<bool(const UnitScreen&, const UnitScreen&)>& same, int seconds = 30)
{
  UnitScreen last;
  return Within(seconds, [&] {
    if (!TakeScreenshot(unit, name, s)) return false;
    if (same(*s, last)) return true;
    last.CopyFrom(*s);
    return false;
  });
}

// A screen box, top row 0, edges inclusive.
struct ScreenBox {
  int x0, y0, x1, y1;
};

inline bool InBoxes(const std::vector<ScreenBox>& boxes, int x, int y)
{
  for (const ScreenBox& b : boxes)
    if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
  return false;
}

// The runs of row y from x0 to x1 (inclusive) that no box of the mask covers, left to right.
inline void UnmaskedRuns(const std::vector<ScreenBox>& mask, int y, int x0, int x1, std::vector<std::pair<int, int>>* runs)
{
  std::vector<std::pair<int, int>> covered;
  for (const ScreenBox& b : mask)
    if (b.x0 <= b.x1 && y >= b.y0 && y <= b.y1 && b.x1 >= x0 && b.x0 <= x1) covered.push_back({std::max(b.x0, x0), std::min(b.x1, x1)});
  std::sort(covered.begin(), covered.end());
  runs->clear();
  int x = x0;
  for (const auto& c : covered) {
    if (c.first > x) runs->push_back({x, c.first - 1});
    x = std::max(x, c.second + 1);
  }
  if (x <= x1) runs->push_back({x, x1});
}

// Two screens of one size alike outside the mask in rows y0 to y1 and columns x0 to x1 (all
// inclusive, within the screens).
inline bool SameInside(const UnitScreen& a, const UnitScreen& b, const std::vector<ScreenBox>& mask, int x0, int y0,
                       int x1, int y1)
{
  std::vector<std::pair<int, int>> runs;
  for (int y = y0; y <= y1; y++) {
    UnmaskedRuns(mask, y, x0, x1, &runs);
    for (const auto& r : runs)
      if (!SameRun(a, b, y, r.first, r.second)) return false;
  }
  return true;
}

inline bool SameOutside(const UnitScreen& a, const UnitScreen& b, const std::vector<ScreenBox>& mask)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  return SameInside(a, b, mask, 0, 0, a.width - 1, a.height - 1);
}

// The masked boxes painted grey, so that a reader of a reference sees what is not compared.
inline void GreyOut(UnitScreen* s, const std::vector<ScreenBox>& mask)
{
  for (int y = 0; y < s->height; y++)
    for (int x = 0; x < s->width; x++)
      if (InBoxes(mask, x, y)) {
        unsigned char* p = &s->rgb[3 * ((size_t)y * s->width + x)];
        p[0] = p[1] = p[2] = 128;
      }
}

// Screenshots (as `name` in the unit's root) until one equals the reviewed picture `golden`
// inside the box `compared` and outside the mask, for at most `seconds`; "" when one did, else
// what failed. With ORNAX_UPDATE_GOLDEN=1 the screenshot becomes the new reference once two in a
// row agree (and `keep` accepts it, when given: a bar that takes turns with another text), painted
// grey outside the box and in the mask so that a reader sees what is not compared.
inline std::string MatchGolden(const std::string& root, const std::string& golden, const std::string& name,
                               const ScreenBox& compared, const std::vector<ScreenBox>& mask, int seconds = 60,
                               const std::function<bool(const UnitScreen&)>& keep = {})
{
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  const bool updating = update && update[0] == '1';
  const auto inside = [&](int x, int y) {
    return x >= compared.x0 && x <= compared.x1 && y >= compared.y0 && y <= compared.y1 && !InBoxes(mask, x, y);
  };
  UnitScreen want, shot, before;
  if (!updating && !ReadPng(golden, &want)) return "cannot read " + golden;
  const bool same = Within(seconds, [&] {
    before.CopyFrom(shot);
    if (!TakeScreenshot(root, name, &shot)) return false;
    if (updating && keep && !keep(shot)) return false;
    const UnitScreen& b = updating ? before : want;
    if (shot.width != b.width || shot.height != b.height || shot.width == 0) return false;
    return SameInside(shot, b, mask, std::max(compared.x0, 0), std::max(compared.y0, 0),
                      std::min(compared.x1, shot.width - 1), std::min(compared.y1, shot.height - 1));
  });
  if (!same)
    return "the screen never matched " + golden + " (" + Differences(shot, updating ? before : want, inside) +
           "); last in " + root + "/" + name;
  if (updating) {
    for (int y = 0; y < shot.height; y++)
      for (int x = 0; x < shot.width; x++)
        if (!inside(x, y)) {
          unsigned char* p = &shot.rgb[3 * ((size_t)y * shot.width + x)];
          p[0] = p[1] = p[2] = 128;
        }
    if (!WritePng(golden, shot)) return "cannot write " + golden;
  }
  return "";
}

inline std::string MatchGolden(const UnitKeys& unit, const std::string& golden, const std::string& name,
                               const ScreenBox& compared, const std::vector<ScreenBox>& mask, int seconds = 60,
                               const std::function<bool(const UnitScreen&)>& keep = {})
{
  return MatchGolden(unit.root, golden, name, compared, mask, seconds, keep);
}

// The same over the whole screen outside the mask.
inline std::string MatchGolden(const std::string& root, const std::string& golden, const std::string& name,
                               const std::vector<ScreenBox>& mask, int seconds = 60)
{
  return MatchGolden(root, golden, name, ScreenBox{0, 0, 1 << 20, 1 << 20}, mask, seconds);
}

inline std::string MatchGolden(const UnitKeys& unit, const std::string& golden, const std::string& name,
                               const std::vector<ScreenBox>& mask, int seconds = 60)
{
  return MatchGolden(unit.root, golden, name, mask, seconds);
}

// One line of the buzzer journal (ROOT/dev/buzzer0): a tone of hz from ms on, or silence (hz 0).
struct BuzzerLine {
  long long ms;
  unsigned hz;
};

inline std::vector<BuzzerLine> ReadBuzzer(const UnitKeys& unit)
{
  std::istringstream journal(ReadAll(unit.root + "/dev/buzzer0"));
  std::vector<BuzzerLine> lines;
  BuzzerLine t;
  while (journal >> t.ms >> t.hz) lines.push_back(t);
  return lines;
}

}  // namespace unit_run
