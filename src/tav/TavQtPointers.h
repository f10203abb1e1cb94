// Shared handles of Qt drawing assets, the form in which the engine passes and caches them.
#pragma once

#include <QSharedPointer>

class QBrush;
class QFontMetrics;
class QImage;
class QPen;

namespace TavLib {

using QPenPtr = QSharedPointer<QPen>;
using QBrushPtr = QSharedPointer<QBrush>;
using QFontMetricsPtr = QSharedPointer<QFontMetrics>;
using TavQImagePtr = QSharedPointer<QImage>;

}  // namespace TavLib
