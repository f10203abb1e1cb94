// Logging, process-stopping paths, fatal-error record and small process utilities.
#pragma once

#include <pthread.h>
#include <sys/time.h>

#include "l_types.h"

// One line on standard output: "%5d.%03d %5d.%03d %2d %s %s\r\n" (since previous line,
// since start, task number, task name, text). Also runs the quit-time check.
void log_me(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs even with no_log, then exits with status 1.
[[noreturn]] void bail_out(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs "exit from file %s line #%d status %d" and exits.
[[noreturn]] void lm_exit(const char* file, int line, int status);
// Appends the time and "error: %s in %s at %d\n" to FATAL.LOG in the data directory, and logs it.
void ERROR_error(const char* file, int line, const char* description);
void __rt_raise(void);
// Milliseconds since the service-layer clock origin; fills tv when given.
U32 lm_gettime(struct timeval* tv);

// Helper thread (not a task: it counts as task 74) with a 24576-byte stack; 0 on failure.
pthread_t L_UTILS_threadCreateSimpleThread(const char* name, void* (*entry)(void*), void* arg);
void L_UTILS_vSetSysDate(U32 secondsSince1970);
// The data directory: KORVEL_CWD, else "/usr/korvel" (on the host mapped under the host root).
const char* L_UTILS_cpGetPathnamePtr(void);
void show_linux_priority(const char* name);
char* itoa(int value, char* out, int radix);
long atoh(const char* text);
void rtxcbug(void);

// Name tables of the service-layer objects (entry 0 empty).
const char* get_task_name(U32 task);
const char* get_semaphore_name(U32 sema);
const char* get_queue_name(U32 queue);
const char* get_mutex_name(U32 mutex);
const char* get_mailbox_name(U32 mbox);
const char* get_memory_name(U32 map);

// The orderly shutdown a stop by SIGTERM, SIGINT or the quit time runs before its exit status
// (settings written); registered by the application once its tasks run. None: exit at once.
typedef void (*L_UTILS_EXIT_FN)(void);
void L_UTILS_vSetOrderlyExit(L_UTILS_EXIT_FN fn);

// Runs the seven table dumps (task, timer, semaphore, queue, mutex, mailbox, memory) on standard error.
void L_UTILS_vDumpAll(void);

// Tests only: forget the first-call state so that log_me re-reads its options.
void L_UTILS_vResetForTest(void);
