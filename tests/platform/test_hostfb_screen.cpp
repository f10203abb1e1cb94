// The host frame buffer's screen image: ROOT/screen/last.png follows the shown page's picture.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hp_path.h"
#include "hp_png.h"
#include "omapfbvideoout.h"
#include "temp_dir.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

ino_t inodeOf(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<uint8_t> pngOf(const osal_buf_t& page)
{
  return HP_PNG_vEncodeRGB565((const uint16_t*)page.buffer, OMAPFB_WIDTH, OMAPFB_HEIGHT, OMAPFB_WIDTH * 2);
}

void paint(const osal_buf_t& page, uint16_t colour)
{
  uint16_t* px = (uint16_t*)page.buffer;
  for (size_t i = 0; i < (size_t)OMAPFB_WIDTH * OMAPFB_HEIGHT; i++) px[i] = colour;
}

}  // namespace

// The same picture panned to on another page leaves the file alone (a new file is a new inode:
// it is written aside and renamed); a change drawn into the shown page is written, byte for byte
// the shown picture.
TEST(HostScreen, TheImageIsWrittenWhenTheShownPictureChangesAndOnlyThen)
{
  unsetenv("DISPLAY");  // headless: the presenter writes the file
  unsetenv("WAYLAND_DISPLAY");
  const std::string root = test_support::MakeTempDir("ornax-fbpng");  // the presenter thread writes there to the end
  const std::string last = root + "/screen/last.png";
  HP_SetRoot(root.c_str());
  omapfb_osal_surface_t s = {};
  ASSERT_EQ(0, omapfb_open(&s));
  ASSERT_EQ(0, omapfb_start(&s));
  osal_buf_t a = {}, b = {};
  omapfb_getpbuff(&s, &a);
  omapfb_getpbuff(&s, &b);

  paint(a, 0x07E0);
  omapfb_putpbuff(&s, &a);
  HP_FB_vFlushScreen();
  EXPECT_EQ(readFile(last), pngOf(a));
  const ino_t first = inodeOf(last);

  paint(b, 0x07E0);
  omapfb_putpbuff(&s, &b);
  HP_FB_vFlushScreen();
  EXPECT_EQ(inodeOf(last), first) << "the same picture on another page";

  ((uint16_t*)b.buffer)[(size_t)OMAPFB_WIDTH * OMAPFB_HEIGHT - 1] = 0xF800;  // the last pixel
  HP_FB_vFlushScreen();
  EXPECT_NE(inodeOf(last), first);
  EXPECT_EQ(readFile(last), pngOf(b));

  omapfb_stop(&s);
  omapfb_close(&s);
}
