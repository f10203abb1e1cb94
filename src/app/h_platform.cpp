#include "h_platform.h"

#include "dd_sd.h"
#include "g_color.h"
#include "g_icon.h"
#include "gp_gl.h"
#include "gp_plt.h"
#include "hp_path.h"
#include "l_utils.h"
#include "t_chart_3d.h"
#include "u_chart_cache.h"

// The vendor raster library's palette: the system colour table from entry 148 on.
static void s_setVendorPalette(void) { gr_SetColorPalette(&gCOLOR_pcolColorTable[148]); }

// The six bitmap fonts of the vendor library in rack slots 0 to 5; the records live for the run.
static FONT s_aVendorFonts[6];
static void s_installVendorFonts(void)
{
  SINT (*const init[6])(FONT*) = {fnt_INIT_Vavudiziz06x09,      fnt_INIT_Vavudiziz06x11,      fnt_INIT_Vavudiziz09x15,
                                  fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy, fnt_INIT_Vavudiziz18x29_OldEy};
  for (SINT i = 0; i < 6; i++) {
    init[i](&s_aVendorFonts[i]);
    gr_AddFont(&s_aVendorFonts[i], i);
  }
}
static void s_installVendorPatterns(void) { plt_InstallPatternsAndBitmaps(); }
static void s_initImageToolkit(void) { T_CHART_3D_vInitImageToolkit(); }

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
