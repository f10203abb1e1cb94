// Attribute values of every kind from the test-chart writer's value bytes: decoding, deferred
// dictionary lookups, conversions, list decoders, enumeration texts and the S-57 codes.
#include <QBuffer>
#include <QDataStream>

#include <cmath>

#include "ByteList32.h"
#include "NibbleList32.h"
#include "NibbleList64.h"
#include "TavAttributeFactory.h"
#include "TavEncAttribute.h"
#include "TavEnumCollection.h"
#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::Q;

namespace {

// A dictionary of numbered texts that counts its lookups.
class CountingDictionary : public TavDictionaryInterface {
 public:
  // A text's position in the list is its dictionary index, so the order of the texts matters.
  explicit CountingDictionary(QStringList texts) : m_texts(std::move(texts)) {}
  QString Lookup(Int32 index) override
  {
    // Counted before the range check, so a lookup that finds nothing counts as well.
    ++lookups;
    // An index outside the list gives a null QString rather than failing.
    return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
  }
  Int32 Count() override { return Int32(m_texts.size()); }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  // Both GetText forms go through Lookup, so the count covers them too. An unsigned index above
  // the Int32 range turns negative in the cast and gives the null text.
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32) override { return {}; }
  QByteArray GetBytes(UInt32) override { return {}; }
  int lookups = 0;

 private:
  QStringList m_texts;
};

// Keeps the entries in their order, so an index stored in a value's bytes finds the same text here
// as in the generated dictionary.
QStringList Texts(const GenTavChart::Dictionary& d)
{
  QStringList texts;
  for (const auto& e : d.entries) texts.append(QString::fromStdString(e));
  return texts;
}

// Decodes hand-made attributes against two dictionaries. googletest builds a new fixture for each
// test, so the lookup counts start at zero every time.
class AttributeTest : public ::testing::Test {
 protected:
  AttributeTest()
      : m_dictionary(new CountingDictionary(Texts(GenTavChart::SourceDictionary(0)))),
        m_enc(new CountingDictionary({}))
  {
    // Enc names come from a dictionary of their own. It holds indexes 0 to 131, which covers the
    // highest name index used below, and the two named entries stand at 75 and 113. The empty
    // dictionary of the initializer list is replaced here.
    QStringList enc;
    for (int i = 0; i < 132; ++i) enc.append(i == 75 ? "COLOUR" : i == 113 ? "NATSUR" : "");
    m_enc.reset(new CountingDictionary(enc));
  }

  static TavAttributeStruct Definition(const GenTavChart::Attribute& a)
  {
    TavAttributeStruct d;
    d.NameIndex = a.nameIndex;
    d.Flags = a.flags;
    // The size is cut to one byte, so a value of 256 bytes or more would be given a wrong size.
    d.ValueSize = byte(a.value.size());
    d.ProcessingFlags = a.processingFlags;
    return d;
  }

  // The attribute of the value bytes, and how many bytes it took from the stream.
  TavAttributePtr Decode(const GenTavChart::Attribute& a, qint64* consumed = nullptr, const QByteArray& after = {})
  {
    // The bytes in `after` follow the value directly, so a decoder that reads too far shows up in
    // `consumed`.
    m_bytes = Q(a.value) + after;
    // The stream ends with this call, so whatever an attribute resolves later has to come from
    // what it read here and from its dictionaries.
    QDataStream stream(m_bytes);
    stream.setByteOrder(QDataStream::BigEndian);  // values are little-endian whatever the stream says
    const TavAttributePtr attribute = TavAttributeFactory::Create(Definition(a), stream, m_dictionary, m_enc);
    // The stream starts at 0, so its position is the count of bytes taken.
    if (consumed) *consumed = stream.device()->pos();
    return attribute;
  }

  // The first sample with exactly these flags, bit 15 included.
  static GenTavChart::Attribute Sample(UInt16 flags)
  {
    for (const auto& a : GenTavChart::SampleAttributes())
      if (a.flags == flags) return a;
    // ADD_FAILURE does not stop the test: it goes on with an empty attribute, and later
    // expectations may fail as a result.
    ADD_FAILURE() << "no sample attribute of flags " << flags;
    return {};
  }

  static QList<int> Ints(const QVariant& v)
  {
    QList<int> list;
    for (const QVariant& e : v.toList()) list.append(e.toInt());
    return list;
  }

  // Held by their concrete type so that tests can read `lookups`, which the interface does not
  // have.
  QSharedPointer<CountingDictionary> m_dictionary;
  QSharedPointer<CountingDictionary> m_enc;
  QByteArray m_bytes;
};

