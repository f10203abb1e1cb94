// The flat interface's module state, shared by its module files (and read by the engine's
// tests): the chart set, the view, the options, the user's display settings, the depth
// palettes, one render state per chart window, the last object search and the contour being
// followed, under one recursive lock.
#pragma once

#include <QHash>
#include <QImage>
#include <QSharedPointer>
#include <QString>

#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "TavChartFtc.h"
#include "TavChartInfo.h"
#include "TavFileWithBackground.h"
#include "TavPoints.h"
#include "TavQueryItem.h"
#include "TavRenderAssets.h"
#include "TavView.h"
#include "TavViewOptions.h"
#include "g_icon.h"
#include "l_types.h"

namespace TavSarnova {

class WindowFrame;
using WindowFramePtr = QSharedPointer<WindowFrame>;

// Tile counts and progress of one window's render; the render writes the percentage.
struct RenderProgress {
  explicit RenderProgress(S32& percentage) : m_percentageProgress(percentage) {}
  void RenderProgressCallback() { m_percentageProgress = S32(m_percentageComplete); }

  float m_percentageComplete = 0;
  int m_tileCount = 0;
  int m_tileIndex = 0;
  int m_cachedCount = 0;
  S32& m_percentageProgress;
};
using RenderProgressPtr = QSharedPointer<RenderProgress>;

struct TavRenderState {
  RenderProgressPtr renderProgress;
  WindowFramePtr frame;
  QSharedPointer<QImage> previousRender;
  TavLib::TavMMPointF previousCenter{0.0, 0.0};
  bool bHasPreviousCenter = false;
  BOOLEAN bPreviousRenderFull = FALSE;
  BOOLEAN bPreviousRenderFast = FALSE;
  BOOLEAN bPreviousRenderAllTiles = FALSE;
  int previousZoomLevel = -1;
  int previousCachedTileCount = 0;
  int previousRenderedTileCount = 0;
  double previousRotation = 0.0;
  // The scale and size of the last render's view: another one within the same level is a move.
  double previousMMPerPixel = 0.0;
  int previousViewWidth = 0, previousViewHeight = 0;
  // The symbol and text scale of the last render: pre-rendered pictures of another scale go.
  float previousSymbolScale = 0.0f;
  float previousTextScale = 0.0f;
  // Shared with the progress object, which writes it while the frame renders.
  QSharedPointer<S32> s32RenderingPercentage = QSharedPointer<S32>(new S32(0));
};

using DplColorPalette = std::vector<int>;

// One converted result icon: the record handed out and the pixels it points at.
struct QueryIcon {
  ICON icon{nullptr, nullptr, 0, 0, ICON_PNG_IMAGE32, 0, 0};
  std::vector<U8> pixels;
};
constexpr int QueryIconCount = 256;

// What the render last built the view options' depth lists from: it builds them before every
// render, and an unchanged input leaves them as they are. The options object is held, so that
// another one (vInitTavChart makes a new one) never matches.
struct DepthShadingInputs {
  TavLib::TavViewOptionsPtr options;
  double min = 0, max = 0;
  DplColorPalette palette;
};
struct DepthHighlightBand {
  double min = 0, max = 0;
  int rgb = 0;
  bool operator==(const DepthHighlightBand&) const = default;
};
struct DepthHighlightInputs {
  TavLib::TavViewOptionsPtr options;
  std::array<DepthHighlightBand, 4> bands{};
  int count = 0;
  bool operator==(const DepthHighlightInputs&) const = default;
};
struct DepthFilterInputs {
  TavLib::TavViewOptionsPtr options;
  bool on = false;
  double range = 0;
  bool operator==(const DepthFilterInputs&) const = default;
};

struct ModuleState {
  int s32InitQt = 0;
  int s32InitTavChart = 0;
  TavLib::TavFileWithBackgroundPtr m_pTavFileWithBackground;
  TavLib::TavViewPtr m_pTavView;
  TavLib::TavViewOptionsPtr m_viewOptions;
  std::map<int, TavRenderState> m_renderStateMap;
  int m_s32ViewWidth = 1024, m_s32ViewHeight = 768;
  double m_dLatitude = 0, m_dLongitude = 0, m_dRotation = 0;
  double m_dMeterPerPixel = 1.0, m_dMMPerPixel = 1.0;
  double m_dLatitudeWebMY = 0, m_dLongitudeWebMX = 0;
  BOOLEAN m_bFastRendering = FALSE;
  U32 m_u32StartRenderingTimer = 0;
  U32 m_u32PreviousPositionTime = 0;

