// The sonar coprocessor device: firmware download at start, one transmit order per send, one
// return block per receive, and the three analogue inputs sampled along with the pings
// ('AD05' battery, 'AD00' external temperature, 'AD02' transducer temperature). Runs in the
// calling task; only the initialisation takes a lock.
#pragma once

#include "l_types.h"

typedef enum { COPROC_INVALID = 0, SEND_TO_COPROC = 1, RECEIVE_FROM_COPROC = 2 } COPROC_DATA_DIRECTION;

enum { SONAR_FW_IMAGE_BYTES = 22908 };

// The one transfer buffer of the system (COPROC_TRANSFER_BYTES), made by the first
// initialisation: orders are built at its start and return blocks read into it.
extern U8* gpu8NonCachedDataBlock;
// The coprocessor's firmware, written as it is.
extern const U8 au8SonarCoprocessorFwUpdateImage[SONAR_FW_IMAGE_BYTES];

// Brings the devices up; a later call only retries the analogue inputs that failed. No
// firmware device is fatal (the unit resets).
void H_COPROC_vInitialize(void);
// A send writes the 142-byte order in pau8Data and returns -1; a receive reads one block of
// the size the last order with sequences asks for and returns the read's result. -1 when
// the data device is not open. u32TransferSize is not used.
S32 H_COPROC_s32Transfer(U8* pau8Data, U32 u32TransferSize, COPROC_DATA_DIRECTION eDirection);
// TRUE while the data device is open.
BOOLEAN H_COPROC_bCoprocessorReady(void);
// Samples the analogue inputs at most every 500 ms (never with no_adc).
void H_COPROC_vReadAdcInputs(void);
// Nothing to do on this platform.
void H_COPROC_vSimulate(BOOLEAN bSimulate);
void H_COPROC_vRefresh(void);
// The firmware download step on its own.
void H_COPROC_vLoadBlackfin(void);

// Tests only: the size the next receive asks for, and a return to the state before the first
// initialisation (devices closed; the transfer buffer is kept).
U32 H_COPROC_u32ReceiveSizeForTest(void);
void H_COPROC_vResetForTest(void);
