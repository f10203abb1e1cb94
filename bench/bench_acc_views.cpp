// The accessories' screens as the view task draws them on every redraw: the "Accessory Test"
// inventory view of the nine built-ins with the status rules run over them, and the anchor
// device-list dialog with seven entries (background, tabs and the list with its header,
// highlight and flyout). Counter: the pixels
// one drawing changes on a cleared page, so that a drawing whose work vanished shows it.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include "bench_drawn.h"
#include "canvas.h"
#include "g_truetype.h"
#include "h_database.h"
#include "t_acc.h"
#include "u_varek_dialog.h"
#include "u_wstring.h"

namespace {

void Set(FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

void BM_AccInventoryView(benchmark::State& state)
{
  H_DATABASE_vInit();
  U_WSTRING_vUpdateCurrentLanguage();
  if (!G_TRUETYPE_bInit()) {
    state.SkipWithError("fonts");
    return;
  }
  for (FOURCHARID k : {FCC("ITMP"), FCC("IPFI"), FCC("IRDR"), FCC("IPUF"), FCC("IBTT")}) Set(k, 1);
  Set(FCC("GPSC"), 5);
  T_ACC_vInitSupportedAccessories();
  Canvas page(800, 480);
  for (auto _ : state) {
    T_ACC_vDrawInventoryView(page.bmp, nullptr);
    benchmark::ClobberMemory();
  }
  state.counters["pixels_drawn"] = (double)BenchPixelsDrawn16(
      page.storage.data(), 800 * 480, [&] { T_ACC_vDrawInventoryView(page.bmp, nullptr); });
}
BENCHMARK(BM_AccInventoryView)->Unit(benchmark::kMillisecond);

void BM_AccAnchorDialogSevenEntries(benchmark::State& state)
{
  H_DATABASE_vInit();
  if (!G_TRUETYPE_bInit()) {
    state.SkipWithError("fonts");
    return;
  }
  VAREK_DEVICE_ITEM items[7] = {};
  for (int i = 0; i < 7; i++) {
    snprintf(items[i].deviceName, sizeof items[i].deviceName, "Device %d", i + 1);
    if (i != 3) snprintf(items[i].serialNumber, sizeof items[i].serialNumber, "SN-%d", i);  // 3: the address
    snprintf(items[i].softwareVersion, sizeof items[i].softwareVersion, "1.%03d", i);
    items[i].bStatusConnected = i % 2 == 0;
    items[i].eVarekId = i < 4 ? varekPeerTypeFootswitch : varekPeerTypeIphone;
    items[i].u32BatteryStatus = (U32)(i * 15);
    items[i].bFlyoutSupported = TRUE;
    items[i].pNextItem = i < 6 ? &items[i + 1] : nullptr;
    items[i].pPrevItem = i > 0 ? &items[i - 1] : nullptr;
  }
  items[2].bSelected = TRUE;
  VAREK_DEVICE_MENU lists[VAREK_NUM_MENU_TABS] = {{0, nullptr, nullptr}, {7, &items[0], &items[6]}, {0, nullptr, nullptr}};
  VAREK_SETUP_MENU_CTRL ctrl = {};
  ctrl.eVarekMenuState = VAREK_DEVICE_FLYOUT;
  ctrl.activeTab = 1;
  ctrl.tabCtrl[0].bActive = ctrl.tabCtrl[1].bActive = TRUE;
  ctrl.pActiveItem = &items[2];
  ctrl.s8ActiveIndex = 2;
  Canvas page(800, 480);
  const auto draw = [&] {
    U_VAREK_DIALOG_vDrawVarekDeviceListBackground(page.bmp, &ctrl, lists);
    U_VAREK_DIALOG_vDrawVarekDeviceListMenuTabs(page.bmp, &ctrl, FALSE);
    U_VAREK_DIALOG_vDrawVarekDeviceListSmart(page.bmp, &ctrl, lists);
  };
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  state.counters["pixels_drawn"] = (double)BenchPixelsDrawn16(page.storage.data(), 800 * 480, draw);
}
BENCHMARK(BM_AccAnchorDialogSevenEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
