// Shared-pointer names of the Qt devices the chart engine passes between its classes.
#pragma once

#include <QSharedPointer>

class QBuffer;
class QFile;
class QMutex;

namespace TavLib {

using TavQFilePtr = QSharedPointer<QFile>;
using TavQBufferPtr = QSharedPointer<QBuffer>;
using TavQMutexPtr = QSharedPointer<QMutex>;

}  // namespace TavLib
