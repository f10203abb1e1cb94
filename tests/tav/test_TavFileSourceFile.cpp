// The chart file source over generated charts: opening, chains, blocks, processors,
// dictionaries, readers, feature tables, metadata, settings and malformed files.
#include <QDir>
#include <QFile>

#include "TavAttributeFactory.h"
#include "TavColorTable.h"
#include "TavEnumCollection.h"
#include "TavException.h"
#include "TavFeatureDefinitionTable.h"
#include "TavFileSourceFile.h"
#include "source_path.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::Q;

namespace {

// Takes every block (or the ids given), answering `goOn` after each.
class Collector : public TavBlockProcessorInterface {
 public:
  // An empty list of wanted ids accepts every block.
  explicit Collector(bool goOn = true, QList<int> wanted = {}) : m_goOn(goOn), m_ids(std::move(wanted)) {}
  bool CheckBlockId(TavBlockId id) override { return m_ids.isEmpty() || m_ids.contains(id); }
  // The result decides whether the walk goes on: false ends it after this block.
  bool ProcessBlock(QSharedPointer<TavBlock> block, Int64 offset, QSharedPointer<TavFileSource> source) override
  {
    ids.append(block->blockId());
    offsets.append(offset);
    sawSource = !source.isNull();
    return m_goOn;
  }
  QList<int> ids;
  QList<Int64> offsets;
  bool sawSource = false;

 private:
  bool m_goOn;
  QList<int> m_ids;
};

// Writes generated charts into the fixture's folder and opens them as sources. Writing also fills
// in the chart's block offsets, chain heads and segment count, which the tests then use to address
// the file.
class FileSourceTest : public TavTest::ChartFixture {
 protected:
  // Takes the chart by reference, because the caller needs the offsets that writing fills in. No
  // key is set, so encrypted blocks stay closed until the test calls SetKey.
  QSharedPointer<TavFileSourceFile> Open(GenTavChart::Chart& chart, const char* name = "chart.tav")
  {
    return TavFileSourceFile::Create(Write(chart, name));
  }

  // Keeps the chart in m_chart, since Presentation(), Features() and the other helpers look up
  // their chain heads there. Calling it again replaces both the chart and the file of that name.
  QSharedPointer<TavFileSourceFile> OpenSource(bool withKey = true)
  {
    m_chart = GenTavChart::SourceChart();
    const auto source = Open(m_chart);
    if (withKey) source->SetKey(KeyOf(m_chart));
    return source;
  }

  // Turns the byte offset of a chain field in the file header into the chain's start in m_chart.
  // Field 96 is at position 1 of the table, so it gives chainHeads[1]. An unlisted field gives 0,
  // which stands for no chain.
  Int64 Head(int field) const
  {
    // The order must match that of chainHeads, which some tests index directly: 112 is entry 3,
    // 120 is entry 4 and 216 is entry 8.
    static const int fields[] = {88, 96, 104, 112, 120, 192, 200, 208, 216, 232};
    for (size_t f = 0; f < std::size(fields); ++f)
      if (fields[f] == field) return m_chart.chainHeads[f];
    return 0;
  }
  Int64 Presentation() const { return Head(96); }
  Int64 Features() const { return Head(104); }
  Int64 Dictionaries() const { return Head(112); }
  Int64 Tides() const { return Head(216); }

