// Raster views: block reads against a pread of the same bytes, load and drawing, decoding; a
// sounding atlas built (see the goals beside them).
// Chart file layer: 32 KiB blocks read whole (plain, ciphertext stealing, and compressed 4:1
// under ciphertext stealing), through the chart file source as the engine reads them and
// straight from a QFile, against a pread of the same bytes, the floor (counter "ratio"), and by
// sources that have not met the block before (its size not known yet); and random 16-byte
// reads through a ciphertext-stealing stream. Counters: blocks, bytes decrypted, bytes inflated.
// The ratios against a pread floor are taken in thread CPU time, robust on a loaded machine.
// Dictionaries: lookups of entries not cached, plain and through a stream, and cached ones;
// sized record reads from a block buffer. The file source: opening a chart (header and
// "tav.ini"); attribute decodes of every kind from a feature's value stream; a feature of 20
// attributes built, with the bytes it holds. Chart files:
// opening one (source, header, "tav.ini", dictionary, quad-tree root, tide readers) against an
// open and pread of the same bytes; the frame tiles of one 800 x 480 view at level 14 from a tree
// 16 levels deep against a pread of each node the walk needs; a store scan of 100 charts.
// Follow-the-contour: the follow path of a 300-point walk.
// Tile-index trees: the frame tiles of one 800 x 480 view at level 16 against a pread of each
// tile-index block the walk reads (counter: block reads); tile-id arithmetic (counter:
// allocations, which must stay 0).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer runtime's own count
extern "C" size_t __sanitizer_get_heap_size();
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "AesCtsDecryptor.h"
#include "bench_drawn.h"
#include "TavChartFtc.h"
#include "TavSarnovaInterfaceSearch.h"
#include "TavContourLabel.h"
#include "TavFeatureDefinitionTable.h"
#include "TavDictionaryReader.h"
#include "TavPage.h"
#include "TavRecord.h"
#include "TavPresentation.h"
#include "gen_tavchart_present.h"
#include "TavVectorTile.h"
#include "gen_tavchart_vtiles.h"
#include "TavAttributeFactory.h"
#include "TavFeature.h"
#include "TavBlock.h"
#include "TavTideStationReader.h"
#include "gen_tavchart_tides.h"
#include "TavChartStore.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavPresentation.h"
#include "TavS52SymbologyAssets.h"
#include "TavS52SymbologyStore.h"
#include "gen_tavchart_enc.h"
#include "TavSvgRenderer.h"
#include "TavVectorSymbolTables.h"
#include "gen_tavchart_present.h"
#include "TavQuadTree.h"
#include "TavView.h"
#include "WebMercator.h"
#include "gen_tavchart.h"
#include "TavContourFollower.h"
#include "TavFileWithBackground.h"
#include "TavQuery.h"
#include "TavViewOptions.h"
#include "gen_tavchart_poi.h"
#include "TavAreaDefinition.h"
#include "TavAreaGeometry.h"
#include "TavColorTable.h"
#include "TavDashLinePatternDefinition.h"
#include "TavLineDefinition.h"
#include "TavLineGeometry.h"
#include "TavPaintThread.h"
#include "TavSettings.h"
#include "TavViewOptions.h"
#include "TavTileIndexQuadTree.h"
#include "bench_alloc_count.h"
#include "TavCompositeTile.h"
#include "TavDynamicTextureMap.h"
#include "TavFileWithBackground.h"
#include "gen_tavchart_raster.h"
#include "TavSarnovaInterface.h"
#include "TavFrame.h"
#include "TavFrameRenderer.h"
#include "gen_tavchart_frame.h"
#include "TavRenderAssets.h"
#include "TavRenderItemSources.h"
#include "RectangleOverlapChecker.h"
#include "TavPainterStateSaver.h"
#include "TavSettings.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

using namespace TavLib;

const int BLOCK_BYTES = 32 * 1024;

// The calling thread's CPU time, for the ratios against the pread floor: on a shared machine
// wall time would also count other processes' turns on the core.
double ThreadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The CPU time of all the process's threads, for the frame figures against a page fill: a frame
// draws its tiles on pool threads.
double ProcessSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}
// The fixture of the benchmarks running now: made when a benchmark first asks for it, kept over
// that benchmark's runs and those of the next ones that ask for the same, and released when a
// benchmark asks for another, before that one is made. Charts, tiles and caches of a group of
// benchmarks so go when the group ends instead of staying under the benchmarks after it (the
// program's resident size is one of the figures). Tag keeps fixtures of one type apart where each
// benchmark has its own. The last one is never released: Qt's own statics go first at the exit.
struct HeldFixture {
  virtual ~HeldFixture() = default;
};
template <class T>
struct HeldFixtureOf final : HeldFixture {
  T fixture;
};
// The one slot of the program: which fixture it holds (the address of a key of Current's) and it.
struct FixtureSlot {
  const void* key = nullptr;
  HeldFixture* held = nullptr;
};
FixtureSlot& TheFixtureSlot()
{
  static FixtureSlot slot;
  return slot;
}

template <class T, int Tag = 0>
T& Current()
{
  static const char key = 0;
  FixtureSlot& slot = TheFixtureSlot();
  if (slot.key != &key) {
    delete slot.held;
    slot = FixtureSlot{};
    slot.held = new HeldFixtureOf<T>();
    slot.key = &key;
  }
  return static_cast<HeldFixtureOf<T>*>(slot.held)->fixture;
}

const int DICTIONARY_ENTRIES = 200000;  // several times what a reader's cache holds

struct Fixture {
  QTemporaryDir dir;
  QString path;
  GenTavChart::Chart chart;
  TavContentKeyPtr key;

  Fixture()
  {
    std::mt19937 rng(32);
    GenTavChart::Bytes random(BLOCK_BYTES, '\0'), fourToOne(BLOCK_BYTES, '\0');
    for (char& c : random) c = char(rng());
    for (char& c : fourToOne) c = "ACGT"[rng() % 4];  // two bits a byte: about 4:1 under zlib
    Add(0, random, GenTavChart::ReadPath::Whole);
    Add(24, random, GenTavChart::ReadPath::Whole);
    Add(25, fourToOne, GenTavChart::ReadPath::Whole);
    GenTavChart::Bytes big(1 << 20, '\0');
    for (char& c : big) c = char(rng());
    Add(24, big, GenTavChart::ReadPath::Stream);
    GenTavChart::Dictionary d;
    for (int i = 0; i < DICTIONARY_ENTRIES; ++i) d.entries.push_back("entry " + std::to_string(i));
    Add(0, GenTavChart::DictionaryPayload(d), GenTavChart::ReadPath::Stream);
    Add(24, GenTavChart::DictionaryPayload(d), GenTavChart::ReadPath::Stream);
    path = dir.filePath("bench.tav");
    std::string error;
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    key.reset(new TavContentKey(QByteArray::fromStdString(chart.key), QByteArray::fromStdString(chart.iv)));
  }

  void Add(uint8_t flags, const GenTavChart::Bytes& payload, GenTavChart::ReadPath readPath)
  {
    GenTavChart::Block b;
    b.id = 1025;
    b.flags = flags;
    b.payload = payload;
    b.path = readPath;
    chart.blocks.push_back(b);
  }

  // Unbuffered, QFile's own buffer would copy every payload once more on its way.
  TavQFilePtr Open(bool unbuffered = true) const
  {
    TavQFilePtr file(new QFile(path));
    if (!file->open(unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly)) abort();
    return file;
  }
};

Fixture& Charts() { return Current<Fixture>(); }

void BM_PreadFloor(benchmark::State& state)
{
  const GenTavChart::Block& b = Charts().chart.blocks[0];
  const int fd = open(Charts().path.toLocal8Bit().constData(), O_RDONLY);
  std::vector<char> buffer(b.headerSize + b.stored.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(pread(fd, buffer.data(), buffer.size(), b.offset));
  }
  close(fd);
  state.SetBytesProcessed(state.iterations() * int64_t(buffer.size()));
}
BENCHMARK(BM_PreadFloor);

// Thread CPU time of `ours` against `floor`, each run in batches of 64, 32 batches each in turn.
double BatchRatio(const std::function<void()>& ours, const std::function<void()>& floor)
{
  double a = 0, b = 0;
  for (int batch = 0; batch < 32; ++batch) {
    const double t0 = ThreadSeconds();
    for (int i = 0; i < 64; ++i) ours();
    const double t1 = ThreadSeconds();
    for (int i = 0; i < 64; ++i) floor();
    a += t1 - t0;
    b += ThreadSeconds() - t1;
  }
  return a / b;
}

// Argument 0: through the chart file source's GetBlock, as the engine reads blocks (the source
// has read the block before, so its size is known); 1: a TavBlock read at the position of a
// QFile opened unbuffered; 2: the same, buffered. Counter "ratio": against a pread of the
// block's bytes (header and payload), measured after the timed loop in the same run.
void BlockRead(benchmark::State& state, int index)
{
  const GenTavChart::Block& b = Charts().chart.blocks[index];
  const QSharedPointer<TavFileSourceFile> source = TavFileSourceFile::Create(Charts().path);
  source->SetKey(Charts().key);
  const TavQFilePtr file = Charts().Open(state.range(0) == 1);
  const auto read = [&] {
    if (state.range(0) == 0) {
      benchmark::DoNotOptimize(source->GetBlock(b.offset, TavBlockId_ANY)->data().constData());
      return;
    }
    file->seek(b.offset);
    TavBlock block(file, Charts().key);
    benchmark::DoNotOptimize(block.data().constData());
  };
  for (auto _ : state) read();
  const int fd = open(Charts().path.toLocal8Bit().constData(), O_RDONLY);
  std::vector<char> buffer(b.headerSize + b.stored.size());
  state.counters["ratio"] =
      BatchRatio(read, [&] { benchmark::DoNotOptimize(pread(fd, buffer.data(), buffer.size(), b.offset)); });
  close(fd);
  state.counters["blocks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["decrypted"] = benchmark::Counter(double(state.iterations()) * ((b.flags & 8) ? b.stored.size() : 0),
                                                   benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
  state.counters["inflated"] = benchmark::Counter(double(state.iterations()) * ((b.flags & 1) ? b.payload.size() : 0),
                                                  benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
  state.SetBytesProcessed(state.iterations() * int64_t(b.stored.size()));
}

void BM_PlainBlock32K(benchmark::State& state) { BlockRead(state, 0); }
void BM_CtsBlock32K(benchmark::State& state) { BlockRead(state, 1); }
void BM_CtsInflatingBlock32K(benchmark::State& state) { BlockRead(state, 2); }
BENCHMARK(BM_PlainBlock32K)->DenseRange(0, 2);
BENCHMARK(BM_CtsBlock32K)->DenseRange(0, 2);
BENCHMARK(BM_CtsInflatingBlock32K)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The block of argument 0 (plain) or 1 (CTS) read by sources that have not met it before, so
// that its size is not known yet (the header and a page first, then the rest), against a pread
// of the same bytes: counter "ratio", in thread CPU time over batches of 64 reads. The sources
// are opened, and their segment handle taken by a read of no bytes, outside it.
void BM_Block32KFirstRead(benchmark::State& state)
{
  constexpr int Batch = 64;
  const GenTavChart::Block& b = Charts().chart.blocks[size_t(state.range(0))];
  const int fd = open(Charts().path.toLocal8Bit().constData(), O_RDONLY);
  std::vector<char> buffer(b.headerSize + b.stored.size());
  std::vector<QSharedPointer<TavFileSourceFile>> sources(Batch);
  double ours = 0, floor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& source : sources) {
      source = TavFileSourceFile::Create(Charts().path);
      source->SetKey(Charts().key);
      source->GetBlockData(b.offset, 0, 0);  // takes the segment handle, reads no bytes
    }
    state.ResumeTiming();
    const double t0 = ThreadSeconds();
    for (const auto& source : sources) benchmark::DoNotOptimize(source->GetBlock(b.offset, TavBlockId_ANY)->data().constData());
    const double t1 = ThreadSeconds();
    for (int i = 0; i < Batch; ++i) benchmark::DoNotOptimize(pread(fd, buffer.data(), buffer.size(), b.offset));
    floor += ThreadSeconds() - t1;
    ours += t1 - t0;
  }
  close(fd);
  state.counters["ratio"] = ours / floor;
  state.counters["us_per_block"] = 1e6 * ours / (double(state.iterations()) * Batch);
}
BENCHMARK(BM_Block32KFirstRead)->DenseRange(0, 1);

void BM_CtsStreamRandom16(benchmark::State& state)
{
  const GenTavChart::Block& b = Charts().chart.blocks[3];
  AesCtsDecryptor stream(Charts().Open(), b.offset + b.headerSize, Charts().key, Int64(b.stored.size()));
  std::mt19937 rng(16);
  std::vector<Int64> positions(4096);
  for (Int64& p : positions) p = rng() % (b.stored.size() - 16);
  char out[16];
  size_t i = 0;
  for (auto _ : state) {
    stream.seek(positions[i++ % positions.size()]);
    stream.Read(out, 0, 16);
    benchmark::DoNotOptimize(out);
  }
  state.counters["reads"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["decrypted"] = benchmark::Counter(double(state.iterations()) * 32, benchmark::Counter::kIsRate,
                                                   benchmark::Counter::kIs1024);
}
BENCHMARK(BM_CtsStreamRandom16);

// Argument 0: plain over the file opened unbuffered, 1: through a ciphertext-stealing stream,
// 2: cached, 3: plain over the file buffered, 4: plain through the page cache over the file.
void BM_DictionaryLookup(benchmark::State& state)
{
  const int kind = int(state.range(0));
  const GenTavChart::Block& b = Charts().chart.blocks[kind == 1 ? 5 : 4];
  const TavQFilePtr file = Charts().Open(kind != 3);
  QSharedPointer<QIODevice> device = file;
  Int64 offset = b.offset + b.headerSize;
  if (kind == 4) device.reset(new TavPage(file));
  if (kind == 1) {
    device.reset(new AesCtsDecryptor(file, offset, Charts().key, Int64(b.stored.size())));
    offset = -1;
  }
  TavDictionaryReader d(device, offset, Int64(b.stored.size()));
  Int32 i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.Lookup(kind == 2 ? 7 : i));
    if (++i == DICTIONARY_ENTRIES) i = 0;
  }
  state.counters["lookups"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DictionaryLookup)->DenseRange(0, 4);

