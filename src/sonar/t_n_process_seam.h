// The sonar recorder as the processing task reaches it: the card module, above the sonar chain,
// installs its calls at start-up. Until it has, no recording opens and nothing is saved.
#pragma once

#include "h_ping.h"

typedef struct {
  BOOLEAN (*pfnOpen)(void);                  // starts a recording: TRUE when it runs
  void (*pfnSave)(PING_DESCRIPTOR* pPing);   // appends a processed ping
  void (*pfnClose)(BOOLEAN bRemove);         // ends it (bRemove: deletes its files)
  void (*pfnDrawError)(void);                // tells the user a recording could not start
} N_PROCESS_RECORDER;

// Installs the recorder (the record must outlive the unit); none removes it.
void T_N_PROCESS_vSetRecorder(const N_PROCESS_RECORDER* pRecorder);

BOOLEAN T_N_PROCESS_SEAM_bOpenRecording(void);
void T_N_PROCESS_SEAM_vSavePing(PING_DESCRIPTOR* pPing);
void T_N_PROCESS_SEAM_vCloseRecording(BOOLEAN bRemove);
void T_N_PROCESS_SEAM_vDrawRecordingError(void);
