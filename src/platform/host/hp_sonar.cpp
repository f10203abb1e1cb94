// Host stand-in of the sonar coprocessor: the firmware image lands in the file ROOT/dev/sonar1,
// and the data device is an in-process signal processor that keeps the last transmit order
// and answers each read with the return block of its next sequence, made from the scene text
// of ROOT/dev/sonar2 (read again whenever the file changes). The analogue inputs are value
// files of two little-endian bytes.
#include "hp_sonar.h"
#include "hp_path.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>

// Byte image of a transmit order and of a return block, as the application lays them out.
static const size_t ORDER_BYTES = 142;
static const size_t SEQUENCE_BYTES = 34;
static const size_t MAX_SEQUENCES = 4;
static const size_t BLOCK_HEADER_BYTES = 4;
static const size_t OFS_SAMPLES = 23, OFS_NOISE = 27, OFS_TX_FAIL = 33, OFS_COUNT = 140;
static const double SAMPLE_PERIOD_US = 26.0;
static const double SOUND_SPEED_MPS = 1500.0;
static const long MIN_PING_SLEEP_US = 10000;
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

static int s_nextNoise(Device& d, int level)
{
  d.seed = d.seed * 1103515245u + 12345u;
  return s_clampByte(level + (int)((d.seed >> 16) % 5) - 2);
}

// The sample at index i of a ping: ring-down, then noise, with the bottom echo at its depth.
static int s_sample(Device& d, unsigned long i, unsigned long bottomIndex, unsigned long bottomWidth)
{
  const Scene& s = d.scene;
  if (s.transducer == 0) return s_nextNoise(d, s.noise);
  if (i < 64) return s_clampByte(s.ringdown - (long)(s.ringdown - s.noise) * (long)i / 64);
  if (i >= bottomIndex && i < bottomIndex + bottomWidth) return s_nextNoise(d, s.bottom);
  return s_nextNoise(d, s.noise);
}

// Fills at most size bytes with the next block; its length, and the samples it carried.
static size_t s_makeBlock(Device& d, unsigned char* out, size_t size, unsigned long* pSamples)
{
  unsigned n = d.order[OFS_COUNT];
  if (n > MAX_SEQUENCES) n = MAX_SEQUENCES;
  const unsigned char* seq = d.order + SEQUENCE_BYTES * (d.next++ % n);
  unsigned long noise = s_u16(seq + OFS_NOISE), samples = s_u32(seq + OFS_SAMPLES);
  size_t full = BLOCK_HEADER_BYTES + SEQUENCE_BYTES + noise + samples;
  if (d.scene.truncate >= 0 && (size_t)d.scene.truncate < full) full = (size_t)d.scene.truncate;
  size_t len = full < size ? full : size;
  unsigned char head[BLOCK_HEADER_BYTES + SEQUENCE_BYTES] = {};
  memcpy(head + BLOCK_HEADER_BYTES, seq, SEQUENCE_BYTES);
  head[BLOCK_HEADER_BYTES + OFS_TX_FAIL] = d.scene.txFail ? 1 : 0;
  unsigned long bottomIndex = (unsigned long)(d.scene.depthM * 2e6 / SOUND_SPEED_MPS / SAMPLE_PERIOD_US);
  unsigned long bottomWidth = bottomIndex / 20 < 4 ? 4 : bottomIndex / 20;
  for (size_t i = 0; i < len; ++i) {
    if (i < sizeof head) out[i] = head[i];
    else if (i < sizeof head + noise) out[i] = (unsigned char)s_nextNoise(d, d.scene.noise);
    else out[i] = (unsigned char)s_sample(d, i - sizeof head - noise, bottomIndex, bottomWidth);
  }
  size_t before = sizeof head + noise;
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