  GenTavChart::Chart m_chart;
};

TEST_F(FileSourceTest, CreateRefusesWhatIsNotAChartFile)
{
  ExpectThrow<TavException>([&] { TavFileSourceFile::Create(m_dir.path()); }, "File/Version error.");
  ExpectThrow<TavException>([&] { TavFileSourceFile::Create(Path("none.tav")); }, "File/Version error.");
  GenTavChart::Chart old = GenTavChart::SampleChart();
  old.version = 4;
  ExpectThrow<TavException>([&] { Open(old, "old.tav"); }, "File/Version error.");
  QFile shortFile(Path("short.tav"));
  ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
  shortFile.write(QByteArray(71, 'x'));
  // QFile buffers what is written, so the file is closed to put its 71 bytes on disk before Create
  // reads them.
  shortFile.close();
  ExpectThrow<TavException>([&] { TavFileSourceFile::Create(Path("short.tav")); },
                            "Unable to read TavFileSourceHeaderStruct");
}

TEST_F(FileSourceTest, TheCopyingCreateOpensTheFileAgainWithoutTheVersionTest)
{
  GenTavChart::Chart chart = GenTavChart::SampleChart();
  const auto source = Open(chart);
  GenTavChart::Chart old = GenTavChart::SampleChart();
  old.version = 4;
  // Replaces the file under the open source. Creating by path would refuse version 4, but the copy
  // takes only the name from the source and reads the new header, as the missing tide reader
  // shows.
  Write(old);
  const auto copy = TavFileSourceFile::Create(*source);
  EXPECT_EQ(copy->GetFilename(), source->GetFilename());
  EXPECT_TRUE(copy->GetDictionary().isNull());
  EXPECT_TRUE(copy->GetTideStationReader(chart.chainHeads[8]).isNull());  // version 4 now
}

TEST_F(FileSourceTest, BlockHeadersAlongAChain)
{
  const auto source = OpenSource();
  const TavBlockHeaderStruct first = source->GetBlockHeader(Presentation(), TavBlockId_ANY);
  EXPECT_EQ(first.BlockId(), TavBlockId_ColorTable);
  EXPECT_EQ(source->GetBlockHeader(Presentation(), TavBlockId_AreaDefinitions).BlockId(), TavBlockId_AreaDefinitions);
  // A search that finds nothing returns the last header it saw, not an empty one. Callers have to
  // compare BlockId with the id they asked for.
  const TavBlockHeaderStruct missing = source->GetBlockHeader(Presentation(), TavBlockId_TextureMap);
  EXPECT_EQ(missing.BlockId(), TavBlockId_EncAttributeEnums);  // the chain's last header
  EXPECT_EQ(source->GetBlockHeader(0, TavBlockId_ANY).BlockId(), TavBlockId_Null);
}

TEST_F(FileSourceTest, BlocksByIdSkipDisabledBlocks)
{
  GenTavChart::Chart chart;
  for (auto [id, text] : {std::pair{1024 + 128, "disabled"}, {1025, "log"}, {1024, "info"}}) {
    GenTavChart::Block b;
    b.id = uint16_t(id);
    // The chain has to be named here, because an id with 128 added belongs to none by itself.
    b.chainId = 1024;
    b.flags = id == 1024 ? 25 : 0;
    b.payload = text;
    chart.blocks.push_back(b);
  }
  const auto source = Open(chart);
  source->SetKey(KeyOf(chart));
  const Int64 head = chart.chainHeads[4];
  // Start 0 and an id that is not in the chain both give a null block, where GetBlockHeader would
  // give some header.
  EXPECT_TRUE(source->GetBlock(0, TavBlockId_Ta0Info).isNull());
  EXPECT_TRUE(source->GetBlock(head, TavBlockId_BuildNotes).isNull());
  const TavBlockPtr info = source->GetBlock(head, TavBlockId_Ta0Info);
  ASSERT_FALSE(info.isNull());
  EXPECT_EQ(info->data(), "info");  // decrypted and decompressed
  // ANY takes the first block of the chain even if it is disabled. Only a search for a particular
  // id passes over it.
  EXPECT_EQ(source->GetBlock(head, TavBlockId_ANY)->data(), "disabled");
  // GetBlockData reads raw bytes: it skips the given header size from the offset and reads the
  // given length, without looking at the block's id or flags.
  EXPECT_EQ(source->GetBlockData(chart.blocks[1].offset, 3, chart.blocks[1].headerSize), "log");
}

TEST_F(FileSourceTest, ProcessorsSeeTheBlocksTheyAskFor)
{
  const auto source = OpenSource();
  const QSharedPointer<Collector> all(new Collector);
  source->GetBlocks(Presentation(), all);
  EXPECT_EQ(all->ids, (QList<int>{768, 768, 773, 791, 792, 800}));
  EXPECT_TRUE(all->sawSource);
  // This collector answers false to its first block, so the walk has to end with one id collected.
  const QSharedPointer<Collector> once(new Collector(false));
  source->GetBlocks(Presentation(), once);
  EXPECT_EQ(once->ids.size(), 1);
  // A block refused by CheckBlockId does not end the walk: the two color tables before 773 are
  // passed over and the chain is followed further.
  const QSharedPointer<Collector> areas(new Collector(true, {773}));
  source->GetBlocks(Presentation(), areas);
  EXPECT_EQ(areas->ids, (QList<int>{773}));
}

TEST_F(FileSourceTest, ChainsThatComeBackEnd)
{
  GenTavChart::Chart chart = GenTavChart::SampleChart();
  chart.mutations.chainCycle = true;
  const auto source = Open(chart);
  source->SetKey(KeyOf(chart));
  for (Int64 head : chart.chainHeads) {
    if (head <= 0) continue;
    // The collector never asks to stop, so only the source can end a walk whose next offsets lead
    // back. The limit of 20 is merely well above the length of a chain here.
    const QSharedPointer<Collector> all(new Collector);
    source->GetBlocks(head, all);
    EXPECT_LT(all->ids.size(), 20);
    // The id is in none of these chains, so both searches have to run until they notice the loop.
    source->GetBlockHeader(head, TavBlockId_Test);
    EXPECT_TRUE(source->GetBlock(head, TavBlockId_Test).isNull());
  }
}

TEST_F(FileSourceTest, DictionariesByLanguage)
{
  const auto source = OpenSource();
  EXPECT_EQ(source->GetDictionary(Dictionaries(), DictionaryLanguage(1))->Language(), 1);
  EXPECT_EQ(source->GetDictionary(Dictionaries(), TavBlockId_Dictionary, DictionaryLanguage(1))->Lookup(1),
            "Lake Veltra (en)");
  // Language 5 is not in the chart, and language 0 is returned in its place. SetLanguage falls
  // back in the same way and returns the language it really installed.
  EXPECT_EQ(source->GetDictionary(Dictionaries(), DictionaryLanguage(5))->Language(), 0);
  // GetDictionary with an offset only returns a dictionary. Nothing is installed until
  // SetLanguage, so until then the source has no dictionary of its own and its entries are null
  // strings.
  EXPECT_TRUE(source->GetDictionary().isNull());
  EXPECT_EQ(source->GetDictionaryEntry(1), QString());
  EXPECT_EQ(source->SetLanguage(Dictionaries(), DictionaryLanguage(5)), 0);
  EXPECT_EQ(source->GetDictionaryEntry(1), "Lake Veltra");
  EXPECT_EQ(source->GetDictionary(Presentation(), TavBlockId_EncAttributeAcronyms, DictionaryLanguage(1))->Lookup(75),
            "COLOUR");
  // A missing chain and a chain without a dictionary block give the same error.
  ExpectThrow<TavException>([&] { source->GetDictionary(0, DictionaryLanguage(1)); }, "Dictionary not found");
  ExpectThrow<TavException>([&] { source->GetDictionary(Presentation(), DictionaryLanguage(1)); },
                            "Dictionary not found");
  // a failed SetLanguage keeps the installed dictionary
  EXPECT_THROW(source->SetLanguage(Features(), DictionaryLanguage(1)), TavException);
  EXPECT_EQ(source->GetDictionaryEntry(1), "Lake Veltra");
  ExpectThrow<TavNotImplementedException>([&] { source->GetDictionary(TavBlockId_Dictionary, DictionaryLanguage(1)); },
                                          "Not implemented yet!");
}

TEST_F(FileSourceTest, EncryptedDictionariesNeedTheKey)
{
  GenTavChart::Chart chart;
  // Both blocks are encrypted, the second also with ciphertext stealing, so each form is read
  // through the stream.
  for (uint8_t flags : {8, 24}) {
    GenTavChart::Block b = StreamBlock(flags, GenTavChart::DictionaryPayload(GenTavChart::SourceDictionary(1)));
    chart.blocks.push_back(b);
  }
  const auto source = Open(chart);
  const Int64 head = chart.chainHeads[3];
  ExpectThrow<TavException>([&] { source->GetDictionary(head, DictionaryLanguage(1)); }, "Decryption key is missing!");
  ExpectThrow<TavException>([&] { source->GetDictionary(head, TavBlockId_Dictionary, DictionaryLanguage(1)); },
                            "Decryption key is missing!");
  source->SetKey(KeyOf(chart));
  // Reading the language already needs the key, so SetKey has to come before SetLanguage.
  EXPECT_EQ(source->SetLanguage(head, DictionaryLanguage(1)), 1);
  EXPECT_EQ(source->ChartName(), "Lake Veltra (en)");
  // the stream of the second (ciphertext-stealing) block, reached past the first
  const Int64 second = chart.blocks[1].offset;
  // A chain can be entered at any of its blocks. Starting at the second offset leaves the first
  // block out, so this dictionary must come from the second.
  EXPECT_EQ(source->GetDictionary(second, DictionaryLanguage(1))->Lookup(15), "night");
}

TEST_F(FileSourceTest, TideReadersNeedVersion8)
{
  const auto source = OpenSource();
  const auto reader = source->GetTideStationReader(Tides());
  ASSERT_FALSE(reader.isNull());
  EXPECT_EQ(reader->Count(), 1);
  ASSERT_FALSE(source->GetMoonPhases(Tides()).isNull());
  EXPECT_EQ(source->GetMoonPhases(Tides())->PredictionCount(), 3);
  // m_chart is replaced before the file is written, so that Tides() gives the chain's start in the
  // version 7 file. The null results then come from the version and not from a wrong offset.
  m_chart = GenTavChart::SourceChart();
  m_chart.version = 7;
  const auto old = Open(m_chart, "old.tav");
  EXPECT_TRUE(old->GetTideStationReader(Tides()).isNull());
  EXPECT_TRUE(old->GetMoonPhases(Tides()).isNull());
}

TEST_F(FileSourceTest, FeatureTables)
{
  const auto source = OpenSource();
  // Both table readers use the dictionary installed by SetLanguage, and the one passed as an
  // argument does not replace it. These checks therefore stand before SetLanguage.
  ExpectThrow<TavException>([&] { source->GetFeatureTable(Features(), TavDictionaryPtr()); },
                            "Dictionary has not been loaded");
  ExpectThrow<TavException>([&] { source->GetEncFeatureTable(Features(), TavDictionaryPtr()); },
                            "Dictionary has not been loaded");
  source->SetLanguage(Dictionaries(), DictionaryLanguage(0));
  const TavDictionaryPtr enc = source->GetDictionary(Presentation(), TavBlockId_EncAttributeAcronyms, DictionaryLanguage(0));
  const TavFeatureTablePtr table = source->GetFeatureTable(Features(), enc);
  ASSERT_FALSE(table.isNull());
  EXPECT_EQ(table->count(), 2);
  EXPECT_EQ(table.staticCast<TavFeatureDefinitionTable>()->definitionCount(), 1);
  const TavFeatureTablePtr encTable = source->GetEncFeatureTable(Features(), enc);  // encrypted table block
  ASSERT_FALSE(encTable.isNull());
  EXPECT_EQ(encTable->count(), 2);  // the padded ciphertext: 16 bytes

  GenTavChart::Chart plain = GenTavChart::SampleChart();
  const auto sample = Open(plain, "sample.tav");
  // A chart without the table gives null, and so does a missing key below. Dictionaries differ:
  // there a missing key throws.
  EXPECT_TRUE(sample->GetEncFeatureTable(plain.chainHeads[2], enc).isNull());
  const auto keyless = OpenSource(false);
  EXPECT_TRUE(keyless->GetEncFeatureTable(Features(), enc).isNull());  // no key for the stream
}

TEST_F(FileSourceTest, CompressedFeatureTablesAreRefused)
{
  m_chart = GenTavChart::SourceChart();
  // Flag 1 marks the block as compressed.
  for (auto& b : m_chart.blocks)
    if (b.id == 514) b.flags = 1;
  const auto source = Open(m_chart);
  source->SetLanguage(Dictionaries(), DictionaryLanguage(0));
  ExpectThrow<TavException>([&] { source->GetFeatureTable(Features(), TavDictionaryPtr()); },
                            "Compressed feature tables and attribute values are not supported");
  // The flag has to be cleared again, or the compression error would hide the one tested next. The
  // three extra bytes leave block 513 with a length that is no whole number of records.
  for (auto& b : m_chart.blocks)
    if (b.id == 514) b.flags = 0;
    else if (b.id == 513) b.payload += "odd";
  const auto odd = Open(m_chart, "odd.tav");
  odd->SetLanguage(Dictionaries(), DictionaryLanguage(0));
  ExpectThrow<TavException>([&] { odd->GetFeatureTable(Features(), TavDictionaryPtr()); }, "Invalid feature table block");
}

TEST_F(FileSourceTest, Metadata)
{
  const auto source = OpenSource();
  // The texts are stored as dictionary indexes, so the name is a null string until a language is
  // set.
  EXPECT_EQ(source->ChartName(), QString());
  source->SetLanguage(Dictionaries(), DictionaryLanguage(0));
  // The major number is padded with spaces to six places, which puts two before 1234; the minor
  // number follows the dash.
  EXPECT_EQ(source->PartNumber(), "  1234-5");
  EXPECT_EQ(source->CardType(), "Veltrane VX");
  EXPECT_EQ(source->ChartName(), "Lake Veltra");
  EXPECT_EQ(source->PartName(), "Veltra North");
  EXPECT_EQ(source->PartNumberText(), "PN-1234-5");
  EXPECT_EQ(source->BuildNumber(), "B-7.3");
  EXPECT_EQ(source->EngineeringRev(), "rev C");
  EXPECT_EQ(source->BuildNumberTimes1000(), 12000u);
  EXPECT_EQ(source->SoftwareVersionMajor(), 3);
  EXPECT_EQ(source->SoftwareVersionRevision(), 2);
  EXPECT_EQ(source->CreationTime().MSecsSinceEpoch, 1700000000000);
  EXPECT_EQ(source->ModificationTime().MSecsSinceEpoch, 1700000600000);
  EXPECT_EQ(source->ProductFamily(), TavProductFamily_Test);
  EXPECT_EQ(source->ChartDataSize(), QFileInfo(Path()).size());

  // a stored segment count beyond 512 looks at the 512 segments a chart can have
  QFile file(Path());
  // Offset 32 of the file header holds the segment count.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(32));
  file.write(Q(GenTavChart::LE(0x7FFFFFFFFFFFFFFF, 8)));
  file.close();
  // Opened anew so that the changed header is read. Segments without a file add nothing, so the
  // size is still that of the one file.
  EXPECT_EQ(TavFileSourceFile::Create(Path())->ChartDataSize(), QFileInfo(Path()).size());

  GenTavChart::Chart basemap = GenTavChart::SampleChart();
  // This uuid marks the base map, whose family is reported as the internal one.
  basemap.uuid = {0xC9, 0x28, 0x50, 0xE4, 0x9D, 0x7C, 0xBF, 0x43, 0xBF, 0x32, 0x5A, 0xC4, 0x13, 0x74, 0xC1, 0x92};
  EXPECT_EQ(Open(basemap, "base.tav")->ProductFamily(), TavProductFamily_InternalBaseMap);
}

TEST_F(FileSourceTest, SegmentsInAFolderWithADot)
{
  // The chart's own name has no extension, so the only dot in the path is the folder's. Segment
  // names must be formed from the file name alone, or a search for the last dot would cut the path
  // inside charts.v2.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("charts.v2"));
  GenTavChart::Chart chart = GenTavChart::SampleChart();
  // The eight blocks added below hold 8 * 1500 = 12000 bytes, more than one segment of 8192, so
  // the chart has to spread over several files.
  chart.segmentSize = 8192;
  for (int i = 0; i < 8; ++i) {
    GenTavChart::Block b;
    b.id = 1025;
    b.payload = GenTavChart::Bytes(1500, char('a' + i));
    chart.blocks.push_back(b);
  }
  const auto source = Open(chart, "charts.v2/lake");
  ASSERT_GE(chart.segmentCount, 3);
  EXPECT_TRUE(QFileInfo::exists(Path("charts.v2/lake.t01")));
  source->SetKey(KeyOf(chart));
  const QSharedPointer<Collector> all(new Collector(true, {1025}));
  source->GetBlocks(chart.chainHeads[4], all);
  // Eight blocks were added here, and the sample chart brings one of the same id.
  EXPECT_EQ(all->ids.size(), 9);
  EXPECT_EQ(source->GetBlock(chart.blocks.back().offset, TavBlockId_ANY)->data(), QByteArray(1500, 'h'));

  Int64 whole = 0;
  for (int i = 0; i < chart.segmentCount; ++i)
    whole += QFileInfo(QString::fromStdString(GenTavChart::SegmentFileName(Path("charts.v2/lake").toStdString(), i))).size();
  EXPECT_EQ(source->ChartDataSize(), whole);
  // a missing segment counts 0, and its blocks cannot be read
  const QString last = QString::fromStdString(
      GenTavChart::SegmentFileName(Path("charts.v2/lake").toStdString(), chart.segmentCount - 1));
  const Int64 lastSize = QFileInfo(last).size();
  ASSERT_TRUE(QFile::remove(last));
  // Opening still succeeds, because the file header is in the first segment. The missing file is
  // noticed only when one of its blocks is read, and the error names it.
  const auto without = TavFileSourceFile::Create(Path("charts.v2/lake"));
  EXPECT_EQ(without->ChartDataSize(), whole - lastSize);
  ExpectThrow<TavException>([&] { without->GetBlock(chart.blocks.back().offset, TavBlockId_ANY); },
                            qPrintable("can't open " + last));
}

TEST_F(FileSourceTest, HeaderSizes)
{
  GenTavChart::Chart chart = GenTavChart::SampleChart();
  chart.mutations.storedHeaderSize = -8;  // copies nothing: every field keeps its default
  const auto negative = Open(chart);
  EXPECT_EQ(negative->PartNumberMajor(), 0u);
  EXPECT_EQ(negative->ChartDataSize(), 0);
  // Without the header's fields no block offset can be resolved, so every read is refused, while
  // the plain getters answer with defaults.
  ExpectThrow<TavException>([&] { negative->GetBlockHeader(chart.chainHeads[4], TavBlockId_ANY); }, "Invalid offset");
  chart = GenTavChart::SampleChart();
  chart.mutations.storedHeaderSize = 120;
  // The fields below 120 are still read, and they are enough to find a block by its offset. The
  // part number lies beyond them and is lost.
  const auto cut = Open(chart, "cut.tav");
  EXPECT_EQ(cut->PartNumberMajor(), 0u);
  EXPECT_EQ(cut->GetBlockHeader(chart.chainHeads[4], TavBlockId_ANY).BlockId(), TavBlockId_Ta0Info);
}

TEST_F(FileSourceTest, TruncatedChartsGiveErrors)
{
  GenTavChart::Chart chart = GenTavChart::SampleChart();
  GenTavChart::Bytes image;
  std::string error;
  // Built once only to learn the full size. The chart is then made afresh and cut five bytes
  // before that end.
  ASSERT_TRUE(GenTavChart::Build(chart, image, error));
  chart = GenTavChart::SampleChart();
  chart.mutations.truncateAt = int64_t(image.size()) - 5;  // the last block's payload cut short
  const auto source = Open(chart);
  source->SetKey(KeyOf(chart));
  const Int64 last = chart.blocks.back().offset;
  ExpectThrow<TavException>([&] { source->GetBlock(last, TavBlockId_ANY); }, "Error reading block");
  // An offset beyond the end fails at the header, with a different message from that of a payload
  // cut short.
  ExpectThrow<TavException>([&] { source->GetBlockHeader(int64_t(image.size()) + 100, TavBlockId_ANY); },
                            "Error reading block header");
}

// A damaged file whose chain heads hold 2^63 - 1: moving on from such an offset (to a block's
// payload) is refused, never an overflow.
TEST_F(FileSourceTest, OffsetsAtTheTopOfTheRangeAreRefused)
{
  const QString path = Path("int64max.tav");
  ASSERT_TRUE(QFile::copy(
      QString::fromStdString(source_path::Source(ORNAX_FIXTURES_DIR) + "/tav_source_offset_int64_max.tav"), path));
  const auto source = TavFileSourceFile::Create(path);
  TavFileHeaderStruct h;
  source->GetFileHeader(&h, TavFileHeaderStruct::StoredSize);
  // Counts the heads that hold the extreme value, so that the test cannot pass on a file that has
  // none.
  int absurd = 0;
  for (Int64 head : {h.TileOffset, h.PresentationOffset, h.FeatureOffset, h.DictionaryOffset, h.InfoOffset,
                     h.DownloadStateOffset, h.EmbeddedFilesOffset, h.ReservedSegmentsOffset,
                     h.TidesAndCurrentsOffset, h.MetadataOffset}) {
    if (head != std::numeric_limits<Int64>::max()) continue;
    ++absurd;
    ExpectThrow<TavException>([&] { source->GetBlockData(head, 64, 8); }, "Invalid offset");
    EXPECT_THROW(source->GetBlockHeader(head, TavBlockId_ANY), TavException);
  }
  EXPECT_GT(absurd, 0);
  // The smallest overflow: 2^63 - 1 - 3 + 4 is one more than an Int64 can hold.
  ExpectThrow<TavException>([&] { source->GetBlockData(std::numeric_limits<Int64>::max() - 3, 1, 4); },
                            "Invalid offset");
}

// A block is read with its header and first page in one read, the rest of its payload in a
// second: sizes on both sides of that page, every header form, plain and under each cipher,
// give the writer's payload, and a payload cut at each of those sizes fails.
TEST_F(FileSourceTest, BlocksOnBothSidesOfTheFirstReadGiveTheirPayloads)
{
  GenTavChart::Chart chart;
  // The sizes gather around one page of 4096 bytes, with and without a header: a payload of 4080
  // and a 16-byte header end exactly there. Empty, one-byte and much longer payloads cover the
  // rest.
  const std::vector<int> sizes = {0, 1, 4064, 4072, 4080, 4088, 4089, 4096, 8192, 100000};
  const std::vector<uint8_t> flags = {0, 4, 32, 36, 8, 24, 25};
  for (int size : sizes)
    for (uint8_t f : flags) {
      GenTavChart::Block b;
      b.id = 1025;
      b.flags = f;
      b.path = GenTavChart::ReadPath::Whole;
      // The bytes depend on both position and size, so data that is shifted or taken from a block
      // of another size does not pass.
      for (int i = 0; i < size; ++i) b.payload += char('a' + (i * 7 + size) % 26);
      if ((f & 8) && size < 16) continue;  // ciphertext stealing needs a whole block
      chart.blocks.push_back(b);
    }
  const auto source = Open(chart);
  source->SetKey(KeyOf(chart));
  for (const GenTavChart::Block& b : chart.blocks) {
    const TavBlockPtr block = source->GetBlock(b.offset, TavBlockId_ANY);
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block->data().toStdString(), b.payload) << b.payload.size() << " bytes, flags " << int(b.flags);
  }
  // the plain 100000-byte block cut inside its payload, on either side of the first read
  const GenTavChart::Block& large = chart.blocks[chart.blocks.size() - flags.size()];
  ASSERT_EQ(large.payload.size(), 100000u);
  // From no payload at all to a single byte missing. The file ends within the first read for the
  // small values and within the second for the large ones.
  for (int keep : {0, 1, 4000, 4090, 8000, 99999}) {
    GenTavChart::Chart cut = chart;
    cut.mutations.truncateAt = large.offset + large.headerSize + keep;
    const auto cutSource = Open(cut, "cut.tav");
    ExpectThrow<TavException>([&] { cutSource->GetBlock(large.offset, TavBlockId_ANY); }, "Error reading block");
  }
}

