// ornax-gen-lakecard: writes a lake-map test card directory (see gen_lakecard.h).
//   ornax-gen-lakecard OUT_DIR [--setup-length N] [--south] [--metric] [--grid-zero-tiles]
//                      [--narrow-symbols] [--dense] [--land R,G,B] [--broken KIND] [--parm KEY=VALUE]...
//   ornax-gen-lakecard CARD_ROOT --coastrim [--south] [--zone N]
// OUT_DIR gets the card's files (name it ".../TvaleMap/" for a card on a mount).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "gen_coastrim.h"
#include "gen_lakecard.h"
#include "tool_args.h"

// Turns the command line into an options struct and hands it to one of two writers, the card's or
// the zero-line layer's. Parsing ends before a writer runs, so a bad argument leaves no output. A
// writer that fails has its message printed and gives exit status 1.
static const char USAGE[] =
    "usage: ornax-gen-lakecard OUT_DIR [--setup-length N] [--south] [--metric] [--grid-zero-tiles] [--narrow-symbols]\n"
    "         [--dense] [--land R,G,B] [--broken KIND] [--parm KEY=VALUE]...\n"
    "       ornax-gen-lakecard CARD_ROOT --coastrim [--south] [--zone N]\n"
    "Writes a lake-map test card into OUT_DIR (name it .../TvaleMap/ for a card), or the zero-line layer\n"
    "of a card under CARD_ROOT. KIND: lzo-truncated rle-overrun perindex65 numgrids19 negative-loc\n"
    "length-past-file index-self empty-parm glyph-outside glyph-short cell-run-past-end cell-index-self\n"
    "text-past-file symbol-24bit\n";

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  if (argc < 2) return tool_args::Usage(USAGE);
  if (tool_args::IsOption(argv[1])) return tool_args::Unknown("ornax-gen-lakecard", argv[1], USAGE);
  // The mode word counts only directly after the directory; later on, the card loop rejects it as
  // unknown.
  if (argc >= 3 && strcmp(argv[2], "--coastrim") == 0) {
    // the zero-line layer of a card: "TvaleMap/" under CARD_ROOT
    coastrim::Options c;
    for (int i = 3; i < argc; ++i) {
      // South also moves the northing origin, whatever zone is given.
      if (strcmp(argv[i], "--south") == 0) c.south = true, c.originN = 6250000;
      else if (strcmp(argv[i], "--zone") == 0 && i + 1 < argc) c.zone = atoi(argv[++i]);
      else return tool_args::Unknown("ornax-gen-lakecard", argv[i], USAGE);
    }
    std::string error;
    if (!coastrim::Write(argv[1], c, &error)) return fprintf(stderr, "%s\n", error.c_str()), 1;
    return 0;
  }
  lakecard::Options o;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that lacks its value fails the bounds test and falls through to the unknown-option
    // branch.
    if (a == "--setup-length" && i + 1 < argc) o.setupLength = atoi(argv[++i]);
    else if (a == "--south") o.south = true;
    else if (a == "--metric") o.metric = true;
    else if (a == "--grid-zero-tiles") o.gridZeroTiles = true;
    else if (a == "--narrow-symbols") o.narrowSymbols = true;
    else if (a == "--dense") o.dense = true;
    else if (a == "--land" && i + 1 < argc && sscanf(argv[i + 1], "%d,%d,%d", &o.land[0], &o.land[1], &o.land[2]) == 3) i++;
    else if (a == "--broken" && i + 1 < argc) o.broken = argv[++i];
    else if (a == "--parm" && i + 1 < argc) o.parms.push_back(argv[++i]);
    else return tool_args::Unknown("ornax-gen-lakecard", argv[i], USAGE);
  }
  // Only set-ups of 28 or 29 bytes hold the hemisphere value. Raising the length after the loop
  // makes option order irrelevant: 25 with south becomes 28, while 29 stays.
  if (o.south && o.setupLength < 28) o.setupLength = 28;
  std::string error;
  if (!lakecard::Write(argv[1], o, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
