// Host stand-in of the sonar coprocessor: the firmware image lands in the file ROOT/dev/sonar1,
// and the data device is an in-process signal processor that keeps the last transmit order
// and answers each read with the return block of its next sequence, made from the scene text
// of ROOT/dev/sonar2 (read again whenever the file changes). The analogue inputs are value
// files of two little-endian bytes.
#include "hp_sonar.h"
#include "hp_path.h"

#include <fcntl.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

// Byte image of a transmit order and of a return block, as the application lays them out.
static const size_t ORDER_BYTES = 142;
static const size_t SEQUENCE_BYTES = 34;
static const size_t MAX_SEQUENCES = 4;
static const size_t BLOCK_HEADER_BYTES = 4;
static const size_t OFS_TX_FREQ = 1, OFS_TX_CYCLES = 5, OFS_SAMPLE_RATE = 22, OFS_SAMPLES = 23, OFS_NOISE = 27,
                    OFS_TX_FAIL = 33, OFS_COUNT = 140;
static const double SAMPLE_PERIOD_US = 26.0;
static const double DEFAULT_SOUND_SPEED_MPS = 1500.0;
static const long MIN_PING_SLEEP_US = 10000;
static const unsigned long RINGDOWN_SAMPLES = 64, MIN_RISE_SAMPLES = 2, MAX_RISE_SAMPLES = 12, MIN_CORE_SAMPLES = 4;
static const unsigned WIDE_BEAM_BELOW_KHZ = 150;

// Background of the water column (reverberation fading with range, then the receiver's own
// noise) as a receiver of each frequency band sees it, at the ranges of BACKGROUND_RANGES_M;
// in between it goes linearly with the logarithm of the range, nearer and farther it stays.
// Beyond a few metres each row lies a little above what the unit's time-varied gain takes off at
// that range, so a gained picture shows an even, faint water column whatever the range; nearer
// the surface it rises no higher than the gain takes off, as a calm surface layer leaves nothing.
static const int BACKGROUND_POINTS = 16;
static const double BACKGROUND_RANGES_M[BACKGROUND_POINTS] = {1.25, 2, 3, 5, 7, 10, 15, 20,
                                                              30, 50, 80, 120, 200, 350, 600, 1000};
typedef struct {
  unsigned belowKHz;  // the band's upper end
  unsigned char level[BACKGROUND_POINTS];
} BACKGROUND_ROW;
static const BACKGROUND_ROW s_background[] = {
    {60, {83, 75, 67, 62, 55, 51, 48, 46, 42, 39, 38, 36, 34, 32, 31, 30}},           // 50 kHz
    // 83 and 200 kHz: from 3 to 5 m on about ten levels above the gain, so that once the unit's
    // ping averaging has settled the gained column is a faint, even speckle about the detection's
    // floor: not an empty one under which only a shallow bottom stands (its threshold then rises
    // by the bottom's own excess and cuts its echo shorter than a bottom must last), nor one
    // that rises with range over the threshold's ramp from the surface and is taken for a bottom.
    {150, {171, 156, 146, 133, 115, 104, 94, 87, 77, 66, 57, 48, 41, 34, 28, 26}},    // 83 kHz
    {300, {73, 72, 66, 51, 42, 38, 35, 32, 28, 25, 23, 22, 20, 18, 16, 15}},          // 200 kHz
    {0xFFFF, {120, 101, 85, 72, 61, 48, 33, 26, 18, 15, 15, 15, 15, 15, 15, 15}},     // imaging
};
// Shape of a bottom echo in receiver levels (about 2.8 a decibel): the core falls by CORE_FALL,
// the tail starts TAIL_DROP below the peak and falls by TAIL_FALL more; the second return is
// SECOND_RETURN_DROP weaker. Noise and echoes fluctuate by up to NOISE_SPREAD and ECHO_SPREAD.
static const int CORE_FALL = 15, TAIL_DROP = 70, TAIL_FALL = 50, SECOND_RETURN_DROP = 50;
static const int NOISE_SPREAD = 6, ECHO_SPREAD = 4;
static const char DATA_DEVICE[] = "/dev/sonar2";

namespace {

struct Scene {
  int transducer = 1;    // 0: nothing connected, only receiver noise comes back
  double depthM = 10.0;  // bottom echo depth
  int noise = 20;        // receiver noise level
  int bottom = 180;      // bottom echo strength
  int ringdown = 200;    // transducer ring-down just after the transmit pulse
  int txFail = 0;        // not 0: every echo reports a failed transmit
  long truncate = -1;    // at least 0: no block is longer than this many bytes
};

struct Device {
  std::string path;
  struct timespec mtime = {0, 0};
  off_t size = -1;
  ino_t inode = 0;
  Scene scene;
  unsigned char order[ORDER_BYTES] = {};
  bool bHaveOrder = false;
  unsigned next = 0;
  unsigned seed = 1;
};

}  // namespace