void BM_MillionSizedReadsFromABlockBuffer(benchmark::State& state)
{
  const TavBlock block(QByteArray(DictionaryHeaderStruct::StoredSize * 1000, '\x5a'), TavBlockId_Test,
                       TavBlockFlags_None, 0);
  for (auto _ : state) {
    for (int round = 0; round < 1000; ++round) {
      const TavQBufferPtr buffer = block.Buffer();
      DictionaryHeaderStruct header;
      const Int64 size = DictionaryHeaderStruct::StoredSize;
      for (int k = 0; k < 1000; ++k) ReadStruct(header, size, buffer.data());
      benchmark::DoNotOptimize(header.Count);
    }
  }
}
BENCHMARK(BM_MillionSizedReadsFromABlockBuffer)->Unit(benchmark::kMillisecond);

// Tide stations: a day curve of 241 heights against 241 single height queries at the same
// times (counters: both in microseconds and their ratio; the curve should take 1/20 or less),
// and a station windowed 28 days either side decoded from a year of 6-minute heights and
// half-hourly currents.
struct TideFixture {
  GenTavChart::Harmonics tide = GenTavChart::PillarPoint();
  QByteArray heights, currents;
  Int64 start = tide.epochMs;

  TideFixture()
  {
    GenTavChart::TideHeader h;
    h.start = start;
    h.flags = GenTavChart::Compressed;
    heights = Q(GenTavChart::IntervalSeriesOf(tide, h, 366 * 240));
    GenTavChart::CurrentHeader c;
    c.start = start;
    c.flags = GenTavChart::Compressed;
    currents = Q(GenTavChart::CurrentSeriesOf(tide, c, 30, 366 * 48, 5.0));
  }
  static QByteArray Q(const GenTavChart::Bytes& b) { return QByteArray(b.data(), qsizetype(b.size())); }

  // A dictionary of the two series.
  TavDictionaryPtr Series() const
  {
    GenTavChart::Dictionary d;
    d.entries = {heights.toStdString(), currents.toStdString()};
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->setData(Q(GenTavChart::DictionaryPayload(d)));
    buffer->open(QIODevice::ReadOnly);
    return TavDictionaryPtr(new TavDictionaryReader(buffer, 0, buffer->size()));
  }
};

TavTideStationStruct TideRecord()
{
  TavTideStationStruct r;
  r.StructSize = 64;
  r.IntervalPredictionsIndex = 0;
  r.CurrentPredictionsIndex = 1;
  return r;
}

void BM_TideDayCurveAgainstSingleHeights(benchmark::State& state)
{
  const TideFixture& fixture = Current<TideFixture>();
  TavTideStation station(TideRecord(), {}, fixture.Series());
  const TavDateTime from(fixture.start + 100 * 86400000LL), to(from.msecSinceEpoch() + 86400000);
  double curveSeconds = 0, singleSeconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(station.GetTidePredictionRange(from, to, TavTimeSpan(360000)));
    auto t1 = std::chrono::steady_clock::now();
    for (int k = 0; k <= 240; ++k) {
      TavHeight delta, high, low;
      TavDateTime timeDelta;
      benchmark::DoNotOptimize(station.GetTidePredictionValues(TavDateTime(from.msecSinceEpoch() + k * 360000LL), delta,
                                                               timeDelta, high, low));
    }
    auto t2 = std::chrono::steady_clock::now();
    curveSeconds += std::chrono::duration<double>(t1 - t0).count();
    singleSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = double(state.iterations());
  state.counters["curve_us"] = curveSeconds / n * 1e6;
  state.counters["singles_us"] = singleSeconds / n * 1e6;
  state.counters["ratio"] = curveSeconds / singleSeconds;
}
BENCHMARK(BM_TideDayCurveAgainstSingleHeights)->Unit(benchmark::kMillisecond);

void BM_TideStationWindowOf28Days(benchmark::State& state)
{
  const TideFixture& fixture = Current<TideFixture>();
  const TavDictionaryPtr series = fixture.Series();
  const TavTimeSpan window(TavTideStationReader::MinimumWindowMs);
  int cost = 0;
  for (auto _ : state) {
    TavTideStationPtr station(new TavTideStation(TideRecord(), {}, series, TavDateTime(fixture.start + 180 * 86400000LL),
                                                 window, window));
    cost = stationMemorySize(station);
    benchmark::DoNotOptimize(station);
  }
  state.counters["cache_cost_bytes"] = cost;
}
BENCHMARK(BM_TideStationWindowOf28Days)->Unit(benchmark::kMillisecond);
// Goal: under 1 ms an open.
void BM_OpenSource(benchmark::State& state)
{
  QTemporaryDir dir;
  GenTavChart::Chart chart = GenTavChart::SourceChart();
  std::string error;
  const QString path = dir.filePath("source.tav");
  if (!GenTavChart::Write(chart, path.toStdString(), "", error) || !GenTavChart::WriteTavIni(dir.path().toStdString(), error))
    abort();
  for (auto _ : state) benchmark::DoNotOptimize(TavFileSourceFile::Create(path)->PartNumberMajor());
}
BENCHMARK(BM_OpenSource)->Unit(benchmark::kMicrosecond);

// Goal: 100,000 decodes under 50 ms; the values of the sample attributes, round after round.
void BM_100kAttributeDecodes(benchmark::State& state)
{
  const std::vector<GenTavChart::Attribute> attributes = GenTavChart::SampleAttributes();
  GenTavChart::Bytes values;
  std::vector<TavAttributeStruct> definitions;
  for (const auto& a : attributes) {
    values += a.value;
    TavAttributeStruct d;
    d.NameIndex = a.nameIndex;
    d.Flags = a.flags;
    definitions.push_back(d);
  }
  const QByteArray bytes = QByteArray::fromStdString(values);
  for (auto _ : state) {
    int decoded = 0;
    while (decoded < 100000) {
      QDataStream stream(bytes);
      for (const TavAttributeStruct& d : definitions) {
        const TavAttributePtr a = TavAttributeFactory::Create(d, stream, TavDictionaryPtr(), TavDictionaryPtr());
        benchmark::DoNotOptimize(a->flags());
        ++decoded;
      }
    }
  }
}
BENCHMARK(BM_100kAttributeDecodes)->Unit(benchmark::kMillisecond);

// A feature of 20 attributes (the writer's sample kinds, own and ENC) built from its values:
// the time of one Create, and the heap bytes one feature holds while kept (a cache's cost).
// Heap bytes in use, all allocators included (Qt's texts and lists come from malloc).
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Heap bytes in use with the mapped blocks (a tile's picture is one), all allocators included.
size_t HeapAndMappedInUse()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// What the allocator holds from the system, in use or free (every arena and mapped block).
size_t HeapSize()
{
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_heap_size();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.arena + m.hblkhd;
#endif
}

void BM_FeatureOf20Attributes(benchmark::State& state)
{
  GenTavChart::FeatureDefinition d;
  const std::vector<GenTavChart::Attribute> sample = GenTavChart::SampleAttributes();
  while (d.attributes.size() < 20) d.attributes.push_back(sample[d.attributes.size() % sample.size()]);
  d.s52 = {{8, 1}};
  QBuffer* device = new QBuffer;
  device->setData(QByteArray::fromStdString(GenTavChart::FeatureDefinitionRecord(d)));
  device->open(QIODevice::ReadOnly);
  const TavFeatureDefinitionPtr definition = TavFeatureDefinitionPtr::create(TavQBufferPtr(device), TavDictionaryPtr());
  const QByteArray values = QByteArray::fromStdString(GenTavChart::FeatureValues(d.attributes));
  for (auto _ : state) benchmark::DoNotOptimize(TavFeature::Create(definition, values, {}, {}));

  std::vector<TavFeaturePtr> kept;
  kept.reserve(1000);
  const size_t before = HeapInUse();
  for (int i = 0; i < 1000; ++i) kept.push_back(TavFeature::Create(definition, values, {}, {}));
  state.counters["bytes_per_feature"] = double(HeapInUse() - before) / 1000.0;
}
BENCHMARK(BM_FeatureOf20Attributes);

// S-52 pictures: features of a chart sharing symbol, complex-line, pattern and restricted-area
// instructions through the symbology store, pre-rendered and drawn as two frames at one scale.
// Counters: the SVG pictures rendered by the first frame and by the second, which must be 0.
namespace s52 {

class Texts : public TavDictionaryInterface {
 public:
  UInt32 Add(const QString& text)
  {
    m_texts.append(text);
    return UInt32(m_texts.size() - 1);
  }
  QString Lookup(Int32 index) override { return index >= 0 && index < m_texts.size() ? m_texts[index] : QString(); }
  Int32 Count() override { return Int32(m_texts.size()); }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32 index) override { return Lookup(index).toUtf8(); }
  QByteArray GetBytes(UInt32 index) override { return Lookup(Int32(index)).toUtf8(); }

 private:
  QStringList m_texts{QString()};
};

class Geometry : public TavGeometryInterface {
 public:
  explicit Geometry(TavGeometryType type) : m_type(type) {}
  TavGeometryType Type() const override { return m_type; }
  TavRenderPositionVectorPtr GetRenderPositions() const override { return m_positions; }
  bool Render(QPainter&, double, const TavRenderAssetsPtr&, const TavFeaturePtr&, const TavTileRenderAssetsPtr&,
              const TavContextPtr&, int) override
  {
    return true;
  }

 private:
  TavGeometryType m_type;
  TavRenderPositionVectorPtr m_positions = std::make_shared<TavRenderPositionVector>(TavRenderPositionVector{{{0.5, 0.5}, 0}});
};

class Tile : public TavBaseVectorTile {
 public:
  Tile() : TavBaseVectorTile(TavTileId(3, 4, 5), QWeakPointer<TavFile>(), 0.0, true) {}
  void Render(QPainter&, int, double, bool, bool, bool, QTransform) override {}
  void Render(QPainter&, double, const TavTileId&, bool, bool, bool, QTransform) override {}
  void PreRender(const TavTileId&, double) override {}
  TavTileId TileId() override { return m_tileId; }
  TavRenderItemVectorPtr GetRenderItems() override { return {}; }
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr) override { return {}; }
  TavRenderItemVectorPtr GetEncRenderItems() override { return {}; }
  Int64 getDecodeMSecs() override { return 0; }
  void SetRenderAssets(TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr) override {}
  void RenderZOrder(QPainter&, int, double, double, bool, QTransform) override {}
  void RenderZOrder(QPainter&, double, double, const TavTileId&, bool, QTransform) override {}
  void AddEncRenderItem(TavRenderItem&&, const TavFeaturePtr&) override { ++items; }
  int items = 0;
};

QByteArray Q(const GenTavChart::Bytes& b) { return QByteArray(b.data(), qsizetype(b.size())); }

}  // namespace s52

