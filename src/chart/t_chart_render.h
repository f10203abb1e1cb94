// Background chart rendering: the chart task renders each shown chart pane off screen into a
// picture of the pool on every render tick (a detailed pass that stops at checkpoints for mail
// and for the view task's quick pass), blends an overlay layer's picture over the base layer's,
// and the view task shows the best stored picture or draws a quick coastline pass itself.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_chart_nvi.h"
#include "t_chart_pool.h"
#include "u_chart_cache.h"  // CHART_FILETYPE
#include "u_chart_generic.h"


enum {
  CHART_BACKGROUND_COLOR = 100,  // colour-table entry of the chart background
  CHART_PAUSE_TICKS = 5000,      // longest hold of the detailed pass by the view task
  CHART_FAST_BUDGET_MS = 100,    // one call of the quick pass
  CHART_TRANSPARENT_KEY = 0xF81F,
};

// Chart task: renders or confirms the picture of one pane; FALSE when nothing was done.
BOOLEAN T_CHART_bBackgroundRender(S32 nChartScale, CHART_TYPE eChartType);
// Picks the chart and map for a view and fills the map context; CHART_RENDERED on success,
// VENDOR_NO_CHART when no chart fits.
U32 T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM, MAPCONTEXT2* pMapContext,
                        POINT* pptCenterRel, S32 nAllowedOverzoomLevels, S32* pnSuitability, BOOLEAN* pbCovered,
                        BOOLEAN bOldEyes);
// The view of a picture the chart task renders: as T_CHART_eChooseView over the vendor charts;
// where none has a map there and the in-house engine draws, a view over the whole world.
U32 T_CHART_eChoosePictureView(S32 nChartScale, const POINT* pptCenterMM, MAPCONTEXT2* pMapContext, POINT* pptCenterRel,
                               S32 nAllowedOverzoomLevels, S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN bOldEyes);
// View task: the quick land and coast pass, at most 100 ms a call; CHART_NOT_RENDERED when it
// must be continued (bContinue TRUE) on the next call.
ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, BOOLEAN bContinue);
// Chart task: the detailed pass into the pane's graphics context.
ERRORCODE T_CHART_eRenderDetailedMap(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI, S32* pRenderingPercentage,
                                     BOOLEAN bChartView, CHART_TYPE eChartType);
// The detailed pass's checkpoint (chart task only): handles mail and the view task's pause;
// TRUE to stop the pass.
BOOLEAN T_CHART_bCheckpointDetailed(void);
// View task: puts the best stored picture into the pane's bitmap; FALSE when none serves. The
// live depth map is drawn into a copy of the picture, except while the pane's cursor moved less
// than a second ago (then a copy of the same view is shown, else the plain picture).
BOOLEAN T_CHART_bRenderingAvailable(NAV_VIEW_INFO* pNVI, S32 nClipLeft, S32 nClipBottom, BOOLEAN* pbOverzoom,
                                    BOOLEAN* pbCovered, BOOLEAN* pbComplete, BOOLEAN bChartView, BOOLEAN bHasOffset,
                                    U32 nLeftPane);
// 15 when the live map lay on the last picture of the main (or right) pane it was drawn into.
S32 T_CHART_s32LiveMapOnPicture(BOOLEAN bRight);
// TRUE when the last picture placed was the one shown before the cursor moved, the live map not
// drawn again while the cursor settles: a pane must not keep it as its saved window.
BOOLEAN T_CHART_bPlacedWhileSettling(void);
// Each pixel of the overlay over the base at alpha (0 to 256); the transparent key leaves the base.
void T_CHART_vBlend(const BITMAP* pBase, const BITMAP* pOverlay, BITMAP* pOut, U32 u32Alpha);
// Chart metres to the relative pixels of a map context's view.
void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pContext, const POINT* pptMM, POINT* pptRel);
// The reverse: a relative pixel of the view to chart metres (x wrapped into the world).
void T_CHART_vConvertRelPixelToMM(const MAPCONTEXT2* pContext, const POINT* pptRel, POINT* pptMM);
// Header, zoom, view and chart view cleared, all layers off, the video size set.
void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY);
// Tests: the render's own state back to its start.
void T_CHART_RENDER_vResetForTest(void);
