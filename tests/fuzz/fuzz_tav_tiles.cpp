// libFuzzer target of the chart engine's tile indexes and tile maps. The first byte chooses:
// 0 the rest as a tile-index block's payload, 1 as another block's tile pointers, 2 as a stored
// tile map read from a buffer at an offset the second byte gives, 3 the same from a byte array,
// and any other value the rest as a chart file whose tile-index tree is walked for fixed views,
// towards tile ids and under points. Read maps are written back, read again and compared, and
// changed. Exceptions of the engine are the expected answer; a crash, a hang, a leak or an
// out-of-bounds access is a fault.
#include <stdlib.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cmath>
#include <stdexcept>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavTileIndex.h"
#include "TavTileIndexQuadTree.h"
#include "TavTileMap.h"
#include "tav_fuzz_guard.h"
#include "temp_dir.h"

using namespace TavLib;

namespace {

using TavFuzz::Guarded;

class IndexView : public TavTileFilterInterface {
 public:
  IndexView(int level, double x, double y) : m_level(level), m_x(x), m_y(y) {}
  bool Includes(TavTileId t) override
  {
    const double half = 1.5 * std::ldexp(1.0, -std::max(m_level, 0));
    return t.Left() <= m_x + half && t.Right() >= m_x - half && t.Top() <= m_y + half && t.Bottom() >= m_y - half;
  }
  int MinRootX() override { return -1; }
  bool DateLineCrossEtoW() const override { return m_x < 0.1; }
  int MaxRootX() override { return 2; }
  bool DateLineCrossWtoE() const override { return m_x > 0.9; }
  int MaxLevel() override { return m_level; }
  QPointF CenterRoot() override { return {m_x, m_y}; }

 private:
  int m_level;
  double m_x, m_y;
};

void Index(const QByteArray& bytes, TavBlockId id)
{
  Guarded([&] {
    const TavTileIndex index(TavBlockPtr(new TavBlock(bytes, id, TavBlockFlags_None, 0)));
    for (int q = 0; q < 4; ++q) index.Child(q);
    index.HasAllChildren();
    for (Int32 layer : {0, 1, 2}) {
      if (index.ContainsLayer(layer)) index.GetOffset(layer);
      index.TilePointer(layer);
    }
  });
}

void Use(TavTileMap& map)
{
  TavQBufferPtr written;
  int offset = 0;
  map.CopyToBuffer(written, offset);
  const QByteArray stored = written->data();
  int at = 0;
  const TavTileMap again(stored, &at);
  if (again.CountNodes() != map.CountNodes() || at != stored.size()) abort();
  if (!map.Root().isNull() && !(*again.Root() == *map.Root())) abort();
  const int level = std::min(map.Depth(), 6);
  for (int i = 0; i < 8; ++i) {
    const int x = (i * 5) % (1 << level), y = (i * 3) % (1 << level);
    map.ContainsNode(x, y, level);
    map.GetNode(x, y, level);
    if (i & 1) map.Add(x, y, level);
    else map.Remove(x, y, level);
  }
  map.CountNodes();
}

void Map(const QByteArray& bytes, bool fromBuffer)
{
  Guarded([&] {
    const int offset = bytes.isEmpty() ? 0 : int(byte(bytes[0]) % 16);
    const QByteArray rest = bytes.mid(1);
    if (fromBuffer) {
      TavQBufferPtr buffer(new QBuffer);
      buffer->setData(rest);
      buffer->open(QIODevice::ReadOnly);
      TavTileMap map(buffer, offset);
      Use(map);
    } else {
      int at = offset;
      TavTileMap map(rest, &at);
      Use(map);
    }
  });
}

void Chart(const QByteArray& bytes)
{
  static const QString dir = QString::fromStdString(test_support::MakeTempDir("fuzz-tav-tiles"));
  const QString path = dir + "/index.tav";
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) abort();
  file.close();
  Guarded([&] {
    const TavFilePtr chart = TavFile::Create(TavFileSourceFile::Create(path));
    const TavQuadTreePtr tree = chart->GetQuadTree();
    if (tree.isNull()) return;
    const TavTileFilterPtr views[] = {TavTileFilterPtr(new IndexView(3, 0.5, 0.5)),
                                      TavTileFilterPtr(new IndexView(6, 0.01, 0.3)),
                                      TavTileFilterPtr(new IndexView(9, 0.99, 0.7)),
                                      TavTileFilterPtr(new IndexView(-1, 0.2, 0.2))};
    for (const TavTileFilterPtr& view : views) {
      Guarded([&] {
        for (const TavFrameTilePtr& t : chart->GetFrameTiles(view, 0)) {
          t->ToString();
          t->isSubtile();
          try {
            t->getOffset();
          } catch (const std::out_of_range&) {
          }
        }
      });
      Guarded([&] {
        TavTileId west = TavTileId::Root(-1);
        tree->GetNodes(view, 1, west);
      });
    }
    Guarded([&] { tree->getNodesToLeaf({0.3, 0.6}, 0); });
    Guarded([&] { tree->getLeafNode({1.0, 1.0}, 1); });
    Guarded([&] {
      TavTileId deep(-3, 5, 30);
      tree->getNode(deep);
    });
    Guarded([&] { tree->getNode(TavTileId(77, 12, 7), 0); });
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = TavFuzz::QuietWithDebugLines();
  (void)quiet;
  if (size == 0) return 0;
  const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  switch (data[0]) {
    case 0: Index(rest, TavBlockId_TileIndex); break;
    case 1: Index(rest, TavBlockId(0x204)); break;
    case 2: Map(rest, true); break;
    case 3: Map(rest, false); break;
    default: Chart(rest); break;
  }
  return 0;
}
