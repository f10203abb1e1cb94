// Works on the host root of KORVEL_HOST_ROOT (default ./korvel-root) and nothing else.
#include <stdio.h>
#include <string.h>

#include "hostctl.h"

static const struct {
  const char* name;
  int (*run)(int, char**);
} s_commands[] = {
    {"key", HOSTCTL_iKey},       {"adc", HOSTCTL_iAdc},   {"card", HOSTCTL_iCard},
    {"screenshot", HOSTCTL_iScreenshot}, {"seed", HOSTCTL_iSeed}, {"status", HOSTCTL_iStatus},
};

static int s_usage(void)
{
  fprintf(stderr,
          "usage: korvel-hostctl key NAME tap|down|up\n"
          "       korvel-hostctl adc battery VOLTS | adc N RAW\n"
          "       korvel-hostctl card insert SLOT DIR [--protect] [--cid HEX] | card remove SLOT\n"
          "       korvel-hostctl screenshot FILE.png\n"
          "       korvel-hostctl seed [KEY=VALUE ...]\n"
          "       korvel-hostctl status [ITEM ...]\n");
  return 2;
}

int main(int argc, char** argv)
{
  if (argc < 2) return s_usage();
  for (const auto& c : s_commands)
    if (strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
  return s_usage();
}
