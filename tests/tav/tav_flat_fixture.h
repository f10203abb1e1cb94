// The flat interface from a fresh module state: the test's own tick source, the engine's log
// lines captured, and a generated chart set (basemap and chart, each in a directory of its own
// so that the store lists them in that order).
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

#include "TavChartStore.h"
#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceState.h"
#include "WebMercator.h"
#include "tav_raster_fixture.h"

namespace TavTest {

// Each read answers the current time, then moves it on by the step.
inline U32 g_now = 1000;
inline U32 g_step = 0;
inline U32 TestTick(void)
{
  const U32 t = g_now;
  g_now += g_step;
  return t;
}

inline QStringList g_log;
inline void Capture(QtMsgType, const QMessageLogContext&, const QString& text) { g_log << text; }

class FlatFixture : public RasterFixture {
 protected:
  void SetUp() override
  {
    RasterFixture::SetUp();
    {
      std::lock_guard<std::recursive_mutex> g(TavSarnova::Lock());
      TavSarnova::State() = TavSarnova::ModuleState();
    }
    TavLib::TavChartStore::instance()->clear();
    g_now = 1000;
    g_step = 0;
    g_log.clear();
    TavSarnova::SetTickSourceForTest(TestTick);
    m_previousHandler = qInstallMessageHandler(Capture);
  }
  void TearDown() override
  {
    qInstallMessageHandler(m_previousHandler);
    TavSarnova::SetTickSourceForTest(nullptr);
    TavLib::TavChartStore::instance()->clear();
    RasterFixture::TearDown();
  }
  static bool Logged(const QString& text)
  {
    for (const QString& line : g_log)
      if (line.endsWith(" " + text)) return true;
    return false;
  }

  // The raster basemap and chart, added as two chart directories, opened as the chart set.
  void OpenRasterSet()
  {
    int i = 0;
    for (auto& [name, chart] : GenTavChart::RasterChartSet()) {
      const QString dir = QString("set%1").arg(i++);
      QDir().mkpath(Path(qPrintable(dir)));
      Write(chart, qPrintable(dir + "/" + QString::fromStdString(name)));
      vAddMapFilePath(qPrintable(Path(qPrintable(dir))), nullptr);
    }
    vUpdateTavChartSource();
  }

  // An 800 x 480 view at level 3 on 256-pixel tiles, centred on world pixel (630, 540).
  static void ViewOnRasterSet(double worldX = 630, double worldY = 540)
  {
    const double world = 256.0 * 8;
    TavLib::WebMercator::RootToLatLon(worldX / world, worldY / world, m_lat, m_lon);
    SetViewSize(Width, Height);
    SetViewPosition(m_lat, m_lon);
    SetViewRotation(0);
    SetViewScale(TavLib::WebMercator::TileMMPerPixel(3, 256) * TavLib::WebMercator::MetersPerMercatorMeter(m_lat));
  }
  // One frame as the chart task makes it.
  int Frame(int viewId = 0, bool fast = false)
  {
    SetFastRendering(fast ? TRUE : FALSE);
    vSetTavViews();
    return vRenderTavChart(Width, Height, m_bitmap.data(), viewId);
  }
  QImage Bitmap() const
  {
    return QImage(reinterpret_cast<const uchar*>(m_bitmap.data()), Width, Height, Width * 2, QImage::Format_RGB16)
        .copy();
  }

  static constexpr int Width = 800, Height = 480;
  std::vector<U32> m_bitmap = std::vector<U32>(Width * Height / 2, 0x12345678u);
  static inline double m_lat = 0, m_lon = 0;

 private:
  QtMessageHandler m_previousHandler = nullptr;
};

}  // namespace TavTest
