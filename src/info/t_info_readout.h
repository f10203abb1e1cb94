// The readouts drawn over the pictures: the data-box overlays in outlined digits (sonar, chart
// and radar, ice fishing), the probe overlay, and their colours. The cursor readout bar, the
// cursor icon and the waypoint bar are declared with the readout engine's other calls
// (t_info_nbr.h). All run in the caller's task, mostly the view task.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "t_view_split.h"
#include "u_view.h"

// Text colour (returned) and outline colour for outlined readouts over a view's picture:
// RGB565 values of the colour table at the time of the call.
U32 T_INFO_u32GetDataBoxOverlayColor(LAYER_ID eView, U32* pu32ColorOutline);
U32 T_INFO_u32GetProbrixOverlayColor(LAYER_ID eView, U32* outline);

// Nothing is drawn while the readouts option is "Off".
void T_INFO_vDrawSonarDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView);
void T_INFO_vDrawChartDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView);
void T_INFO_vDrawIceDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView);
void T_INFO_vDrawProbrixOverlay(BITMAP* pBitmap, LAYER_ID eView, DATA_BOXES_OPTION eDataBoxOption);

// Pictures of the cursor readout, the waypoint bar and the overlays.
extern const ICON Cursor_icon;
extern const ICON Waypointcursor_icon;
extern const ICON CorvioNav_icon;
extern const ICON CorvioNavPaused_icon;
extern const ICON trailixStart_icon;
extern const ICON trailixEnd_icon;
extern const ICON rec_active_icon;
extern const ICON Circle_Radius_Slider_Active_Asset;
extern const ICON QZ_Moon_Phase_New;
extern const ICON QZ_Moon_Phase_First;
extern const ICON QZ_Moon_Phase_Full;
extern const ICON QZ_Moon_Phase_Third;
extern const ICON QZ_Sunrise_Sunset_Icon_Ornax_9;
extern const ICON QZ_Sunrise_Sunset_Icon_Ornax_9_White;
extern const ICON WSVGA_Pellor_Probrix_Overlay_Surface_Icon_Black;
extern const ICON WSVGA_Pellor_Probrix_Overlay_Surface_Icon_White;
extern const ICON WSVGA_Pellor_Probrix_Overlay_Probe_Icon_Black;
extern const ICON WSVGA_Pellor_Probrix_Overlay_Probe_Icon_White;
