// The power-key control panel of the display task: its rows, drawing, keys, the autopilot and
// anchor state mirrored from the settings database, and jig-charge mode. The draw function only
// reads settings and mirrors; every setting write and every countdown happens in the display
// task (keys, notifications and the panel's timer).
#pragma once

#include "g_bmp.h"
#include "h_database.h"
#include "u_keyboard.h"
#include "u_menu_draw.h"
#include "u_view.h"

typedef enum {
  PwrMnu_Prop_Combo = 0, PwrMnu_Prop_Control = 1, PwrMnu_Prop_Thrust = 2, PwrMnu_Cruise_Control = 3,
  PwrMnu_Prop_Trim = 4, PwrMnu_Motor_Stow = 5, PwrMnu_Motor_Deploy = 6, PwrMnu_Motor_Pause = 7,
  PwrMnu_Varek_Down = 8, PwrMnu_Varek_Pause = 9, PwrMnu_Varek_Up = 10, PwrMnu_Pellor_Controls = 11,
  PwrMnu_Auto_Up = 12, PwrMnu_Sonar_Control = 13, PwrMnu_Jig_Charge = 14, PwrMnu_Backlight_Adj = 15,
  PwrMnu_Contrast_Adj = 16, PwrMnu_BowMounted_Adj = 17, PwrMnu_Zorb360_Ping = 18, PwrMnu_Standby = 19,
  PwrMnu_Last_Item = 20
} POWER_KEY_MENU_ITEMS;

typedef enum { COMBO_STATE_PROP = 0, COMBO_STATE_CRUISE = 1, COMBO_STATE_JOG = 2, COMBO_STATE_HSB = 3 } COMBO_BOX_STATE;

// ---- called by the display task
// At system start: reads and subscribes the accessory items (creating missing ones).
void T_DISPLAY_PANEL_vRunSystem(void);
// A change notification of one of the accessory items; FALSE when the key is not one of them.
BOOLEAN T_DISPLAY_PANEL_bNewData(const MESSAGE_NEW_DATA* pMsg);
// The panel opened: the backlight is not yet changed from it.
void T_DISPLAY_PANEL_vOpened(void);
BOOLEAN T_DISPLAY_PANEL_bBacklightChanged(void);
// A key while the panel is open.
void T_DISPLAY_PANEL_vKey(const MSG_KEY_CHANGE* pKey);
// The panel's timer (SEMA_TIMER_DISPLAY2): the jig-charge countdown and the long ZOOM press.
void T_DISPLAY_PANEL_vTick(void);
// The panel's draw function.
void T_DISPLAY_PANEL_vDraw(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// ---- installed by the Bluetooth accessories at start-up
// The configured anchor generation (1 older protocol, 2 newer); until installed the panel takes 1.
void T_DISPLAY_vSetAnchorTypeCall(U32 (*pfn)(void));

// ---- of the display task, for the panel
void T_DISPLAY_vClosePanel(void);
void T_DISPLAY_vKeyClick(KEY_STATE state, BOOLEAN bAccepted);

// ---- the slider steps and combo-row actions
BOOLEAN T_DISPLAY_bIncrementFloatSlider(const M_SLIDER_PARAMETERS* p);
BOOLEAN T_DISPLAY_bDecrementFloatSlider(const M_SLIDER_PARAMETERS* p);
void T_DISPLAY_vIncrementValue(void);
void T_DISPLAY_vDecrementValue(void);
void T_DISPLAY_vCancelHSBAndIncrementValue(void);
void T_DISPLAY_vCancelHSBAndDecrementValue(void);
void T_DISPLAY_vJigChargeMode(void);

// ---- tests
// The millisecond clock of the panel (null: the service-layer clock).
void T_DISPLAY_PANEL_vSetClockForTest(U64 (*pfnNow)(void));
// The rows (rebuilt now) and their count, the selection, the window top and its last row.
U32 T_DISPLAY_PANEL_u32Rows(POWER_KEY_MENU_ITEMS* pRows, U32 u32Max);
U32 T_DISPLAY_PANEL_u32Selected(void);
// The rows by their first-language titles, the selected one marked; and the panel's notice.
void T_DISPLAY_PANEL_vVisitRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx);
const char* T_DISPLAY_PANEL_pcNotice(void);
U32 T_DISPLAY_PANEL_u32Top(void);
U32 T_DISPLAY_PANEL_u32Bottom(void);
COMBO_BOX_STATE T_DISPLAY_PANEL_eComboState(void);
BOOLEAN T_DISPLAY_PANEL_bJigChargeOn(void);
U32 T_DISPLAY_PANEL_u32JigCounter(void);
