// Render assets over a generated chart's presentation: objects built once and handed out
// again, pens per width scale, the slots that reset and clear leave, the lookups of an object
// without a presentation, the text measurements kept per font, and the ENC bundle's fall-back
// on the cached pen.
#include <functional>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavLineDefinition.h"
#include "TavRenderAssets.h"
#include "TavSettings.h"
#include "TavTextUtils.h"
#include "TavViewOptions.h"
#include "tav_present_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

class RenderAssetsTest : public ChartFixture {
 protected:
  void SetUp() override
  {
    EnsurePinnedFontsGui();
    GenTavChart::Chart chart = GenTavChart::PresentationChart();
    Write(chart);
    m_presentation = TavFile::Create(TavFileSourceFile::Create(Path()))->GetPresentation();
    m_assets.reset(new TavRenderAssets(m_presentation, TavSettingsPtr(new TavSettings), QImage(1, 1, QImage::Format_RGB32)));
  }
  TavPresentationPtr m_presentation;
  TavRenderAssetsPtr m_assets;
};

}  // namespace

TEST(TavRenderAssets, EveryLookupOfAnObjectWithoutPresentationThrows)
{
  TavRenderAssets assets;
  const std::vector<std::function<void()>> lookups = {
      [&] { assets.GetPen(0, 1.0f); },          [&] { assets.GetBackgroundPen(0, 1.0f); },
      [&] { assets.GetBrush(0); },              [&] { assets.GetFont(0); },
      [&] { assets.GetFontMetrics(0); },        [&] { assets.GetTextPen(0); },
      [&] { assets.GetTextOutlinePen(0); },     [&] { assets.GetEncPen(0); },
      [&] { assets.GetEncBrush(0, 0xFF); },
  };
  for (const auto& lookup : lookups) ExpectThrow<TavException>(lookup, "Object is not initialized yet!");
  EXPECT_FALSE(assets.settings().isNull());
  EXPECT_TRUE(assets.GetDepthBrush(TavDepth(10000), TavDepth(20000), true).isNull());
  assets.SetViewOptions(TavViewOptionsPtr(new TavViewOptions));
  EXPECT_NO_THROW(assets.GetDepthBrush(TavDepth(10000), TavDepth(20000), true));
}

TEST_F(RenderAssetsTest, PensAreKeptPerWidthScaleAndANullPenStaysNull)
{
  EXPECT_EQ(m_assets->penSlots(), 3);
  const QPenPtr pen = m_assets->GetPen(1, 1.0f);
  ASSERT_FALSE(pen.isNull());
  EXPECT_EQ(m_assets->GetPen(1, 1.0f), pen);
  const QPenPtr wider = m_assets->GetPen(1, 1.35f);
  ASSERT_FALSE(wider.isNull());
  EXPECT_NE(wider, pen);
  EXPECT_GT(wider->widthF(), pen->widthF());
  EXPECT_EQ(m_assets->GetPen(1, 1.0f), pen);
  EXPECT_NE(m_assets->GetBackgroundPen(1, 1.0f), pen);
  EXPECT_EQ(m_assets->GetBackgroundPen(1, 1.0f), m_assets->GetBackgroundPen(1, 1.0f));

  // Line 0 has no background; with one now, the scale already asked for stays null.
  EXPECT_TRUE(m_assets->GetBackgroundPen(0, 1.0f).isNull());
  const GenTavChart::Bytes lines =
      GenTavChart::LineDefinitionsPayload({{.colorIndex = 1, .thickness = 1, .backgroundColorIndex = 2, .backgroundThickness = 4}}, 40);
  m_presentation->m_lineDefinitions.reset(new TavLineDefinition(Blk(772, lines)));
  EXPECT_TRUE(m_assets->GetBackgroundPen(0, 1.0f).isNull());
  EXPECT_FALSE(m_assets->GetBackgroundPen(0, 2.0f).isNull());
  // Outside the slots: null.
  EXPECT_TRUE(m_assets->GetPen(3, 1.0f).isNull());
  EXPECT_TRUE(m_assets->GetPen(-1, 1.0f).isNull());
}

