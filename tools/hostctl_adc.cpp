#include <stdio.h>

#include "hostctl.h"

int HOSTCTL_iAdc(int, char**)
{
  fprintf(stderr, "korvel-hostctl adc: not available in this build\n");
  return 2;
}
