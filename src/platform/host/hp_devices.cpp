// Host stand-ins of the small devices: value files are regular files under the host root,
// the pulse counter is a 4-byte file plus an optional virtual pulse generator, and the
// buzzer is a journal of "ms Hz" lines.
#include "hp_devices.h"
#include "hp_path.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <string>

static long long s_llNowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

static int s_nOpenMapped(const char* boardPath, int flags) {
  if (!boardPath) return -1;
  std::string real = HP_Path(boardPath);
  if ((flags & O_ACCMODE) != O_RDONLY && !HP_bMayWrite(real.c_str())) return -1;
  return open(real.c_str(), flags | O_CLOEXEC);
}

// A regular file keeps its value at offset 0 however often it is read.
static ssize_t s_readValue(int fd, char* buf, size_t max) {
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return pread(fd, buf, max, 0);
  return read(fd, buf, max);
}

int HP_DEV_nReadValueFile(const char* boardPath, char* buf, size_t max) {
  int fd = s_nOpenMapped(boardPath, O_RDONLY);
  if (fd < 0) return -1;
  ssize_t n = s_readValue(fd, buf, max);
  close(fd);
  return n < 0 ? -1 : (int)n;
}

bool HP_DEV_bWriteValueFile(const char* boardPath, const char* text, size_t len) {
  // O_TRUNC: a file, unlike a sysfs attribute, would keep "250" under a shorter "25".
  int fd = s_nOpenMapped(boardPath, O_WRONLY | O_TRUNC);
  if (fd < 0) return false;
  ssize_t n = write(fd, text, len);
  close(fd);
  return n == (ssize_t)len;
}

// Virtual pulse generator: while "<counter>.hz" holds a rate, that many pulses a second are
// added to the counter file's count.
static std::mutex s_pulseLock;
static int s_nPulseFd = -1;
static std::string s_pulseHzPath;
static long long s_llPulseLastMs;
static double s_dVirtualPulses;

int HP_DEV_nOpenPulseCounter(const char* boardPath) {
  int fd = s_nOpenMapped(boardPath, O_RDONLY);
  if (fd < 0) return -1;
  std::lock_guard<std::mutex> lock(s_pulseLock);
  s_nPulseFd = fd;
  s_pulseHzPath = std::string(boardPath) + ".hz";
  s_llPulseLastMs = s_llNowMs();
  s_dVirtualPulses = 0.0;
  return fd;
}

static double s_dGeneratorHz(void) {
  char text[32] = {0};
  int n = HP_DEV_nReadValueFile(s_pulseHzPath.c_str(), text, sizeof text - 1);
  if (n <= 0) return 0.0;
  double hz = strtod(text, nullptr);
  return hz > 0.0 ? hz : 0.0;
}

static uint32_t s_u32VirtualPulses(int fd) {
  std::lock_guard<std::mutex> lock(s_pulseLock);
  if (fd != s_nPulseFd) return 0;
  long long now = s_llNowMs();
  s_dVirtualPulses += s_dGeneratorHz() * (double)(now - s_llPulseLastMs) / 1000.0;
  s_llPulseLastMs = now;
  return (uint32_t)(unsigned long long)s_dVirtualPulses;
}

bool HP_DEV_bReadPulseCount(int fd, uint32_t* pCount) {
  unsigned char b[4];
  if (fd < 0 || s_readValue(fd, (char*)b, 4) != 4) return false;
  uint32_t count = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
  *pCount = count + s_u32VirtualPulses(fd);
  return true;
}

int HP_DEV_nOpenBuzzer(const char* boardPath) {
  // No O_CREAT: a missing journal stands for a missing device, and tones are silent.
  return s_nOpenMapped(boardPath, O_WRONLY | O_APPEND);
}

bool HP_DEV_bWriteBuzzer(int fd, uint32_t hz) {
  if (fd < 0) return false;
  return dprintf(fd, "%lld %u\n", s_llNowMs(), (unsigned)hz) > 0;
}

void HP_DEV_vCloseBuzzer(int fd) {
  if (fd < 0) return;
  dprintf(fd, "%lld 0\n", s_llNowMs());
  close(fd);
}

static void s_vCreateFile(const std::string& root, const char* rel, const void* data, size_t size) {
  std::string path = root + rel;
  HP_MakeDirsUnder(root, path.substr(0, path.rfind('/')));
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;  // already there: what a test or a person left stays
  if (size && write(fd, data, size) != (ssize_t)size) {
    // a short default file reads as a missing value, which every reader handles
  }
  close(fd);
}

void HP_DEV_vRecordPowerEnd(bool bPowerOff) {
  std::string path = HP_Path("/dev/power");
  if (!HP_bMayWrite(path.c_str())) return;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const char* text = bPowerOff ? "off\n" : "reset\n";
  if (write(fd, text, strlen(text)) != (ssize_t)strlen(text)) {
    // a short record reads as neither: the runner treats the end as a reset
  }
  close(fd);
}

void HP_DEVICES_vCreateDefaults(const char* root) {
  if (!root || !*root) return;
  std::string r = root;
  const unsigned char zeroCount[4] = {0, 0, 0, 0};
  s_vCreateFile(r, "/dev/paddlewheel", zeroCount, 4);
  s_vCreateFile(r, "/dev/buzzer0", nullptr, 0);
  s_vCreateFile(r, "/sys/class/backlight/pwm-backlight/brightness", nullptr, 0);
  s_vCreateFile(r, "/sys/class/pwm/ehrpwm.2:0/run", nullptr, 0);
  s_vCreateFile(r, "/sys/module/board_am335x_sabrell/parameters/system_id", "0", 1);
}
