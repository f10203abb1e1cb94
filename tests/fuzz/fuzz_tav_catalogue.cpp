// libFuzzer target of a chart's feature catalogue, written into a chart by the test-chart
// writer and read back through the engine: a kind byte, then
//   0: two 16-bit lengths, the feature table, the feature values and the rest as the feature
//      definitions (plain and ENC blocks); every index of both tables is fetched, and the
//      objects of every index are loaded through the view options' filter;
//   1: the bytes as a display and as a find-nearest category block, every mask asked;
//   2: the bytes as a contour-intervals block, checkers built for several user intervals and
//      every level and a range of depths asked.
// Engine exceptions are the expected answer to bad bytes; a crash, leak, endless loop or an
// out-of-bounds access is a fault.
#include <QTemporaryDir>

#include "TavContourIntervalSetChecker.h"
#include "TavFeatureDefinitionTable.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavViewOptions.h"
#include "VectorTileHeaderStruct.h"
#include "gen_tavchart.h"
#include "tav_fuzz_guard.h"

using namespace TavLib;
using GenTavChart::Bytes;

namespace {

GenTavChart::Block Of(uint16_t id, const Bytes& payload)
{
  GenTavChart::Block b;
  b.id = id;
  b.payload = payload;
  return b;
}

// Writes the chart beside the others of this process; empty when the writer refuses it.
QString Written(GenTavChart::Chart& chart)
{
  static QTemporaryDir dir;
  const std::string path = dir.filePath("catalogue.tav").toStdString();
  std::string error;
  return GenTavChart::Write(chart, path, "", error) ? QString::fromStdString(path) : QString();
}

void FetchAll(const TavFeatureTablePtr& table)
{
  if (table.isNull()) return;
  const int count = table->count();
  std::vector<VectorObjectStruct> objects(static_cast<size_t>(count)), kept;
  for (int i = 0; i < count; ++i) {
    objects[size_t(i)].FeatureId = i;
    TavFuzz::Guarded([&] { table->getFeature(i, false); });
  }
  TavViewOptions options;
  TavFuzz::Guarded([&] { table->loadFeatureCache(objects.data(), count, kept, &options); });
  TavFuzz::Guarded([&] { table->getFeature(count, false); });
}

void Features(const Bytes& bytes)
{
  if (bytes.size() < 4) return;
  const size_t a = std::min(bytes.size() - 4, size_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8));
  const size_t b = std::min(bytes.size() - 4 - a, size_t(uint8_t(bytes[2]) | uint8_t(bytes[3]) << 8));
  const Bytes table = bytes.substr(4, a), values = bytes.substr(4 + a, b), definitions = bytes.substr(4 + a + b);
  GenTavChart::Chart chart;
  chart.blocks = {Of(3, GenTavChart::DictionaryPayload(GenTavChart::SourceDictionary(0))),
                  Of(513, table),
                  Of(514, values),
                  Of(515, definitions),
                  Of(529, table),
                  Of(530, values),
                  Of(528, definitions)};
  const QString path = Written(chart);
  if (path.isEmpty()) return;
  const auto source = TavFileSourceFile::Create(path);
  TavFuzz::Guarded([&] {
    source->SetLanguage(chart.chainHeads[3], DictionaryLanguage(0));
    const TavDictionaryPtr dictionary = source->GetDictionary();
    TavFuzz::Guarded([&] { FetchAll(source->GetFeatureTable(chart.chainHeads[2], dictionary)); });
    TavFuzz::Guarded([&] { FetchAll(source->GetEncFeatureTable(chart.chainHeads[2], dictionary)); });
  });
}

void Categories(const Bytes& bytes)
{
  GenTavChart::Chart chart;
  chart.blocks = {Of(3, GenTavChart::DictionaryPayload(GenTavChart::SourceDictionary(0))), Of(517, bytes),
                  Of(518, bytes)};
  const QString path = Written(chart);
  if (path.isEmpty()) return;
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(path));
  for (const auto& categories : {file->GetFeatureCategories(), file->GetFindNearestCategories()}) {
    for (UInt32 bit = 1; bit <= 0x8000; bit <<= 1) categories->maskByCategories(TavQuilbaFeatureCategories(bit));
    for (int i = 0; i < categories->Count(); ++i) categories->mask(categories->at(i));
  }
}

void Contours(const Bytes& bytes)
{
  GenTavChart::Chart chart;
  chart.blocks = {Of(781, bytes)};
  const QString path = Written(chart);
  if (path.isEmpty()) return;
  const TavPresentationPtr presentation = TavFile::Create(TavFileSourceFile::Create(path))->GetPresentation();
  const TavContourIntervalSetCollectionPtr sets = presentation->GetContourIntervals();
  if (sets.isNull()) return;
  for (auto set = sets->intervalSetBegin(); set != sets->intervalSetEnd(); ++set)
    for (double m : {-1.0, 0.0, 0.5, 3.0, 12.0, 150.0}) set->nextDeeperContour(TavDepth::FromMeters(m));
  for (double user : {0.5, 2.0, 10.0}) {
    const TavContourIntervalSetChecker checker(sets, TavDepth::FromMeters(user), TavDepth::FromMeters(300.0));
    for (int level = -1; level <= checker.levelCount(); ++level)
      for (int m = -2; m <= 40; ++m) checker.shouldDrawContour(TavDepth::FromMeters(m), level);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool quiet = TavFuzz::QuietWithDebugLines();
  (void)quiet;
  if (size < 1) return 0;
  const Bytes bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Features(bytes); break;
    case 1: TavFuzz::Guarded([&] { Categories(bytes); }); break;
    default: TavFuzz::Guarded([&] { Contours(bytes); }); break;
  }
  return 0;
}
