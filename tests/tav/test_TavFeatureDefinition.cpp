// Feature definition records from the test-chart writer's bytes: header sizes, attribute and
// S-52 records, the value layout, names on first use (also from several threads at once),
// decoding a feature's values, and damaged records.
#include <QDataStream>

#include <cstring>
#include <memory>
#include <thread>

#include "TavEncFeatureDefinition.h"
#include "TavException.h"
#include "TavLittleEndian.h"
#include "tav_feature_fixture.h"

using namespace TavLib;
using GenTavChart::Attribute;
using GenTavChart::FeatureDefinition;
using GenTavChart::LE;
using TavTest::Definition;
using TavTest::ExpectThrow;
using TavTest::OpenBuffer;

namespace {

// Fills every header field with a value that can be told from what a reader reports when the field
// is absent: featureNameIndex is 0 because an absent one reads as -1. The floats are exact in
// binary. With two 8-byte attribute records and one 8-byte S-52 record, the encoded record is
// headerSize + 24 bytes long.
FeatureDefinition Full(uint16_t headerSize)
{
  FeatureDefinition d;
  d.headerSize = headerSize;
  d.nameIndex = 13;
  d.attributionIndex = 7;
  d.priority = 0.25f;
  d.featureType = 3;
  d.pointDefinitionIndex = 11;
  d.lineDefinitionIndex = 12;
  d.areaDefinitionIndex = -1;
  d.minLevel = 2;
  d.maxLevel = 17;
  d.queryFlags = 3;
  d.categories = 0x30;
  d.featureNameIndex = 0;
  d.zOrder = 4.5f;
  d.hazardPointDefinitionIndex = 21;
  d.hazardLineDefinitionIndex = 22;
  d.hazardAreaDefinitionIndex = 23;
  d.renderFlags = 1;
  d.definitionFlags = 4;
  d.sourceId = 42;
  d.findNearestCategories = 0x9;
  d.dataCreditIndex = 15;
  d.attributes = {{3, 0x0602, 0, LE(25000, 4)}, {9, 0x0004, 0, GenTavChart::Single(1.5f)}};
  d.s52 = {{8, 1234}};
  return d;
}

}  // namespace

