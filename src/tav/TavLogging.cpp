// The chart engine's logging category, debug messages off unless the logging rules switch them on.
#include "TavLogging.h"

namespace TavLib {
Q_LOGGING_CATEGORY(tavLog, "ornax.tav", QtInfoMsg)
}
