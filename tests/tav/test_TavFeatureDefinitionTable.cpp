// Feature tables over generated feature blocks: counts, damaged blocks and records, reads
// through plain files and decrypting streams, the cache and the tile's view-option filter.
#include <algorithm>
#include <QFile>
#include <thread>
#include <QtGlobal>

#include "TavException.h"
#include "TavEncFeatureDefinition.h"
#include "TavEncFeatureDefinitionTable.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "VectorTileHeaderStruct.h"
#include "tav_feature_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;

namespace {

// A segment file that counts its reads.
class CountingFile : public QFile {
 public:
  explicit CountingFile(const QString& name) : QFile(name) {}
  int reads = 0;

 protected:
  // BlockFile opens its files unbuffered, so QFile passes reads straight down to this override. A
  // count of 0 therefore means that the table did not touch the file at all; with buffering, data
  // fetched earlier could serve a read unseen.
  qint64 readData(char* data, qint64 maxSize) override
  {
    ++reads;
    return QFile::readData(data, maxSize);
  }
};

// A Qt message handler is a plain function pointer and can carry no state, so the captured lines
// go to this file-wide list. A test clears it before installing Capture.
QStringList s_debugLines;
void Capture(QtMsgType type, const QMessageLogContext&, const QString& text)
{
  if (type == QtDebugMsg) s_debugLines.append(text);
}

class FeatureTableTest : public TavTest::ChartFixture {
 protected:
  static constexpr int FEATURES = 104;  // the feature chain's header field

  // Gives the chain head for a header field by its place in the list, so the list must keep the
  // order of chart.chainHeads: 104 stands third and gives chainHeads[2], 112 gives chainHeads[3].
  // A field that isn't listed gives 0.
  Int64 Head(const GenTavChart::Chart& chart, int field) const
  {
    static const int fields[] = {88, 96, 104, 112, 120, 192, 200, 208, 216, 232};
    for (size_t f = 0; f < std::size(fields); ++f)
      if (fields[f] == field) return chart.chainHeads[f];
    return 0;
  }

  // The chart's block of the id, opened as a counting file at its header.
  QSharedPointer<CountingFile> BlockFile(const GenTavChart::Chart& chart, UInt16 id)
  {
    // The offset counts through the whole chart, which may span several segment files. TavSegment
    // turns it into the name of one segment file and a position inside that file.
    const Int64 offset = Find(Path(), Head(chart, FEATURES), id, chart.segmentSize);
    const TavSegment segment(offset, chart.segmentSize);
    QSharedPointer<CountingFile> file(new CountingFile(segment.FileName(Path())));
    EXPECT_TRUE(file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) && file->seek(segment.Position()));
    return file;
  }

  // A plain table over the chart's 0x201/0x202 blocks, fed its definitions.
  template <class Table = TavFeatureDefinitionTable>
  QSharedPointer<Table> Over(GenTavChart::Chart& chart)
  {
    // The chart has to be on disk first, because BlockFile looks the blocks up in the file at
    // Path(). A second call in one test writes the same path again and replaces the two file
    // members, while an earlier table keeps its own files.
    Write(chart);
    m_tableFile = BlockFile(chart, 513);
    m_valuesFile = BlockFile(chart, 514);
    QSharedPointer<Table> table(new Table(m_texts, m_tableFile, m_valuesFile, 32, m_texts));
    const auto source = TavFileSourceFile::Create(Path());
    // The constructor gets only the record and value blocks. The definitions arrive here, as the
    // source walks the feature chain and offers its blocks to the table. An exception from either
    // step leaves Over without returning a table.
    source->GetBlocks(Head(chart, FEATURES), table);
    // Setting up the table has already read from both files. Starting again at 0 lets a test count
    // just the reads its own calls cause.
    m_tableFile->reads = m_valuesFile->reads = 0;
    return table;
  }

  // Replaces the payload in each block with the id, and does nothing if there is none. The ids
  // used here are 513 (0x201) for the feature records, 514 (0x202) for the attribute values and
  // 515 (0x203) for the definitions.
  static void SetPayload(GenTavChart::Chart& chart, UInt16 id, const GenTavChart::Bytes& payload)
  {
    for (auto& b : chart.blocks)
      if (b.id == id) b.payload = payload;
  }

  QSharedPointer<TavTest::TextDictionary> m_texts = TavTest::SourceTexts();
  // The files of the latest Over call, shared with its table, so a test can look at their read
  // counts and positions while the table uses them.
  QSharedPointer<CountingFile> m_tableFile, m_valuesFile;
};

