// Reviewed pictures of the engine's tests (tests/golden/tav): a page compared exactly as RGB565,
// written anew with ORNAX_UPDATE_GOLDEN=1, and on a difference saved beside the test as
// NAME.actual.png.
#pragma once

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>
#include "source_path.h"

namespace TavTest {

// White where the two pages differ, black elsewhere.
inline QImage Difference(const QImage& a, const QImage& b)
{
  QImage diff(a.size(), QImage::Format_RGB32);
  diff.fill(Qt::black);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) diff.setPixel(x, y, qRgb(255, 255, 255));
  return diff;
}

inline void ExpectGolden(const QImage& page, const char* name)
{
  const QString golden = QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)) + "/" + name + ".png";
  if (qEnvironmentVariableIntValue("ORNAX_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)));
    ASSERT_TRUE(page.save(golden, "PNG"));
  }
  const QImage reference = QImage(golden).convertToFormat(QImage::Format_RGB16);
  ASSERT_FALSE(reference.isNull()) << qPrintable(golden);
  if (page.convertToFormat(QImage::Format_RGB16) != reference) {
    page.save(QString(name) + ".actual.png", "PNG");
    ADD_FAILURE() << "the page differs from " << qPrintable(golden) << "; see " << name << ".actual.png in "
                  << qPrintable(QDir::currentPath());
  }
}

}  // namespace TavTest
