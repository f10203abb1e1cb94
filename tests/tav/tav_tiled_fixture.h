// Tiled test charts opened as chart files, and a tile filter whose answers a test sets.
#pragma once

#include <functional>

#include "TavChartStore.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavTileFilterInterface.h"
#include "tav_chart_fixture.h"

namespace TavTest {

// The flags and center are public so that a test can change them between calls; the overrides
// answer from their current values, while the level limit and the predicate stay as constructed.
class TestFilter : public TavLib::TavTileFilterInterface {
 public:
  explicit TestFilter(int maxLevel, std::function<bool(const TavLib::TavTileId&)> includes = {})
      : m_maxLevel(maxLevel), m_includes(std::move(includes))
  {
  }
  // The emptiness check comes first because calling an empty std::function throws; with no
  // predicate given, every tile is included.
  bool Includes(TavLib::TavTileId tile) override { return !m_includes || m_includes(tile); }
  // The root columns follow the two crossing flags: 0 and 1 with neither set, -1 and 2 with both.
  int MinRootX() override { return crossEtoW ? -1 : 0; }
  bool DateLineCrossEtoW() const override { return crossEtoW; }
  int MaxRootX() override { return crossWtoE ? 2 : 1; }
  bool DateLineCrossWtoE() const override { return crossWtoE; }
  int MaxLevel() override { return m_maxLevel; }
  QPointF CenterRoot() override { return center; }

  QPointF center{0.5, 0.5};
  bool crossEtoW = false;
  bool crossWtoE = false;

 private:
  int m_maxLevel;
  std::function<bool(const TavLib::TavTileId&)> m_includes;
};

// Includes a tile when it lies on the path to `target` or inside it.
inline std::function<bool(const TavLib::TavTileId&)> Around(TavLib::TavTileId target)
{
  // The target is captured by value, so the returned predicate stays valid after this call ends.
  return [target](const TavLib::TavTileId& t) { return t.isChild(target) || target.isChild(t); };
}

class TiledFixture : public ChartFixture {
 protected:
  // The chart store is one instance for the whole process, so a provider left by InstallKey would
  // go on answering in later tests.
  void TearDown() override { TavLib::TavChartStore::instance()->setContentKeyProvider({}); }

  TavLib::TavFilePtr Open(GenTavChart::Chart& chart, const char* name = "chart.tav")
  {
    return TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(Write(chart, name)));
  }
  TavLib::TavFilePtr OpenTiled(const GenTavChart::TiledOptions& options, const char* name = "chart.tav")
  {
    GenTavChart::Chart chart = GenTavChart::TiledChart(options);
    return Open(chart, name);
  }
  // A chart whose only block besides the dictionary is a quad tree of these nodes.
  TavLib::TavFilePtr OpenTree(const std::vector<GenTavChart::QuadNode>& nodes, bool basemap = false,
                              const char* name = "tree.tav")
  {
    GenTavChart::TiledOptions options;
    options.basemap = basemap;
    GenTavChart::Chart chart = GenTavChart::TiledChart(options);
    // Only the payload is replaced; the block keeps its other fields. This relies on TiledChart
    // placing the quad tree second, right after the dictionary.
    chart.blocks[1].payload = GenTavChart::QuadTreePayload(nodes);
    return Open(chart, name);
  }
  static void InstallKey(const GenTavChart::Chart& chart)
  {
    const TavLib::TavContentKeyPtr key = KeyOf(chart);
    // The lambda holds its own reference to the key and ignores both arguments, so whichever
    // content is asked for gets this chart's key.
    TavLib::TavChartStore::instance()->setContentKeyProvider([key](const QString&, const QUuid&) { return key; });
  }
};

}  // namespace TavTest
