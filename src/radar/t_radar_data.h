// The radar data task (task 53, mailbox M_RADAR_DATA 60 published under 'TRDD'): keeps the
// pulse sweeps and chirp spokes that arrive by mail while a radar view is shown, rebuilds the
// square picture of the connected radar family at every picture cycle (500 ms pulse, 250 ms
// chirp), toggles 'CRDR' after each, blanks the sector of the pulse sweeps, clears stale
// pictures on range, mode and state changes and records the spoke mail while 'CRRD' is 1.
#pragma once

#include "l_mbox.h"
#include "t_radar_data_picture.h"
#include "u_radar.h"

void T_RADAR_DATA_vMain(void);

// Copies the whole last finished picture (1,638,404 bytes) under RES_RADAR_DATA, waiting for
// the mutex; TRUE. Called by the radar view task when 'CRDR' changes.
BOOLEAN T_RADAR_DATA_bCopyRadarData(RADAR_IMAGE_DATA_STRUCT* pDataDestination);
// Unpacks the control buffer into the pulse sweeps and empties it (under RES_RADAR_DATA).
void T_RADAR_DATA_vGenerateRadarImageData(void);
// The picture builders over the task's store and picture; the caller holds RES_RADAR_DATA.
void T_RADAR_DATA_vPrepareImageLayout(void);
void T_RADAR_DATA_vPrepareChirpImageLayout(void);
// The bilinear value over the task's chirp spokes at 1/16-sample and 1/16-spoke positions.
U8 T_RADAR_DATA_u8BilinearFilter(float fRadius, float fSector);

// ---- The task's steps, also driven one by one by the tests (in the data task's thread) ----
// Publishes 'TRDD', registers for the radar items, clears the store and the picture and writes
// 'CRDR' and 'CRRD'.
void T_RADAR_DATA_vStart(void);
// One mail (the caller disposes of it).
void T_RADAR_DATA_vHandleMail(GENERIC_MESSAGE* pMail);
// One picture cycle, as each expiry of the data timer runs it.
void T_RADAR_DATA_vPictureCycle(void);

// ---- Seams of the tests ----
// TRUE while the data timer is allocated and running.
BOOLEAN T_RADAR_DATA_bTimerRunning(void);
// The directory of the "RadarRecording%d" files (null: the data directory).
void T_RADAR_DATA_vSetRecordingDirectory(const char* pcDirectory);
// The spoke store as it stands (read it in the data task's thread or while the task idles).
const RADAR_RAW_DATA_STRUCT* T_RADAR_DATA_pStoreForTest(void);
// The newest chirp spoke and the one at the last chirp picture.
U32 T_RADAR_DATA_u32SweepForTest(void);
U32 T_RADAR_DATA_u32LastSweepForTest(void);
