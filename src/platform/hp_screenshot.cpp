// The shown page of a host frame buffer and whether a unit runs on its root, read from outside.
#include "hp_screenshot.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "omapfbvideoout.h"

// A reader on the FIFO: opening it for writing without waiting succeeds only then.
static bool s_fifoRead(const std::string& fifo)
{
  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A flock on dir held by any process: a line "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE ..."
// of /proc/locks.
static bool s_locked(const std::string& dir)
{
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return false;
  char want[64];
  snprintf(want, sizeof want, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev), (unsigned long)st.st_ino);
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string n, kind, mode, access, pid, file;
    words >> n >> kind >> mode >> access >> pid >> file;
    if (kind == "FLOCK" && file == want) return true;
  }
  return false;
}

// The page number the pan file holds, -1 when it holds none of the four.
static int s_shownPage(const std::string& pan)
{
  FILE* f = fopen(pan.c_str(), "re");
  if (f == nullptr) return -1;
  int page = -1;
  if (fscanf(f, "%d", &page) != 1) page = -1;
  fclose(f);
  return page >= 0 && page < OMAPFB_PAGES ? page : -1;
}

// Reads exactly n bytes at offset, retrying short reads.
static bool s_readAt(int fd, void* to, size_t n, off_t offset)
{
  uint8_t* p = (uint8_t*)to;
  while (n > 0) {
    const ssize_t got = pread(fd, p, n, offset);
    if (got <= 0) return false;
    p += got, n -= (size_t)got, offset += got;
  }
  return true;
}

bool HP_SCREENSHOT_bUnitRuns(const std::string& statusFifo, const std::string& dataDir)
{
  return s_fifoRead(statusFifo) || s_locked(dataDir);
}

HP_SCREENSHOT HP_SCREENSHOT_eReadShownPage(const std::string& fb, std::vector<uint16_t>* page)
{
  const int shown = s_shownPage(fb + ".pan");
  if (shown < 0) return HP_SCREENSHOT_NO_PAGE;
  const int fd = open(fb.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || (size_t)st.st_size < (size_t)OMAPFB_PAGE_BYTES * OMAPFB_PAGES) {
    if (fd >= 0) close(fd);
    return HP_SCREENSHOT_NOT_PAGES;
  }
  // The buffers of earlier reads go round through the swap below: a caller that keeps its vector
  // (a test polling the screen) takes no fresh memory a read.
  static thread_local std::vector<uint16_t> pixels;
  pixels.resize((size_t)OMAPFB_WIDTH * OMAPFB_HEIGHT);
  const bool read = s_readAt(fd, pixels.data(), OMAPFB_PAGE_BYTES, (off_t)shown * OMAPFB_PAGE_BYTES);
  close(fd);
  if (!read) return HP_SCREENSHOT_NOT_PAGES;
  page->swap(pixels);
  return HP_SCREENSHOT_TAKEN;
}
