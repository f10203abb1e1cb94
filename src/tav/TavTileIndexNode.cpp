// A tile-index quad tree's node is its tile index and tile id; everything is inline.
#include "TavTileIndexNode.h"
