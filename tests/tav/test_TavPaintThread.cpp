// Drawing on a thread of Qt's global pool: the caller waits for the drawing, a call from a pool
// thread draws in line (a one-thread pool would otherwise wait for itself), and an exception of
// the drawing reaches the caller.
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <stdexcept>

#include "TavPaintThread.h"

using namespace TavLib;

namespace {

// The global pool at one thread for a test, as on a one-core unit.
class OneThreadPool : public testing::Test {
 protected:
  void SetUp() override { QThreadPool::globalInstance()->setMaxThreadCount(1); }
  void TearDown() override { QThreadPool::globalInstance()->setMaxThreadCount(m_threads); }
  static bool OnPoolThread() { return QThreadPool::globalInstance()->contains(QThread::currentThread()); }

 private:
  const int m_threads = QThreadPool::globalInstance()->maxThreadCount();
};

TEST_F(OneThreadPool, DrawsOnAPoolThreadAndReturnsWhenTheDrawingIsDone)
{
  QImage image(64, 256, QImage::Format_RGB16);
  image.fill(0);
  bool onPool = false, nestedOnPool = false;
  PaintOnPoolThread([&] {
    onPool = OnPoolThread();
    PaintOnPoolThread([&] { nestedOnPool = OnPoolThread(); });
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawPolygon(QPolygonF({{1.5, 0.5}, {60.5, 2.5}, {50.5, 250.5}, {3.5, 240.5}}));
  });
  EXPECT_FALSE(OnPoolThread());
  EXPECT_TRUE(onPool);
  EXPECT_TRUE(nestedOnPool);
  EXPECT_EQ(image.pixel(30, 128), qRgb(255, 0, 0));
}

TEST_F(OneThreadPool, AnExceptionOfTheDrawingReachesTheCaller)
{
  EXPECT_THROW(PaintOnPoolThread([] { throw std::runtime_error("tile"); }), std::runtime_error);
  bool drawn = false;
  PaintOnPoolThread([&] { drawn = true; });
  EXPECT_TRUE(drawn) << "the pool is free again";
}

}  // namespace
