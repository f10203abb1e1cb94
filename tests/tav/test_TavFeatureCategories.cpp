// Category blocks: bits by position, the fixed categories' masks, and damaged blocks.
#include <QBuffer>

#include "TavException.h"
#include "TavBlock.h"
#include "TavFeatureCategories.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "tav_feature_fixture.h"

using namespace TavLib;
using TavTest::ExpectThrow;

namespace {

// Writes a list of category names out as a chart file, opens it and hands back the category object
// read from it, so the tests go through the real read path and not a hand-filled object. Position
// in the list decides the bit: the name at position n answers to 1 << n while n is below 32.
class CategoriesTest : public TavTest::ChartFixture {
 protected:
  // The category object of the chart's block 0x205 (or 0x206) listing these names.
  QSharedPointer<TavFeatureCategories> Read(const QStringList& names, TavBlockId type = TavBlockId_FeatureCategories,
                                            const GenTavChart::Bytes& tail = {})
  {
    GenTavChart::Dictionary texts;
    std::vector<uint32_t> indexes;
    for (const QString& name : names) {
      // Each name gets a dictionary entry of its own, even a repeated one, so index n in the block
      // is also position n in the list.
      indexes.push_back(uint32_t(texts.entries.size()));
      texts.entries.push_back(name.toStdString());
    }
    GenTavChart::Chart chart;
    GenTavChart::Block dictionary, block;
    dictionary.id = 3;
    dictionary.payload = GenTavChart::DictionaryPayload(texts);
    block.id = UInt16(type);
    block.payload = GenTavChart::CategoriesPayload(indexes) + tail;
    chart.blocks = {dictionary, block};
    // The previous file is replaced here, so a test that asks m_file something must do so before
    // its next Read.
    m_file = TavFile::Create(TavFileSourceFile::Create(Write(chart)));
    return type == TavBlockId_FeatureCategories ? m_file->GetFeatureCategories() : m_file->GetFindNearestCategories();
  }
  TavFilePtr m_file;
};

TEST_F(CategoriesTest, NamesGetTheirBitsAndFixedCategoriesMapByName)
{
  const auto c = Read({"Ports", "Rocks", "Wrecks", "rocks"});
  ASSERT_EQ(c->Count(), 4);
  EXPECT_EQ(c->at(1), "Rocks");
  EXPECT_EQ(c->mask("Ports"), 1u);
  EXPECT_EQ(c->mask("Wrecks"), 4u);
  EXPECT_EQ(c->mask("rocks"), 8u);
  EXPECT_EQ(c->mask("Roads"), 0u);
  // Rocks is at position 1 and Wrecks at 2, giving 2 | 4 = 6. The lower-case "rocks" would add 8,
  // so names match by case.
  EXPECT_EQ(c->maskByCategories(TavQuilbaFeatureCategories(TavQuilbaFeatureCategories_Rocks |
                                                           TavQuilbaFeatureCategories_Wrecks)),
            6u);
  EXPECT_EQ(c->maskByCategories(TavQuilbaFeatureCategories_Roads), 0u);
  // 0x10000 matches none of the listed names and adds nothing to the bit of Ports.
  EXPECT_EQ(c->maskByCategories(TavQuilbaFeatureCategories(TavQuilbaFeatureCategories_Ports | 0x10000)), 1u);
  EXPECT_EQ(m_file->GetFeatureCategoryMaskByCategories(TavQuilbaFeatureCategories_Wrecks), 4u);
}

TEST_F(CategoriesTest, NamesPastThe32ndGetNoBitAndARepeatedNameKeepsItsLastBit)
{
  QStringList names;
  for (int i = 0; i < 40; ++i) names.append(QString("c%1").arg(i));
  // Positions 2 and 5 share a name: its bit is 1 << 5 = 0x20, not the earlier 0x04.
  names[2] = names[5] = "Navaids";
  const auto c = Read(names);
  EXPECT_EQ(c->Count(), 40);
  EXPECT_EQ(TavFeatureCategories::mask(31), 0x80000000u);
  // Shifting a 32-bit value by 32 is undefined in C++, so this position needs an answer of its
  // own.
  EXPECT_EQ(TavFeatureCategories::mask(32), 0u);
  EXPECT_EQ(c->mask("c31"), 0x80000000u);
  EXPECT_EQ(c->mask("c32"), 0u);
  EXPECT_EQ(c->mask("Navaids"), 0x20u);
  EXPECT_EQ(c->maskByCategories(TavQuilbaFeatureCategories_Navaids), 0x20u);
}

TEST_F(CategoriesTest, EmptyAndDamagedBlocks)
{
  const auto empty = Read({});
  EXPECT_EQ(empty->Count(), 0);
  EXPECT_EQ(empty->maskByCategories(TavQuilbaFeatureCategories(0xFFFF)), 0u);
  // The tail is too short to form another index.
  const auto partial = Read({"Ports"}, TavBlockId_FindNearestCategories, "\x01\x00");
  EXPECT_EQ(partial->Count(), 1) << "a partial value at the end is ignored";
  EXPECT_FALSE(partial->CheckBlockId(TavBlockId_FeatureCategories));
  EXPECT_TRUE(partial->CheckBlockId(TavBlockId_FindNearestCategories));
}

TEST_F(CategoriesTest, ABlockOfTheOtherTypeIsRefusedAndASecondBlockIgnored)
{
  const auto nearest = Read({"Ports"}, TavBlockId_FindNearestCategories);
  GenTavChart::Chart chart;
  GenTavChart::Block block;
  block.id = 517;
  block.payload = GenTavChart::CategoriesPayload({0, 0});
  chart.blocks = {block};
  const QString path = Write(chart, "other.tav");
  const auto source = TavFileSourceFile::Create(path);
  // Taken straight from the source, the block can be handed to an object of either type.
  const TavBlockPtr other = source->GetBlock(chart.chainHeads[2], TavBlockId_FeatureCategories);
  ASSERT_FALSE(other.isNull());
  ExpectThrow<TavException>([&] { nearest->ProcessBlock(other, 0, {}); }, "Incorrect category block");
  const auto display = Read({"Ports", "Rocks"});
  // This object was already filled from its own block; adding the two indexes of this one would
  // make the count 4.
  EXPECT_TRUE(display->ProcessBlock(other, 0, {}));
  EXPECT_EQ(display->Count(), 2) << "the second block is ignored";
}

}  // namespace