TEST_F(AttributeTest, ValueKindsDecodeLittleEndianAndTakeTheirWidth)
{
  struct Case {
    UInt16 flags;
    qint64 width;
    QVariant expected;
  } cases[] = {
      {0x0002, 4, QVariant(-42)},
      {0x0003, 8, QVariant(qlonglong(1) << 40)},
      {0x0004, 4, QVariant(2.5f)},
      {0x0005, 8, QVariant(-0.125)},
      {0x1502, 4, QVariantList{1, 2, 3, 4}},
      {0x1503, 8, QVariantList{1, 2, 3, 4, 5, 6, 7, 8}},
      {0x1602, 4, QVariantList{1, 0, 2, 0, 3, 0, 4, 0}},
      {0x1603, 8, QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}},
  };
  for (const Case& c : cases) {
    qint64 consumed = 0;
    // Four more bytes follow each value: a 4-byte kind read as 8 would give 8 here, not 4.
    const TavAttributePtr a = Decode(Sample(c.flags), &consumed, "next");
    EXPECT_EQ(consumed, c.width) << c.flags;
    EXPECT_EQ(a->value(), c.expected) << c.flags;
    EXPECT_FALSE(a->isEnc());
    // Works for this table because its four list kinds have the highest flags, from 0x1502 up.
    EXPECT_EQ(a->isList(), c.flags >= 0x1502) << c.flags;
  }
}

TEST_F(AttributeTest, FlagBit15MakesAnEncAttribute)
{
  // The two differ in bit 15 alone: 0x8002 is 0x0002 with 0x8000 added. Name index and value bytes
  // are the same.
  const TavAttributePtr own = Decode({87, 0x0002, 0, GenTavChart::LE(5, 4)});
  const TavAttributePtr enc = Decode({87, 0x8002, 0, GenTavChart::LE(5, 4)});
  EXPECT_FALSE(own->isEnc());
  EXPECT_TRUE(enc->isEnc());
  EXPECT_EQ(enc->toInt(), 5);
  // The acronym is the name index itself: 87 is DRVAL1.
  EXPECT_EQ(enc->attributeAcronym(), TavEncAttributeAcronym_DRVAL1);
  ExpectThrow<TavNotImplementedException>([&] { own->attributeAcronym(); }, "Attribute acronym not valid");
  std::vector<byte> bytes;
  ExpectThrow<TavNotImplementedException>([&] { own->toBytes(bytes); }, "Not implemented yet!");
}

TEST_F(AttributeTest, UnknownValueTypesAreRefused)
{
  // Eight bytes are enough for the widest kind, so the refusal comes from the type and not from
  // missing data. 0x8006 shows that bit 15 does not make an unknown type valid.
  for (UInt16 flags : {0x0000, 0x0006, 0x000F, 0x8006})
    ExpectThrow<TavException>([&] { Decode({3, flags, 0, GenTavChart::LE(0, 8)}); }, "Unrecognized attribute value type");
}

TEST_F(AttributeTest, TextIsLookedUpOnlyWhenAskedAndNameAndValueBothResolve)
{
  const TavAttributePtr a = Decode(Sample(0x0D01));
  EXPECT_EQ(m_dictionary->lookups, 0);
  // A text of the engine's own attribute answers no to a code without being looked up, as the
  // unchanged count after it shows.
  EXPECT_FALSE(a->includes(0));
  EXPECT_EQ(m_dictionary->lookups, 0);
  EXPECT_TRUE(a->isName());
  EXPECT_TRUE(a->popup());
  EXPECT_EQ(a->name(), "name");
  EXPECT_EQ(a->value().toString(), "Harbour master");
  EXPECT_EQ(a->toString(), "Harbour master");
  EXPECT_EQ(a->name(), "name");
  EXPECT_EQ(m_dictionary->lookups, 2);  // each looked up once

  // the value first, then the name: the dictionary stays for the name
  const TavAttributePtr b = Decode(Sample(0x0D01));
  EXPECT_EQ(b->toString(), "Harbour master");
  EXPECT_EQ(b->name(), "name");
}

TEST_F(AttributeTest, NamesResolveWhateverTheValueType)
{
  // A 4-byte kind leaves the other four bytes unread, and the name does not depend on them. Index
  // 13 is "name" in the ordinary dictionary, while 113 with bit 15 is found in the enc one.
  for (UInt16 flags : {0x0002, 0x0005, 0x1602}) EXPECT_EQ(Decode({13, flags, 0, GenTavChart::LE(0, 8)})->name(), "name");
  EXPECT_EQ(Decode({113, 0x8002, 0, GenTavChart::LE(0, 4)})->name(), "NATSUR");
}

