// Sonar view registrars: each registers (TRUE) or removes (FALSE) the layers of one sonar view
// with the view task, the picture layer or its two split windows and the readout layer drawn
// over them. The enabling of the sonar sources switches them as sets; they keep no state.
#pragma once

#include "l_types.h"

void vView2D(BOOLEAN bEnable);
void vView2DZoom(BOOLEAN bEnable);
void vViewZorbDigits(BOOLEAN bEnable);
void vViewDualBeamScreen(BOOLEAN bEnable);
void vViewCircularFlasher(BOOLEAN bEnable);
void vViewVerticalScroll(BOOLEAN bEnable);
void vViewVerticalScroll_HorizontalSplit(BOOLEAN bEnable);
void vViewDownScanvue(BOOLEAN bEnable);
void vViewSideScan2DCombo(BOOLEAN bEnable);
void vViewDownScanvuePlus2D(BOOLEAN bEnable);
void vViewDownScanvuePlusSI(BOOLEAN bEnable);
void vViewDownScanvuePlusSIPlusSonar(BOOLEAN bEnable);
void vViewPPIDisplay2DCombo(BOOLEAN bEnable);
void vViewPPIDisplayDICombo(BOOLEAN bEnable);
void vViewPPIDisplay2DPlusDICombo(BOOLEAN bEnable);
void vViewPPIDisplay(BOOLEAN bEnable);
void vViewPPIHalfDisplay(BOOLEAN bEnable);
void vViewOverlayCombo(BOOLEAN bEnable);
void vChartPlusDIView(BOOLEAN bEnable);
