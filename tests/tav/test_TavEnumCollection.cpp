// Enumeration collections from the test-chart writer's enumeration blocks, well formed and not.
// Compiled alone: its helper Texts has the name of another file's of the folder.
#include "TavEnumCollection.h"
#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;
using TavTest::Q;

namespace {

class Texts : public TavDictionaryInterface {
 public:
  QString Lookup(Int32 index) override { return index >= 0 ? QString("text %1").arg(index) : QString(); }
  Int32 Count() override { return 1000; }
  DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
  QString GetText(Int32 index) override { return Lookup(index); }
  QString GetText(UInt32 index) override { return Lookup(Int32(index)); }
  QByteArray GetBytes(Int32) override { return {}; }
  QByteArray GetBytes(UInt32) override { return {}; }
};

TavEnumCollection Collection(const GenTavChart::Bytes& payload)
{
  const TavBlockPtr block(new TavBlock(Q(payload), TavBlockId_EncAttributeEnums, TavBlockFlags_None, 0));
  return TavEnumCollection(block, TavDictionaryPtr(new Texts));
}

TEST(EnumCollectionTest, PositionsAreAttributeCodes)
{
  GenTavChart::Enumeration colour{1, 2, {0xFFFFFFFF, 10, 11}, {}, {}};
  GenTavChart::Enumeration natsur{3, 4, {20}, {}, {}};
  const TavEnumCollection c = Collection(GenTavChart::EnumerationsPayload({{75, colour}, {113, natsur}}, 114));
  EXPECT_EQ(c.Count(), 2);
  EXPECT_TRUE(c.EnumExists(75));
  EXPECT_FALSE(c.EnumExists(74));
  const TavEnum e = c.GetEnum(75);
  EXPECT_EQ(e.Count(), 3);
  EXPECT_EQ(e.GetText(0), QString());
  EXPECT_EQ(e.GetText(2), "text 11");
  EXPECT_EQ(e.GetText(3), QString());
  EXPECT_EQ(e.NameDictionaryIndex(), 1u);
  EXPECT_EQ(c.GetEnum(113).GetText(0), "text 20");
}

TEST(EnumCollectionTest, EmptyAndNegativeCounts)
{
  EXPECT_EQ(Collection(GenTavChart::EnumerationsPayload({}, 5)).Count(), 0);
  GenTavChart::Enumeration negative{1, 2, {}, -3, {}};
  const TavEnumCollection c = Collection(GenTavChart::EnumerationsPayload({{2, negative}}, 5));
  EXPECT_TRUE(c.EnumExists(2));
  EXPECT_EQ(c.GetEnum(2).Count(), 0);
}

TEST(EnumCollectionTest, CodesPastThePayloadEndTheCollection)
{
  GenTavChart::Enumeration good{1, 2, {7}, {}, {}};
  GenTavChart::Enumeration huge{1, 2, {7}, 0x40000000, {}};
  GenTavChart::Enumeration outside{1, 2, {7}, {}, 100000};
  GenTavChart::Enumeration before{1, 2, {7}, {}, -4};
  for (const auto& bad : {huge, outside, before}) {
    const TavEnumCollection c = Collection(GenTavChart::EnumerationsPayload({{1, good}, {3, bad}, {4, good}}, 5));
    EXPECT_TRUE(c.EnumExists(1));
    EXPECT_FALSE(c.EnumExists(3));
    EXPECT_FALSE(c.EnumExists(4));
  }
}

TEST(EnumCollectionTest, HeadersThatCannotBeRead)
{
  ExpectThrow<TavException>([] { Collection("\x0c\x00"); }, "Error reading TavEnumCollectionHeader");
  // more positions than the payload holds headers for
  GenTavChart::Bytes cut = GenTavChart::EnumerationsPayload({}, 3);
  cut.replace(8, 4, GenTavChart::LE(1000000, 4));
  ExpectThrow<TavException>([&] { Collection(cut); }, "Error reading TavEnumHeaderStruct");
  // a header size of 0 cannot advance: nothing is read, however many positions there are
  GenTavChart::Bytes zero = GenTavChart::EnumerationsPayload({}, 3);
  zero.replace(4, 8, GenTavChart::LE(0, 4) + GenTavChart::LE(0x7FFFFFFF, 4));
  EXPECT_EQ(Collection(zero).Count(), 0);
}

}  // namespace
