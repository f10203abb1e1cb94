#include "t_menu_seam.h"

#include <atomic>

#include "l_sema.h"
#include "l_utils.h"
#include "t_menu_int.h"
#include "t_startup.h"
#include "t_view.h"

// Weak references: present once their modules are linked, never pulled in for them.
__attribute__((weak)) void T_VIEW_vRequestExpeditedViewUpdate(void);
__attribute__((weak)) void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char* pTitle,
                                                                                     const char* pStatement,
                                                                                     void (*pNo)(void),
                                                                                     void (*pYes)(void),
                                                                                     BOOLEAN bLeftChoiceAllowed,
                                                                                     U32 u32Timer);
__attribute__((weak)) void T_MESSAGEBOX_vSetupBasicMessage(const char* pStatement, U32 u32Timer);

static std::atomic<MENU_LANGUAGE_WARNING_FN> s_pfnWarning{nullptr};
static std::atomic<MENU_BASIC_MESSAGE_FN> s_pfnBasic{nullptr};

void T_MENU_SEAM_vSetMessageBoxes(MENU_LANGUAGE_WARNING_FN pfnWarning, MENU_BASIC_MESSAGE_FN pfnBasic)
{
  s_pfnWarning.store(pfnWarning);
  s_pfnBasic.store(pfnBasic);
}

// With nobody to ask, the destructive answer is never taken.
void T_MENU_SEAM_vLanguageWarning(const char* pTitle, const char* pStatement, MENU_FUNCTION pNo, MENU_FUNCTION pYes)
{
  MENU_LANGUAGE_WARNING_FN pfn = s_pfnWarning.load();
  if (pfn) {
    pfn(pTitle, pStatement, pNo, pYes);
    return;
  }
  if (T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle) {
    T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(pTitle, pStatement, pNo, pYes, TRUE, 0);
    return;
  }
  log_me("[%d]%s: no message box, language mode kept", __LINE__, __func__);
  if (pNo) pNo();
}

void T_MENU_SEAM_vBasicMessage(const char* pStatement, U32 u32Seconds)
{
  MENU_BASIC_MESSAGE_FN pfn = s_pfnBasic.load();
  if (pfn)
    pfn(pStatement, u32Seconds);
  else if (T_MESSAGEBOX_vSetupBasicMessage)
    T_MESSAGEBOX_vSetupBasicMessage(pStatement, u32Seconds);
  else
    log_me("[%d]%s: %s", __LINE__, __func__, pStatement ? pStatement : "");
}