TEST(TavFeatureDefinition, HeaderSizesFillTheirLeadingFieldsAndRecordsFollowTheStoredHeader)
{
  struct Case {
    uint16_t headerSize;
    bool hasCategories;  // fields 36..47
    bool hasHazards;     // fields 48..71
  };
  // 36 and 48 end exactly where a group of fields ends, 72 holds all the known fields, and 80 has
  // 8 bytes more, which the reader must step over to find the attributes.
  for (const Case& c : {Case{36, false, false}, Case{48, true, false}, Case{72, true, true}, Case{80, true, true}}) {
    SCOPED_TRACE(c.headerSize);
    const GenTavChart::Bytes record = GenTavChart::FeatureDefinitionRecord(Full(c.headerSize));
    // The bytes after the record let the position check catch a reader that goes too far: for a
    // 36-byte header it must stop at 36 + 16 + 8 = 60.
    const TavQBufferPtr buffer = OpenBuffer(record + "tail");
    const TavFeatureDefinition d(buffer, {});
    EXPECT_EQ(buffer->pos(), qint64(record.size()));
    EXPECT_EQ(d.definition().HeaderSize, c.headerSize);
    EXPECT_EQ(d.nameIndex(), 13u);
    EXPECT_EQ(d.attributionIndex(), 7u);
    EXPECT_FLOAT_EQ(d.priority(), 0.25f);
    EXPECT_EQ(d.featureType(), TavFeatureTypes_DepthContour);
    EXPECT_EQ(d.pointDefinitionIndex(), 11);
    EXPECT_EQ(d.lineDefinitionIndex(), 12);
    EXPECT_EQ(d.areaDefinitionIndex(), -1);
    EXPECT_EQ(d.minLevel(), 2);
    EXPECT_EQ(d.maxLevel(), 17);
    EXPECT_EQ(d.queryFlags(), 3);
    EXPECT_EQ(d.categories(), c.hasCategories ? 0x30u : 0u);
    // An index of 0 is a valid entry, so a field the header is too short to hold reads as -1 and
    // not as 0. The data credit index is unsigned and uses 0xFFFFFFFF for the same purpose.
    EXPECT_EQ(d.featureNameIndex(), c.hasCategories ? 0 : -1);
    EXPECT_FLOAT_EQ(d.zorder(), c.hasCategories ? 4.5f : 0.0f);
    EXPECT_EQ(d.hazardPointDefinitionIndex(), c.hasHazards ? 21 : -1);
    EXPECT_EQ(d.hazardLineDefinitionIndex(), c.hasHazards ? 22 : -1);
    EXPECT_EQ(d.hazardAreaDefinitionIndex(), c.hasHazards ? 23 : -1);
    EXPECT_EQ(d.renderFlags(), c.hasHazards ? TavRenderFlags_DepthFilter : TavRenderFlags_None);
    EXPECT_EQ(d.featureDefinitionFlags(), c.hasHazards ? 4 : 0);
    EXPECT_EQ(d.sourceId(), c.hasHazards ? 42 : 0);
    EXPECT_EQ(d.findNearestCategories(), c.hasHazards ? 0x9u : 0u);
    EXPECT_EQ(d.dataCreditIndex(), c.hasHazards ? 15u : 0xFFFFFFFFu);
    ASSERT_EQ(d.attributesCount(), 2);
    EXPECT_EQ(d.attributes()[0].NameIndex, 3u);
    EXPECT_EQ(d.attributes()[0].Flags, 0x0602);
    EXPECT_EQ(d.attributes()[1].NameIndex, 9u);
    EXPECT_EQ(d.attributes()[1].ValueSize, 4);
    // The sum of the value sizes, 4 + 4, and not the 16 bytes that the two attribute records take.
    EXPECT_EQ(d.attributesSize(), 8);
    ASSERT_EQ(d.s52SymbologyCount(), 1);
    EXPECT_EQ(d.S52Command(0), TavS52SymbologyCommand_CS);
    EXPECT_EQ(d.S52InstructionIndex(0), 1234u);
  }
}

// A record's end, found without its decode, from where it starts: the whole record for short,
// full and longer headers; -1 for every cut of it, and for an attributes size that is not
// whole attribute records.
TEST(TavFeatureDefinition, RecordEndIsTheWholeRecordsEndAndNoCutHasOne)
{
  for (const uint16_t headerSize : {36, 48, 71, 72, 80}) {
    SCOPED_TRACE(headerSize);
    // The three leading bytes put the record at a nonzero start, so an end counted from the record
    // and not from the buffer would come out 3 too small.
    const GenTavChart::Bytes record = "pad" + GenTavChart::FeatureDefinitionRecord(Full(headerSize));
    const auto* bytes = reinterpret_cast<const byte*>(record.data());
    const qint64 size = qint64(record.size());
    EXPECT_EQ(TavFeatureDefinition::RecordEnd(bytes, size, 3), size);
    const GenTavChart::Bytes followed = record + "tail";
    // Four more bytes are on offer but the answer stays the same: the end comes from the sizes
    // stored in the record, and the given size is only a limit.
    EXPECT_EQ(TavFeatureDefinition::RecordEnd(reinterpret_cast<const byte*>(followed.data()), size + 4, 3), size);
    for (qint64 cut = 3; cut < size; ++cut) EXPECT_EQ(TavFeatureDefinition::RecordEnd(bytes, cut, 3), -1) << cut;
    GenTavChart::Bytes odd = record;
    // Offset 5 is the 3 bytes of padding plus the 2-byte header size. The stored size goes from 16
    // to 17, which is no multiple of 8.
    odd[5] = char(odd[5] + 1);  // the attributes size, one past whole records
    EXPECT_EQ(TavFeatureDefinition::RecordEnd(reinterpret_cast<const byte*>(odd.data()), size, 3), -1);
  }
}

