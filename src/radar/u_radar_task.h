// What the radar tasks (the pulse and chirp servers and the client) do alike: their clock, the
// release of a timer, the mail of a blanked sector, draining a mailbox, following settings
// items, the items a client relays, the sender of a unit-network message, the playback file of
// a recording and the pulse radar's stored settings.
#pragma once

#include <stdio.h>

#include <string>

#include "gmsg.h"
#include "l_mbox.h"
#include "l_timer.h"
#include "u_radar.h"

// The test's clock when one is given, else the free-running milliseconds. Any task.
U32 U_RADAR_TASK_u32NowMs(U32 (*pfnTestClock)(void));
// Simulation and point of sale run on a simulated radar.
BOOLEAN U_RADAR_TASK_bIsSimulation(U32 u32SystemState);
// Stops and releases *ppTimer (when there is one) and forgets it; an expiry already signalled
// is not acted on. From the timer's own task.
void U_RADAR_TASK_vReleaseTimer(TIMER_INFO** ppTimer, int nSema);
// Mails the radar data task the blanked sector from u32Start to before u32End; dropped when its
// mailbox refuses it. Does not block.
void U_RADAR_TASK_vMailSectorBlank(U32 u32Start, U32 u32End);
// Hands every mail waiting in mbox to pfnHandle and frees it. From the mailbox's task.
void U_RADAR_TASK_vDrain(MBOX mbox, void (*pfnHandle)(MBOX, GENERIC_MESSAGE*));
// Registers mbox for the changes of the n items; the sector limits and the model code are sent
// at every update, the others when they change.
void U_RADAR_TASK_vFollow(const FOURCHARID* pKeys, size_t n, MBOX mbox);

// The radar's own items a client relays to the master's server when they change on the client:
// the only ones the server takes from a client.
extern const FOURCHARID U_RADAR_TASK_aRelayed[];
extern const size_t U_RADAR_TASK_nRelayed;
BOOLEAN U_RADAR_TASK_bRelayed(FOURCHARID key);

// The sender of a message received from the unit network (first octet in the lowest byte): the
// address its connection comes from, which its header must claim too. 0 when the header claims
// another address, or the connection is not known. A unit's own message through the loopback
// counts as from the address it claims when that is the unit's own.
U32 U_RADAR_TASK_u32Sender(const GMSG_INFO* pInfo);

// The recording `name` of directory (the data directory when empty) opened in mode after
// *ppFile is closed; *ppFile is none when it cannot be opened.
void U_RADAR_TASK_vOpenRecording(FILE** ppFile, const std::string& directory, const char* name, const char* mode);
void U_RADAR_TASK_vCloseRecording(FILE** ppFile);
// A short read of the recording: TRUE when it was at its end and starts again; FALSE when it
// broke off (the caller ends the playback).
BOOLEAN U_RADAR_TASK_bRewoundAtEnd(FILE* pFile);

// Where a pulse-radar task keeps the settings it reads from storage.
typedef struct {
  RADAR_DEFAULT_TABLE *pGain, *pSTC;  // 'SG00'.., 'SS00'..
  U32 *pTimedOn, *pTimedPause, *pTriggerDelay, *pMainBang, *pHeadingLine;  // 'SRTR' 'SRTP' 'SRTD' 'SRMB' 'SRHA'
  U32 *pCoarseTune, *pFineTune, *pSectorStart, *pSectorEnd;                // 'SRCT' 'SRFT' 'SRSB' 'SRSE'
  F32* pParkDegree;                                                          // 'SRPP'
  U32 *pIR, *pFTC;                                                           // 'SRIR' 'SRFC'
} RADAR_PULSE_STORED;
// Reads each of them that storage holds (the others keep their values).
void U_RADAR_TASK_vFetchPulseStored(const RADAR_PULSE_STORED* p);
