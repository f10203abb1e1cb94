// Device seam of the sonar coprocessor and the analogue inputs. Board: the character devices
// "/dev/sonar1" (firmware download), "/dev/sonar2" (one transmit order per write, one return
// block per read) and "/dev/ainput0..2", used as they are. Host: the firmware goes into the
// file ROOT/dev/sonar1; the data device is an in-process stand-in of the signal processor
// that answers every order with return blocks of the scene written in ROOT/dev/sonar2
// (e.g. "transducer=1 depth_m=12 noise=20 bottom=180 ringdown=200"); the analogue inputs
// are 2-byte little-endian files read at offset 0.
// Every path argument is a board path; the backends map it with HP_Path.
#pragma once

#include <stddef.h>
#include <sys/types.h>

// Opens a sonar device read-write: a descriptor above 0, or -1 (host: the file is missing).
int HP_SONAR_nOpen(const char* boardPath);
// One write / one read on a sonar device; the system call's result.
ssize_t HP_SONAR_nWrite(int fd, const void* data, size_t size);
ssize_t HP_SONAR_nRead(int fd, void* data, size_t size);
void HP_SONAR_vClose(int fd);

// Host: the stand-in places its echoes with the speed of sound (metres per second) this function
// gives at each ping, so a scene's depth is the depth the unit shows; the sonar library, which
// owns that speed, registers it (1,500 m/s until then). Board: nothing to do.
void HP_SONAR_vRegisterSpeedOfSound(unsigned (*pfnSpeedMps)(void));

// Opens an analogue input read-only: a descriptor, or -1.
int HP_SONAR_nOpenAdc(const char* boardPath);
// Reads up to size bytes of the input's current reading; the system call's result.
ssize_t HP_SONAR_nReadAdc(int fd, void* data, size_t size);
