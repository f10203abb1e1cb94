// The library heap: unit arithmetic, first fit from the tail, merging on free, the refusals, and
// the fatal errors (in a child process) with their log lines, fatal-error record and exit status.
#include <fcntl.h>
#include <unistd.h>

#include <regex>

#include "cl_fixture.h"

using namespace cl_test;

namespace {

class ClHeap : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    void* old;
    ClReleaseHeap(&old);
    ClSetDumpPauseForTest(0);
  }
  void TearDown() override
  {
    void* old;
    ClReleaseHeap(&old);
  }
  std::vector<std::pair<U32, U32>> FreeList()
  {
    U32 off[64], units[64];
    const int n = ClFreeListForTest(off, units, 64);
    std::vector<std::pair<U32, U32>> v;
    for (int i = 0; i < n; ++i) v.push_back({off[i], units[i]});
    return v;
  }
  alignas(8) unsigned char block[1000];
};

TEST_F(ClHeap, SixteenBytesHoldOneSmallRequestAndThenNothing)
{
  ASSERT_EQ(1, ClSetHeap(block, 16));
  EXPECT_EQ(2u, ClHeapSizeUnitsForTest());
  EXPECT_EQ(1, cl_chkmalloc(1));
  EXPECT_EQ(0, cl_chkmalloc(9));
  EXPECT_NE(nullptr, cl_malloc(1));
  EXPECT_EQ(-8, ClFreeMemorySize());
}

TEST_F(ClHeap, UnitsAreCarvedFromTheTailAndMergedBackWhole)
{
  ASSERT_EQ(1, ClSetHeap(block, 1000));
  EXPECT_EQ(125u, ClHeapSizeUnitsForTest());
  EXPECT_EQ(992, ClFreeMemorySize());
  unsigned char* a = (unsigned char*)cl_malloc(9);  // 3 units
  EXPECT_EQ(992 - 24, ClFreeMemorySize());
  EXPECT_EQ(block + 1000 - 24 + 8, a);
  unsigned char* b = (unsigned char*)cl_malloc(8);  // 2 units
  EXPECT_EQ(992 - 40, ClFreeMemorySize());
  EXPECT_EQ(a - 16, b);
  unsigned char* c = (unsigned char*)cl_malloc(100);
  EXPECT_EQ((std::vector<std::pair<U32, U32>>{{0, 125 - 3 - 2 - 14}}), FreeList());
  // the neighbours of b first, then b: one block of the three sizes added
  cl_free(a);
  cl_free(c);  // merged with the free block below it
  EXPECT_EQ(2u, FreeList().size());
  cl_free(b);
  EXPECT_EQ((std::vector<std::pair<U32, U32>>{{0, 125}}), FreeList());
  EXPECT_EQ(992, ClFreeMemorySize());
}

TEST_F(ClHeap, TooLargeARequestIsRefusedWithTheListUntouched)
{
  ASSERT_EQ(1, ClSetHeap(block, 1000));
  EXPECT_NE(nullptr, cl_malloc(125 * 8 - 8));  // exactly the whole heap
  void* old;
  ClReleaseHeap(&old);
  ASSERT_EQ(1, ClSetHeap(block, 1000));
  const auto before = FreeList();
  EXPECT_EQ(nullptr, cl_malloc(125 * 8 - 7));
  EXPECT_EQ(nullptr, cl_malloc(0xFFFFFFFFu));
  EXPECT_EQ(before, FreeList());
  EXPECT_EQ(0, cl_chkmalloc(125 * 8 - 7));
  EXPECT_EQ(1, cl_chkmalloc(125 * 8 - 8));
}

TEST_F(ClHeap, SettingAndReleasing)
{
  EXPECT_EQ(0, ClSetHeap(nullptr, 1000));
  EXPECT_EQ(0, ClSetHeap(block, 15));
  ASSERT_EQ(1, ClSetHeap(block, 1000));
  EXPECT_EQ(0, ClSetHeap(block, 1000));
  cl_malloc(50);
  void* back = nullptr;
  EXPECT_EQ(1, ClReleaseHeap(&back));
  EXPECT_EQ(block, back);
  EXPECT_EQ(-8, ClFreeMemorySize());  // no heap: nothing free
  ASSERT_EQ(1, ClSetHeap(block, 1000));
  EXPECT_EQ(992, ClFreeMemorySize());  // the old allocation is forgotten
}