void BM_S52SecondFrameRendersNoSvg(benchmark::State& state)
{
  using namespace s52;
  const QSharedPointer<Texts> texts = QSharedPointer<Texts>::create();
  const TavPresentationPtr presentation = TavPresentationPtr::create(TavDictionaryPtr());
  presentation->m_dictionary = texts;
  presentation->m_svgDictionary = texts;
  presentation->m_encColourNameIndex.insert("CHBLK", 1);
  presentation->m_colorTable = TavColorTablePtr::create(
      TavBlockPtr(new TavBlock(Q(GenTavChart::ColorTablePayload(0, {0xFF000000, 0xFF101010})), TavBlockId(768),
                               TavBlockFlags_None, 0)));
  std::vector<std::pair<uint32_t, uint32_t>> records;
  const QString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"8\" viewBox=\"0 0 12 8\">"
                      "<rect width=\"12\" height=\"8\" fill=\"#f00\"/></svg>";
  for (const char* name : {"BOYLAT13", "BOYCAR01", "ENTRES51", "RSRDEF51", "CTYARE51", "DIAMOND1"})
    records.push_back({texts->Add(name), texts->Add(svg)});
  presentation->m_vectorSymbolTables = TavVectorSymbolTablesPtr::create();
  for (uint8_t kind = 1; kind <= 3; ++kind)
    presentation->m_vectorSymbolTables->Add(
        TavBlockPtr(new TavBlock(Q(GenTavChart::VectorSymbolTablePayload(0, kind, records)), TavBlockId(779),
                                 TavBlockFlags_None, 0)),
        texts);
  const TavViewOptionsPtr view = TavViewOptionsPtr::create();
  const TavRenderAssetsPtr assets = TavRenderAssetsPtr::create(presentation, TavSettingsPtr::create(), QImage());
  assets->SetViewOptions(view);
  struct Kind {
    byte command;
    const char* text;
    TavGeometryType type;
    UInt16 objl;
  };
  // buoys, anchorage areas and cables
  const Kind kinds[] = {{5, "SY(BOYLAT13)", TavGeometryType_Point, 17}, {5, "SY(BOYCAR01)", TavGeometryType_Point, 14},
                        {4, "LC(ENTRES51)", TavGeometryType_Line, 20},  {2, "AP(DIAMOND1)", TavGeometryType_Area, 4},
                        {8, "CS(RESTRN01)", TavGeometryType_Area, 4},   {3, "LS(DASH,1,CHBLK)", TavGeometryType_Line, 20}};
  std::vector<TavFeaturePtr> features;
  std::vector<TavGeometryPtr> geometries;
  std::map<std::string, uint32_t> indexes;
  for (int i = 0; i < 600; ++i) {
    const Kind& k = kinds[i % 6];
    GenTavChart::FeatureDefinition d;
    d.featureType = TavFeatureTypes_ENC_Point + int(k.type) - 1;
    d.sourceId = k.objl;
    d.lineDefinitionIndex = -1;
    if (!indexes.count(k.text)) indexes[k.text] = texts->Add(k.text);
    d.s52 = {{k.command, indexes[k.text]}};
    QBuffer* device = new QBuffer;
    device->setData(Q(GenTavChart::FeatureDefinitionRecord(d)));
    device->open(QIODevice::ReadOnly);
    features.push_back(
        TavFeature::Create(TavFeatureDefinitionPtr::create(TavQBufferPtr(device), texts), QByteArray(), texts, texts));
    geometries.push_back(TavGeometryPtr(new Geometry(k.type)));
  }
  QImage image(256, 256, QImage::Format_RGB16);
  QPainter painter(&image);
  const TavContextPtr context = TavContextPtr::create(presentation, view, TavSettingsPtr::create(), 12);
  const auto frame = [&] {
    const QSharedPointer<Tile> tile(new Tile);
    for (size_t i = 0; i < features.size(); ++i) {
      features[i]->PreRender(Int32(i), assets, geometries[i], tile, QTransform(), 1.0);
      features[i]->Render(painter, 1.0, assets, geometries[i], {}, context);
    }
    return tile->items;
  };
  TavS52SymbologyStore::instance()->Clear();
  const long before = TavSvgRenderer::RenderCount();
  frame();
  const long first = TavSvgRenderer::RenderCount() - before;
  long second = 0;
  for (auto _ : state) {
    const long at = TavSvgRenderer::RenderCount();
    benchmark::DoNotOptimize(frame());
    second = std::max(second, TavSvgRenderer::RenderCount() - at);
  }
  state.counters["svg_first_frame"] = double(first);
  state.counters["svg_second_frame"] = double(second);
  TavS52SymbologyStore::instance()->Clear();
}
BENCHMARK(BM_S52SecondFrameRendersNoSvg)->Unit(benchmark::kMicrosecond);

// The view every chart-file benchmark draws: 800 x 480 at level 14 with 256-pixel tiles.
TavView& LevelFourteenView()
{
  // just above the scale of 256-pixel tiles at level 14, so that the view's level is 14
  static TavView view(800, 480, WebMercator::TileMMPerPixel(14, 256) * 0.999, 0.0, TavMMPointF{2.0e6, 5.0e6}, 256);
  return view;
}

// The tree covers the tiles that meet a square of twice the view's size around its centre.
bool NearTheView(int x, int y, int level)
{
  const QPointF c = LevelFourteenView().CenterRoot();
  const double size = 1.0 / double(1 << level), half = 4.0e-4;
  return x * size <= c.x() + half && (x + 1) * size >= c.x() - half && y * size <= c.y() + half &&
         (y + 1) * size >= c.y() - half;
}

struct TiledFixture {
  QTemporaryDir dir;
  QString path;
  std::vector<GenTavChart::QuadNode> nodes;
  int64_t treePayload = 0;  // the tree's first byte in the file
  int64_t dictionary = 0, tides = 0, moon = 0;

  TiledFixture()
  {
    GenTavChart::TiledOptions options;
    options.depth = 16;
    options.covers = NearTheView;
    GenTavChart::Chart chart = GenTavChart::TiledChart(options);
    nodes = GenTavChart::QuadTreeGrid(16, {0}, NearTheView);
    chart.blocks.push_back(GenTavChart::SourceChart().blocks[14]);  // a tide station block
    chart.blocks.push_back(GenTavChart::SourceChart().blocks[15]);  // the moon phases
    path = dir.filePath("tiled.tav");
    std::string error;
    if (!GenTavChart::Write(chart, path.toStdString(), "", error) || !GenTavChart::WriteTavIni(dir.path().toStdString(), error))
      abort();
    treePayload = chart.blocks[1].offset + chart.blocks[1].headerSize;
    dictionary = chart.blocks[0].offset;
    tides = chart.blocks[2].offset;
    moon = chart.blocks[3].offset;
  }
};

// The floor of a walk's reads: pread of each stored range. The opening of the file (and of
// "tav.ini" beside it) counts only where the floor is an open and its reads.
double PreadSeconds(const QString& path, const std::vector<std::pair<int64_t, int>>& reads, bool withOpen)
{
  double t0 = ThreadSeconds();
  const int fd = open(path.toLocal8Bit().constData(), O_RDONLY);
  if (!withOpen) t0 = ThreadSeconds();
  char buffer[4096];
  for (const auto& [at, n] : reads) benchmark::DoNotOptimize(pread(fd, buffer, size_t(n), at));
  double t1 = ThreadSeconds();
  close(fd);
  if (withOpen) {
    const int ini = open((QFileInfo(path).path() + "/tav.ini").toLocal8Bit().constData(), O_RDONLY);
    benchmark::DoNotOptimize(read(ini, buffer, sizeof buffer));
    close(ini);
    t1 = ThreadSeconds();
  }
  return t1 - t0;
}

// Goal: under 2 ms, within 10 times the floor (open, then pread of the header, the dictionary
// block's header and offset table, the tree's root node and the tide blocks' headers).
void BM_OpenChartFile(benchmark::State& state)
{
  const TiledFixture& fixture = Current<TiledFixture>();
  double ours = 0, floor = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(fixture.path));
    benchmark::DoNotOptimize(file->GetQuadTree());
    ours += (ThreadSeconds() - t0);
    floor += PreadSeconds(fixture.path, {{0, 272},
                                               {fixture.dictionary, 96},
                                               {fixture.treePayload, 28},
                                               {fixture.tides, 128},
                                               {fixture.moon, 128}}, true);
  }
  state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_OpenChartFile)->Unit(benchmark::kMicrosecond);

// Goal: under 0.5 ms, within 5 times a pread of every node the walk reads (the nodes of the
// tiles the view includes, down to its level).
void BM_FrameTilesOfAViewAtLevel14(benchmark::State& state)
{
  const TiledFixture& fixture = Current<TiledFixture>();
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(fixture.path));
  const TavTileFilterPtr view(new TavView(LevelFourteenView()));
  std::vector<int64_t> positions;
  int64_t at = fixture.treePayload;
  for (const GenTavChart::QuadNode& n : fixture.nodes) {
    positions.push_back(at);
    at += 20 + 8 * int64_t(n.keys.size());
  }
  std::vector<std::pair<int64_t, int>> needed;
  std::function<void(size_t, TavTileId)> walk = [&](size_t i, TavTileId t) {
    if (!view->Includes(t)) return;
    needed.emplace_back(positions[i], 28);
    if (t.GetLevel() >= view->MaxLevel()) return;
    for (int q = 0; q < 4; ++q)
      if (fixture.nodes[i].children[size_t(q)] >= 0) walk(size_t(fixture.nodes[i].children[size_t(q)]), t.Child(q));
  };
  walk(0, TavTileId::Root());
  size_t tiles = 0;
  double ours = 0, floor = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    tiles = file->GetFrameTiles(view, 0).size();
    ours += (ThreadSeconds() - t0);
    floor += PreadSeconds(fixture.path, needed, false);
  }
  state.counters["level"] = view->MaxLevel();
  state.counters["tiles"] = double(tiles);
  state.counters["nodes"] = double(needed.size());
  state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_FrameTilesOfAViewAtLevel14)->Unit(benchmark::kMicrosecond);

// Goal: under 300 ms for 100 charts.
void BM_ScanOf100Charts(benchmark::State& state)
{
  QTemporaryDir dir;
  GenTavChart::TiledOptions options;
  GenTavChart::Chart chart = GenTavChart::TiledChart(options);
  std::string error;
  for (int i = 0; i < 100; ++i)
    if (!GenTavChart::Write(chart, dir.filePath(QString("chart%1.tav").arg(i)).toStdString(), "", error)) abort();
  const QSharedPointer<TavChartStore> store = TavChartStore::instance();
  for (auto _ : state) {
    store->clear();
    store->addMountPoint(dir.path());
  }
  state.counters["charts"] = store->chartFileCount();
  store->clear();
}
BENCHMARK(BM_ScanOf100Charts)->Unit(benchmark::kMillisecond);

}  // namespace

// The view of the tile-index benchmark: 800 x 480 at level 16 with 256-pixel tiles.
TavView& LevelSixteenView()
{
  static TavView view(800, 480, WebMercator::TileMMPerPixel(16, 256) * 0.999, 0.0, TavMMPointF{2.0e6, 5.0e6}, 256);
  return view;
}

// The index covers the tiles that meet a square of about four times the view's size.
bool NearTheLevelSixteenView(int x, int y, int level)
{
  const QPointF c = LevelSixteenView().CenterRoot();
  const double size = 1.0 / double(1 << level), half = 1.0e-4;
  return x * size <= c.x() + half && (x + 1) * size >= c.x() - half && y * size <= c.y() + half &&
         (y + 1) * size >= c.y() - half;
}

// Goal: under 1 ms with at most 150 block reads, within 5 times a pread of every tile-index
// block the walk reads (header and payload).
void BM_FrameTilesFromATileIndexAtLevel16(benchmark::State& state)
{
  QTemporaryDir dir;
  const std::vector<GenTavChart::IndexNode> nodes = GenTavChart::TileIndexGrid(16, {0}, NearTheLevelSixteenView);
  GenTavChart::Chart chart = GenTavChart::TileIndexChart(nodes);
  const QString path = dir.filePath("index.tav");
  std::string error;
  if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(path));
  const auto tree = file->GetQuadTree().dynamicCast<TavTileIndexQuadTree>();
  if (tree.isNull()) abort();
  const TavTileFilterPtr view(new TavView(LevelSixteenView()));
  std::vector<std::pair<int64_t, int>> needed;
  std::function<void(size_t, TavTileId)> walk = [&](size_t i, TavTileId t) {
    if (!view->Includes(t)) return;
    const GenTavChart::Block& b = chart.blocks[1 + i];
    needed.emplace_back(b.offset, b.headerSize + int(b.stored.size()));
    if (t.GetLevel() >= view->MaxLevel()) return;
    for (int q = 0; q < 4; ++q) {
      const TavTileId child = t.Child(q);
      if (nodes[i].children[size_t(q)] >= 0 && view->Includes(child)) walk(size_t(nodes[i].children[size_t(q)]), child);
    }
  };
  walk(0, TavTileId::Root());
  size_t tiles = 0;
  double ours = 0, floor = 0;
  const Int64 readsBefore = tree->blockReads();
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    tiles = tree->GetFrameTiles(view, 0).size();
    ours += (ThreadSeconds() - t0);
    floor += PreadSeconds(path, needed, false);
  }
  state.counters["level"] = view->MaxLevel();
  state.counters["tiles"] = double(tiles);
  state.counters["block_reads"] = double(tree->blockReads() - readsBefore) / double(state.iterations());
  state.counters["preads"] = double(needed.size());
  state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_FrameTilesFromATileIndexAtLevel16)->Unit(benchmark::kMicrosecond);

// Goal: no allocation at all.
void BM_TileIdArithmetic(benchmark::State& state)
{
  const TavTileId start(-12345, 6789, 15);
  const QPointF centre(0.3, 0.6);
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_news.load();
    TavTileId t = start;
    size_t hash = 0;
    for (int i = 0; i < 64; ++i) {
      t = t.Parent().Child(Quadrant(i & 3));
      hash ^= qHash(t) ^ size_t(TavTileId::normalizedCoord(t.GetX(false) - i, t.GetLevel()));
      hash ^= size_t(t.GetQuadrant(TavTilePointF{0.3, 0.6}) + t.Root().GetQuadrant(t));
      benchmark::DoNotOptimize(t.DistanceSqr(centre) + t.LocationToMM(TavTilePointF{0.5, 0.5}).x);
      benchmark::DoNotOptimize(t.Parent().GetTransform(t, 256));
      benchmark::DoNotOptimize(t < start || t == start || t.isChild(start));
    }
    benchmark::DoNotOptimize(hash);
    allocations += g_news.load() - before;
  }
  state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_TileIdArithmetic);

// Feature catalogue: the feature cache and contour labels.
namespace {

TavFeatureTablePtr FeatureTableOf(QTemporaryDir& dir, int count)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false, count);
  const QString path = dir.filePath("features.tav");
  std::string error;
  if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
  const auto source = TavFileSourceFile::Create(path);
  source->SetLanguage(chart.chainHeads[3], DictionaryLanguage(0));
  return source->GetFeatureTable(chart.chainHeads[2], source->GetDictionary());
}

// Goal: a cache hit under 0.5 us.
void BM_FeatureCacheHit(benchmark::State& state)
{
  QTemporaryDir dir;
  const TavFeatureTablePtr table = FeatureTableOf(dir, 16);
  if (!table->getFeature(7, false)) abort();
  for (auto _ : state) benchmark::DoNotOptimize(table->getFeature(7, true));
}
BENCHMARK(BM_FeatureCacheHit);