// A block larger than the first read is read again in one read of the size the source met
// before (by a block read or a header read along a chain); the header read with it must agree,
// or the block is read as the first time: the same payloads, an id asked for still followed
// along the chain, and a file rewritten or cut under the source gives its new block or the error.
TEST_F(FileSourceTest, BlocksReadAgainGiveTheSamePayloadsAndFollowTheirFile)
{
  // Builds a chart from tuples of id, flags and payload size. The id goes into the payload, so
  // blocks of equal size but different id have different contents.
  const auto chartOf = [](std::vector<std::tuple<int, uint8_t, int>> blocks) {
    GenTavChart::Chart chart;
    for (const auto& [id, flags, size] : blocks) {
      GenTavChart::Block b;
      b.id = id;
      b.flags = flags;
      b.path = GenTavChart::ReadPath::Whole;
      for (int i = 0; i < size; ++i) b.payload += char('a' + (i * 5 + id) % 26);
      chart.blocks.push_back(b);
    }
    return chart;
  };
  GenTavChart::Chart chart = chartOf({{1025, 0, 9000}, {1026, 24, 20001}, {1027, 36, 5000}});
  const QString path = Write(chart);
  const auto source = TavFileSourceFile::Create(path);
  source->SetKey(KeyOf(chart));
  const Int64 first = chart.blocks[0].offset;
  // Reading the header alone makes the size of the second block known before its payload was ever
  // read.
  EXPECT_EQ(source->GetBlockHeader(chart.blocks[1].offset, TavBlockId_ANY).DataSize(), 20001);
  // The first pass meets the sizes and the later ones read with them; all have to give the same
  // bytes, for single blocks, whole walks and searches along the chain.
  for (int pass = 0; pass < 3; ++pass) {
    for (const GenTavChart::Block& b : chart.blocks)
      EXPECT_EQ(source->GetBlock(b.offset, TavBlockId_ANY)->data().toStdString(), b.payload) << pass;
    const auto collector = QSharedPointer<Collector>::create();
    source->GetBlocks(first, collector);
    EXPECT_EQ(collector->ids, QList<int>({1025, 1026, 1027})) << pass;
    EXPECT_EQ(source->GetBlock(first, TavBlockId(1027))->data().toStdString(), chart.blocks[2].payload) << pass;
  }

  // rewritten in place: a larger block at the same offset, then one of the same size and another id
  chart = chartOf({{1025, 0, 12000}});
  Write(chart);
  // The source still remembers 9000 bytes for this offset, but the header now says 12000. The
  // remembered size must give way, or the payload would be cut.
  EXPECT_EQ(source->GetBlock(first, TavBlockId_ANY)->data().toStdString(), chart.blocks[0].payload);
  GenTavChart::Chart other = chartOf({{1030, 0, 12000}, {1031, 8, 6000}});
  Write(other);
  // The checks below mean something only if the new block lies exactly where the old one was.
  ASSERT_EQ(other.blocks[0].offset, first);
  // The size agrees this time and only the id differs, so a match on size alone would return the
  // wrong block.
  EXPECT_TRUE(source->GetBlock(first, TavBlockId(1025)).isNull());
  EXPECT_EQ(source->GetBlock(first, TavBlockId_ANY)->data().toStdString(), other.blocks[0].payload);
  EXPECT_EQ(source->GetBlock(first, TavBlockId(1031))->data().toStdString(), other.blocks[1].payload);

  // cut inside the block after its size was met again
  chart = chartOf({{1025, 0, 9000}});
  Write(chart);
  // This read makes 9000 the remembered size, so that the next one, on the shortened file, starts
  // from a size that was right before.
  EXPECT_EQ(source->GetBlock(first, TavBlockId_ANY)->data().toStdString(), chart.blocks[0].payload);
  // Keeps the header and 8000 of the 9000 payload bytes. The header still agrees, but the payload
  // cannot be completed.
  chart.mutations.truncateAt = first + chart.blocks[0].headerSize + 8000;
  Write(chart);
  ExpectThrow<TavException>([&] { source->GetBlock(first, TavBlockId_ANY); }, "Error reading block");
}

