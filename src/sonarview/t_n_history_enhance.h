// The enhance dialogs of the imaging views ("SI Enhance", "DI Enhance", "360 Enhance"): each
// adjusts sensitivity, contrast, sharpness and (not the down-looking one) contour mode. The
// menu task opens a dialog, the history task moves its focus, changes values and closes it,
// the view task draws it as a layer above every view.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_view.h"

typedef enum { ENHANCE_SIDE = 0, ENHANCE_DOWN = 1, ENHANCE_SWEEP = 2, NUM_ENHANCE_DIALOGS = 3 } ENHANCE_DIALOG;

// Menu actions.
void T_N_HISTORY_vCreateSiEnhanceDialog(void);
void T_N_HISTORY_vCreateDiEnhanceDialog(void);
void T_N_HISTORY_vCreateSweepEnhanceDialog(void);
void T_N_HISTORY_vDestroySweepEnhanceDialog(void);
// Layer draw functions.
void T_N_HISTORY_vRenderSiEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vRenderDiEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vRenderSweepEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// History task: EXIT closes the dialog when it is open (TRUE; the caller clicks); the cursor
// pad acts on the first open dialog, side-looking, then 360, then down-looking (TRUE: one is
// open and took the key).
BOOLEAN T_N_HISTORY_bEnhanceExit(ENHANCE_DIALOG eDialog);
BOOLEAN T_N_HISTORY_bEnhanceCursor(U32 u32Cursor);
BOOLEAN T_N_HISTORY_bEnhanceOpen(ENHANCE_DIALOG eDialog);
// 'SLNG' changed: every dialog reloads its texts at its next draw.
void T_N_HISTORY_vEnhanceLanguageChanged(void);
// The focused item (1-based) of a dialog; kept between openings.
S32 T_N_HISTORY_s32EnhanceFocus(ENHANCE_DIALOG eDialog);