TEST(TavFeatureDefinition, DefinitionGivesTheWholeHeader)
{
  const GenTavChart::Bytes record = GenTavChart::FeatureDefinitionRecord(Full(72));
  const TavFeatureDefinition d(OpenBuffer(record), {});
  byte image[TavFeatureDefinitionHeaderStruct::StoredSize];
  // Encoding the decoded header again must give back the stored bytes, so a field that is dropped,
  // swapped or read at the wrong width shows up here even if it has no check of its own.
  d.definition().Encode(image);
  EXPECT_EQ(GenTavChart::Bytes(reinterpret_cast<const char*>(image), 72), record.substr(0, 72));
}

TEST(TavFeatureDefinition, AttributeLayout)
{
  FeatureDefinition d;
  EXPECT_FALSE(Definition(d)->hasAttributes());
  EXPECT_EQ(Definition(d)->attributesSize(), 0);

  d.attributes = {{1, 0x0002, 0, GenTavChart::Bytes(200, 'a')}, {2, 0x0002, 0, GenTavChart::Bytes(200, 'b')}};
  // A single size of 200 does not fit a signed byte, and the sum of 400 does not fit any byte, so
  // sizes must be read as unsigned and added in a wider type.
  EXPECT_EQ(Definition(d)->attributesSize(), 400);

  // 257 values of 255 bytes come to 65535, the largest 16-bit number; the 5 bytes added next carry
  // the sum past it.
  d.attributes.assign(257, Attribute{1, 0x0002, 0, GenTavChart::Bytes(255, 'c')});  // 65535
  d.attributes.push_back({1, 0x0002, 0, GenTavChart::Bytes(5, 'd')});
  const TavFeatureDefinitionPtr wide = Definition(d);
  EXPECT_EQ(wide->attributesCount(), 258);
  // The total wraps at 16 bits, so it does not give the real length of the values once they pass
  // 65535 bytes; the attribute count is not affected.
  EXPECT_EQ(wide->attributesSize(), 4);  // 65540 modulo 65536
}

TEST(TavFeatureDefinition, CountsOfS52InstructionsAreUnsigned)
{
  FeatureDefinition d;
  // 200 is above 127, so a count read as a signed byte would come out negative. The commands run
  // through 1 to 8 and the instruction indexes rise from 1000, which ties each record to its
  // position.
  for (uint32_t i = 0; i < 200; ++i) d.s52.push_back({uint8_t(1 + i % 8), 1000 + i});
  const TavFeatureDefinitionPtr def = Definition(d);
  ASSERT_EQ(def->s52SymbologyCount(), 200);
  EXPECT_EQ(def->S52Command(199), TavS52SymbologyCommand(1 + 199 % 8));
  EXPECT_EQ(def->S52InstructionIndex(199), 1199u);
  // Valid indexes end at 199; the first one past them must throw and not read beyond the records.
  ExpectThrow<TavException>([&] { def->S52SymbologyStruct(200); }, "Index is out of bounds.");
}

TEST(TavFeatureDefinition, DepthAttributeIsTheLastPlainDepth)
{
  struct Case {
    std::vector<uint16_t> flags;
    int expected;
  };
  const std::vector<Case> cases = {
      {{0x0002, 0x0604, 0x0002, 0x0604}, 3},
      {{0x0604, 0x0002}, 0},
      {{0x0602, 0x0002}, -1},           // the engine depth is not the plain depth
      {{0x8000 | 0x0604, 0x0002}, -1},  // nor is an ENC attribute of the same usage
      {{}, -1},
  };
  for (const Case& c : cases) {
    FeatureDefinition d;
    for (uint16_t f : c.flags) d.attributes.push_back({3, f, 0, LE(0, 4)});
    const TavFeatureDefinitionPtr def = Definition(d);
    // The index is found while values are decoded, not when the record is read, so a caller must
    // decode a feature first.
    EXPECT_EQ(def->depthAttributeIndex(), -1) << "before any decode";
    EXPECT_EQ(def->decodeAttributes(TavTest::Q(GenTavChart::FeatureValues(d.attributes)), {}, {}).size(),
              c.flags.size());
    EXPECT_EQ(def->depthAttributeIndex(), c.expected) << c.flags.size();
  }
}

