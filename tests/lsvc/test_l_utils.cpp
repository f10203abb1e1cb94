#include <gtest/gtest.h>

#include <fcntl.h>
#include <string.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hp_path.h"
#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "temp_dir.h"

namespace {

std::string readFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs fn with standard output sent to a file, and returns what was written.
template <typename F>
std::string captureStdout(F fn)
{
  const test_support::TempDir dir("ornax-utils");
  const std::string path = dir.path() + "/out.txt";
  fflush(stdout);
  int saved = dup(1);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  close(fd);
  fn();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  return readFile(path);
}

void initServiceLayer()
{
  static const TASK_PARAM noTasks[NUM_TASKS] = {};
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(noTasks);
}

class LUtils : public ::testing::Test {
 protected:
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    L_OPTIONS_vReset();
    root = test_support::MakeTempDir("ornax-utils");
    HP_SetRoot(root.c_str());
    setenv("KORVEL_CWD", (root + "/data").c_str(), 1);
    L_UTILS_vResetForTest();
  }
  void TearDown() override
  {
    unsetenv("KORVEL_CWD");
    test_support::RemoveTree(root);
  }
  std::string root;
};

}  // namespace

TEST_F(LUtils, LineFormat)
{
  std::string out = captureStdout([] { log_me("hello %d", 42); });
  // "%5d.%03d %5d.%03d %2d %s %s\r\n"
  int s1, ms1, s2, ms2, task, used = 0;
  ASSERT_EQ(sscanf(out.c_str(), "%5d.%3d %5d.%3d %2d MAINTHREAD %n", &s1, &ms1, &s2, &ms2, &task, &used), 5) << out;
  EXPECT_EQ(out[5], '.');
  EXPECT_EQ(out[9], ' ');
  EXPECT_EQ(out[15], '.');
  EXPECT_EQ(task, 74);
  EXPECT_EQ(out.substr(used), "hello 42\r\n");
  EXPECT_EQ(out.size(), 34u + 8u + 2u);
}

TEST_F(LUtils, LongTextIsCutTo255Characters)
{
  std::string text(400, 'a');
  std::string out = captureStdout([&] { log_me("%s", text.c_str()); });
  size_t start = out.find(" MAINTHREAD ") + strlen(" MAINTHREAD ");
  EXPECT_EQ(out.size() - start, 255u + 2u);
}

TEST_F(LUtils, NoLogWritesNothing)
{
  opt_nolog = TRUE;
  EXPECT_EQ(captureStdout([] { log_me("quiet"); }), "");
}

TEST_F(LUtils, BailOutLogsEvenWithNoLogAndExitsWithOne)
{
  opt_nolog = TRUE;
  EXPECT_EXIT(
      {
        dup2(2, 1);
        bail_out("invalid argument %s", "bogus");
      },
      ::testing::ExitedWithCode(1), "MAINTHREAD invalid argument bogus");
}

TEST_F(LUtils, QuitTimeDumpsTablesAndExitsWithFour)
{
  EXPECT_EXIT(
      {
        initServiceLayer();
        dup2(2, 1);
        quit_seconds = 1;
        usleep(2000);
        log_me("tick");
      },
      ::testing::ExitedWithCode(4), "task information \\(74 total\\)(.|\n)*quit seconds expired(.|\n)*status 4");
}

TEST_F(LUtils, QuitTimeAppliesWithNoLog)
{
  EXPECT_EXIT(
      {
        initServiceLayer();
        opt_nolog = TRUE;
        quit_seconds = 1;
        usleep(2000);
        log_me("tick");
      },
      ::testing::ExitedWithCode(4), "");
}

