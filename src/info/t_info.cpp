// The info task: defaults of the data-box selections, the one-second blink and propeller cycle,
// the info palette, and the rebuilds of the readout menus when items come and go.
#include "t_info.h"
#include "t_info_seam.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "dd_util.h"
#include "g_color.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_info_nbr.h"
#include "t_info_text.h"
#include "t_info_util.h"
#include "t_screen_seam.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"

// Waits in one loop on three semaphores: mail changes settings, the info-box signal rebuilds the
// readout menus, and the timer advances the blink phase and the propeller. Before the loop s_init
// writes defaults, registers for the settings and copies their current values. CMD_ID_RUN_SYSTEM
// then registers the menus, builds the lists and starts the timer; until it arrives, new-data mail
// and info-box signals are ignored. Most of the state that drawing code reads from other tasks is
// held in atomics, each one independent of the others, so a reader may see one updated before the
// next.
enum { BLINK_PERIOD_MS = 1000, INFO_PALETTE_START = 128, INFO_PALETTE_COUNT = 4, COLUMN_WIDTH = 160, BIG_DIGIT_ORIGIN = 300 };

static std::atomic<S32> s_nPropIconId{0};
static std::atomic<BOOLEAN> s_bBlinkStateOn{FALSE};
static std::atomic<DATA_BOXES_OPTION> s_eDataBoxOption{DATA_BOXES_OVERLAY};
static std::atomic<BOOLEAN> s_bChirpLabelOn{FALSE};
static std::atomic<BOOLEAN> s_bUseInvertedXTEBoatIcon{FALSE};
static BOOLEAN s_bPellorActive = FALSE;
static std::atomic<U32> s_ePalette{0};
static std::atomic<U8> s_u8Alpha{0};
static BOOLEAN s_bSystemRunning = FALSE;
static TIMER_INFO* s_pBlinkTimer = nullptr;

static const ICON* const s_apPropIcons[3] = {&CorvioNav_prop_A_icon, &CorvioNav_prop_C_icon, &CorvioNav_prop_B_icon};

// Entry 0 of a table lands in colour 128, the background, and entry 3 in colour 131, the strongest
// contrast to it. Drawing code can therefore use the same indexes under every palette, as long as
// the tables keep this order.
static const COLOR acInfoPaletteWhiteBackground[INFO_PALETTE_COUNT] = {0xFFFF, 0xA510, 0x4208, 0x0000};
static const COLOR acInfoPaletteBlueBackground[INFO_PALETTE_COUNT] = {0x2815, 0x7BFF, 0x8410, 0xFFFF};
static const COLOR acInfoPaletteBlackBackground[INFO_PALETTE_COUNT] = {0x0000, 0x5AF5, 0x4208, 0xFFFF};

namespace {
// The values are themselves item codes: a selection key stores which 'B' or 'Q' item its box
// shows.
struct DefaultSelection {
  FOURCHARID key;
  FOURCHARID normal;
  FOURCHARID ice;
};
}  // namespace

// 'SIS3', for example, starts as 'BPOS' in normal mode and as 'BBAT' in ice mode. Where both
// columns agree, the mode makes no difference.
static const DefaultSelection s_defaults[] = {
    {FCC("SIS1"), FCC("BDEP"), FCC("BDEP")}, {FCC("SIS2"), FCC("BTMP"), FCC("BTMO")}, {FCC("SIS3"), FCC("BPOS"), FCC("BBAT")}, {FCC("SIS4"), FCC("BTMO"), FCC("BVLT")},
    {FCC("SIS5"), FCC("BSPD"), FCC("BPOS")}, {FCC("SC50"), FCC("BDEP"), FCC("BDEP")}, {FCC("SC51"), FCC("BHDG"), FCC("BHDG")}, {FCC("SC52"), FCC("QBRG"), FCC("QBRG")},
    {FCC("SC53"), FCC("QCTD"), FCC("QCTD")}, {FCC("SC54"), FCC("QTSP"), FCC("QTSP")},
};

// ---- shared state ----

BOOLEAN T_INFO_bBlinkState(void) { return s_bBlinkStateOn.load(); }
// Only the low byte is kept; 0x1FF becomes 0xFF.
void T_INFO_vSetAlpha(U32 u32AlphaVector) { s_u8Alpha.store((U8)(u32AlphaVector & 0xFF)); }
DATA_BOXES_OPTION T_INFO_eDataBoxOption(void) { return s_eDataBoxOption.load(); }
BOOLEAN T_INFO_bChirpLabelOn(void) { return s_bChirpLabelOn.load(); }
BOOLEAN T_INFO_bUseInvertedXTEBoatIcon(void) { return s_bUseInvertedXTEBoatIcon.load(); }
U8 T_INFO_u8Alpha(void) { return s_u8Alpha.load(); }
BOOLEAN T_INFO_bSystemRunning(void) { return s_bSystemRunning; }

