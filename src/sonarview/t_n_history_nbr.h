// Calls and types the sonar views take from neighbouring subsystems not built yet: the
// processing task's raw column stores, fish history and grey-scale tables (sonar chain), and
// the downrigger controllers (Bluetooth accessories). The least forms are weak, in
// t_n_history_nbr.cpp; each moves to its owner's module when that is built.
#pragma once

#include "s_bottom.h"  // g_u32SpeedOfSoundInWater

#include "h_ping.h"
#include "s_grayscale.h"
#include "s_tsu.h"
#include "l_types.h"
#include "u_view.h"

// Processing task: the speed of sound of every depth-to-sample conversion (m/s).

#include "s_fishid.h"  // the fish history of each beam

// Bluetooth accessories: the downrigger controllers by label.
typedef enum {
  QuandelDeviceLabel_1 = 1,
  QuandelDeviceLabel_2 = 2,
  QuandelDeviceLabel_3 = 3,
  QuandelDeviceLabel_4 = 4,
} QUANDEL_DEVICE_LABEL;

U32 U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel(QUANDEL_DEVICE_LABEL eLabel);
BOOLEAN U_QUANDEL_CONTROL_PROFILE_bDeviceConnected(U32 u32DeviceId);

// The icon of the "Bottom Range" slider, BottomRange_icon.
#include "g_art.h"
