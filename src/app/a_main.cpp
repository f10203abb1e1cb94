#include "a_main.h"

#include <errno.h>
#include <malloc.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "a_status.h"
#include "a_tasks.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_nvram.h"
#include "h_platform.h"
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
#include "h_fs.h"
#include "t_ethernet.h"
#include "u_convert.h"
#include "u_shutdown.h"
#ifdef KORVEL_HOST
#include <stdio.h>

#include "omapfbvideoout.h"
#endif

// Mailbox:semaphore pairs bound at start; the other mailboxes get theirs from their own task.
static const struct {
  MBOX mbox;
  SEMA sema;
} s_mailboxSemas[] = {
    {2, 34},   {3, 36},   {4, 35},   {5, 55},   {6, 56},   {10, 41},  {7, 25},   {11, 51},  {9, 50},   {31, 37},
    {8, 48},   {15, 42},  {12, 38},  {13, 31},  {16, 44},  {14, 46},  {17, 52},  {18, 54},  {19, 45},  {20, 26},
    {21, 47},  {22, 28},  {24, 53},  {25, 27},  {26, 40},  {23, 23},  {27, 24},  {29, 43},  {32, 30},  {33, 57},
    {34, 58},  {35, 59},  {36, 60},  {37, 61},  {39, 29},  {40, 32},  {41, 33},  {45, 139}, {80, 297}, {46, 165},
    {53, 190}, {54, 192}, {57, 204}, {58, 206}, {83, 329}, {66, 240}, {49, 182}, {55, 195}, {59, 209}, {60, 210},
    {61, 211}, {63, 212}, {64, 223}, {78, 288}, {79, 290}, {62, 234}, {69, 251}, {72, 269}, {71, 264}, {77, 39},
    {81, 305}, {82, 324}, {73, 270}, {74, 275}, {75, 276}, {76, 278},
};

// Tasks Main starts after the start-up task is up, in this order.
static const TASK s_mainStartOrder[] = {27, 40, 70, 42, 49, 46, 47, 48, 50, 51, 62, 67, 65, 66, 68, 19,
                                        10, 24, 64, 9,  29, 13, 38, 39, 16, 32, 20, 21, 26, 22, 25, 12,
                                        55, 61, 11, 30, 52, 53, 54, 56, 69, 57, 73, 58, 63, 17, 71, 72};

static const struct {
  const char* word;
  BOOLEAN* flag;
} s_flags[] = {
    {"fake_transducer", &opt_fake_transducer}, {"no_log", &opt_nolog},           {"no_adc", &opt_noadc},
    {"fsync", &opt_fsync},                     {"nodisclaimer", &opt_nodisclaimer}, {"notone", &opt_notone},
};

#ifdef KORVEL_HOST
static void s_printUsage(FILE* out)
{
  fprintf(out,
          "usage: ornax [OPTION ...]   (the unit, on the host root KORVEL_HOST_ROOT, default ./korvel-root)\n"
          "  quit_sec N        stop after N seconds (exit status 4)\n"
          "  debug_sec N       watchdog: dump and stop (status 3) when nothing was logged for N seconds\n"
          "  task_flush        start no task; then task_add LIST / task_rem LIST (task numbers 1-73, e.g. 2,18)\n"
          "  fake_key N        press and release key slot N over and over\n"
          "  sleeper N         pause N ms before each simulated imaging return\n"
          "  fake_transducer   no transducer connected (point-of-sale returns)\n"
          "  no_log  no_adc  fsync  nodisclaimer  notone\n"
          "exit status: 1 argument error, 2 SIGINT or SIGTERM, 3 watchdog, 4 quit time, 10 reset or power-off\n"
          "window keys: %s\n",
          HP_FB_pcKeyMap());
}
#endif

// A command line the unit cannot take: on a PC its usage first, then the stop with status 1.
[[noreturn]] static void s_badArgument(const char* what, const char* word)
{
#ifdef KORVEL_HOST
  s_printUsage(stderr);
#endif
  bail_out("%s %s", what, word);
}

// A decimal number of at most max that fills the whole word; anything else stops the process.
static U64 s_parseNumber(const char* word, U64 max)
{
  char* end = nullptr;
  errno = 0;
  unsigned long long v = strtoull(word, &end, 10);
  if (word[0] == '\0' || word[0] == '-' || *end != '\0' || errno != 0 || v > max)
    s_badArgument("invalid argument", word);
  return v;
}

// Marks each task of a comma list; numbers outside 1..73 and words that are no number are skipped.
static void s_markTasks(const char* list, BOOLEAN disabled)
{
  const char* p = list;
  while (*p) {
    char* end = nullptr;
    long task = strtol(p, &end, 10);
    if (end == p || (*end != ',' && *end != '\0')) {
      log_me("ignoring task number in \"%s\"", list);
      while (*p && *p != ',') ++p;
    } else {
      if (task >= 1 && task <= NUM_TASKS) task_disabled[task - 1] = disabled;
      p = end;
    }
    if (*p == ',') ++p;
  }
}

