// The buffered card file layer: whole-block reads and seeks within the buffered block, writes
// that reach the file whole (also in append mode), and every call refusing a closed control.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "card_contents.h"
#include "card_fixture.h"
#include "u_mmc_buffer.h"

using namespace card_test;

namespace {

std::vector<unsigned char> Pattern(size_t n)
{
  std::vector<unsigned char> b(n);
  for (size_t i = 0; i < n; i++) b[i] = (unsigned char)(i * 7 + i / 251);
  return b;
}

const char* const kFile = "/mnt/mmc0/buffered.bin";

}  // namespace

TEST(MmcBufferedStream, SeeksWithinTheBufferedBlockMoveOnlyThePointer)
{
  FreshCards();
  const std::vector<unsigned char> data = Pattern(10000);
  WriteBytes(kFile, data);
  BUFFERED_IO_CONTROL* c = U_MMC_psBufferedOpen(kFile, "rb", nullptr, 4096);
  ASSERT_NE(c, nullptr);
  unsigned char got[16];
  ASSERT_EQ(U_MMC_nBufferedRead(got, 10, c), 10);
  EXPECT_EQ(U_MMC_nBufferedTell(c), 10);
  ASSERT_EQ(U_MMC_nBufferedSeek(c, 5000, 0), 0);
  EXPECT_EQ(c->numCount, 3192) << "the block at 4096 is read, 3192 bytes of it unread";
  const char* block = c->pcBuffer;
  ASSERT_EQ(U_MMC_nBufferedSeek(c, 6000, 0), 0);
  EXPECT_EQ(c->numCount, 2192);
  EXPECT_EQ(c->pcBuffer, block);
  EXPECT_EQ(U_MMC_nBufferedTell(c), 6000);
  ASSERT_EQ(U_MMC_nBufferedRead(got, 16, c), 16);
  EXPECT_EQ(std::vector<unsigned char>(got, got + 16), std::vector<unsigned char>(data.begin() + 6000, data.begin() + 6016));
  ASSERT_EQ(U_MMC_nBufferedSeek(c, -100, 2), 0);
  EXPECT_EQ(U_MMC_nBufferedRead(got, 16, c), 16);
  EXPECT_EQ(got[0], data[9900]);
  EXPECT_EQ(U_MMC_nBufferedSeek(c, 20000, 0), -1) << "nothing to read there";
  EXPECT_EQ(U_MMC_nBufferedClose(c), 0);
}

