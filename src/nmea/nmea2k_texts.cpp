/*
 * Defines once the texts that the gauge-page modules share; the header must come first, because
 * its extern declarations give these const arrays the external linkage without which other modules
 * could not link to them.
 */
#include "nmea2k_texts.h"

namespace n2k_text {

const ARRAY_OF_STRING_PTRS Data_Box = U_WSTRING_TEXT27("NMEA2K Data Box");
const ARRAY_OF_STRING_PTRS Engine_View = U_WSTRING_TEXT27("NMEA2K Two Engine View");
const ARRAY_OF_STRING_PTRS Gauge_View = U_WSTRING_TEXT27("NMEA2K Gauge View");
const ARRAY_OF_STRING_PTRS One_Engine_View = U_WSTRING_TEXT27("NMEA2K One Engine View");
const ARRAY_OF_STRING_PTRS VIEW_NMEA_2000 = U_WSTRING_TEXT27("NMEA 2000");
const ARRAY_OF_STRING_PTRS Simulation = U_WSTRING_TEXT27("Simulation");
const ARRAY_OF_STRING_PTRS Optional_Accessory = U_WSTRING_TEXT27("Optional Accessory Required to Support This View");
const ARRAY_OF_STRING_PTRS None = U_WSTRING_TEXT27("None");

}  // namespace n2k_text
