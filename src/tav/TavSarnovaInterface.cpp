// The flat interface: module state, start, chart sources, versions and the view geometry.
#include "TavSarnovaInterface.h"

#include <stdio.h>
#include <string.h>

#include <QByteArray>
#include <QGuiApplication>
#include <cmath>
#include <exception>

#include "TavChartStore.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavLogging.h"
#include "TavMountPoint.h"
#include "TavSarnovaInterfaceSearch.h"
#include "TavSarnovaInterfaceState.h"
#include "TavSarnovaInterfaceTide.h"
#include "WebMercator.h"
#include "h_tick.h"

using namespace TavLib;

namespace TavSarnova {

namespace {
U32 (*s_tickSource)(void) = nullptr;
}

std::recursive_mutex& Lock()
{
  static std::recursive_mutex s_lock;
  return s_lock;
}

ModuleState& State()
{
  static ModuleState s_state;
  return s_state;
}

U32 Tick() { return s_tickSource ? s_tickSource() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }
void SetTickSourceForTest(U32 (*source)(void)) { s_tickSource = source; }

}  // namespace TavSarnova

using TavSarnova::Lock;
using TavSarnova::State;
using Guard = std::lock_guard<std::recursive_mutex>;

void vInitQt(int)
{
  Guard g(Lock());
  if (State().s32InitQt != 0) return;
  if (QGuiApplication::instance() == nullptr) {
    // The unit opens no window: the offscreen platform unless the environment names one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ornax";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  State().s32InitQt = 1;
}

void vInitTavChart(void)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  s.m_pTavView.reset();
  s.m_renderStateMap.clear();
  s.m_viewOptions.reset(new TavViewOptions());
  // The new options know no GPS time yet: the next one is taken whatever the last one was.
  s.m_s64GpsTimeInMSec = 0;
  s.m_pTavView.reset(new TavView());
  s.m_pTavView->SetFrameSize(s.m_s32ViewWidth, s.m_s32ViewHeight);
  s.m_pTavView->SetMinTileSize(192);
  try {
    TavChartStore::instance()->clear();
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d chart store not emptied: %s", __FILE__, __LINE__, e.what());
  }
  TavSarnova::vInitColorPalette();
  s.s32InitTavChart = 1;
}

void vCloseTavChart(void)
{
  Guard g(Lock());
  State().m_pTavView.reset();
  State().m_renderStateMap.clear();
}

void vAddMapFilePath(const char* cMapPath, const void*)
{
  if (cMapPath == nullptr) return;
  Guard g(Lock());
  try {
    TavChartStore::instance()->add(TavMountPoint(QString::fromUtf8(cMapPath)));
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d chart directory %s not added: %s", __FILE__, __LINE__, cMapPath, e.what());
  }
}

namespace {

// Opens one chart file into the set; a file that does not open is left out.
void AddChartFile(const TavFileWithBackgroundPtr& set, const QString& name)
{
  try {
    const TavFileSourcePtr source = TavFileSourceFile::Create(name);
    printf("create map file %s\n", name.toLocal8Bit().constData());
    fflush(stdout);
    set->AddFile(TavFile::Create(source));
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d chart file %s left out: %s", __FILE__, __LINE__, qPrintable(name), e.what());
  }
}

}  // namespace

void vUpdateTavChartSource(void)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  s.m_pTavFileWithBackground = TavFileWithBackground::Create();
  vSetTideTextChartSet(s.m_pTavFileWithBackground);
  std::vector<QString> names;
  try {
    names = TavChartStore::instance()->chartFilenames();
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d no chart list: %s", __FILE__, __LINE__, e.what());
  }
  if (names.empty()) {
    vUpdateSearchViewAssets();
    return;
  }
  AddChartFile(s.m_pTavFileWithBackground, names.front());
  if (names.size() >= 2) AddChartFile(s.m_pTavFileWithBackground, names.back());
  // The unit's display density, for the symbols' and texts' physical size.
  enum { DISPLAY_PIXELS_PER_METER = 4634 };
  s.m_pTavFileWithBackground->SetDisplayPixelsPerMeter(DISPLAY_PIXELS_PER_METER);
  for (int i = 0; i < s.m_pTavFileWithBackground->GetFileCount(); ++i) {
    const TavSettingsPtr settings = s.m_pTavFileWithBackground->GetFile(i)->GetTavSettings();
    if (settings) settings->setDisplayPixelsPerMeter(DISPLAY_PIXELS_PER_METER);
  }
  vUpdateSearchViewAssets();
}

