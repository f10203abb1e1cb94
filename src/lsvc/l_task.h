// Numbered tasks over POSIX threads, and the per-task wait primitive the semaphores use.
#pragma once

#include <pthread.h>
#include <time.h>

#include "l_types.h"

// Task numbers of the task table (74, MAINTHREAD, is the process's first thread and every helper).
enum {
  RTXCBUG = 1, UARTTASK = 2, DUMMYTASK = 3,
  DISPTASK = 4, VIEWTASK = 5, VIEWKEYTASK = 6,
  ADCTASK = 7, KBDTASK = 8, SPEEDTASK = 9,
  INFOTASK = 10, PROCESSTASK = 11, PINGTASK = 12,
  CHARTTASK = 13, NVRTASK = 14, MENUTASK = 15,
  NAVTASK = 16, BTNCTASK = 17, STARTTASK = 18,
  TONETASK = 19, NMEATASK = 20, ALARMTASK = 21,
  PCCTASK = 22, BARTASK = 23, ACCTASK = 24,
  WTEMPTASK = 25, BATTTASK = 26, INLINETESTTASK = 27,
  ACCCOMM = 28, MMCTASK = 29, HISTORYTASK = 30,
  BUTTONTASK = 31, CHARTINFOTASK = 32, HISTORY3DTASK = 33,
  PROCESS3DTASK = 34, DEVELOPMENTTASK = 35, RENDER3DTASK = 36,
  BATHYMETRYTASK = 37, CHART3DTASK = 38, HTMLTASK = 39,
  ETHERNETTASK = 40, SOUNDTASK = 41, SLPDTASK = 42,
  SLPTESTTASK = 43, SOCKETTASK = 44, XIDTASK = 45,
  GMSGTASK = 46, GMSGSOCKETTASK = 47, GMSGTESTTASK = 48,
  SLPCLIENTTASK = 49, SUDPIN = 50, SUDPOUT = 51,
  RADARTASK = 52, RADARDATATASK = 53, RADARSERVERTASK = 54,
  PINGRECORDREADTASK = 55, RADARCLIENTTASK = 56, ETHBCASTTASK = 57,
  ETHUPDATERTASK = 58, MSSCONTROLTASK = 59, MSSBCASTTASK = 60,
  NETPINGRECEIVETASK = 61, CORVIOTASK = 62, BTREMOTETASK = 63,
  MESSAGEBOXTASK = 64, DEPTHORALIVETASK = 65, QUARROWTASK = 66,
  CORVIOREMOTETASK = 67, PLOTVAULTTASK = 68, CHIRPRADARSERVERTASK = 69,
  FCIDSERVERTASK = 70, VAREKNETWORKTASK = 71, QUANDELNETWORKTASK = 72,
  NMEA2KSTACKTASK = 73,
};

// One row of the task table the application supplies (73 rows, row 0 = task 1).
typedef struct {
  U16 TParamStackSize;                // bytes the task asks for; the host gives at least 1 MiB
  PRIORITY TParamPriority;            // executive scale: higher number = lower priority
  void (*TParamStartFunction)(void);  // entry; the thread ends when it returns
} TASK_PARAM;

// Task names, index = task number (0 empty, 74 "MAINTHREAD").
extern const char* const str_tasks[NUM_TASKS + 2];

// Builds the task table from 73 rows and records the calling thread as task 74.
// A later call takes the rows again for tasks that are not running.
ERC TASK_Init(const TASK_PARAM* params);
// Starts the task and returns once its thread runs; a task marked in task_disabled is skipped (0).
ERC L_TASK_Start(TASK task);
// Task number of a thread (0 = the calling thread); 74 for any thread that is not a table task.
TASK L_TASK_GetID(pthread_t thread);
// 100 minus the stored operating-system priority, or -lsTASK_INVALID.
S32 L_TASK_GetPriority(TASK task);
// Converts and applies a new priority (0 keeps the stored one) to the running thread.
ERC L_TASK_SetPriority(TASK task, PRIORITY priority);
// Ends the task's thread; for the calling task (or 0) the call does not return.
ERC L_TASK_Terminate(TASK task);
// TRUE while the task has a thread (74: always, once the table exists).
BOOLEAN L_TASK_bIsRunning(TASK task);
// Makes the task table when there is none yet (waits before TASK_Init); the first thread to
// ask becomes task 74.
void L_TASK_vEnsureTable(void);
// The calling task's bookkeeping after and before a blocking wait.
void L_TASK_Activate(void);
void L_TASK_Deactivate(void);
// The wait primitive: the two waits must be called with the task's mutex held.
ERC L_TASK_LockMutex(TASK task);
ERC L_TASK_UnlockMutex(TASK task);
ERC L_TASK_SignalConditional(TASK task);
ERC L_TASK_WaitConditional(TASK task);
// Waits until the absolute CLOCK_MONOTONIC deadline; -lsTIMEOUT when it passes.
ERC L_TASK_WaitConditionalTimed(TASK task, const struct timespec* deadline);
// The start of every blocking call of the service layer, also one that does not come to wait: the
// calling task ends here when another task's L_TASK_Terminate has asked it to meanwhile.
void L_TASK_vEndPoint(void);
// The blocking calls of the service layer's waits (a deadline of null waits without limit): the
// points where another task's L_TASK_Terminate ends the calling thread, inside the call or at its
// start when the end was asked before. Each returns what the call it makes returns:
// pthread_cond_timedwait or pthread_cond_wait; pthread_mutex_clocklock (CLOCK_MONOTONIC) or
// pthread_mutex_lock; a private futex wait on word while it holds value (FUTEX_WAIT_BITSET, the
// deadline on CLOCK_MONOTONIC); nanosleep(left, left).
int L_TASK_iWaitCond(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* deadline);
int L_TASK_iWaitMutex(pthread_mutex_t* mutex, const struct timespec* deadline);
long L_TASK_lWaitFutex(U32* word, U32 value, const struct timespec* deadline);
int L_TASK_iSleep(struct timespec* left);
// Task dump through log_me.
void L_TASK_Debug(void);
