// A paint device that records what is drawn on it: every image with its target and source
// rectangles, every text with its point size, and every path, each with the world transform
// in force, so drawing tests can check places, turns and sizes without reading pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>

#include <cmath>
#include <vector>

namespace TavTest {

struct DrawnImage {
  QRectF target;
  QRectF source;
  QTransform transform;
};
struct DrawnText {
  QString text;
  QPointF at;
  qreal pointSize;
  QColor color;
  QTransform transform;
};
struct DrawnPath {
  QRectF bounds;
  QColor brush;
  QTransform transform;
};

// The turn of a transform in degrees, clockwise on screen.
inline double TurnDegrees(const QTransform& t) { return std::atan2(t.m12(), t.m11()) * 180.0 / M_PI; }

class RecordingEngine : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState& s) override
  {
    if (s.state() & QPaintEngine::DirtyTransform) m_transform = s.transform();
    if (s.state() & QPaintEngine::DirtyPen) m_pen = s.pen();
    if (s.state() & QPaintEngine::DirtyBrush) m_brush = s.brush();
  }
  void drawPixmap(const QRectF& r, const QPixmap&, const QRectF& sr) override { images.push_back({r, sr, m_transform}); }
  void drawImage(const QRectF& r, const QImage&, const QRectF& sr, Qt::ImageConversionFlags) override
  {
    images.push_back({r, sr, m_transform});
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override
  {
    texts.push_back({item.text(), p, item.font().pointSizeF(), m_pen.color(), m_transform});
  }
  void drawPath(const QPainterPath& path) override { paths.push_back({path.boundingRect(), m_brush.color(), m_transform}); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
  {
    QPolygonF polygon;
    for (int i = 0; i < count; ++i) polygon << points[i];
    paths.push_back({polygon.boundingRect(), m_brush.color(), m_transform});
  }
  void drawRects(const QRectF* rects, int count) override
  {
    for (int i = 0; i < count; ++i) paths.push_back({rects[i], m_brush.color(), m_transform});
  }

  std::vector<DrawnImage> images;
  std::vector<DrawnText> texts;
  std::vector<DrawnPath> paths;

 private:
  QTransform m_transform;
  QPen m_pen;
  QBrush m_brush;
};

class RecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  mutable RecordingEngine engine;

 protected:
  int metric(PaintDeviceMetric m) const override
  {
    switch (m) {
      case PdmWidth: return 800;
      case PdmHeight: return 480;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }
};

}  // namespace TavTest
