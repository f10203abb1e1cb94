// Mutexes of the service-layer tables. They are robust: a task ended by another task's
// L_TASK_Terminate dies inside a wait, often one that takes its mutex back on the way out, and
// the next user must still get the mutex.
#pragma once

#include <errno.h>
#include <pthread.h>

inline void L_LOCK_vInit(pthread_mutex_t* mutex, bool recursive)
{
  pthread_mutexattr_t ma;
  pthread_mutexattr_init(&ma);
  if (recursive) pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(mutex, &ma);
  pthread_mutexattr_destroy(&ma);
}

// Marks a mutex taken over from a dead holder as usable; returns rc with EOWNERDEAD as 0.
inline int L_LOCK_iRecover(pthread_mutex_t* mutex, int rc)
{
  if (rc != EOWNERDEAD) return rc;
  pthread_mutex_consistent(mutex);
  return 0;
}

inline void L_LOCK_vLock(pthread_mutex_t* mutex) { L_LOCK_iRecover(mutex, pthread_mutex_lock(mutex)); }