// Goal: the features of 2,000 objects, already cached, loaded in under 0.3 ms.
void BM_LoadFeatureCacheOf2000CachedObjects(benchmark::State& state)
{
  QTemporaryDir dir;
  const TavFeatureTablePtr table = FeatureTableOf(dir, 2000);
  std::vector<VectorObjectStruct> objects(2000), kept;
  for (int i = 0; i < 2000; ++i) objects[size_t(i)].FeatureId = i;
  table->loadFeatureCache(objects.data(), 2000, kept, nullptr);
  const TavViewOptions options;
  for (auto _ : state) {
    kept.clear();
    table->loadFeatureCache(objects.data(), 2000, kept, &options);
    benchmark::DoNotOptimize(kept.data());
  }
  if (kept.size() != 2000) abort();
}
BENCHMARK(BM_LoadFeatureCacheOf2000CachedObjects)->Unit(benchmark::kMicrosecond);

// Goal: labelling a 1,000-point chain under 50 us (a fresh placer of the default settings).
void BM_LabelA1000PointChain(benchmark::State& state)
{
  QVector<QPointF> points;
  for (const auto& [x, y] : GenTavChart::LakeContourPoints(4.0, 999)) points.append(QPointF(x, y));
  TavChain chain(0, points);
  for (auto _ : state) {
    TavContourLabel placer(4, 0.3, 100, 6, 60, 3);
    placer.add(chain);
    benchmark::DoNotOptimize(placer.GetRenderPositions(0)->size());
  }
}
BENCHMARK(BM_LabelA1000PointChain)->Unit(benchmark::kMicrosecond);

// ---- the flat interface: one 800 x 480 chart window of the raster chart set through
// vRenderTavChart, floor an 800 x 480 RGB16 page fill in the same run. Goals: an unchanged
// window (the reuse copy) within 2 fills; a pan of 100 pixels per frame in fast rendering
// within 300 fills a frame; the first frame after zooming in one level within 200.

// The flat interface's chart set and windows dropped, as when the chart task's cards go out: the
// module's state otherwise keeps a benchmark's charts and tile images for the program's life.
void ReleaseFlatCharts()
{
  vInitTavChart();
  vUpdateTavChartSource();
}

struct FlatWindow {
  QTemporaryDir dir;
  std::vector<U32> bitmap = std::vector<U32>(800 * 480 / 2);
  double lat = 0, lon = 0;

  FlatWindow()
  {
    vInitQt(0);
    vInitTavChart();
    int i = 0;
    for (auto& [name, chart] : GenTavChart::RasterChartSet()) {
      const QString sub = dir.filePath(QString("set%1").arg(i++));
      QDir().mkpath(sub);
      std::string error;
      GenTavChart::Write(chart, (sub + "/" + QString::fromStdString(name)).toStdString(), "", error);
      vAddMapFilePath(qPrintable(sub), nullptr);
    }
    vUpdateTavChartSource();
    SetViewSize(800, 480);
    Centre(630);
  }
  ~FlatWindow() { ReleaseFlatCharts(); }
  void Centre(double worldX, int level = 3)
  {
    WebMercator::RootToLatLon(worldX / 2048.0, 540.0 / 2048.0, lat, lon);
    SetViewPosition(lat, lon);
    SetViewScale(WebMercator::TileMMPerPixel(level, 256) * WebMercator::MetersPerMercatorMeter(lat));
  }
  void Frame(bool fast)
  {
    SetFastRendering(fast ? TRUE : FALSE);
    vSetTavViews();
    vRenderTavChart(800, 480, bitmap.data(), 0);
  }
};

// The `fills` floor: one 800 x 480 RGB16 page fill in the calling thread's CPU time, the least
// of nine in a row.
double PageFillSeconds(std::vector<U32>& bitmap)
{
  QImage page(reinterpret_cast<uchar*>(bitmap.data()), 800, 480, 1600, QImage::Format_RGB16);
  double least = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 9; ++i) {
    const double t0 = ThreadSeconds();
    page.fill(0x1234);
    benchmark::DoNotOptimize(page.constBits());
    least = std::min(least, ThreadSeconds() - t0);
  }
  return least;
}

// The `fills` counter: the least CPU time of a timed step of the repetition (all the process's
// threads: a frame draws its tiles on pool threads) against the least page fill, measured beside
// each step. A shared machine's load only ever slows either down, so the least of each is the
// figure that moves least from one repetition to the next; sums of wall times swung with the load.
struct Fills {
  double step = std::numeric_limits<double>::infinity();
  double fill = std::numeric_limits<double>::infinity();
  void Add(double stepSeconds, std::vector<U32>& page)
  {
    step = std::min(step, stepSeconds);
    fill = std::min(fill, PageFillSeconds(page));
  }
  // Counters `fills` and `fill_us` (the ruler: the least page fill in microseconds).
  void Report(benchmark::State& state) const
  {
    state.counters["fills"] = step / fill;
    state.counters["fill_us"] = 1e6 * fill;
  }
};

void BM_FlatUnchangedWindow(benchmark::State& state)
{
  FlatWindow& window = Current<FlatWindow, 1>();
  window.Centre(630);
  window.Frame(false);
  window.Frame(false);
  Fills fills;
  for (auto _ : state) {
    const double t0 = ProcessSeconds();
    window.Frame(false);
    const double step = ProcessSeconds() - t0;
    fills.Add(step, window.bitmap);
  }
  fills.Report(state);
}
BENCHMARK(BM_FlatUnchangedWindow)->Unit(benchmark::kMicrosecond);

void BM_FlatPan100PixelsFast(benchmark::State& state)
{
  FlatWindow& window = Current<FlatWindow, 2>();
  double x = 630;
  Fills fills;
  for (auto _ : state) {
    x = x > 1400 ? 630 : x + 100;
    window.Centre(x);
    const double t0 = ProcessSeconds();
    window.Frame(true);
    const double step = ProcessSeconds() - t0;
    fills.Add(step, window.bitmap);
  }
  fills.Report(state);
}
BENCHMARK(BM_FlatPan100PixelsFast)->Unit(benchmark::kMillisecond);

// The first frame after zooming in one level: the new level's tiles are not cached, their
// ancestors are (goal: within 200 fills).
void BM_FlatZoomInOneLevel(benchmark::State& state)
{
  FlatWindow& window = Current<FlatWindow, 3>();
  Fills fills;
  for (auto _ : state) {
    state.PauseTiming();
    window.Centre(630, 3);
    for (int i = 0; i < 3; ++i) window.Frame(false);
    window.Centre(630, 4);
    state.ResumeTiming();
    const double t0 = ProcessSeconds();
    window.Frame(true);
    const double step = ProcessSeconds() - t0;
    fills.Add(step, window.bitmap);
  }
  fills.Report(state);
}
BENCHMARK(BM_FlatZoomInOneLevel)->Unit(benchmark::kMillisecond);

// Goal: under 5 ms a proximity search of the known scene through the flat interface: at the
// scene buoy, 25 pixels of the view at the scene's level, the points-of-interest chart in the
// layer the flat interface searches (its result line goes to standard output, as in the unit).
struct FlatPoiChart {
  QTemporaryDir dir;
  FlatPoiChart()
  {
    vInitQt(0);
    vInitTavChart();
    GenTavChart::Chart chart = GenTavChart::PoiChart(GenTavChart::FlatLayer);
    std::string error;
    if (!GenTavChart::Write(chart, dir.filePath("poi.tav").toStdString(), "", error)) abort();
    vAddMapFilePath(qPrintable(dir.path()), nullptr);
    vUpdateTavChartSource();
  }
  ~FlatPoiChart() { ReleaseFlatCharts(); }
};

void BM_FlatProximitySearchOfTheKnownScene(benchmark::State& state)
{
  Current<FlatPoiChart>();
  const double mmPerPixel = WebMercator::TileMMPerPixel(GenTavChart::SceneLevel, 256);
  const double radius = 25 * mmPerPixel * WebMercator::MetersPerMercatorMeter(GenTavChart::BuoyLatitude);
  U32 count = 0;
  for (auto _ : state) {
    bProximitySearch(GenTavChart::BuoyLatitude, GenTavChart::BuoyLongitude, radius, mmPerPixel, 0);
    count = u32GetQueryResultCount();
  }
  state.counters["results"] = double(count);
}
BENCHMARK(BM_FlatProximitySearchOfTheKnownScene)->Unit(benchmark::kMillisecond);

}  // namespace


// The floor of large reads: pread of each stored block whole (the file already open).
double PreadLargeSeconds(const QString& path, const std::vector<std::pair<int64_t, int>>& reads)
{
  std::vector<char> buffer;
  const int fd = open(path.toLocal8Bit().constData(), O_RDONLY);
  double t0 = ThreadSeconds();
  for (const auto& [at, n] : reads) {
    buffer.resize(size_t(n));
    benchmark::DoNotOptimize(pread(fd, buffer.data(), size_t(n), at));
  }
  const double seconds = (ThreadSeconds() - t0);
  close(fd);
  return seconds;
}

// Raster views. Goals: loading the tiles of one 800 x 480 view at level 3 (the raster basemap
// and the chart in its corner, CTS-encrypted PNG blocks of about 20 KiB) takes its block reads
// within 3 times a pread of the same stored bytes (counter "ratio"; "first_ratio" for sources
// that have not read those blocks before, so that their sizes are not known yet), and load plus
// drawing into an 800 x 480 image under 20 ms, the pictures' decoding reported on its own
// ("decode_ms").
struct RasterViewFixture {
  QTemporaryDir dir;
  TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  TavRenderAssetsMapPtr assets{new TavRenderAssetsMap()};
  std::map<const TavFile*, std::pair<QString, std::map<int64_t, int>>> stored;  // file: path, offset to bytes
  TavTileFilterPtr view;
  TavContentKeyPtr key;

  RasterViewFixture()
  {
    auto charts = GenTavChart::RasterChartSet(true, 5);
    key.reset(new TavContentKey(QByteArray::fromStdString(charts[0].second.key),
                                QByteArray::fromStdString(charts[0].second.iv)));
    TavChartStore::instance()->setContentKeyProvider([key = key](const QString&, const QUuid&) { return key; });
    for (auto& [name, chart] : charts) {
      const QString path = dir.filePath(QString::fromStdString(name));
      std::string error;
      if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
      const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(path));
      set->AddFile(file);
      (*assets)[file] = TavRenderAssetsPtr(new TavRenderAssets());
      stored[file.data()].first = path;
      for (const GenTavChart::Block& b : chart.blocks) stored[file.data()].second[b.offset] = b.headerSize + int(b.stored.size());
    }
    // the view's centre at world pixel (630, 540) of level 3
    const double world = 2048.0;
    const TavMMPointF centre{630 / world * TavTileId::WorldMetres - TavTileId::HalfWorldMetres,
                             TavTileId::HalfWorldMetres - 540 / world * TavTileId::WorldMetres};
    view.reset(new TavView(800, 480, WebMercator::TileMMPerPixel(3, 256) * 0.999, 0.0, centre, 256));
  }
  ~RasterViewFixture() { TavChartStore::instance()->setContentKeyProvider({}); }
  std::map<TavTileId, std::vector<TavFrameTilePtr>> FrameTiles()
  {
    QMultiMap<float, TavTileId> distances;
    return set->GetFrameTiles(view, distances);
  }
};

void BM_RasterViewBlockReads(benchmark::State& state)
{
  RasterViewFixture& fixture = Current<RasterViewFixture, 1>();
  // The blocks of the view's frame tiles, each once (sub-tiles of one node share its block);
  // the walk that finds them is not a block read and stays outside the timing.
  std::vector<std::pair<TavFilePtr, int64_t>> blocks;
  std::map<const TavFile*, std::vector<std::pair<int64_t, int>>> reads;
  std::set<std::pair<const TavFile*, int64_t>> seen;
  double bytes = 0;
  for (const auto& [id, frameTiles] : fixture.FrameTiles())
    for (const TavFrameTilePtr& frameTile : frameTiles) {
      const TavFilePtr file = frameTile->getFile().toStrongRef();
      const int64_t offset = frameTile->getOffset();
      if (!seen.insert({file.data(), offset}).second) continue;
      blocks.emplace_back(file, offset);
      const int stored = fixture.stored[file.data()].second[offset];
      reads[file.data()].emplace_back(offset, stored);
      bytes += stored;
    }
  double ours = 0, floor = 0, first = 0;
  std::map<const TavFile*, QSharedPointer<TavFileSourceFile>> fresh;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    for (const auto& [file, offset] : blocks) benchmark::DoNotOptimize(file->GetBlock(offset, TavBlockId_ANY));
    ours += (ThreadSeconds() - t0);
    for (const auto& [file, each] : reads) floor += PreadLargeSeconds(fixture.stored[file].first, each);
    // the same reads by fresh sources, their segment handles taken by a read of no bytes
    for (const auto& [file, each] : reads) {
      fresh[file] = TavFileSourceFile::Create(fixture.stored[file].first);
      fresh[file]->SetKey(fixture.key);
      fresh[file]->GetBlockData(each.front().first, 0, 0);
    }
    t0 = ThreadSeconds();
    for (const auto& [file, offset] : blocks)
      benchmark::DoNotOptimize(fresh[file.data()]->GetBlock(offset, TavBlockId_ANY));
    first += (ThreadSeconds() - t0);
  }
  state.counters["ratio"] = ours / floor;
  state.counters["first_ratio"] = first / floor;
  state.counters["bytes"] = bytes;
  state.counters["blocks"] = double(blocks.size());
}
BENCHMARK(BM_RasterViewBlockReads)->Unit(benchmark::kMillisecond);