static bool s_parseFlag(const char* word)
{
  for (const auto& f : s_flags) {
    if (strcmp(word, f.word) == 0) {
      *f.flag = TRUE;
      return true;
    }
  }
  return false;
}

void A_MAIN_vParseOptions(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (strcmp(word, "task_flush") == 0) {
      memset(task_disabled, TRUE, sizeof task_disabled);
      continue;
    }
    if (s_parseFlag(word)) continue;
    static const char* const valued[] = {"task_add", "task_rem", "quit_sec", "fake_key", "debug_sec", "sleeper"};
    bool takesValue = false;
    for (const char* v : valued) takesValue = takesValue || strcmp(word, v) == 0;
    if (!takesValue) s_badArgument("invalid argument", word);
    if (i + 1 >= argc) s_badArgument("specifier required for argument", word);
    const char* value = argv[++i];
    if (strcmp(word, "task_add") == 0) s_markTasks(value, FALSE);
    else if (strcmp(word, "task_rem") == 0) s_markTasks(value, TRUE);
    // values kept in thousandths must not wrap when scaled
    else if (strcmp(word, "quit_sec") == 0) quit_seconds = s_parseNumber(value, UINT64_MAX / 1000) * 1000;
    else if (strcmp(word, "fake_key") == 0) opt_fakekey = (U32)s_parseNumber(value, UINT32_MAX);
    else if (strcmp(word, "debug_sec") == 0) debug_seconds = (U32)s_parseNumber(value, UINT32_MAX);
    else opt_sleeper = s_parseNumber(value, UINT64_MAX / 1000) * 1000;
  }
}

static void s_initServiceLayer(void)
{
  // The timer set-up starts the timer thread; the task set-up records this thread as task 74.
  MUTEX_Init();
  SEMA_Init();
  MEM_Init();
  TIMER_Init();
  MBOX_Init();
  QUEUE_Init();
  TASK_Init(TaskParams);
}

#ifdef KORVEL_HOST
// On a PC, --help (or -h) as the only word prints the options and the window's keys; on the
// board it stays an invalid argument.
static bool s_printHelp(int argc, char** argv)
{
  if (argc != 2 || (strcmp(argv[1], "--help") != 0 && strcmp(argv[1], "-h") != 0)) return false;
  s_printUsage(stdout);
  return true;
}
#endif

int A_MAIN_iMain(int argc, char** argv)
{
  // Picture and tile buffers of 128 KB and more come and go all the time. With the allocator's
  // sliding threshold they move into the heaps once a few are freed, and the holes they leave
  // there are not given back: the unit grew by some 60 MB an hour under use. A fixed threshold
  // keeps each of them a mapping of its own, returned to the system when it is freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#ifdef KORVEL_HOST
  if (s_printHelp(argc, argv)) return 0;
#endif
  signal(SIGPIPE, SIG_IGN);
  A_MAIN_vParseOptions(argc, argv);
#ifdef KORVEL_HOST
  // After the options, so that a refused command line makes no folder; before any thread and
  // before the toolkit starts.
  HP_vKeepToolkitFoldersUnderRoot();
#endif
  log_me("%s start", model_string);
  // Two units on one set of settings files would overwrite each other's settings.
  if (!H_NVRAM_bLockDataDir()) bail_out("data directory %s is in use by another unit", L_UTILS_cpGetPathnamePtr());
  s_initServiceLayer();
  Main();
}

static void s_waitForStartupTask(void)
{
  if (task_disabled[STARTTASK - 1]) {
    // Nobody would ever say the unit is up.
    log_me("[%d]%s: start-up task disabled, nothing to run", __LINE__, __func__);
    lm_exit(__FILE__, __LINE__, 1);
  }
  while (!bStartupTaskInitialized) usleep(1);
}

// On a PC a stop from outside (signal, closed window, quit time) saves the settings first.
static void s_orderlyExit(void)
{
  A_STATUS_vListSettingTypes();
  U_SHUTDOWN_vShutdown(nullptr);
}

void Main(void)
{
  H_DATABASE_vInit();
  srand((unsigned)time(nullptr));
  H_PLATFORM_vSetup();
  for (const auto& b : s_mailboxSemas) L_MBOX_DefineSema(b.mbox, b.sema);
  U_CONVERT_vInitialiseConversionUtility();
  LS_sync_vInit();
  L_TASK_Start(UARTTASK);
  L_TASK_Start(STARTTASK);
  s_waitForStartupTask();
  T_ETHERNET_u32FormUnitIdentity();  // the restored settings are in; the sonar tasks compare with it
  for (TASK t : s_mainStartOrder) L_TASK_Start(t);
#ifdef KORVEL_HOST
  L_UTILS_vSetOrderlyExit(s_orderlyExit);
#endif
  A_STATUS_vServe();  // on the PC: the unit's state for korvel-hostctl status
  for (;;) sleep(3600);
}