TEST_F(AttributeTest, ValuesCutShortReadZeroAndNothingPastTheStream)
{
  struct Case {
    UInt16 flags;
    QVariant expected;
  } cases[] = {{0x0002, QVariant(0)}, {0x0005, QVariant(0.0)}, {0x1502, QVariantList{0, 0, 0, 0}},
               {0x1603, QVariantList(16, 0)}};
  for (const Case& c : cases) {
    qint64 consumed = 0;
    // The two bytes present are used up but do not count: the integer reads 0, not 0x0201 = 513,
    // and the byte list holds four zeros, not 1, 2, 0, 0.
    EXPECT_EQ(Decode({3, c.flags, 0, "\x01\x02"}, &consumed)->value(), c.expected) << c.flags;
    EXPECT_EQ(consumed, 2);
  }
  // A 4-byte real with no bytes at all reads as NaN, unlike the kinds above, which read zero.
  EXPECT_TRUE(Decode({3, 0x0004, 0, ""})->isNaN());
}

TEST_F(AttributeTest, DepthsAndHeights)
{
  // A depth counts ten-thousandths: the real 2.5 becomes 25000. A text gives an invalid depth
  // instead of throwing.
  EXPECT_EQ(Decode(Sample(0x0604))->toTavDepth().value(), 25000);
  EXPECT_EQ(Decode(Sample(0x0602))->toTavDepth().value(), 25000);
  EXPECT_TRUE(Decode(Sample(0x0D01))->toTavDepth().IsInvalid());
  EXPECT_EQ(Decode({87, 0x8004, 0, GenTavChart::Single(2.5f)})->toTavDepth().value(), 25000);
  // An integer height is taken over unscaled, while a real one is invalid even when its number is
  // sound.
  EXPECT_EQ(Decode({3, 0x0702, 0, GenTavChart::LE(1234, 4)})->toTavHeight().value(), 1234);
  EXPECT_TRUE(Decode({3, 0x0704, 0, GenTavChart::Single(1.0f)})->toTavHeight().IsInvalid());
}

// 0x80000000 is the lowest Int32 and stands for "no value" in three of the integer kinds below. In
// a plain integer, the last row, the same bits are an ordinary number.
TEST_F(AttributeTest, IsNaN)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    GenTavChart::Attribute attribute;
    bool nan;
  } cases[] = {
      {{3, 0x0004, 0, GenTavChart::Single(nan)}, true},
      {{3, 0x0004, 0, GenTavChart::Single(0.0f)}, false},
      {{3, 0x0005, 0, GenTavChart::Double(std::nan(""))}, true},
      {{3, 0x0602, 0, GenTavChart::LE(0x80000000u, 4)}, true},
      {{3, 0x0F02, 0, GenTavChart::LE(0x80000000u, 4)}, true},
      {{3, 0x0702, 0, GenTavChart::LE(0x80000000u, 4)}, true},
      {{3, 0x1802, 0, GenTavChart::LE(0x80000000u, 4)}, false},  // hazard depths are not tested
      {{3, 0x0002, 0, GenTavChart::LE(0x80000000u, 4)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.attribute)->isNaN(), c.nan) << c.attribute.flags;
}

TEST_F(AttributeTest, ColourCodesGiveBytesAndIncludes)
{
  const TavAttributePtr colour = Decode({75, 0x8000 | 0x1502, 0, GenTavChart::Bytes("\x01\x03\x00\x00", 4)});
  std::vector<byte> bytes;
  colour->toBytes(bytes);
  // The zeros that fill up the list are handed over with the codes.
  EXPECT_EQ(bytes, (std::vector<byte>{1, 3, 0, 0}));
  EXPECT_TRUE(colour->includes(3));
  EXPECT_FALSE(colour->includes(2));
  // 0x103 is 259. Its low byte, 3, is the colour code that toBytes and includes both answer with.
  const TavAttributePtr single = Decode({75, 0x8002, 0, GenTavChart::LE(0x103, 4)});
  // Emptied so that the next comparison sees just what this call writes, whether toBytes appends
  // or replaces.
  bytes.clear();
  single->toBytes(bytes);
  EXPECT_EQ(bytes, (std::vector<byte>{3}));
  EXPECT_TRUE(single->includes(3));
  // A list under name index 113 is no colour: toBytes neither throws nor touches the vector, and
  // the 9 proves it.
  std::vector<byte> untouched{9};
  Decode({113, 0x8000 | 0x1502, 0, GenTavChart::Bytes("\x01\x03\x00\x00", 4)})->toBytes(untouched);
  EXPECT_EQ(untouched, (std::vector<byte>{9}));
}

