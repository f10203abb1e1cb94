// The NMEA 2000 sources' and gauge pages' calls handed to the layers below them, installed at
// start-up: the view task's and the menu task's calls into them, and the alarm mail they send
// (its layout belongs to the alarm task above them).
#include "h_memory.h"
#include "l_mbox.h"
#include "nmea2k_gui.h"
#include "nmea2k_menus.h"
#include "nmea2k_readout.h"
#include "nmea2k_seam.h"
#include "nmea2ksource.h"
#include "t_gauge_seam.h"
#include "t_menu_seam.h"
#include "t_tone.h"
#include "u_alarm.h"

// The numbers the NMEA 2000 modules raise are the alarm task's.
static constexpr bool s_same(int a, int b) { return a == b; }
// s_raise and s_clear cast these numbers straight to ALARM_PRIORITY without a mapping table. If
// either list shifts, the build stops here instead of one alarm being raised under another's
// number.
static_assert(s_same(N2K_ALARM_SHALLOW_WATER, SHALLOW_WATER_DEPTH2_ALARM) && s_same(N2K_ALARM_DEEP_WATER, DEEP_WATER_DEPTH2_ALARM) &&
                  s_same(N2K_ALARM_SOURCE_ENGINE, DATASOURCE_ALARM_ENGINE) &&
                  s_same(N2K_ALARM_SOURCE_WIND, DATASOURCE_ALARM_WIND) &&
                  s_same(N2K_ALARM_SOURCE_ENGINE2, DATASOURCE_ALARM_ENGINE2) &&
                  s_same(N2K_ALARM_SOURCE_TANK2, DATASOURCE_ALARM_TANK2) &&
                  s_same(N2K_ALARM_SEA_TEMPERATURE_HIGH, SEA_TEMPERATURE_HIGH_ALARM) &&
                  s_same(N2K_ALARM_AIR_TEMPERATURE_LOW, AIR_TEMPERATURE_LOW_ALARM) &&
                  s_same(N2K_ALARM_TOTAL_FUEL, TOTAL_FUEL_ALARM) && s_same(N2K_ALARM_CHECK_ENGINE, CHECK_ENGINE_ALARM) &&
                  s_same(N2K_ALARM_ENGINE_CHARGE_INDICATOR, ENGINE_CHARGE_INDICATOR_ALARM) &&
                  s_same(N2K_ALARM_COUNT, NUMBER_OF_SUPPORTED_ALARMS),
              "NMEA 2000 alarm numbers");
// The tone numbers are cast in the same way in s_raise.
static_assert(s_same(N2K_TONE_USE_CUSTOM, TONE_USE_CUSTOM) && s_same(N2K_TONE_GENERAL_ALERT, TONE_GENERAL_ALERT), "tones");

// Takes over pMail: once sent it belongs to the receiver, otherwise it is freed here, so the
// caller must not touch it after either result.
static BOOLEAN s_send(MBOX mailbox, U32 u32MailPriority, GENERIC_MESSAGE* pMail)
{
  if (L_MBOX_Send(mailbox, &pMail->msghdr, (PRIORITY)u32MailPriority, 0) == 0) return TRUE;
  H_MEMORY_vFree(pMail);
  return FALSE;
}

// Two priorities: u32MailPriority is for the mailbox, while priority is the number of the alarm
// itself.
static BOOLEAN s_raise(MBOX mailbox, U32 u32MailPriority, U32 priority, const char* pcText, U32 u32InitialTone,
                       U32 u32ReminderTone)
{
  auto* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvMalloc(sizeof(ALARM_SET_MESSAGE));
  // FALSE stands both for no memory and for a mail that could not be sent; the caller cannot tell
  // them apart.
  if (!p) return FALSE;
  *p = ALARM_SET_MESSAGE{};
  // The block was just overwritten with an empty message, since malloc leaves old bytes in it;
  // fields not set below keep their defaults.
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = (ALARM_PRIORITY)priority;
  // Only the pointer travels in the mail, so the text must outlive this call.
  p->pMessageString = pcText;
  p->InitialToneID = (TONE_SEQUENCE)u32InitialTone;
  p->ReminderToneID = (TONE_SEQUENCE)u32ReminderTone;
  // s_send frees through this pointer, so header must stay at the very start of the message.
  return s_send(mailbox, u32MailPriority, &p->header);
}

static BOOLEAN s_clear(MBOX mailbox, U32 u32MailPriority, U32 priority)
{
  auto* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvMalloc(sizeof(ALARM_CLEAR_MESSAGE));
  if (!p) return FALSE;
  *p = ALARM_CLEAR_MESSAGE{};
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  // The same alarm number as was given to s_raise; it is all that tells the alarm task which alarm
  // is meant.
  p->Priority = (ALARM_PRIORITY)priority;
  return s_send(mailbox, u32MailPriority, &p->header);
}

static const NMEA2K_ALARM_CALLS s_alarmCalls = {s_raise, s_clear};

// Filled by position: the entries must follow the field order of T_GAUGE_CALLS, and two swapped
// functions of the same type would still compile.
static const T_GAUGE_CALLS s_gaugeCalls = {
    NMEA2kSource_bInit,
    GUI_vRegisterGatewayMenus,
    GUI_vRegisterNMEA2KUnits,
    GUI_bStart,
    GUI_bRunStart,
    GUI_vRestoreSlotsDefault,
    GUI_OnTick,
    GUI_vHandleNewData,
    GUI_vSetRedrawStaticPart,
    GUI_vSetViewRegisteration,
    GUI_vRegisterSelectViewMenu,
    GUI_vUnRegisterSelectViewMenu,
    GUI_vSaveN2KViewsVisibility,
    GUI_bIsSourceAvailable,
};

static const T_MENU_READOUT_CALLS s_readoutCalls = {
    GUI_vResetReadoutSubMenuStatus, GUI_bGetReadoutSubMenuStatus, GUI_vRegisterReadoutSubMenuItems,
    GUI_vUpdateReadoutMenuItems,    GUI_pGetCurrentReadoutItemName,
};

// The comma expression runs the three setters from left to right and yields true. The tables hold
// only function addresses and have static storage, so they are ready before this runs and their
// addresses stay valid afterwards.
[[maybe_unused]] static const bool s_bInstalled =
    (NMEA2K_SEAM_vSetAlarmCalls(&s_alarmCalls), T_GAUGE_SEAM_vSetCalls(&s_gaugeCalls),
     T_MENU_SEAM_vSetReadoutCalls(&s_readoutCalls), true);