TEST_F(FeatureTableTest, CountsAndRefusesDamagedBlocks)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false, 100);
  EXPECT_EQ(Over(chart)->count(), 100);
  // A feature record takes 8 bytes: 4 for the definition and 4 for the offset of its values. The
  // 100 records fill 800 bytes, and 4 more make 804, which is no whole number of records.
  for (auto& b : chart.blocks)
    if (b.id == 513) b.payload += "oddb";
  ExpectThrow<TavException>([&] { Over(chart); }, "Invalid feature table block");
  // A fresh chart drops the odd bytes, which would otherwise raise the first error again before
  // the flag on the values block is looked at.
  chart = GenTavChart::FeatureChart(false);
  for (auto& b : chart.blocks)
    if (b.id == 514) b.flags = 1;
  ExpectThrow<TavException>([&] { Over(chart); }, "Compressed feature tables and attribute values are not supported");
}

TEST_F(FeatureTableTest, ADamagedDefinitionEndsItsBlockKeepingTheOnesBefore)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  const std::vector<GenTavChart::FeatureDefinition> d = GenTavChart::SampleFeatureDefinitions(false);
  // Two good records are followed by 36 bytes that do not form a valid header, so reading fails at
  // the third record with two definitions already stored.
  SetPayload(chart, 515, GenTavChart::FeatureDefinitionsPayload({d[0], d[1]}) + GenTavChart::LE(1, 2) +
                             GenTavChart::Bytes(34, '\0'));
  Write(chart);
  // Built by hand and not through Over, because the table must still be reachable after GetBlocks
  // throws: the test then counts the definitions it kept.
  const QSharedPointer<TavFeatureDefinitionTable> table(
      new TavFeatureDefinitionTable(m_texts, BlockFile(chart, 513), BlockFile(chart, 514), 32, m_texts));
  ExpectThrow<TavException>([&] { TavFileSourceFile::Create(Path())->GetBlocks(Head(chart, FEATURES), table); },
                            "Error reading Feature Definition Header.");
  EXPECT_EQ(table->definitionCount(), 2);
}

TEST_F(FeatureTableTest, RepeatedDefinitionRecordsShareOneDefinition)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  GenTavChart::FeatureDefinition same = GenTavChart::SampleFeatureDefinitions(false)[2];
  same.s52 = {{8, 3}, {1, 4}};
  GenTavChart::FeatureDefinition lastDiffers = same;
  // The two records have the same length and agree up to their final instruction index. A
  // comparison that left out the tail, or looked only at the header, would take them for one.
  lastDiffers.s52.back().instructionIndex = 5;  // the record's very last bytes
  SetPayload(chart, 515, GenTavChart::FeatureDefinitionsPayload({same, same, lastDiffers, same}));
  const auto table = Over(chart);
  // The count is that of the records, not of the distinct definitions: four records here share two
  // objects. Feature records name definitions by position, so a repeat must still take up its own
  // index.
  ASSERT_EQ(table->definitionCount(), 4);
  // definitionAt returns a smart pointer, so equality here means the very same object and not
  // merely equal contents.
  EXPECT_EQ(table->definitionAt(1), table->definitionAt(0));
  EXPECT_EQ(table->definitionAt(3), table->definitionAt(0));
  ASSERT_NE(table->definitionAt(2), table->definitionAt(0));
  EXPECT_EQ(table->definitionAt(0)->S52InstructionIndex(1), 4u);
  EXPECT_EQ(table->definitionAt(2)->S52InstructionIndex(1), 5u);
}

// Records repeating what came before them, in runs and in sequences, and a record of the same
// length differing only in its last bytes where the sequence would have it: each record shares
// the definition of the first record of its bytes.
TEST_F(FeatureTableTest, RepeatedRunsAndSequencesShareTheFirstRecordsDefinition)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  const std::vector<GenTavChart::FeatureDefinition> d = GenTavChart::SampleFeatureDefinitions(false);
  GenTavChart::FeatureDefinition same = d[2];
  same.s52 = {{8, 3}, {1, 4}};
  GenTavChart::FeatureDefinition lastDiffers = same;
  lastDiffers.s52.back().instructionIndex = 5;
  const std::vector<GenTavChart::FeatureDefinition> records = {d[0], d[1], same, d[0], d[1], same,       d[1],
                                                               d[0], same, lastDiffers, same, lastDiffers, lastDiffers};
  // For each record, the index of the first one with the same bytes. Record 6 is d[1] again and
  // points to 1; record 9 is the first lastDiffers and points to itself, and records 11 and 12
  // point back to 9.
  const std::vector<int> first = {0, 1, 2, 0, 1, 2, 1, 0, 2, 9, 2, 9, 9};
  SetPayload(chart, 515, GenTavChart::FeatureDefinitionsPayload(records));
  const auto table = Over(chart);
  ASSERT_EQ(table->definitionCount(), int(records.size()));
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(table->definitionAt(int(i)), table->definitionAt(first[i])) << i;
  // The loop alone would also pass if all the records shared a single definition. These checks
  // make sure that different records stay apart.
  EXPECT_NE(table->definitionAt(9), table->definitionAt(2));
  EXPECT_NE(table->definitionAt(1), table->definitionAt(0));
  EXPECT_EQ(table->definitionAt(9)->S52InstructionIndex(1), 5u);
}

