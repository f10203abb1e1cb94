// The block cache and load buffer, the angle tables, polyline resampling and the owned text.
#include <math.h>
#include <string.h>

#include "DamAngle.h"
#include "DamFixed.h"
#include "LString_C.h"
#include "dam_fixture.h"

using namespace dam_test;

TEST(BlockCache, SetsUpOverTheCallersMemory)
{
  std::vector<U8> memory(4096u * 4096u);
  // The return value is the size of the cache in bytes, 4096 blocks of 4096 bytes; a refused
  // set-up returns 0.
  ASSERT_EQ(16777216, InitBlockCache(4096, 4096, memory.data()));
  EXPECT_EQ(0, gBlockCache.ownsMemory);
  for (int i = 0; i < 4096; i++) ASSERT_EQ(i, gBlockCache.freeIndices[i]);
  // Block i starts at i times the block size, here 4095 * 4096 = 16773120.
  EXPECT_EQ(memory.data() + 16773120, gBlockCache.entries[4095].data);
  EXPECT_EQ(DAM_BLOCK_EMPTY, gBlockCache.entries[4095].state);
  EXPECT_EQ(0, gBlockCache.linkedCount);
  // An empty list is the head joined straight to the tail; neither end is counted in linkedCount.
  EXPECT_EQ(&gBlockCache.tail, gBlockCache.head.next);
  ReleaseBlockCache();
  EXPECT_EQ(nullptr, gBlockCache.entries);
}

TEST(BlockCache, OwnMemoryBeyondTheAllocatorIsRefused)
{
  EXPECT_EQ(0, InitBlockCache(4096, 4096, nullptr));  // 16 MiB is more than one block of the allocator
  // A refused set-up must leave no entry table behind.
  EXPECT_EQ(nullptr, gBlockCache.entries);
  ASSERT_EQ(64 * 4096, InitBlockCache(64, 4096, nullptr));
  EXPECT_EQ(1, gBlockCache.ownsMemory);
  ReleaseBlockCache();
}

TEST(BlockCache, TheRefinementMarkerIsLinkedOnce)
{
  std::vector<U8> memory(8 * 64);
  ASSERT_EQ(8 * 64, InitBlockCache(8, 64, memory.data()));
  BeginNewRefinement();
  // The marker counts towards linkedCount just as an entry does, so the count here is one above
  // the number of linked blocks.
  EXPECT_EQ(1, gBlockCache.linkedCount);
  EXPECT_EQ(&gBlockCache.marker, gBlockCache.head.next);
  BeginNewRefinement();
  EXPECT_EQ(1, gBlockCache.linkedCount);
  // an entry used since goes before the marker; the next refinement moves the marker past it
  DamBlockEntry* e = DamBlock_Take();
  DamBlock_LinkFront(e);
  EXPECT_EQ(2, gBlockCache.linkedCount);
  EXPECT_EQ(e, gBlockCache.head.next);
  // The marker is moved to the front, not added a second time, so the count stays at 2 and the
  // entries behind it are those linked before this refinement.
  BeginNewRefinement();
  EXPECT_EQ(&gBlockCache.marker, gBlockCache.head.next);
  EXPECT_EQ(e, gBlockCache.marker.next);
  EXPECT_EQ(2, gBlockCache.linkedCount);
  ReleaseBlockCache();
}

TEST(LoadBuffer, ACallersBufferIsUsedAndNeverFreed)
{
  std::vector<U8> buffer(100, 0x5A);
  EXPECT_EQ(1, InitLoadBuffer(100, buffer.data()));
  EXPECT_EQ(buffer.data(), gLoadBuffer);
  EXPECT_EQ(0, gOwnsLoadBuffer);
  ReleaseLoadBuffer();
  EXPECT_EQ(nullptr, gLoadBuffer);
  // The memory still belongs to the vector, so it must be readable and unchanged after the
  // release.
  EXPECT_EQ(0x5A, buffer[99]);
  EXPECT_EQ(1, InitLoadBuffer(4096, nullptr));
  EXPECT_EQ(1, gOwnsLoadBuffer);
  ReleaseLoadBuffer();
  EXPECT_EQ(0, InitLoadBuffer(1u << 30, nullptr));  // more than the allocator gives
  EXPECT_EQ(0u, gLoadBufferSize);
}

TEST(AngleTables, SixtyFourAQuarterTurn)
{
  InitCosSinTables();
  EXPECT_EQ(64, cosTable[0]);
  EXPECT_EQ(0, sinTable[0]);
  // A full turn is 512 steps, so index 128 is 90 degrees and index 384 is 270; the amplitude is
  // 64.
  EXPECT_EQ(64, sinTable[128]);
  EXPECT_EQ(-64, cosTable[256]);
  EXPECT_EQ(-64, sinTable[384]);
  EXPECT_EQ(45, cosTable[64]);  // 64 cos 45 degrees = 45.25
  EXPECT_EQ(0, cosTable[128]);
}

