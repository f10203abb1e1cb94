// ornax-gen-lakecard: writes a lake-map test card directory (see gen_lakecard.h).
//   ornax-gen-lakecard OUT_DIR [--setup-length N] [--south] [--metric] [--grid-zero-tiles]
//                      [--narrow-symbols] [--dense] [--broken KIND] [--parm KEY=VALUE]...
// OUT_DIR gets the card's files (name it ".../TvaleMap/" for a card on a mount).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "gen_lakecard.h"

int main(int argc, char** argv)
{
  if (argc < 2) {
    fprintf(stderr,
            "usage: %s OUT_DIR [--setup-length N] [--south] [--metric] [--grid-zero-tiles] [--narrow-symbols] [--dense] "
            "[--broken lzo-truncated|rle-overrun|perindex65|numgrids19|negative-loc|length-past-file|index-self|"
            "empty-parm|glyph-outside|glyph-short|cell-run-past-end|cell-index-self|text-past-file|symbol-24bit] "
            "[--parm KEY=VALUE]...\n",
            argv[0]);
    return 2;
  }
  lakecard::Options o;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--setup-length" && i + 1 < argc) o.setupLength = atoi(argv[++i]);
    else if (a == "--south") o.south = true;
    else if (a == "--metric") o.metric = true;
    else if (a == "--grid-zero-tiles") o.gridZeroTiles = true;
    else if (a == "--narrow-symbols") o.narrowSymbols = true;
    else if (a == "--dense") o.dense = true;
    else if (a == "--broken" && i + 1 < argc) o.broken = argv[++i];
    else if (a == "--parm" && i + 1 < argc) o.parms.push_back(argv[++i]);
    else {
      fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (o.south && o.setupLength < 28) o.setupLength = 28;
  std::string error;
  if (!lakecard::Write(argv[1], o, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