// A long block repeating a sequence, once with a record changed near its end, then runs of
// shifting lengths and a tail of its own: every record shares the definition of the first
// record of its bytes however the repeats fall.
TEST_F(FeatureTableTest, RepeatedSequencesOfEveryShapeShareTheFirstRecordsDefinition)
{
  const std::vector<GenTavChart::FeatureDefinition> d = GenTavChart::SampleFeatureDefinitions(false);
  std::vector<GenTavChart::FeatureDefinition> kinds(d.begin(), d.end());
  // Kinds 4 and 5 are added after the samples. Both come from d[2] with two instructions and
  // differ only in the last instruction index, 4 against 5, so they are the pair most easily mixed
  // up.
  kinds.push_back(d[2]);
  kinds.back().s52 = {{8, 3}, {1, 4}};
  kinds.push_back(kinds.back());
  kinds.back().s52.back().instructionIndex = 5;  // differs from the one before in its last bytes
  const std::vector<int> sequence = {0, 1, 4, 2, 3, 4, 1, 5};
  std::vector<int> kind;
  // Four copies of the 8 kinds give 32 records. In the third copy the seventh record, number 2 * 8
  // + 6 = 22, is kind 5 in place of kind 1, so a repeat that has matched for a while breaks off
  // just before its end.
  for (int copy = 0; copy < 4; ++copy)
    for (size_t i = 0; i < sequence.size(); ++i) kind.push_back(copy == 2 && i == 6 ? 5 : sequence[i]);
  // Groups of 1 to 5 records, three times each, add 45 records. Length 1 gives 1, 1, 1, a plain
  // run; length 2 gives 2, 5 three times over; length 3 gives 3, 0, 3, so its copies also put
  // equal records side by side.
  for (int length = 1; length <= 5; ++length)
    for (int copy = 0; copy < 3; ++copy)
      for (int i = 0; i < length; ++i) kind.push_back((i * 3 + length) % 6);
  // Fills the 77 records up to 120 with a mix that has no planned repeats. The start value is
  // fixed and unsigned overflow wraps, so each run of the test sees the same records. The kind is
  // taken from bit 16 upwards because the low bits of such a generator repeat after short periods.
  for (unsigned x = 7; kind.size() < 120; x = x * 1103515245u + 12345u) kind.push_back(int((x >> 16) % 6));
  std::vector<GenTavChart::FeatureDefinition> records;
  for (const int k : kind) records.push_back(kinds[size_t(k)]);
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  SetPayload(chart, 515, GenTavChart::FeatureDefinitionsPayload(records));
  const auto table = Over(chart);
  ASSERT_EQ(table->definitionCount(), int(records.size()));
  for (size_t i = 0; i < kind.size(); ++i) {
    // A plain search from the front gives the expected answer independently of how the table finds
    // its repeats.
    const size_t first = size_t(std::find(kind.begin(), kind.end(), kind[i]) - kind.begin());
    EXPECT_EQ(table->definitionAt(int(i)), table->definitionAt(int(first))) << i;
  }
  for (size_t k = 0; k < kinds.size(); ++k)
    for (size_t j = k + 1; j < kinds.size(); ++j) {
      // Both searches must succeed, or the index would be one past the last definition. They do
      // because the sequence above holds all the kinds from 0 to 5; keep that so when changing it.
      const auto a = std::find(kind.begin(), kind.end(), int(k)), b = std::find(kind.begin(), kind.end(), int(j));
      EXPECT_NE(table->definitionAt(int(a - kind.begin())), table->definitionAt(int(b - kind.begin()))) << k << j;
    }
}

