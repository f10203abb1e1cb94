// Sonar playback: a recording's beam files (RECORD/Rnnnnn/Bbbb.SON and .IDX) read ping by ping
// for the ping task, the beams kept in step by their time stamps, forward and backward at several
// speeds, seeks to the history's current column, blank pings where a beam has no data, and the
// boat's position, heading, speed and time published from the recording. The sonar tasks reach
// it through the calls installed for them (t_read_record_pingdata.h); the review opens and
// closes it (T_MMC_bOpenPlaybackFile of t_mmc_nbr.h).
#pragma once

#include "h_ping.h"
#include "l_types.h"

// Opens (bOpen) the recording of the header file pName ("R%05d.DAT"), every beam whose data and
// index files both open: TRUE when one did. A close restores 'SSTS' and is always TRUE.
BOOLEAN T_MMC_PLAYBACK_bOpenFile(BOOLEAN bOpen, const char* pName);

// Publishes the recorded transducer ('CPTS', 'SSTS') and the transmit frequency of the ping's
// beam when they change; bReset forgets what was published. The pings of a 360 unit publish only
// their frequency: the transducer published is the one the recording's other pings name.
void T_MMC_vSetPlaybackTransducer(const PING_DESCRIPTOR* pPing, BOOLEAN bReset);
