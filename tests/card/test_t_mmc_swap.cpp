// Own test program: the SD driver's watcher runs on this program's cards, which the other card
// tests change without it.
// A card taken out and another put in before the card task looks: the task sees the card as
// changed and takes the one in the slot as a new card, with a new card's duties.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "card_task_fixture.h"
#include "h_database.h"
#include "dd_sd.h"
#include "l_sema.h"
#include "t_mmc.h"
#include "t_mmc_message.h"
#include "u_mmc.h"

using namespace card_test;
namespace fs = std::filesystem;

namespace {

bool CardIn(int slot)
{
  BOOLEAN b = FALSE;
  H_DATABASE_bFetchBoolean(slot == 0 ? FCC("CSD0") : FCC("CSD1"), &b, nullptr, nullptr);
  return b != FALSE;
}

// Waits up to 2 s for what the watcher makes of the slots' devices.
bool Within2s(const std::function<bool()>& seen)
{
  for (int i = 0; i < 200 && !seen(); i++) usleep(10000);
  return seen();
}

// A card's entries put back as korvel-hostctl puts them (its files first, the node last), with
// no look at the slot in between.
void PutBack(int slot)
{
  const std::string host = slot == 0 ? "mmc0" : "mmc2", block = slot == 0 ? "mmcblk0" : "mmcblk2";
  const std::string root = HP_Root();
  fs::create_directories(root + "/sys/class/mmc_host/" + host + "/" + host + ":0001/block/" + block);
  WriteBytes("/sys/class/mmc_host/" + host + "/" + host + ":0001/cid", {'0', '2', '\n'});
  WriteBytes("/sys/class/mmc_host/" + host + "/" + host + ":0001/type", {'S', 'D', '\n'});
  WriteBytes("/dev/" + block, {});
}

}  // namespace

TEST(CardSwap, ACardSwappedBeforeTheScanIsTakenAsANewCard)
{
  FreshCards();
  for (int s = 0; s < 2; s++) TakeCard(s), fs::remove_all(CardFiles(s));
  DD_SD_vSetDelaysForTest(0, 0);
  T_MMC_vSetDelaysForTest(0);
  DD_SD_vInit();  // the watcher, from here on
  T_MMC_vStart();
  T_MMC_vCardTimer();
  L_SEMA_SetPending(SEMA_TIMER_MMC);

  PutCard(0);
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_TIMER_MMC, 2000), 0) << "the watcher saw the card come";
  T_MMC_vCardTimer();
  ASSERT_TRUE(CardIn(0));
  ASSERT_TRUE(fs::exists(CardFiles(0) + "/profile.txt")) << "the first card's duties";

  // out, and another card in (its own files) before the next scan
  TakeCard(0);
  fs::remove_all(CardFiles(0));
  fs::create_directories(CardFiles(0));
  PutBack(0);
  ASSERT_TRUE(Within2s([] { return DD_SD_bCardChanged(0) != FALSE; })) << "the watcher saw the card go";
  T_MMC_vCardTimer();
  EXPECT_TRUE(CardIn(0));
  EXPECT_TRUE(fs::exists(CardFiles(0) + "/profile.txt")) << "the new card gets the new card's duties";
  EXPECT_TRUE(fs::is_symlink(std::string(HP_Root()) + "/mnt/mmc0"));

  // the same card seen again by a later scan is no change
  fs::remove(CardFiles(0) + "/profile.txt");
  T_MMC_vCardTimer();
  EXPECT_TRUE(CardIn(0));
  EXPECT_FALSE(fs::exists(CardFiles(0) + "/profile.txt"));

  TakeCard(0);
  T_MMC_vCardTimer();
  EXPECT_FALSE(CardIn(0));
  T_MMC_MESSAGE_vExitKey();
}
