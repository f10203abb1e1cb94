// The grid file of a lake package ("grid.txt"): size, origin, cell size and UTM zone of the
// lake's raster, as "key,value" lines.
#pragma once

#include <stddef.h>

class CReadGridFile {
 public:
  typedef enum { UNKNOWN = 0, GRS80 = 1 } DATUM_PLANE;

  struct Lake_Data {
    int iNumberRows;
    int iNumberCols;
    double dUtmXCenter;  // easting of the grid origin (south-west), whole metres
    double dUtmYCenter;  // northing of the grid origin
    int s32CellSize;     // metres
    bool bUtmProjection;
    int s32UtmZone;  // signed: negative is southern; 0 when the file names none
    DATUM_PLANE m_eDatum;
  };

  // TRUE when the file was read, also when keys were missing (those fields stay 0). Path: a real
  // path (already mapped); links are not followed.
  bool bGetLakeDataFromGrid(const char* realPath, Lake_Data& record);
  // The same over text in memory (every reader of grid text goes through it).
  void vParseGridText(const char* text, size_t size, Lake_Data& record);
  // Zeroes every field, the zone too: a grid without a zone keeps zone 0.
  void vInitLakeDataRecord(Lake_Data& record);
};