// A repeat of an earlier record is known by its bytes: one the block's end cuts short is
// damaged (in its header or its attribute records), not the earlier record again.
TEST_F(FeatureTableTest, ARepeatCutShortByTheBlocksEndIsDamaged)
{
  // After d[0], d[1], d[0] the cut record stands just where a repeated sequence would have d[1]
  // again. Its remaining bytes all match the earlier record, so only a check of the length left in
  // the block can tell that it is incomplete.
  const std::vector<GenTavChart::FeatureDefinition> d = GenTavChart::SampleFeatureDefinitions(false);
  const GenTavChart::Bytes repeated = GenTavChart::FeatureDefinitionRecord(d[1]);
  const struct {
    size_t kept;
    const char* error;
  } cuts[] = {{repeated.size() - 3, "Error reading Attribute."}, {20, "Error reading Feature Definition Header."}};
  // Losing 3 bytes leaves the header whole and damages the last attribute record, while 20 bytes
  // are not even enough for the header. The two errors show which part the reader had reached.
  for (const auto& cut : cuts) {
    GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
    SetPayload(chart, 515,
               GenTavChart::FeatureDefinitionsPayload({d[0], d[1], d[0]}) + repeated.substr(0, cut.kept));
    Write(chart);
    const QSharedPointer<TavFeatureDefinitionTable> table(
        new TavFeatureDefinitionTable(m_texts, BlockFile(chart, 513), BlockFile(chart, 514), 32, m_texts));
    ExpectThrow<TavException>([&] { TavFileSourceFile::Create(Path())->GetBlocks(Head(chart, FEATURES), table); },
                              cut.error);
    EXPECT_EQ(table->definitionCount(), 3) << cut.kept;
  }
}

TEST_F(FeatureTableTest, RecordNamesItsDefinitionByTheLow24Bits)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  // Of 0x05000003 the low 24 bits are 3 and the top byte, 5, plays no part in the index. The
  // second record names definition 4, one past the last of the four.
  SetPayload(chart, 513, GenTavChart::LE(0x05000003, 4) + GenTavChart::LE(0, 4) + GenTavChart::LE(4, 4) +
                             GenTavChart::LE(0, 4));
  const auto table = Over(chart);
  ASSERT_EQ(table->definitionCount(), 4);
  const TavFeaturePtr feature = table->getFeature(0, false);
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(feature->definition(), table->definitionAt(3));

  s_debugLines.clear();
  // Capture is installed around the failing call alone. The former handler goes back before the
  // first ASSERT, since a failed ASSERT returns from the test and would leave Capture in place for
  // the tests that follow.
  const QtMessageHandler previous = qInstallMessageHandler(Capture);
  ExpectThrow<TavException>([&] { table->getFeature(1, false); }, "VectorSourceIndex out of range!");
  qInstallMessageHandler(previous);
  ASSERT_EQ(s_debugLines.size(), 2);
  EXPECT_TRUE(s_debugLines[0].startsWith("indexOffset:")) << s_debugLines[0].toStdString();
  EXPECT_TRUE(s_debugLines[0].contains("m_featureTableDecryptor.isNull(): true"));
  EXPECT_EQ(s_debugLines[1], "Index: 1 VectorSourceIndex: 4 m_featureDefinitions.size(): 4");
  // A lookup that throws must leave no entry behind, or a later request would be answered with a
  // feature that was not built.
  EXPECT_EQ(table->getFeature(1, true), nullptr) << "nothing cached";
}

TEST_F(FeatureTableTest, CacheOnlyAsksReadNothingThenTheFetchedFeatureIsKept)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  const auto table = Over(chart);
  // With true as second argument getFeature answers from the cache alone: a miss gives null and
  // goes to neither file.
  EXPECT_EQ(table->getFeature(7, true), nullptr);
  EXPECT_EQ(m_tableFile->reads + m_valuesFile->reads, 0);
  const TavFeaturePtr fetched = table->getFeature(7, false);
  ASSERT_NE(fetched, nullptr);
  EXPECT_GT(m_tableFile->reads, 0);
  EXPECT_GT(m_valuesFile->reads, 0);
  // The generated records go through the four definitions in turn, so feature 7 has definition 7 %
  // 4 = 3.
  EXPECT_EQ(fetched->definition(), table->definitionAt(3));
  EXPECT_EQ(fetched->attributeCount(), int(GenTavChart::SampleAttributes().size()));
  EXPECT_EQ(table->getFeature(7, true), fetched);
  // outside the table: no feature
  EXPECT_EQ(table->getFeature(16, false), nullptr);
  // The default chart has records 0 to 15, so 16 is the first index past the end. Both sides give
  // null, unlike a record inside the table that names a missing definition, which throws.
  EXPECT_EQ(table->getFeature(-1, false), nullptr);
}