static std::mutex s_lock;
static std::map<int, Device> s_devices;

static unsigned s_u16(const unsigned char* p) { return (unsigned)p[0] | (unsigned)p[1] << 8; }

static unsigned long s_u32(const unsigned char* p)
{
  return (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16 | (unsigned long)p[3] << 24;
}

static int s_clampByte(long v) { return v < 0 ? 0 : v > 255 ? 255 : (int)v; }

// One "key=value" word of the scene; unknown keys and unreadable values are ignored.
static void s_applyWord(Scene& s, const char* word)
{
  const char* eq = strchr(word, '=');
  if (!eq || eq[1] == 0) return;
  std::string key(word, (size_t)(eq - word));
  char* end = nullptr;
  double v = strtod(eq + 1, &end);
  if (end == eq + 1 || v != v) return;
  if (v > 1e9) v = 1e9;
  if (v < -1e9) v = -1e9;
  if (key == "transducer") s.transducer = (int)v;
  else if (key == "depth_m") s.depthM = v < 0 ? 0 : v;
  else if (key == "noise") s.noise = s_clampByte((long)v);
  else if (key == "bottom") s.bottom = s_clampByte((long)v);
  else if (key == "ringdown") s.ringdown = s_clampByte((long)v);
  else if (key == "txfail") s.txFail = (int)v;
  else if (key == "truncate") s.truncate = (long)v;
}

static Scene s_parseScene(const std::string& text)
{
  Scene s;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of(" \t\r\n", i);
    if (j == std::string::npos) j = text.size();
    if (j > i) s_applyWord(s, text.substr(i, j - i).c_str());
    i = j + 1;
  }
  return s;
}

// Reads the scene again when the file changed (also when it was replaced by a rename).
static void s_refreshScene(Device& d)
{
  struct stat st;
  if (stat(d.path.c_str(), &st) != 0) return;  // gone: keep the last scene
  if (st.st_mtim.tv_sec == d.mtime.tv_sec && st.st_mtim.tv_nsec == d.mtime.tv_nsec && st.st_size == d.size &&
      st.st_ino == d.inode)
    return;
  d.mtime = st.st_mtim;
  d.size = st.st_size;
  d.inode = st.st_ino;
  std::string text;
  int fd = open(d.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char buf[512];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0 && text.size() < 4096) text.append(buf, (size_t)n);
  close(fd);
  d.scene = s_parseScene(text);
}

static int s_random(Device& d, int spread)
{
  d.seed = d.seed * 1103515245u + 12345u;
  return (int)((d.seed >> 16) % (unsigned)(2 * spread + 1)) - spread;
}

static int s_nextNoise(Device& d, int level) { return s_clampByte(level + s_random(d, 2)); }

// What one sequence asks for, and what its frequency makes of the water: the receive window,
// the pulse that sets an echo's rise, the beam that sets how long the bottom echo lasts, and
// the background. Levels are the receiver's (about 2.8 a decibel).
typedef struct {
  unsigned long samples, noiseSamples;
  double periodUs;
  unsigned long pulseSamples;
  unsigned long coreDivisor;      // the bottom echo's core lasts its start index over this
  double soundMps;                // the unit's speed of sound at this ping
  const unsigned char* background;  // the band's row of s_background
} WINDOW;

static std::atomic<unsigned (*)(void)> s_pfnSpeedMps{nullptr};

void HP_SONAR_vRegisterSpeedOfSound(unsigned (*pfnSpeedMps)(void)) { s_pfnSpeedMps = pfnSpeedMps; }

static double s_soundMps(void)
{
  unsigned (*f)(void) = s_pfnSpeedMps;
  const unsigned v = f ? f() : 0;
  return v ? (double)v : DEFAULT_SOUND_SPEED_MPS;
}

