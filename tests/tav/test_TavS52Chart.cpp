// The generated ENC chart: its colour tokens resolve to the DAY and NIGHT tables, every symbol,
// line and pattern name it uses has a picture, every feature's instructions parse and prepare
// their items through the symbology store; and a reviewed golden page of its ENC tile drawn by
// the vector tile, day and night (fills, lines, patterns and the drying overlay; the symbols
// and texts are render items, drawn by the frame), 800 × 480 RGB16, matched exactly.
#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

#include "TavException.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPresentation.h"
#include "TavS52SymbologyStore.h"
#include "TavS52SymbologyAssets.h"
#include "TavSoundingTexture.h"
#include "TavSvgRenderer.h"
#include "TavVectorTile.h"
#include "gen_tavchart_enc.h"
#include "tav_s52_fixture.h"
#include "source_path.h"

using namespace TavLib;

namespace {

class S52ChartTest : public TavTest::ChartFixture {
 protected:
  void SetUp() override
  {
    TavTest::EnsurePinnedFontsGui();
    GenTavChart::Chart chart = GenTavChart::EncChart();
    m_file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "enc.tav")));
    ASSERT_FALSE(m_file.isNull());
    m_presentation = m_file->GetPresentation();
    m_assets = TavRenderAssetsPtr::create(m_presentation, TavSettingsPtr::create(), QImage());
    m_view->enableNatureOfSeabed();
    m_assets->SetViewOptions(m_view);
    TavS52SymbologyStore::instance()->Clear();
  }
  void TearDown() override { TavS52SymbologyStore::instance()->Clear(); }
  TavFilePtr m_file;
  TavPresentationPtr m_presentation;
  TavViewOptionsPtr m_view = TavViewOptionsPtr::create();
  TavRenderAssetsPtr m_assets;
};

TEST_F(S52ChartTest, ColourTokensAndPictures)
{
  const std::vector<GenTavChart::S52Colour>& colours = GenTavChart::S52Colours();
  for (size_t i = 0; i < colours.size(); ++i) {
    EXPECT_EQ(m_presentation->EncColourIndex(colours[i].token), i) << colours[i].token;
    EXPECT_EQ(m_presentation->GetEncPen(UInt32(i))->color().rgba(), colours[i].day) << colours[i].token;
  }
  for (const std::string& name : GenTavChart::EncSymbolNames()) {
    const int index = m_presentation->GetSvgVectorSymbol(QString::fromStdString(name));
    ASSERT_GT(index, 0) << name;
    const TavQImagePtr image = TavSvgRenderer::RenderSvg(m_presentation->GetSvgBytes(UInt32(index)), 1.0f, false, false,
                                                         QRectF(0, 0, 1, 1), QRectF());
    EXPECT_FALSE(image.isNull()) << name;
  }
  for (const std::string& name : GenTavChart::EncLineNames())
    EXPECT_GT(m_presentation->GetSvgVectorLine(QString::fromStdString(name)), 0) << name;
  for (const std::string& name : GenTavChart::EncPatternNames())
    EXPECT_GT(m_presentation->GetSvgVectorPattern(QString::fromStdString(name)), 0) << name;
  ASSERT_TRUE(m_presentation->SelectTheme("Night_USA", m_file->GetFileSource()));
  EXPECT_EQ(m_presentation->GetEncPen(m_presentation->EncColourIndex("CHBLK"))->color().rgba(), colours[1].night);
}

// The hazards' depth figures are drawn from the digits texture of the chart's sounding text
// style; a chart without one has empty digit cells and its hazards show no depth.
TEST_F(S52ChartTest, TheHazardDepthDigitsHaveGlyphs)
{
  ASSERT_FALSE(m_presentation->m_vectorOptions.isNull());
  const Int32 style = m_presentation->m_vectorOptions->SoundingTextIndex;
  const TavSoundingTexturePtr digits =
      m_presentation->GetSoundingTextureFromUuid(m_presentation->GetSoundingTextureUuid(style, 1.0f, QColor()));
  ASSERT_FALSE(digits.isNull());
  for (const char* c : {"3", "0"}) {
    EXPECT_GT(digits->GetTextureInfo(c, false).CharacterWidth, 0) << c;
    EXPECT_GT(digits->GetTextureInfo(c, true).CharacterWidth, 0) << c << " as a tenth";
  }
}

