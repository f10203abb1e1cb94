// Ping cycles. Until the transmit cycles of each transducer are in, a cycle orders nothing
// from the coprocessor and turns the loop as a null ping does.
#include "t_n_ping_cycles.h"

void vPerformAltDownPing(void) { vPerformNullPing(); }

void vPerformSideScanPing(void) { vPerformNullPing(); }

void vPerformZorbImagingPing(void) { vPerformNullPing(); }
