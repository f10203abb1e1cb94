// Board backend of the sonar seam: the coprocessor's and the analogue inputs' drivers.
#include "hp_sonar.h"

#include <fcntl.h>
#include <unistd.h>

int HP_SONAR_nOpen(const char* boardPath) { return open(boardPath, O_RDWR); }

ssize_t HP_SONAR_nWrite(int fd, const void* data, size_t size) { return write(fd, data, size); }

ssize_t HP_SONAR_nRead(int fd, void* data, size_t size) { return read(fd, data, size); }

void HP_SONAR_vClose(int fd) { close(fd); }

void HP_SONAR_vRegisterSpeedOfSound(unsigned (*)(void)) {}

int HP_SONAR_nOpenAdc(const char* boardPath) { return open(boardPath, O_RDONLY); }

ssize_t HP_SONAR_nReadAdc(int fd, void* data, size_t size) { return read(fd, data, size); }
