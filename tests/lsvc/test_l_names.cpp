/*
 * Pins the numbers of tasks, semaphores, mailboxes, queues, mutexes and memory to their name
 * tables. The first test probes both ends of each table through its lookup function; the second
 * reads some tables directly at chosen numbers, where an entry added or dropped earlier in a list
 * would shift the name.
 */
#include <gtest/gtest.h>

#include "l_mbox.h"
#include "l_mem.h"
#include "l_mutex.h"
#include "l_queue.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"

TEST(Names, EveryTableEndsWhereItsNumbersEnd)
{
  struct Case {
    const char* (*lookup)(U32);
    U32 last;
    const char* lastName;
  } cases[] = {
      {get_task_name, 74, "MAINTHREAD"},
      {get_semaphore_name, 339, "SEMA_BT_CONF_UNPAIR_REC"},
      {get_mailbox_name, 83, "M_NMEA2K_STACK"},
      {get_queue_name, 13, "Q_JSON_MSG"},
      {get_mutex_name, 119, "RES_NMEA2000_STACK"},
      {get_memory_name, 0, ""},
  };
  // The memory row has last 0, so it wants an empty name at 0 and INVALID already at 1.
  for (const Case& c : cases) {
    EXPECT_STREQ(c.lastName, c.lookup(c.last));
    EXPECT_STREQ("INVALID", c.lookup(c.last + 1));
    EXPECT_STREQ("", c.lookup(0));
  }
}

TEST(Names, NumbersAndNamesAgree)
{
  EXPECT_STREQ("MENUTASK", str_tasks[MENUTASK]);
  EXPECT_EQ(15, MENUTASK);
  EXPECT_STREQ("SEMA_DISPINIT_COMPLETE", str_semaphores[SEMA_DISPINIT_COMPLETE]);
  EXPECT_EQ(170, SEMA_DISPINIT_COMPLETE);
  EXPECT_STREQ("SEMA_DATA_CHIRP_RADAR_SERVER", str_semaphores[290]);
  EXPECT_STREQ("M_DATA_CHIRP_RADAR_SERVER", str_mailboxes[79]);
  EXPECT_EQ(8, RES_MENU);
  EXPECT_STREQ("RES_TRUETYPE_FONT", str_mutexes[106]);
  EXPECT_EQ(164, CMD_ID_COUNT);
  EXPECT_EQ(163, CMD_ID_QUANDEL_NETWORKING_DEVICE_INFO);
  EXPECT_STREQ("Q_PING", str_queues[Q_PING]);
}
