// Board set-up that Main runs once before the tasks start.
#pragma once

// In order: host initialisation, icon palette, SD card driver, chart block cache, the vendor
// graphics library's palette, bitmap fonts and fill patterns, the 3-D image toolkit and the
// Bluetooth set-up script. No step reports failure.
void H_PLATFORM_vSetup(void);
// Starts "/bin/sh /usr/korvel/sbin/InitBluetooth.sh" without waiting for it; a failed start
// is logged and otherwise ignored.
void H_PLATFORM_vInitBluetooth(void);
