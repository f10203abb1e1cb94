// Texts of the NMEA 2000 gauge pages shared by more than one of their modules (English in every
// narrow language, its wide form in the wide ones).
#pragma once

#include "u_wstring.h"

namespace n2k_text {

// The four pages' names ("Views" menu, view selection, their visibility items).
extern const ARRAY_OF_STRING_PTRS Data_Box;         // "NMEA2K Data Box"
extern const ARRAY_OF_STRING_PTRS Engine_View;      // "NMEA2K Two Engine View"
extern const ARRAY_OF_STRING_PTRS Gauge_View;       // "NMEA2K Gauge View"
extern const ARRAY_OF_STRING_PTRS One_Engine_View;  // "NMEA2K One Engine View"
extern const ARRAY_OF_STRING_PTRS VIEW_NMEA_2000;   // "NMEA 2000"
// The layer texts of simulation and of the point-of-sale state.
extern const ARRAY_OF_STRING_PTRS Simulation;
extern const ARRAY_OF_STRING_PTRS Optional_Accessory;
extern const ARRAY_OF_STRING_PTRS None;  // "None"

}  // namespace n2k_text
