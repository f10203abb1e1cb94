// The autopilot link's settings changes: the items the task follows, what each change sends to
// the motor, the arrival-mode selector, the GPS priority and the simulator state, which starts
// the simulated motor when no real one is found.
#include <math.h>

#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_info_nbr.h"  // T_CORVIO_bIsAnchorixActive
#include "t_nav_alarm.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

static const char* const s_txtConnected[27] = U_WSTRING_TEXT27("Corvio Connected");

enum { ANCHOR_VAREK = 1, ANCHOR_SKARVO = 2, GPS_SELECTED = 10, SIM_THRUST = 14, NOTE_SECONDS = 5 };

// The keys whose changes T_CORVIO_vHandleNewData handles. 'IPMH' is not among them because
// s_startSimulatedMotor registers it, so the heading is followed only once a simulated motor has
// started.
static const FOURCHARID s_followed[] = {
    FCC("CCST"), FCC("ISLP"), FCC("IERD"), FCC("IPRP"), FCC("IPPT"), FCC("SATO"), FCC("SIAA"), FCC("SIAP"),
    FCC("SINC"), FCC("SIOC"), FCC("SINE"), FCC("SIAU"), FCC("SIID"), FCC("SWID"), FCC("ICAC"), FCC("ICWP"),
    FCC("CTRE"), FCC("IPFI"), FCC("IPCA"), FCC("IPCT"), FCC("IPFO"), FCC("STIF"), FCC("SANT"), FCC("SGPP")};

void T_CORVIO_vRegisterFollowedItems(void)
{
  for (FOURCHARID k : s_followed) H_DATABASE_bRegisterForDataWithConditions(k, M_CORVIO, TRUE, FALSE, FALSE);
}

// The result of the fetch is ignored; a value the fetch doesn't fill in reads as 0, so callers
// treat it like a setting that is off.
static U32 s_fetchU32(FOURCHARID key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

// ---------------------------------------------------------------------------------------------
// The simulated motor

static void s_startSimulatedMotor(void)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bFirstTimeFound = FALSE;
  l->bStartUp = FALSE;
  l->u16CorvioSwVersion = l->u16RemoteSwVersion = 9999;
  // These flags also close the condition in s_systemState, so a further change of the system state
  // does not start the simulated motor again.
  l->bSimulatedCorvio = l->bPreviouslyFound = l->bUnitFound = TRUE;
  T_CORVIO_vRegisterSettingsMenu();
  T_CORVIO_vSetupDynamicMenuItems();
  H_DATABASE_bUpdateValueBoolean(FCC("IPUF"), TRUE, P_NORMAL);
  T_CORVIO_bCheckNavAllowed();
  l->eMotorType = KX_MT_VESPRIL;
  l->eMotorState = NG_DEPLOYED;
  H_DATABASE_bUpdateValueU32(FCC("IPMT"), KX_MT_VESPRIL, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("IPMS"), NG_DEPLOYED, P_NORMAL);
  // The upper stop and the lockout limit of the trim. s_trim moves in steps of 5 from the starting
  // 50, so nine steps up reach 5; only that last one falls to the limit of 8 or below and locks
  // the motor out.
  l->u32AllUpTrimPos = 5;
  l->u32LockoutTrimPos = 8;
  T_CORVIO_vSetupMotorStateMenus();
  l->u32TrimPos = l->u32TrimBeforeStow = 50;
  l->bBacktrackAllowed = TRUE;
  l->bInCmdLockout = l->bInPropLockout = FALSE;
  T_CORVIO_vApplyLockouts();
  H_DATABASE_bUpdateValueBoolean(FCC("IPVR"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("IP30"), TRUE, P_NORMAL);
  l->bCorvioGpsSharing = FALSE;
  l->u32CorvioVersion = 3;
  // the simulated motor moves its hold point on a jog, so its remote and panel offer the jog
  T_CORVIO_vWriteOwnU32(FCC("IPJG"), TRUE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IPMH"), M_CORVIO, TRUE, FALSE, FALSE);
  // Thrust counts half units of 'IPPT', so 14 stands for 7.0 there.
  l->u8PropThrust = SIM_THRUST;
  T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, SIM_THRUST, 0);
  // The & binds tighter than the ?:, so the low byte of 'SIAP' decides, as it does when the
  // setting changes.
  l->bAutoPropOn = s_fetchU32(FCC("SIAP")) & 0xFF ? TRUE : FALSE;
  T_NAV_vSetNavUINoteWithTimeout(s_txtConnected, nullptr, NOTE_SECONDS, FALSE);
}

static void s_systemState(U32 state)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->u32SystemState = state;
  if (state == STATE_POINT_OF_SALE_CORVIO) {
    // Navigation is switched off in the link and in 'SINE' alike, so that the two agree; the other
    // states take the flag from 'SINE' again.
    l->bNavEnabled = FALSE;
    H_DATABASE_bUpdateValueBoolean(FCC("SINE"), FALSE, P_NORMAL);
  } else {
    l->bNavEnabled = s_fetchU32(FCC("SINE")) ? TRUE : FALSE;
  }
  const bool simulating = state == STATE_SIMULATION_CORVIO || state == STATE_POINT_OF_SALE_CORVIO;
  // Needs a simulating state, 'SICE' at 0 and neither a real nor a simulated motor present.
  if (simulating && !s_fetchU32(FCC("SICE")) && !l->bSimulatedCorvio && !l->bUnitFound) s_startSimulatedMotor();
}