void BM_RasterViewLoadAndDraw(benchmark::State& state)
{
  RasterViewFixture& fixture = Current<RasterViewFixture, 2>();
  QImage image(800, 480, QImage::Format_RGB32);
  double decode = 0;
  size_t targets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto tiles = fixture.FrameTiles();
    targets = tiles.size();
    state.ResumeTiming();
    QPainter painter(&image);
    for (const auto& [id, frameTiles] : tiles) {
      const TavCompositeTilePtr tile = TavCompositeTile::Create(frameTiles, fixture.assets, 0, true);
      tile->PreRender(id, 1.0);
      painter.setTransform(QTransform::fromScale(256, 256) *
                           QTransform::fromTranslate(256.0 * id.GetX(true) - 230, 256.0 * id.GetY() - 300));
      tile->Render(painter, 1.0, id, false, false, true, QTransform());
    }
    painter.end();
    state.PauseTiming();
    auto t0 = std::chrono::steady_clock::now();  // the decoding alone, once more from the blocks
    std::set<std::pair<const TavFile*, int64_t>> decoded;
    for (const auto& [id, frameTiles] : tiles)
      for (const TavFrameTilePtr& frameTile : frameTiles) {
        const TavFilePtr file = frameTile->getFile().toStrongRef();
        if (!decoded.insert({file.data(), frameTile->getOffset()}).second) continue;
        QImage picture;
        picture.loadFromData(file->GetBlock(frameTile->getOffset(), TavBlockId_ANY)->data());
        benchmark::DoNotOptimize(picture);
      }
    decode += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
  }
  state.counters["targets"] = double(targets);
  state.counters["decode_ms"] = 1000.0 * decode / double(state.iterations());
}
BENCHMARK(BM_RasterViewLoadAndDraw)->Unit(benchmark::kMillisecond);

// Goal: an atlas of the sounding digits in under 2 ms.
void BM_SoundingAtlas(benchmark::State& state)
{
  if (QGuiApplication::instance() == nullptr) {  // fonts need one
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_tav";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  const QFontPtr font(new QFont("DejaVu Sans"));
  font->setPixelSize(14);
  QFontMetrics metrics(*font);
  const QPenPtr text(new QPen(Qt::black)), outline(new QPen(Qt::white, 1));
  for (auto _ : state) {
    TavDynamicTextureMap atlas("0123456789-.", font, metrics, text, outline);
    benchmark::DoNotOptimize(atlas.GetImage());
  }
}
BENCHMARK(BM_SoundingAtlas)->Unit(benchmark::kMicrosecond);

// Goal: under 50 ms for a presentation chain of about 30 blocks whose Day texture map holds a
// 1 MB picture (660 x 660 pixels of noise; the file opened, the chain read and the Day picture
// decoded).
void BM_PresentationWithA1MBTextureMap(benchmark::State& state)
{
  struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() : path(dir.filePath("presentation.tav"))
    {
      GenTavChart::Chart chart = GenTavChart::PresentationChart(GenTavChart::PresentationPng(660, 660, 0, true));
      GenTavChart::Block lines;
      lines.id = 772;
      lines.payload = GenTavChart::LineDefinitionsPayload(
          std::vector<GenTavChart::LineDefinition>(50, {.colorIndex = 1, .thickness = 2}), 40);
      for (int i = 0; i < 6; ++i) chart.blocks.push_back(lines);  // more blocks, each replacing the one before
      std::string error;
      GenTavChart::Write(chart, path.toStdString(), "", error);
    }
  };
  const Fixture& fixture = Current<Fixture>();
  for (auto _ : state) {
    const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(fixture.path));
    benchmark::DoNotOptimize(file->GetPresentation()->m_iconTextureMap);
  }
}
BENCHMARK(BM_PresentationWithA1MBTextureMap)->Unit(benchmark::kMillisecond);

// Vector tiles: vertex decoding (goal: 50 million vertices a second or more), and the tiles of
// one 800 x 480 view (15 tiles, 2,000 objects, 50,000 vertices) loaded with their render items
// from the chart file: features cached (goal: under 3 ms, within 30 times a pread of the tiles'
// stored bytes, the floor: counter "ratio", and "block_ratio" for the block reads alone) and
// uncached (under 20 ms); one 256-pixel tile drawn (under 5 ms).
namespace {

// A tile of `objects` lines of `vertices / objects` vertices each in Delta16, feature ids
// from `firstFeature` on.
GenTavChart::VectorTile BenchTile(int objects, int vertices, int firstFeature)
{
  GenTavChart::VectorTile t;
  t.encoding = 5;
  t.insignificantBits = 4;
  const int per = vertices / objects;
  for (int o = 0; o < objects; ++o) {
    const int32_t first = int32_t(t.vertices.size());
    for (int v = 0; v < per; ++v)
      t.vertices.emplace_back(uint32_t((o * 977 + v * 331) % 65536) & 0xFFF0u, uint32_t((o * 613 + v * 97) % 65536) & 0xFFF0u);
    t.chains.push_back({0, 0, per, first, 0, 0});
    t.objects.push_back({firstFeature + o, int32_t(t.chains.size() - 1), 1, 0, 2});
  }
  return t;
}

struct ViewTiles {
  QTemporaryDir dir;
  TavLib::TavFilePtr file;
  TavLib::TavRenderAssetsPtr assets;
  std::vector<std::pair<TavLib::Int64, size_t>> stored;  // offset and stored size of each block
  QString path;
  std::vector<char> preadBuffer = std::vector<char>(1 << 20);  // the floor's reads

  ViewTiles()
  {
    GenTavChart::Chart chart = GenTavChart::FeatureChart(false, 2000);
    for (int i = 0; i < 15; ++i) {
      GenTavChart::Block b;
      b.id = 0x204;
      b.payload = GenTavChart::VectorTilePayload(BenchTile(2000 / 15, 50000 / 15, (i * 133) % 1800));
      chart.blocks.push_back(b);
    }
    std::string error;
    path = dir.filePath("view.tav");
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    for (const GenTavChart::Block& b : chart.blocks)
      if (b.id == 0x204) stored.emplace_back(b.offset, size_t(b.headerSize) + b.stored.size());
    file = TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(path));
    assets.reset(new TavLib::TavRenderAssets(file->GetPresentation(), file->GetTavSettings(), QImage()));
    assets->m_viewOptions.reset(new TavLib::TavViewOptions);
  }
};

ViewTiles& TheViewTiles() { return Current<ViewTiles>(); }

// The view's tiles loaded with their render items; blockSeconds, when given, gathers the CPU
// time of the block reads alone.
size_t LoadViewTiles(ViewTiles& v, double* blockSeconds = nullptr)
{
  size_t objects = 0;
  for (const auto& [offset, size] : v.stored) {
    const double t0 = blockSeconds ? ThreadSeconds() : 0.0;
    const TavLib::TavBlockPtr block = v.file->GetBlock(offset, TavLib::TavBlockId_VectorTile);
    if (blockSeconds) *blockSeconds += ThreadSeconds() - t0;
    objects += TavLib::TavVectorTile::Create(TavLib::TavTileId(0, 0, 4), 0, block, v.file, v.assets, 0, true,
                                             TavLib::TavTileOptions_RenderItems)
                   ->objects()
                   .size();
  }
  return objects;
}

// The floor: a pread of each tile's stored bytes (header and payload), the file already open.
double ViewTilesPreadSeconds(ViewTiles& v, int fd)
{
  std::vector<char>& buffer = v.preadBuffer;
  const double t0 = ThreadSeconds();
  for (const auto& [offset, size] : v.stored)
    benchmark::DoNotOptimize(pread(fd, buffer.data(), std::min(size, buffer.size()), offset));
  return ThreadSeconds() - t0;
}

void BM_VectorTileVertexDecoding(benchmark::State& state)
{
  ViewTiles& v = TheViewTiles();
  const GenTavChart::VectorTile tile = BenchTile(1, 65536, 0);
  const TavLib::TavBlockPtr block(new TavLib::TavBlock(QByteArray::fromStdString(GenTavChart::VectorTilePayload(tile)),
                                                       TavLib::TavBlockId_VectorTile, TavLib::TavBlockFlags_None, 0));
  for (auto _ : state) {
    const auto t = TavLib::TavVectorTile::Create(TavLib::TavTileId(0, 0, 4), 0, block, v.file, false,
                                                 TavLib::TavTileOptions_None);
    benchmark::DoNotOptimize(t->objects().size());
  }
  state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_VectorTileVertexDecoding)->Unit(benchmark::kMicrosecond);

void BM_ViewTilesPread(benchmark::State& state)
{
  ViewTiles& v = TheViewTiles();
  const int fd = open(v.path.toLocal8Bit().constData(), O_RDONLY);
  std::vector<char> buffer(1 << 20);
  for (auto _ : state)
    for (const auto& [offset, size] : v.stored)
      benchmark::DoNotOptimize(pread(fd, buffer.data(), std::min(size, buffer.size()), offset));
  close(fd);
}
BENCHMARK(BM_ViewTilesPread)->Unit(benchmark::kMicrosecond);

void BM_ViewTilesLoadedCached(benchmark::State& state)
{
  ViewTiles& v = TheViewTiles();
  LoadViewTiles(v);
  const int fd = open(v.path.toLocal8Bit().constData(), O_RDONLY);
  size_t objects = 0;
  double ours = 0, blocks = 0, floor = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    objects = LoadViewTiles(v, &blocks);
    ours += ThreadSeconds() - t0;
    state.PauseTiming();
    floor += ViewTilesPreadSeconds(v, fd);
    state.ResumeTiming();
  }
  close(fd);
  state.counters["objects"] = double(objects);
  state.counters["ratio"] = ours / floor;         // the whole load against the floor
  state.counters["block_ratio"] = blocks / floor;  // its block reads alone
}
BENCHMARK(BM_ViewTilesLoadedCached)->Unit(benchmark::kMillisecond);

void BM_ViewTilesLoadedUncached(benchmark::State& state)
{
  ViewTiles& v = TheViewTiles();
  for (auto _ : state) {
    state.PauseTiming();
    v.file = TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(v.path));
    state.ResumeTiming();
    LoadViewTiles(v);
  }
}
BENCHMARK(BM_ViewTilesLoadedUncached)->Unit(benchmark::kMillisecond);

void BM_VectorTileDrawn(benchmark::State& state)
{
  ViewTiles& v = TheViewTiles();
  const TavLib::TavBlockPtr block = v.file->GetBlock(v.stored[0].first, TavLib::TavBlockId_VectorTile);
  const auto tile = TavLib::TavVectorTile::Create(TavLib::TavTileId(0, 0, 4), 0, block, v.file, v.assets, 0, true,
                                                  TavLib::TavTileOptions_RenderItems);
  QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.scale(256, 256);
    tile->Render(painter, 1.0, TavLib::TavTileId(0, 0, 4), false, true, false, QTransform());
  }
}
BENCHMARK(BM_VectorTileDrawn)->Unit(benchmark::kMillisecond);

}  // namespace

// Goal: under 2 ms the follow path of a 300-point walk offset 30 m (knot range 135 at the
// equator): a contour meandering 20 m either side every 94 m, tighter than the offset, so that
// the inner bends loop and are cut.
void BM_FollowPathOf300PointWalk(benchmark::State& state)
{
  Brenmar::TavChartContour walk;
  for (int i = 0; i < 300; ++i) {
    const TavMMPointF p{1.5 * i, 20.0 * std::sin(1.5 * i / 15.0)};
    walk.push_back({p, p, Brenmar::TAVFTCORIGINALPOINT});
  }
  size_t points = 0;
  for (auto _ : state) {
    Brenmar::TavChartContour path;
    Brenmar::TavChartFtc::vBuildFollowPath(walk, 30.0, path);
    points = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["points"] = double(points);
}
BENCHMARK(BM_FollowPathOf300PointWalk)->Unit(benchmark::kMicrosecond);

// Chart queries and follow-the-contour (goals): a query under the cursor (8 pixels at level
// 12, the points-of-interest chart over a basemap storing the same tile) under 10 ms and within
// 30 times the floor, a pread of each tile block the search decodes; a follower step on the
// tiled lake under 2 us inside a tile and under 5 ms across a tile edge; a 2 km walk along the
// 10 m contour under 1 s.
namespace {

// The points-of-interest chart over a basemap storing the same tile, or the tiled lake.
struct QuerySet {
  QTemporaryDir dir;
  TavLib::TavFileWithBackgroundPtr set = TavLib::TavFileWithBackground::Create();
  TavLib::TavRenderAssetsPtr assets;
  std::vector<std::pair<QString, std::pair<int64_t, int64_t>>> tileBlocks;  // file, offset, stored bytes

  explicit QuerySet(bool lake)
  {
    std::vector<std::pair<std::string, GenTavChart::Chart>> charts;
    if (lake)
      charts = {{"lake.tav", GenTavChart::LakeTiledChart(false)}};
    else
      charts = {{"basemap.tav", GenTavChart::PoiBasemap()}, {"poi.tav", GenTavChart::PoiChart()}};
    for (auto& [name, chart] : charts) {
      std::string error;
      const QString path = dir.filePath(QString::fromStdString(name));
      if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
      set->AddFile(TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(path)));
      for (const GenTavChart::Block& b : chart.blocks)
        if (b.id == 0x204) tileBlocks.push_back({path, {b.offset, int64_t(b.stored.size()) + b.headerSize}});
    }
    assets.reset(new TavLib::TavRenderAssets(set->GetPresentation(set->GetFileCount() - 1), set->GetTavSettings(),
                                             QImage()));
    assets->m_viewOptions.reset(new TavLib::TavViewOptions());
  }
};
struct PoiQuerySet : QuerySet {
  PoiQuerySet() : QuerySet(false) {}
};
struct LakeQuerySet : QuerySet {
  LakeQuerySet() : QuerySet(true) {}
};

QuerySet& TheQuerySet(bool lake)
{
  if (lake) return Current<LakeQuerySet>();
  return Current<PoiQuerySet>();
}

TavLib::TavLocation QueryLocation(double ux, double uy, int x, int y, int level)
{
  const QPointF root = TavLib::TavTileId(x, y, level).ToRoot(QPointF(ux, uy));
  TavLib::TavLocation l{0, 0};
  TavLib::WebMercator::RootToLatLon(root.x(), root.y(), l.lat, l.lon);
  return l;
}

void BM_QueryUnderTheCursor(benchmark::State& state)
{
  QuerySet& q = TheQuerySet(false);
  TavLib::TavLocation buoy{GenTavChart::BuoyLatitude, GenTavChart::BuoyLongitude};
  size_t items = 0;
  for (auto _ : state) {
    const auto found = q.set->Query(8.0 / 256 / 4096, GenTavChart::SceneLevel, buoy, GenTavChart::VectorLayer, 0,
                                    TavLib::TavQueryFlags_ChartInfo, 0, {}, q.assets);
    items = found->size();
  }
  state.counters["items"] = double(items);
}
BENCHMARK(BM_QueryUnderTheCursor)->Unit(benchmark::kMillisecond);

// The floor: a pread of every tile block of both charts, more than the search reads.
void BM_QueryUnderTheCursorPread(benchmark::State& state)
{
  QuerySet& q = TheQuerySet(false);
  std::vector<char> buffer(1 << 20);
  for (auto _ : state)
    for (const auto& [path, block] : q.tileBlocks) {
      const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
      benchmark::DoNotOptimize(::pread(fd, buffer.data(), size_t(std::min<int64_t>(block.second, 1 << 20)), block.first));
      ::close(fd);
    }
  state.counters["blocks"] = double(q.tileBlocks.size());
}
BENCHMARK(BM_QueryUnderTheCursorPread)->Unit(benchmark::kMicrosecond);

TavLib::TavContourFollowerPtr LakeFollower(QuerySet& q)
{
  const double r = GenTavChart::LakeContourRadius(10.0) * std::sqrt(0.5);
  return TavLib::TavContourFollower::Create(
      q.set, q.assets, GenTavChart::LakeTileLevel,
      QueryLocation(r, r, GenTavChart::LakeTileX + 1, GenTavChart::LakeTileY + 1, GenTavChart::LakeTileLevel),
      GenTavChart::VectorLayer, 4.0 / 256 / 16384, TavLib::TavDepthRange());
}

void BM_FollowerStepInsideATile(benchmark::State& state)
{
  QuerySet& q = TheQuerySet(true);
  const TavLib::TavContourFollowerPtr f = LakeFollower(q);
  bool forward = true;
  int steps = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(forward ? f->GetNextPoint() : f->GetPreviousPoint());
    if (++steps == 8) {
      steps = 0;
      forward = !forward;  // back and forth about the start, never near an edge
    }
  }
}
BENCHMARK(BM_FollowerStepInsideATile)->Unit(benchmark::kMicrosecond);

