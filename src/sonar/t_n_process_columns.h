// History column scheduling of the processing task: how many columns each processed ping of
// a beam is worth at the chart speed, and the repeat of columns for beams pinged less often
// than the others, handed to the sonar history.
#pragma once

#include "h_ping.h"

// Every beam's counters and both ping sequences restart (task start).
void T_N_PROCESS_vInitColumnScheduling(void);
// Whether the beam's source is shown: its transducer is set and the sonar is on, or the
// source comes from another unit.
BOOLEAN bCheckAddColumns(BEAM Beam, U8 u8TransmitCycles, U8 u8Transducer);
// Counts one processed ping (or blank-scroll request) and adds the columns that are due.
void vAddNewColumns(BEAM Beam, U8 u8Transducer);
// Repeats the columns of beams seen in only one of two consecutive ping sequences.
void vDuplicatePingSequence(BEAM Beam, int iNewColumns, U8 u8Transducer);

// Tests only: where due columns go (none: the sonar history's T_N_HISTORY_vAddColumns).
typedef void COLUMN_SINK(U32 u32NumColumns, BEAM Beam, U8 u8Transducer);
void T_N_PROCESS_vSetColumnSinkForTest(COLUMN_SINK* pfnSink);