TEST_F(RenderAssetsTest, SlotObjectsAreBuiltOnceUntilResetWhichKeepsTheSlotCounts)
{
  EXPECT_EQ(m_assets->brushSlots(), 1);
  EXPECT_EQ(m_assets->fontSlots(), 2);
  EXPECT_EQ(m_assets->encPenSlots(), 4);
  const QBrushPtr brush = m_assets->GetBrush(0);
  ASSERT_FALSE(brush.isNull());
  EXPECT_EQ(brush->color(), QColor(0xFF, 0, 0));
  EXPECT_EQ(m_assets->GetBrush(0), brush);
  const QPenPtr text = m_assets->GetTextPen(0);
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(m_assets->GetTextPen(0), text);
  EXPECT_EQ(m_assets->GetTextOutlinePen(0), m_assets->GetTextOutlinePen(0));
  EXPECT_TRUE(m_assets->GetBrush(1).isNull());
  EXPECT_TRUE(m_assets->GetFont(2).isNull());
  // ENC pens and brushes are new every time.
  EXPECT_NE(m_assets->GetEncPen(2), m_assets->GetEncPen(2));
  EXPECT_EQ(m_assets->GetEncBrush(3, 0x40)->color(), QColor(0, 0xFF, 0, 0x40));

  // Another colour table reaches the cached brush only after reset.
  m_presentation->m_colorTable.reset(
      new TavColorTable(Blk(768, GenTavChart::ColorTablePayload(1, {0xFF000000, 0xFF000010, 0xFF400000}))));
  EXPECT_EQ(m_assets->GetBrush(0)->color(), QColor(0xFF, 0, 0));
  m_assets->reset();
  EXPECT_EQ(m_assets->brushSlots(), 1);
  EXPECT_EQ(m_assets->fontSlots(), 2);
  EXPECT_EQ(m_assets->penSlots(), 3);
  const QBrushPtr again = m_assets->GetBrush(0);
  EXPECT_NE(again, brush);
  EXPECT_EQ(again->color(), QColor(0x40, 0, 0));
  EXPECT_EQ(brush->color(), QColor(0xFF, 0, 0));  // the caller's object lives on unchanged

  m_assets->clear();
  EXPECT_EQ(m_assets->brushSlots() + m_assets->fontSlots() + m_assets->penSlots() + m_assets->encPenSlots(), 0);
  EXPECT_TRUE(m_assets->GetBrush(0).isNull());
}

TEST_F(RenderAssetsTest, FontMetricsFirstFillBothSlotsWithOneFont)
{
  const QFontMetricsPtr metrics = m_assets->GetFontMetrics(0);
  ASSERT_FALSE(metrics.isNull());
  const QFontPtr font = m_assets->m_fonts[0];
  ASSERT_FALSE(font.isNull());
  EXPECT_EQ(m_assets->GetFont(0), font);
  EXPECT_EQ(metrics->height(), QFontMetrics(*font, m_assets->getDpiImage()).height());
  EXPECT_EQ(m_assets->GetFontMetrics(0), metrics);
}

// The kept measurement is that of the slot's own metrics, per text and per font, and goes
// with the metrics on reset.
TEST_F(RenderAssetsTest, TextBoundsAreTheMetricsMeasurementPerFontAndText)
{
  const QStringList texts{"Harbour Light", "W", "Harbour Light"};
  std::vector<QRect> first;
  for (int index : {0, 1})
    for (const QString& text : texts) {
      const std::optional<QRect> bounds = m_assets->GetTextBounds(index, text);
      ASSERT_TRUE(bounds.has_value());
      EXPECT_EQ(*bounds, TavTextUtils::GetTextRectangle(text, m_assets->GetFontMetrics(index), 0))
          << index << " " << text.toStdString();
      first.push_back(*bounds);
    }
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[0], first[3]);  // the two fonts measure the same text apart
  EXPECT_FALSE(m_assets->GetTextBounds(2, "W").has_value());
  EXPECT_FALSE(m_assets->GetTextBounds(-1, "W").has_value());

  const QFontMetricsPtr before = m_assets->GetFontMetrics(0);
  m_assets->reset();
  EXPECT_NE(m_assets->GetFontMetrics(0), before);
  EXPECT_EQ(m_assets->GetTextBounds(0, "W"), TavTextUtils::GetTextRectangle("W", m_assets->GetFontMetrics(0), 0));
  m_assets->clear();
  EXPECT_FALSE(m_assets->GetTextBounds(0, "W").has_value());
}

TEST_F(RenderAssetsTest, TheEncBundleFallsBackOnTheCachedPen)
{
  TavEncRenderAssets without(m_assets, QBrushPtr(new QBrush(Qt::red)));
  EXPECT_FALSE(without.hasPen());
  EXPECT_EQ(without.GetPen(1, 1.35f), m_assets->GetPen(1, 1.35f));
  const QPenPtr own(new QPen(Qt::blue));
  TavEncRenderAssets with(m_assets, own, QBrushPtr(), TavQImagePtr(), TavQImagePtr(new QImage(2, 2, QImage::Format_ARGB32)));
  EXPECT_EQ(with.GetPen(1, 1.0f), own);
  EXPECT_EQ(with.GetPen(99, 9.0f), own);
  EXPECT_TRUE(with.hasAreaImage());
  EXPECT_FALSE(with.hasLineImage());
  EXPECT_FALSE(with.hasBrush());

  EXPECT_FALSE(with.hasViewBox());
  with.setViewBox(QRect(3, 3, 0, 5));
  EXPECT_FALSE(with.hasViewBox());
  with.setViewBox(QRect(3, 3, 1, 1));
  EXPECT_TRUE(with.hasViewBox());
  EXPECT_FALSE(with.hasOverlayViewBox());
  EXPECT_FALSE(with.hasOverlayBrush());
  with.setOverlayBrush(QBrushPtr(new QBrush(Qt::green)));
  EXPECT_TRUE(with.hasOverlayBrush());
  EXPECT_TRUE(with.GetDepthBrush(TavDepth(0), TavDepth(10000)).isNull());  // no view options yet
}
