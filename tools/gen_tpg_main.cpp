// ornax-gen-tpg <file> [width height tile] [--stored-prefix] [--metadata] [--empty N]: writes a
// tiled picture there.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "gen_tpg.h"
#include "tool_args.h"

// Turns the command line into gen_tpg::Options and has gen_tpg::Write make the file; a bad size
// exits with 2, a failed write with 1.
static const char USAGE[] =
    "usage: ornax-gen-tpg FILE [WIDTH HEIGHT TILE] [--stored-prefix] [--metadata] [--empty N]...\n"
    "Writes a tiled picture into FILE (tiles of at least 8 pixels; --empty N leaves tile N empty).\n";

int main(int argc, char** argv)
{
  if (tool_args::Help(argc, argv, USAGE)) return 0;
  if (argc < 2) return tool_args::Usage(USAGE);
  if (tool_args::IsOption(argv[1])) return tool_args::Unknown("ornax-gen-tpg", argv[1], USAGE);
  gen_tpg::Options o;
  int at = 2;
  // The three sizes are taken together or not at all; the dash test keeps "FILE --empty 3
  // --metadata" from being read as sizes. A lone number falls through to the loop and is refused
  // as unknown.
  if (argc >= 5 && argv[2][0] != '-') {
    o.width = atoi(argv[2]), o.height = atoi(argv[3]), o.tile = atoi(argv[4]);
    at = 5;
  }
  for (int i = at; i < argc; i++) {
    if (strcmp(argv[i], "--stored-prefix") == 0) {
      o.storedPrefix = true;
    } else if (strcmp(argv[i], "--metadata") == 0) {
      o.metadata = true;
    } else if (strcmp(argv[i], "--empty") == 0 && i + 1 < argc) {
      o.emptyTiles.push_back(atoi(argv[++i]));
    } else {
      return tool_args::Unknown("ornax-gen-tpg", argv[i], USAGE);
    }
  }
  // Also catches sizes that are not numbers, for which atoi gives 0.
  if (o.width < 1 || o.height < 1 || o.tile < 8) {
    fprintf(stderr, "bad size\n");
    return 2;
  }
  std::string error;
  if (!gen_tpg::Write(argv[1], o, &error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
