// The chart task (task 13, mailbox 13 under 'TCRT'): it owns the chart settings, paces the
// off-screen rendering of the chart panes (a 400 ms render tick once the system runs), auto
// zoom (a 1 s tick) and the temporary chart declutter (a 10 s one-shot). Other tasks reach it
// by mail, by its settings items and by the flag requests below, which write single words
// without a lock and are read at the task's next wake-up.
#pragma once

#include "l_types.h"
#include "t_chart_pool.h"

typedef enum {
  SBS_NONE = 0,
  SBS_FAST_IN_PROGRESS = 1,
  SBS_FAST_COMPLETE = 2,
  SBS_PARTIAL_PLUS_FAST_IN_PROGRESS = 3,
  SBS_PARTIAL_PLUS_FAST_COMPLETE = 4,
  SBS_COMPLETE = 5
} RENDERING_STATE;

// Per pane: what the view task must do with its saved chart bitmap.
typedef struct bitmap_state_tag {
  volatile BOOLEAN bInvalidateSavedBitmap;  // rebuild it (set here on every re-rendering change)
  volatile RENDERING_STATE eSavedBitmapState;
  volatile BOOLEAN bBitmapUpdateAvailable;  // a new picture or drawing step is ready
} CHART_BITMAP_STATE;

// The task entry; never returns.
void T_CHART_vMain(void);
// Empties mailbox 13, handling every message; TRUE from inside a detailed pass, where every
// change that needs a new picture also asks the pass to stop.
void T_CHART_vHandleMail(BOOLEAN bDetailedRenderInProgress);
// The chart settings at the default-settings priority, or forced (priority 2).
void T_CHART_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);

// Requests from other tasks (no lock, no wait).
void T_CHART_vReRenderAll(void);
void T_CHART_vChartDeclutter(void);
void T_CHART_vChartDeclutterHandleZoom(void);
BOOLEAN T_CHART_bRendering(void);
BOOLEAN T_CHART_bAbortDetailedRender(void);
// The pop-up window shows a chart (its renders then serve only that window).
void T_CHART_vSetChartInPopupWindow(BOOLEAN bShown);

// The saved-bitmap state of the main (FALSE) or the left (TRUE) pane.
CHART_BITMAP_STATE* T_CHART_pBitmapState(BOOLEAN bLeft);
// Overlay alpha of the main (FALSE) or the right (TRUE) pane, 255 opaque.
U8 T_CHART_u8DepthoraAlpha(BOOLEAN bRight);
