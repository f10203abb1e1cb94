// Follow-the-contour entries of the flat interface.
#include "TavSarnovaInterfaceFtc.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "TavChartFtc.h"
#include "TavContourFollower.h"
#include "TavLogging.h"
#include "TavSarnovaInterfaceSearch.h"
#include "TavSarnovaInterfaceState.h"
#include "WebMercator.h"

using namespace TavLib;
using TavSarnova::Lock;
using TavSarnova::State;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr double MinSearchMeters = 4.0;
constexpr double MaxSearchMeters = 100.0;
constexpr int FtcSearchLayer = 0;

void clearFtc(TavSarnova::ModuleState& s)
{
  s.m_pTavChartFtc.reset();
  s.m_TavHighlightContourLeft.clear();
  s.m_TavHighlightContourRight.clear();
  s.m_TavHighlightContourFollow.clear();
}

BRENMARLATLONG pointOf(const Brenmar::TavChartContour& contour, unsigned index)
{
  if (index >= contour.size()) return {0.0f, 0.0f};
  const TavMMPointF p = contour[index].offsetPoint;
  return {float(WebMercator::YToLat(p.y)), float(WebMercator::XToLon(p.x))};
}

// The follower on the contour nearest the position, null when there is none within the radius.
TavContourFollowerPtr findContour(TavSarnova::ModuleState& s, double lat, double lon, double radiusPixels)
{
  const double meters = std::clamp(radiusPixels * s.m_dMeterPerPixel, MinSearchMeters, MaxSearchMeters);
  // metres taken as a Mercator y, as the search has always read them; the follower's radius is
  // in root units, 360 degrees to the unit
  const double radiusRoot = WebMercator::YToLat(meters) / 360.0;
  if (!s.m_pTavFileWithBackground || !s.m_pTavView) return {};
  if (!s.m_pRenderAssets) vUpdateSearchViewAssets();
  if (!s.m_pRenderAssets) return {};
  const TavViewOptionsPtr options(s.m_viewOptions ? new TavViewOptions(*s.m_viewOptions) : new TavViewOptions());
  options->setTextScaleFactor(1.0f);
  options->setSymbolScaleFactor(1.0f);
  s.m_pRenderAssets->SetViewOptions(options);
  return TavContourFollower::Create(s.m_pTavFileWithBackground, s.m_pRenderAssets, s.m_pTavView->MaxLevel(),
                                    TavLocation{lat, lon}, FtcSearchLayer, radiusRoot, TavDepthRange());
}

}  // namespace

BOOLEAN bInitFtc(double dLatitude, double dLongitude, double dRaidusInPixel)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  clearFtc(s);
  try {
    const TavContourFollowerPtr follower = findContour(s, dLatitude, dLongitude, dRaidusInPixel);
    if (!follower || !follower->Found()) return FALSE;
    s.m_pTavChartFtc.reset(new Brenmar::TavChartFtc(follower));
    s.m_pTavChartFtc->vUpdateHighlightContour(0.0);
    s.m_TavHighlightContourLeft = s.m_pTavChartFtc->rGetHighlightContourLeft();
    s.m_TavHighlightContourRight = s.m_pTavChartFtc->rGetHighlightContourRight();
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d no contour followed: %s", __FILE__, __LINE__, e.what());
    clearFtc(s);
    return FALSE;
  }
  std::printf("find brenmar contour %d, %d\n", int(s.m_TavHighlightContourLeft.size()),
              int(s.m_TavHighlightContourRight.size()));
  return TRUE;
}

void vGetFTCContour(int s32FtcOption, double dLat, double dLon, double dOffset)
{
  std::printf("update brenmar contour navigation\n");
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  if (!s.m_pTavChartFtc) return;
  try {
    s.m_TavHighlightContourFollow = s.m_pTavChartFtc->rGetFTCContour(s32FtcOption, dLat, dLon, dOffset);
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d no follow path: %s", __FILE__, __LINE__, e.what());
  }
}

void vUpdateHighlightContour(double dOffset)
{
  std::printf("update brenmar contour selection\n");
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  if (!s.m_pTavChartFtc) return;
  s.m_pTavChartFtc->vUpdateHighlightContour(dOffset);
  s.m_TavHighlightContourLeft = s.m_pTavChartFtc->rGetHighlightContourLeft();
  s.m_TavHighlightContourRight = s.m_pTavChartFtc->rGetHighlightContourRight();
}

void vClearFtc(void)
{
  Guard g(Lock());
  clearFtc(State());
}

unsigned s32GetLeftContourPointCount(void)
{
  Guard g(Lock());
  return unsigned(State().m_TavHighlightContourLeft.size());
}

unsigned s32GetRightContourPointCount(void)
{
  Guard g(Lock());
  return unsigned(State().m_TavHighlightContourRight.size());
}

unsigned s32GetFTCContourPointCount(void)
{
  Guard g(Lock());
  return unsigned(State().m_TavHighlightContourFollow.size());
}

BRENMARLATLONG vGetLeftContourPoint(unsigned u32Index)
{
  Guard g(Lock());
  return pointOf(State().m_TavHighlightContourLeft, u32Index);
}

BRENMARLATLONG vGetRightContourPoint(unsigned u32Index)
{
  Guard g(Lock());
  return pointOf(State().m_TavHighlightContourRight, u32Index);
}

BRENMARLATLONG vGetFTCContourPoint(unsigned u32Index)
{
  Guard g(Lock());
  return pointOf(State().m_TavHighlightContourFollow, u32Index);
}

double dGetFtcDepth(void)
{
  Guard g(Lock());
  return State().m_pTavChartFtc ? State().m_pTavChartFtc->dGetContourDepth() : 0.0;
}
