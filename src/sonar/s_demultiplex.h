// Return blocks of the coprocessor: the echoed sequence and a channel's noise and sonar samples.
#pragma once

#include "s_coproc.h"

// Decodes the 34-byte echo at byte 4 of the block into *pTxSequence and points
// *ppau8StartOfData at byte 38; TRUE. Checks nothing: the caller read at least 38 bytes.
BOOLEAN S_DEMULTIPLEX_bExtractTxSequence(U8* pau8ReceivedCoprocData, TX_SEQUENCE* pTxSequence,
                                         U8** ppau8StartOfData);
// Copies u16NoiseSamples bytes from u8Channel bytes into the data area to pau8Noise, then
// u32RxSamples bytes from u8Channel + u16NoiseSamples to pau8SonarData. A null buffer or a
// count of 0 skips that part. The counts are trusted: callers clip them to their buffers and
// to the bytes read.
void S_DEMULTIPLEX_vGetExtractRxData(U8* pau8StartOfData, U8 u8Channel, U16 u16NoiseSamples, U32 u32RxSamples,
                                     U8* pau8Noise, U8* pau8SonarData);
