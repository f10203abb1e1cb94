// The chart engine's one logging category: every debug line of the engine goes through it.
// Its debug messages are off in the unit unless switched on ("ornax.tav.debug=true" in the Qt
// logging rules); the engine's tests switch them on.
#pragma once

#include <QLoggingCategory>

namespace TavLib {
Q_DECLARE_LOGGING_CATEGORY(tavLog)
}
