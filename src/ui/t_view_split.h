// Split windows: the rectangle of every window of a split view, the divider between panes,
// the active-pane marks, the pane controls of a view's Swiftel menu and the autopilot remote
// panel. The width and clip functions and the remote-panel calls may be used by any task; the
// rest runs in the view task.
#pragma once

#include "g_image.h"
#include "t_view.h"

typedef enum { DATA_BOXES_OFF = 0, DATA_BOXES_OVERLAY = 1, DATA_BOXES_ON = 2 } DATA_BOXES_OPTION;

enum { REMOTE_PANEL_WIDTH = 266 };

// Pane sizes for a view of width s32Width split at s32Percent.
S32 T_VIEW_s32SplitViewLeftWidth(S32 s32Width, S32 s32Percent);
S32 T_VIEW_s32SplitViewRightWidth(S32 s32Width, S32 s32Percent);
S32 T_VIEW_s32SplitViewClipLeft(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eWindow);
S32 T_VIEW_s32SplitViewClipRight(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eWindow);

// The autopilot remote panel at the right edge, shown or hidden.
void T_VIEW_vCorvioVirtualRemoteView(BOOLEAN bShown);
BOOLEAN T_VIEW_bIsCorvioVirtualRemoteView(void);
// Rebuilds the "Active Pane" choices of a view when the remote panel comes or goes.
void T_VIEW_vResetSplitControls(LAYER_ID view, BOOLEAN bSplit, FOURCHARID fcidSplitControl);
// The highlight frame round the window described.
void T_VIEW_vDrawPaneHighlight(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// View task only.
void T_VIEW_vSetDataBoxOption(DATA_BOXES_OPTION eOption);
void T_VIEW_vSetupWindow(const BITMAP* pBitmap, const LAYER_ITEM* pLayer, WINDOW_SPECIFICATION* pWindow);
void T_VIEW_vDrawSplitDivider(BITMAP* pBitmap, const LAYER_ITEM* pHead);
void T_VIEW_vDrawActivePaneMarks(BITMAP* pBitmap, const LAYER_ITEM* pHead, const WINDOW_SPECIFICATION* pWindow,
                                 U32 u32ActiveMenu);
void T_VIEW_vSetupSplitControls(const LAYER_ITEM* pLayer);
void T_VIEW_vRemoveSplitControls(const LAYER_ITEM* pLayer);

// The mark beside the active pane.
extern const IMAGE32 active_pane_icon;