static std::atomic<MENU_FUNCTION> s_pfnClearGoToMenu{nullptr}, s_pfnGoToWaypointInMenu{nullptr};
void T_MENU_SEAM_vSetGoTo(MENU_FUNCTION pfnClearGoToMenu, MENU_FUNCTION pfnGoToWaypointInMenu)
{
  s_pfnClearGoToMenu.store(pfnClearGoToMenu);
  s_pfnGoToWaypointInMenu.store(pfnGoToWaypointInMenu);
}
void T_MENU_SEAM_vClearGoToMenu(void)
{
  if (MENU_FUNCTION pfn = s_pfnClearGoToMenu.load()) pfn();
}
static std::atomic<MENU_FUNCTION> s_pfnRemoveAccessoryDeviceMenus{nullptr};
void T_MENU_SEAM_vSetRemoveAccessoryDeviceMenus(MENU_FUNCTION pfn) { s_pfnRemoveAccessoryDeviceMenus.store(pfn); }
void T_MENU_SEAM_vRemoveAccessoryDeviceMenus(void)
{
  if (MENU_FUNCTION pfn = s_pfnRemoveAccessoryDeviceMenus.load()) pfn();
}
static std::atomic<MENU_FUNCTION> s_pfnNavGroupShutdown{nullptr};
void T_MENU_SEAM_vSetNavGroupShutdown(MENU_FUNCTION pfn) { s_pfnNavGroupShutdown.store(pfn); }
void T_MENU_SEAM_vNavGroupShutdown(void)
{
  if (MENU_FUNCTION pfn = s_pfnNavGroupShutdown.load()) pfn();
}
static std::atomic<MENU_GPS_DETECTED_FN> s_pfnGPSDetected{nullptr};
void T_MENU_SEAM_vSetGPSDetected(MENU_GPS_DETECTED_FN pfn) { s_pfnGPSDetected.store(pfn); }
BOOLEAN T_MENU_SEAM_bGPSDetected(void)
{
  MENU_GPS_DETECTED_FN pfn = s_pfnGPSDetected.load();
  return pfn ? pfn() : FALSE;
}
void T_MENU_SEAM_vGoToWaypointInMenu(void)
{
  if (MENU_FUNCTION pfn = s_pfnGoToWaypointInMenu.load()) pfn();
}
static std::atomic<MENU_FUNCTION> s_pfnPairNewDevice{nullptr};
void T_MENU_SEAM_vSetPairNewDevice(MENU_FUNCTION pfn) { s_pfnPairNewDevice.store(pfn); }
void T_MENU_SEAM_vPairNewDevice(void)
{
  if (MENU_FUNCTION pfn = s_pfnPairNewDevice.load()) pfn();
}
static std::atomic<const T_MENU_RADAR_CALLS*> s_pRadar{nullptr};
void T_MENU_SEAM_vSetRadar(const T_MENU_RADAR_CALLS* pCalls) { s_pRadar.store(pCalls); }
BOOLEAN T_MENU_SEAM_bIsMyRadarView(void)
{
  const T_MENU_RADAR_CALLS* p = s_pRadar.load();
  return p ? p->pfnIsMyRadarView() : FALSE;
}
void T_MENU_SEAM_vHandleManualTune(void)
{
  if (const T_MENU_RADAR_CALLS* p = s_pRadar.load()) p->pfnHandleManualTune();
}
BOOLEAN T_MENU_SEAM_bHandleTune(void)
{
  const T_MENU_RADAR_CALLS* p = s_pRadar.load();
  return p ? p->pfnHandleTune() : FALSE;
}
static std::atomic<const T_MENU_READOUT_CALLS*> s_pReadout{nullptr};
void T_MENU_SEAM_vSetReadoutCalls(const T_MENU_READOUT_CALLS* pCalls) { s_pReadout.store(pCalls); }
// The highlighted row of the open menu: in "Select Readouts" the readout slot.
static U32 s_u32Slot(void) { return g_menu.activeMenuItemIndex > 0 ? (U32)g_menu.activeMenuItemIndex : 0; }
void T_MENU_SEAM_vResetReadoutSubMenuStatus(void)
{
  if (const T_MENU_READOUT_CALLS* p = s_pReadout.load()) p->pfnResetSubMenuStatus();
}
BOOLEAN T_MENU_SEAM_bGetReadoutSubMenuStatus(void)
{
  const T_MENU_READOUT_CALLS* p = s_pReadout.load();
  return p ? p->pfnGetSubMenuStatus() : FALSE;
}
void T_MENU_SEAM_vRegisterReadoutSubMenuItems(void)
{
  if (const T_MENU_READOUT_CALLS* p = s_pReadout.load()) p->pfnRegisterSubMenuItems(s_u32Slot());
}
void T_MENU_SEAM_vUpdateReadoutMenuItems(void)
{
  if (const T_MENU_READOUT_CALLS* p = s_pReadout.load()) p->pfnUpdateMenuItems();
}
DB_TEXT_TABLE T_MENU_SEAM_pGetCurrentItemName(void)
{
  const T_MENU_READOUT_CALLS* p = s_pReadout.load();
  return p ? p->pfnGetCurrentItemName(s_u32Slot()) : nullptr;
}

BOOLEAN T_MENU_SEAM_bRemoveQuickConfigMenu(void)
{
  return T_STARTUP_bRemoveQuickConfigMenu();
}

void T_MENU_SEAM_vRequestExpeditedViewUpdate(void)
{
  if (T_VIEW_vRequestExpeditedViewUpdate)
    T_VIEW_vRequestExpeditedViewUpdate();
  else
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
