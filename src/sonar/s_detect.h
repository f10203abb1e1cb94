// Transducer detection at start-up: by the configuration, by the temperature sensor built
// into many transducers, or by test pings whose returns stand clearly above the noise.
#pragma once

#include "l_types.h"

// TRUE when a transducer is taken as connected; FALSE always with fake_transducer.
BOOLEAN S_DETECT_bTransducerConnected(void);
