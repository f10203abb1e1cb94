// Label placement: the name table's priorities, replacement and shield spacing, its capacity
// and name length; the near-label filter's distances and its 2048 remembered labels.
#include <string>

#include "TvmConvert.h"
#include "TvmLabels.h"
#include "cl_fixture.h"

using namespace cl_test;

namespace {

// Tests the two tables that keep labels from crowding the picture. Names and shields are offered
// with a kind, a priority and a pixel box, and the table's entries show which of two rivals
// stayed. Depth labels go through FilterNearbyText, which returns 1 to suppress a label and
// otherwise remembers it for later calls, so the order of calls decides the results. At 1 metre
// per pixel, world distances equal pixel distances.
class Labels : public Heap {
 protected:
  void SetUp() override
  {
    Heap::SetUp();
    TVMSetView(1000, 1000, 0, 0, 1.0);
    // Set very wide by hand, because the capacity test places labels as far out as x = 204700 and
    // a label outside these bounds is filtered.
    QZImageBounds = {-1000000, -1000000, 1000000, 1000000};
    SetLabelFilters();
    MinDistBetweenShields = 100;
  }
  void TearDown() override
  {
    NamesOnScreenFree();
    TextInImageFree();
    Heap::TearDown();
  }
  // A result of 1 means a new entry was added. 0 covers both a refused label and one that replaced
  // an existing entry, so tests must look at the table to tell them apart.
  int Offer(const char* name, int kind, int priority, MNMXCORL box)
  {
    return RoomForNameOnScreen(name, (int)strlen(name), kind, priority, 14, 0x112233, 0xFFFFFF, &box);
  }
  std::string Name(int i) { return NamesOnScreenEntry(i)->name; }
};

TEST_F(Labels, OverlappingNamesKeepTheLargerPopulation)
{
  for (int order = 0; order < 2; ++order) {
    ASSERT_EQ(1, NamesOnScreenInit(10));
    const MNMXCORL a = {0, 0, 100, 20}, b = {50, 10, 150, 30};
    if (order == 0) {
      EXPECT_EQ(1, Offer("Small Lake", 0, 5, a));
      EXPECT_EQ(0, Offer("Big Lake", 0, 50, b));  // replaces the entry
    } else {
      EXPECT_EQ(1, Offer("Big Lake", 0, 50, b));
      EXPECT_EQ(0, Offer("Small Lake", 0, 5, a));
    }
    ASSERT_EQ(1, NamesOnScreenCount());
    EXPECT_EQ("Big Lake", Name(0));
    EXPECT_EQ(b.xmn, NamesOnScreenEntry(0)->box.xmn);
  }
  ASSERT_EQ(1, NamesOnScreenInit(10));
  EXPECT_EQ(1, Offer("First", 0, 7, {0, 0, 10, 10}));
  // On equal priority the earlier name stays.
  EXPECT_EQ(0, Offer("Second", 0, 7, {5, 5, 15, 15}));
  EXPECT_EQ("First", Name(0));
}

TEST_F(Labels, ChartTextsGiveWayToNames)
{
  ASSERT_EQ(1, NamesOnScreenInit(10));
  EXPECT_EQ(1, Offer("Pond", 0, 5, {0, 0, 10, 10}));
  EXPECT_EQ(0, Offer("Boat ramp", 0, 0, {5, 5, 15, 15}));
  EXPECT_EQ("Pond", Name(0));
  ASSERT_EQ(1, NamesOnScreenInit(10));
  EXPECT_EQ(1, Offer("Boat ramp", 0, 0, {5, 5, 15, 15}));
  EXPECT_EQ(0, Offer("Pond", 0, 5, {0, 0, 10, 10}));
  EXPECT_EQ("Pond", Name(0));
}

TEST_F(Labels, TheSameShieldIsNotRepeatedNearby)
{
  ASSERT_EQ(1, NamesOnScreenInit(10));
  EXPECT_EQ(1, Offer("94", 5001, 0, {0, 0, 30, 20}));
  // MinDistBetweenShields is 100, yet a gap of 150 px is still too small for a repeat; 250 px is
  // enough.
  EXPECT_EQ(0, Offer("94", 5001, 0, {180, 0, 210, 20}));  // 150 px from the first box
  EXPECT_EQ(1, Offer("94", 5002, 0, {180, 0, 210, 20}));  // another kind
  EXPECT_EQ(1, Offer("94", 5001, 0, {280, 100, 310, 120}));  // 250 px
  EXPECT_EQ(3, NamesOnScreenCount());
}

TEST_F(Labels, FullTableAndLongNames)
{
  ASSERT_EQ(1, NamesOnScreenInit(2));
  EXPECT_EQ(1, Offer("a", 0, 1, {0, 0, 1, 1}));
  EXPECT_EQ(1, Offer(std::string(90, 'x').c_str(), 0, 1, {10, 10, 11, 11}));
  // Refused although it overlaps nothing, because both entries are taken.
  EXPECT_EQ(0, Offer("c", 0, 1, {20, 20, 21, 21}));
  EXPECT_EQ(67u, Name(1).size());
}

TEST_F(Labels, NearLabelsOfTheSameAndOfOtherDepths)
{
  ASSERT_EQ(1, TextInImageInit());
  EXPECT_EQ(300, SameDepthFilter);
  EXPECT_EQ(48, DiffDepthFilter);
  EXPECT_EQ(0, FilterNearbyText(20, 0, 0));
  EXPECT_EQ(1, FilterNearbyText(20, 200, 99));  // Manhattan 299
  EXPECT_EQ(0, FilterNearbyText(20, 200, 100 + 1000));  // far away
  // The limit is exclusive: a distance of exactly 300 passes.
  EXPECT_EQ(0, FilterNearbyText(20, -200, -100));  // exactly 300 from the first
  EXPECT_EQ(1, FilterNearbyText(24, 30, 17));  // another depth, 47 px
  EXPECT_EQ(0, FilterNearbyText(24, 30, 18));  // 48 px
  EXPECT_EQ(1, FilterNearbyText(20, 2000000, 0));  // outside the view
  TextInImageClear();
  EXPECT_EQ(0, FilterNearbyText(20, 200, 99));
}

TEST_F(Labels, The2049thLabelIsDrawnButNotRemembered)
{
  ASSERT_EQ(1, TextInImageInit());
  // Labels 100 px apart with differing depths stay clear of the 48 px filter, so all 2048 are
  // accepted and fill the memory.
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(0, FilterNearbyText(i, i * 100, 0));
  EXPECT_EQ(0, FilterNearbyText(5000, 50000, 5000));
  EXPECT_EQ(0, FilterNearbyText(5000, 50000, 5010));  // not filtered against the 2049th
  EXPECT_EQ(1, FilterNearbyText(7, 700, 10));  // the 8th is remembered
}

}  // namespace