TEST_F(ClHeap, FreeingAFreeBlockAgainKeepsTheCount)
{
  ASSERT_EQ(1, ClSetHeap(block, 1000));
  void* a = cl_malloc(16);
  cl_malloc(16);
  cl_free(a);
  const int free = ClFreeMemorySize();
  const auto list = FreeList();
  cl_free(a);  // the block at a is a node of the list now
  EXPECT_EQ(free, ClFreeMemorySize());
  EXPECT_EQ(list, FreeList());
}

// ---- fatal errors, each in a child process whose program log goes to a file

std::string LogPath() { return Root() + "/fatal-child.log"; }

void ToLogFile()
{
  const int fd = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  close(fd);
}

std::string FatalLog() { return ReadRealText(DataDir() + "/FATAL.LOG"); }

struct Fatal {
  const char* name;
  const char* text;
  int line;
  void (*run)(unsigned char* heap);
};

const Fatal kFatal[] = {
    {"malloc without heap", "Heap ptr is NULL", 574, [](unsigned char*) { cl_malloc(8); }},
    {"free without heap", "Heap ptr is NULL", 700, [](unsigned char*) { cl_free((void*)8); }},
    {"zero request", "request 0 bytes", 582,
     [](unsigned char* h) {
       ClSetHeap(h, 1000);
       cl_malloc(0);
     }},
    {"null free", "ptr is NULL", 707,
     [](unsigned char* h) {
       ClSetHeap(h, 1000);
       cl_free(nullptr);
     }},
    {"null link", "null ptr in free list", 610,
     [](unsigned char* h) {
       ClSetHeap(h, 1000);
       cl_malloc(500);  // carved from the tail: the free block stays at the start
       memset(h, 0, 4);  // its link
       cl_malloc(490);  // more than that block: the walk follows its link
     }},
    {"stray block", "invalid ptr free list", 633,
     [](unsigned char* h) {
       ClSetHeap(h, 1000);
       const U32 huge = 0x10000000;
       memcpy(h + 4, &huge, 4);  // the free block claims far more units than the heap has
       cl_malloc(8);
     }},
};

TEST_F(ClHeap, FatalErrorsAreRecordedAndEndTheProcessWithStatus10)
{
  for (const Fatal& f : kFatal) {
    SCOPED_TRACE(f.name);
    unlink((DataDir() + "/FATAL.LOG").c_str());
    EXPECT_EXIT(
        {
          ToLogFile();
          void* old;
          ClReleaseHeap(&old);
          f.run(block);
        },
        ::testing::ExitedWithCode(10), "");
    const std::string expected = std::string("error: ") + f.text + " in ClMalloc at " + std::to_string(f.line) + "\n";
    EXPECT_NE(std::string::npos, FatalLog().find(expected)) << FatalLog();
    EXPECT_NE(std::string::npos, ReadRealText(LogPath()).find("status 10")) << ReadRealText(LogPath());
  }
}

TEST_F(ClHeap, ExhaustionOfAFragmentedHeapDumpsTheListThenResets)
{
  unlink((DataDir() + "/FATAL.LOG").c_str());
  EXPECT_EXIT(
      {
        ToLogFile();
        ClSetHeap(block, 1000);
        void* p[12];
        for (auto& q : p) q = cl_malloc(72);  // 10 units each, 5 units left at the start
        for (int i = 0; i < 12; i += 2) cl_free(p[i]);
        cl_malloc(100);  // 14 units: less than what is free, more than any free block
      },
      ::testing::ExitedWithCode(10), "");
  const std::string fatal = FatalLog();
  EXPECT_TRUE(std::regex_search(fatal, std::regex("^\\w{3} \\w{3} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n"
                                                   "error: wrapped around free list in ClMalloc at 661\n")))
      << fatal;
  const std::string log = ReadRealText(LogPath());
  const size_t header = log.find("Header Size: 8"), size = log.find("Heap Size: 125 units\t1000 bytes");
  const size_t index = log.find("Index:8 "), exit = log.find("exit from file");
  EXPECT_NE(std::string::npos, header) << log;
  EXPECT_NE(std::string::npos, size);
  EXPECT_NE(std::string::npos, index);  // base, the 5 units at the start and the six freed blocks
  EXPECT_EQ(std::string::npos, log.find("Index:9 "));
  EXPECT_NE(std::string::npos, exit);
  EXPECT_LT(index, exit);
  EXPECT_NE(std::string::npos, log.find("status 10", exit));
}

}  // namespace
