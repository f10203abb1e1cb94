// The generated ENC chart: its colour tokens resolve to the DAY and NIGHT tables, every symbol,
// line and pattern name it uses has a picture, and every feature's instructions parse and
// prepare their items through the symbology store.
#include <gtest/gtest.h>

#include "TavException.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPresentation.h"
#include "TavS52SymbologyStore.h"
#include "TavSvgRenderer.h"
#include "gen_tavchart_enc.h"
#include "tav_s52_fixture.h"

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
  ASSERT_TRUE(m_presentation->SelectTheme("Night", m_file->GetFileSource()));
  EXPECT_EQ(m_presentation->GetEncPen(m_presentation->EncColourIndex("CHBLK"))->color().rgba(), colours[1].night);
}

TEST_F(S52ChartTest, EveryInstructionParsesAndPrepares)
{
  const std::vector<GenTavChart::EncFeature> features = GenTavChart::EncFeatures();
  for (size_t id = 0; id < features.size(); ++id) {
    const TavFeaturePtr feature = m_file->GetEncFeature(int(id), false);
    ASSERT_FALSE(feature.isNull()) << id;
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

}  // namespace
