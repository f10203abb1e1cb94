// Calls the message boxes make into the Bluetooth phone task and the chart code, in the least
// form the message boxes need until those subsystems' own modules are built; each then moves
// to its owner's module.
#pragma once

#include "l_types.h"

// The oldest received phone text message: sender and text (none when there is no message)
// and the attachment flag; returns the number of unread messages.
U32 T_BTNC_u32GetTextMessage(const char** ppSender, const char** ppText, U8* pu8Attachment);
// Drops the oldest message; returns the unread count before the drop.
U32 T_BTNC_u32GetNextMessage(void);
