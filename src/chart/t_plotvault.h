// The chart-select picker (task 68, mailbox 76 under 'TCSM'): a two-column menu beside the
// unit's menu, lakes of the chart-select catalogue on the left and the layers of the lake
// under the cursor on the right, with which the user picks the base layer ('CLMB'), the main
// window's overlay ('CLMO') or the right window's overlay ('CLRO'). The setups run in the menu
// task, the drawing in the view task, keys and settings in the picker's own task.
#pragma once

#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_view.h"

typedef enum { Base = 0, Overlay = 1, OverlayR = 2 } CS_LAYER_TYPE;

void T_PLOTVAULT_vMain(void);
// The task's start: 'TCSM' (fatal when another task holds it) and its settings items.
void T_PLOTVAULT_vInit(void);
// One mail of the task's mailbox; the mail is freed.
void T_PLOTVAULT_vHandleMail(RTXCMSG* pMail);

void T_PLOTVAULT_vSetupMenuBase(void);
void T_PLOTVAULT_vSetupMenuOverlayMain(void);
void T_PLOTVAULT_vSetupMenuOverlaySwiftel(void);
void T_PLOTVAULT_vSetupMenuOverlay(BOOLEAN bSwiftel);
// Draw function of NAV_PLOTVAULT_LAYER (view task).
void T_PLOTVAULT_vDrawMasterList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_PLOTVAULT_vDrawLayerList(BITMAP* pBitmap);
BOOLEAN T_PLOTVAULT_bIsLayerListUp(void);
// Whether the user chose that layer by hand since the last reset (choice 0 base, 1 overlay,
// 2 right overlay); FALSE for other values.
BOOLEAN T_PLOTVAULT_bIsManual(U32 u32Choice);
void T_PLOTVAULT_vResetManual(U32 u32Choice);
// Frees the rows after a card change (the catalogue's indices change).
void T_PLOTVAULT_vCleanUp(void);
void T_PLOTVAULT_vHandleCursorKeyEast(void);

// Tests: the picker's rows and limits as the drawing sees them.
typedef struct {
  U32 u32LakeRows, u32LayerRows;      // rows built
  U32 u32MaxLakes, u32MaxLayers, u32MaxLayersAllowed;
  S32 s32LakeCursor, s32LayerCursor;  // 1-based lake row, 0-based layer row
  S32 s32LakeTop, s32LakeBottom, s32LayerTop, s32LayerBottom;
  BOOLEAN bLakeColumn, bLayerColumn;  // drawn
  U32 u32LakeWidth, u32LayerWidth;
  char acFirstLayer[64];              // the first layer row's descriptor, narrow
} T_PLOTVAULT_STATE;
void T_PLOTVAULT_vGetStateForTest(T_PLOTVAULT_STATE* pState);
// Tests: everything back to its start; the menu row the setups take (else the menu's own).
void T_PLOTVAULT_vResetForTest(void);
void T_PLOTVAULT_vSetMenuIndexForTest(S32 s32Row);
