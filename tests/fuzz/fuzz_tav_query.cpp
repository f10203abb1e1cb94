// Chart queries and follow-the-contour over a fuzzed tile: a kind byte (even: the scene tile of
// the points-of-interest chart, odd: the south-east tile of the tiled lake), then the tile's
// payload. Queries at fixed points and a few follower steps each way must end in an engine
// exception or an answer, never a crash.
#include <QDir>
#include <QTemporaryDir>

#include "TavContourFollower.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavFileWithBackground.h"
#include "TavQuery.h"
#include "TavViewOptions.h"
#include "WebMercator.h"
#include "gen_tavchart_poi.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;

namespace {

using TavFuzz::Guarded;

// The chart with the payload of its first tile block holding `original` replaced.
GenTavChart::Chart WithTile(GenTavChart::Chart chart, const GenTavChart::Bytes& original, const std::string& payload)
{
  // Blocks are matched by payload bytes, not by tile position, so original has to be exactly what
  // the generator put into this chart. If nothing matches, the chart goes back unchanged and the
  // fuzzed bytes are never read.
  for (GenTavChart::Block& b : chart.blocks)
    if (b.id == 0x204 && b.payload == original) {
      b.payload = payload;
      break;
    }
  return chart;
}

// The set reads the file inside dir, so dir has to outlive it; the entry point declares dir first
// for that reason. A failed write and a chart the engine refuses both come back as a null set.
TavFileWithBackgroundPtr Open(GenTavChart::Chart chart, const QTemporaryDir& dir)
{
  std::string error;
  const std::string path = dir.filePath("fuzz.tav").toStdString();
  if (!GenTavChart::Write(chart, path, "", error)) return {};
  TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  Guarded([&] { set->AddFile(TavFile::Create(TavFileSourceFile::Create(QString::fromStdString(path)))); });
  // An exception in AddFile or Create ends inside the guard, so the file count is what tells
  // whether the chart got in.
  return set->GetFileCount() == 0 ? TavFileWithBackgroundPtr() : set;
}

TavLocation LocationOf(QPointF root)
{
  TavLocation l{0, 0};
  WebMercator::RootToLatLon(root.x(), root.y(), l.lat, l.lon);
  return l;
}

void Queries(const TavFileWithBackgroundPtr& set, const TavRenderAssetsPtr& assets)
{
  int x = 0, y = 0;
  GenTavChart::SceneTile(x, y);
  const TavTileId scene(x, y, GenTavChart::SceneLevel);
  for (const QPointF units : {QPointF(17, 90), QPointF(40, 40), QPointF(210, 45), QPointF(128, 128)}) {
    TavLocation at = LocationOf(scene.ToRoot(units));
    Guarded([&] {
      // The first argument is a quarter of 1/4096, about 0.000061 in root units, where the whole
      // world is 1 wide.
      const TavQueryItemsPtr items =
          TavQuery::Query(64.0 / 256 / 4096, 12, at, GenTavChart::VectorLayer, set, 0, TavQueryFlags_All, 0, {}, assets);
      for (const TavQueryItem& item : *items) (void)item.ToString();
    });
  }
}

void Follow(const TavFileWithBackgroundPtr& set, const TavRenderAssetsPtr& assets)
{
  const int level = GenTavChart::LakeTileLevel;
  // One step in x and in y from the lake's first tile; this has to be the tile whose payload was
  // replaced.
  const TavTileId se(GenTavChart::LakeTileX + 1, GenTavChart::LakeTileY + 1, level);
  for (const QPointF units : {QPointF(57, 57), QPointF(2, 80), QPointF(128, 128)}) {
    // The guard spans the whole walk from one start point, so an exception drops its remaining
    // steps and the next point begins with a new follower.
    Guarded([&] {
      const TavContourFollowerPtr f = TavContourFollower::Create(set, assets, level, LocationOf(se.ToRoot(units)),
                                                                 GenTavChart::VectorLayer, 8.0 / 256 / 16384, {});
      for (bool forward : {true, false}) {
        // Without this the backward walk would begin where the forward one stopped.
        f->ResetToStart();
        // Found alone may not end the walk, for example on a closed contour, so 40 steps are the
        // limit.
        for (int i = 0; i < 40 && f->Found(); ++i) forward ? f->GetNextPoint() : f->GetPreviousPoint();
      }
      // This restarts on the tile's edge at x 0, close to the second start point (2, 80).
      f->ResetTo(LocationOf(se.ToRoot(QPointF(0, 81))));
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = TavFuzz::QuietWithDebugLines();
  (void)quiet;
  if (size < 1) return 0;
  const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool lake = (data[0] & 1) != 0;
  QTemporaryDir dir;
  // Chart and original payload go in pairs; mixing them would leave the replacement without a
  // match.
  const TavFileWithBackgroundPtr set =
      lake ? Open(WithTile(GenTavChart::LakeTiledChart(false), GenTavChart::LakeTileSePayload(), payload), dir)
           : Open(WithTile(GenTavChart::PoiChart(), GenTavChart::PoiScenePayload(), payload), dir);
  if (set.isNull()) return 0;
  TavRenderAssetsPtr assets;
  // The assets are built under the guard, and a throw leaves the pointer null, which the next line
  // turns into an early return.
  Guarded([&] { assets.reset(new TavRenderAssets(set->GetPresentation(0), set->GetTavSettings(), QImage())); });
  if (assets.isNull()) return 0;
  assets->m_viewOptions.reset(new TavViewOptions);
  lake ? Follow(set, assets) : Queries(set, assets);
  return 0;
}