S32 s32CheckTavFile(const char* pFileName)
{
  if (pFileName == nullptr) return 0;
  Guard g(Lock());
  try {
    return TavFileSourceFile::IsValid(QString::fromUtf8(pFileName)) ? 1 : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

void rGetVersions(TavMapDataInfo* pInfo, const char* cMapPath)
{
  if (pInfo == nullptr) return;
  *pInfo = TavMapDataInfo{};
  if (s32CheckTavFile(cMapPath) == 0) return;
  Guard g(Lock());
  try {
    const QSharedPointer<TavFileSourceFile> source = TavFileSourceFile::Create(QString::fromUtf8(cMapPath));
    pInfo->s32BuildVersion1000 = int(source->BuildNumberTimes1000());
    pInfo->s32PartMajor = int(source->PartNumberMajor());
    pInfo->s32PartMinor = int(source->PartNumberMinor());
    const QByteArray text = source->BuildNumber().toLatin1();
    if (!text.isEmpty())
      snprintf(pInfo->buildNumber, sizeof pInfo->buildNumber, "%s", text.constData());
    else
      snprintf(pInfo->buildNumber, sizeof pInfo->buildNumber, "%1.3f", double(float(pInfo->s32BuildVersion1000) * 0.001f));
  } catch (const std::exception& e) {
    *pInfo = TavMapDataInfo{};
    qCWarning(TavLib::tavLog, "%s:%d no versions of %s: %s", __FILE__, __LINE__, cMapPath, e.what());
  }
}

BOOLEAN bGetmapInfo(const char* cMapPath)
{
  if (cMapPath == nullptr) return FALSE;
  Guard g(Lock());
  try {
    return TavChartStore::instance()->chartInfo(QString::fromUtf8(cMapPath)) ? TRUE : FALSE;
  } catch (const std::exception&) {
    return FALSE;
  }
}

void SetViewSize(int s32ViewWidth, int s32ViewHeight)
{
  Guard g(Lock());
  State().m_s32ViewWidth = s32ViewWidth;
  State().m_s32ViewHeight = s32ViewHeight;
  if (State().m_pTavView) State().m_pTavView->SetFrameSize(s32ViewWidth, s32ViewHeight);
}

void SetViewPosition(double dLatitude, double dLongitude)
{
  Guard g(Lock());
  State().m_dLatitude = dLatitude;
  State().m_dLongitude = dLongitude;
}

void SetViewRotation(double dRotation)
{
  Guard g(Lock());
  State().m_dRotation = dRotation;
}

void SetViewScale(double dMeterPerPixel)
{
  Guard g(Lock());
  State().m_dMeterPerPixel = dMeterPerPixel;
}

void SetFastRendering(BOOLEAN bFastRendering)
{
  Guard g(Lock());
  State().m_bFastRendering = bFastRendering;
}

void vSetTavViews(void)
{
  Guard g(Lock());
  TavSarnova::ModuleState& s = State();
  if (!s.m_pTavView) return;
  if (s.m_pTavFileWithBackground) s.m_pTavFileWithBackground->SelectTheme(TavSarnova::ThemeString());
  s.m_dMMPerPixel = s.m_dMeterPerPixel / WebMercator::MetersPerMercatorMeter(s.m_dLatitude);
  s.m_dLatitudeWebMY = WebMercator::LatToY(s.m_dLatitude);
  s.m_dLongitudeWebMX = WebMercator::LonToX(s.m_dLongitude, true);
  // A setter remakes the view's transforms: an unchanged value, as every frame of a still
  // window gives, is left alone (the view's state is the same either way).
  TavView& view = *s.m_pTavView;
  const TavMMPointF centre = view.GetCenterPoint();
  if (centre.x != s.m_dLongitudeWebMX || centre.y != s.m_dLatitudeWebMY)
    view.SetCenterPoint(TavMMPointF{s.m_dLongitudeWebMX, s.m_dLatitudeWebMY});
  const double rotation = std::fmod(360.0 - s.m_dRotation, 360.0) * 0.017453292519943295;
  if (rotation != view.GetRotation()) view.SetRotation(rotation);
  if (s.m_dMMPerPixel != view.GetMMPerPixel() ||
      view.MaxLevel() != WebMercator::Level(s.m_dMMPerPixel, view.GetMinTileSize()))
    view.SetMMPerPixel(s.m_dMMPerPixel);
}