TEST(TavFeatureDefinition, DecodesOneFeaturesValuesInOrderFromTheStreamPosition)
{
  FeatureDefinition d;
  d.attributes = GenTavChart::SampleAttributes();
  const TavFeatureDefinitionPtr def = Definition(d);
  // The bytes on both sides show that decoding starts where the stream stands and takes exactly
  // the length of the layout, leaving the 4 bytes of "next" unread.
  const QByteArray values = TavTest::Q("xx" + GenTavChart::FeatureValues(d.attributes) + "next");
  QDataStream stream(values);
  stream.skipRawData(2);
  const std::vector<TavAttributePtr> decoded = def->decodeAttributes(stream, TavTest::SourceTexts(), {});
  ASSERT_EQ(decoded.size(), d.attributes.size());
  EXPECT_EQ(stream.device()->pos(), values.size() - 4);
  for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(decoded[i]->flags(), d.attributes[i].flags) << i;
  EXPECT_EQ(decoded[0]->toString(), "Harbour master");
  EXPECT_EQ(decoded[1]->toInt(), -42);
}

TEST(TavFeatureDefinition, NoAttributesReadsNothing)
{
  const TavFeatureDefinitionPtr def = Definition(FeatureDefinition{});
  const QByteArray values("abcd");
  QDataStream stream(values);
  EXPECT_TRUE(def->decodeAttributes(stream, {}, {}).empty());
  EXPECT_EQ(stream.device()->pos(), 0);
  // With no attributes even an empty array is long enough, so this must not throw the error for
  // values cut short.
  EXPECT_TRUE(def->decodeAttributes(QByteArray(), {}, {}).empty());
}

TEST(TavFeatureDefinition, ValuesShorterThanTheLayoutMakeNoAttributes)
{
  FeatureDefinition d;
  d.attributes = GenTavChart::SampleAttributes();
  const TavFeatureDefinitionPtr def = Definition(d);
  const GenTavChart::Bytes values = GenTavChart::FeatureValues(d.attributes);
  // The cuts cover no bytes at all, a part of the first value, the middle, and a single missing
  // byte at the end.
  for (size_t cut : {size_t(0), size_t(1), values.size() / 2, values.size() - 1}) {
    SCOPED_TRACE(cut);
    ExpectThrow<TavException>([&] { def->decodeAttributes(TavTest::Q(values.substr(0, cut)), {}, {}); },
                              "Attribute values are cut short");
    // The stream form stops at the stream's end: the bytes after the cut are not its business.
    const QByteArray bytes = TavTest::Q(values);
    QBuffer device;
    device.setData(bytes.left(qsizetype(cut)));
    device.open(QIODevice::ReadOnly);
    QDataStream stream(&device);
    ExpectThrow<TavException>([&] { def->decodeAttributes(stream, {}, {}); }, "Attribute values are cut short");
    EXPECT_LE(device.pos(), qint64(cut));
  }
}

TEST(TavFeatureDefinition, NamesAreLookedUpOnFirstUseAndTheDictionaryLetGoOnceBothAreKnown)
{
  QSharedPointer<TavTest::TextDictionary> texts = TavTest::SourceTexts();
  const QWeakPointer<TavTest::TextDictionary> watch = texts;
  FeatureDefinition d;
  d.nameIndex = 13;        // "name"
  d.featureNameIndex = 1;  // "Lake Veltra"
  const TavFeatureDefinitionPtr def = Definition(d, texts);
  // Building the definition looks nothing up; the first call of name() does, and the second is
  // answered from the stored text.
  EXPECT_EQ(texts->lookups.load(), 0);
  EXPECT_EQ(def->name(), "name");
  EXPECT_EQ(def->name(), "name");
  EXPECT_EQ(texts->lookups.load(), 1);
  // From here the definition alone keeps the dictionary alive, so the weak pointer shows exactly
  // when it lets go.
  texts.reset();
  EXPECT_FALSE(watch.isNull()) << "kept while the feature name is unknown";
  EXPECT_EQ(def->featureName(), "Lake Veltra");
  EXPECT_TRUE(watch.isNull()) << "let go once both names are known";
  // The dictionary is gone by now, so both answers must come from the texts the definition kept.
  EXPECT_EQ(def->name(), "name");
  EXPECT_EQ(def->featureName(), "Lake Veltra");
}