// A tile's batch gives what getFeature gives one by one: the cached feature itself, a fresh one
// kept in the cache, and null outside the table, appended after what the list held.
TEST_F(FeatureTableTest, ABatchGivesEachObjectsFeatureAsGetFeatureDoes)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  const auto table = Over(chart);
  const TavFeaturePtr cached = table->getFeature(5, false);
  ASSERT_NE(cached, nullptr);
  std::vector<VectorObjectStruct> objects(4);
  // Covers a cached feature (5), one that must be read (7), one outside the table (16) and a
  // duplicate. The second 7 has to give the feature made for the first, not another copy.
  const int ids[] = {5, 7, 16, 7};
  for (size_t i = 0; i < objects.size(); ++i) objects[i].FeatureId = ids[i];
  // The null already in the list shows that results are appended: object i lands at features[i +
  // 1], and 1 + 4 objects make 5 entries. The null for 16 keeps its place, so the later results
  // still line up with their objects.
  std::vector<TavFeaturePtr> features{nullptr};
  table->getFeatures(objects.data(), objects.size(), features);
  ASSERT_EQ(features.size(), 5u);
  EXPECT_EQ(features[1], cached);
  ASSERT_NE(features[2], nullptr);
  EXPECT_EQ(features[2]->definition(), table->definitionAt(3));
  EXPECT_EQ(table->getFeature(7, true), features[2]);
  EXPECT_EQ(features[3], nullptr);
  EXPECT_EQ(features[4], features[2]);
}

// A table's features are pieces of its pool: one kept past the table (by a tile, a found object)
// still reads its values, and features let go of after the table give their pieces back to a
// pool that outlived it (the sanitized build finds a read or a free of a block already gone).
TEST_F(FeatureTableTest, FeaturesOutliveTheirTableAndItsPool)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  TavFeaturePtr kept;
  std::vector<TavFeaturePtr> others;
  // Watches one feature without owning it, so the test can tell when its last owner has let go.
  std::weak_ptr<TavFeature> gone;
  {
    const auto table = Over(chart);
    kept = table->getFeature(7, false);
    for (int i = 0; i < table->count(); ++i)
      if (i != 7) others.push_back(table->getFeature(i, false));
    // When the scope ends, the table and its cache go, and just kept and others still own
    // features.
    gone = others.front();
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->self(), kept);
  EXPECT_EQ(kept->attributeCount(), int(GenTavChart::SampleAttributes().size()));
  EXPECT_FALSE(gone.expired());
  // Releases the other features while kept lives on. The attributes are then read once more, which
  // shows that returning the neighbours' pieces did not disturb the storage of the one still held.
  others.clear();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(kept->attributes().size(), GenTavChart::SampleAttributes().size());
}

TEST_F(FeatureTableTest, TheLeastRecentlyUsedFeatureLeavesAFull8192Cache)
{
  // One feature more than the cache holds. Reading them in order makes 0 the oldest when the last
  // comes in, so 0 alone has to go and 1 must still be there.
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false, TavFeatureDefinitionTable::CacheSize + 1);
  const auto table = Over(chart);
  for (int i = 0; i <= TavFeatureDefinitionTable::CacheSize; ++i) ASSERT_NE(table->getFeature(i, false), nullptr);
  EXPECT_EQ(table->getFeature(0, true), nullptr);
  EXPECT_NE(table->getFeature(1, true), nullptr);
  EXPECT_NE(table->getFeature(TavFeatureDefinitionTable::CacheSize, true), nullptr);
}

// A feature asked again becomes the newest: the next features read push out the ones left
// unasked longest, in the order they were last asked.
TEST_F(FeatureTableTest, AFeatureAskedAgainOutlivesTheOnesLeftUnasked)
{
  constexpr int Size = TavFeatureDefinitionTable::CacheSize;
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false, Size + 3);
  const auto table = Over(chart);
  for (int i = 0; i < Size; ++i) ASSERT_NE(table->getFeature(i, false), nullptr);
  // A cache-only hit counts as a use too. Feature 0 was the oldest and now moves away from that
  // end, which leaves 1 as the next to go.
  const TavFeaturePtr first = table->getFeature(0, true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(table->getFeature(Size - 1, true), nullptr);  // the newest asked again: no change
  // The cache is full, so each new feature pushes out one: Size removes 1, then Size + 1 removes 2
  // and Size + 2 removes 3. Feature 4 is the oldest left at the end, and the last loop finds it
  // still cached.
  ASSERT_NE(table->getFeature(Size, false), nullptr);
  EXPECT_EQ(table->getFeature(0, true), first) << "asked last, kept";
  EXPECT_EQ(table->getFeature(1, true), nullptr) << "the oldest unasked goes first";
  ASSERT_NE(table->getFeature(Size + 1, false), nullptr);
  ASSERT_NE(table->getFeature(Size + 2, false), nullptr);
  EXPECT_EQ(table->getFeature(2, true), nullptr);
  EXPECT_EQ(table->getFeature(3, true), nullptr);
  for (int i : {0, 4, Size - 1, Size, Size + 1, Size + 2}) EXPECT_NE(table->getFeature(i, true), nullptr) << i;
}

