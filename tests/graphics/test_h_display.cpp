// The page table over the host frame buffer: taking, showing, freeing and dumping pages, as
// the view task and the other screen users do, also from several threads at once.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dd_lcd.h"
#include "g_bmp.h"
#include "h_display.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "temp_dir.h"

namespace {

const size_t PAGE_PIXELS = 800 * 480;

std::string s_root;
U32* g_base;

void useHostRoot()
{
  if (!s_root.empty()) return;
  s_root = test_support::MakeTempDir("ornax-display");
  HP_SetRoot(s_root.c_str());
  // the pages go to the PNG writer, never to a window on the developer's desktop
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

std::vector<U16> dump()
{
  std::vector<U16> d(PAGE_PIXELS, 0xBEEF);
  H_DISPLAY_vScreenDump(d.data());
  return d;
}

// Takes every idle page; the caller gives them back.
std::vector<U32*> takeAll()
{
  std::vector<U32*> pages;
  while (U32* p = H_DISPLAY_pu32GetDisplayBuffer()) pages.push_back(p);
  return pages;
}

void freeAll(const std::vector<U32*>& pages)
{
  for (U32* p : pages) H_DISPLAY_vFreeDisplayBuffer(p);
}

BITMAP pageBitmap(U32* page)
{
  BITMAP b;
  G_BUFFERS_pCreateBitmap(800, 480, &b, page);
  return b;
}

void fill(U32* page, U16 color)
{
  U16* p = (U16*)page;
  for (size_t i = 0; i < PAGE_PIXELS; i++) p[i] = color;
}

int panFileValue()
{
  std::ifstream f(s_root + "/dev/fb0.pan");
  int v = -1;
  f >> v;
  return v;
}

// With no page taken, the page on display is the only one not available.
int availablePages()
{
  std::vector<U32*> pages = takeAll();
  freeAll(pages);
  return (int)pages.size();
}

// Page k lies k pages after the start of the mapping.
int pageIndex(const U32* page)
{
  std::vector<U32*> pages = takeAll();
  const U8* base = (const U8*)page;
  for (U32* p : pages) base = std::min(base, (const U8*)p);
  if (U32* shown = H_DISPLAY_psbGetFrameBufferPointer()) base = std::min(base, (const U8*)shown);
  freeAll(pages);
  return (int)(((const U8*)page - base) / 768000);
}

}  // namespace

// Runs first in its process: before the set-up nothing can be taken, shown or dumped.
TEST(PageTable, NothingWorksBeforeTheScreenIsSetUp)
{
  useHostRoot();
  if (H_DISPLAY_psbGetFrameBufferPointer() != nullptr || availablePages() != 0) GTEST_SKIP() << "set up by an earlier test";
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
  std::vector<U16> d = dump();
  EXPECT_EQ(d[0], 0xBEEF) << "a dump with no page on display copies nothing";
  static U32 own[PAGE_PIXELS / 2];
  BITMAP b = pageBitmap(own);
  H_DISPLAY_vDisplayBitmap(&b);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
}

TEST(PageTable, FourPagesInTheHostFrameBufferFile)
{
  useHostRoot();
  H_DISPLAY_vInitScreen(M_DISPLAY);
  H_DISPLAY_vInitScreen(M_DISPLAY);  // a second set-up changes nothing
  struct stat st;
  ASSERT_EQ(stat((s_root + "/dev/fb0").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 3072000);
  std::vector<U32*> pages = takeAll();
  U32* shown = H_DISPLAY_psbGetFrameBufferPointer();
  EXPECT_EQ(pages.size() + (shown ? 1 : 0), 4u);
  std::set<U32*> distinct(pages.begin(), pages.end());
  EXPECT_EQ(distinct.size(), pages.size());
  freeAll(pages);
}

TEST(PageTable, ShowingPansToThePageAndFreesTheOneShownBefore)
{
  useHostRoot();
  H_DISPLAY_vInitScreen(M_DISPLAY);
  U32* a = H_DISPLAY_pu32GetDisplayBuffer();
  U32* b = H_DISPLAY_pu32GetDisplayBuffer();
  ASSERT_TRUE(a && b);
  fill(a, 0x1234);
  fill(b, 0xF800);
  BITMAP ba = pageBitmap(a), bb = pageBitmap(b);
  H_DISPLAY_vDisplayBitmap(&ba);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), a);
  EXPECT_EQ(dump()[1000], 0x1234);
  H_DISPLAY_vDisplayBitmap(&ba);  // already on display: nothing changes
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), a);
  EXPECT_EQ(availablePages(), 2) << "one shown, one taken";
  H_DISPLAY_vDisplayBitmap(&bb);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), b);
  EXPECT_EQ(dump()[1000], 0xF800);
  EXPECT_EQ(panFileValue(), pageIndex(b)) << "the shown page's number is in fb0.pan";
  EXPECT_EQ(availablePages(), 3) << "the page shown before is idle again";
}