// ---------------------------------------------------------------------------------------------
// Changes

static void s_gpsPriority(U32 value)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  if (value == GPS_SELECTED) {
    l->eCorvioGpsPriority = P_SELECTED_GPS_OVERRIDE;
    log_me("[%d]%s: GPS Priority set to KX - %d\n", __LINE__, "T_CORVIO_vHandleNewData", (int)P_SELECTED_GPS_OVERRIDE);
  } else if (l->eCorvioGpsPriority == P_SELECTED_GPS_OVERRIDE) {
    // Only the override set above is taken back; a priority that came from elsewhere stays as it
    // is.
    l->eCorvioGpsPriority = P_CORVIO_GPS;
    log_me("[%d]%s: KX GPS Priority reset - %d\n", __LINE__, "T_CORVIO_vHandleNewData", (int)P_CORVIO_GPS);
  }
}

static void s_navEnabled(U32 value)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bNavEnabled = value ? TRUE : FALSE;
  if (l->bUnitFound && l->bNavEnabled && !l->bSimulatedCorvio) {
    // Set ahead of the configuration sync, which is run only for a real motor that has been found.
    l->bStartUp = TRUE;
    T_CORVIO_vCorvioConfigSync();
  }
  // When the check returns FALSE nothing is sent and no navigation is cancelled.
  if (!T_CORVIO_bCheckNavAllowed()) return;
  if (l->bNavAllowed && !l->bSimulatedCorvio)
    T_CORVIO_vSendGmsgCmd(KX_CMD_SYNC_NAVIGATION, TRUE, 0);
  else
    T_CORVIO_vStatusChange(CORVIO_STATUS_NAVIGATION_CANCELLED, 0);
}

// The user's propeller or thrust: with the simulated motor holding an anchorix it ends that.
static bool s_cancelsSimAnchorix(void)
{
  // Returns true when the change was used up by ending the hold; the callers then send no command
  // for it.
  if (!T_CORVIO_pLink()->bSimulatedCorvio || !T_CORVIO_bIsAnchorixActive()) return false;
  T_CORVIO_vStatusChange(CORVIO_STATUS_ANCHORIX_CANCEL, 0);
  return true;
}

// One mile per hour is 0.44704 m/s, and the added 0.5 rounds before the cast cuts: 1.34112 m/s is
// 3 mph and gives 30.
static U32 s_tenthsMph(F32 metresPerSecond) { return (U32)(metresPerSecond / 0.44704 * 10.0 + 0.5); }