TEST(TavFeatureDefinition, AnEmptyNameIsLookedUpAgainAndNoDictionaryGivesEmptyNames)
{
  const QSharedPointer<TavTest::TextDictionary> texts = TavTest::SourceTexts();
  FeatureDefinition d;
  d.nameIndex = 999;  // no such entry
  d.featureNameIndex = -1;
  const TavFeatureDefinitionPtr def = Definition(d, texts);
  EXPECT_TRUE(def->name().isEmpty());
  EXPECT_TRUE(def->name().isEmpty());
  // An empty text does not count as known, so both calls reach the dictionary. The cost is a
  // repeated lookup for an index without an entry.
  EXPECT_EQ(texts->lookups.load(), 2);
  EXPECT_TRUE(Definition(Full(72))->name().isEmpty());
  EXPECT_TRUE(Definition(Full(72))->featureName().isEmpty());
}

TEST(TavFeatureDefinition, FirstNameCallsFromSeveralThreadsGetOneText)
{
  // The race is only possible on the first calls, so each round needs a fresh definition and
  // dictionary.
  for (int round = 0; round < 20; ++round) {
    FeatureDefinition d;
    d.nameIndex = 1;
    d.featureNameIndex = 2;
    const TavFeatureDefinitionPtr def = Definition(d, TavTest::SourceTexts());
    std::atomic<bool> go{false};
    // Sized before the threads start, so each thread writes only its own elements and needs no
    // lock.
    std::vector<QString> names(8), featureNames(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < names.size(); ++t)
      threads.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        // Odd threads ask for the name first and even ones for the feature name, so both lookups,
        // and the release of the dictionary after them, can overlap.
        names[t] = t % 2 ? def->name() : def->featureName();
        featureNames[t] = t % 2 ? def->featureName() : def->name();
      });
    go = true;
    for (std::thread& t : threads) t.join();
    for (size_t t = 0; t < names.size(); ++t) {
      // Even threads stored the two texts the other way round, so the checks swap them back:
      // name() is "Lake Veltra" in either case.
      EXPECT_EQ(t % 2 ? names[t] : featureNames[t], "Lake Veltra");
      EXPECT_EQ(t % 2 ? featureNames[t] : names[t], "Veltra North");
    }
  }
}

TEST(TavFeatureDefinition, EncDefinitionReadsAsThePlainOne)
{
  const GenTavChart::Bytes record = GenTavChart::FeatureDefinitionRecord(Full(80));
  const TavEncFeatureDefinition enc(OpenBuffer(record), {});
  EXPECT_EQ(enc.sourceId(), 42);
  EXPECT_EQ(enc.attributesCount(), 2);
  EXPECT_EQ(enc.s52SymbologyCount(), 1);
}

TEST(TavFeatureDefinition, SampleBlocksReadRecordAfterRecord)
{
  for (bool enc : {false, true}) {
    const std::vector<FeatureDefinition> sample = GenTavChart::SampleFeatureDefinitions(enc);
    const TavQBufferPtr buffer = OpenBuffer(GenTavChart::FeatureDefinitionsPayload(sample));
    for (const FeatureDefinition& expected : sample) {
      // Each constructor leaves the shared buffer at the start of the next record. A record read
      // one byte short or long would shift all that follow and fail the checks below.
      const TavFeatureDefinition d(buffer, {});
      EXPECT_EQ(d.definition().HeaderSize, expected.headerSize);
      EXPECT_EQ(d.attributesCount(), int(expected.attributes.size()));
      EXPECT_EQ(d.s52SymbologyCount(), int(expected.s52.size()));
      EXPECT_EQ(d.featureType(), expected.featureType);
    }
    EXPECT_TRUE(buffer->atEnd());
  }
}

