#include "h_platform.h"

#include "hp_path.h"

void H_PLATFORM_vSetup(void)
{
  // On the host this makes the host root with its stand-in devices.
  HP_vInit();
}
