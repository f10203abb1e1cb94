#include "h_platform.h"

#include "dd_sd.h"
#include "g_color.h"
#include "g_icon.h"
#include "gp_gl.h"
#include "hp_path.h"
#include "l_utils.h"
#include "u_chart_cache.h"

// Steps whose libraries are not part of this build yet: each says so in the log, so a run
// shows which board services are missing.
static void s_notInBuild(int line, const char* step)
{
  log_me("[%d]%s: %s: not in this build", line, "H_PLATFORM_vSetup", step);
}

// The vendor raster library's palette: the system colour table from entry 148 on.
static void s_setVendorPalette(void) { gr_SetColorPalette(&gCOLOR_pcolColorTable[148]); }
static void s_installVendorFonts(void) { s_notInBuild(__LINE__, "gr_AddFont"); }
static void s_installVendorPatterns(void) { s_notInBuild(__LINE__, "plt_InstallPatternsAndBitmaps"); }
static void s_initImageToolkit(void) { s_notInBuild(__LINE__, "T_CHART_3D_vInitImageToolkit"); }

void H_PLATFORM_vSetup(void)
{
  // On the host this makes the host root with its stand-in devices.
  HP_vInit();
  G_ICON_vSetIconPalette(&gCOLOR_pcolColorTable[80]);
  DD_SD_vInit();
  U_CHART_CACHE_vInit();
  s_setVendorPalette();
  s_installVendorFonts();
  s_installVendorPatterns();
  s_initImageToolkit();
  H_PLATFORM_vInitBluetooth();
}

void H_PLATFORM_vInitBluetooth(void)
{
  // The host journals the request and starts nothing: a PC's own adapter is not the unit's.
  static const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/InitBluetooth.sh", nullptr};
  if (HP_RunProgram(argv, false, nullptr) < 0) log_me("[%d]%s: vfork() error", __LINE__, __func__);
}