TEST_F(FileSourceTest, SettingsFromTavIniBesideTheChart)
{
  const auto without = OpenSource();
  EXPECT_FALSE(without->GetTavSettings()->m_tavIniFound);
  // Without the file, the pixel density is -1 and the theme a null string.
  EXPECT_EQ(without->GetTavSettings()->displayPixelsPerMeter(), -1);
  EXPECT_TRUE(without->GetTavSettings()->defaultTheme().isNull());
  std::string error;
  ASSERT_TRUE(GenTavChart::WriteTavIni(m_dir.path().toStdString(), error)) << error;
  // A new source is opened, since the first one has already loaded its settings without the file.
  // The settings are then kept: a second call returns the same object.
  const auto source = TavFileSourceFile::Create(Path());
  const TavSettingsPtr s = source->GetTavSettings();
  EXPECT_EQ(s, source->GetTavSettings());
  EXPECT_TRUE(s->m_tavIniFound);
  EXPECT_TRUE(s->displayTileId());
  EXPECT_TRUE(s->antiAlias());
  EXPECT_FALSE(s->displayRenderTime());
  EXPECT_EQ(s->defaultTheme(), "day");
  EXPECT_EQ(s->disabledLayers(), (std::vector<int>{3, 7}));
  EXPECT_TRUE(s->rasterTransparency());
  EXPECT_TRUE(s->drawBoundaryPen());
  EXPECT_EQ(s->boundaryPenColor(), QColor(255, 0, 0));
}

