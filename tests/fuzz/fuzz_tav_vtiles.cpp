// libFuzzer target of vector tiles: the first byte chooses a vector (even) or an ENC tile (odd)
// and the load options (bits 1 and 2: render items, filtered objects), the rest is the tile's
// payload over the scene chart's feature table; a tile that loads is drawn whole and run by run
// into a small image, its items taken for a sub-tile, and its objects selected and refined at a
// few points. Exceptions of the engine are the expected answer; a crash, a leak or an access
// outside the payload is a fault.
#include <QImage>
#include <QPainter>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPointGeometry.h"
#include "TavViewOptions.h"
#include "TavVectorTile.h"
#include "gen_tavchart_vtiles.h"
#include "tav_fuzz_guard.h"
#include "temp_dir.h"

using namespace TavLib;

namespace {

using TavFuzz::Guarded;

class FirstPoint : public TavObjectFilterInterface {
 public:
  std::vector<TavVectorObject> SelectObjects(TavVectorTilePtr, int) override { return {}; }
  void FilterObjects(TavFilePtr, std::vector<TavVectorObject>&, int, TavContextPtr, TavRenderAssetsPtr) override {}
  bool FindObjectDistance(TileIdPtr tileId, const QPointF& location, const TavVectorObject& object, QPointF& closest,
                          double& closestSqr, Int32& vertex, Int32&, Int32&) override
  {
    const auto* points = dynamic_cast<const TavPointGeometry*>(object.geometry().get());
    if (points == nullptr || points->points().empty()) return false;
    const QPointF p = tileId->ToRoot(points->points()[0]);
    const double d = TavTileId::RootDistanceSqr(p, location);
    if (d >= closestSqr) return false;
    closestSqr = d;
    closest = p;
    vertex = 0;
    return true;
  }
};

struct TileScene {
  std::string dir = test_support::MakeTempDir("fuzz-tav-vtiles");  // the scene lives to the end
  TavFilePtr file;
  TavRenderAssetsPtr assets;
  TavTileId id;
};

TileScene& TheScene()
{
  static TileScene* scene = [] {
    auto* s = new TileScene;
    GenTavChart::Chart chart = GenTavChart::SceneChart();
    std::string error;
    const std::string path = s->dir + "/scene.tav";
    if (!GenTavChart::Write(chart, path, "", error)) abort();
    s->file = TavFile::Create(TavFileSourceFile::Create(QString::fromStdString(path)));
    s->assets.reset(new TavRenderAssets(s->file->GetPresentation(), s->file->GetTavSettings(), QImage()));
    s->assets->m_viewOptions.reset(new TavViewOptions);
    s->assets->m_viewOptions->SetSpotSounding(true);
    s->assets->m_viewOptions->enableForcedHazards();
    s->assets->m_viewOptions->setSafetyDepth(4.0);
    int x = 0, y = 0;
    GenTavChart::SceneTile(x, y);
    s->id = TavTileId(x, y, GenTavChart::SceneLevel);
    return s;
  }();
  return *scene;
}

void Use(const TavVectorTilePtr& tile, const TileScene& s)
{
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(32, 32);
  const TavTileId sub(s.id.GetX(false) * 2 + 1, s.id.GetY() * 2, s.id.GetLevel() + 1);
  Guarded([&] { tile->Render(painter, 1.0, s.id, true, false, false, QTransform()); });
  Guarded([&] { tile->Render(painter, 1.0, sub, false, true, false, QTransform()); });
  for (const VectorTileZOrderTracker& run : tile->zOrders())
    Guarded([&] { tile->RenderZOrder(painter, 0.5, run.m_zOrder, sub, true, QTransform::fromScale(2, 2)); });
  tile->GetRenderItems(TileIdPtr(new TavTileId(sub)));
  tile->SelectObjects(14, std::vector<byte>{}, std::vector<int>{});
  tile->SelectObjects(14, TavGeometryType_Line, TavEncObjl(0xFFFF));
  Guarded([&] { tile->SelectObjects(14, TavGeometryType_Point, TavEncObjl(0xFFFF)); });
  const TavObjectFilterPtr filter(new FirstPoint);
  for (const TavVectorObject& object : tile->objects()) {
    TavVectorObject found = object;
    QPointF at((s.id.Left() + s.id.Right()) / 2, s.id.Bottom());
    Int32 v = 0, c = 0, r = 0;
    tile->RefineObjectLocation(found, at, filter, v, c, r);
    break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = TavFuzz::QuietWithDebugLines();
  (void)quiet;
  if (size < 1) return 0;
  TileScene& s = TheScene();
  const QByteArray payload(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  const TavBlockId id = (data[0] & 1) ? TavBlockId_EncTile : TavBlockId_VectorTile;
  const TavTileOptions options = TavTileOptions((data[0] >> 1) & 3);
  const TavBlockPtr block(new TavBlock(payload, id, TavBlockFlags_None, 0));
  Guarded([&] { Use(TavVectorTile::Create(s.id, 0, block, s.file, s.assets, 0, true, options), s); });
  Guarded([&] { TavVectorTile::Create(s.id, 0, block, s.file, false, TavTileOptions_None); });
  return 0;
}