const ICON* T_INFO_pPropellerIcon(void)
{
  // The index is read once into a local, so the range check and the table access use the same
  // number even if another task resets it meanwhile.
  const S32 n = s_nPropIconId.load();
  return s_apPropIcons[n >= 0 && n < 3 ? n : 0];
}

void T_INFO_vResetPropeller(void) { s_nPropIconId.store(0); }

void T_INFO_vSetInfoPalette(U32 u32Palette)
{
  // Any value other than 2 and 3, including the 0 used when 'SPAL' is absent, selects the white
  // background.
  const COLOR* table = acInfoPaletteWhiteBackground;
  if (u32Palette == 2) table = acInfoPaletteBlueBackground;
  else if (u32Palette == 3) table = acInfoPaletteBlackBackground;
  COLOR_vSetColorTableSection(INFO_PALETTE_START, INFO_PALETTE_COUNT, table);
  // The two dark backgrounds need the inverted boat, so this flag has to change together with the
  // table.
  s_bUseInvertedXTEBoatIcon.store(u32Palette == 2 || u32Palette == 3);
  s_ePalette.store(u32Palette);
}

static bool s_isBigDigitView(LAYER_ID v) { return v == ZORB_DIGIT_VIEW_PRIORITY || v == ZORB_DIGIT_ICE_VIEW_PRIORITY; }

// ---- readout calls of the view task and the dialogs (kept with the task, which every unit links) ----

BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid) { return H_DATABASE_bNonZeroU32(fcid); }

U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) { return (U8)(u32AlphaVector & 0xFF); }

U32 T_INFO_u32XOrigin(void)
{
  const LAYER_ID view = U_VIEW_eCurrentView();
  // These views keep a column whatever 'SDBO' says; the others need DATA_BOXES_ON. With the
  // default, DATA_BOXES_OVERLAY, a chart view starts at 0 because the boxes lie over the picture.
  const bool alwaysOn = s_isBigDigitView(view) ||
                        T_INFO_bIsOneOf(view, {DIAGNOSTIC_SELF_TEST, DIAGNOSTIC_GPS_CARTOGRAPHY,
                                               DIAGNOSTIC_ACCESSORY_CATALOG});
  if (T_INFO_u32Setting(FCC("SDBO"), DATA_BOXES_OVERLAY) != DATA_BOXES_ON && !alwaysOn) return 0;
  // Must come before the box check: the big-digit views start at 300 even if no box has a valid
  // selection.
  if (s_isBigDigitView(view)) return BIG_DIGIT_ORIGIN;
  // These views use the full width even with the data boxes switched on.
  if (T_INFO_bIsOneOf(view, {0, 1, 2, 4, 6, 7, 8, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY,
                             SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SONAR_FLASHER_ICE_PRIORITY,
                             CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, CAPTURE_REVIEW_VIEW_PRIORITY, NMEA2K_GAGUE_VIEW,
                             NMEA2K_ONEENGINE_VIEW, NMEA2K_ENGINE_VIEW, NMEA2K_DATA_VIEW}))
    return 0;
  // One valid selection is enough to reserve the whole 160-pixel column; with none the picture
  // moves back to the left edge.
  for (int box = 0; box < INFO_BOXES; box++)
    if (T_INFO_bFCIDIsValidBoxSelection(box)) return COLUMN_WIDTH;
  return 0;
}

// The screens, dialogs and pages below the readouts start their pictures right of the column.
[[maybe_unused]] static const bool s_bOriginInstalled = (T_SCREEN_SEAM_vSetReadoutOrigin(T_INFO_u32XOrigin), true);

// ---- defaults ----

void T_INFO_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults)
{
  const U32 priority = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  // Stays FALSE when 'SICE' cannot be read, so the normal selections are used.
  BOOLEAN bIce = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, nullptr, nullptr);
  for (const DefaultSelection& d : s_defaults)
    H_DATABASE_bUpdateEverythingU32(d.key, bIce ? d.ice : d.normal, priority, D_FCID, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SDBO"), DATA_BOXES_OVERLAY, priority, D_FCID, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SFMT"), SMALL_TENTHS, priority, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- start-up ----

static void s_selectFontSet(void)
{
  U32 lang = 0;
  // Without a stored language the font set is left as it is.
  if (H_DATABASE_bFetchU32(FCC("SLNG"), &lang, nullptr, nullptr)) U_FONTS_vSelectFontSet((int)lang);
}

