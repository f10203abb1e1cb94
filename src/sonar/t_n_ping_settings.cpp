// Ping settings: the items the ping task owns and what each change does to pinging.
#include "t_n_ping_settings.h"

#include <initializer_list>

#include "h_memory.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_task.h"
#include "l_queue.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_n_ping_cycles.h"
#include "s_transducer.h"
#include "t_n_history.h"
#include "t_n_ping_cycles_nbr.h"
#include "t_n_process.h"
#include "t_n_process_nbr.h"
#include "t_n_ping_int.h"
#include "t_n_ping_list.h"
#include "t_n_ping_net.h"
#include "t_n_ping_net_int.h"
#include "t_n_ping_share.h"
#include "t_n_ping_360.h"
#include "t_n_ping_xdcr.h"
#include "t_n_ping_xdcr_nbr.h"
#include "t_startup.h"
#include "t_view_review.h"
#include "u_convert.h"
#include "u_ping.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// Passed as the timeout of each item registered below, so a setting does not go stale merely
// because nobody has rewritten it.
static const U32 NO_TIMEOUT = DB_NEVER_STALE;
// OWNER_POLL_TICKS paces the wait for other tasks' keys, FACTORY_PAUSE_TICKS the pause of a
// factory reset, and SONAR_ON_SETTLE_TICKS the sleep after the null ping when the sonar comes back
// on.
static const TICKS FACTORY_PAUSE_TICKS = 2000, SONAR_ON_SETTLE_TICKS = 2, OWNER_POLL_TICKS = 5;
static const U32 DEFAULT_CHIRP_TYPE = 15;
static const U32 MAX_DELAY_AFTER_LF_MS = 0;

static BOOLEAN s_bSuperUserMenuSetting;
// Local ping mask saved when the sonar is switched off, so that switching on can put it back into
// 'ELPM'. With 0 there is nothing to restore and no idle turn; with -1 the idle turn runs but
// 'ELPM' is left alone.
static S32 s_s32LocalPingMaskSonarOff;
static U32 s_u32DelayAfterLFBeamMS = MAX_DELAY_AFTER_LF_MS;
static S32 s_s32SelectImagingTvgView;
static float s_f360PingRange = 10.0f;
static BOOLEAN s_bZ360PingEnabled = TRUE;
// Last scroll direction worked out for a playback mode. s_playbackMode compares the new direction
// with it to decide whether a seek is needed.
static BOOLEAN s_bReverseScroll;

static void s_sleep(TICKS ticks) { L_CLOCK_Sleep(ticks); }
// Only the factory-reset pause goes through this pointer; the poll for setting owners and the idle
// turn call L_CLOCK_Sleep directly, so replacing it does not shorten those.
static void (*s_pfnSleep)(TICKS) = s_sleep;

// Passing null puts the real sleep back, so a test can undo its own replacement.
void T_N_PING_vSetSettingsSleepForTest(void (*pfnSleep)(TICKS ticks)) { s_pfnSleep = pfnSleep ? pfnSleep : s_sleep; }

// The copy of the saved settings into the keys in use reads saved settings that the history and
// processing tasks create ('SUDP', 'SSDA', 'STVG' ...): a key read before it exists would be
// copied as 0 over the owner's default, and stay so (the copy writes at priority 2).
static BOOLEAN s_registered(TASK task, const char (&key)[5])
{
  // A disabled task counts as registered, because it will not create its keys and waiting for them
  // would not end. The task numbers start at 1 while the array starts at 0, hence the - 1. The
  // fetch asks for no value, just whether the key can be read.
  return task_disabled[task - 1] || H_DATABASE_bFetchU32(FCC(key), nullptr, nullptr, nullptr);
}

// Polls until both tasks have produced their marker keys, 'TSMG' for history and 'TSNR' for
// processing. There is no time limit: an enabled task that does not create its key holds up
// registration here.
static void s_awaitSettingOwners(void)
{
  while (!s_registered(HISTORYTASK, "TSMG") || !s_registered(PROCESSTASK, "TSNR")) L_CLOCK_Sleep(OWNER_POLL_TICKS);
}

static void (*s_pfnAwaitSettingOwners)(void) = s_awaitSettingOwners;

// Replaces the whole wait, not just its sleep, so a test can register the items without the
// history and processing tasks running. Null restores the real wait.
void T_N_PING_vSetSettingOwnersWaitForTest(void (*pfnWait)(void))
{
  s_pfnAwaitSettingOwners = pfnWait ? pfnWait : s_awaitSettingOwners;
}

// First entries of the name tables; every language shows the same text until translated.
struct NameTable {
  // One pointer per language, in the layout the database calls take as a name table. The text
  // itself is not copied, so it must live as long as the table; the string literals used below do.
  const char* text[NUMBER_OF_LANGUAGES];
  explicit NameTable(const char* first)
  {
    for (auto& t : text) t = first;
  }
};
static const NameTable SI_Range("SI Range"), Range360("360 Range"), ChirpMode2D("2D CHIRP Mode"),
    ChirpModeDI("DI CHIRP Mode"), ChirpModeSI("SI CHIRP Mode"), PingDepth("Ping Depth"),
    PingDepthSide("/Ping Depth Side");

// Linear search for short sets of ids or keys. An empty set gives FALSE.
static BOOLEAN s_in(U32 v, std::initializer_list<U32> set)
{
  for (U32 x : set)
    if (x == v) return TRUE;
  return FALSE;
}

