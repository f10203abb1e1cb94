#include <stdio.h>

#include "hostctl.h"

int HOSTCTL_iKey(int, char**)
{
  fprintf(stderr, "korvel-hostctl key: not available in this build\n");
  return 2;
}
