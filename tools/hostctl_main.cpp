// Works on the host root of KORVEL_HOST_ROOT (default ./korvel-root) and nothing else.
#include <stdio.h>
#include <string.h>

#include "hostctl.h"

// Matches the first argument against a table of command names and hands the remaining arguments to
// the handler found there, whose return value becomes the exit status. Before that, main answers
// requests for help and refuses unknown options, so a handler runs only once both checks have
// passed. A new command needs a row here and its lines in the usage text.
static const struct {
  const char* name;
  int (*run)(int, char**);
} s_commands[] = {
    {"key", HOSTCTL_iKey},       {"adc", HOSTCTL_iAdc},   {"card", HOSTCTL_iCard},
    {"screenshot", HOSTCTL_iScreenshot}, {"seed", HOSTCTL_iSeed}, {"status", HOSTCTL_iStatus},
};

static void s_printUsage(FILE* out)
{
  // The joined literals are one format string with no arguments, so a percent sign added to the
  // text must be doubled.
  fprintf(out,
          "usage: korvel-hostctl key NAME tap|down|up\n"
          "       korvel-hostctl adc battery VOLTS | adc N RAW\n"
          "       korvel-hostctl card insert SLOT DIR [--protect] [--cid HEX] | card remove SLOT\n"
          "       korvel-hostctl screenshot FILE.png\n"
          "       korvel-hostctl seed [KEY=VALUE ...]\n"
          "       korvel-hostctl status [ITEM ...]\n"
          "Works on the host root KORVEL_HOST_ROOT (default ./korvel-root): key, screenshot and seed need\n"
          "it to exist; key and screenshot need a unit running there, seed needs none.\n"
          "  key        presses (down), releases (up) or taps a key of the unit's keypad\n"
          "  adc        sets an analogue input: the battery voltage, or a raw reading\n"
          "  card       puts directory DIR into slot 0 or 1 as a card, or takes the card out\n"
          "  screenshot writes the page the unit shows as a PNG file\n"
          "  seed       takes the data directory past first start and burn-in, with the settings given\n"
          "  status     running or stopped, the system state, the view and the settings items asked for\n"
          "             (the word waypoints: the stored waypoints of all tables; n2k:ID: the NMEA 2000\n"
          "             value of data id ID; menu: the rows of the open menu; keystaken: the presses and\n"
          "             releases the unit's keys have taken, which key waits on; boxes: the queued\n"
          "             message boxes' texts; sources0..sources8: a network-source tab's entries;\n"
          "             alarm: the alarm shown, -1 for none; pending:KEY: the messages waiting in the\n"
          "             mailbox a task published under settings key KEY; ais: the AIS table's vessels;\n"
          "             pool: BLOCKSIZE:FREE/COUNT of each memory partition; poollow: the same with the\n"
          "             fewest free since start)\n");
}

// Returns 2 for main to pass on, with the text on stderr; help that was asked for goes to stdout
// with status 0.
static int s_usage(void)
{
  s_printUsage(stderr);
  return 2;
}

int main(int argc, char** argv)
{
  if (argc < 2) return s_usage();
  if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "help") == 0) {
    s_printUsage(stdout);
    return 0;
  }
  for (const auto& c : s_commands) {
    if (strcmp(argv[1], c.name) != 0) continue;
    // --help after a command too; an option a command does not take is refused before it runs
    for (int i = 2; i < argc; i++) {
      // This scan covers all arguments before options are judged: "card --bogus --help" prints the
      // help and exits 0. The bare word "help" counts only in first place.
      if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
        s_printUsage(stdout);
        return 0;
      }
    }
    for (int i = 2; i < argc; i++) {
      const bool cardOption = strcmp(c.name, "card") == 0 && (strcmp(argv[i], "--protect") == 0 || strcmp(argv[i], "--cid") == 0);
      // Only a double dash marks an option here, so "adc 3 -5" reaches its handler with the -5
      // intact.
      if (strncmp(argv[i], "--", 2) == 0 && !cardOption) {
        fprintf(stderr, "korvel-hostctl %s: unknown option %s\n", c.name, argv[i]);
        return s_usage();
      }
    }
    // The handler's argv[0] is its first own argument: "key NAME tap" arrives as argc 2 with NAME
    // at index 0.
    return c.run(argc - 2, argv + 2);
  }
  fprintf(stderr, "korvel-hostctl: no command %s\n", argv[1]);
  return s_usage();
}