// The fallback is placed in v before the fetch and comes back whenever the fetch leaves v
// untouched, as for a key that does not exist yet. The validity flag is not asked for; callers
// that need it call the database directly.
static U32 s_fetchU32(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

// Works like s_fetchU32 but also reduces the result to 0 or 1, so that flags can be compared with
// each other.
static BOOLEAN s_fetchBool(FOURCHARID id, BOOLEAN fallback)
{
  BOOLEAN v = fallback;
  H_DATABASE_bFetchBoolean(id, &v, nullptr, nullptr);
  return v != 0;
}

static float s_fetchFloat(FOURCHARID id, float fallback)
{
  F32 v = fallback;
  H_DATABASE_bFetchFloat(id, &v, nullptr, nullptr);
  return v;
}

static BOOLEAN s_pointOfSale(void) { return U_PING_eGetSystemState() == STATE_POINT_OF_SALE; }

// Maps the menu percentage to a filter value by exact match: 0, 25 and 75 give 2, 50 and 100 give
// 1, and anything else, such as 60, gives 0. Used both at registration and when 'YSNF' changes, so
// the two cannot drift apart.
U32 T_N_PING_u32NoiseFilterValue(U32 u32Menu)
{
  if (s_in(u32Menu, {0, 25, 75})) return 2;
  if (s_in(u32Menu, {50, 100})) return 1;
  return 0;
}

// ----- registration -----

namespace {
// Selects the database call in s_write and the type that Item::value is converted to. K_BOOL
// treats any non-zero value as TRUE.
enum Kind { K_U32, K_FLOAT, K_BOOL, K_S32 };
// PR_P takes the priority handed to vRegisterDatabaseItems' groups, which differs between a normal
// start and a factory reset; PR_2 and PR_16 stay the same in both. s_priority does the
// translation.
enum Prio { PR_P, PR_2, PR_16 };
// How the ping mailbox follows a key. S_NONE makes no subscription here, though the same key may
// still be followed through the shared-key table. The other three select the two condition flags
// in s_subscribe.
enum Sub { S_NONE, S_CHANGES, S_UPDATES, S_ALL };

// One item with a fixed default.
struct Item {
  FOURCHARID key;
  Kind kind;
  float value;  // whole values are exact in a float up to 2^24; keys are written as U32 below
  Prio prio;
  DATA_TYPE type;
  // Null when the item has no display name; s_write then passes a null text table.
  const NameTable* name;
  Sub sub;
  // When set, the default is not written in the point-of-sale state, so a value already present
  // there is kept. The subscription is still made.
  BOOLEAN notInPointOfSale;
};
}  // namespace

// The last two arguments carry the condition: S_CHANGES gives FALSE, FALSE; S_UPDATES gives FALSE,
// TRUE; S_ALL gives TRUE, TRUE. Messages go to M_PING and end up in vHandleNewData.
static void s_subscribe(FOURCHARID key, Sub sub)
{
  if (sub == S_NONE) return;
  H_DATABASE_bRegisterForDataWithConditions(key, M_PING, TRUE, sub == S_ALL, sub != S_CHANGES);
}

// P is the caller's priority and is used for PR_P alone; PR_2 becomes P_NORMAL and PR_16 becomes
// P_UNOWNED whatever P is.
static U32 s_priority(Prio p, U32 P) { return p == PR_2 ? (U32)P_NORMAL : p == PR_16 ? (U32)P_UNOWNED : P; }

static void s_write(const Item& it, U32 P)
{
  const U32 prio = s_priority(it.prio, P);
  DB_TEXT_TABLE name = it.name ? it.name->text : nullptr;
  // The point-of-sale test guards the write alone. The subscription after the switch runs in
  // either case, so such an item is still followed when its default is withheld.
  if (!(it.notInPointOfSale && s_pointOfSale())) switch (it.kind) {
      case K_U32: H_DATABASE_bUpdateEverythingU32(it.key, (U32)it.value, prio, it.type, name, NO_TIMEOUT); break;
      case K_FLOAT: H_DATABASE_bUpdateEverythingFloat(it.key, it.value, prio, it.type, name, NO_TIMEOUT); break;
      case K_BOOL:
        H_DATABASE_bUpdateEverythingBoolean(it.key, it.value != 0, prio, it.type, name, NO_TIMEOUT);
        break;
      case K_S32: H_DATABASE_bUpdateEverythingS32(it.key, (S32)it.value, prio, it.type, name, NO_TIMEOUT); break;
    }
  s_subscribe(it.key, it.sub);
}

static void s_writeAll(std::initializer_list<Item> items, U32 P)
{
  for (const Item& it : items) s_write(it, P);
}

// For selector items whose value is itself a key: 'SSSF' holding 'SSF4', for example, points at
// the item with the value 462 rather than holding a frequency.
static void s_writeKey(FOURCHARID key, FOURCHARID value, U32 P, Sub sub)
{
  H_DATABASE_bUpdateEverythingU32(key, value, P, D_UNKNOWN, nullptr, NO_TIMEOUT);
  s_subscribe(key, sub);
}

// Registers the general ping items and sets the statics that mirror them to the same starting
// values. The statics are set by hand here because a database write does not touch them;
// s_readStatics later reloads several others from the database.
static void s_firstGroup(U32 P)
{
  s_writeAll({{FCC("CSFL"), K_U32, 83, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSW1"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSW2"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSW3"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSEN"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("ISEN"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSMD"), K_FLOAT, 0, PR_P, D_DEPTH, nullptr, S_CHANGES, FALSE}},
             P);
  s_db_MaximumDepthToPing = 0;
  s_writeAll({{FCC("YSMD"), K_FLOAT, 0, PR_P, D_DEPTH, nullptr, S_NONE, FALSE},
              {FCC("SSTC"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("SSTP"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("SUDP"), K_U32, U_FEET, PR_16, D_UNITS, nullptr, S_CHANGES, FALSE},
              {FCC("SSSR"), K_FLOAT, 10.0f, PR_P, D_DISTANCE_SHORT, &SI_Range, S_CHANGES, FALSE},
              {FCC("SASR"), K_FLOAT, 10.0f, PR_P, D_DISTANCE_SHORT, &Range360, S_CHANGES, FALSE},
              {FCC("SSF5"), K_U32, 812, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSF4"), K_U32, 462, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSF3"), K_U32, 262, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSF1"), K_U32, 1210, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE}},
             P);
  s_db_u32TransmitCycles = s_db_u32TransmitPower = 0;
  s_unitsDepth = U_FEET;
  log_me("[%d]%s: update SDIF & SSIF to SSSF with priority %d", __LINE__, "vRegisterDatabaseItems", (int)P);
  // All eight frequency selectors start at 'SSF4', but just the five named in the inner set are
  // followed here; 'YSSF', 'SMIF' and 'YMIF' are written without a subscription.
  for (FOURCHARID k : {FCC("SSSF"), FCC("YSSF"), FCC("SDIF"), FCC("YDIF"), FCC("SSIF"), FCC("YSIF"), FCC("SMIF"),
                       FCC("YMIF")})
    s_writeKey(k, FCC("SSF4"), P,
               s_in(k, {FCC("SSSF"), FCC("SDIF"), FCC("SSIF"), FCC("YDIF"), FCC("YSIF")}) ? S_CHANGES : S_NONE);
  s_writeAll({{FCC("CSPD"), K_FLOAT, 0, PR_2, D_DEPTH, &PingDepth, S_NONE, FALSE},
              {FCC("CSSD"), K_FLOAT, 0, PR_2, D_DEPTH, &PingDepthSide, S_NONE, FALSE},
              {FCC("CSIR"), K_FLOAT, 0, PR_2, D_DEPTH, nullptr, S_NONE, FALSE}},
             P);
  DB_DATA_TYPE rate;
  // 11 is only the default: an 'SRPS' already in the database wins and comes back in rate, which
  // is why the static is taken from rate and not from the constant.
  rate.u32Val = 11;
  DB_ATTRIBUTES attr = {D_UNKNOWN, nullptr, NO_TIMEOUT};
  H_DATABASE_vReadOrSetDefault(FCC("SRPS"), &rate, P_NORMAL, &attr);
  s_u32MaxPingsPerSecond = rate.u32Val;
  s_subscribe(FCC("SRPS"), S_CHANGES);
  // The playback flag is shared with other users of U_PING, so it is changed under
  // RES_SONAR_SHARE.
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  U_PING_vSetPlayback(FALSE);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  s_bRecordingActive = FALSE;
  s_bNeedSeekPing = s_bReverseScroll = FALSE;
  s_u32PlaybackMode = PLAYBACK_MODE_STOP;
  // Has to follow the 'SSEN' write and the clearing of playback, since it reads both. It also
  // replaces the TRUE written to 'ISEN' at the top of this function with the computed state.
  T_N_PING_vSetSonarViewEnable();
}

// Transducers whose high band and high frequency depend on the cone angle: ids 28 to 31 and 33 to
// 37, plus 27 when the ice flasher is on. Id 32 is left out. Relies on s_db_TransducerSelect and
// s_bFlasherICEOn having been read first.
static BOOLEAN s_coneAngleFamily(void)
{
  const U32 id = s_db_TransducerSelect;
  return (id >= 28 && id <= 31) || (id >= 33 && id <= 37) || (id == 27 && s_bFlasherICEOn);
}

// Outside the cone-angle family the answer is 200. Inside it, cone angle 0 or 2 gives 210, 1 gives
// 170 and any other selection falls back to 200.
static U32 s_highFrequencyKHz(void)
{
  if (!s_coneAngleFamily()) return 200;
  if (s_eConeAngleSelection == 0 || s_eConeAngleSelection == 2) return 210;
  return s_eConeAngleSelection == 1 ? 170 : 200;
}

// Registers the items of 360 pinging and, first, 'CSF2', which is computed from the transducer,
// cone angle and ice settings. Those three must be loaded before this runs, as
// vRegisterDatabaseItems does.
static void s_360Group(U32 P)
{
  H_DATABASE_bUpdateEverythingU32(FCC("CSF2"), s_highFrequencyKHz(), P_NORMAL, D_UNKNOWN, nullptr, NO_TIMEOUT);
  s_writeAll({{FCC("SSPS"), K_U32, 4, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("SSPA"), K_U32, 360, PR_2, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("S36R"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("Y36R"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("YMSO"), K_S32, 0, PR_P, D_SIGNED32, nullptr, S_NONE, FALSE},
              {FCC("SMEN"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_NONE, TRUE},
              {FCC("YMEN"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_UPDATES, TRUE},
              {FCC("M36W"), K_BOOL, FALSE, PR_2, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("MWET"), K_BOOL, FALSE, PR_2, D_UNKNOWN, nullptr, S_NONE, TRUE},
              {FCC("YWET"), K_BOOL, FALSE, PR_2, D_UNKNOWN, nullptr, S_UPDATES, TRUE},
              {FCC("Y36T"), K_BOOL, FALSE, PR_2, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("M36T"), K_BOOL, FALSE, PR_2, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("YQSS"), K_S32, -1, PR_2, D_SIGNED32, nullptr, S_CHANGES, FALSE},
              {FCC("YQSR"), K_S32, -1, PR_2, D_SIGNED32, nullptr, S_NONE, FALSE},
              {FCC("M36O"), K_U32, 55, PR_2, D_UNKNOWN, nullptr, s_bSuperUserMenuSetting ? S_CHANGES : S_NONE,
               FALSE},
              {FCC("YSBM"), K_BOOL, FALSE, PR_2, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("SM92"), K_U32, 80, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("SM93"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("SM95"), K_U32, 80, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE}},
             P);
}

// Writes both limits before subscribing to either. Values are whole numbers of type D_FREQUENCY;
// the MHz bands go through s_imagingBand instead.
static void s_writeBand(FOURCHARID lo, FOURCHARID hi, U32 l, U32 u, U32 prio, Sub sub)
{
  H_DATABASE_bUpdateEverythingU32(lo, l, prio, D_FREQUENCY, nullptr, NO_TIMEOUT);
  H_DATABASE_bUpdateEverythingU32(hi, u, prio, D_FREQUENCY, nullptr, NO_TIMEOUT);
  s_subscribe(lo, sub);
  s_subscribe(hi, sub);
}

// Band limits indexed by the interference rejection setting. Entry 0 is a filler, because setting
// 0 takes the band from the cone angle; setting 2, for example, gives 135 to 175. Both arrays must
// keep the same length, and the range check in s_highBandDefaults must match it.
static const U32 IR_LOW[] = {0, 210, 135, 220, 140, 215, 130}, IR_HIGH[] = {0, 240, 175, 250, 180, 245, 170};

// The high CHIRP band of the transducer and 'SCHL', 'SCHU'.
static void s_highBandDefaults(U32 P)
{
  // Starting band for transducers outside the cone-angle family: 185 to 225 for id 15, 175 to 225
  // for the rest. Within the family these same numbers serve as fallbacks for limits that cannot
  // be fetched.
  U32 lo = s_db_TransducerSelect == 15 ? 185 : 175, hi = 225, prio = P;
  if (s_coneAngleFamily()) {
    const U32 ir = s_eInterferenceRejection;
    // Interference rejection takes precedence over the cone angle. The range check also protects
    // the table lookup from a stored value above 6.
    if (ir >= 1 && ir <= 6) {
      lo = IR_LOW[ir], hi = IR_HIGH[ir];
    } else {
      // Cone angle 1 reads its limits from 'SCF3' and 'SCF4', 2 from 'SCF1' and 'SCF2', and any
      // other value from 'SCF5' and 'SCF6'.
      const FOURCHARID l = s_eConeAngleSelection == 1 ? FCC("SCF3") : s_eConeAngleSelection == 2 ? FCC("SCF1") : FCC("SCF5");
      const FOURCHARID h = s_eConeAngleSelection == 1 ? FCC("SCF4") : s_eConeAngleSelection == 2 ? FCC("SCF2") : FCC("SCF6");
      lo = s_fetchU32(l, lo), hi = s_fetchU32(h, hi);
    }
    // A band derived from other settings is written at P_NORMAL even on an ordinary start, unlike
    // the fixed defaults, which use the caller's priority.
    prio = P_NORMAL;
    log_me("[%d]%s: low %d high %d", __LINE__, "vRegisterDatabaseItems", (int)lo, (int)hi);
  }
  // The limits are kept here as well as in the database, because s_imagingChirpGroup copies them
  // into 'YCHL' and 'YCHU' afterwards.
  s_ChirpSettings.u32HighFreqLowLimit = lo;
  s_ChirpSettings.u32HighFreqUpperLimit = hi;
  s_writeBand(FCC("SCHL"), FCC("SCHU"), lo, hi, prio, S_CHANGES);
}

// Registers the 2D CHIRP switches and bands and fills the matching fields of s_ChirpSettings. It
// must run before s_imagingChirpGroup, which reuses the high band worked out here.
static void s_2DChirpGroup(U32 P)
{
  ChirpInfo& c = s_ChirpSettings;
  s_writeAll({{FCC("SCFE"), K_BOOL, TRUE, PR_P, D_UNKNOWN, &ChirpMode2D, S_CHANGES, FALSE},
              {FCC("SCHC"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SCFT"), K_U32, 13, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("YCFT"), K_U32, 13, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSCG"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE}},
             P);
  // Read back instead of assumed TRUE, so the flag agrees with what the database holds after the
  // write.
  c.bLocalChirpOn = s_fetchBool(FCC("SCFE"), TRUE);
  c.u32ChirpType = DEFAULT_CHIRP_TYPE;
  c.u32ChirpGain = 0;
  s_writeBand(FCC("SCLL"), FCC("SCLU"), 40, 60, P, S_CHANGES);
  s_writeBand(FCC("SCML"), FCC("SCMU"), 75, 95, P, S_CHANGES);
  c.u32LowFreqLowLimit = 40, c.u32LowFreqUpperLimit = 60, c.u32MedFreqLowLimit = 75, c.u32MedFreqUpperLimit = 95;
  s_highBandDefaults(P);
  s_writeBand(FCC("SCTL"), FCC("SCTU"), 440, 490, P, S_CHANGES);
  c.u32High455FreqLowLimit = 440, c.u32High455FreqUpperLimit = 490;
  // Low and high limits in turn for digits 1 to 6: 'SCF1' is 180 and 'SCF2' is 240, 'SCF3' is 140
  // and 'SCF4' is 200, 'SCF5' is 150 and 'SCF6' is 220. Each 'Y' twin gets the same value. None of
  // them is subscribed to here.
  static const U32 pairs[] = {180, 240, 140, 200, 150, 220};
  for (int i = 0; i < 6; ++i) {
    const char d = (char)('1' + i);
    H_DATABASE_bUpdateEverythingU32(FOURCC('S', 'C', 'F', d), pairs[i], P, D_FREQUENCY, nullptr, NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FOURCC('Y', 'C', 'F', d), pairs[i], P, D_FREQUENCY, nullptr, NO_TIMEOUT);
  }
}

// An 'S' band and its 'Y' twin, in kHz, or in MHz (float) for the 1.2 MHz bands.
static void s_imagingBand(FOURCHARID lo, FOURCHARID hi, float l, float u, BOOLEAN mhz, U32 P, U32* pLo, U32* pHi)
{
  for (FOURCHARID k : {lo, hi}) {
    const float v = k == lo ? l : u;
    // Swaps the first letter for 'Y' and keeps the other three, so 'SC4L' is paired with 'YC4L'
    // and 'SM1U' with 'YM1U'.
    const FOURCHARID twin = FOURCC('Y', FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3));
    for (FOURCHARID w : {k, twin}) {
      // The database holds the MHz bands as floats and the others as whole kHz. The mhz flags in
      // s_chirpField have to agree with this choice, or a later change would be read from the
      // wrong member of the value. The stored limits are kHz in both cases: 1.275 MHz is kept as
      // 1275, with 0.5 added so that a float slightly below the whole number is not cut down to
      // 1274.
      if (mhz)
        H_DATABASE_bUpdateEverythingFloat(w, v, P, D_FREQUENCY_MHZ, nullptr, NO_TIMEOUT);
      else
        H_DATABASE_bUpdateEverythingU32(w, (U32)v, P, D_FREQUENCY, nullptr, NO_TIMEOUT);
      s_subscribe(w, S_CHANGES);
    }
  }
  *pLo = mhz ? (U32)(l * 1000 + 0.5f) : (U32)l;
  *pHi = mhz ? (U32)(u * 1000 + 0.5f) : (U32)u;
}

// Picks the DI bands for the transducer. The general values come first and the tests after them
// overwrite some, so a transducer named in no test keeps 1.15 to 1.275 MHz, 420 to 520 kHz and 790
// to 850 kHz.
static void s_downBands(U32 P)
{
  ImagingInfo& d = s_ChirpSettings.ImagingDI;
  const U32 id = s_db_TransducerSelect;
  float l12 = 1.15f, u12 = 1.275f, l4 = 420, u4 = 520, l8 = 790, u8 = 850;
  BOOLEAN with800 = TRUE;
  if (s_in(id, {30, 31, 35, 36})) l12 = 1.1f, u12 = 1.2f, l8 = 800, u8 = 860;
  if (id == 37) l12 = 1.075f, u12 = 1.175f;
  // For ids 33 and 34 the 800 kHz band is skipped altogether: 'SC8L', 'SC8U' and their twins are
  // neither written nor followed here, and the two stored limits keep their previous contents.
  if (s_in(id, {33, 34})) l12 = 1.075f, u12 = 1.15f, l4 = 440, u4 = 500, with800 = FALSE;
  s_imagingBand(FCC("SC1L"), FCC("SC1U"), l12, u12, TRUE, P, &d.u32Imaging1200kHzLowLimit, &d.u32Imaging1200kHzUpperLimit);
  s_imagingBand(FCC("SC4L"), FCC("SC4U"), l4, u4, FALSE, P, &d.u32Imaging455kHzLowLimit, &d.u32Imaging455kHzUpperLimit);
  if (with800)
    s_imagingBand(FCC("SC8L"), FCC("SC8U"), l8, u8, FALSE, P, &d.u32Imaging800kHzLowLimit, &d.u32Imaging800kHzUpperLimit);
}

// Same scheme as s_downBands for the SI bands, with its own sets of ids: here the test that drops
// the 800 kHz band names id 34 alone. A change to one function's limits does not carry over to the
// other.
static void s_sideBands(U32 P)
{
  ImagingInfo& s = s_ChirpSettings.ImagingSI;
  const U32 id = s_db_TransducerSelect;
  float l12 = 1.15f, u12 = 1.275f, l4 = 420, u4 = 520, l8 = 790, u8 = 850;
  BOOLEAN with800 = TRUE;
  if (s_in(id, {31, 36})) l12 = 1.05f, u12 = 1.175f, l4 = 405, u4 = 505, l8 = 780, u8 = 840;
  // Leaves l8 and u8 alone, so id 37 gets the general 790 to 850 kHz band next to its own 1200 and
  // 455 kHz bands.
  if (id == 37) l12 = 1.025f, u12 = 1.125f, l4 = 400, u4 = 500;
  if (id == 34) l12 = 1.075f, u12 = 1.15f, l4 = 440, u4 = 500, with800 = FALSE;
  s_imagingBand(FCC("SCAL"), FCC("SCAU"), l12, u12, TRUE, P, &s.u32Imaging1200kHzLowLimit, &s.u32Imaging1200kHzUpperLimit);
  s_imagingBand(FCC("SCEL"), FCC("SCEU"), l4, u4, FALSE, P, &s.u32Imaging455kHzLowLimit, &s.u32Imaging455kHzUpperLimit);
  if (with800)
    s_imagingBand(FCC("SCFL"), FCC("SCFU"), l8, u8, FALSE, P, &s.u32Imaging800kHzLowLimit, &s.u32Imaging800kHzUpperLimit);
}

// Registers the imaging CHIRP switches and the DI, SI and 360 bands, then the 'Y' copies of the 2D
// bands. The transducer id must be current, since s_downBands and s_sideBands choose by it.
static void s_imagingChirpGroup(U32 P)
{
  ChirpInfo& c = s_ChirpSettings;
  s_writeAll({{FCC("SMDI"), K_U32, 1, PR_P, D_UNSIGNED32, nullptr, S_NONE, FALSE},
              {FCC("YMDI"), K_U32, 1, PR_P, D_UNSIGNED32, nullptr, S_CHANGES, FALSE},
              {FCC("SCIC"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SCJC"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SCIE"), K_BOOL, TRUE, PR_P, D_UNKNOWN, &ChirpModeDI, S_CHANGES, FALSE},
              {FCC("YCIE"), K_BOOL, TRUE, PR_P, D_UNKNOWN, &ChirpModeDI, S_CHANGES, FALSE},
              {FCC("SCJE"), K_BOOL, TRUE, PR_P, D_UNKNOWN, &ChirpModeSI, S_CHANGES, FALSE},
              {FCC("YCJE"), K_BOOL, TRUE, PR_P, D_UNKNOWN, &ChirpModeSI, S_CHANGES, FALSE},
              {FCC("YCFE"), K_BOOL, TRUE, PR_P, D_UNKNOWN, &ChirpMode2D, S_CHANGES, FALSE}},
             P);
  U32 dummy = 0;
  s_imagingBand(FCC("SC2L"), FCC("SC2U"), 210, 300, FALSE, P, &c.ImagingDI.u32Imaging262kHzLowLimit,
                &c.ImagingDI.u32Imaging262kHzUpperLimit);
  s_imagingBand(FCC("SCBL"), FCC("SCBU"), 210, 300, FALSE, P, &c.ImagingSI.u32Imaging262kHzLowLimit,
                &c.ImagingSI.u32Imaging262kHzUpperLimit);
  s_downBands(P);
  s_sideBands(P);
  s_imagingBand(FCC("SM1L"), FCC("SM1U"), 1.05f, 1.175f, TRUE, P, &c.Imaging360.u32Imaging1200kHzLowLimit,
                &c.Imaging360.u32Imaging1200kHzUpperLimit);
  s_imagingBand(FCC("SM4L"), FCC("SM4U"), 405, 505, FALSE, P, &c.Imaging360.u32Imaging455kHzLowLimit,
                &c.Imaging360.u32Imaging455kHzUpperLimit);
  // No 262 kHz band is registered for 360, so its limits are set to zero here.
  c.Imaging360.u32Imaging262kHzLowLimit = c.Imaging360.u32Imaging262kHzUpperLimit = dummy;
  s_writeBand(FCC("YCLL"), FCC("YCLU"), 40, 60, P, S_CHANGES);
  s_writeBand(FCC("YCML"), FCC("YCMU"), 75, 95, P, S_CHANGES);
  // Takes the limits s_highBandDefaults has just stored, so 'YCHL' and 'YCHU' start equal to
  // 'SCHL' and 'SCHU' even when the band came from the interference or cone-angle setting. The
  // other three pairs repeat the fixed numbers of s_2DChirpGroup.
  s_writeBand(FCC("YCHL"), FCC("YCHU"), c.u32HighFreqLowLimit, c.u32HighFreqUpperLimit, P, S_CHANGES);
  s_writeBand(FCC("YCTL"), FCC("YCTU"), 440, 490, P, S_CHANGES);
  s_writeAll({{FCC("SSIA"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE},
              {FCC("YSIA"), K_BOOL, TRUE, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("SSIO"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_NONE, FALSE},
              {FCC("YSIO"), K_U32, 0, PR_P, D_UNKNOWN, nullptr, S_CHANGES, FALSE}},
             P);
}

static void s_networkSources(void)
{
  // The wait comes before the lock, so RES_SONAR_SHARE is not held while the other tasks are still
  // starting.
  s_pfnAwaitSettingOwners();
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  T_N_PING_vSavedSettingsRegistered();
  static const FOURCHARID keys[] = {FCC("SN2D"), FCC("SNSI"), FCC("SNDI"), FCC("S360")};
  // Source index for each key above, in the same order. SI is index 2 and DI index 1, so the
  // sequence is not simply 0 to 3.
  static const U16 index[] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    S32 v = -1;
    BOOLEAN valid = FALSE;
    // A source that is absent or marked not valid is passed on as -1; the value a failed or
    // invalid fetch may have left in v is discarded.
    if (!H_DATABASE_bFetchS32(keys[i], &v, &valid, nullptr) || !valid) v = -1;
    T_N_PING_vUpdateSonarSource(v, index[i]);
  }
  for (FOURCHARID k : {FCC("YST1"), FCC("YST2"), FCC("YST3"), FCC("YST4")})
    H_DATABASE_bUpdateEverythingU32(k, 0, P_NORMAL, D_UNKNOWN, nullptr, NO_TIMEOUT);
  // Runs after the saved sources are applied, so a detected transducer overrides them for all four
  // sources. Burn-in is left out here; s_systemState makes its own switch for that state.
  if (T_STARTUP_bIsSonarTransducerDetected() && U_PING_eGetSystemState() != STATE_BURN_IN)
    for (U16 i : index) T_N_PING_vSwitchToLocalSonar(i);
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// Makes subscriptions and writes no values: the keys named here get their contents elsewhere. The
// condition differs by group, with 'YHBT' alone asking for S_ALL.
static void s_followedItems(void)
{
  for (FOURCHARID k : {FCC("SSCL"), FCC("CVEW"), FCC("SSSV"), FCC("SSTS"), FCC("SSMS"), FCC("SSCS"), FCC("SSES"),
                       FCC("SJIG"), FCC("YJIG"), FCC("YICA"), FCC("YICR"), FCC("STVG"), FCC("CCST"), FCC("SISF")})
    s_subscribe(k, S_CHANGES);
  s_subscribe(FCC("YHBT"), S_ALL);
  for (FOURCHARID k : {FCC("MSSS"), FCC("YSPL"), FCC("YBMT"), FCC("YISO"), FCC("YISS"), FCC("YISR"), FCC("YQSO"),
                       FCC("CSBM")})
    s_subscribe(k, S_UPDATES);
}

// Loads the statics from the database after the groups have been registered, so they hold the
// values actually in force and not the defaults just offered. The fallbacks repeat those defaults
// where there is one.
static void s_readStatics(void)
{
  s_bSonarEnabled = s_fetchBool(FCC("SSEN"), TRUE);
  // The current value is its own fallback, so a missing 'SSTS' keeps the transducer already in use
  // and does not reset it to 0.
  s_db_TransducerSelect = s_fetchU32(FCC("SSTS"), s_db_TransducerSelect);
  s_u32LocalMSSTransducer = s_fetchU32(FCC("SSMS"), 0);
  s_bJiggingModeOn = s_fetchBool(FCC("SJIG"), FALSE);
  s_bSelectTvgView = s_fetchBool(FCC("STVG"), TRUE);
  S32 tvg = 0;
  s_s32SelectImagingTvgView = H_DATABASE_bFetchS32(FCC("SISF"), &tvg, nullptr, nullptr) ? tvg : 0;
  s_eInterferenceRejection = s_fetchU32(FCC("SICR"), 0);
  s_eConeAngleSelection = s_fetchU32(FCC("SICA"), 0);
  s_f360PingRange = s_fetchFloat(FCC("SASR"), 10.0f);
  s_u16PPISectorStepFactor = (U16)s_fetchU32(FCC("SSPS"), 4);
  s_b360Rotate = s_fetchBool(FCC("S36R"), TRUE);
  s_bZ360PingEnabled = s_fetchBool(FCC("SMEN"), TRUE);
  s_u32MaxDI = s_fetchU32(FCC("SMDI"), 1);
  ChirpInfo& c = s_ChirpSettings;
  c.bLocalChirpOn = s_fetchBool(FCC("SCFE"), TRUE);
  c.bSourceChirpOn = s_fetchBool(FCC("YCFE"), TRUE);
  c.ImagingDI.bLocalChirpOn = s_fetchBool(FCC("SCIE"), TRUE);
  c.ImagingDI.bSourceChirpOn = s_fetchBool(FCC("YCIE"), TRUE);
  c.ImagingSI.bLocalChirpOn = s_fetchBool(FCC("SCJE"), TRUE);
  c.ImagingSI.bSourceChirpOn = s_fetchBool(FCC("YCJE"), TRUE);
  s_bSIBackgroundPinging = s_fetchBool(FCC("SSIA"), TRUE);
  s_u32SIOrientation = s_fetchU32(FCC("SSIO"), 0);
}

// The menus edit the network keys of the shared settings: the passing-on of each change writes
// the local key the settings files keep (and tells the other units), so every one is followed.
// First, so that the keys followed below keep their own conditions.
static void s_sharedNetworkKeys(void)
{
  const FCID_TRANSLATE_TYPE* table = T_N_PING_SHARE_pTranslateTable();
  // The table must hold at least SONAR_SHARED_KEYS rows, as the loop has no other end mark.
  for (U32 i = 0; i < SONAR_SHARED_KEYS; i++) s_subscribe(table[i].fcidUIControl, S_CHANGES);
}

// Registers the ping task's items, subscribes M_PING to them and loads the statics. The order
// matters: shared keys first, then the settings the defaults depend on, then the groups, the
// network sources, the statics, and at the end the mailbox. With bForceFactoryDefaults the
// defaults are written at P_NORMAL instead of P_DEFAULT_SETTING.
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults)
{
  s_sharedNetworkKeys();
  s_bSuperUserMenuSetting = s_fetchBool(FCC("SMSU"), FALSE);
  U32 P = P_DEFAULT_SETTING;
  if (bForceFactoryDefaults) {
    s_bTransducerChanged = TRUE;
    // the other tasks reset their settings meanwhile (the default transducer among them)
    s_pfnSleep(FACTORY_PAUSE_TICKS);
    P = P_NORMAL;
  }
  // read after the pause: the band defaults follow the transducer and ice settings as reset
  s_bFlasherICEOn = s_fetchBool(FCC("SICE"), FALSE);
  // These three are loaded again in s_readStatics. This early read is the one the group functions
  // use to choose bands, and without it they would work from whatever the statics held before.
  s_eInterferenceRejection = s_fetchU32(FCC("SICR"), 0);
  s_eConeAngleSelection = s_fetchU32(FCC("SICA"), 0);
  s_db_TransducerSelect = s_fetchU32(FCC("SSTS"), s_db_TransducerSelect);
  s_firstGroup(P);
  s_360Group(P);
  s_2DChirpGroup(P);
  s_imagingChirpGroup(P);
  s_networkSources();
  for (FOURCHARID k : {FCC("ECPM"), FCC("ENPM"), FCC("ELPM")}) s_subscribe(k, S_UPDATES);
  for (FOURCHARID k : {FCC("YSWA"), FCC("YSLD"), FCC("CLDC")}) s_subscribe(k, S_CHANGES);
  H_DATABASE_bUpdateEverythingU32(FCC("SLFD"), s_u32DelayAfterLFBeamMS, P_NORMAL, D_UNKNOWN, nullptr, NO_TIMEOUT);
  s_subscribe(FCC("SLFD"), S_CHANGES);
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSIC"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, NO_TIMEOUT);
  s_subscribe(FCC("CSIC"), S_CHANGES);
  s_u32NoiseFilterMenu = s_fetchU32(FCC("YSNF"), 0);
  s_u32NoiseFilterValue = T_N_PING_u32NoiseFilterValue(s_u32NoiseFilterMenu);
  s_subscribe(FCC("YSNF"), S_CHANGES);
  // Decided once, from the ice setting as it stood at registration; turning ice on later does not
  // add this subscription.
  if (s_bFlasherICEOn) s_subscribe(FCC("ITXD"), S_CHANGES);
  // In the point-of-sale state the three selections keep what is stored. Otherwise they start at
  // 0, and 'SSPM' is read back just below into s_u32Zorb360Mode.
  if (!s_pointOfSale())
    for (FOURCHARID k : {FCC("SSPM"), FCC("SSMS"), FCC("SSCS")})
      H_DATABASE_bUpdateEverythingU32(k, 0, P, D_UNSIGNED32, nullptr, NO_TIMEOUT);
  s_subscribe(FCC("SSPM"), S_CHANGES);
  s_u32Zorb360Mode = s_fetchU32(FCC("SSPM"), 0);
  s_followedItems();
  s_readStatics();
  // A TRUE return is taken to mean that 'TPNG' was there already, so another task has claimed the
  // ping mailbox. Two owners cannot both be served, and the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TPNG"), M_PING, P_NORMAL, D_MAILBOX, nullptr, NO_TIMEOUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Ping Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  // Comes last, when the subscriptions and statics are in place, because it is the mailbox's
  // registered items that are sent.
  H_DATABASE_vSendMailboxAllRegisteredItems(M_PING);
}

// ----- sonar views and side range -----

static BOOLEAN s_anySourceIn(NETWORK_CLIENT_STATE state)
{
  for (U16 i = 0; i < NUM_SONAR_SOURCES; ++i)
    if (U_PING_eGetNetworkClientState(i) == state) return TRUE;
  return FALSE;
}

// Works out 'ISEN', whether sonar views can be shown, from three independent grounds: playback, a
// connected network source, or a working local one. It is called at registration and at the end of
// s_sonarSwitch, and refreshes s_bSonarEnabled on the way.
void T_N_PING_vSetSonarViewEnable(void)
{
  const BOOLEAN playback = U_PING_bGetPlayback();
  s_bSonarEnabled = s_fetchBool(FCC("SSEN"), TRUE);
  BOOLEAN found = FALSE, foundValid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFEF"), &found, &foundValid, nullptr);
  S32 itxd = 0;
  BOOLEAN itxdValid = FALSE;
  H_DATABASE_bFetchS32(FCC("ITXD"), &itxd, &itxdValid, nullptr);
  // 'SSEN' counts for the local ground alone. With 'SSEN' off, 'SFEF' valid and TRUE and one
  // source connected, 'ISEN' is still TRUE. A local source needs 'ITXD' valid and neither 0 nor
  // -1.
  const BOOLEAN on = playback || (foundValid && found && s_anySourceIn(NETWORK_CLIENT_STATE_CONNECTED)) ||
                     (itxdValid && itxd != -1 && itxd != 0 && s_bSonarEnabled &&
                      s_anySourceIn(NETWORK_CLIENT_STATE_LOCAL));
  H_DATABASE_bUpdateEverythingBoolean(FCC("ISEN"), on, P_NORMAL, D_UNKNOWN, nullptr, NO_TIMEOUT);
}

// Sets the SI range to 100 feet, converted to internal units, on domestic models and to 30 on
// others. All three keys are written so that they do not disagree.
void T_N_PING_vResetSIRange(void)
{
  const float metres = MODEL_bDomesticModel() ? (float)dConvertToInternal(100, D_DISTANCE_SHORT, U_FEET) : 30.0f;
  for (FOURCHARID k : {FCC("SSSR"), FCC("SSDR"), FCC("YSSR")})
    H_DATABASE_bUpdateEverythingFloat(k, metres, P_NORMAL, D_DISTANCE_SHORT, SI_Range.text, NO_TIMEOUT);
}

// Queues one character at a time and stops before the terminating zero, which is not sent. An
// empty string sends nothing. pcString is read at once, so it must not be null.
void T_N_PING_vSendString(const char* pcString)
{
  for (const char* c = pcString; *c; ++c) L_QUEUE_PutWait(Q_TRANSMIT_UART1, c);
}

void T_N_PING_vSetSideBeamRange(float) {}

// ----- change handler -----

static void s_writeHighFrequency(void)
{
  const U32 f = s_ChirpSettings.bLocalChirpOn ? 200 : s_highFrequencyKHz();
  H_DATABASE_bUpdateEverythingU32(FCC("CSF2"), f, P_NORMAL, D_UNKNOWN, nullptr, NO_TIMEOUT);
}

// Turning deep water mode on also clears the count of known depths, so that a count gathered
// before the switch is not carried over.
static void s_deepWaterOn(void)
{
  U_PING_vSetDeepWaterMode(TRUE);
  U_PING_vSetDepthKnownCnt(0);
}

// Finds the field of s_ChirpSettings that mirrors a limit key, and how the incoming value is to be
// treated. Returns null for a key that is not in the table, with both flags FALSE. The 'Y' twins
// are not listed, so they do not change these fields.
static U32* s_chirpField(FOURCHARID key, BOOLEAN* pCorrected, BOOLEAN* pMHz)
{
  ChirpInfo& c = s_ChirpSettings;
  *pCorrected = *pMHz = FALSE;
  struct Row {
    FOURCHARID key;
    U32* field;
    // corrected sends the value through T_N_PING_u32ModifyLimits; mhz says the value arrives as a
    // float in MHz. No row sets both.
    BOOLEAN corrected, mhz;
  };
  const Row rows[] = {
      {FCC("SCLL"), &c.u32LowFreqLowLimit, TRUE, FALSE}, {FCC("SCLU"), &c.u32LowFreqUpperLimit, TRUE, FALSE},
      {FCC("SCML"), &c.u32MedFreqLowLimit, TRUE, FALSE}, {FCC("SCMU"), &c.u32MedFreqUpperLimit, TRUE, FALSE},
      {FCC("SCHL"), &c.u32HighFreqLowLimit, TRUE, FALSE}, {FCC("SCHU"), &c.u32HighFreqUpperLimit, TRUE, FALSE},
      {FCC("SCTL"), &c.u32High455FreqLowLimit, TRUE, FALSE},
      {FCC("SCTU"), &c.u32High455FreqUpperLimit, TRUE, FALSE}, {FCC("SSCG"), &c.u32ChirpGain, FALSE, FALSE},
      {FCC("SC2L"), &c.ImagingDI.u32Imaging262kHzLowLimit, FALSE, FALSE},
      {FCC("SC2U"), &c.ImagingDI.u32Imaging262kHzUpperLimit, FALSE, FALSE},
      {FCC("SC4L"), &c.ImagingDI.u32Imaging455kHzLowLimit, FALSE, FALSE},
      {FCC("SC4U"), &c.ImagingDI.u32Imaging455kHzUpperLimit, FALSE, FALSE},
      {FCC("SC8L"), &c.ImagingDI.u32Imaging800kHzLowLimit, FALSE, FALSE},
      {FCC("SC8U"), &c.ImagingDI.u32Imaging800kHzUpperLimit, FALSE, FALSE},
      {FCC("SC1L"), &c.ImagingDI.u32Imaging1200kHzLowLimit, FALSE, TRUE},
      {FCC("SC1U"), &c.ImagingDI.u32Imaging1200kHzUpperLimit, FALSE, TRUE},
      {FCC("SCBL"), &c.ImagingSI.u32Imaging262kHzLowLimit, FALSE, FALSE},
      {FCC("SCBU"), &c.ImagingSI.u32Imaging262kHzUpperLimit, FALSE, FALSE},
      {FCC("SCEL"), &c.ImagingSI.u32Imaging455kHzLowLimit, FALSE, FALSE},
      {FCC("SCEU"), &c.ImagingSI.u32Imaging455kHzUpperLimit, FALSE, FALSE},
      {FCC("SCFL"), &c.ImagingSI.u32Imaging800kHzLowLimit, FALSE, FALSE},
      {FCC("SCFU"), &c.ImagingSI.u32Imaging800kHzUpperLimit, FALSE, FALSE},
      {FCC("SCAL"), &c.ImagingSI.u32Imaging1200kHzLowLimit, FALSE, TRUE},
      {FCC("SCAU"), &c.ImagingSI.u32Imaging1200kHzUpperLimit, FALSE, TRUE},
      {FCC("SM4L"), &c.Imaging360.u32Imaging455kHzLowLimit, FALSE, FALSE},
      {FCC("SM4U"), &c.Imaging360.u32Imaging455kHzUpperLimit, FALSE, FALSE},
      {FCC("SM1L"), &c.Imaging360.u32Imaging1200kHzLowLimit, FALSE, TRUE},
      {FCC("SM1U"), &c.Imaging360.u32Imaging1200kHzUpperLimit, FALSE, TRUE},
  };
  for (const Row& r : rows)
    if (r.key == key) {
      *pCorrected = r.corrected;
      *pMHz = r.mhz;
      return r.field;
    }
  return nullptr;
}

// Returns FALSE for a key that is not a CHIRP limit, which lets vHandleNewData try the next
// handler.
static BOOLEAN s_chirpLimit(FOURCHARID key, DB_DATA_TYPE v)
{
  BOOLEAN corrected = FALSE, mhz = FALSE;
  U32* field = s_chirpField(key, &corrected, &mhz);
  if (!field) return FALSE;
  // The field is in kHz, so an incoming 1.15 becomes 1150, rounded in the same way as in
  // s_imagingBand.
  if (mhz) {
    *field = (U32)(v.fVal * 1000.0f + 0.5f);
    return TRUE;
  }
  if (corrected) {
    const U32 fixed = T_N_PING_u32ModifyLimits(key, v.u32Val);
    if (fixed != v.u32Val) H_DATABASE_bUpdateValueU32(key, fixed, P_NORMAL);
  }
  *field = v.u32Val;
  return TRUE;
}

// Stores a new 'ELPM' and starts or stops 360 rotation through 'S36R' when the use of 360 changes.
// 360 counts as used when local bit 8 is set or any client bit is. With no clients, going from 1
// to 9 sets 'S36R' TRUE and going back to 1 sets it FALSE.
static void s_localPingMask(U32 v)
{
  log_me("[%d]%s: s_u32ClientPingMask = %d, s_u32LocalPingMask %d\n", __LINE__, "vHandleNewData",
         (int)s_u32ClientPingMask, (int)s_u32LocalPingMask);
  // Has to be worked out before the new mask is stored, or the old and new states would be equal
  // and the start of rotation would be missed.
  const BOOLEAN was360 = (s_u32ClientPingMask | (s_u32LocalPingMask & 8)) != 0;
  s_u32LocalPingMask = v;
  s_bPingMaskChanged = TRUE;
  log_me("[%d]%s: ELPM = %d, bWasLocal360BeingUsed %d\n", __LINE__, "vHandleNewData", (int)v, (int)was360);
  const BOOLEAN now360 = (s_u32ClientPingMask | (v & 8)) != 0;
  // Written whenever 360 is unused, not just at the moment it stops. The TRUE below is written on
  // the transition alone, so a user's FALSE survives later mask changes while 360 stays in use.
  if (!now360) H_DATABASE_bUpdateValueBoolean(FCC("S36R"), FALSE, P_NORMAL);
  if (!was360 && now360) {
    log_me("[%d]%s: S36R to 1", __LINE__, "vHandleNewData");
    H_DATABASE_bUpdateValueBoolean(FCC("S36R"), TRUE, P_NORMAL);
  }
  log_me("[%d]%s: s_u32ClientPingMask = %d, s_u32LocalPingMask %d\n", __LINE__, "vHandleNewData",
         (int)s_u32ClientPingMask, (int)s_u32LocalPingMask);
}

// The counterpart of s_localPingMask for 'ECPM', with the same rules for 'S36R'. Clearing the
// client mask does not stop rotation while local bit 8 is set.
static void s_clientPingMask(U32 v)
{
  const BOOLEAN was360 = (s_u32ClientPingMask | (s_u32LocalPingMask & 8)) != 0;
  s_u32ClientPingMask = v;
  s_bPingMaskChanged = TRUE;
  log_me("[%d]: t_n_ping - ECPM = %d\n", __LINE__, (int)v);
  if (v == 0 && (s_u32LocalPingMask & 8) == 0) H_DATABASE_bUpdateValueBoolean(FCC("S36R"), FALSE, P_NORMAL);
  if (!was360 && (v | (s_u32LocalPingMask & 8)) != 0) {
    log_me("[%d]%s: S36R to 1", __LINE__, "vHandleNewData");
    H_DATABASE_bUpdateValueBoolean(FCC("S36R"), TRUE, P_NORMAL);
  }
}

// The idle turn after the sonar comes back on.
static void s_idleTurn(void)
{
  log_me("[%d]%s: vPerformNullPing", __LINE__, "vHandleNewData");
  vPerformNullPing();
  L_CLOCK_Sleep(SONAR_ON_SETTLE_TICKS);
}

// Switching off saves the local mask and writes 0 to 'ELPM'; switching on writes the saved mask
// back. With mask 5, off stores 5 and on restores 5. In system state 0 the masks are left alone
// and just 'ISEN' is recomputed.
static void s_sonarSwitch(BOOLEAN on)
{
  s_bSonarEnabled = on;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  const SYSTEM_STATE state = U_PING_eGetSystemState();
  if (state != 0) {
    if (on && s_s32LocalPingMaskSonarOff != 0) {
      // In simulation and point of sale the mask is not restored from here, but the idle turn
      // below still takes place.
      if (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) {
        log_me("System State SIM or POS DO NOT zero ELPM\n");
      } else if (s_s32LocalPingMaskSonarOff != -1) {
        log_me("[%d]%s: update ELPM to %d", __LINE__, "vHandleNewData", (int)s_s32LocalPingMaskSonarOff);
        H_DATABASE_bUpdateValueU32(FCC("ELPM"), (U32)s_s32LocalPingMaskSonarOff, P_NORMAL);
      }
      s_idleTurn();
    } else if (!on) {
      // The save must come before the write: the 'ELPM' change returns to this task and
      // s_localPingMask then sets s_u32LocalPingMask to 0.
      s_s32LocalPingMaskSonarOff = (S32)s_u32LocalPingMask;
      H_DATABASE_bUpdateValueU32(FCC("ELPM"), 0, P_NORMAL);
    }
  }
  T_N_PING_vSetSonarViewEnable();
  L_MUTEX_Unlock(RES_SONAR_SHARE);
}

static void s_systemState(U32 state)
{
  BOOLEAN found = FALSE, valid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFEF"), &found, &valid, nullptr);
  const BOOLEAN network = valid && found;
  // Applied for each state, before the early return, so states that need no local switching still
  // take effect.
  T_N_PING_vApplySystemState(state);
  const BOOLEAN demo = state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
  // Continues for simulation and point of sale in any case, and for burn-in and normal run when
  // 'SFEF' does not report a network sonar. In a normal run with one found, the sources stay as
  // they are.
  if (!(demo || ((state == STATE_BURN_IN || state == STATE_NORMAL_RUN) && !network))) return;
  s_bSystemPinging = T_N_PING_bShouldSystemPing();
  s_db_TransducerSelect = s_fetchU32(FCC("SSTS"), s_db_TransducerSelect);
  // Outside a normal run 'ITXD' is set to 1 and the sources are switched to local without asking
  // for a detected transducer. In a normal run both depend on the real detection.
  if (state != STATE_NORMAL_RUN) H_DATABASE_bUpdateValueU32(FCC("ITXD"), 1, P_NORMAL);
  if (state != STATE_NORMAL_RUN || T_STARTUP_bIsSonarTransducerDetected())
    for (U16 i : {(U16)SONAR_SOURCE_2D, (U16)SONAR_SOURCE_SI, (U16)SONAR_SOURCE_DI, (U16)SONAR_SOURCE_360})
      T_N_PING_vSwitchToLocalSonar(i);
}

static void s_playbackMode(U32 mode)
{
  // A repeated mode sends no message and does not touch the scroll direction or the seek flag.
  if (mode == s_u32PlaybackMode) return;
  // The message is handed over by L_MBOX_Send and is not freed or used here afterwards.
  auto* m = (MSG_NEW_PLAYBACK_STATE*)H_MEMORY_pvCalloc(1, sizeof(MSG_NEW_PLAYBACK_STATE));
  m->Header.Cmd = CMD_ID_NEW_PLAYBACK_STATE;
  m->u32NewPlaybackState = mode;
  L_MBOX_Send(M_PROCESS, &m->Header.msghdr, NORMAL_PRIORITY, 0);
  // The direction is worked out from the old one, so s_bReverseScroll must not be overwritten
  // until both the new value and the comparison are done.
  const BOOLEAN reverse = T_N_HISTORY_bReverseScrollForMode(mode, s_bReverseScroll);
  const BOOLEAN changed = reverse != s_bReverseScroll;
  s_u32PlaybackMode = mode;
  s_bReverseScroll = reverse;
  // A seek is needed only when the direction turns, and not for PLAYBACK_MODE_END_FILL, which may
  // turn it without asking for one.
  if (changed && mode != PLAYBACK_MODE_END_FILL) s_bNeedSeekPing = TRUE;
  s_bSystemPinging = T_N_PING_bShouldSystemPing();
}

// Handles keys that need no more than storing or logging. TRUE means the key was dealt with and
// the search in vHandleNewData ends; FALSE passes it on. Most values are read as U32, but 'SISF'
// uses the signed member and 'SSSR' the float one, as they were registered or fetched.
static BOOLEAN s_storedOnly(FOURCHARID key, DB_DATA_TYPE v)
{
  const U32 u = v.u32Val;
  switch (key) {
    case FCC("SSTC"): s_db_u32TransmitCycles = u; break;
    case FCC("SSTP"): s_db_u32TransmitPower = u; break;
    case FCC("SLFD"): s_u32DelayAfterLFBeamMS = u; break;
    case FCC("CSIC"): s_bICEModeChanged = u != 0; break;
    case FCC("YSIA"): s_bSIBackgroundPinging = u != 0; break;
    case FCC("CSBM"): s_bInStandByMode = u != 0; break;
    case FCC("YMDI"): s_u32MaxDI = u; break;
    case FCC("SISF"): s_s32SelectImagingTvgView = v.s32Val; break;
    case FCC("STVG"): s_bSelectTvgView = u != 0; break;
    case FCC("SRPS"): s_u32MaxPingsPerSecond = u; break;
    case FCC("SUDP"): s_unitsDepth = (UNIT_TYPE)u; break;
    case FCC("YSIO"): s_u32SIOrientation = u; break;
    case FCC("YICR"):
      s_eInterferenceRejection = u;
      log_me("[%d]%s: Interference Rejection = %d", __LINE__, "vHandleNewData", (int)u);
      break;
    case FCC("YJIG"):
      s_bJiggingModeOn = u != 0;
      log_me("[%d]%s: s_bJiggingModeOn = %d\n", __LINE__, "vHandleNewData", (int)s_bJiggingModeOn);
      break;
    case FCC("SSSR"):
      s_db_SideBeamRange = v.fVal;
      // The range is stored before the flag, so whoever sees the flag finds the new range.
      s_bNewSIRange = TRUE;
      break;
    case FCC("SSES"):
      log_me("[%d]: t_n_ping - <QVX> case SSES: received value %d\n", __LINE__, (int)u);
      log_me(u ? "[%d]: t_n_ping - sonar element detected\n" : "[%d]: t_n_ping - sonar element not detected\n",
             __LINE__);
      break;
    default: return FALSE;
  }
  return TRUE;
}

// Refreshes the local flag from 'SCFE' too, because s_ownGroup, called next for the same key,
// chooses by it. Switching CHIRP off leaves the selected beam unchanged; a new one comes with
// 'SSSV' or 'YCFT'.
static void s_chirpSource2D(BOOLEAN on)
{
  log_me("[%d]%s: got YCFE\n", __LINE__, "vHandleNewData");
  ChirpInfo& c = s_ChirpSettings;
  c.bSourceChirpOn = on;
  c.bLocalChirpOn = s_fetchBool(FCC("SCFE"), c.bLocalChirpOn);
  if (on) {
    U_PING_vSetBeamSelected((BEAM)c.u32ChirpType);
    if (s_u32WaterType == 1 && T_N_PING_bDualBandChirpType(c.u32ChirpType)) s_deepWaterOn();
  }
}

// Handles keys whose change has effects beyond one stored value. As in the other handlers, FALSE
// means the key is not one of these.
static BOOLEAN s_modeKeys(FOURCHARID key, DB_DATA_TYPE v)
{
  const U32 u = v.u32Val;
  ChirpInfo& c = s_ChirpSettings;
  switch (key) {
    case FCC("SSMD"): {
      // Limits below two feet are stored as 0: one foot becomes 0, while exactly two feet is kept.
      // The comparison is made in internal units, so it does not depend on the units shown.
      const double twoFeet = dConvertToInternal(2, D_DEPTH, U_FEET);
      s_db_MaximumDepthToPing = v.fVal < twoFeet ? 0 : v.fVal;
      break;
    }
    case FCC("YSLD"): {
      // Compared in the units shown to the user: below 1 in metres or fathoms, below 2 in feet. A
      // shown 1.5 is therefore automatic in feet and not in metres. Any other unit gives FALSE.
      const double shown = dConvertFromInternal(v.fVal, D_DEPTH, s_unitsDepth);
      s_bAutoDepthRange = ((s_unitsDepth == U_METRES || s_unitsDepth == U_FATHOMS) && shown < 1) ||
                          (s_unitsDepth == U_FEET && shown < 2);
      break;
    }
    // Set back to FALSE whatever value arrived, so the next TRUE is seen as a change again.
    case FCC("CLDC"): H_DATABASE_bUpdateValueBoolean(FCC("CLDC"), FALSE, P_NORMAL); break;
    case FCC("ELPM"): s_localPingMask(u); break;
    case FCC("ECPM"): s_clientPingMask(u); break;
    case FCC("ENPM"):
      s_u32NetworkPingMask = u;
      log_me("[%d]: t_n_ping - ENPM = %d\n", __LINE__, (int)u);
      // Three outcomes: without the 360 bit the flag is cleared; with it and a TRANSDUCER_MSS_3200
      // in 'YST4' the flag is set; with it and another transducer the flag keeps its value.
      if (!(u & (1u << SONAR_SOURCE_360)))
        s_bUsingNetworkZorb360 = FALSE;
      else if (s_fetchU32(FCC("YST4"), 0) == TRANSDUCER_MSS_3200)
        s_bUsingNetworkZorb360 = TRUE;
      break;
    case FCC("SSEN"): s_sonarSwitch(u != 0); break;
    case FCC("CCST"): s_systemState(u); break;
    case FCC("CPSP"): s_playbackMode(u); break;
    case FCC("CSRE"):
      s_bRecordingActive = u != 0;
      // the recording's ping-rate limit counts from the start of the recording
      if (s_bRecordingActive) L_TIMER_GetElapsed(&s_TimeStampOfLastPing);
      break;
    case FCC("YSWA"):
      // Only the low 16 bits are the water type, so 0x00020001 counts as type 1.
      s_u32WaterType = u & 0xFFFF;
      if (s_u32WaterType == 1) s_deepWaterOn();
      break;
    case FCC("YSNF"):
      s_u32NoiseFilterMenu = u;
      s_u32NoiseFilterValue = T_N_PING_u32NoiseFilterValue(u);
      break;
    case FCC("SSSV"): {
      L_MUTEX_LockWait(RES_SONAR_SHARE);
      // While the 2D source uses CHIRP, the beam follows the CHIRP type and 'SSSV' does not
      // replace it. The beam is then read back, so the deep water test looks at the beam really in
      // force.
      if (!c.bSourceChirpOn) U_PING_vSetBeamSelected((BEAM)u);
      const BEAM b = U_PING_beamGetBeamSelected();
      if (s_u32WaterType == 1 && (b == 0 || b == 5)) s_deepWaterOn();
      L_MUTEX_Unlock(RES_SONAR_SHARE);
      break;
    }
    case FCC("YCFT"):
      c.u32ChirpType = u;
      // With CHIRP off the type is stored for later and the beam comes from 'YSSV', or stays as it
      // is when that key cannot be read.
      U_PING_vSetBeamSelected((BEAM)(c.bSourceChirpOn ? u : s_fetchU32(FCC("YSSV"), U_PING_beamGetBeamSelected())));
      break;
    case FCC("CVEW"): {
      L_MUTEX_LockWait(RES_SONAR_SHARE);
      U_PING_vSetCurrentView((LAYER_ID)u);
      L_MUTEX_Unlock(RES_SONAR_SHARE);
      if ((u == SONAR_DUAL_BEAM_VIEW_PRIORITY || u == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY) && s_u32WaterType == 1 &&
          U_PING_beamGetBeamSelected() == 1)
        s_deepWaterOn();
      break;
    }
    default: return FALSE;
  }
  return TRUE;
}

// This unit's own multicast group of a source follows the source's local CHIRP flag.
static void s_ownGroup(U32 source)
{
  const ChirpInfo& c = s_ChirpSettings;
  if (source == SONAR_SOURCE_2D) {
    T_ETHERNET_vGetMulticastIpAddress(c.bLocalChirpOn ? (U32)SONAR_SOURCE_CHIRP : (U32)SONAR_SOURCE_2D,
                                      &s_u32Sonar2DMulticastIpAddress);
    log_me("[%d]%s: s_u32Sonar2DMulticastIpAddress = %x\n", __LINE__, "vHandleNewData",
           (unsigned)s_u32Sonar2DMulticastIpAddress);
  } else if (source == SONAR_SOURCE_DI) {
    T_ETHERNET_vGetMulticastIpAddress(
        c.ImagingDI.bLocalChirpOn ? (U32)SONAR_SOURCE_CHIRP_DI : (U32)SONAR_SOURCE_DI, &s_u32SonarDIMulticastIpAddress);
    log_me("[%d]%s: s_u32SonarDIMulticastIpAddress = %x\n", __LINE__, "vHandleNewData",
           (unsigned)s_u32SonarDIMulticastIpAddress);
  } else {
    T_ETHERNET_vGetMulticastIpAddress(
        c.ImagingSI.bLocalChirpOn ? (U32)SONAR_SOURCE_CHIRP_SI : (U32)SONAR_SOURCE_SI, &s_u32SonarSIMulticastIpAddress);
    log_me("[%d]%s: s_u32SonarSIMulticastIpAddress = %x\n", __LINE__, "vHandleNewData",
           (unsigned)s_u32SonarSIMulticastIpAddress);
  }
}

// Handles the CHIRP switches and the cone angle. For each source the 'S' key is the local flag and
// the 'Y' key the flag of the source shown; a change of either rechecks the multicast group.
static BOOLEAN s_chirpKeys(FOURCHARID key, DB_DATA_TYPE v)
{
  const BOOLEAN on = v.u32Val != 0;
  ChirpInfo& c = s_ChirpSettings;
  switch (key) {
    case FCC("SCFE"):
      // Stored first, because s_writeHighFrequency and s_ownGroup both read this flag.
      c.bLocalChirpOn = on;
      log_me("[%d]%s: got SCFE\n", __LINE__, "vHandleNewData");
      s_writeHighFrequency();
      c.bSourceChirpOn = s_fetchBool(FCC("YCFE"), c.bSourceChirpOn);
      s_ownGroup(SONAR_SOURCE_2D);
      break;
    case FCC("YICA"):
      log_me("[%d]%s: Cone Angle = %d", __LINE__, "vHandleNewData", (int)v.u32Val);
      s_eConeAngleSelection = v.u32Val;
      s_writeHighFrequency();
      break;
    case FCC("YCFE"): s_chirpSource2D(on), s_ownGroup(SONAR_SOURCE_2D); break;
    case FCC("SCIE"):
      c.ImagingDI.bLocalChirpOn = on;
      log_me("[%d]%s: got SCIE (DI local chirp)\n", __LINE__, "vHandleNewData");
      // In composite DI mode SI takes the same CHIRP setting as DI. The SI flag is set at once as
      // well as through 'SCJE', so there is no interval in which the two differ; the SI group is
      // renewed when the 'SCJE' change arrives.
      if (T_N_HISTORY_bGetCompositeDIMode()) {
        H_DATABASE_bUpdateValueBoolean(FCC("SCJE"), on, P_NORMAL);
        c.ImagingSI.bLocalChirpOn = on;
      }
      s_ownGroup(SONAR_SOURCE_DI);
      break;
    case FCC("YCIE"):
      log_me("[%d]%s: got YCIE\n", __LINE__, "vHandleNewData");
      c.ImagingDI.bSourceChirpOn = on;
      if (T_N_HISTORY_bGetCompositeDIMode()) c.ImagingSI.bSourceChirpOn = on;
      c.ImagingDI.bLocalChirpOn = s_fetchBool(FCC("SCIE"), c.ImagingDI.bLocalChirpOn);
      s_ownGroup(SONAR_SOURCE_DI);
      break;
    case FCC("SCJE"):
      c.ImagingSI.bLocalChirpOn = on;
      log_me("[%d]%s: got SCJE (SI local chirp)\n", __LINE__, "vHandleNewData");
      s_ownGroup(SONAR_SOURCE_SI);
      break;
    case FCC("YCJE"):
      log_me("[%d]%s: got YCJE\n", __LINE__, "vHandleNewData");
      c.ImagingSI.bSourceChirpOn = on;
      c.ImagingSI.bLocalChirpOn = s_fetchBool(FCC("SCJE"), c.ImagingSI.bLocalChirpOn);
      s_ownGroup(SONAR_SOURCE_SI);
      break;
    default: return FALSE;
  }
  return TRUE;
}

static void s_logKey(const char* format, U32 line, FOURCHARID k)
{
  log_me(format, line, "vHandleNewData", FCC_cChar(k, 0), FCC_cChar(k, 1), FCC_cChar(k, 2), FCC_cChar(k, 3));
}

// A local imaging frequency ('SDIF', 'SSIF') goes to this unit's clients of that source.
static void s_localFrequency(U32 source, BOOLEAN bChirpOn, FOURCHARID value)
{
  if (bChirpOn || value == FCC("SSF1") || !s_netBit(s_u32ClientPingMask, source)) return;
  T_N_PING_bUpdateDatabaseItem(value, source);
  s_logKey("[%d]%s: SSSF = %c%c%c%c", __LINE__, value);
}

// A frequency chosen for a source shown from a server ('YDIF', 'YSIF') goes to that server.
static void s_sourceFrequency(U32 source, FOURCHARID localFlag, FOURCHARID value)
{
  if (s_fetchBool(localFlag, FALSE) || value == FCC("SSF1")) return;
  if (U_PING_eGetNetworkClientState((U16)source) != NETWORK_CLIENT_STATE_CONNECTED) return;
  GMSG_ADDRESS server = s_netServer(source);
  const U32 ip = s_netIp(&server);
  log_me("[%d]%s: ServerAddress 0x%x", __LINE__, "vHandleNewData", (unsigned)ip);
  if (ip == 0) return;
  T_N_PING_bUpdateDatabaseDirect(value, ip);
  s_logKey("[%d]%s: YSSF = %c%c%c%c", __LINE__, value);
}

static BOOLEAN s_frequencyKeys(FOURCHARID key, DB_DATA_TYPE v)
{
  const ChirpInfo& c = s_ChirpSettings;
  switch (key) {
    case FCC("SDIF"): s_localFrequency(SONAR_SOURCE_DI, c.ImagingDI.bLocalChirpOn, v.u32Val); break;
    case FCC("SSIF"):
      s_logKey("[%d]%s: SSIF set to %c%c%c%c", __LINE__, v.u32Val);
      s_localFrequency(SONAR_SOURCE_SI, c.ImagingSI.bLocalChirpOn, v.u32Val);
      break;
    case FCC("YDIF"):
      s_logKey("[%d]%s: YDIF set to %c%c%c%c", __LINE__, v.u32Val);
      s_sourceFrequency(SONAR_SOURCE_DI, FCC("SCIC"), v.u32Val);
      break;
    case FCC("YSIF"):
      s_logKey("[%d]%s: YSIF set to %c%c%c%c", __LINE__, v.u32Val);
      s_sourceFrequency(SONAR_SOURCE_SI, FCC("SCJC"), v.u32Val);
      break;
    default: return FALSE;
  }
  return TRUE;
}

// Entry point for each change delivered to the ping mailbox. The handlers are tried in turn and
// the first that returns TRUE ends the search, so a key should belong to one handler alone. A key
// that none of them knows is dropped without a message.
void vHandleNewData(const MESSAGE_NEW_DATA* pMsg)
{
  const FOURCHARID key = pMsg->FourCharId;
  const DB_DATA_TYPE v = pMsg->dbValue;
  // Transducer changes go first and return at once, since T_N_PING_vHandleTransducerChange deals
  // with them alone.
  if (key == FCC("SSCS") || key == FCC("SSTS") || key == FCC("SSMS") || key == FCC("ITXD")) {
    T_N_PING_vHandleTransducerChange(key, v.u32Val);
    return;
  }
  if (T_N_PING_bHandle360Key(key, v)) return;
  if (s_storedOnly(key, v) || s_chirpLimit(key, v) || s_modeKeys(key, v)) return;
  if (!s_chirpKeys(key, v)) s_frequencyKeys(key, v);
}
