// The lake list of hot-spot cards: a list line and its limits, one card and both, the pairing of
// directories with lines repaired by their grid origins, links and odd entries skipped, the
// prefix lookup, and a failed load that reports no records.
#include <unistd.h>

#include "fish_fixture.h"
#include "t_chart_fish_seam.h"
#include "u_vusk.h"

using namespace fish_test;
using lake_package::Lake;

namespace {

// The tests write small cards to disk, load the list from one slot or both and read it back
// through the record calls. A lake's list name and its directory name are chosen independently,
// and the origin easting is what ties the two together. Loaded records are flattened to one string
// each, so order, name, card and directory are checked in a single comparison. The list is shared
// state, so an expectation refers to the latest load attempt, even a failed one.
Lake Named(const std::string& name, const std::string& dir, double easting)
{
  Lake lake;
  lake.name = name, lake.dir = dir, lake.originEasting = easting;
  lake.cells = {{0, 0, lake_package::Record(5)}};
  return lake;
}

// The loop stays below the record count because the accessors return null past it, and a string
// must not be built from null.
std::vector<std::string> Names()
{
  std::vector<std::string> out;
  for (U32 i = 0; i < U_VUSK_u32NumberOfRecords(); i++)
    out.push_back(std::string(U_VUSK_pGetLakeName(i)) + "@" + U_VUSK_pGetPath(i) + "/" + U_VUSK_pGetLakeDirectory(i));
  return out;
}

}  // namespace

TEST(LakeListLine, ParsesNameAndCornersWithinItsLimits)
{
  QWLakeListItem item;
  ASSERT_TRUE(U_VUSK_bParseLakeLine("Birch Lake [North]|-93.1|45.2|-93.0|45.2|-93.0|45.3|-93.1|45.3", &item));
  // Square brackets in a name are turned into dashes.
  EXPECT_STREQ(item.cLakeName, "Birch Lake -North-");
  EXPECT_DOUBLE_EQ(item.dLon1, -93.1);
  EXPECT_DOUBLE_EQ(item.dLat1, 45.2);
  EXPECT_DOUBLE_EQ(item.dLat4, 45.3);
  ASSERT_TRUE(U_VUSK_bParseLakeLine("Pike | -93.1 | 45.2 | -93.0 | 45.2 | -93.0 | 45.3 | -93.1 | 45.3", &item));
  // Blanks before the numbers are skipped, but the one before the first bar stays part of the
  // name.
  EXPECT_STREQ(item.cLakeName, "Pike ");
  const std::string longName(300, 'L');
  ASSERT_TRUE(U_VUSK_bParseLakeLine((longName + "|1|2|3|4|5|6|7|8").c_str(), &item));
  // 127 characters and the terminator make 128 bytes.
  EXPECT_EQ(strlen(item.cLakeName), 127u) << "a longer name is cut";
  const std::string brackets = std::string(45, '[') + "|1|2|3|4|5|6|7|8";
  ASSERT_TRUE(U_VUSK_bParseLakeLine(brackets.c_str(), &item));
  // Replacement stops after 40 brackets, so the last five of the 45 are kept.
  EXPECT_EQ(std::string(item.cLakeName), std::string(40, '-') + std::string(5, '['));
  // In turn: an empty line, no fields at all, an empty name, seven numbers instead of eight, and a
  // corner that is not a number.
  for (const char* bad : {"", "No numbers", "|1|2|3|4|5|6|7|8", "Short|1|2|3|4|5|6|7", "Text|a|2|3|4|5|6|7|8"})
    EXPECT_FALSE(U_VUSK_bParseLakeLine(bad, &item)) << bad;
}