  BOOLEAN m_bInternational = FALSE, m_bNightMode = FALSE, m_bIconSize = FALSE, m_bTextSize = FALSE;
  int m_eDepthUnit = 0, m_eSpeedUnit = 0;
  BOOLEAN m_bSoundingFilter = TRUE, m_bRockFilter = TRUE;
  double m_dSoundingFilterRange = 10.0, m_dRockFilterRange = 10.0;
  BOOLEAN m_bContourLinesFilter = TRUE;
  double m_dContourLinesMinRange = 0, m_dContourLinesMaxRange = 0;
  S64 m_s64GpsTimeInMSec = 0;
  int m_s32TimeZoneShiftinSeconds = 0;

  int m_s32DepthShadingColor = 0, m_s32DepthShadingColorBlue = 20;
  double m_dDepthShadingMinRangeinMeter = 0, m_dDepthShadingMaxRangeinMeter = 10.0;
  BOOLEAN m_bDepthHighlight = TRUE;
  BOOLEAN m_bDepthHighlightN[4] = {TRUE, TRUE, TRUE, TRUE};
  int m_s32DepthHighlightColor[4] = {-1, -1, -1, -1};
  double m_dDepthHighlightMinRangeinMeter[4] = {0, 0, 0, 0};
  double m_dDepthHighlightMaxRangeinMeter[4] = {10.0, 10.0, 10.0, 10.0};
  BOOLEAN m_bShallowWaterHighlight = TRUE;
  double m_dShallowWaterHighlightMaxRangeinMeter = 10.0;

  DplColorPalette m_DepthShadingDq1Day, m_DepthShadingDq1Night, m_DepthShadingDq2Day, m_DepthShadingDq2Night;
  DplColorPalette m_DepthShadingTraditionDay, m_DepthShadingTraditionNight;
  DplColorPalette m_DepthShadingBlueDay, m_DepthShadingBlueNight;
  DplColorPalette m_DepthShadingBlueInvertedDay, m_DepthShadingBlueInvertedNight;
  DplColorPalette m_ActiveDepthShadingColorPalette;
  DepthShadingInputs m_depthShadingBuiltFrom;
  DepthHighlightInputs m_depthHighlightsBuiltFrom;
  DepthFilterInputs m_soundingFilterBuiltFrom, m_rockFilterBuiltFrom;

  // The object search: its render assets, the last results and the icons converted from them,
  // and the chart information asked of the chart store, by file name.
  TavLib::TavRenderAssetsPtr m_pRenderAssets;
  TavLib::TavQueryItemsPtr m_QueryResult;
  std::array<QueryIcon, QueryIconCount> m_QueryIcons;
  int m_QueryIconIndex = 0;
  QHash<QString, TavLib::TavChartInfoPtr> m_chartInfo;

  // Follow-the-contour: the picked contour's walks and the copies the point getters read.
  QSharedPointer<Brenmar::TavChartFtc> m_pTavChartFtc;
  Brenmar::TavChartContour m_TavHighlightContourLeft, m_TavHighlightContourRight, m_TavHighlightContourFollow;
};

// The module's one lock; every entry holds it for its whole run.
std::recursive_mutex& Lock();
// The state; callers hold Lock().
ModuleState& State();
// The render's millisecond tick: the unit's free-running timer, or a test's own source (null:
// back to the timer).
U32 Tick();
void SetTickSourceForTest(U32 (*source)(void));

// Steps of the render shared between the module files.
QString ThemeString();
void vUpdateSoundingFilter();
void vUpdateRockFilter();
void vUpdateContourLinesFilter();
void vInitColorPalette();
void vUpdateBlueColorPalette();
void vUpdateActiveDepthShadingColorPalette();
void vUpdateDepthShadingPalette();
void vUpdateDepthHighlightPalette();

// What the window's frame did in its last render (tests read it).
struct FrameReport {
  int tilesDrawn = 0;        // tile images drawn into the bitmap
  int tilesRendered = 0;     // tile images made anew (not from the frame's cache)
  int overrideZoomLevel = -1;
  int renderItemPasses = 0;  // texts and symbols drawn over all tiles, counted over the frame's life
};
FrameReport LastFrameReport(int viewId);

}  // namespace TavSarnova
