#include <stdio.h>

#include "hostctl.h"

int HOSTCTL_iScreenshot(int, char**)
{
  fprintf(stderr, "korvel-hostctl screenshot: not available in this build\n");
  return 2;
}
