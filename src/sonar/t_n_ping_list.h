// The ping list (the beams the cycles listen on), whether the low 2-D beam is used, the CHIRP
// band edges per transducer, the clamping of the user's CHIRP limits and the receiver
// bandwidth. The list is guarded by RES_PINGLIST; everything runs in the caller's task.
#pragma once

#include "h_ping.h"

enum { PING_LIST_MAX = 10 };

void T_N_PING_vClearPingList(BOOLEAN bFromNetwork);
// TRUE when listed (or ignored as a local call while the local transducer is not in use);
// FALSE when the list is full.
BOOLEAN T_N_PING_bAddBeamToPingList(BEAM Beam, BOOLEAN bFromNetwork);
BOOLEAN T_N_PING_bIsLocalSourceUsed(void);
void T_N_PING_vSetPingBitMask(U32 u32Element2D, U32 u32ElementDI, U32 u32ElementSI, U32 u32Element360);
BOOLEAN T_N_PING_bIsBeamUsed(U32 u32CurrentView, float fDepthToPing);
void T_N_PING_vSetChirpSettings(U32* pu32StartHigh, U32* pu32EndHigh, U32* pu32StartLow, U32* pu32EndLow);
U32 T_N_PING_u32GetChirpHighFreqLowerLimit(void);
U32 T_N_PING_u32GetChirpHighFreqUpperLimit(void);
U32 T_N_PING_u32ModifyLimits(FOURCHARID fcid, U32 u32CurrentVal);
U8 u8FetchBandwidth(BEAM Class);

// A copy of the list under RES_PINGLIST: its size, and the beams into pBeams (PING_LIST_MAX).
U8 T_N_PING_u8CopyPingList(BEAM* pBeams);
BOOLEAN T_N_PING_bSingleChannelPing(void);
// The CHIRP type beams that ping the low band as well (11, 12, 14, 15, 16, 17).
BOOLEAN T_N_PING_bDualBandChirpType(U32 u32ChirpType);
