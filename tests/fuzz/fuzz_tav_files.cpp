// libFuzzer target of the chart files: any bytes as the one chart of a chart directory,
// scanned by the chart store, opened as a chart file with the test key, its layers read and
// enabled, and the frame tiles of fixed views asked for (plain, across the date line both
// ways, and deep), with the walks under points and towards tile ids; the tiles of each view
// are loaded, decoded and drawn through composite tiles. Exceptions of the engine
// are the expected answer to bad bytes; a crash, a hang, a leak or an out-of-bounds access is
// a fault.
#include <stdlib.h>
#include <cmath>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include "TavChartStore.h"
#include "TavCompositeTile.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavTileFilterInterface.h"
#include "TavView.h"
#include "tav_fuzz_guard.h"
#include "temp_dir.h"

using namespace TavLib;

namespace {

using TavFuzz::Guarded;

// A view of a few tiles around a point, down to a level.
class View : public TavTileFilterInterface {
 public:
  View(int level, double x, double y, bool west, bool east) : m_level(level), m_x(x), m_y(y), m_west(west), m_east(east) {}
  bool Includes(TavTileId t) override
  {
    const double half = 1.5 * std::ldexp(1.0, -m_level);
    return t.Left() <= m_x + half && t.Right() >= m_x - half && t.Top() <= m_y + half && t.Bottom() >= m_y - half;
  }
  int MinRootX() override { return m_west ? -1 : 0; }
  bool DateLineCrossEtoW() const override { return m_west; }
  int MaxRootX() override { return m_east ? 2 : 1; }
  bool DateLineCrossWtoE() const override { return m_east; }
  int MaxLevel() override { return m_level; }
  QPointF CenterRoot() override { return {m_x, m_y}; }

 private:
  int m_level;
  double m_x, m_y;
  bool m_west, m_east;
};

// Each target tile of the view drawn from its frame tiles, as the frame draws them.
void Draw(const TavFilePtr& file, const TavTileFilterPtr& view)
{
  const TavRenderAssetsMapPtr assets(new TavRenderAssetsMap());
  (*assets)[file] = TavRenderAssetsPtr(new TavRenderAssets());
  QMultiMap<float, TavTileId> distances;
  const auto byTile = TavView::MapLayeredFrameTiles(file->GetLayeredFrameTiles(view, distances));
  QImage image(16, 16, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.scale(16, 16);
  for (const auto& entry : byTile)
    Guarded([&] {
      const TavTileId& id = entry.first;
      const TavCompositeTilePtr tile = TavCompositeTile::Create(entry.second, assets, 0, true);
      tile->PreRender(id, 1.0);
      tile->Render(painter, 1.0, id, false, false, true, QTransform());
      tile->Render(painter, id.GetLevel(), 1.0, false, false, true, QTransform());
    });
}

void Tiles(const TavFilePtr& file)
{
  const TavTileFilterPtr views[] = {TavTileFilterPtr(new View(3, 0.5, 0.5, false, false)),
                                    TavTileFilterPtr(new View(6, 0.01, 0.3, true, false)),
                                    TavTileFilterPtr(new View(9, 0.99, 0.7, false, true)),
                                    TavTileFilterPtr(new View(40, 0.0, 0.0, false, false))};
  for (const TavTileFilterPtr& view : views) {
    Guarded([&] { file->GetFrameTiles(view, 0); });
    Guarded([&] {
      QMultiMap<float, TavTileId> distances;
      for (const auto& map : file->GetLayeredFrameTiles(view, distances))
        for (const TavFrameTilePtr& t : map) t->ToString();
    });
    if (view->MaxLevel() < 12) Guarded([&] { Draw(file, view); });
  }
  const TavQuadTreePtr tree = file->GetQuadTree();
  if (tree.isNull()) return;
  Guarded([&] { tree->getNodesToLeaf({0.3, 0.6}, 0); });
  Guarded([&] { tree->getLeafNode({1.0, 1.0}, 1); });
  Guarded([&] {
    TavTileId deep(-3, 5, 35);
    tree->getNode(deep);
  });
  Guarded([&] { tree->getNode(TavTileId(77, 12, 7), 0); });
  Guarded([&] {
    TavTileId root = TavTileId::Root();
    tree->GetNodes(views[1], 0, root);
  });
}

void Layers(const TavFilePtr& file)
{
  Guarded([&] {
    file->GetTileLayerNames();
    file->GetTileLayers().ToString();
    file->GetTileLayers().MinimumZOrder();
    file->setLayerDisabled(1);
    file->setLayersEnabled();
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = TavFuzz::QuietWithDebugLines();
  static const QString dir = QString::fromStdString(test_support::MakeTempDir("fuzz-tav-files"));
  (void)quiet;
  const QString path = dir + "/chart.tav";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    abort();
  file.close();
  const QSharedPointer<TavChartStore> store = TavChartStore::instance();
  const TavContentKeyPtr key(new TavContentKey(QByteArray(32, '\x4b'), QByteArray(16, '\x17')));
  store->setContentKeyProvider([key](const QString&, const QUuid&) { return key; });
  store->clear();
  store->addMountPoint(dir);
  Guarded([&] {
    const TavFilePtr chart = TavFile::Create(TavFileSourceFile::Create(path));
    Layers(chart);
    Tiles(chart);
  });
  return 0;
}
