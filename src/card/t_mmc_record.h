// Sonar recording to a card: every ping the processing task handles while 'CSRE' is on is
// appended to its beam's data file (RECORD/Rnnnnn/Bbbb.SON) with an index entry beside it
// (Bbbb.IDX), and the 64-byte header file Rnnnnn.DAT, written with no pings at the start,
// describes the recording when it ends. Every multi-byte number in these files is big-endian.
// The recording calls run in the processing task.
#pragma once

#include "h_ping.h"
#include "l_types.h"

enum {
  SONAR_RECORD_VERSION = 0xC1,
  SONAR_RECORD_HEADER_BYTES = 64,
  SONAR_PING_HEADER_BYTES = 72,
  SONAR_INDEX_ENTRY_BYTES = 8,
  SONAR_RECORD_BEAMS = 5,
  SONAR_RECORD_NO_BEAM = 255,
};

// Starts a recording on the first writable card: TRUE when its folder and header file exist.
BOOLEAN T_MMC_bOpenSonarMMCFiles(void);
// Appends one ping; nothing while no recording runs. A failed write ends the recording with
// "Error writing to MMC card.  Recording has stopped." and 'CSRE' FALSE.
void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR* pPing);
// Ends the recording: completes its header, or (bRemove) deletes its files.
void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove);
// The lowest beam pinging by 'CSBP', 255 when none or 'CSBP' is not valid.
U32 T_MMC_u32LowBeamPinging(void);
// The 12-byte waypoint name of a snapshot or recording file name (wide in East-Asian languages).
void T_MMC_vHandleWaypointLanguage(char* pDestination, const char* pSource);
// The beam a ping is filed under (imaging transducers move theirs), SONAR_RECORD_NO_BEAM when
// it cannot be recorded.
U32 T_MMC_u32FiledBeam(U8 u8Transducer, BEAM beam);
// The board path of the running recording's folder, empty when none runs.
const char* T_MMC_pcRecordingFolder(void);
// A recording that a cut (power loss, reset) or a full card left unfinished is made whole from
// the ping records that reached the card, for every recording of the card in nSlot but the
// running one: each beam's index made again from its data file (a record the cut tore left
// out; on a card with no room left, the beam's last records give theirs to the index of the
// others), the header's counts then taken from the indexes (its start kept; made anew when the
// cut came before it was written). A recording without one whole ping record goes, folder and
// header. The card task calls it before it takes a writable card into use; blocks on the
// card's reads and writes.
void T_MMC_vRepairCutRecordings(int nSlot);
