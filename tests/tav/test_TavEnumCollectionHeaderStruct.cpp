// Enumeration and contour-interval headers: collections by their own first field, the records
// after them by the collection's sizes.
// Compiled alone: its helper Counting has the name of another file's of the folder.
#include "TavEnumCollectionHeaderStruct.h"

#include <QBuffer>

#include "TavException.h"
#include "tav_buffer.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

QByteArray Counting(int n, int first = 1)
{
  QByteArray b(n, 0);
  for (int i = 0; i < n; ++i) b[i] = char(first + i);
  return b;
}

}  // namespace

TEST(TavEnumRecords, CollectionsReadBySizeTheyGiveThemselves)
{
  QSharedPointer<QIODevice> d = Buffer(QByteArray::fromHex("08000000" "10000000" "05000000"));
  const TavEnumCollectionHeaderStruct eight(d);
  EXPECT_EQ(eight.TavEnumHeaderSize, 16);
  EXPECT_EQ(eight.Count, 0);
  EXPECT_EQ(d->pos(), 8);
  const TavContourIntervalSetCollectionHeaderStruct sets(
      Buffer(QByteArray::fromHex("14000000" "18000000" "0c000000" "02000000" "ffffffff")));
  EXPECT_EQ(sets.TavContourIntervalSetHeaderSize, 24);
  EXPECT_EQ(sets.Count, 2);
  ExpectThrow<TavException>([] { TavEnumCollectionHeaderStruct(Buffer(QByteArray::fromHex("0c00"))); },
                            "Error reading TavEnumCollectionHeader");
  ExpectThrow<TavException>([] { TavContourIntervalSetCollectionHeaderStruct(Buffer(QByteArray::fromHex("1000000001"))); },
                            "Error reading TavContourIntervalSetCollectionHeaderStruct");
}

TEST(TavEnumRecords, HeadersAndIntervalsBySizeOfTheCollection)
{
  const TavEnumHeaderStruct twelve(Buffer(Counting(16)), 12);
  EXPECT_EQ(twelve.Count, 0x0C0B0A09);
  EXPECT_EQ(twelve.Offset, -1);
  ExpectThrow<TavException>([] { TavEnumHeaderStruct(Buffer(Counting(15)), 16); }, "Error reading TavEnumHeaderStruct");

  const TavContourIntervalSetHeaderStruct sixteen(Buffer(Counting(20)), 16);
  EXPECT_EQ(sixteen.Units, 1);
  EXPECT_EQ(sixteen.ShallowDepth.value(), 0x100F0E0D);
  EXPECT_EQ(sixteen.Count, 0);
  QSharedPointer<QIODevice> d = Buffer(Counting(24) + Counting(8, 0x41));
  const TavContourIntervalSetHeaderStruct twentyFour(d, 24);
  EXPECT_EQ(twentyFour.Count, 0x14131211);
  EXPECT_EQ(d->pos(), 24);
  const TavContourIntervalStruct eight(d, 8);
  EXPECT_EQ(eight.MinDepth.value(), 0x44434241);
  EXPECT_EQ(eight.Interval.value(), TavDepth::invalidValue);
  ExpectThrow<TavException>([&] { TavContourIntervalStruct(d, 12); }, "Error reading TavContourIntervalStruct");
  ExpectThrow<TavException>([] { TavContourIntervalSetHeaderStruct(Buffer(Counting(3)), 20); },
                            "Error reading TavContourIntervalSetHeaderStruct");
}
