// Engine settings: which INI file belongs to a path, and the keys the file layer and tiles read.
#include <QDir>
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
  // A directory of its own per case: settings files are cached by path.
  QString CaseDir(int i, const QByteArray& ini)
  {
    const QString dir = m_dir.filePath(QString("case%1").arg(i));
    QDir().mkpath(dir);
    QFile f(dir + "/tav.ini");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
    return dir;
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
  int i = 0;
  for (const Case& c : cases) {
    const TavSettings s(CaseDir(i++, QByteArray("[TavLib]\n") + c.text));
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

TEST_F(SettingsTest, ADirectoryWithoutTavIniTakesTheDefaultChart)
{
  const TavSettings s(m_dir.path());
  EXPECT_TRUE(s.m_tavIniFound);
  EXPECT_EQ(s.defaultChart(), "test.tav");
  const TavSettings defaults;
  EXPECT_EQ(s.defaultDepthAreaMinimumColor(), defaults.defaultDepthAreaMinimumColor());
  EXPECT_EQ(s.getHazardTextOutlinePen()->color(), QColor(0xFF, 0x40, 0x00));
  EXPECT_EQ(s.getHazardTextPen()->color(), QColor(Qt::black));
  EXPECT_TRUE(defaults.getHazardTextPen().isNull()) << "no pens before a load";
  EXPECT_FALSE(s.getBackgroundColor().isValid());
}

TEST_F(SettingsTest, Colours)
{
  struct Case {
    const char* value;
    QColor color;
  } cases[] = {
      {"80FF0000", QColor(255, 0, 0, 128)},
      {"00FF0000", QColor(255, 0, 0)},
      {"00FF00", QColor(0, 255, 0)},
      {"zz", QColor(0xFF, 0xCC, 0x99)},
      {"0", QColor(0xFF, 0xCC, 0x99)},
  };
  int i = 0;
  for (const Case& c : cases) {
    const TavSettings s(
        CaseDir(i++, QByteArray("[TavLib]\ndepth_area_minimum_color=") + c.value + "\nbackground_color=" + c.value + "\n"));
    EXPECT_EQ(s.defaultDepthAreaMinimumColor(), c.color) << c.value;
    EXPECT_EQ(s.getBackgroundColor().isValid(), c.color != QColor(0xFF, 0xCC, 0x99)) << c.value;
  }
}

TEST_F(SettingsTest, RenderingKeys)
{
  Put("tav.ini", "[TavLib]\nminimum_z_order_rendering=-99\nrender_nautical=false\nrender_hdboundaries=1\n"
                 "render_unprocessed_enc_cs=true\nunique_string_per_tile=1\nenc_minlevel_adjustment=2\n"
                 "depth_area_maximum_feet=300\nhazard_text_color=FF00FF\ndefault_chart=/x/base.tav\n");
  const TavSettings s(m_dir.path());
  EXPECT_TRUE(s.useMinimumZOrder());
  EXPECT_FLOAT_EQ(s.minimumZOrder(), -99.0f);
  EXPECT_FALSE(s.renderNautical());
  EXPECT_TRUE(s.renderHdBoundary() && s.renderUnprocessedEncCS() && s.uniqueStringPerTile());
  EXPECT_FALSE(s.uniqueStringPerFrame());
  EXPECT_EQ(s.encMinLevelAdjustment(), 2);
  EXPECT_EQ(s.defaultDepthAreaMaximum(), 300);
  EXPECT_EQ(s.getHazardTextPen()->color(), QColor(255, 0, 255));
  EXPECT_EQ(s.getHazardTextPen()->capStyle(), Qt::SquareCap);
  EXPECT_EQ(s.defaultChart(), "/x/base.tav");
  EXPECT_FALSE(TavSettings(CaseDir(0, "[TavLib]\nminimum_z_order_rendering=-100\n")).useMinimumZOrder());
}

TEST_F(SettingsTest, RenderTimesStayInsideTheChartDirectory)
{
  struct Case {
    const char* value;
    const char* name;
  } cases[] = {
      {"times.txt", "times.txt"}, {"/tmp/times.txt", ""}, {"../times.txt", ""}, {"sub/times.txt", ""},
      {"..", ""},                 {"", ""},
  };
  int i = 0;
  for (const Case& c : cases) {
    const QString dir = CaseDir(i++, QByteArray("[TavLib]\nrender_times_filename=") + c.value + "\n");
    const TavSettings s(dir);
    EXPECT_EQ(s.renderTimesFilename(), c.name) << c.value;
    EXPECT_EQ(s.outputRenderTimes(), *c.name != 0) << c.value;
    EXPECT_EQ(s.renderTimesPath(), *c.name ? QDir(dir).filePath(c.name) : QString()) << c.value;
  }
}

TEST_F(SettingsTest, DisplayDensity)
{
  TavSettings s;
  EXPECT_EQ(s.sampleImage().size(), QSize(1, 1));
  s.setDisplayPixelsPerMeter(4634);
  EXPECT_TRUE(s.hasDisplayPixelsPerMeter());
  EXPECT_EQ(s.sampleImage().dotsPerMeterX(), 4634);
  EXPECT_EQ(s.sampleImage().dotsPerMeterY(), 4634);
}

}  // namespace
