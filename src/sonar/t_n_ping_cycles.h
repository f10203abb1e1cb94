// The ping cycles the ping task runs for the selected transducer, and the null ping it runs
// when the system does not ping. A cycle takes its descriptors from Q_PING and sees that
// each goes back there at the end of its journey.
#pragma once

#include "h_ping.h"
#include "s_coproc.h"

void vPerformAltDownPing(void);      // 2-D transducers
void vPerformSideScanPing(void);     // side-looking imaging transducers
void vPerformZorbImagingPing(void);  // high-frequency imaging transducers
// Takes a free descriptor and puts it straight back, so the queue semaphore keeps the loop
// turning; reads the analogue inputs in normal running and burn-in.
void vPerformNullPing(void);
// Fills a descriptor from the sequence the coprocessor echoes at the head of a return: beam
// from the channel and frequency (BEAM_NONE for a bad echo), frequency, samples, cycles.
void vConvertSideScanTxSequenceToPingDescriptor(TX_SEQUENCE* pTxSequence, PING_DESCRIPTOR* pPing);
