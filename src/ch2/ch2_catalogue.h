// The vendor chart access's built-in catalogues (generated into ch2_catalogue.cpp by
// tools/gen_ch2_catalogue.py): the object-class table, 256 entries of 140 bytes indexed by
// the vendor's class number; the attribute table, 259 entries of 16 bytes indexed by attribute
// code (0 and 258 empty); the English texts of enumerated values, 2,857 of them.
#pragma once

#include "gp2readb.h"

enum { CH2_OBJECT_CLASSES = 256, CH2_CLASS_ATTRIBUTES = 64, CH2_ATTRIBUTE_ENTRIES = 259, CH2_ENUM_TEXTS = 2857 };

typedef struct {
  char acAcronym[7];  // six characters and a NUL; "undef " for undefined classes
  UCHAR ucPoint, ucLine, ucArea;
  UCHAR ucClass;    // equal to the index
  UCHAR ucLayerId;  // a layer code with its type bits clear
  UINT16 ausAttributes[CH2_CLASS_ATTRIBUTES];  // ends at the first 0
} CH2_OBJECTCLASS2;

typedef struct {
  char acAcronym[8];  // NUL-padded; upper case for S-57 attributes, lower case for the vendor's own
  UINT16 usCode;
  char cStorageType;
  UCHAR ucUnit;
  UCHAR ucFurther;
  UCHAR ucZero;
  SINT16 sDivisorOrText;  // divisor of numeric types, first value text of E and L types
} CH2_ATTRIBUTEENTRY2;

static_assert(sizeof(CH2_OBJECTCLASS2) == 140, "a class entry is 140 bytes");
static_assert(sizeof(CH2_ATTRIBUTEENTRY2) == 16, "an attribute entry is 16 bytes");

extern const CH2_OBJECTCLASS2 ch2_asObjectClasses[CH2_OBJECT_CLASSES];
extern const CH2_ATTRIBUTEENTRY2 ch2_asAttributes[CH2_ATTRIBUTE_ENTRIES];
extern const char* const ch2_apcEnumTexts[CH2_ENUM_TEXTS];
