// screenshot FILE.png: the page the unit shows, read from the host frame buffer ROOT/dev/fb0
// (four pages) and the shown page number in ROOT/dev/fb0.pan.
#include <stdio.h>

#include <string>
#include <vector>

#include "hostctl.h"
#include "hp_path.h"
#include "hp_png.h"
#include "hp_screenshot.h"
#include "omapfbvideoout.h"

int HOSTCTL_iScreenshot(int argc, char** argv)
{
  if (argc != 1) {
    fprintf(stderr, "usage: korvel-hostctl screenshot FILE.png\n");
    return 2;
  }
  if (!HOSTCTL_bOpenRoot("screenshot", false)) return 1;
  // With no unit the frame buffer holds the last picture of one that has ended.
  if (!HOSTCTL_bUnitRuns()) return HOSTCTL_iNoUnit("screenshot");
  const std::string fb = HP_Path("/dev/fb0");
  std::vector<uint16_t> page;
  switch (HP_SCREENSHOT_eReadShownPage(fb, &page)) {
    case HP_SCREENSHOT_NO_PAGE:
      fprintf(stderr, "korvel-hostctl screenshot: no page shown yet (%s.pan)\n", fb.c_str());
      return 1;
    case HP_SCREENSHOT_NOT_PAGES:
      fprintf(stderr, "korvel-hostctl screenshot: %s is not a frame buffer of four pages\n", fb.c_str());
      return 1;
    case HP_SCREENSHOT_TAKEN:
      break;
  }
  if (!HP_PNG_bWriteRGB565(argv[0], page.data(), OMAPFB_WIDTH, OMAPFB_HEIGHT, OMAPFB_WIDTH * 2)) {
    fprintf(stderr, "korvel-hostctl screenshot: cannot write %s\n", argv[0]);
    return 1;
  }
  printf("screenshot of the unit of %s written to %s\n", HP_Root(), argv[0]);
  return 0;
}