TEST_F(FeatureTableTest, ValuesPastTheValuesBlockBuildNoFeature)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  // Definition 0 exists, so only the offset 1000000, far beyond the values block, can fail. The
  // caller gets null here and not an exception.
  SetPayload(chart, 513, GenTavChart::LE(0, 4) + GenTavChart::LE(1000000, 4));
  EXPECT_EQ(Over(chart)->getFeature(0, false), nullptr);
}

// Records are read a window at a time: a table file that ends inside its records (here in the
// second window) gives the records before the cut as the whole file does, and none after it.
TEST_F(FeatureTableTest, ATableFileCutInsideItsRecordsReadsTheRecordsBeforeTheCut)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false, 100);
  const auto whole = Over(chart);
  // Has to be taken before whole fetches a feature, because reading records moves the position of
  // this file.
  const qint64 records = m_tableFile->pos();  // the table's header read: its records follow
  constexpr int Cut = 70;
  QFile segment(m_tableFile->fileName());
  ASSERT_TRUE(segment.open(QIODevice::ReadOnly));
  QFile cut(Path("cut.tav"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // Copies the segment from its start up to 70 * 8 + 4 = 564 bytes into the records. That is 70
  // whole records and the first half of the next one.
  cut.write(segment.read(records + Cut * 8 + 4));
  cut.close();
  const QSharedPointer<CountingFile> cutFile(new CountingFile(cut.fileName()));
  // The cut copy begins where the segment begins, so the block's header lies at the same position
  // in both and the position from BlockFile can be used unchanged.
  ASSERT_TRUE(cutFile->open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
              cutFile->seek(BlockFile(chart, 513)->pos()));
  const QSharedPointer<TavFeatureDefinitionTable> table(
      new TavFeatureDefinitionTable(m_texts, cutFile, BlockFile(chart, 514), 32, m_texts));
  // Takes over the definitions of the whole table in place of reading the chain again. Both tables
  // then hold the same objects, which is what lets the loop compare definitions by pointer.
  table->adoptDefinitions(whole->definitions());
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    // Record 70 keeps its definition index but loses its values offset, so neither branch asks for
    // it. Later indexes still lie within the count of the table, so they reach the record lookup
    // and throw instead of giving null.
    if (i < Cut) {
      const TavFeaturePtr feature = table->getFeature(i, false);
      ASSERT_NE(feature, nullptr);
      EXPECT_EQ(feature->definition(), whole->getFeature(i, false)->definition());
    } else if (i > Cut) {
      ExpectThrow<TavException>([&] { table->getFeature(i, false); }, "VectorSourceIndex out of range!");
    }
  }
}

TEST_F(FeatureTableTest, ViewOptionsDropUncachedExcludedFeaturesAndKeepCachedOnes)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  std::vector<GenTavChart::FeatureDefinition> definitions = GenTavChart::SampleFeatureDefinitions(false);
  definitions[1].featureType = TavFeatureTypes_ENC_DEPARE;  // features 1, 5, 9, 13
  SetPayload(chart, 515, GenTavChart::FeatureDefinitionsPayload(definitions));
  const auto table = Over(chart);
  ASSERT_NE(table->getFeature(5, false), nullptr);  // cached before the load
  TavViewOptions options;                              // no ENC depth source: depth areas excluded
  std::vector<VectorObjectStruct> objects(6), kept;
  const int ids[] = {9, 0, 5, 2, 1, 3};
  for (size_t i = 0; i < objects.size(); ++i) objects[i].FeatureId = ids[i];
  // Objects 9 and 1 use the excluded definition and are dropped. Object 5 uses it too but is
  // already cached, so it stays without being asked about the options. The rest keep their order.
  table->loadFeatureCache(objects.data(), int(objects.size()), kept, &options);
  std::vector<int> keptIds;
  for (const auto& o : kept) keptIds.push_back(o.FeatureId);
  EXPECT_EQ(keptIds, (std::vector<int>{0, 5, 2, 3}));
  EXPECT_EQ(table->getFeature(9, true), nullptr) << "an excluded feature is not cached";
  const int reads = m_tableFile->reads;
  // With no objects the call reads nothing and leaves kept as it was, so the four entries from the
  // first call are still there.
  table->loadFeatureCache(objects.data(), 0, kept, &options);
  EXPECT_EQ(m_tableFile->reads, reads);
  EXPECT_EQ(kept.size(), 4u);
}

