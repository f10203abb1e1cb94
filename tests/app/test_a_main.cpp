/*
 * Feeds lists of words to the unit's command-line parser and checks the option variables it leaves
 * behind. Those variables are global, so the fixture resets them before each test, and a test that
 * parses unrelated lists resets them in between. Words take effect from left to right, so the same
 * words in another order can give another result. Command lines that must be refused are parsed in
 * a child process, where exit status and message can be checked without ending the test program.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "a_main.h"
#include "l_options.h"

namespace {

// Takes the words by value because argv needs writable strings; the pointers into them end with
// the call. Slot 0 holds the program name.
void parse(std::vector<std::string> words)
{
  std::vector<char*> argv;
  static std::string prog = "ornax";
  argv.push_back(prog.data());
  for (std::string& w : words) argv.push_back(w.data());
  A_MAIN_vParseOptions((int)argv.size(), argv.data());
}

int enabledCount()
{
  int n = 0;
  for (BOOLEAN d : task_disabled) n += d ? 0 : 1;
  return n;
}

class Options : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // In this style the child runs the test program afresh instead of going on from a bare fork,
    // which matters when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    L_OPTIONS_vReset();
  }
};

}  // namespace

TEST_F(Options, DefaultsWithoutArguments)
{
  parse({});
  EXPECT_EQ(enabledCount(), 73);
  EXPECT_EQ(quit_seconds, 0u);
  EXPECT_EQ(opt_sleeper, 1000u);
  EXPECT_EQ(opt_fakekey, 0xFFFFFFFFu);
}

TEST_F(Options, AppliedLeftToRight)
{
  parse({"task_flush", "task_add", "2,18"});
  EXPECT_EQ(enabledCount(), 2);
  // Tasks are numbered from 1 on the command line and from 0 in the array, so 2 and 18 are entries
  // 1 and 17.
  EXPECT_FALSE(task_disabled[1]);
  EXPECT_FALSE(task_disabled[17]);

  L_OPTIONS_vReset();
  parse({"task_add", "2,18", "task_flush"});
  EXPECT_EQ(enabledCount(), 0);

  L_OPTIONS_vReset();
  // 0, 74 and -3 are passed over. 5 and 12 go off, 73 - 2 = 71, and adding 12 back makes 72.
  parse({"task_rem", "5,0,74,-3,12", "task_add", "12"});
  EXPECT_TRUE(task_disabled[4]);
  EXPECT_FALSE(task_disabled[11]);
  EXPECT_EQ(enabledCount(), 72);
}

TEST_F(Options, ValuesAndFlags)
{
  parse({"quit_sec", "30", "debug_sec", "5", "sleeper", "0", "fake_key", "3", "fake_transducer", "no_adc", "fsync",
         "nodisclaimer", "notone"});
  // quit_sec and sleeper are stored in milliseconds, debug_sec stays in seconds.
  EXPECT_EQ(quit_seconds, 30000u);
  EXPECT_EQ(debug_seconds, 5u);
  EXPECT_EQ(opt_sleeper, 0u);
  EXPECT_EQ(opt_fakekey, 3u);
  EXPECT_TRUE(opt_fake_transducer && opt_noadc && opt_fsync && opt_nodisclaimer && opt_notone);
  EXPECT_FALSE(opt_nolog);
  // No reset before this call: a later value replaces the earlier 0.
  parse({"sleeper", "7"});
  EXPECT_EQ(opt_sleeper, 7000u);
  // Times 1000 this gives 18446744073709551000, just under the 64-bit limit of
  // 18446744073709551615; one second more would pass it.
  parse({"quit_sec", "18446744073709551", "fake_key", "4294967295"});  // the largest that fit
  EXPECT_EQ(quit_seconds, 18446744073709551000u);
  EXPECT_EQ(opt_fakekey, 4294967295u);
}

TEST_F(Options, TaskListSkipsWordsThatAreNoNumber)
{
  // The x, the empty field and 7z are skipped without stopping the list, so 18 after them still
  // counts.
  parse({"task_flush", "task_add", "2,x,18,,7z"});
  EXPECT_EQ(enabledCount(), 2);
  EXPECT_FALSE(task_disabled[1]);
  EXPECT_FALSE(task_disabled[17]);
}

TEST_F(Options, BadCommandLinesStopWithStatusOne)
{
  struct Case {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"quit_sec"}, "specifier required for argument quit_sec"},
      {{"no_log", "task_add"}, "specifier required for argument task_add"},
      {{"bogus"}, "invalid argument bogus"},
      {{"Quit_sec", "3"}, "invalid argument Quit_sec"},
      {{"quit_sec", "ten"}, "invalid argument ten"},
      {{"debug_sec", "-1"}, "invalid argument -1"},
      {{"sleeper", "5ms"}, "invalid argument 5ms"},
      // numbers that do not fit their option: seconds times 1000 would wrap, keys are 32 bits
      {{"quit_sec", "18446744073709552"}, "invalid argument 18446744073709552"},
      {{"fake_key", "4294967297"}, "invalid argument 4294967297"},
      {{"debug_sec", "4294967296"}, "invalid argument 4294967296"},
      {{"sleeper", "18446744073709552"}, "invalid argument 18446744073709552"},
  };
  // EXPECT_EXIT matches the message against standard error, so the child first points its standard
  // output there.
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          dup2(2, 1);
          parse(c.words);
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.words[0];
  }
}
