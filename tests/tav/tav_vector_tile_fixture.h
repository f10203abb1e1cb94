// The scene chart opened as a chart file, and vector tiles made from its blocks or from
// payloads a test writes, with render assets over default view options.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavVectorTile.h"
#include "gen_tavchart_vtiles.h"
#include "tav_chart_fixture.h"

namespace TavTest {

class VectorTileFixture : public ChartFixture {
 protected:
  void SetUp() override { OpenScene(); }

  // tavIni: a "[TavLib]" section's lines written beside the chart first.
  void OpenScene(const char* tavIni = nullptr)
  {
    if (tavIni != nullptr) {
      QFile ini(m_dir.filePath("tav.ini"));
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(QByteArray("[TavLib]\n") + tavIni);
    }
    m_chart = GenTavChart::SceneChart();
    m_file = TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(Write(m_chart, "scene.tav")));
    m_assets.reset(new TavLib::TavRenderAssets(m_file->GetPresentation(), m_file->GetTavSettings(), QImage()));
    m_assets->m_viewOptions = m_options;
  }

  static TavLib::TavBlockPtr BlockOf(const GenTavChart::Bytes& payload, TavLib::TavBlockId id = TavLib::TavBlockId_VectorTile)
  {
    return TavLib::TavBlockPtr(new TavLib::TavBlock(Q(payload), id, TavLib::TavBlockFlags_None, 0));
  }
  TavLib::TavTileId SceneId() const
  {
    int x = 0, y = 0;
    GenTavChart::SceneTile(x, y);
    return TavLib::TavTileId(x, y, GenTavChart::SceneLevel);
  }
  TavLib::TavVectorTilePtr Load(const GenTavChart::Bytes& payload,
                                TavLib::TavTileOptions options = TavLib::TavTileOptions_RenderItems,
                                TavLib::TavBlockId id = TavLib::TavBlockId_VectorTile)
  {
    return TavLib::TavVectorTile::Create(SceneId(), 0, BlockOf(payload, id), m_file, m_assets, 0, true, options);
  }
  TavLib::TavVectorTilePtr Load(const GenTavChart::VectorTile& tile,
                                TavLib::TavTileOptions options = TavLib::TavTileOptions_RenderItems)
  {
    return Load(GenTavChart::VectorTilePayload(tile), options);
  }
  QJsonObject Manifest() const
  {
    return QJsonDocument::fromJson(QByteArray::fromStdString(GenTavChart::SceneManifest(m_chart))).object();
  }

  GenTavChart::Chart m_chart;
  TavLib::TavFilePtr m_file;
  TavLib::TavViewOptionsPtr m_options = TavLib::TavViewOptionsPtr::create();
  TavLib::TavRenderAssetsPtr m_assets;
};

// A tile of point objects of the scene buoy's feature, one per stored vertex.
inline GenTavChart::VectorTile PointsTile(uint8_t encoding, uint8_t bits,
                                          std::vector<std::pair<uint32_t, uint32_t>> vertices)
{
  GenTavChart::VectorTile t;
  t.encoding = encoding;
  t.insignificantBits = bits;
  t.vertices = std::move(vertices);
  t.objects.push_back({3, 0, uint16_t(t.vertices.size()), 0, 1});
  return t;
}

}  // namespace TavTest
