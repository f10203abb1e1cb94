// The calls of the autopilot navigation modes into their neighbours, each defined by its owner:
// the trolling-motor autopilot's commands and queries (the live depth map's traced contours are
// u_mapgenerator.h's, the lake-map library's contour tracks t_nav_lakemap.h's). A test can set a
// table of answers and count each call (T_NAV_CALLS_u32Count); the paths sent to the autopilot
// are kept for the test to read.
// T_NAV_CORVIO_NBR_vReset also puts the same table's answers in place of the in-house chart
// engine's contour path (t_nav_ftc_engine.h).
#pragma once

#include <string>
#include <vector>

#include "l_types.h"
#include "t_nav_ftc_engine.h"
#include "t_nav_nbr.h"
#include "u_livemapper.h"    // follow-the-contour on the live map
#include "u_mapgenerator.h"  // its traced sides, DQShmFTCResult

// ---- Autopilot (27) ----
#include "u_corvio.h"          // the followed path's target index, the contour's name
#include "u_corvio_records.h"  // the path sent to follow, extend or offset

// ---- In-house chart engine (16): one point of its contour paths ----
typedef BRENMARLATLONG FTC_ENGINE_POINT;

// ---- The answers and what was sent ----
typedef struct {
  U32 u32TargetIndex;             // what a test's installed autopilot calls answer as the target index
  std::vector<FTC_ENGINE_POINT> engine, engineRight, engineLeft;
  double dEngineDepth;
} T_NAV_CORVIO_NBR_ANSWERS;
// The answers (tests change them; T_NAV_CORVIO_NBR_vReset puts the defaults back and makes
// them the chart engine's contour path).
T_NAV_CORVIO_NBR_ANSWERS* T_NAV_CORVIO_NBR_pAnswers(void);
typedef struct {
  // Filled by the tests from the autopilot mail and calls:
  std::vector<POINT> points;  // the last path sent by follow, extend or offset
  std::string name;           // the last follow's name
  std::string contourLabel;   // the last U_CORVIO_vUpdateContourStr
  U32 u32Heading;             // the last heading adjustment
  int nEngineOption;
  double dEngineLat, dEngineLon, dEngineOffset;
} T_NAV_CORVIO_NBR_SENT;
T_NAV_CORVIO_NBR_SENT* T_NAV_CORVIO_NBR_pSent(void);
void T_NAV_CORVIO_NBR_vReset(void);

// ---- Pictures of the contour and circle menus and marks ----
#include "g_art.h"

// ---- The senders of CMD_ID_NAV_CORVIO ----
#include "u_nav_corvio.h"
