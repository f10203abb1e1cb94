// Least forms of the processing task's neighbour calls (see the header). Each is weak: the
// owner's module replaces it when it is linked.
#include "t_n_process_nbr.h"

#include "t_n_process_accum.h"

#define LEAST_FORM __attribute__((weak))

// Sonar history: owned by the sonar views.

// Card task: playback keeps its place only once the card module's playback exists.
LEAST_FORM void T_MMC_vSeekPingsInPlaybackFile(U32*) {}