void BM_FollowerStepAcrossAnEdge(benchmark::State& state)
{
  QuerySet& q = TheQuerySet(true);
  const TavLib::TavContourFollowerPtr f = LakeFollower(q);
  // walk to the end of the south-east tile's chain; the next step crosses into the next tile
  TavLib::TavTileId tile = f->currentTile();
  int toEdge = 0;
  while (f->currentTile() == tile && toEdge < 1000) {
    f->GetNextPoint();
    ++toEdge;
  }
  for (auto _ : state) {
    state.PauseTiming();
    f->ResetToStart();
    for (int i = 1; i < toEdge; ++i) f->GetNextPoint();
    state.ResumeTiming();
    benchmark::DoNotOptimize(f->GetNextPoint());
  }
}
BENCHMARK(BM_FollowerStepAcrossAnEdge)->Unit(benchmark::kMillisecond);

void BM_Follow2kmOfContour(benchmark::State& state)
{
  QuerySet& q = TheQuerySet(true);
  int steps = 0;
  for (auto _ : state) {
    const TavLib::TavContourFollowerPtr f = LakeFollower(q);
    TavLib::TavMMPointF last = f->GetCurrentPoint();
    double travelled = 0;
    for (steps = 0; travelled < 2000 && f->Found() && steps < 100000; ++steps) {
      const TavLib::TavMMPointF p = f->GetNextPoint();
      travelled += std::hypot(p.x - last.x, p.y - last.y);
      last = p;
    }
  }
  state.counters["steps"] = double(steps);
}
BENCHMARK(BM_Follow2kmOfContour)->Unit(benchmark::kMillisecond);

}  // namespace

// Themes and render assets: a theme switch to a theme whose texture map holds a 1 MB picture
// (660 x 660 pixels of noise; goal: under 30 ms, the picture decoded); cached pen, brush, font, metrics, icon and
// sounding-texture lookups (goal: no allocation at all).
namespace {

void EnsureBenchGui()
{
  if (QGuiApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_tav";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

struct ThemeBenchChart {
  QTemporaryDir dir;
  QString path;
  TavFilePtr file;
  ThemeBenchChart() : path(dir.filePath("themes.tav"))
  {
    GenTavChart::Chart chart = GenTavChart::PresentationChart(GenTavChart::PresentationPng(660, 660, 0, true));
    std::string error;
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    file = TavFile::Create(TavFileSourceFile::Create(path));
  }
};

}  // namespace

// ---- line and area drawing of a dense tile: 100 areas of 12 points (every third a depth
// area in a band of the view) and 100 lines of 16 points with casings (every third dashed),
// each drawn in its two passes into a 256 x 256 RGB16 image, floor an 800 x 480 RGB16 page
// fill in the same run (BM_DenseTileLinesAndAreas); and the whole tile, those with its 80
// soundings, 30 icons and 20 labels drawn as render items into the same image
// (BM_DenseTileWithItems, counter labels_placed: the labels clear of each other); counter
// `pixels`: what the last drawing wrote on the cleared tile. Goal: the whole tile within 50 fills.

namespace {

TavFeaturePtr DenseFeature(int32_t line, int32_t area, int32_t shallowRaw, int32_t deepRaw)
{
  GenTavChart::FeatureDefinition d;
  d.lineDefinitionIndex = line;
  d.areaDefinitionIndex = area;
  if (shallowRaw >= 0) {
    d.attributes.push_back({3, TavAttributeFlag_TavShallowDepth, 0, GenTavChart::LE(uint32_t(shallowRaw), 4)});
    d.attributes.push_back({3, TavAttributeFlag_TavDeepDepth, 0, GenTavChart::LE(uint32_t(deepRaw), 4)});
  }
  QBuffer* device = new QBuffer;
  device->setData(QByteArray::fromStdString(GenTavChart::FeatureDefinitionRecord(d)));
  device->open(QIODevice::ReadOnly);
  const TavFeatureDefinitionPtr definition = TavFeatureDefinitionPtr::create(TavQBufferPtr(device), TavDictionaryPtr());
  return TavFeature::Create(definition, QByteArray::fromStdString(GenTavChart::FeatureValues(d.attributes)), {}, {});
}

TavBlockPtr DenseBlock(UInt16 id, const GenTavChart::Bytes& payload)
{
  return TavBlockPtr(new TavBlock(QByteArray::fromStdString(payload), TavBlockId(id), TavBlockFlags(0), 0));
}

struct DenseGeometries {
  TavRenderAssetsPtr assets;
  std::vector<std::pair<TavGeometryPtr, TavFeaturePtr>> objects;

  DenseGeometries()
  {
    using namespace GenTavChart;
    TavPresentationPtr p = TavPresentationPtr::create(TavDictionaryPtr());
    p->m_colorTable = TavColorTablePtr::create(
        DenseBlock(768, ColorTablePayload(0, {0xFF000000, 0xFFB0C8E0, 0xFF203040, 0xFFE8E0C0, 0xFF808080})));
    p->m_lineDefinitions = TavLineDefinitionPtr::create(DenseBlock(
        772, LineDefinitionsPayload({{.colorIndex = 2, .thickness = 2, .backgroundColorIndex = 3, .backgroundThickness = 4},
                                     {.colorIndex = 2, .thickness = 2, .backgroundColorIndex = 3, .backgroundThickness = 4,
                                      .linePatternIndex = 0}},
                                    40)));
    p->m_lineDefinitions->AddLinePattern(
        TavLinePatternInterfacePtr(new TavDashLinePatternDefinition(DenseBlock(777, LinePatternsPayload({{.lengths = {4, 2}}})))));
    p->m_areaDefinitionTable =
        QSharedPointer<TavAreaDefinition>::create(DenseBlock(773, AreaDefinitionsPayload({{.colorIndex = 3}}, 12)));
    p->m_chartBackgroundBrush = QBrushPtr::create(QColor(0x80, 0x80, 0x80));
    TavViewOptionsPtr view = TavViewOptionsPtr::create();
    view->setDepthSources(TavDepthSource_ENC | TavDepthSource_HD);
    view->setOffsetMeters(0);
    view->enableDepthShading();
    view->addDepthAreaMeters(0, 10, QColor(0x60, 0x90, 0xF0));
    view->addDepthAreaMeters(10, 1000, QColor(0xF0, 0xF8, 0xFF));
    assets = TavRenderAssetsPtr::create(p, TavSettingsPtr::create(), QImage());
    assets->m_viewOptions = view;

    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 256), step(-24, 24);
    for (int i = 0; i < 100; ++i) {
      const double cx = at(random), cy = at(random), r = 10 + std::fabs(step(random));
      QVector<QPointF> ring;
      for (int k = 0; k <= 12; ++k) {
        const double a = 2 * M_PI * (k % 12) / 12.0, rk = r * (0.7 + 0.3 * ((k * 7) % 5) / 4.0);
        ring.append(QPointF(cx + rk * std::cos(a), cy + rk * std::sin(a)));
      }
      const bool depth = i % 3 == 0;
      objects.emplace_back(TavGeometryPtr(new TavAreaGeometry(TavGeometryType_Area, {TavRing({TavChain(0, ring)})})),
                           DenseFeature(i % 2 == 0 ? 0 : -1, 0, depth ? 20000 : -1, depth ? 50000 : -1));
    }
    for (int i = 0; i < 100; ++i) {
      QVector<QPointF> line{QPointF(at(random), at(random))};
      for (int k = 1; k < 16; ++k) line.append(line.back() + QPointF(step(random) / 2, step(random) / 2));
      objects.emplace_back(TavGeometryPtr(new TavLineGeometry(TavGeometryType_Line, {TavChain(0, line, 0, 0, float(i))})),
                           DenseFeature(i % 3 == 0 ? 1 : 0, -1, -1, -1));
    }
  }
  // As the frame draws its tiles: on a thread of Qt's global pool (TavPaintThread.h); then,
  // when given, the tile's render items with the same painter.
  void Draw(QImage& image, const std::function<void(QPainter&)>& items = {}) const
  {
    PaintOnPoolThread([&] {
      QPainter painter(&image);
      for (const auto& [geometry, feature] : objects)
        for (int pass = 0; pass < 2; ++pass)
          if (geometry->Render(painter, 1.0 / 256.0, assets, feature, {}, {}, pass)) break;
      if (items) items(painter);
    });
  }
};

// The dense tile's render items: 80 soundings (0.5 to 60 m, those under 30 m with their
// tenths), 30 icons of 20 x 20 pixels and 20 outlined labels, in the order of their z-orders,
// from the presentation of a chart file (its icon texture map, text style and sounding digits).
struct DenseItems {
  QTemporaryDir dir;
  TavFilePtr file;
  TavRenderAssetsPtr assets;
  TavRenderItemVector items;

  DenseItems()
  {
    EnsureBenchGui();
    GenTavChart::Chart chart = GenTavChart::PresentationChart();
    chart.blocks[3].payload = GenTavChart::TextureMapPayload(  // the Day texture map: two 20 x 20 icons
        GenTavChart::DayName, {{0, 0, 20, 20, -10.0f, -10.0f}, {20, 0, 20, 20, -10.0f, -10.0f}},
        GenTavChart::PresentationPng(40, 20, 0xC03366CC));
    const QString path = dir.filePath("items.tav");
    std::string error;
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    file = TavFile::Create(TavFileSourceFile::Create(path));
    const TavPresentationPtr p = file->GetPresentation();
    assets.reset(new TavRenderAssets(p, TavSettingsPtr::create(), QImage(1, 1, QImage::Format_RGB32)));
    assets->SetViewOptions(TavViewOptionsPtr::create());
    const Int32 digits = p->m_vectorOptions->SoundingTextIndex;
    const QUuid digitTexture = p->GetSoundingTextureUuid(digits, 1.0f, QColor());
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0.02, 0.98), metres(0.5, 60.0);
    const auto place = [&](TavRenderItem item) {
      item.SetFile(file);
      item.AddRenderPosition({{at(random), at(random)}, 0.0f});
      items.push_back(std::move(item));
    };
    for (int i = 0; i < 80; ++i) {
      TavRenderItem sounding(i, 1, TavFeatureTypes_DepthSounding);
      sounding.SetDepthInMeters(std::round(metres(random) * 10) / 10);
      sounding.SetTextStyleIndex(digits);
      sounding.SetTextureMapUuid(digitTexture);
      place(sounding);
    }
    for (int i = 0; i < 30; ++i) {
      TavRenderItem icon(100 + i, 2, 0);
      icon.SetIconIndex(i % 2);
      icon.SetTextureMapUuid(p->m_themeToUuid.value("Day"));
      place(icon);
    }
    for (int i = 0; i < 20; ++i) {
      TavRenderItem label(200 + i, 3, 0);
      label.SetText(QString("Harbour %1").arg(i));
      label.SetTextStyleIndex(0);
      place(label);
    }
  }
  // As the frame draws a tile's items: each with its own painter state and the tile's
  // transform, the labels placed clear of each other; the labels placed.
  int Draw(QPainter& painter)
  {
    const auto checker = QSharedPointer<RectangleOverlapChecker>::create(QRectF(0, 0, 256, 256));
    const TavPresentationPtr presentation = file->GetPresentation();
    for (TavRenderItem& item : items) {
      const TavPainterStateSaver saver(painter);
      item.Render(painter, QTransform::fromScale(256, 256), presentation, assets, 14, 0.0, checker);
    }
    return int(checker->m_occupied.size());
  }
};

// The whole dense tile: its lines and areas and its render items.
struct DenseTileWithItems {
  DenseGeometries scene;
  DenseItems items;
};

}  // namespace