TEST(PolyLine, EquallySpacedPoints)
{
  const F32 xs[] = {0, 10, 10}, ys[] = {0, 0, 10};
  F32 xo[5], yo[5];
  ASSERT_EQ(0, InterpPolyLine(xs, ys, 3, xo, yo, 5));
  // The path is 20 long, so 5 points lie 20 / 4 = 5 apart and the third falls exactly on the
  // corner.
  const F32 ex[] = {0, 5, 10, 10, 10}, ey[] = {0, 0, 0, 5, 10};
  for (int i = 0; i < 5; i++) {
    EXPECT_FLOAT_EQ(ex[i], xo[i]) << i;
    EXPECT_FLOAT_EQ(ey[i], yo[i]) << i;
  }
  // The integer version must give the same points; the expected values are whole numbers, so the
  // casts below lose nothing.
  const S32 ixs[] = {0, 10, 10}, iys[] = {0, 0, 10};
  S32 ixo[5], iyo[5];
  ASSERT_EQ(0, InterpPolyLine_Fix(ixs, iys, 3, ixo, iyo, 5));
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ((S32)ex[i], ixo[i]) << i;
    EXPECT_EQ((S32)ey[i], iyo[i]) << i;
  }
}

TEST(PolyLine, TwoPointsAreTheEndsAndZeroLengthSegmentsArePassedOver)
{
  const F32 xs[] = {1, 4}, ys[] = {2, 6};
  F32 xo[2], yo[2];
  ASSERT_EQ(0, InterpPolyLine(xs, ys, 2, xo, yo, 2));
  EXPECT_EQ(1, xo[0]); EXPECT_EQ(6, yo[1]);
  // a repeated point would divide by its zero length
  const S32 ixs[] = {0, 0, 8, 8}, iys[] = {0, 0, 0, 0};
  S32 ixo[5], iyo[5];
  ASSERT_EQ(0, InterpPolyLine_Fix(ixs, iys, 4, ixo, iyo, 5));
  // The total length is 8 and the step 8 / 4 = 2; the empty first and last segments add nothing.
  const S32 ex[] = {0, 2, 4, 6, 8};
  for (int i = 0; i < 5; i++) EXPECT_EQ(ex[i], ixo[i]) << i;
  const F32 fxs[] = {0, 0, 8, 8}, fys[] = {0, 0, 0, 0};
  F32 fxo[5], fyo[5];
  ASSERT_EQ(0, InterpPolyLine(fxs, fys, 4, fxo, fyo, 5));
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ((F32)ex[i], fxo[i]) << i;
}

TEST(LString, SplitsAFilePath)
{
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {{"/a/b/c.dds", "/a/b/", "c.dds"}, {"c.dds", "", "c.dds"}, {"/x/", "/x/", ""}};
  for (const Case& c : cases) {
    LString s, d, n;
    LString_LString2(&s, c.path);
    // The outputs have to be constructed before the split writes to them.
    LString_LString(&d), LString_LString(&n);
    LString_SplitFilePath(&s, &d, &n);
    EXPECT_STREQ(c.dir, LString_StrPtr(&d)) << c.path;
    EXPECT_STREQ(c.name, LString_StrPtr(&n)) << c.path;
    LString e;
    // The old text shows that a path without an extension empties the output instead of leaving it
    // as it was.
    LString_LString2(&e, "old");
    LString_GetExtension(&s, &e);
    EXPECT_STREQ(strchr(c.path, '.') ? "dds" : "", LString_StrPtr(&e)) << c.path;
    EXPECT_TRUE(LString_IsEqualString(&s, c.path));
    LString_Destructor(&s), LString_Destructor(&d), LString_Destructor(&n), LString_Destructor(&e);
  }
  LString none;
  LString_LString(&none);
  EXPECT_EQ(0, LString_Length(&none));
  EXPECT_EQ(0, LString_OffsetCharEnd(&none, '/'));
  // A string that was given no text has length 0 but does not compare equal even to the empty
  // text.
  EXPECT_FALSE(LString_IsEqualString(&none, ""));
}

TEST(Fixed, ConversionsSaturateAndNaNIsZero)
{
  // Eight units make 1.0. The value is scaled by 16, cut to an integer and halved with rounding,
  // so 10.9 goes 174.4, 174, 87.
  EXPECT_EQ(0, DamFixed_FromFloat(0));
  EXPECT_EQ(87, DamFixed_FromFloat(10.9f));  // (174 + 1) >> 1
  EXPECT_EQ(-87, DamFixed_FromFloat(-10.9f));  // (-174 + 1) >> 1
  EXPECT_EQ(INT32_MAX, DamFixed_FromFloat(1e30f));
  EXPECT_EQ(INT32_MIN, DamFixed_FromDouble(-1e300));
  EXPECT_EQ(0, DamFixed_FromDouble(NAN));
  EXPECT_FLOAT_EQ(1.5f, DamFixed_ToFloat(12));
}
