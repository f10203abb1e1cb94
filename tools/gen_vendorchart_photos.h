// The harbour card's aerial photos: the photo file that pairs with the harbour chart by its name
// (HARBOUR.AP beside HARBOUR.nv2) and the tiled pictures it names, which a card holds under
// VAVUDIZIZ/CHARTS/TOPDOWN/.
// The photo file: a chart header of 130 bytes (the photo signature at address 4), a section
// directory, and a section of photo groups, each a group record of its box followed by its
// photo records (box in chart metres, picture size, zoom levels, file name), ended by a link.
#pragma once

#include <string>
#include <vector>

#include "gen_vendorchart.h"

namespace vendorchart {

struct AerialPhoto {
  std::string name;
  int u0, v0, u1, v1;  // the ground the photo covers, in the harbour map's units
  int width, height;   // pixels
  bool onCard;         // written beside the photo file (else listed only)
};

// The land of the harbour map west of its coast (units 0 to 1400) in a mosaic of two columns and
// four rows, one photo listed but not on the card, and a group out in the lake east of the map.
std::vector<AerialPhoto> HarbourAerialPhotos();
// The photo file's bytes.
Bytes HarbourAerialPhotoFile();
// The photos on the card as tiled pictures in dir; false with *error when one cannot be written.
bool WriteHarbourAerialPhotos(const std::string& dir, std::string* error);

}  // namespace vendorchart