TEST_F(FeatureTableTest, SelectionKeepsWhatTheLoadKeepsAndReadsNothingIntoTheCache)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  std::vector<GenTavChart::FeatureDefinition> definitions = GenTavChart::SampleFeatureDefinitions(false);
  definitions[1].featureType = TavFeatureTypes_ENC_DEPARE;  // features 1, 5, 9, 13
  SetPayload(chart, 515, GenTavChart::FeatureDefinitionsPayload(definitions));
  TavViewOptions options;  // no ENC depth source: depth areas excluded
  std::vector<VectorObjectStruct> objects(7);
  const int ids[] = {9, 0, 5, 2, 1, 3, 1000000};  // the last outside the table
  for (size_t i = 0; i < objects.size(); ++i) objects[i].FeatureId = ids[i];
  std::vector<int> loadedIds, selectedIds;
  {
    // The load runs on a table of its own. It puts what it keeps into the cache, and a shared
    // table would then answer the selection from that cache without testing the options.
    const auto loading = Over(chart);
    ASSERT_NE(loading->getFeature(5, false), nullptr);
    std::vector<VectorObjectStruct> kept;
    loading->loadFeatureCache(objects.data(), int(objects.size()), kept, &options);
    for (const auto& o : kept) loadedIds.push_back(o.FeatureId);
  }
  const auto table = Over(chart);
  ASSERT_NE(table->getFeature(5, false), nullptr);  // cached: kept unasked, as by the load
  std::vector<VectorObjectStruct> kept;
  table->selectObjects(objects.data(), int(objects.size()), kept, &options);
  for (const auto& o : kept) selectedIds.push_back(o.FeatureId);
  EXPECT_EQ(selectedIds, loadedIds);
  EXPECT_EQ(selectedIds, (std::vector<int>{0, 5, 2, 3}));
  // This is where the two calls differ: loading caches the kept features, while selecting only
  // picks the objects. Feature 5 is cached merely because the test fetched it beforehand.
  for (const int id : {0, 2, 3}) EXPECT_EQ(table->getFeature(id, true), nullptr) << id << " read into the cache";
  EXPECT_NE(table->getFeature(5, true), nullptr);
}

TEST_F(FeatureTableTest, TileTablesReadTheTilesOwnValues)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  const auto table = Over(chart);
  const GenTavChart::Bytes values = GenTavChart::FeatureValues(GenTavChart::SampleAttributes());
  // The three bytes in front move the values to offset 3, so a reader that ignored the offset in
  // the record would start on the wrong bytes.
  const QByteArray buffer = TavTest::Q("pad" + values);
  std::vector<VectorObjectStruct> objects(2), kept;
  // These ids lie outside the chart's own 16 records. Here the id is just the key in the cache;
  // the definition and the values come from the record at the same position as the object.
  objects[0].FeatureId = 100;
  objects[1].FeatureId = 101;
  TavFeatureStruct records[2];
  records[0].m_vectorSourceIndex = 2;
  records[0].m_attributeOffset = 3;
  records[1].m_vectorSourceIndex = 2;
  // Reading from 4 starts one byte late and runs past the end of the buffer. That object is left
  // out of kept, and the first one is not affected.
  records[1].m_attributeOffset = 4;  // one byte short
  table->loadFeatureCache(objects.data(), 2, kept, records, buffer, nullptr);
  ASSERT_EQ(kept.size(), 1u);
  const TavFeaturePtr feature = table->getFeature(100, true);
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(feature->definition(), table->definitionAt(2));
  records[0].m_vectorSourceIndex = 9;
  // A new id that is not in the cache yet, so the changed record really has to be used. Its index
  // 9 is beyond the four definitions and throws, where unreadable values only drop the object.
  objects[0].FeatureId = 102;
  ExpectThrow<TavException>([&] { table->loadFeatureCache(objects.data(), 1, kept, records, buffer, nullptr); },
                            "VectorSourceIndex out of range!");
}

