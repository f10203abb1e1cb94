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
    QPen expected;
    if (c.drawn) {
      expected = QPen(c.color);
      expected.setWidthF(1.5 * s.boundaryPenThickness());
    } else {
      expected.setWidth(0);  // the default outline: a cosmetic hairline
      expected.setCosmetic(true);
    }
    EXPECT_EQ(s.getBoundaryPen(256, 1.5), expected) << c.text;
  }
}

TEST_F(SettingsTest, ContourDrawingAndLineOffsetKeys)
{
  const TavSettings defaults;
  EXPECT_EQ(defaults.contourGridSize(), 4);
  EXPECT_DOUBLE_EQ(defaults.contourGridDeadspace(), 0.3);
  EXPECT_EQ(defaults.contourChainsPerFeature(), 100);
  EXPECT_EQ(defaults.contourLabelsPerChain(), 6);
  EXPECT_EQ(defaults.contourDistanceBetween(), 60);
  EXPECT_EQ(defaults.contourOverzoomLevels(), 3);
  EXPECT_EQ(defaults.m_maxContourDepthFeet, 36000);
  EXPECT_TRUE(defaults.renderENC() && defaults.renderFishing() && defaults.m_renderTKvector);
  EXPECT_EQ(defaults.defaultLineOffset(), -1);

  Put("tav.ini", "[TavLib]\ncontour_grid_size=8\ncontour_grid_deadspace=0.5\ncontour_chains_per_feature=7\n"
                 "contour_labels_per_chain=2\ncontour_distance_between_labels=90\ncontour_overzoom_levels=1\n"
                 "max_contour_depth=600\nrender_enc=false\nrender_fishing=0\nrender_tkvector=false\n"
                 "default_line_offset=0\n");
  const TavSettings s(m_dir.path());
  EXPECT_EQ(s.contourGridSize(), 8);
  EXPECT_DOUBLE_EQ(s.contourGridDeadspace(), 0.5);
  EXPECT_EQ(s.contourChainsPerFeature(), 7);
  EXPECT_EQ(s.contourLabelsPerChain(), 2);
  EXPECT_EQ(s.contourDistanceBetween(), 90);
  EXPECT_EQ(s.contourOverzoomLevels(), 1);
  EXPECT_EQ(s.m_maxContourDepthFeet, 600);
  EXPECT_FALSE(s.renderENC() || s.renderFishing() || s.m_renderTKvector);
  EXPECT_EQ(s.defaultLineOffset(), 0);
}

}  // namespace