TEST_F(FishTest, LakeListOfOneCardPairsDirectoriesByGridOrigin)
{
  // Sorted by name Alder, Birch, Cedar; their directories sort c, a, b.
  lake_package::WriteCard(Card(0), {Named("Alder", "c_alder", 470000), Named("Birch Lake", "a_birch", 480000),
                                    Named("Cedar", "b_cedar", 490000)});
  // A link, a file, an overlong name and a directory of no lake sort among them.
  symlink((Card(0) + "/lakes/a_birch").c_str(), (Card(0) + "/lakes/a_link").c_str());
  // These entries sort between a_birch and b_cedar, so taking one for a lake would shift the
  // directories after it.
  lake_package::WriteFile(Card(0) + "/lakes/a_file", std::string("x"));
  mkdir((Card(0) + "/lakes/a_name_longer_than_nineteen").c_str(), 0777);
  EXPECT_TRUE(U_VUSK_bIsQuarrowCard(0));
  EXPECT_FALSE(U_VUSK_bIsQuarrowCard(1));
  EXPECT_FALSE(U_VUSK_bIsQuarrowCard(2));
  ASSERT_TRUE(U_VUSK_bLoadLakeList(MMC0));
  // Matching by position alone would give Alder the directory a_birch. The easting of 470000 leads
  // it to c_alder instead.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alder@/mnt/mmc0/lakes/c_alder", "Birch Lake@/mnt/mmc0/lakes/a_birch",
                                               "Cedar@/mnt/mmc0/lakes/b_cedar"}));
  EXPECT_TRUE(U_VUSK_bIsRecordValid(2));
  EXPECT_FALSE(U_VUSK_bIsRecordValid(3));
  EXPECT_EQ(U_VUSK_pGetLakeName(3), nullptr);
  EXPECT_EQ(U_VUSK_s32ExistingLakeIndex("Birch", -1), 1);
  // The second argument rules out record 1, the one match, so nothing is left to find.
  EXPECT_EQ(U_VUSK_s32ExistingLakeIndex("Birch", 1), -1);
  EXPECT_EQ(U_VUSK_s32ExistingLakeIndex("Alder", -1), 0);
  EXPECT_EQ(U_VUSK_s32ExistingLakeIndex("Aspen", -1), -1) << "Birch Lake compares greater";

  // A list line over 255 characters is skipped; a failed load reports no records.
  lake_package::WriteFile(Card(1) + "/x", std::string());
  // mkdir creates one level, so the card's own directory has to exist first.
  mkdir((Card(1) + "/lakes").c_str(), 0777);
  lake_package::WriteFile(Card(1) + "/lakes/lakelist.txt",
                          std::string(300, 'A') + "|1|2|3|4|5|6|7|8\nB|1|2|3|4|5|6|7|8\n");
  ASSERT_TRUE(U_VUSK_bLoadLakeList(MMC1));
  // The short line B still counts, so an overlong line does not end the reading. No lake directory
  // is needed for this count.
  EXPECT_EQ(U_VUSK_u32NumberOfRecords(), 1u);
  test_support::RemoveTree(Card(1) + "/lakes");
  EXPECT_FALSE(U_VUSK_bLoadLakeList(MMC1));
  EXPECT_EQ(U_VUSK_u32NumberOfRecords(), 0u);
  EXPECT_EQ(U_VUSK_pGetPath(0), nullptr);
}

TEST_F(FishTest, LakeListOfBothCardsListsALakeOnBothOnce)
{
  lake_package::WriteCard(Card(0), {Named("Alder", "alder", 470000), Named("Cedar", "cedar", 490000)});
  lake_package::WriteCard(Card(1), {Named("Birch Lake", "birch", 480000), Named("Cedar", "cedar1", 490000),
                                    Named("Dogwood", "dogwood", 500000)});
  ASSERT_TRUE(U_VUSK_bLoadLakeList(BOTH));
  // Card 0's lakes come first and card 1's follow, with no sorting across the two. Cedar keeps its
  // card 0 directory although card 1 names its own differently.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alder@/mnt/mmc0/lakes/alder", "Cedar@/mnt/mmc0/lakes/cedar",
                                               "Birch Lake@/mnt/mmc1/lakes/birch", "Dogwood@/mnt/mmc1/lakes/dogwood"}));
  test_support::RemoveTree(Card(1) + "/lakes");
  // One unreadable card fails the whole load, even though card 0 is still intact.
  EXPECT_FALSE(U_VUSK_bLoadLakeList(BOTH));
  EXPECT_EQ(U_VUSK_u32NumberOfRecords(), 0u);
  // An index from the lookup can thus lie past the record count; test the load's result or the
  // record's validity before using it.
  EXPECT_EQ(U_VUSK_s32ExistingLakeIndex("Cedar", -1), 1) << "the lookup reads the records a failed load left";
}

TEST_F(FishTest, TheChartAndTheNavigationTaskReachTheListThroughTheInstalledCalls)
{
  lake_package::WriteCard(Card(1), {Named("Alder", "alder", 470000), Named("Birch Lake", "birch", 480000)});
  EXPECT_FALSE(T_CHART_FISH_bIsQuarrowCard(0));
  EXPECT_TRUE(T_CHART_FISH_bIsQuarrowCard(1));
  // The chart side has its own slot names, yet the load fills the same kind of list that the calls
  // below read.
  ASSERT_TRUE(T_CHART_FISH_bLoadLakeList(VUSK_MMC1));
  EXPECT_EQ(T_CHART_FISH_u32NumberOfRecords(), 2u);
  EXPECT_TRUE(T_CHART_FISH_bIsRecordValid(1));
  EXPECT_STREQ(T_CHART_FISH_pGetLakeName(1), "Birch Lake");
  EXPECT_EQ(T_CHART_FISH_s32ExistingLakeIndex("Birch Lake", -1), 1);
  EXPECT_FALSE(T_CHART_FISH_bLoadLakeList(VUSK_MMC0)) << "no card in slot 0";
  EXPECT_EQ(T_CHART_FISH_u32NumberOfRecords(), 0u);
}
