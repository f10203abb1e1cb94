// Calls and types the sonar views take from neighbouring subsystems, gathered in one header: the
// processing task's raw column stores, speed of sound, fish history and grey-scale tables (sonar
// chain), and the downrigger controllers (Bluetooth accessories).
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
#include "t_n_history_downriggers.h"

// The icon of the "Bottom Range" slider, BottomRange_icon.
#include "g_art.h"