TEST(MmcBufferedStream, WritesAndAppendsReachTheFileWhole)
{
  FreshCards();
  const std::vector<unsigned char> data = Pattern(8000);
  BUFFERED_IO_CONTROL* w = U_MMC_psBufferedOpen(kFile, "wb", nullptr, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->numBufferSize, 4096);
  EXPECT_EQ(U_MMC_nBufferedWrite(data.data(), 5000, w), 5000);
  EXPECT_EQ(U_MMC_nBufferedTell(w), 5000);
  EXPECT_EQ(U_MMC_nBufferedClose(w), 0);
  // The partial block at 4096 comes back into the buffer and is written over in its place.
  BUFFERED_IO_CONTROL* a = U_MMC_psBufferedOpen(kFile, "ab", nullptr, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(U_MMC_nBufferedTell(a), 5000);
  EXPECT_EQ(U_MMC_nBufferedWrite(data.data() + 5000, 3000, a), 3000);
  EXPECT_EQ(U_MMC_nBufferedClose(a), 0);
  EXPECT_EQ(Contents(kFile), data);
  // Append to a file not there yet starts it.
  BUFFERED_IO_CONTROL* n = U_MMC_psBufferedOpen("/mnt/mmc0/new.bin", "a", nullptr, 0);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(U_MMC_nBufferedWrite(data.data(), 10, n), 10);
  EXPECT_EQ(U_MMC_nBufferedClose(n), 0);
  EXPECT_EQ(Contents("/mnt/mmc0/new.bin").size(), 10u);
}

TEST(MmcBufferedStream, RefusesOtherModesMissingFilesAndClosedControls)
{
  FreshCards();
  WriteBytes(kFile, Pattern(100));
  EXPECT_EQ(U_MMC_psBufferedOpen(kFile, "rw", nullptr, 0), nullptr);
  EXPECT_EQ(U_MMC_psBufferedOpen("/mnt/mmc0/none.bin", "rb", nullptr, 0), nullptr);
  BUFFERED_IO_CONTROL closed = {};
  unsigned char b[4] = {};
  EXPECT_EQ(U_MMC_nBufferedRead(b, 4, &closed), 0);
  EXPECT_EQ(U_MMC_nBufferedWrite(b, 4, &closed), 0);
  EXPECT_EQ(U_MMC_nBufferedTell(&closed), -1);
  EXPECT_EQ(U_MMC_nBufferedSeek(&closed, 0, 0), -1);
  EXPECT_EQ(U_MMC_nBufferedClose(&closed), -1);
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_READ, &closed, (char*)b, 4, nullptr));
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_WRITE, &closed, (char*)b, 4, nullptr));
  EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_WRITE, &closed, nullptr, 0, nullptr));
  BUFFERED_IO_CONTROL* r = U_MMC_psBufferedOpen(kFile, "rb", nullptr, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(U_MMC_nBufferedWrite(b, 4, r), 0) << "read mode takes no writes";
  EXPECT_EQ(U_MMC_nBufferedClose(r), 0);
}

TEST(MmcBufferedCommands, WritesGoOutInWholeBuffersAndTheRestAtClose)
{
  FreshCards();
  const std::vector<unsigned char> data = Pattern(10000);
  FILE* f = fopen(Real(kFile).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  BUFFERED_IO_CONTROL c = {};
  ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, nullptr, 0, f));
  ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, (char*)data.data(), 100, f));
  fflush(f);
  EXPECT_EQ(Contents(kFile).size(), 0u) << "100 bytes wait in the buffer";
  ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, (char*)data.data() + 100, 9900, f));
  fflush(f);
  EXPECT_EQ(Contents(kFile).size(), 8192u) << "two whole buffers went out";
  EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, f));
  EXPECT_EQ(c.pcBuffer, nullptr);
  EXPECT_EQ(Contents(kFile), data);
}

TEST(MmcBufferedCommands, ReadsRefillTheBufferAndStopAtTheEnd)
{
  FreshCards();
  const std::vector<unsigned char> data = Pattern(5000);
  WriteBytes(kFile, data);
  FILE* f = fopen(Real(kFile).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  BUFFERED_IO_CONTROL c = {};
  char own[1000];
  ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_READ, &c, own, sizeof own, f));
  std::vector<unsigned char> got(4990);
  ASSERT_TRUE(U_MMC_bBufferedIO(BUFFERED_READ, &c, (char*)got.data(), (int)got.size(), f));
  EXPECT_EQ(got, std::vector<unsigned char>(data.begin(), data.begin() + 4990));
  char tail[20] = {};
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_READ, &c, tail, 20, f)) << "the file ends first";
  EXPECT_EQ((unsigned char)tail[9], data[4999]) << "what was delivered stays";
  EXPECT_TRUE(U_MMC_bBufferedIO(CLOSE_READ, &c, nullptr, 0, f));
}

TEST(MmcBufferedCommands, AWriteTheDeviceRefusesIsAFailure)
{
  FILE* full = fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  setvbuf(full, nullptr, _IONBF, 0);
  BUFFERED_IO_CONTROL c = {};
  ASSERT_TRUE(U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, nullptr, 16, full));
  const char data[40] = {};
  EXPECT_FALSE(U_MMC_bBufferedIO(BUFFERED_WRITE, &c, (char*)data, sizeof data, full));
  EXPECT_FALSE(U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, nullptr));
  fclose(full);
}
