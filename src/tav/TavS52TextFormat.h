// The formats of S-52 TE instructions, interpreted by the engine: a chart file's text is never
// handed to printf as a format. Literal text and "%%" are copied; exactly one conversion (flags
// "-+ 0#", a width and a precision of at most two digits each, an optional h, l or ll, then
// d i u x X o for an integer value, f F e E g G for a real one, s for a text) formats the value.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "TavTypes.h"

namespace TavLib {

class TavS52TextFormat {
 public:
  enum class Kind { Integer, Real, Text };
  // The formatted text; nothing when the format has no conversion or more than one, an
  // unknown or unsupported one (%n, *), or one that does not fit the kind of the value.
  static std::optional<QString> Format(const QString& format, Kind kind, const QVariant& value);
};

}  // namespace TavLib
