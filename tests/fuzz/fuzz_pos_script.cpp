// libFuzzer target of the point-of-sale script: the input is the card's script file, and the
// demonstration runs step by step as the keyboard task's timer drives it, its layer drawn
// after every step.
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "dd_sd.h"
#include "fuzz_support.h"
#include "g_bmp.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_keyboard_pos.h"
#include "t_startup.h"

static std::string s_root;
static const MBOX KEYBOARD_BOX = M_MENU;  // stands for the keyboard task's mailbox
static BITMAP s_header;
static std::vector<U32> s_pixels(SCREEN_WIDTH * SCREEN_HEIGHT / 2);

static void s_write(const std::string& path, const void* p, size_t n)
{
  std::ofstream(path, std::ios::binary).write((const char*)p, (std::streamsize)n);
}

static void s_drain(void)
{
  while (RTXCMSG* m = L_MBOX_Receive(KEYBOARD_BOX)) H_MEMORY_vDumpMail(m);
}

static void s_state(U32 state)
{
  MESSAGE_NEW_DATA m = {};
  m.FourCharId = FCC("CCST");
  m.bValid = TRUE;
  m.dbValue.u32Val = state;
  H_DATABASE_bUpdateValueU32(FCC("CCST"), state, P_NORMAL);
  T_KEYBOARD_vPOSNewData(&m);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_root = fuzz_support::MakeRoot("pos");
  if (!G_TRUETYPE_bInit()) abort();
  // a card in slot 0, as korvel-hostctl lays it out
  std::string entry = s_root + "/sys/class/mmc_host/mmc0/mmc0:0001";
  std::filesystem::create_directories(entry + "/block/mmcblk0");
  std::filesystem::create_directories(s_root + "/dev/mmcblk0p1");
  s_write(entry + "/cid", "0123456789ABCDEFfedcba9876543210\n", 33);
  s_write(entry + "/type", "SD\n", 3);
  s_write(s_root + "/dev/mmcblk0", "", 0);
  DD_SD_vSetDelaysForTest(1, 1);
  if (!DD_SD_bInitCard(0)) abort();
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), KEYBOARD_BOX, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SDBV"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 20000) return 0;
  s_state(STATE_NORMAL_RUN);
  s_write(s_root + "/dev/mmcblk0p1/POSDemo.txt", data, size);
  s_state(STATE_POINT_OF_SALE);
  T_KEYBOARD_vRestartTutorial();
  BITMAP* b = G_BUFFERS_pCreateBitmap(SCREEN_WIDTH, SCREEN_HEIGHT, &s_header, s_pixels.data());
  for (int i = 0; i < 16; i++) {
    T_KEYBOARD_vHandlePOSTimer();
    T_KEYBOARD_vDrawPOSMessage(b, nullptr);
    s_drain();
  }
  s_state(STATE_NORMAL_RUN);
  s_drain();
  return 0;
}
