// screenshot FILE.png: the page the unit shows, read from the host frame buffer ROOT/dev/fb0
// (four pages) and the shown page number in ROOT/dev/fb0.pan.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hostctl.h"
#include "hp_path.h"
#include "hp_png.h"
#include "omapfbvideoout.h"

static int s_shownPage(void)
{
  FILE* f = fopen(HP_Path("/dev/fb0.pan").c_str(), "r");
  if (f == nullptr) return -1;
  int page = -1;
  if (fscanf(f, "%d", &page) != 1) page = -1;
  fclose(f);
  return page >= 0 && page < OMAPFB_PAGES ? page : -1;
}

int HOSTCTL_iScreenshot(int argc, char** argv)
{
  if (argc != 1) {
    fprintf(stderr, "usage: korvel-hostctl screenshot FILE.png\n");
    return 2;
  }
  if (!HOSTCTL_bOpenRoot("screenshot", false)) return 1;
  // With no unit the frame buffer holds the last picture of one that has ended.
  if (!HOSTCTL_bUnitRuns()) return HOSTCTL_iNoUnit("screenshot");
  std::string fb = HP_Path("/dev/fb0");
  int page = s_shownPage();
  if (page < 0) {
    fprintf(stderr, "korvel-hostctl screenshot: no page shown yet (%s.pan)\n", fb.c_str());
    return 1;
  }
  int fd = open(fb.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || (size_t)st.st_size < (size_t)OMAPFB_PAGE_BYTES * OMAPFB_PAGES) {
    fprintf(stderr, "korvel-hostctl screenshot: %s is not a frame buffer of four pages\n", fb.c_str());
    if (fd >= 0) close(fd);
    return 1;
  }
  void* base = mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (base == MAP_FAILED) {
    perror("korvel-hostctl screenshot");
    return 1;
  }
  const uint16_t* px = (const uint16_t*)((const uint8_t*)base + (size_t)page * OMAPFB_PAGE_BYTES);
  bool ok = HP_PNG_bWriteRGB565(argv[0], px, OMAPFB_WIDTH, OMAPFB_HEIGHT, OMAPFB_WIDTH * 2);
  munmap(base, (size_t)st.st_size);
  if (!ok) {
    fprintf(stderr, "korvel-hostctl screenshot: cannot write %s\n", argv[0]);
    return 1;
  }
  printf("screenshot of the unit of %s written to %s\n", HP_Root(), argv[0]);
  return 0;
}
