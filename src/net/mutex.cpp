// The message layer's locks over the service layer's nested mutexes.
#include "mutex.h"

#include "l_mutex.h"

BOOLEAN MUTEX_bInit(GMUTEX) { return TRUE; }
BOOLEAN MUTEX_bDestroy(GMUTEX) { return TRUE; }

// A nested lock is a success too.
static BOOLEAN s_taken(ERC rc) { return rc == 0 || rc == -lsMUTEX_NESTED; }

BOOLEAN MUTEX_bLock(GMUTEX mutex) { return s_taken(L_MUTEX_LockWait(mutex)); }
BOOLEAN MUTEX_bUnlock(GMUTEX mutex) { return s_taken(L_MUTEX_Unlock(mutex)); }
BOOLEAN MUTEX_bTryLock(GMUTEX mutex) { return L_MUTEX_Lock(mutex) != -lsMUTEX_BUSY; }