void BM_ThemeSwitchToA1MBTextureMap(benchmark::State& state)
{
  EnsureBenchGui();
  ThemeBenchChart chart;
  const TavPresentationPtr p = chart.file->GetPresentation();
  const TavFileSourcePtr source = chart.file->GetFileSource();
  for (auto _ : state) {
    state.PauseTiming();
    p->SelectTheme("Night", source);
    state.ResumeTiming();
    p->SelectTheme("Day", source);
    benchmark::DoNotOptimize(p->m_iconTextureMap);
  }
  state.counters["chart_bytes"] = double(QFileInfo(chart.path).size());
}
BENCHMARK(BM_ThemeSwitchToA1MBTextureMap)->Unit(benchmark::kMillisecond);

void BM_CachedRenderAssetLookups(benchmark::State& state)
{
  EnsureBenchGui();
  ThemeBenchChart chart;
  const TavPresentationPtr p = chart.file->GetPresentation();
  const TavFileSourcePtr source = chart.file->GetFileSource();
  TavRenderAssets assets(p, TavSettingsPtr(new TavSettings), QImage(1, 1, QImage::Format_RGB32));
  const QUuid icons = p->m_themeToUuid.value("Day");
  const QUuid sounding = p->GetSoundingTextureUuid(0, 1.5f, QColor());
  // Filled once; the loop only hits the caches.
  assets.GetPen(1, 1.0f);
  assets.GetBrush(0);
  assets.GetFontMetrics(0);
  assets.GetTextPen(0);
  p->GetIconImage(source, icons, 0);
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_news.load();
    benchmark::DoNotOptimize(assets.GetPen(1, 1.0f));
    benchmark::DoNotOptimize(assets.GetBrush(0));
    benchmark::DoNotOptimize(assets.GetFont(0));
    benchmark::DoNotOptimize(assets.GetFontMetrics(0));
    benchmark::DoNotOptimize(assets.GetTextPen(0));
    benchmark::DoNotOptimize(p->GetIconImage(source, icons, 0));
    benchmark::DoNotOptimize(p->GetSoundingTextureFromUuid(sounding));
    allocations += g_news.load() - before;
  }
  state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_CachedRenderAssetLookups);
void BM_DenseTileLinesAndAreas(benchmark::State& state)
{
  const DenseGeometries& scene = Current<DenseGeometries>();
  QImage tile(256, 256, QImage::Format_RGB16);
  std::vector<U32> page(800 * 480 / 2);
  Fills fills;
  for (auto _ : state) {
    tile.fill(0);
    const double t0 = ProcessSeconds();
    scene.Draw(tile);
    const double step = ProcessSeconds() - t0;
    fills.Add(step, page);
  }
  state.counters["pixels"] = (double)BenchChangedPixels16(std::vector<uint16_t>(256 * 256, 0).data(), tile.constBits(), 256 * 256);
  fills.Report(state);
}
BENCHMARK(BM_DenseTileLinesAndAreas)->Unit(benchmark::kMillisecond);

void BM_DenseTileWithItems(benchmark::State& state)
{
  DenseTileWithItems& whole = Current<DenseTileWithItems>();
  const DenseGeometries& scene = whole.scene;
  DenseItems* items = &whole.items;
  QImage tile(256, 256, QImage::Format_RGB16);
  std::vector<U32> page(800 * 480 / 2);
  Fills fills;
  int placed = 0;
  for (auto _ : state) {
    tile.fill(0);
    const double t0 = ProcessSeconds();
    scene.Draw(tile, [&](QPainter& painter) { placed = items->Draw(painter); });
    const double step = ProcessSeconds() - t0;
    fills.Add(step, page);
  }
  state.counters["pixels"] = (double)BenchChangedPixels16(std::vector<uint16_t>(256 * 256, 0).data(), tile.constBits(), 256 * 256);
  fills.Report(state);
  state.counters["labels_placed"] = placed;
}
BENCHMARK(BM_DenseTileWithItems)->Unit(benchmark::kMillisecond);

// ---- one large tide station figure and one large current station figure (level 16, text
// scale 1.5), each drawn as the frame draws a station's render item over its RGB16 image, the
// values from a double of the station's predictions, the digits from the presentation's
// sounding texture; floor an 800 x 480 RGB16 page fill in the same run. Goal: within 4 fills.
namespace {

struct StationBench {
  QTemporaryDir dir;
  TavFilePtr file;
  TavRenderAssetsPtr assets;
  TavRenderItem tide{1, 0, TavFeatureTypes_TideStation};
  TavRenderItem current{2, 0, TavFeatureTypes_CurrentStation};

  StationBench()
  {
    EnsureBenchGui();
    const QString path = dir.filePath("stations.tav");
    std::string error;
    GenTavChart::Chart chart = GenTavChart::PresentationChart();
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    file = TavFile::Create(TavFileSourceFile::Create(path));
    TavViewOptionsPtr options = TavViewOptionsPtr::create();
    options->setGpsTime(1718409600000LL);  // 2024-06-15
    options->setTextScaleFactor(1.5f);
    assets.reset(
        new TavRenderAssets(file->GetPresentation(), TavSettingsPtr::create(), QImage(1, 1, QImage::Format_RGB32)));
    assets->SetViewOptions(options);
    for (TavRenderItem* item : {&tide, &current}) {
      item->SetFile(file);
      item->SetTideStationId(0);
      item->AddRenderPosition({{0.5, 0.5}, 0.0f});
    }
    // the digit texture built once, as on a chart's first frame
    const TavPresentationPtr p = file->GetPresentation();
    p->GetSoundingTextureUuid(p->m_vectorOptions->SoundingTextIndex, options->symbolScaleFactor(), QColor());
  }
  // The stations' values from a double while a bench runs: rising at 2.4 m of a 0.3 to 3.1 m
  // range; 2.6 of 3.4 knots building, set 200 degrees.
  static void UseDoubles()
  {
    TavRenderItemSources& sources = TavRenderItemSources::instance();
    sources.tideValues = [](const TavFilePtr&, int, TavDateTime) {
      const auto mm = [](double v) {
        TavHeight h;
        h.setMillimeters(v);
        return h;
      };
      return std::optional<TavTideFigureValues>({mm(2400), mm(300), TavDateTime(3600000), mm(3100), mm(300)});
    };
    sources.currentValues = [](const TavFilePtr&, int, TavDateTime) {
      return std::optional<TavCurrentFigureValues>({true, false, 2.6f, 3.4f, 200});
    };
  }
  // As the frame draws a render item: its own painter state, the tile's square of the image.
  void Draw(QPainter& painter, TavRenderItem& item) const
  {
    const TavPainterStateSaver saver(painter);
    item.Render(painter, QTransform::fromScale(128, 128), file->GetPresentation(), assets, 16, 0.0,
                TavOverlapCheckCallbackPtr());
  }
};

StationBench& Stations() { return Current<StationBench>(); }

void StationFigure(benchmark::State& state, bool tide)
{
  StationBench& b = Stations();
  TavRenderItem& item = tide ? b.tide : b.current;
  QImage image(128, 128, QImage::Format_RGB16);
  std::vector<U32> page(800 * 480 / 2);
  StationBench::UseDoubles();
  Fills fills;
  for (auto _ : state) {
    image.fill(0);
    QPainter painter(&image);
    const double t0 = ProcessSeconds();
    b.Draw(painter, item);
    const double step = ProcessSeconds() - t0;
    painter.end();
    fills.Add(step, page);
  }
  TavRenderItemSources::reset();
  fills.Report(state);
}

}  // namespace

void BM_LargeTideStationFigure(benchmark::State& state) { StationFigure(state, true); }
BENCHMARK(BM_LargeTideStationFigure)->Unit(benchmark::kMicrosecond);
void BM_LargeCurrentStationFigure(benchmark::State& state) { StationFigure(state, false); }
BENCHMARK(BM_LargeCurrentStationFigure)->Unit(benchmark::kMicrosecond);

// ---- the chart frame over the dense scene (20 x 20 busy tiles at level 12): one 800 x 480
// frame with minimum tile 192 drawn as the flat interface draws it (tiles through the frame's
// tile images, then the render items), floor an 800 x 480 RGB16 page fill in the same run.
// Goals: a cold frame (new frame, every tile and item) within 800 fills; a warm one (every tile
// image cached) within 120; a pan by one tile column within 300; at 30 degrees within 1.5 times
// the unrotated; an unchanged view (HasViewChanged and the option comparisons) within 4. Over
// 1,000 pans across the grid the resident size stays under 80 MB and does not grow over the
// last 500. Filtering 1,000 items within 40 fills; RenderWholeFrame at 800 x 480 within 1.5
// times a plain PNG encoding of an 800 x 480 RGB32 picture.
namespace {

class BenchTileCallback : public TavTileCallbackInterface {
 public:
  BenchTileCallback(TavFrame& frame, TavViewPtr view, TavViewOptionsPtr options)
      : m_frame(frame), m_view(std::move(view)), m_options(std::move(options))
  {
  }
  bool TileCallback(TileIdPtr tileId, TavTileRenderInfoPtr info) override
  {
    TavTilePtr rendered;
    const TavQImagePtr image = m_frame.RenderTile(m_options, tileId, info, rendered, true, true,
                                                  int(std::ceil(m_view->GetFrameTileSize(*tileId).width())), 3);
    QPainter painter(m_frame.GetImage().data());
    painter.setTransform(m_view->QPainterTileToFrame(rendered.isNull() ? *tileId : rendered->TileId()));
    painter.drawImage(QRectF(0, 0, 1, 1), *image);
    return true;
  }

 private:
  TavFrame& m_frame;
  TavViewPtr m_view;
  TavViewOptionsPtr m_options;
};

class NoProgress : public TavRenderProgressCallbackInterface {
 public:
  void RenderProgressCallback() override {}
};

struct DenseFrameBench {
  QTemporaryDir dir;
  TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
  TavViewOptionsPtr options = TavViewOptionsPtr::create();
  std::vector<U32> page = std::vector<U32>(800 * 480 / 2);
  QString path;