TEST_F(AttributeTest, EncCodesFormTheDecodedSet)
{
  const TavAttributePtr list = Decode({113, 0x8000 | 0x1502, 0, GenTavChart::Bytes("\x01\x03\x00\x00", 4)});
  EXPECT_TRUE(list->contains(3));
  EXPECT_FALSE(list->contains(2));
  // The two filling zeros become one code 0 in the set, so 0 is present though no code was meant
  // by it.
  EXPECT_EQ(list->toIntQSet(), (QSet<int>{0, 1, 3}));

  const TavAttributePtr text = Decode({56, 0x8001, 0, GenTavChart::LE(4, 4)});  // CATREA "1,3"
  EXPECT_EQ(m_dictionary->lookups, 0);
  EXPECT_TRUE(text->contains(1));
  EXPECT_TRUE(text->includes(3));
  EXPECT_EQ(text->toIntQSet(), (QSet<int>{1, 3}));
  EXPECT_TRUE(text->isQSet());
  // Parses the text passed in, not the attribute's own. Pieces that are no number, "x" and the
  // empty one, are skipped, and 12 is read as one code.
  EXPECT_EQ(text->toQSet("1,3,x,,12"), (QSet<int>{1, 3, 12}));
  // One lookup serves contains, includes and toIntQSet together: the text is kept after the first.
  EXPECT_EQ(m_dictionary->lookups, 1);

  // The same text under name index 113 is not a set, and toQSet then gives nothing even for a
  // well-formed argument.
  const TavAttributePtr other = Decode({113, 0x8001, 0, GenTavChart::LE(4, 4)});
  EXPECT_FALSE(other->isQSet());
  EXPECT_TRUE(other->toQSet("1,3").isEmpty());
  // Without bit 15 the list's bytes are not taken as codes, though 1 is among them.
  EXPECT_FALSE(Decode({3, 0x1502, 0, GenTavChart::Bytes("\x01\x03\x00\x00", 4)})->toIntQSet().contains(1));
}

// The mask the procedures read many codes from: bit n for each code n the attribute holds below
// 64, as contains() and an integer value answer.
TEST_F(AttributeTest, EncCodesBelow64AsContainsAnswers)
{
  const struct {
    GenTavChart::Attribute attribute;
    // Codes 0, 1 and 3 give 1 + 2 + 8 = 0xB; the text has no 0, so it gives 2 + 8 = 0xA. Code 70
    // would need a bit that 64 bits do not have, and is left out.
    UInt64 mask;
  } cases[] = {
      {{113, 0x8000 | 0x1502, 0, GenTavChart::Bytes("\x01\x03\x00\x00", 4)}, 0xB},  // a list: 1, 3, 0 and 0
      {{131, 0x8001, 0, GenTavChart::LE(4, 4)}, 0xA},                                 // the text "1,3"
      {{131, 0x8002, 0, GenTavChart::LE(27, 4)}, UInt64(1) << 27},                    // one integer
      {{131, 0x8002, 0, GenTavChart::LE(70, 4)}, 0},                                  // above the mask
      {{131, 0x8004, 0, GenTavChart::Single(7.0f)}, 0},                               // a real holds no code
  };
  for (const auto& c : cases) {
    // codesBelow64 is called on the enc class, so the cast must succeed first; the ASSERT ends the
    // test before a null pointer is used.
    const QSharedPointer<TavEncAttribute> a = Decode(c.attribute).dynamicCast<TavEncAttribute>();
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->codesBelow64(), c.mask) << c.attribute.flags;
  }
}