static void s_publishBluetoothBox(void)
{
  const T_INFO_PHONE_BOX_FN pfn = T_INFO_SEAM_pfnPhoneBox();
  // No rendering function means no item, so the box is not offered by this call.
  if (pfn == nullptr) return;
  // The item's value is the drawing function itself, which is why it is published as a pointer and
  // not as a number.
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BBTM"), (void*)pfn, P_NORMAL, D_POINTER,
                                          T_INFO_TEXT_PhoneBluetooth, DB_NEVER_STALE);
}

static void s_publishLineOutBox(void)
{
  const T_INFO_PHONE_BOX_FN pfn = T_INFO_SEAM_pfnLineOutBox();
  if (pfn == nullptr) return;
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BCRB"), (void*)pfn, P_NORMAL, D_POINTER,
                                          T_INFO_TEXT_LineOut, DB_NEVER_STALE);
}

static void s_init(void)
{
  // Comes first so that 'SDBO' exists when it is read further down.
  T_INFO_vSetDefaultSettings(FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), M_INFO, TRUE, FALSE, FALSE);
  s_selectFontSet();
  BOOLEAN b = FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("CCLO"), &b, nullptr, nullptr)) s_bChirpLabelOn.store(b);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CCLO"), M_INFO, TRUE, FALSE, TRUE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_INFO, TRUE, FALSE, FALSE);
  U32 v = 0;
  if (H_DATABASE_bFetchU32(FCC("SDBO"), &v, nullptr, nullptr)) s_eDataBoxOption.store((DATA_BOXES_OPTION)v);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SPAL"), M_INFO, TRUE, FALSE, FALSE);
  // Reset because v still holds the 'SDBO' value; if 'SPAL' is absent, that number would be taken
  // for a palette.
  v = 0;
  H_DATABASE_bFetchU32(FCC("SPAL"), &v, nullptr, nullptr);
  T_INFO_vSetInfoPalette(v);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SICE"), M_INFO, TRUE, FALSE, FALSE);
  b = FALSE;
  // Covers a setting that was already on at start; a later switch-on arrives as mail and publishes
  // the box there.
  if (H_DATABASE_bFetchBoolean(FCC("SBMO"), &b, nullptr, nullptr) && b) s_publishBluetoothBox();
  for (FOURCHARID key : {(FOURCHARID)FCC("SBMO"), (FOURCHARID)FCC("OBCL"), (FOURCHARID)FCC("OBCR")})
    H_DATABASE_bRegisterForDataWithConditions(key, M_INFO, TRUE, FALSE, TRUE);
  H_DATABASE_bUpdateEverythingS32(FCC("ITAW"), 0, P_NORMAL, D_TIME, nullptr, DB_NEVER_STALE);
  // 'BTAW' is the selectable entry and carries the title; its value names 'ITAW', the item that
  // holds the time.
  H_DATABASE_bUpdateEverythingU32(FCC("BTAW"), FCC("ITAW"), P_NORMAL, D_FCID, T_INFO_TEXT_Timer, DB_NEVER_STALE);
}

// ---- mail ----

static void s_registerSetupMenus(void)
{
  static const DB_TEXT_TABLE digitsChoices[] = {T_INFO_TEXT_SmallTenths, T_INFO_TEXT_LargeTenths, T_INFO_TEXT_NoTenths};
  static const U32 digitsValues[] = {SMALL_TENTHS, LARGE_TENTHS, NO_TENTHS};
  U_MENU_bRegisterMainSelectorMenu(T_INFO_TEXT_DigitsFormat, Setup, MENU_DIGITS_FORMAT, FCC("SFMT"), 3,
                                   digitsChoices, digitsValues, M_ADVANCED);
  static const DB_TEXT_TABLE depthChoices[] = {T_INFO_TEXT_Meters, T_INFO_TEXT_Feet, T_INFO_TEXT_Fathoms};
  static const U32 depthValues[] = {U_METRES, U_FEET, U_FATHOMS};
  // domestic models offer feet and fathoms only
  const U32 first = MODEL_bDomesticModel() ? 1 : 0;
  // Labels and values are shifted by the same amount, so they stay paired: with first = 1 the menu
  // gets two entries, feet and fathoms.
  U_MENU_bRegisterMainSelectorMenu(T_INFO_TEXT_UnitsDepth, Setup, MENU_UNITS_DEPTH, FCC("YUDP"), 3 - first,
                                   depthChoices + first, depthValues + first, M_BASIC);
}