TEST_F(LUtils, ErrorErrorAppendsToFatalLog)
{
  captureStdout([] {
    ERROR_error("./x/h_database", 12, "NVR Hardware Failure");
    ERROR_error("./x/t_nvram", 99, "second");
  });
  std::string log = readFile(root + "/data/FATAL.LOG");
  // Each record: the 24-character local time and its newline, then the error line.
  std::string first = "error: NVR Hardware Failure in ./x/h_database at 12\n";
  std::string second = "error: second in ./x/t_nvram at 99\n";
  ASSERT_EQ(log.size(), 25 + first.size() + 25 + second.size()) << log;
  EXPECT_EQ(log[24], '\n');
  EXPECT_EQ(log.substr(25, first.size()), first);
  EXPECT_EQ(log.substr(25 + first.size() + 25), second);
  struct stat st;
  ASSERT_EQ(stat((root + "/data/FATAL.LOG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(LUtils, ErrorErrorWithUnusableDataDirectoryOnlyLogs)
{
  // A data directory that is a file cannot hold the log, even for root.
  std::string file = root + "/notadir";
  std::ofstream(file) << "x";
  setenv("KORVEL_CWD", file.c_str(), 1);
  L_UTILS_vResetForTest();
  std::string out = captureStdout([] { ERROR_error("f", 1, "boom"); });
  EXPECT_NE(out.find(" Error opening "), std::string::npos) << out;
  EXPECT_NE(out.find("error: boom in f at 1"), std::string::npos) << out;
}

TEST_F(LUtils, SetSysDateGoesToTheJournalAndSkipsSmallSteps)
{
  L_UTILS_vSetSysDate(1797292800);  // 2026-12-15 00:00:00 UTC
  L_UTILS_vSetSysDate(1797292800 + 1800);
  L_UTILS_vSetSysDate(1797292800 + 7200);
  std::string journal = readFile(root + "/tmp/host-commands.log");
  EXPECT_NE(journal.find("journal date -u -s 2026.12.15-00:00:00 > /dev/null"), std::string::npos) << journal;
  EXPECT_EQ(journal.find("00:30:00"), std::string::npos) << journal;
  EXPECT_NE(journal.find("2026.12.15-02:00:00"), std::string::npos) << journal;
}

TEST_F(LUtils, DataDirectoryFollowsKorvelCwd)
{
  EXPECT_EQ(std::string(L_UTILS_cpGetPathnamePtr()), root + "/data");
  unsetenv("KORVEL_CWD");
  HP_SetRoot(root.c_str());
  L_UTILS_vResetForTest();
  EXPECT_EQ(std::string(L_UTILS_cpGetPathnamePtr()), root + "/usr/korvel");
}

TEST_F(LUtils, SimpleThreadCountsAsMainThread)
{
  static TASK seen;
  static volatile bool done;
  seen = 0;
  done = false;
  captureStdout([] {
    pthread_t t = L_UTILS_threadCreateSimpleThread("helper", [](void*) -> void* {
      seen = L_TASK_GetID(0);
      done = true;
      return nullptr;
    }, nullptr);
    ASSERT_NE(t, (pthread_t)0);
    for (int i = 0; i < 2000 && !done; ++i) usleep(1000);
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(seen, MAINTHREAD);
}

TEST(LUtilsText, Atoh)
{
  struct Case {
    const char* text;
    long value;
  } cases[] = {{"1F", 31}, {"g", 16}, {"ff", 255}, {"10 20", 16}, {"", 0}, {"z", 35}};
  for (const Case& c : cases) EXPECT_EQ(atoh(c.text), c.value) << c.text;
}

TEST(LUtilsText, Itoa)
{
  struct Case {
    int value;
    int radix;
    const char* text;
  } cases[] = {{0, 10, "0"}, {-42, 10, "-42"}, {255, 16, "FF"}, {35, 36, "Z"}, {5, 2, "101"},
               {-2147483647 - 1, 10, "-2147483648"}};
  for (const Case& c : cases) {
    char buf[40];
    EXPECT_STREQ(itoa(c.value, buf, c.radix), c.text);
  }
}

TEST(LUtilsText, NameLookups)
{
  EXPECT_STREQ(get_semaphore_name(0xFFFFFFFFu), "RC_TIMEOUT");
  EXPECT_STREQ(get_semaphore_name(340), "INVALID");
  EXPECT_STREQ(get_semaphore_name(104), "SEMA_VIEW_UPDATE");
  EXPECT_STREQ(get_task_name(74), "MAINTHREAD");
  EXPECT_STREQ(get_task_name(75), "INVALID");
  EXPECT_STREQ(get_mailbox_name(14), "M_NVRAM");
  EXPECT_STREQ(get_memory_name(1), "INVALID");
}