// Each key reads the member of the value that its type uses. The & 0xFF keeps the low byte, where
// these settings hold their state.
static void s_settingChange(FOURCHARID key, DB_DATA_TYPE v)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  switch (key) {
    case FCC("SINC"):
      l->eArrivalMode = v.u32Val;
      T_CORVIO_vSetConfigItem(key, v.u32Val);
      break;
    case FCC("SIID"): case FCC("SWID"):
      // Unlike the other settings, these two counters are sent only while navigation is allowed.
      if (l->bNavAllowed) T_CORVIO_vSetConfigItem(key, v.u32Val);
      break;
    case FCC("SIAA"): case FCC("SIOC"): T_CORVIO_vSetConfigItem(key, v.RawData); break;
    case FCC("SATO"): T_CORVIO_vSetConfigItem(key, v.u32Val & 0xFF); break;
    case FCC("SIAP"):
      l->bAutoPropOn = (v.u32Val & 0xFF) ? TRUE : FALSE;
      T_CORVIO_vSetConfigItem(key, v.u32Val & 0xFF);
      break;
    case FCC("SIBT"): T_CORVIO_vSetConfigItem(key, (U32)(v.fVal * 1000.0)); break;
    case FCC("IPFO"): {
      // Metres to tenths of a foot, rounded half away from zero because the offset can be
      // negative: -3.048 m gives -100. The cast goes through S32 so that a negative value keeps
      // its bit pattern in the U32.
      const double tenthsFeet = v.fVal / 0.3048 * 10.0;
      T_CORVIO_vSetConfigItem(key, (U32)(S32)(tenthsFeet < 0 ? ceil(tenthsFeet - 0.5) : floor(tenthsFeet + 0.5)));
      break;
    }
    case FCC("IPCT"): {
      const U32 t = s_tenthsMph(v.fVal);
      // Compared after rounding, so a change too small to alter the tenths sends nothing.
      if (t != l->u32CruiseControlTargetSpeed) {
        l->u32CruiseControlTargetSpeed = t;
        T_CORVIO_vSetConfigItem(key, t);
      }
      break;
    }
    case FCC("SIAU"):
      // The setting reaches the motor before the upload that it enables is started.
      T_CORVIO_vSetConfigItem(key, v.u32Val);
      if (v.u32Val) T_CORVIO_vStartAutoUpload();
      break;
    default: break;
  }
}

// Handles the keys that change link state or send a command; all others go to s_settingChange,
// which ignores a key it doesn't know.
void T_CORVIO_vHandleNewData(FOURCHARID key, DB_DATA_TYPE v)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  switch (key) {
    case FCC("IPCA"):
      // Sent only if it differs from the link's state, so a value that merely repeats this state
      // is not sent to the motor again.
      if ((v.u32Val & 0xFF) != l->bCruiseControlActive) {
        l->bCruiseControlActive = (BOOLEAN)(v.u32Val & 0xFF);
        T_CORVIO_vSendGmsgCmd(KX_CMD_SET_CRUISE, v.u32Val, 0);
      }
      break;
    case FCC("ICAC"): l->bCursorActive = v.u32Val ? TRUE : FALSE; break;
    case FCC("IERD"):
      if (!v.u32Val) T_CORVIO_vHandleUnitFound(FALSE);  // the connection is not closed
      break;
    case FCC("SINE"): s_navEnabled(v.u32Val); break;
    case FCC("CTRE"): l->bRegisterBackTrack = v.u32Val && l->bNavAllowed; break;
    case FCC("STIF"): case FCC("SANT"): T_CORVIO_vRegisterArrivalMode(); break;
    case FCC("IPMH"): l->s32MotorHeading = v.s32Val; break;
    case FCC("IPFI"): {
      // Recording needs both the item and the permission to navigate; losing neither is signalled
      // here, since only a change of 'IPFI' runs this.
      const BOOLEAN on = v.u32Val && l->bNavAllowed;
      T_CORVIO_REMOTE_vTrailixRecordMenu(on, on);
      break;
    }
    case FCC("SGPP"): s_gpsPriority(v.u32Val); break;
    case FCC("IPRP"):
      if (!s_cancelsSimAnchorix()) T_CORVIO_vSendGmsgCmd(KX_CMD_SET_PROP, v.u32Val, 0);
      break;
    case FCC("ICWP"): l->bMarkAnchorixMenu = v.u32Val == 0xFFFF && l->bNavAllowed; break;
    case FCC("IPPT"):
      if (!s_cancelsSimAnchorix()) {
        // To half units: 7.0 gives 14, and 2.3 gives 4.6, rounded to 5.
        l->u8PropThrust = (U8)lround(v.fVal * 2.0);
        T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, l->u8PropThrust, 0);
      }
      break;
    case FCC("CCST"): s_systemState(v.u32Val); break;
    default: s_settingChange(key, v); break;
  }
}
