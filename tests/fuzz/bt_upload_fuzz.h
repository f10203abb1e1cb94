// Support of the phone app's upload targets: a card table with room on both cards, and the reset
// after each input (the transfer's state, the JSON channel, every file an upload left and the
// boxes a finished upload queued).
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_sema.h"
#include "messagebox_fuzz.h"
#include "t_btnc_int.h"
#include "t_mmc_storage.h"
#include "u_btnc_json.h"
#include "u_btnc_upload.h"

namespace bt_upload_fuzz {

inline const MMC_STORAGE_CALLS kCards = [] {
  MMC_STORAGE_CALLS c = {};
  c.pfnPlotvaultDevice = [] { return (S32)0; };
  c.pfnGetVolumeInfoFromDeviceIndex = [](int, VOL_INFO* info) -> BOOLEAN {
    *info = VOL_INFO{512, 8000000, 4000000};
    return TRUE;
  };
  return c;
}();

inline void SetUp(const char* name)
{
  fuzz_support::InitServices();
  fuzz_support::MakeRoot(name);
  T_MMC_vInstallStorageCalls(&kCards);
  T_BTNC_vSetMapBoxPauseForTest(0);  // a finished product's 2 s box would be most of an input's time
  // the chart code's part: once a finished product had the cards looked at, it says it is done
  // (until the exit, before the database's statics go)
  static std::atomic<bool> s_stop{false};
  static std::thread s_charts([] {
    while (!s_stop) {
      U32 v = 0;
      BOOLEAN valid = FALSE;
      if (!H_DATABASE_bFetchU32(FCC("CLMR"), &v, &valid, nullptr) || !valid || v == 0)
        H_DATABASE_bUpdateValueBoolean(FCC("CLMR"), TRUE, 2);
      usleep(2000);
    }
  });
  atexit([] {
    s_stop = true;
    s_charts.join();
  });
}

// What one input's upload may have left, removed so that the next input starts alike (an upload
// resumes a partial file of its name).
inline void Reset(void)
{
  T_BTNC_vStopPacketTimer();
  L_SEMA_SetPending(SEMA_PACKET_TIMER);
  T_BTNC_vInitUploadControl();
  g_btnc.bFileXferStarted = false;
  g_btnc.bBTDownloadInProgress = false;
  T_BTNC_pGetProductUpload()->bCreatedPath = FALSE;
  T_BTNC_vResetJsonChannel();
  std::error_code ec;
  for (const char* dir : {"/usr/korvel/download", "/mnt/mmc0", "/mnt/mmc1", "/tmp"})
    for (const auto& e : std::filesystem::directory_iterator(HP_Path(dir), ec)) std::filesystem::remove_all(e.path(), ec);
  std::filesystem::remove(HP_Path(BTNC_PRODUCT_RECORDS), ec);
  messagebox_fuzz::ClearBoxes();
}

}  // namespace bt_upload_fuzz
