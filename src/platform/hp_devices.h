// Device seam of the small devices: backlight and board-identity value files, the
// paddle-wheel pulse counter and the buzzer. Board: plain device calls. Host: regular
// files under the host root stand in for them (the buzzer is a journal of what it played).
// Every path argument is a board path; the backends map it with HP_Path.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Reads up to max bytes from the start of a value file (sysfs attribute): bytes read, or
// -1 when the file cannot be opened or read.
int HP_DEV_nReadValueFile(const char* boardPath, char* buf, size_t max);
// Replaces the contents of a value file with len bytes; false when it cannot be opened or
// the write falls short.
bool HP_DEV_bWriteValueFile(const char* boardPath, const char* text, size_t len);

// Opens the paddle-wheel counter read-only: a descriptor, or -1.
int HP_DEV_nOpenPulseCounter(const char* boardPath);
// The counter's 32-bit running pulse count (little-endian on the wire); false on a short read.
bool HP_DEV_bReadPulseCount(int fd, uint32_t* pCount);

// Opens the buzzer for writing: a descriptor, or -1 (the caller treats 0 as failure too).
int HP_DEV_nOpenBuzzer(const char* boardPath);
// Sounds hz (whole hertz, written as a 4-byte integer) until the next write or the close.
bool HP_DEV_bWriteBuzzer(int fd, uint32_t hz);
// Closes the buzzer, which silences it.
void HP_DEV_vCloseBuzzer(int fd);

// The end of the process through the power layer (status 10): a power-off, or a reset after
// which the board starts the unit again. Board: nothing (the supply is the hardware's). Host:
// ROOT/dev/power reads "off" or "reset", so that whoever runs the unit on a PC tells them apart.
void HP_DEV_vRecordPowerEnd(bool bPowerOff);

// Host: creates the stand-in files of these devices under root when they are missing (never
// overwrites): a zero pulse counter, an empty buzzer journal, the two backlight files and the
// board identity "0". Takes the root explicitly so it can run inside the host initialisation.
// Board: nothing.
void HP_DEVICES_vCreateDefaults(const char* root);
