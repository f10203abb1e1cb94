// Speeds between miles per hour, kilometres per hour and knots.
#pragma once

namespace TavLib {

enum TavSpeedUnits : unsigned char {
  TavSpeedUnits_MilesPerHour = 0,
  TavSpeedUnits_KilometersPerHour = 1,
  TavSpeedUnits_Knots = 2
};

class TavSpeed {
 public:
  // Single precision, one division by a fixed factor; an unknown unit leaves the value.
  static float Convert(unsigned char from, unsigned char to, float value);
};

}  // namespace TavLib