  DenseFrameBench()
  {
    EnsureBenchGui();
    GenTavChart::Chart chart = GenTavChart::DenseScene();
    path = dir.filePath("dense.tav");
    std::string error;
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    set->AddFile(TavFile::Create(TavFileSourceFile::Create(path)));
    options->SetSpotSounding(true);
  }
  // The view over grid column x, row y (tile units, fractions allowed) of the dense scene.
  static TavViewPtr View(double x, double y, double degrees = 0.0)
  {
    const TavTileId tile(GenTavChart::DenseX + int(std::floor(x)), GenTavChart::DenseY + int(std::floor(y)),
                         GenTavChart::DenseLevel);
    const TavMMPointF centre = tile.LocationToMM({x - std::floor(x), y - std::floor(y)});
    return TavViewPtr::create(800, 480, WebMercator::TileMMPerPixel(GenTavChart::DenseLevel, 256),
                              degrees * M_PI / 180.0, centre, 192);
  }
  // One frame; false when a pass did not complete.
  bool Frame(TavFrame& frame, const TavViewPtr& view)
  {
    frame.SetFile(set);
    frame.SetView(view);
    frame.SetImage(TavQImagePtr(new QImage(reinterpret_cast<uchar*>(page.data()), 800, 480, 1600, QImage::Format_RGB16)));
    const TavTileCallbackPtr callback(new BenchTileCallback(frame, view, options));
    if (!frame.RenderTiles(options, callback, TavRenderProgressCallbackPtr(new NoProgress()), 256, 0, -1)) return false;
    QPainter painter(frame.GetImage().data());
    frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
    return true;
  }
  // One frame's CPU seconds, all threads.
  double FrameSeconds(TavFrame& frame, const TavViewPtr& view)
  {
    const double t0 = ProcessSeconds();
    if (!Frame(frame, view)) abort();
    return ProcessSeconds() - t0;
  }
};

DenseFrameBench& Dense() { return Current<DenseFrameBench>(); }

void BM_FrameColdDenseScene(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  Fills fills;
  qsizetype tiles = 0;
  for (auto _ : state) {
    TavFrame frame;
    const double step = b.FrameSeconds(frame, DenseFrameBench::View(10.5, 10.5, double(state.range(0))));
    fills.Add(step, b.page);
    tiles = frame.GetRenderedTiles().size();
  }
  fills.Report(state);
  state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_FrameColdDenseScene)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_FrameWarmDenseScene(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  TavFrame frame;
  const TavViewPtr view = DenseFrameBench::View(10.5, 10.5);
  b.Frame(frame, view);
  Fills fills;
  for (auto _ : state) {
    const double step = b.FrameSeconds(frame, view);
    fills.Add(step, b.page);
  }
  fills.Report(state);
  state.counters["tiles"] = double(frame.GetRenderedTiles().size());
}
BENCHMARK(BM_FrameWarmDenseScene)->Unit(benchmark::kMillisecond);

void BM_FramePanOneTileColumn(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  TavFrame frame;
  double x = 4.5;
  Fills fills;
  b.Frame(frame, DenseFrameBench::View(x, 10.5));
  for (auto _ : state) {
    x = x >= 15.5 ? 4.5 : x + 1.0;
    const double step = b.FrameSeconds(frame, DenseFrameBench::View(x, 10.5));
    fills.Add(step, b.page);
  }
  fills.Report(state);
  state.counters["tiles"] = double(frame.GetRenderedTiles().size());
}
BENCHMARK(BM_FramePanOneTileColumn)->Unit(benchmark::kMillisecond);

void BM_FrameUnchangedView(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  TavFrame frame;
  const TavViewPtr view = DenseFrameBench::View(10.5, 10.5);
  b.Frame(frame, view);
  const TavViewOptions current(*b.options);
  Fills fills;
  bool redraw = false;
  for (auto _ : state) {
    const double t0 = ProcessSeconds();
    redraw = frame.HasViewChanged() || frame.previousViewOptions()->NeedsChartUpdate(current) ||
             frame.previousViewOptions()->NeedsRenderItemsUpdate(current) ||
             frame.previousViewOptions()->NeedsChartReload(current);
    benchmark::DoNotOptimize(redraw);
    const double step = ProcessSeconds() - t0;
    fills.Add(step, b.page);
  }
  if (redraw) state.SkipWithError("the unchanged view asks for a redraw");
  fills.Report(state);
}
BENCHMARK(BM_FrameUnchangedView)->Unit(benchmark::kMicrosecond);

double ResidentMegabytes()
{
  long pages = 0, resident = 0;
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  fclose(f);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_FrameThousandPans(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  // The heap the program freed before (the chart's making, the benchmarks run before, their
  // fixtures released) goes back to the system first: start_mb is what the program holds before
  // the first pan (Qt and the libraries, the code and state the benchmarks before had them load,
  // this scene), pans_mb what the frame makes resident on top of it.
  malloc_trim(0);
  const double start = ResidentMegabytes();
  double peak = start, atHalf = 0, atEnd = 0;
  size_t heapAtHalf = 0, heapAtEnd = 0, sizeAtHalf = 0, sizeAtEnd = 0, held = 0;
  for (auto _ : state) {
    auto owned = std::make_unique<TavFrame>();
    TavFrame& frame = *owned;
    // Back and forth over the grid, a quarter tile a frame, a row lower at each turn.
    double x = 2.0, y = 2.0, dx = 0.25;
    for (int pan = 0; pan < 1000; ++pan) {
      x += dx;
      if (x > 17.5 || x < 2.0) {
        dx = -dx;
        y = y >= 17.0 ? 2.0 : y + 1.0;
      }
      b.Frame(frame, DenseFrameBench::View(x, y));
      const double rss = ResidentMegabytes();
      peak = std::max(peak, rss);
      if (pan == 499) atHalf = rss, heapAtHalf = HeapInUse(), sizeAtHalf = HeapSize();
      if (pan == 999) atEnd = rss, heapAtEnd = HeapInUse(), sizeAtEnd = HeapSize();
    }
    held = HeapAndMappedInUse();
    owned.reset();
    held -= std::min(held, HeapAndMappedInUse());
  }
  state.counters["rss_mb"] = peak;
  state.counters["start_mb"] = start;
  state.counters["pans_mb"] = peak - start;
  state.counters["growth_last_500_mb"] = atEnd - atHalf;
  // What the frame holds (the allocator's bytes in use) and what the allocator holds from the
  // system: the resident size still rises a little after both stay flat, while blocks are given
  // out again over pages of the heap that nothing had written yet (the pool thread's arena, where
  // the tiles are decoded and drawn), until every page of it is resident.
  state.counters["heap_growth_last_500_mb"] = (double(heapAtEnd) - double(heapAtHalf)) / (1024.0 * 1024.0);
  state.counters["heap_size_growth_last_500_mb"] = (double(sizeAtEnd) - double(sizeAtHalf)) / (1024.0 * 1024.0);
  // What the frame holds after the pans, its caches full (its tile pictures, its tiles' render
  // items and texts' pictures), given back when it goes.
  state.counters["frame_held_mb"] = double(held) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FrameThousandPans)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FilterThousandRenderItems(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  TavFrame frame;
  frame.SetFile(b.set);
  frame.SetView(DenseFrameBench::View(10.5, 10.5));
  frame.GetRenderAssetsMap();
  const TavFilePtr file = b.set->GetFile(0);
  const TavTileId tile(GenTavChart::DenseX + 10, GenTavChart::DenseY + 10, GenTavChart::DenseLevel);
  TavRenderItemVectorPtr items(new TavRenderItemVector());
  for (int i = 0; i < 1000; ++i) {
    TavRenderItem item(i, 1, 7);
    item.SetFile(file);
    if (i % 2 == 0) {
      item.SetText(QString("Label %1").arg(i % 50));
      item.SetTextStyleIndex(0);
    } else {
      item.SetIconIndex(0);
    }
    item.AddRenderPosition({{(i % 40) / 40.0, (i / 40) / 25.0}, 0.0f});
    items->push_back(item);
  }
  Fills fills;
  size_t kept = 0;
  for (auto _ : state) {
    frame.ClearCollisionMap();
    const double t0 = ProcessSeconds();
    kept = frame.FilterRenderItems(tile, file, b.options, items)->size();
    const double step = ProcessSeconds() - t0;
    fills.Add(step, b.page);
  }
  state.counters["kept"] = double(kept);
  fills.Report(state);
}
BENCHMARK(BM_FilterThousandRenderItems)->Unit(benchmark::kMicrosecond);

void BM_RenderWholeFramePng(benchmark::State& state)
{
  DenseFrameBench& b = Dense();
  std::vector<unsigned char> buffer(8 << 20);
  QImage plain(800, 480, QImage::Format_RGB32);
  plain.fill(0xFFFFFFFF);
  double lat = 0, lon = 0;
  WebMercator::RootToLatLon((GenTavChart::DenseX + 10.5) / 4096.0, (GenTavChart::DenseY + 10.5) / 4096.0, lat, lon);
  double ours = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const int bytes = TavFrameRenderer::RenderWholeFrame(buffer.data(), qPrintable(b.path), lat, lon,
                                                         GenTavChart::DenseLevel, 800, 480, 0.0, int(buffer.size()));
    if (bytes < 0) state.SkipWithError("no picture");
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t0 = std::chrono::steady_clock::now();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    plain.save(&out, "PNG");
    benchmark::DoNotOptimize(png.size());
    floor += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ratio"] = ours / floor;
}
BENCHMARK(BM_RenderWholeFramePng)->Unit(benchmark::kMillisecond);

// ---- 800 x 480 frames of a generated ENC chart: a grid of 5 x 3 ENC tiles at level 14, each
// holding 36 copies of the ENC test chart's 31 features (depth and dredged areas, land, lines of
// every style, patterns, buoys, texts, hazards, restricted areas, shoreline, topmark and lights),
// about 6,000 features in view (counter `features`). A cold frame starts with the chart opened
// anew, a new frame, the symbology store and assets emptied (BM_FrameColdEncChart); a second
// frame of the same view (BM_FrameSecondEncChart) and a frame panned by a tenth of the width and
// of the height (BM_FramePanEncChart) follow an untimed cold frame in the same frame object.
// Goals: the cold frame under 20 ms on one core, within 800 fills of an 800 x 480 RGB16 page
// (counter `fills`); the second and the panned frame under 10 ms. Counter `tiles`: the tiles the
// last frame drew; `news_per_frame` (the cold frame): operator new calls a frame. BENCH_TAV_PAGES=DIR
// saves the page of each benchmark's last frame there as a PNG, to compare builds pixel by pixel.
struct EncFrameBench {
  static constexpr int Columns = 5, Rows = 3, Copies = 6;
  QTemporaryDir dir;
  QString path;
  TavViewOptionsPtr options = TavViewOptionsPtr::create();
  std::vector<U32> page = std::vector<U32>(800 * 480 / 2);
  int inView = 0;

  EncFrameBench()
  {
    EnsureBenchGui();
    GenTavChart::Chart chart = GenTavChart::EncGridChart(Columns, Rows, Copies);
    path = dir.filePath("enc.tav");
    std::string error;
    if (!GenTavChart::Write(chart, path.toStdString(), "", error)) abort();
    options->enableLightSectorText();
    options->setDepthSources(TavDepthSource_ENC);  // the ENC depth areas drawn
    // the features whose bounds meet the view, in tile units of the grid
    const double halfX = 400.0 / 256.0, halfY = 240.0 / 256.0, cx = Columns / 2.0, cy = Rows / 2.0;
    for (int t = 0; t < Columns * Rows; ++t)
      for (int c = 0; c < Copies * Copies; ++c)
        for (const GenTavChart::EncFeature& f : GenTavChart::EncFeatures()) {
          double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
          for (const auto& [x, y] : f.points) {
            const double gx = t % Columns + (c % Copies + x / 256.0) / Copies;
            const double gy = t / Columns + (c / Copies + y / 256.0) / Copies;
            x0 = std::min(x0, gx), y0 = std::min(y0, gy), x1 = std::max(x1, gx), y1 = std::max(y1, gy);
          }
          inView += x1 >= cx - halfX && x0 <= cx + halfX && y1 >= cy - halfY && y0 <= cy + halfY;
        }
  }
  // The view over the grid's centre, moved by dx, dy pixels.
  static TavViewPtr View(double dx = 0.0, double dy = 0.0)
  {
    const TavTileId tile(GenTavChart::EncTileX + Columns / 2, GenTavChart::EncTileY + Rows / 2,
                         GenTavChart::EncTileLevel);
    const double mmPerPixel = WebMercator::TileMMPerPixel(GenTavChart::EncTileLevel, 256);
    TavMMPointF centre = tile.LocationToMM({Columns / 2.0 - Columns / 2, Rows / 2.0 - Rows / 2});
    centre.x += dx * mmPerPixel;
    centre.y += dy * mmPerPixel;
    return TavViewPtr::create(800, 480, mmPerPixel, 0.0, centre, 192);
  }
  // The caches emptied and the chart opened anew, as before a cold frame (not timed).
  TavFileWithBackgroundPtr ColdSet()
  {
    TavS52SymbologyStore::instance()->Clear();
    TavS52SymbologyAssets::instance()->clear();
    const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
    set->AddFile(TavFile::Create(TavFileSourceFile::Create(path)));
    return set;
  }
  // One frame of `view` into the page, tiles and render items; its seconds.
  double FrameSeconds(TavFrame& frame, const TavFileWithBackgroundPtr& set, const TavViewPtr& view)
  {
    const auto t0 = std::chrono::steady_clock::now();
    frame.SetFile(set);
    frame.SetView(view);
    frame.SetImage(TavQImagePtr(new QImage(reinterpret_cast<uchar*>(page.data()), 800, 480, 1600, QImage::Format_RGB16)));
    const TavTileCallbackPtr callback(new BenchTileCallback(frame, view, options));
    if (!frame.RenderTiles(options, callback, TavRenderProgressCallbackPtr(new NoProgress()), 256, 0, -1)) abort();
    {
      QPainter painter(frame.GetImage().data());
      frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // The page as it stands, into BENCH_TAV_PAGES/NAME.png when that is set.
  void SavePage(const char* name)
  {
    static const QByteArray pages = qgetenv("BENCH_TAV_PAGES");
    if (pages.isEmpty()) return;
    const QImage image(reinterpret_cast<const uchar*>(page.data()), 800, 480, 1600, QImage::Format_RGB16);
    image.save(QString::fromUtf8(pages) + "/" + name + ".png");
  }
};

EncFrameBench& Enc() { return Current<EncFrameBench>(); }

void BM_FrameColdEncChart(benchmark::State& state)
{
  EncFrameBench& b = Enc();
  Fills fills;
  qsizetype tiles = 0;
  long news = 0;
  for (auto _ : state) {
    const TavFileWithBackgroundPtr set = b.ColdSet();
    TavFrame frame;
    const long news0 = g_news.load(std::memory_order_relaxed);
    const double t0 = ProcessSeconds();
    const double seconds = b.FrameSeconds(frame, set, EncFrameBench::View());
    const double step = ProcessSeconds() - t0;
    news += g_news.load(std::memory_order_relaxed) - news0;
    b.SavePage("cold");
    fills.Add(step, b.page);
    state.SetIterationTime(seconds);
    tiles = frame.GetRenderedTiles().size();
  }
  fills.Report(state);
  state.counters["features"] = b.inView;
  state.counters["tiles"] = double(tiles);
  state.counters["news_per_frame"] = double(news) / double(state.iterations());
}
BENCHMARK(BM_FrameColdEncChart)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame after an untimed cold one of the view over the grid's centre, in the same frame object.
void FrameAfterCold(benchmark::State& state, double dx, double dy, const char* name)
{
  EncFrameBench& b = Enc();
  qsizetype tiles = 0;
  for (auto _ : state) {
    const TavFileWithBackgroundPtr set = b.ColdSet();
    TavFrame frame;
    b.FrameSeconds(frame, set, EncFrameBench::View());
    state.SetIterationTime(b.FrameSeconds(frame, set, EncFrameBench::View(dx, dy)));
    tiles = frame.GetRenderedTiles().size();
  }
  b.SavePage(name);
  state.counters["features"] = b.inView;
  state.counters["tiles"] = double(tiles);
}
void BM_FrameSecondEncChart(benchmark::State& state) { FrameAfterCold(state, 0.0, 0.0, "second"); }
BENCHMARK(BM_FrameSecondEncChart)->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_FramePanEncChart(benchmark::State& state) { FrameAfterCold(state, 80.0, 48.0, "pan"); }
BENCHMARK(BM_FramePanEncChart)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
