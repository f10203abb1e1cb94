// Chart sets of the points-of-interest scene and of the tiled lake, with render assets over
// default view options, and the scene's positions in root, Mercator and geographic terms.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavFileWithBackground.h"
#include "TavRenderAssets.h"
#include "TavViewOptions.h"
#include "WebMercator.h"
#include "gen_tavchart_poi.h"
#include "tav_chart_fixture.h"

namespace TavTest {

class QueryFixture : public ChartFixture {
 protected:
  // The charts, written and added in this order (the first is the basemap).
  TavLib::TavFileWithBackgroundPtr OpenSet(std::vector<std::pair<const char*, GenTavChart::Chart>> charts)
  {
    const TavLib::TavFileWithBackgroundPtr set = TavLib::TavFileWithBackground::Create();
    for (auto& [name, chart] : charts)
      set->AddFile(TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(Write(chart, name))));
    m_assets.reset(new TavLib::TavRenderAssets(set->GetPresentation(set->GetFileCount() - 1), set->GetTavSettings(),
                                               QImage()));
    m_assets->m_viewOptions = m_options;
    return set;
  }
  TavLib::TavFileWithBackgroundPtr OpenPoi() { return OpenSet({{"poi.tav", GenTavChart::PoiChart()}}); }

  static TavLib::TavTileId SceneId()
  {
    int x = 0, y = 0;
    GenTavChart::SceneTile(x, y);
    return TavLib::TavTileId(x, y, GenTavChart::SceneLevel);
  }
  // A tile-unit position of the scene tile as the engine decodes it, in root coordinates.
  static QPointF SceneRoot(double ux, double uy, TavLib::TavTileId tile = SceneId())
  {
    const auto decode = [](double u) {
      return double(GenTavChart::VertexValue(6, 0, u)) * std::ldexp(1.0, -24);
    };
    return tile.ToRoot(QPointF(decode(ux), decode(uy)));
  }
  static QPointF SceneRoot(GenTavChart::PoiFeature f)
  {
    const auto [x, y] = GenTavChart::PoiPosition(f);
    return SceneRoot(x, y);
  }
  static TavLib::TavLocation LocationOf(QPointF root)
  {
    TavLib::TavLocation l{0, 0};
    TavLib::WebMercator::RootToLatLon(root.x(), root.y(), l.lat, l.lon);
    return l;
  }
  static TavLib::TavMMPointF MMOf(QPointF root)
  {
    TavLib::TavMMPointF p{0, 0};
    TavLib::WebMercator::RootToMM(root.x(), root.y(), p.x, p.y);
    return p;
  }
  // Tile units of a level in root units.
  static double Units(double units, int level = GenTavChart::SceneLevel) { return units / 256.0 / std::ldexp(1.0, level); }

  TavLib::TavViewOptionsPtr m_options = TavLib::TavViewOptionsPtr::create();
  TavLib::TavRenderAssetsPtr m_assets;
};

}  // namespace TavTest
