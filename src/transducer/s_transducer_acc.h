// Sonar menus of the accessories and of the ice-fishing mode: the downrigger weight and probe
// selectors of the 2-D windows, the downrigger low-battery alarm, the jigging selector that an
// SI transducer beside a 2-D transducer allows, the "Ice Fishing" / "Open Water" switch with
// the flasher items, and the (empty) 360 mode registrar. Mail to the menu task only.
#pragma once

#include "l_types.h"
#include "s_transducer_menus.h"

enum { NUM_PELLOR_VIEWS = 8 };
// The windows of the downrigger items, in registration order.
extern const VIEW_AND_SPLIT AllPellorViews[NUM_PELLOR_VIEWS];

void vMenuPellorWeight(BOOLEAN bEnable);
void vMenuProbrixData(BOOLEAN bEnable);
void vMenuPellorBatteryLow(BOOLEAN bEnable);
void vMenuZorb360Mode(BOOLEAN bEnable);
void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerSI);
// The ice-fishing items the flasher view brings when it is enabled.
void vMenuIceFishing(void);
