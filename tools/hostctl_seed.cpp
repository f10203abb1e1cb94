#include <stdio.h>

#include "hostctl.h"

int HOSTCTL_iSeed(int, char**)
{
  fprintf(stderr, "korvel-hostctl seed: not available in this build\n");
  return 2;
}
