// Exceptions built from Qt texts keep their UTF-8 form.
#include "TavException.h"

#include <QString>

namespace TavLib {

TavException::TavException(const QString& message) : m_message(message.toStdString()) {}
TavCryptoException::TavCryptoException(const QString& message) : m_message(message.toStdString()) {}
TavNotImplementedException::TavNotImplementedException(const QString& message)
    : m_message(message.toStdString()) {}
TavTideCurrentException::TavTideCurrentException(const QString& message)
    : m_message(message.toStdString()) {}

}  // namespace TavLib
