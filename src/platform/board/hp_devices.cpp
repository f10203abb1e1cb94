// Board backend of the small devices: the kernel drivers' files, used as they are.
#include "hp_devices.h"

#include <fcntl.h>
#include <unistd.h>

int HP_DEV_nReadValueFile(const char* boardPath, char* buf, size_t max) {
  int fd = open(boardPath, O_RDONLY);
  if (fd < 0) return -1;
  ssize_t n = read(fd, buf, max);
  close(fd);
  return n < 0 ? -1 : (int)n;
}

bool HP_DEV_bWriteValueFile(const char* boardPath, const char* text, size_t len) {
  int fd = open(boardPath, O_WRONLY | O_TRUNC);
  if (fd < 0) return false;
  ssize_t n = write(fd, text, len);
  close(fd);
  return n == (ssize_t)len;
}

int HP_DEV_nOpenPulseCounter(const char* boardPath) { return open(boardPath, O_RDONLY); }

bool HP_DEV_bReadPulseCount(int fd, uint32_t* pCount) {
  unsigned char b[4];
  if (fd < 0 || read(fd, b, 4) != 4) return false;
  *pCount = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
  return true;
}

int HP_DEV_nOpenBuzzer(const char* boardPath) { return open(boardPath, O_WRONLY); }

bool HP_DEV_bWriteBuzzer(int fd, uint32_t hz) {
  unsigned char b[4] = {(unsigned char)hz, (unsigned char)(hz >> 8), (unsigned char)(hz >> 16),
                        (unsigned char)(hz >> 24)};
  return fd >= 0 && write(fd, b, 4) == 4;
}

void HP_DEV_vCloseBuzzer(int fd) {
  if (fd >= 0) close(fd);
}

void HP_DEV_vRecordPowerEnd(bool) {}

void HP_DEVICES_vCreateDefaults(const char*) {}