TEST_F(FileSourceTest, PresentationRecordsThroughTheSource)
{
  const auto source = OpenSource();
  // The color table holds only the index of its name, so a language has to be installed before the
  // name can be looked up.
  source->SetLanguage(Dictionaries(), DictionaryLanguage(0));
  const TavColorTable day(source->GetBlock(Presentation(), TavBlockId_ColorTable));
  EXPECT_EQ(source->GetDictionaryEntry(day.NameIndex()), "day");
  EXPECT_EQ(day.Color(0), QColor(0x10, 0x20, 0x30, 0xFF));
  const TavEnumCollectionPtr enums =
      source->GetTavEnumCollection(source->GetBlock(Presentation(), TavBlockId_EncAttributeEnums), source->GetDictionary());
  QByteArray value = Q(GenTavChart::LE(4, 4));
  // The factory takes the value from a stream; here it is the number 4 in four bytes, lowest
  // first. The text comes later, when toString is given the enum collection.
  QDataStream stream(value);
  TavAttributeStruct natsur;
  natsur.NameIndex = TavEncAttributeAcronym_NATSUR;
  natsur.Flags = 0x8001;
  const TavAttributePtr a = TavAttributeFactory::Create(natsur, stream, source->GetDictionary(), TavDictionaryPtr());
  EXPECT_EQ(a->toString(enums), "sand,rock");
  EXPECT_EQ(source->GetTavEncMarinerSettings(source->GetBlock(Presentation(), TavBlockId_EncMarinerSettings))->Record().size(), 8);
  // ANY gives the first block of the presentation chain, a color table, so the id check has to
  // refuse it.
  ExpectThrow<TavException>([&] { source->GetTavEncMarinerSettings(source->GetBlock(Presentation(), TavBlockId_ANY)); },
                            "Block is not ENC mariner settings");
}

}  // namespace
