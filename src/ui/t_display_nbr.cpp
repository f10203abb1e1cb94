// Least forms of the autopilot's and the Bluetooth task's calls made by the
// power-key panel: the commands are only noted (and handed to a test's journal); each goes when
// its owner's module is built.
#include "t_display_nbr.h"

#include <atomic>

#include "l_utils.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

static std::atomic<void (*)(const char*)> s_pfnJournal{nullptr};

LEAST_FORM void T_DISPLAY_NBR_vSetJournal(void (*pfn)(const char* pName)) { s_pfnJournal.store(pfn); }