TEST_F(FeatureTableTest, EncryptedTablesReadRecordsAndValuesThroughTheirStreams)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(true);
  Write(chart);
  const auto source = TavFileSourceFile::Create(Path());
  // The key has to be set before the table is asked for, because the table reads its records and
  // values through decrypting streams.
  source->SetKey(KeyOf(chart));
  source->SetLanguage(Head(chart, 112), DictionaryLanguage(0));
  const TavFeatureTablePtr table = source->GetFeatureTable(Head(chart, FEATURES), m_texts);
  ASSERT_FALSE(table.isNull());
  const auto plainTable = table.staticCast<TavFeatureDefinitionTable>();
  // The indexes leave gaps, so the streams must decrypt correctly from positions further on and
  // not just from the start. Wrongly decrypted records would name other definitions, and wrongly
  // decrypted values would not give -42.
  for (int i : {0, 5, 15}) {
    const TavFeaturePtr feature = table->getFeature(i, false);
    ASSERT_NE(feature, nullptr) << i;
    EXPECT_EQ(feature->definition(), plainTable->definitionAt(i % 4)) << i;
    EXPECT_EQ(feature->attribute(1)->toInt(), -42) << i;  // the integer of the values
  }
}

TEST_F(FeatureTableTest, TheEncTableTakesTheEncDefinitionsBlock)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  GenTavChart::Block enc;
  // 528 is 0x210, the block of the ENC definitions. The chart keeps its plain definitions block as
  // well, so each kind of table has to choose its own from the same chain.
  enc.id = 528;
  enc.payload = GenTavChart::FeatureDefinitionsPayload(GenTavChart::SampleFeatureDefinitions(true));
  chart.blocks.push_back(enc);
  const auto encTable = Over<TavEncFeatureDefinitionTable>(chart);
  EXPECT_TRUE(encTable->CheckBlockId(TavBlockId_EncFeatureDefinitions));
  EXPECT_FALSE(encTable->CheckBlockId(TavBlockId_FeatureDefinitions));
  EXPECT_FALSE(encTable->CheckBlockId(TavBlockId_EncFeatureTable));
  ASSERT_EQ(encTable->definitionCount(), 4);
  EXPECT_NE(dynamic_cast<TavEncFeatureDefinition*>(encTable->definitionAt(0).data()), nullptr);
  const auto plain = Over(chart);
  EXPECT_EQ(plain->definitionCount(), 4) << "the plain table passes the ENC block over";
  EXPECT_FALSE(plain->CheckBlockId(TavBlockId_EncFeatureDefinitions));
  EXPECT_EQ(dynamic_cast<TavEncFeatureDefinition*>(plain->definitionAt(0).data()), nullptr);
}

}  // namespace

namespace {

TEST_F(FeatureTableTest, TheLakeChartsContoursCarryTheirDepths)
{
  GenTavChart::Chart chart = GenTavChart::LakeChart();
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "lake.tav")));
  ASSERT_EQ(file->GetFeatureTable()->count(), 2 * GenTavChart::LakeContourCount);
  for (int i = 0; i < 2 * GenTavChart::LakeContourCount; ++i) {
    const TavFeaturePtr f = file->GetFeature(i, false);
    ASSERT_NE(f, nullptr) << i;
    // The chart holds its plain contours first and then as many ENC ones with the same depths. The
    // remainder starts the depths over: index 0 is 2 m, index 1 is 4 m, and index LakeContourCount
    // is 2 m again.
    const bool enc = i >= GenTavChart::LakeContourCount;
    EXPECT_EQ(f->featureType(), enc ? TavFeatureTypes_ENC_DEPCNT : TavFeatureTypes_TarnvaleContour) << i;
    EXPECT_EQ(f->tavDepth(), TavDepth::FromMeters(2.0 * (i % GenTavChart::LakeContourCount + 1))) << i;
    if (enc) {
      EXPECT_EQ(f->EncObjl(), TavEncObjl_DEPCNT);
    }
  }
}

}  // namespace

namespace {

TEST_F(FeatureTableTest, ThreadsFetchingTogetherShareOneFeatureAnIndex)
{
  GenTavChart::Chart chart = GenTavChart::FeatureChart(false);
  const auto table = Over(chart);
  // Each thread appends to a list of its own, so the lists need no lock. The outer vector gets its
  // full size before the threads start and must not grow while they hold references into it.
  std::vector<std::vector<TavFeaturePtr>> seen(4);
  std::vector<std::thread> threads;
  for (auto& list : seen)
    threads.emplace_back([&table, &list] {
      for (int round = 0; round < 20; ++round)
        for (int i = 0; i < table->count(); ++i) list.push_back(table->getFeature(i, false));
    });
  for (auto& t : threads) t.join();
  for (const auto& list : seen)
    for (size_t k = 0; k < list.size(); ++k) {
      // Each round appends one feature per index in order, so the position gives the index back:
      // with 16 features, entry 17 is index 1 of the second round. All of them must be the object
      // now in the cache, even where several threads missed it at once.
      const int index = int(k) % table->count();
      EXPECT_EQ(list[k], table->getFeature(index, true)) << index;
    }
}

}  // namespace