static WINDOW s_window(const unsigned char* seq)
{
  WINDOW w;
  w.soundMps = s_soundMps();
  w.samples = s_u32(seq + OFS_SAMPLES);
  w.noiseSamples = s_u16(seq + OFS_NOISE);
  w.periodUs = seq[OFS_SAMPLE_RATE] ? (double)seq[OFS_SAMPLE_RATE] : SAMPLE_PERIOD_US;
  const unsigned kHz = s_u16(seq + OFS_TX_FREQ), cycles = s_u16(seq + OFS_TX_CYCLES);
  const double pulseUs = kHz ? cycles * 1000.0 / kHz : 0;
  w.pulseSamples = (unsigned long)(pulseUs / w.periodUs);
  if (w.pulseSamples < MIN_RISE_SAMPLES) w.pulseSamples = MIN_RISE_SAMPLES;
  if (w.pulseSamples > MAX_RISE_SAMPLES) w.pulseSamples = MAX_RISE_SAMPLES;
  // A low frequency's wide beam takes in more water and meets the bottom over a larger ring: its
  // bottom lasts a fifth of its range, as long as a bottom of 3 to 8 m must last to count as one.
  const bool wide = kHz != 0 && kHz < WIDE_BEAM_BELOW_KHZ;
  w.coreDivisor = wide ? 5 : 12;
  const BACKGROUND_ROW* row = s_background;
  while (kHz >= row->belowKHz) ++row;  // the last row takes every frequency
  w.background = row->level;
  return w;
}

// The background level at a range of r metres.
static double s_backgroundAt(const WINDOW& w, double rM)
{
  if (rM <= BACKGROUND_RANGES_M[0]) return w.background[0];
  for (int k = 1; k < BACKGROUND_POINTS; ++k) {
    if (rM > BACKGROUND_RANGES_M[k]) continue;
    const double lo = log10(BACKGROUND_RANGES_M[k - 1]), hi = log10(BACKGROUND_RANGES_M[k]);
    const double f = (log10(rM) - lo) / (hi - lo);
    return w.background[k - 1] + f * (w.background[k] - w.background[k - 1]);
  }
  return w.background[BACKGROUND_POINTS - 1];
}

// Levels lost between 10 m and a range of r metres (negative nearer than 10 m): a bottom that
// fills the beam fades with range as the reverberation of the water does.
static double s_loss(const WINDOW& w, double rM) { return s_backgroundAt(w, 10) - s_backgroundAt(w, rM); }

static double s_rangeM(const WINDOW& w, unsigned long i) { return i * w.periodUs * w.soundMps / 2e6; }

// Level of one bottom echo j samples after its start (below 0 when none): a rise over the
// pulse, a strong core from the hard surface, then the weaker tail of the sediment behind it.
static int s_echoLevel(long j, int peak, unsigned long rise, unsigned long core)
{
  const long tail = 3 * (long)core;
  if (j < 0) return -1;
  if (j < (long)rise) return (int)(peak * (j + 1) / (long)rise);
  j -= (long)rise;
  if (j < (long)core) return peak - (int)(CORE_FALL * j / (long)core);
  j -= (long)core;
  if (j < tail) return peak - TAIL_DROP - (int)(TAIL_FALL * j / tail);
  return -1;
}

// The bottom of one ping: where its echo starts, how long its core lasts, and the peaks of the
// echo and of its second return by way of the surface at twice the depth.
typedef struct {
  unsigned long index, core;
  int peak, secondPeak;
} BOTTOM;

// 'bottom' of the scene is the peak of a bottom at 10 m.
static BOTTOM s_bottom(const Scene& s, const WINDOW& w)
{
  BOTTOM b;
  b.index = (unsigned long)(s.depthM * 2e6 / w.soundMps / w.periodUs);
  const unsigned long spread = b.index / w.coreDivisor;
  b.core = spread < MIN_CORE_SAMPLES ? MIN_CORE_SAMPLES : spread;
  b.peak = s_clampByte((long)(s.bottom - s_loss(w, s.depthM)));
  b.secondPeak = s_clampByte((long)(s.bottom - s_loss(w, 2 * s.depthM))) - SECOND_RETURN_DROP;
  return b;
}

// The sample at index i of a ping: the transducer's ring-down, the background (at least the
// scene's receiver noise), the bottom echo and its second return.
static int s_sample(Device& d, unsigned long i, const BOTTOM& b, const WINDOW& w)
{
  const Scene& s = d.scene;
  if (s.transducer == 0) return s_nextNoise(d, s.noise);
  const double background = s_backgroundAt(w, s_rangeM(w, i));
  int level = (background > s.noise ? (int)background : s.noise) + s_random(d, NOISE_SPREAD);
  if (i < RINGDOWN_SAMPLES) {
    const int ring = (int)(s.ringdown - (long)(s.ringdown - s.noise) * (long)i / RINGDOWN_SAMPLES);
    if (ring > level) level = ring;
  }
  const int first = s_echoLevel((long)i - (long)b.index, b.peak, w.pulseSamples, b.core);
  const int second = s_echoLevel((long)i - 2 * (long)b.index, b.secondPeak, w.pulseSamples, 2 * b.core);
  const int echo = first > second ? first : second;
  if (echo > level) level = echo + s_random(d, ECHO_SPREAD);
  return s_clampByte(level);
}

