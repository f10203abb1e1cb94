// User-visible texts of the readout engine (27-language tables).
#pragma once

#include "h_database.h"

#define T_INFO_TEXT_LIST(X)                                                                              \
  X(Off, "Off") X(Timer, "Timer") X(PhoneBluetooth, "Phone Bluetooth") X(LineOut, "Line Out")            \
  X(Battery, "Battery") X(DigitsFormat, "Digits Format") X(SmallTenths, "Small tenths") \
  X(LargeTenths, "Large tenths") X(NoTenths, "No tenths") X(UnitsDepth, "Units - Depth") X(Meters, "Meters") \
  X(Feet, "Feet") X(Fathoms, "Fathoms") X(DigitalReadouts, "Digital Readouts") X(Boxes, "Boxes")          \
  X(Overlay, "Overlay")  \
  X(hrs, "hrs") X(V, "V") X(Percent, "%") X(gal, "gal") X(Mid_L, "L") X(Mid_galhr, "gal/h")              \
  X(Mid_L_hr, "L/h") X(Mid_mpg, "mpg") X(Mid_km_L, "km/L") X(Degrees, "\xb0") X(am, "am") X(pm, "pm")    \
  X(North, "N") X(East, "E") X(South, "S") X(West, "W") X(Bearing, "Bearing") X(Distance, "Distance")   \
  X(MobAt, "MOB at:") X(ElapsedTime, "Elapsed Time:")

#define T_INFO_TEXT_DECLARE(name, text) extern const char* const T_INFO_TEXT_##name[27];
T_INFO_TEXT_LIST(T_INFO_TEXT_DECLARE)
#undef T_INFO_TEXT_DECLARE