TEST_F(AttributeTest, EnumerationTexts)
{
  // The inner list is indexed by code and holds dictionary indexes: code 1 leads to entry 8,
  // "sand", and code 3 to entry 10, "rock". 0xFFFFFFFF marks codes 0 and 2 as having no text.
  GenTavChart::Enumeration natsur{11, 14, {0xFFFFFFFF, 8, 0xFFFFFFFF, 10}, {}, {}};
  const TavBlockPtr block(new TavBlock(Q(GenTavChart::EnumerationsPayload({{113, natsur}}, 114)),
                                       TavBlockId_EncAttributeEnums, TavBlockFlags_None, 0));
  const TavEnumCollectionPtr enums(new TavEnumCollection(block, m_dictionary));
  struct Case {
    GenTavChart::Attribute attribute;
    const char* text;
  } cases[] = {
      {{113, 0x8000 | 0x1502, 0, GenTavChart::Bytes("\x01\x03\x00\x00", 4)}, "sand,rock"},  // 0 has no text
      {{113, 0x8001, 0, GenTavChart::LE(4, 4)}, "sand,rock"},                  // the text "1,3"
      {{113, 0x8002, 0, GenTavChart::LE(3, 4)}, "rock"},
      {{113, 0x8002, 0, GenTavChart::LE(2, 4)}, "2"},                          // no text: the plain value
      {{113, 0x8002, 0, GenTavChart::LE(9, 4)}, "9"},                          // out of range
      {{75, 0x8002, 0, GenTavChart::LE(3, 4)}, "3"},                           // no enumeration
      {{3, 0x0002, 0, GenTavChart::LE(3, 4)}, "3"},                            // engine's own attribute
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.attribute)->toString(enums), c.text) << c.attribute.nameIndex;
  // With no collection at all, code 3 falls back to its number, where the same attribute gave
  // "rock" above.
  EXPECT_EQ(Decode(cases[2].attribute)->toString(TavEnumCollectionPtr()), "3");
}

TEST_F(AttributeTest, EncNameInAnotherDictionary)
{
  const TavAttributePtr a = Decode({75, 0x8002, 0, GenTavChart::LE(1, 4)});
  EXPECT_EQ(a->name(TavDictionaryPtr()), QString());  // not resolved by a null dictionary
  // Eighty entries, so that index 75 lies within it.
  const TavDictionaryPtr other(new CountingDictionary(QStringList(80, "x")));
  // The name from a passed dictionary is not kept: the next call still finds COLOUR in the
  // attribute's own. Once that is resolved, even a null dictionary returns it.
  EXPECT_EQ(a->name(other), "x");
  EXPECT_EQ(a->name(), "COLOUR");
  EXPECT_EQ(a->name(TavDictionaryPtr()), "COLOUR");
}

TEST(AttributeListTest, EntriesAndRanges)
{
  QByteArray bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  // Each list reads from a stream of its own, so all three start at the first byte.
  QDataStream s1(bytes), s2(bytes), s3(bytes);
  const ByteList32 b(s1);
  const NibbleList32 n(s2);
  const NibbleList64 m(s3);
  EXPECT_EQ(b.at(3), 4);
  // The low half of a byte comes first: byte 3 is 0x04, so entry 6 is 4 and entry 7 is 0.
  EXPECT_EQ(n.at(7), 0);
  EXPECT_EQ(n.at(6), 4);
  EXPECT_EQ(m.at(14), 8);
  EXPECT_TRUE(m.contains(7));
  // A ByteList32 takes four bytes, so the 5 in the fifth is not part of it.
  EXPECT_FALSE(b.contains(5));
  // The bounds tested are the one before the first entry and the one just past the last: 4 bytes,
  // 8 half-bytes, 16 half-bytes.
  for (int index : {-1, 4}) ExpectThrow<TavException>([&] { b.at(index); }, "Index out of range");
  for (int index : {-1, 8}) ExpectThrow<TavException>([&] { n.at(index); }, "Index out of range");
  for (int index : {-1, 16}) ExpectThrow<TavException>([&] { m.at(index); }, "Index out of range");
}

// The attribute codes of the IHO S-57 Edition 3.1 object catalogue, Appendix A, in code order.
TEST(EncAttributeAcronymTest, CatalogueCodes)
{
// Turns each row of the included table into an enumerator, its expected code and its name:
// C(DRVAL1, 87) becomes {TavEncAttributeAcronym_DRVAL1, 87, "DRVAL1"}. A name the enumeration
// lacks stops the build.
#define C(name, code) {TavEncAttributeAcronym_##name, code, #name}
  struct Row {
    int value, code;
    const char* name;
  } rows[] = {
#include "s57_attribute_codes.inc"
  };
#undef C
  for (const Row& r : rows) EXPECT_EQ(r.value, r.code) << r.name;
  // Guards the loop above, which would pass just as well over a table that had lost rows.
  EXPECT_EQ(sizeof(rows) / sizeof(rows[0]), 200u);
  EXPECT_EQ(TavEncAttributeAcronym_catach, 17000);
  // This value and the next lie above 32767, beyond a signed 16-bit number.
  EXPECT_EQ(TavEncAttributeAcronym_t_ypos, 65010);
  EXPECT_EQ(TavEncAttributeAcronym_UNKNOWN, 65535);
}

}  // namespace
