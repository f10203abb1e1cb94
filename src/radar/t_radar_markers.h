// The radar view's two range markers, each a bearing line (EBL, degrees clockwise from the top of
// the picture) and a range circle (VRM, nautical miles) kept in 'CRE1'/'CRV1' and 'CRE2'/'CRV2'
// (999 in both: no marker): their hot-menu items in both radar panes, the edit mode a menu item
// starts (the menus hidden, the cursor, INFO and EXIT keys taken with dialog-box precedence, the
// editing overlay over the picture; INFO keeps, EXIT restores), deletion, and the marker dropped
// at the radar cursor by INFO. The menu actions run in the menu task, the keys in the radar view
// task, the overlay in the view task.
#pragma once

#include "g_bmp.h"
#include "u_keyboard.h"
#include "u_view.h"

// Registers the marker items in the hot menus of the full radar view and of the radar pane of the
// chart and radar view, after removing the previous ones.
void T_RADAR_vSetupEblVrmMenus(void);
// Removes them from both panes.
void T_RADAR_vRemoveEblVrmMenus(void);

// Menu actions. The create and edit actions return at once while an edit is in progress, and
// click bad outside a radar pane.
void T_RADAR_vHandleEblVrm1(void);
void T_RADAR_vHandleEblVrm2(void);
void T_RADAR_vHandleEditEblVrm1(void);
void T_RADAR_vHandleEditEblVrm2(void);
void T_RADAR_vHandleEditEblVrm(void);  // marker 1 when it exists, else marker 2
void T_RADAR_vHandleDeleteEblVrm1(void);
void T_RADAR_vHandleDeleteEblVrm2(void);
void T_RADAR_vHandleDeleteEblVrm(void);  // marker 1 when it exists, else marker 2

// The keys of a marker edit; FALSE (nothing done) while no edit is in progress.
BOOLEAN T_RADAR_bHandleEblVrmKeys(const MSG_KEY_CHANGE* pKey);
// INFO with the radar cursor active: the first free marker at the cursor's bearing from the bow
// and its distance; both in use clicks bad.
void T_RADAR_vDropEblVrmAtCursor(void);

// The editing overlay (layer 275): the edited marker's dashed bearing line and its range circle.
void T_RADAR_vDrawRadarOverlayLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// The steps every edit mode of the radar pane shares. Begin: outside a radar pane a bad click and
// FALSE; else the menus hidden, the overlay registered for the current pane, EXIT, INFO and
// CURSOR taken with dialog-box precedence, a good click and TRUE. End: the menus back, the keys
// and the overlay released, the view's own keys taken again.
BOOLEAN T_RADAR_bBeginEdit(void);
void T_RADAR_vEndEdit(void);