TEST(TavFeatureDefinition, DamagedRecordsAreRefused)
{
  struct Case {
    const char* what;
    GenTavChart::Bytes bytes;
    const char* message;
  };
  FeatureDefinition twelve = Full(72);
  // Only the stored size changes: 12 is one and a half attribute records.
  twelve.storedAttributesSize = 12;
  FeatureDefinition missingS52 = Full(72);
  // The header promises three S-52 records but just one follows, so the reader runs out of bytes
  // at the second.
  missingS52.storedS52Count = 3;
  const GenTavChart::Bytes full = GenTavChart::FeatureDefinitionRecord(Full(72));
  const std::vector<Case> cases = {
      {"attributes size 12", GenTavChart::FeatureDefinitionRecord(twelve), "Invalid feature definition"},
      {"header size 0", LE(0, 2) + full.substr(2), "Error reading Feature Definition Header."},
      {"header size 1", LE(1, 2) + full.substr(2), "Error reading Feature Definition Header."},
      {"empty", "", "Error reading Feature Definition Header."},
      {"one byte", "\x48", "Error reading Feature Definition Header."},
      {"header cut", full.substr(0, 50), "Error reading Feature Definition Header."},
      {"attribute cut", full.substr(0, 72 + 12), "Error reading Attribute."},
      {"S-52 cut", full.substr(0, full.size() - 3), "Error reading S-52 symbology instruction"},
      {"S-52 missing", GenTavChart::FeatureDefinitionRecord(missingS52), "Error reading S-52 symbology instruction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectThrow<TavException>([&] { TavFeatureDefinition(OpenBuffer(c.bytes), {}); }, c.message);
  }
}

TEST(TavFeatureDefinition, EveryCutOfABlockEndsWithAnErrorAfterTheWholeRecords)
{
  const std::vector<FeatureDefinition> sample = GenTavChart::SampleFeatureDefinitions(true);
  const GenTavChart::Bytes first = GenTavChart::FeatureDefinitionRecord(sample[0]);
  const GenTavChart::Bytes block = GenTavChart::FeatureDefinitionsPayload(sample);
  // Starting one byte past the first record means at least one is whole, and stopping before the
  // block's full size means the last never is. This gives the two bounds checked below.
  for (size_t cut = first.size() + 1; cut < block.size(); cut += 7) {
    const TavQBufferPtr buffer = OpenBuffer(block.substr(0, cut));
    int read = 0;
    try {
      while (!buffer->atEnd()) {
        TavFeatureDefinition d(buffer, {});
        // Reached only if the constructor did not throw, so this counts whole records. A cut that
        // falls exactly between two records ends the loop without an exception.
        ++read;
      }
    } catch (const TavException&) {
    }
    EXPECT_GE(read, 1) << cut;
    EXPECT_LT(read, int(sample.size())) << cut;
  }
}

// A definitions block is decoded from its bytes in place: a record its end cuts is refused, a
// header's excess the bytes do not hold is not skipped, and no cut makes the decode touch a
// byte past the end (an exactly sized heap copy, for the sanitizer).
TEST(TavFeatureDefinition, BytesCutAnywhereAreRefusedWithoutReadingPastTheirEnd)
{
  const GenTavChart::Bytes record = GenTavChart::FeatureDefinitionRecord(Full(80));  // 80 + 2 * 8 + 8
  ASSERT_EQ(record.size(), 104u);
  for (size_t cut = 0; cut <= record.size(); ++cut) {
    SCOPED_TRACE(cut);
    // A zero-length cut still gets one byte of storage, so there is an address to pass; the
    // decoder is told the length is 0.
    const std::unique_ptr<byte[]> bytes(new byte[std::max<size_t>(cut, 1)]);
    std::memcpy(bytes.get(), record.data(), cut);
    // The position goes in as the record's start and comes back moved on by the decode; on failure
    // it must still lie within the bytes.
    qint64 at = 0;
    if (cut == record.size()) {
      const TavFeatureDefinition d(bytes.get(), qint64(cut), at, {});
      EXPECT_EQ(at, qint64(cut));
      EXPECT_EQ(d.attributesCount(), 2);
      EXPECT_EQ(d.S52InstructionIndex(0), 1234u);
      continue;
    }
    // past 72 bytes the header is read and its unheld excess left: the attributes start there
    const char* message = cut < 72   ? "Error reading Feature Definition Header."
                          : cut < 96 ? "Error reading Attribute."
                                     : "Error reading S-52 symbology instruction";
    ExpectThrow<TavException>([&] { TavFeatureDefinition(bytes.get(), qint64(cut), at, {}); }, message);
    EXPECT_LE(at, qint64(cut));
  }
}