static void s_runSystem(void)
{
  // A repeated run command must not register the menus a second time.
  if (s_bSystemRunning) return;
  s_registerSetupMenus();
  T_INFO_vUpdateInfoboxChoices(FALSE);
  // Opens the gate for new-data mail and info-box signals, after the menus and lists have been
  // built.
  s_bSystemRunning = TRUE;
  // The timer is allocated once and both its first delay and its period are one second. If it
  // cannot start, the task goes on with mail, but T_INFO_vOnTimer is no longer triggered, so the
  // alarm check and the regular view update stop as well.
  if (s_pBlinkTimer == nullptr) {
    s_pBlinkTimer = L_TIMER_Allocate();
    if (s_pBlinkTimer == nullptr || !L_TIMER_Start(s_pBlinkTimer, BLINK_PERIOD_MS, BLINK_PERIOD_MS, SEMA_TIMER_INFO))
      log_me("[%d]%s: no blink timer; readouts do not blink", __LINE__, __func__);
  }
}

static void T_INFO_vHandleNewData(const MESSAGE_NEW_DATA* m)
{
  const U32 v = m->dbValue.u32Val;
  switch (m->FourCharId) {
    case FCC("SLNG"):
      T_INFO_vUpdateInfoboxChoices(FALSE);
      U_FONTS_vSelectFontSet((int)v);
      break;
    case FCC("SPAL"): T_INFO_vSetInfoPalette(v); break;
    case FCC("SICE"):
      // Forced, so the selections, 'SDBO' and 'SFMT' are overwritten at normal priority, stored
      // choices included; the lists are rebuilt afterwards.
      T_INFO_vSetDefaultSettings(TRUE);
      T_INFO_vUpdateInfoboxChoices(FALSE);
      log_me("[%d]%s: ice mode change done", 942, "T_INFO_vHandleNewData");
      break;
    // The value arrives as a 32-bit word, of which the low byte is the flag.
    case FCC("CCLO"): s_bChirpLabelOn.store((BOOLEAN)(v & 0xFF)); break;
    case FCC("SDBO"): s_eDataBoxOption.store((DATA_BOXES_OPTION)v); break;
    case FCC("SBMO"):
      if (v) s_publishBluetoothBox();
      T_INFO_vUpdateInfoboxChoices(FALSE);
      break;
    case FCC("OBCL"):
    case FCC("OBCR"):
      // Both keys share one remembered state, and the box is published only when the incoming
      // value differs from it. The lists are rebuilt in either case.
      if ((BOOLEAN)(v & 0xFF) != s_bPellorActive) s_publishLineOutBox();
      s_bPellorActive = (BOOLEAN)(v & 0xFF);
      T_INFO_vUpdateInfoboxChoices(FALSE);
      break;
    default: break;
  }
}

void T_INFO_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_RESET_POS: T_INFO_vSetDefaultSettings(TRUE); break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_NEW_DATA:
      // Settings mail that arrives before the run command is dropped here, though the caller still
      // frees it.
      if (s_bSystemRunning) T_INFO_vHandleNewData((const MESSAGE_NEW_DATA*)pMail);
      break;
    default: break;
  }
}

void T_INFO_vOnTimer(void)
{
  // Runs 0, 1, 2 and back to 0, one step a second. The blink phase flips at the same rate, so a
  // full on-and-off cycle takes two seconds.
  s_nPropIconId.store((s_nPropIconId.load() + 1) % 3);
  T_ALARM_vCheckTimer();
  s_bBlinkStateOn.store(s_bBlinkStateOn.load() ? FALSE : TRUE);
  // Signalled last, so that the redraw it asks for finds the new phase and the new propeller
  // frame.
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_INFO_vOnInfoboxUpdate(void)
{
  // Nothing is lost before the start, because s_runSystem builds the lists itself.
  if (s_bSystemRunning) T_INFO_vUpdateInfoboxChoices(FALSE);
}

static void s_drainMailbox(void)
{
  // One wake-up can stand for several mails, so the box is emptied completely before the task
  // waits again.
  for (RTXCMSG* mail = L_MBOX_Receive(M_INFO); mail; mail = L_MBOX_Receive(M_INFO)) {
    T_INFO_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

void T_INFO_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", 369, "T_INFO_vMain", (long)syscall(SYS_gettid));
  // A true result is taken as a sign that 'TINF' already had an owner. Two tasks reading one
  // mailbox cannot work, so the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TINF"), M_INFO, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Info Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_init();
  static const SEMA waitList[] = {SEMA_MBOX_INFO, SEMA_INFOBOX_UPDATE, SEMA_TIMER_INFO, 0};
  for (;;) {
    // The list ends at the zero. A negative result is a failed wait, and the one-second sleep for
    // it keeps the loop from spinning at full speed.
    const SEMA woken = L_SEMA_WaitMultiple(waitList);
    if (woken == SEMA_MBOX_INFO) s_drainMailbox();
    else if (woken == SEMA_INFOBOX_UPDATE) T_INFO_vOnInfoboxUpdate();
    else if (woken == SEMA_TIMER_INFO) T_INFO_vOnTimer();
    else if (woken < 0) L_CLOCK_Sleep(BLINK_PERIOD_MS);
  }
}
