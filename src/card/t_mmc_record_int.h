// Shared by the recorder and the mending of cut recordings; included only in this folder.
#pragma once

#include "l_types.h"

// The sonar settings' bits of a header's beam mask (bits 16 to 31), as the settings are now.
U32 T_MMC_u32RecordSettingsBits(void);
// Makes the recording whose folder is the board path pFolder ("/mnt/mmc0/RECORD/R00007")
// whole from the ping records its beam files hold: see T_MMC_vRepairCutRecordings. TRUE when it
// holds pings and its header now describes them. Blocks on the card's reads and writes.
BOOLEAN T_MMC_bRepairRecording(const char* pFolder);