// Fills at most size bytes with the next block; its length, and the samples it carried.
static size_t s_makeBlock(Device& d, unsigned char* out, size_t size, unsigned long* pSamples)
{
  unsigned n = d.order[OFS_COUNT];
  if (n > MAX_SEQUENCES) n = MAX_SEQUENCES;
  const unsigned char* seq = d.order + SEQUENCE_BYTES * (d.next++ % n);
  const WINDOW w = s_window(seq);
  size_t full = BLOCK_HEADER_BYTES + SEQUENCE_BYTES + w.noiseSamples + w.samples;
  if (d.scene.truncate >= 0 && (size_t)d.scene.truncate < full) full = (size_t)d.scene.truncate;
  size_t len = full < size ? full : size;
  unsigned char head[BLOCK_HEADER_BYTES + SEQUENCE_BYTES] = {};
  memcpy(head + BLOCK_HEADER_BYTES, seq, SEQUENCE_BYTES);
  head[BLOCK_HEADER_BYTES + OFS_TX_FAIL] = d.scene.txFail ? 1 : 0;
  const BOTTOM bottom = s_bottom(d.scene, w);
  for (size_t i = 0; i < len; ++i) {
    if (i < sizeof head) out[i] = head[i];
    else if (i < sizeof head + w.noiseSamples) out[i] = (unsigned char)s_nextNoise(d, d.scene.noise);
    else out[i] = (unsigned char)s_sample(d, i - sizeof head - w.noiseSamples, bottom, w);
  }
  size_t before = sizeof head + w.noiseSamples;
  *pSamples = len > before ? len - before : 0;  // the samples this block carries
  return len;
}

int HP_SONAR_nOpen(const char* boardPath)
{
  HP_vInit();
  if (!boardPath) return -1;
  std::string real = HP_Path(boardPath);
  if (strcmp(boardPath, DATA_DEVICE) != 0) {
    if (!HP_bMayWrite(real.c_str())) return -1;
    struct stat st;
    if (stat(real.c_str(), &st) != 0) return -1;  // a device node is never created by opening it
    return open(real.c_str(), O_RDWR | O_TRUNC | O_CLOEXEC);
  }
  int fd = open(real.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::lock_guard<std::mutex> g(s_lock);
  Device& d = s_devices[fd];
  d = Device();
  d.path = real;
  s_refreshScene(d);
  return fd;
}

ssize_t HP_SONAR_nWrite(int fd, const void* data, size_t size)
{
  {
    std::lock_guard<std::mutex> g(s_lock);
    auto it = s_devices.find(fd);
    if (it != s_devices.end()) {
      Device& d = it->second;
      memset(d.order, 0, ORDER_BYTES);
      memcpy(d.order, data, size < ORDER_BYTES ? size : ORDER_BYTES);
      d.bHaveOrder = true;
      d.next = 0;
      return (ssize_t)size;
    }
  }
  return write(fd, data, size);
}

ssize_t HP_SONAR_nRead(int fd, void* data, size_t size)
{
  unsigned long samples = 0;
  size_t len;
  {
    std::lock_guard<std::mutex> g(s_lock);
    auto it = s_devices.find(fd);
    if (it == s_devices.end()) return read(fd, data, size);
    Device& d = it->second;
    s_refreshScene(d);
    if (!d.bHaveOrder || d.order[OFS_COUNT] == 0) return 0;
    len = s_makeBlock(d, (unsigned char*)data, size, &samples);
  }
  // A ping takes as long as its samples last, as on the board.
  long us = (long)(samples * SAMPLE_PERIOD_US);
  usleep((useconds_t)(us < MIN_PING_SLEEP_US ? MIN_PING_SLEEP_US : us));
  return (ssize_t)len;
}

void HP_SONAR_vClose(int fd)
{
  {
    std::lock_guard<std::mutex> g(s_lock);
    s_devices.erase(fd);
  }
  if (fd >= 0) close(fd);
}

int HP_SONAR_nOpenAdc(const char* boardPath)
{
  HP_vInit();
  if (!boardPath) return -1;
  return open(HP_Path(boardPath).c_str(), O_RDONLY | O_CLOEXEC);
}

ssize_t HP_SONAR_nReadAdc(int fd, void* data, size_t size)
{
  // The file keeps its one reading at offset 0, however often it is read.
  return pread(fd, data, size, 0);
}
