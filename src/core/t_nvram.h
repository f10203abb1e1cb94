// The settings-storage task (task 14, mailbox 14 under 'TNVR'): restores the stored settings
// at start, writes the unit-header items through on every change, saves the other 'S' and
// 'F' items every ten minutes, at shutdown and on request, and moves the sonar and
// personalisation blocks for other tasks.
#pragma once

#include "h_nvram.h"
#include "l_mbox.h"

// CMD_ID_WRITE_TO_HEADER / CMD_ID_WRITE_TO_NVR
typedef struct {
  GENERIC_MESSAGE Header;
  FOURCHARID id;
} MSG_NVRAM_WRITE_TO_HEADER;
typedef MSG_NVRAM_WRITE_TO_HEADER MSG_NVRAM_WRITE_TO_NVR;

// CMD_ID_READ_SONAR_DATA / CMD_ID_WRITE_SONAR_DATA: sent with an acknowledgement semaphore;
// bSuccess is the result once acknowledged.
typedef struct {
  GENERIC_MESSAGE Header;
  SONAR_DATA_BLOCK* pSonarData;
  BOOLEAN bSuccess;
} MSG_READ_SONAR_DATA;
typedef MSG_READ_SONAR_DATA MSG_WRITE_SONAR_DATA;

// CMD_ID_READ_PERSONALIZED / CMD_ID_WRITE_PERSONALIZED
typedef struct {
  GENERIC_MESSAGE Header;
  PERSONALIZATION_DATA_BLOCK* pPersonData;
  BOOLEAN bSuccess;
} MSG_READ_PERSONALIZED;
typedef MSG_READ_PERSONALIZED MSG_WRITE_PERSONALIZED;

// Task entry.
void T_NVRAM_vMain(void);
// Checks the store (also run by the factory test task after an erase): a store of another
// layout version is erased, keeping only 'SMDL' and 'SCFO'. A broken data directory is fatal.
void T_NVRAM_vInitHardware(void);
// One save pass: every 'F' and 'S' item whose stored value differs (only the save-always
// keys in the burn-in and point-of-sale states), then one flush.
void T_NVRAM_vHandleDataSave(void);
// Row of a key in the unit header, or 0xFFFFFFFF.
U32 T_NVRAM_u32FetchItemNumber(FOURCHARID id);

// Tests only: the task's start-up steps (store check and restore, 'CNVR' and 'TNVR'), and one
// drain of its mailbox, run in the caller's thread.
void T_NVRAM_vStartForTest(void);
void T_NVRAM_vServeMailForTest(void);
