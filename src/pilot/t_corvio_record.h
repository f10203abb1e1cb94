// A Trailix recorded by the unit itself when no motor can navigate (or the motor's recording,
// mirrored): start and stop, the question "Save Current Trailix?" with its yes and no, and the
// one-second step that takes the boat's points. Runs in the autopilot task; the answers run in
// the message-box task.
#pragma once

#include "l_types.h"
#include "t_nav_twr.h"  // TRAILIX

// What starts once the recording question is answered.
enum : U32 {
  POSTREC_JUST_CONFIRM = 0,
  POSTREC_START_BACKTRACK = 1,
  POSTREC_GOTO_WAYPOINT = 2,
  POSTREC_GOTO_TRAILIX = 3,
  POSTREC_TRAVEL_ROUTE = 4,
  POSTREC_START_FTC = 5,
};

// A navigation start asked for while a Trailix is recorded waits behind the question: the item
// (its index, route start point and flags, or the contour record, which this module then owns)
// is kept, the question asked and, when bStopRecord is set and the motor records, the motor's
// recording stopped. Yes or No finish the recording, then start the kept item; a later
// deferral replaces it.
void T_CORVIO_vDeferBehindRecording(U32 ePostRecOption, U32 u32Index, U32 u32SubIndex, U32 u32Flags, TRAILIX* pContour,
                                    BOOLEAN bStopRecord);

// The autopilot's entries of the Mark key's menu, added while the navigation task builds it
// (installed at start-up): "Anchorix" while an anchorix may be marked and, once an autopilot was
// seen, "Record Trailix" or, while a Trailix is recorded, "Stop Recording Trailix". TRUE when
// one was added. Their actions (menu task) start or stop the recording through the autopilot's
// mail, close the menu and click.
BOOLEAN T_CORVIO_bRegisterCorvioMarkMenu(void);
void T_CORVIO_vStartRecord(void);
void T_CORVIO_vStopRecord(void);

// The autopilot task's one-second step: while the unit records, a point every 10 metres until
// the record is full, then the question.
void T_CORVIO_vRecordTick(void);
// Tests: the unit's own recording forgotten.
void T_CORVIO_vResetRecordForTest(void);
