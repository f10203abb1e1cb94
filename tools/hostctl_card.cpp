#include <stdio.h>

#include "hostctl.h"

int HOSTCTL_iCard(int, char**)
{
  fprintf(stderr, "korvel-hostctl card: not available in this build\n");
  return 2;
}
