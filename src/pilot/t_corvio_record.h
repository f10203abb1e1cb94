// A Trailix recorded by the unit itself when no motor can navigate (or the motor's recording,
// mirrored): start and stop, the question "Save Current Trailix?" with its yes and no, and the
// one-second step that takes the boat's points. Runs in the autopilot task; the answers run in
// the message-box task.
#pragma once

#include "l_types.h"

// The autopilot task's one-second step: while the unit records, a point every 10 metres until
// the record is full, then the question.
void T_CORVIO_vRecordTick(void);
// Tests: the unit's own recording forgotten.
void T_CORVIO_vResetRecordForTest(void);
