// The message layer's locks: service-layer mutexes (nested; the owning task may lock again).
#pragma once

#include "l_types.h"

typedef MUTEX RESOURCE;
typedef RESOURCE GMUTEX;

BOOLEAN MUTEX_bInit(GMUTEX mutex);     // nothing to do: TRUE
BOOLEAN MUTEX_bDestroy(GMUTEX mutex);  // nothing to do: TRUE
// Waits for the mutex without a time-out; TRUE when the service layer took it.
BOOLEAN MUTEX_bLock(GMUTEX mutex);
BOOLEAN MUTEX_bUnlock(GMUTEX mutex);
// Does not wait: FALSE only when another task holds it.
BOOLEAN MUTEX_bTryLock(GMUTEX mutex);

// Holds a mutex for the life of a scope.
struct MUTEX_LOCKED {
  GMUTEX mutex;
  explicit MUTEX_LOCKED(GMUTEX m) : mutex(m) { MUTEX_bLock(mutex); }
  ~MUTEX_LOCKED() { MUTEX_bUnlock(mutex); }
  MUTEX_LOCKED(const MUTEX_LOCKED&) = delete;
  MUTEX_LOCKED& operator=(const MUTEX_LOCKED&) = delete;
};
