// Card file access: the file table's keys and slots, the read buffer's hits, misses and flushes,
// buffering switched off, the card name, and positions kept per stream.
#include "cl_fixture.h"

using namespace cl_test;

namespace {

// Exercises reading through the file table and the read buffer behind it. Helpers write files
// whose bytes count up from a seed, so a block of data reveals both its file and its offset. Tests
// open, seek and read such files, then look at the slot number, the number of buffered entries and
// the count of bytes really read to tell a hit from a miss. Several tests first shrink the buffer
// with READ_BUFFER_SIZE to force a flush, an oversized read or no buffering.
class CardFiles : public Heap {
 protected:
  std::string Make(const std::string& dir, const std::string& name, size_t n, unsigned char seed)
  {
    std::vector<unsigned char> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = (unsigned char)(seed + i);
    WriteFile(dir + name, b);
    return dir + name;
  }
  std::vector<unsigned char> Read(FILE* f, int n)
  {
    std::vector<unsigned char> b((size_t)n);
    // The vector shrinks to the count returned, so a short read shows up as a shorter vector, and
    // a negative result becomes an empty one instead of a huge size.
    b.resize((size_t)std::max(0, db_fread(b.data(), 2, n, f)));
    return b;
  }
  std::vector<unsigned char> Expect(unsigned char seed, size_t from, size_t n)
  {
    std::vector<unsigned char> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = (unsigned char)(seed + from + i);
    return b;
  }
  S32 Actual() { return TVMFileStats()->actualRead; }
};

TEST_F(CardFiles, OneKeyAcrossDirectoriesIsServedFromTheBuffer)
{
  // The key is the lower-cased file name without directory or extension, so both files map to
  // "/mntext". Seeds 1 and 100 show which file the bytes came from.
  const std::string a = Make(NewDir("one"), "mnText.bin", 64, 1), b = Make(NewDir("two"), "mntext.bin", 64, 100);
  FILE* f = db_fopen2(a.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_STREQ("/mntext", TVMOpenedFileName(TVMCurrentOpenFile()));
  db_fseek(f, 8, SEEK_SET);
  EXPECT_EQ(Expect(1, 8, 16), Read(f, 16));
  db_fclose(f);
  const S32 actual = Actual();
  f = db_fopen2(b.c_str(), "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0, TVMCurrentOpenFile());
  EXPECT_EQ(1u, TVMNumOpenedFiles());
  db_fseek(f, 8, SEEK_SET);
  EXPECT_EQ(Expect(1, 8, 16), Read(f, 16));  // the first file's bytes, from memory
  EXPECT_EQ(actual, Actual());
  EXPECT_EQ(Expect(100, 24, 4), Read(f, 4));  // another length is a miss
  EXPECT_EQ(actual + 4, Actual());
  db_fclose(f);
}

TEST_F(CardFiles, TheSameReadOfAnotherSlotIsAMiss)
{
  const std::string dir = NewDir("miss");
  const std::string a = Make(dir, "mnA.bin", 32, 1), b = Make(dir, "mnB.bin", 32, 50);
  FILE* f = db_fopen2(a.c_str(), "rb");
  EXPECT_EQ(Expect(1, 0, 8), Read(f, 8));
  db_fclose(f);
  const S32 actual = Actual();
  f = db_fopen2(b.c_str(), "rb");
  EXPECT_EQ(1, TVMCurrentOpenFile());
  // Offset 0 and length 8 match the buffered read of the first file, but the slot is part of the
  // match, so 8 new bytes are read.
  EXPECT_EQ(Expect(50, 0, 8), Read(f, 8));
  EXPECT_EQ(actual + 8, Actual());
  db_fclose(f);
}

TEST_F(CardFiles, The33rdNameEmptiesTheBufferAndBecomesSlot0)
{
  const std::string dir = NewDir("many");
  // Fills all 32 slots, with one buffered read for each, so that the next new name finds the table
  // full.
  for (int i = 0; i < 32; ++i) {
    FILE* f = db_fopen2(Make(dir, "f" + std::to_string(i) + ".bin", 8, (unsigned char)i).c_str(), "rb");
    ASSERT_NE(nullptr, f);
    Read(f, 8);
    db_fclose(f);
  }
  EXPECT_EQ(32u, TVMNumOpenedFiles());
  EXPECT_EQ(32, TVMReadBufferEntries());
  FILE* f = db_fopen2(Make(dir, "last.bin", 8, 7).c_str(), "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(1u, TVMNumOpenedFiles());
  EXPECT_EQ(0, TVMCurrentOpenFile());
  EXPECT_STREQ("/last", TVMOpenedFileName(0));
  EXPECT_EQ(0, TVMReadBufferEntries());
  EXPECT_EQ(Expect(7, 0, 8), Read(f, 8));
  db_fclose(f);
}

TEST_F(CardFiles, AFlushInTheMiddleOfAFileContinuesWhereItWas)
{
  InitReadBuffer(1);
  READ_BUFFER_SIZE = 64;
  const std::string dir = NewDir("flush");
  FILE* other = db_fopen2(Make(dir, "other.bin", 16, 9).c_str(), "rb");
  Read(other, 16);
  db_fclose(other);
  FILE* f = db_fopen2(Make(dir, "mnlong.bin", 200, 3).c_str(), "rb");
  EXPECT_EQ(1, TVMCurrentOpenFile());
  std::vector<unsigned char> all;
  // These 96 bytes plus the 16 of the other file make 112, more than the 64 the buffer holds, so
  // it has to be emptied while this file is open.
  for (int i = 0; i < 6; ++i) {
    const auto part = Read(f, 16);
    all.insert(all.end(), part.begin(), part.end());
  }
  EXPECT_EQ(Expect(3, 0, 96), all);
  EXPECT_EQ(1u, TVMNumOpenedFiles());
  // A flush clears the table too. The open file is entered again and moves from slot 1 to slot 0,
  // yet its position must survive the move.
  EXPECT_STREQ("/mnlong", TVMOpenedFileName(0));
  EXPECT_EQ(0, TVMCurrentOpenFile());
  EXPECT_EQ(96, db_ftell(f));
  db_fclose(f);
}

TEST_F(CardFiles, WithoutABufferEveryReadGoesToTheFile)
{
  InitReadBuffer(1);
  READ_BUFFER_SIZE = 0;
  const std::string p = Make(NewDir("nobuf"), "mnx.bin", 32, 5);
  const S32 actual = Actual();
  for (int pass = 0; pass < 2; ++pass) {
    FILE* f = db_fopen2(p.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0u, TVMNumOpenedFiles());
    db_fseek(f, 4, SEEK_SET);
    EXPECT_EQ(Expect(5, 4, 8), Read(f, 8));
    db_fclose(f);
  }
  // Unbuffered reads do not move this counter, so an unchanged value is no sign of a hit here.
  EXPECT_EQ(actual, Actual());
}

TEST_F(CardFiles, ReadsTooLargeToKeepComeStraightFromTheFile)
{
  InitReadBuffer(1);
  READ_BUFFER_SIZE = 32;
  FILE* f = db_fopen2(Make(NewDir("large"), "big.bin", 100, 2).c_str(), "rb");
  // 40 bytes exceed the 32-byte buffer, so nothing is kept, but the position still advances: the
  // next read starts at 40 and, being 8 bytes long, is kept.
  EXPECT_EQ(Expect(2, 0, 40), Read(f, 40));
  EXPECT_EQ(0, TVMReadBufferEntries());
  EXPECT_EQ(Expect(2, 40, 8), Read(f, 8));
  EXPECT_EQ(1, TVMReadBufferEntries());
  db_fclose(f);
}

TEST_F(CardFiles, FailedOpensEndsAndRelativeSeeks)
{
  const std::string dir = NewDir("edges");
  EXPECT_EQ(nullptr, db_fopen2((dir + "absent.bin").c_str(), "rb"));
  EXPECT_EQ(-1, TVMCurrentOpenFile());
  EXPECT_EQ(-1, TVMFilePos(0));
  // the same key opens once the file is there
  Make(dir, "absent.bin", 8, 1);
  FILE* f = db_fopen2((dir + "absent.bin").c_str(), "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0, TVMCurrentOpenFile());
  // A relative seek reports success but leaves the position at 0, so callers cannot use it to skip
  // ahead.
  EXPECT_EQ(0, db_fseek(f, 5, SEEK_CUR));
  EXPECT_EQ(0, db_ftell(f));
  const int entries = TVMReadBufferEntries();
  db_fseek(f, 0, SEEK_END);
  EXPECT_EQ(8, db_ftell(f));
  EXPECT_TRUE(Read(f, 4).empty());
  EXPECT_EQ(entries, TVMReadBufferEntries());
  // 20 back from the end of an 8-byte file would be offset -12.
  EXPECT_EQ(-1, db_fseek(f, -20, SEEK_END));
  db_fclose(f);
  EXPECT_EQ(-1, TVMCurrentOpenFile());
}

TEST_F(CardFiles, APlainStreamDoesNotTakeTheBufferedStreamsPosition)
{
  const std::string dir = NewDir("mixed");
  FILE* slotted = db_fopen2(Make(dir, "mntile.bin", 64, 10).c_str(), "rb");
  db_fseek(slotted, 20, SEEK_SET);
  FILE* plain = db_fopen(Make(dir, "setup.bin", 64, 200).c_str(), "rb");
  // The plain stream starts at its own offset 0 although the slotted one stands at 20; reading
  // from either must not shift the other.
  EXPECT_EQ(Expect(200, 0, 4), Read(plain, 4));
  EXPECT_EQ(Expect(10, 20, 4), Read(slotted, 4));
  db_fclose(plain);
  EXPECT_EQ(Expect(10, 24, 4), Read(slotted, 4));
  db_fclose(slotted);
}

TEST_F(CardFiles, CardName)
{
  const std::string dir = NewDir("name");
  char name[32] = "x";
  EXPECT_EQ(0, TVMGetCardName(dir.c_str(), name, sizeof name));
  EXPECT_STREQ("", name);
  std::vector<unsigned char> setup(24, 0);
  memcpy(setup.data() + 12, "LakeCountryX", 12);  // no terminator within the field
  WriteFile(dir + "setup.bin", setup);
  EXPECT_EQ(1, TVMGetCardName(dir.c_str(), name, sizeof name));
  EXPECT_STREQ("LakeCountryX", name);
  // A 12-byte buffer leaves room for 11 characters and the terminator, so the final X is cut.
  EXPECT_EQ(1, TVMGetCardName(dir.c_str(), name, 12));
  EXPECT_STREQ("LakeCountry", name);
}

}  // namespace