TEST(PageTable, TwoTakenAndOneShownLeavesExactlyOne)
{
  useHostRoot();
  H_DISPLAY_vInitScreen(M_DISPLAY);
  U32* shown = H_DISPLAY_pu32GetDisplayBuffer();
  BITMAP bs = pageBitmap(shown);
  H_DISPLAY_vDisplayBitmap(&bs);
  U32* t1 = H_DISPLAY_pu32GetDisplayBuffer();
  U32* t2 = H_DISPLAY_pu32GetDisplayBuffer();
  U32* last = H_DISPLAY_pu32GetDisplayBuffer();
  EXPECT_TRUE(t1 && t2 && last);
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
  static U32 notAPage[4];
  H_DISPLAY_vFreeDisplayBuffer(notAPage);  // no page: nothing changes
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
  freeAll({t1, t2, last});
  EXPECT_EQ(availablePages(), 3);
}

TEST(PageTable, ABitmapOfItsOwnIsCopiedIntoThePageOnDisplay)
{
  useHostRoot();
  H_DISPLAY_vInitScreen(M_DISPLAY);
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  BITMAP bp = pageBitmap(p);
  H_DISPLAY_vDisplayBitmap(&bp);
  std::vector<U32> own(PAGE_PIXELS / 2, 0x07E007E0u);
  BITMAP bo = pageBitmap(own.data());
  H_DISPLAY_vDisplayBitmap(&bo);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), p) << "page states unchanged";
  EXPECT_EQ(dump()[PAGE_PIXELS - 1], 0x07E0);
  EXPECT_EQ(availablePages(), 3);
  // a smaller bitmap would be read a whole page long: it is not shown
  std::vector<U32> small(100 * 100 / 2, 0x001F001Fu);
  BITMAP bsmall;
  G_BUFFERS_pCreateBitmap(100, 100, &bsmall, small.data());
  H_DISPLAY_vDisplayBitmap(&bsmall);
  EXPECT_EQ(dump()[0], 0x07E0);
}

TEST(PageTable, PowerDownLeavesPageZeroBlackOnDisplay)
{
  useHostRoot();
  H_DISPLAY_vInitScreen(M_DISPLAY);
  std::vector<U32*> pages = takeAll();
  for (U32* p : pages) fill(p, 0xFFFF);
  freeAll(pages);
  H_DISPLAY_vPowerDown();
  EXPECT_EQ(panFileValue(), 0);
  std::vector<U16> d = dump();
  EXPECT_EQ(std::count(d.begin(), d.end(), 0), (long)PAGE_PIXELS);
  pages = takeAll();
  EXPECT_EQ(pages.size(), 3u);
  for (U32* p : pages) EXPECT_EQ(((U16*)p)[12345], 0) << "every page black";
  freeAll(pages);
}

// Screen users in several tasks: no page is ever handed to two of them at once, and the table
// ends with one page on display and three idle.
TEST(PageTable, SeveralTasksNeverShareAPage)
{
  useHostRoot();
  H_DISPLAY_vInitScreen(M_DISPLAY);
  std::atomic<int> owners[4] = {};
  std::atomic<int> clashes{0};
  g_base = H_DISPLAY_pu32GetDisplayBuffer();
  H_DISPLAY_vFreeDisplayBuffer(g_base);
  g_base = (U32*)((U8*)g_base - 768000 * pageIndex(g_base));
  auto worker = [&](int id) {
    for (int i = 0; i < 200; i++) {
      U32* p = H_DISPLAY_pu32GetDisplayBuffer();
      if (!p) continue;
      int k = (int)(((U8*)p - (U8*)g_base) / 768000);
      if (owners[k].fetch_add(1) != 0) clashes++;
      ((U16*)p)[0] = (U16)id;
      owners[k].fetch_sub(1);
      if (i % 50 == 0) {
        BITMAP b = pageBitmap(p);
        H_DISPLAY_vDisplayBitmap(&b);
      } else {
        H_DISPLAY_vFreeDisplayBuffer(p);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) threads.emplace_back(worker, t + 1);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(clashes.load(), 0);
  EXPECT_NE(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
  EXPECT_EQ(availablePages(), 3);
}