TEST_F(S52ChartTest, EveryInstructionParsesAndPrepares)
{
  const std::vector<GenTavChart::EncFeature> features = GenTavChart::EncFeatures();
  for (size_t id = 0; id < features.size(); ++id) {
    const TavFeaturePtr feature = m_file->GetEncFeature(int(id), false);
    ASSERT_NE(feature, nullptr) << id;
    EXPECT_EQ(feature->EncObjl(), features[id].objl) << id;
    for (const TavS52SymbologyStruct& record : feature->getEncSymbology())
      EXPECT_NO_THROW(TavS52SymbologyStore::instance()->Get(record, m_assets)) << id;
    const auto geometry = TavTest::S52Scene::Geometry(TavGeometryType(features[id].geometry));
    const auto tile = TavTest::S52Scene::Tile(3, 4, 5);
    feature->PreRender(Int32(id), m_assets, geometry, tile, QTransform(), 1.0);
    if (features[id].geometry == 1) {
      EXPECT_FALSE(tile->items.empty()) << "point feature " << id << " places its symbol, hazard, light or text";
    }
  }
}

TEST_F(S52ChartTest, TheEncTileDrawnDayAndNight)
{
  GenTavChart::Chart chart = GenTavChart::EncChart();
  GenTavChart::Bytes payload;
  for (const GenTavChart::Block& b : chart.blocks)
    if (b.id == TavBlockId_EncTile) payload = b.payload;
  ASSERT_FALSE(payload.empty());
  const TavTileId id(GenTavChart::EncTileX, GenTavChart::EncTileY, GenTavChart::EncTileLevel);
  QImage page(800, 480, QImage::Format_RGB16);
  page.fill(QColor(0x80, 0x80, 0x80));
  int left = 0;
  for (const char* theme : {"Day_USA", "Night_USA"}) {
    ASSERT_TRUE(m_presentation->SelectTheme(theme, m_file->GetFileSource()));
    TavS52SymbologyAssets::instance()->clear();
    TavS52SymbologyStore::instance()->Clear();
    m_assets = TavRenderAssetsPtr::create(m_presentation, m_file->GetTavSettings(), QImage());
    m_assets->SetViewOptions(m_view);
    const TavVectorTilePtr tile = TavVectorTile::Create(
        id, 0, TavBlockPtr(new TavBlock(TavTest::Q(payload), TavBlockId_EncTile, TavBlockFlags_None, 0)), m_file,
        m_assets, 0, true, TavTileOptions_RenderItems);
    ASSERT_FALSE(tile.isNull());
    QImage image(390, 390, QImage::Format_RGB32);
    image.fill(m_presentation->GetEncPen(m_presentation->EncColourIndex("NODTA"))->color());
    {
      QPainter painter(&image);
      painter.scale(390.0, 390.0);  // the tile to pixels
      tile->PreRender(id, 1.0);
      // one scale unit a pixel: an instruction's line widths and pictures are in pixels
      tile->Render(painter, 1.0 / 390.0, id, false, true, false, QTransform());
    }
    QPainter(&page).drawImage(left + 5, 45, image);
    left += 400;
  }
  const QString golden = QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)) + "/s52_enc_tile.png";
  if (qEnvironmentVariableIntValue("ORNAX_UPDATE_GOLDEN") == 1) {
    QDir().mkpath(QString::fromStdString(source_path::Source(ORNAX_TAV_GOLDEN_DIR)));
    ASSERT_TRUE(page.save(golden, "PNG"));
  }
  const QImage reference = QImage(golden).convertToFormat(QImage::Format_RGB16);
  ASSERT_FALSE(reference.isNull()) << qPrintable(golden);
  if (page != reference) {
    page.save("s52_enc_tile.actual.png", "PNG");
    ADD_FAILURE() << "the page differs from " << qPrintable(golden) << "; see s52_enc_tile.actual.png in "
                  << qPrintable(QDir::currentPath());
  }
}

}  // namespace
