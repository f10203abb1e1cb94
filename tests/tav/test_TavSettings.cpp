// Engine settings: which INI file belongs to a path, and the keys the file layer and tiles read.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TavSettings.h"

using namespace TavLib;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  QString Put(const char* name, const QByteArray& text)
  {
    QFile f(m_dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return f.fileName();
  }
  QTemporaryDir m_dir;
};

TEST_F(SettingsTest, DefaultsAndMissingFiles)
{
  TavSettings s;
  EXPECT_FALSE(s.m_tavIniFound);
  EXPECT_TRUE(s.disabledLayers().empty());
  EXPECT_TRUE(s.defaultTheme().isNull());
  EXPECT_EQ(s.displayPixelsPerMeter(), -1);
  EXPECT_FALSE(s.displayTileId() || s.displayRenderTime() || s.antiAlias() || s.drawBoundaryPen() ||
               s.rasterTransparency());
  s.load(m_dir.filePath("none.tav"));
  EXPECT_FALSE(s.m_tavIniFound);
  s.load(Put("lake.tav", "chart"));  // a chart without any INI file beside it
  EXPECT_FALSE(s.m_tavIniFound);
}

TEST_F(SettingsTest, TheChartsOwnIniWinsOverTavIni)
{
  Put("tav.ini", "[TavLib]\ndefault_theme=night\n");
  const QString chart = Put("lake.tav", "chart");
  EXPECT_EQ(TavSettings(chart).defaultTheme(), "night");
  EXPECT_EQ(TavSettings(m_dir.path()).defaultTheme(), "night");
  Put("lake.ini", "[TavLib]\ndefault_theme=dusk\ndisabled_layers=3,7\n");
  TavSettings s(chart);
  EXPECT_TRUE(s.m_tavIniFound);
  EXPECT_EQ(s.defaultTheme(), "dusk");
  s.load(chart);  // layers are appended to
  EXPECT_EQ(s.disabledLayers(), (std::vector<int>{3, 7, 3, 7}));
}

TEST_F(SettingsTest, BoundaryPen)
{
  struct Case {
    const char* text;
    bool drawn;
    QColor color;
  } cases[] = {
      {"boundary_pen_color=FF0000\nboundary_pen_thickness=2\n", true, QColor(255, 0, 0)},
      {"boundary_pen_color=FF0000\nboundary_pen_thickness=0\n", false, QColor()},
      {"boundary_pen_colour=00FF00\nboundary_pen_color=80FF0000\nboundary_pen_thickness=1\n", true,
       QColor(255, 0, 0, 128)},
      {"boundary_pen_colour=0000FF\nboundary_pen_thickness=1\n", true, QColor(0, 0, 255)},
      {"boundary_pen_color=zz\nboundary_pen_thickness=1\n", false, QColor()},
  };
  for (const Case& c : cases) {
    Put("tav.ini", QByteArray("[TavLib]\n") + c.text);
    const TavSettings s(m_dir.path());
    EXPECT_EQ(s.drawBoundaryPen(), c.drawn) << c.text;
    EXPECT_EQ(s.boundaryPenColor(), c.color) << c.text;
  }
}

}  // namespace
