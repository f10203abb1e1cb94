// The radar view's drawing: the plan-position picture of the full radar view and of the radar
// pane of the chart and radar view (the boat at the centre, echoes, rings, heading line,
// bearing scale, blanked-sector edges, range markers, the cursor line, AIS targets and the
// readout boxes), and the info layer of both views. The draw functions run in the view task;
// the picture is taken and the background rebuilt in the radar view task.
#pragma once

#include "g_bmp.h"
#include "t_radar_data_picture.h"
#include "u_view.h"

void T_RADAR_vDrawView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Rebuilds the background (rings, heading line, bearing scale) about the last centre drawn.
void T_RADAR_vPreDrawView(void);
void T_RADAR_vDrawRadarInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Copies the radar data task's picture into the spare one and swaps it in; FALSE (and the old
// picture kept) when the copy failed.
BOOLEAN T_RADAR_bTakePicture(void);
// The picture the frames draw, for the tests to fill (with no picture being taken meanwhile).
RADAR_IMAGE_DATA_STRUCT* T_RADAR_pShownPictureForTest(void);
// Range circle of marker i (0, 1) at vrm nautical miles on a picture of range nautical miles
// about c: dashed, 2 pixels wide, in the marker's colour; nothing for 0, 999 or a circle smaller
// than one dash period.
void T_RADAR_vDrawVrmCircle(BITMAP* pBitmap, POINT c, int i, float vrm, float range);
