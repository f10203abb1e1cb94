// The processing task's settings items: defaults, subscriptions and the handler that keeps
// the task's copies.
#include <initializer_list>

#include "h_database.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_utils.h"
#include "model.h"
#include "s_bottom.h"
#include "s_transducer.h"
#include "t_n_process.h"
#include "t_n_process_copies.h"
#include "t_n_process_nbr.h"
#include "t_n_process_seam.h"
#include "t_startup.h"
#include "u_sonarbottomtype.h"
#include "u_shutdown.h"

enum { SONAR_SOURCE_2D_INDEX = 0, CHIRP_SELECT_HIGH = 11, CHIRP_SELECT_LOW = 12, CHIRP_ANY = 64 };

PROCESS_COPIES T_N_PROCESS_tCopies = {};

static U32 s_priority;

static void s_follow(FOURCHARID key) { H_DATABASE_bRegisterForDataWithConditions(key, M_PROCESS, TRUE, FALSE, FALSE); }

static void s_writeU32(FOURCHARID key, U32 v, DATA_TYPE type = (DATA_TYPE)0)
{
  H_DATABASE_bUpdateEverythingU32(key, v, s_priority, type, nullptr, DB_NEVER_STALE);
}

static void s_writeS32(FOURCHARID key, S32 v)
{
  H_DATABASE_bUpdateEverythingS32(key, v, s_priority, D_SIGNED32, nullptr, DB_NEVER_STALE);
}

static void s_writeFloat(FOURCHARID key, F32 v, DATA_TYPE type)
{
  H_DATABASE_bUpdateEverythingFloat(key, v, s_priority, type, nullptr, DB_NEVER_STALE);
}

static void s_writeBool(FOURCHARID key, BOOLEAN v)
{
  H_DATABASE_bUpdateEverythingBoolean(key, v, s_priority, (DATA_TYPE)0, nullptr, DB_NEVER_STALE);
}

static U32 s_readU32(FOURCHARID key, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static U32 s_noiseFilterOf(U32 menu) { return (menu == 25 || menu == 50) ? 25 : (menu == 75 || menu == 100) ? 75 : 0; }

static void s_registerFilters(void)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  s_writeU32(FCC("SSCL"), 5);
  s_follow(FCC("YST1"));
  c.u32Transducer2D = s_readU32(FCC("YST1"), 0);
  c.u32SystemState = s_readU32(FCC("CCST"), c.u32SystemState);
  s_writeU32(FCC("SSNF"), 25);
  s_writeU32(FCC("YSNF"), 25);
  s_follow(FCC("YSNF"));
  c.u32NoiseFilter = s_noiseFilterOf(s_readU32(FCC("YSNF"), 25));
  S_DEPTH_vSetEnergyCriteriaFlag(TRUE);
  c.eSideScanFilter = NO_FILTER;
  s_writeU32(FCC("SSSL"), NO_FILTER);
  s_follow(FCC("SSSL"));
  s_writeFloat(FCC("SDPO"), 0, D_DEPTH);
  s_writeFloat(FCC("YDPO"), 0, D_DEPTH);
  s_writeU32(FCC("SSZC"), 0);
  c.eWaterType = WATER_FRESH;
  s_writeU32(FCC("SSWA"), WATER_FRESH);
  s_writeU32(FCC("YSWA"), WATER_FRESH);
  s_follow(FCC("YSWA"));
  s_writeU32(FCC("SDBW"), 2);
  s_follow(FCC("SDBW"));
}

static void s_registerFish(void)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  c.u8FishSensitivity = 5;
  s_writeU32(FCC("SSFS"), 5);
  s_writeU32(FCC("YSFS"), 5);
  s_follow(FCC("YSFS"));
  c.u32FishCutoff83 = 100, c.u32FishCutoff500 = 80, c.u32FishCutoff200 = 160, c.u32FishCutoff455 = 255;
  static const FOURCHARID keys[4] = {FCC("SSN8"), FCC("SSN5"), FCC("SSN2"), FCC("SSN4")};
  static const U32 defaults[4] = {100, 80, 160, 255};
  for (int i = 0; i < 4; i++) s_writeU32(keys[i], defaults[i]), s_follow(keys[i]);
}

static void s_registerOwnItems(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("CSRB"), 255, P_UNOWNED, (DATA_TYPE)0, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("BDEP"), FCC("IDEP"), P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  s_writeS32(FCC("SSDB"), 1637);
  s_writeFloat(FCC("SSSD"), (F32)dConvertToInternal(1.0, D_DEPTH, U_FEET), D_DEPTH);
  s_writeS32(FCC("SSMB"), 3);
  if (H_DATABASE_bUpdateEverythingU32(FCC("TSNR"), M_PROCESS, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Sonar Process Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_follow(FCC("ISEN"));
}

static void s_registerDisplay(void)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  c.b2DTvg = TRUE;
  s_writeBool(FCC("STVG"), TRUE);
  s_writeBool(FCC("YTVG"), TRUE);
  s_follow(FCC("YTVG"));
  H_DATABASE_bFetchBoolean(FCC("STVG"), &c.b2DTvg, nullptr, nullptr);
  if (!MODEL_bIceModel() && s_readU32(FCC("CCST"), 0) == STATE_POINT_OF_SALE) c.b2DTvg = FALSE;
  S_TVG_TvgRawSonarSet2DMode(c.b2DTvg);
  c.s32WaterColumnLevel = 0;
  s_writeS32(FCC("SISF"), 0);
  s_writeS32(FCC("YISF"), 0);
  s_follow(FCC("YISF"));
  H_DATABASE_bFetchS32(FCC("SISF"), &c.s32WaterColumnLevel, nullptr, nullptr);
  S_TVG_TvgRawSonarSetImagingMode(FALSE);
  c.bExpAvgSelect = TRUE;
  s_writeBool(FCC("SEAS"), TRUE);
  s_writeU32(FCC("SEAF"), 3);
  c.u32ExpAvgFactor = s_readU32(FCC("SEAF"), 3);
  S_FILTER_vInitExponentialAverageData();
  s_follow(FCC("SEAS"));
  s_follow(FCC("SEAF"));
}

static void s_registerModes(void)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  s_follow(FCC("SITM"));
  s_follow(FCC("SJIG"));
  s_follow(FCC("YJIG"));
  s_writeBool(FCC("SJIG"), FALSE);
  H_DATABASE_bFetchBoolean(FCC("SJIG"), &c.bJiggingMode, nullptr, nullptr);
  s_writeU32(FCC("SDDS"), 1);
  c.u32DigitalDepthSource = s_readU32(FCC("SDDS"), 1);
  for (FOURCHARID k : {FCC("SDDS"), FCC("YSSV"), FCC("YDIF"), FCC("YSLD")}) s_follow(k);
  c.bSourceChirp = FALSE;
  c.u32ChirpType = 10;
  for (FOURCHARID k : {FCC("YCFE"), FCC("YCFT"), FCC("CVEW"), FCC("ENPM"), FCC("ELPM"), FCC("YMSS"), FCC("Y36T"),
                       FCC("Y36R"), FCC("YMEN"), FCC("YWET"), FCC("SSPM")})
    s_follow(k);
  c.u32360Mode = s_readU32(FCC("SSPM"), 0);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SACG"), M_PROCESS, TRUE, FALSE, TRUE);
  S32 gain = 0;
  H_DATABASE_bFetchS32(FCC("SACG"), &gain, nullptr, nullptr);
  c.u32BTGain = (U32)gain;
  SetBTGain(gain);
}

void T_N_PROCESS_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  s_priority = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  c.u32PlaybackMode = s_readU32(FCC("CPSP"), c.u32PlaybackMode);
  s_follow(FCC("CSRE"));
  s_follow(FCC("CCST"));
  s_writeFloat(FCC("SSDA"), 0, D_DEPTH);
  s_writeFloat(FCC("YSDA"), 0, D_DEPTH);
  s_follow(FCC("YSDA"));
  BOOLEAN ice = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, nullptr, nullptr);
  S_TVG_vSetIceMode(ice);
  s_registerFilters();
  s_registerFish();
  s_registerOwnItems();
  s_registerDisplay();
  s_registerModes();
  H_DATABASE_vSendMailboxAllRegisteredItems(M_PROCESS);
}

// ---- the handler ----

static void s_beamSelectionChirp(U32 v)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  if (!c.bSourceChirp) return;
  c.u32BeamSelection = v;
  U32 m =
      S_TRANSDUCER_u32GetBeamsForTransducerAndSource(c.u32Transducer2D, SONAR_SOURCE_2D_INDEX) & c.u32SupportedBeams;
  if (!(m & 0x30) && (v == CHIRP_ANY || v <= 5)) c.u32BeamSelection = CHIRP_ANY;
  else if (!(m & 0x8) && v == 0) c.u32BeamSelection = CHIRP_ANY;
  else if ((m & 0x8) && (v == CHIRP_SELECT_HIGH || v == CHIRP_SELECT_LOW)) T_N_PROCESS_vPreferLowFrequency();
}

static void s_beamSelectionPlain(U32 v)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  if (c.bSourceChirp) return;
  c.u32BeamSelection = v < 5 ? v : 5;
  U32 m =
      S_TRANSDUCER_u32GetBeamsForTransducerAndSource(c.u32Transducer2D, SONAR_SOURCE_2D_INDEX) & c.u32SupportedBeams;
  if (!(m & 0x6) && (c.u32BeamSelection == 0 || c.u32BeamSelection == 5)) c.u32BeamSelection = 1;
  else if ((m & 0x8) && c.u32BeamSelection == 0) T_N_PROCESS_vPreferLowFrequency();
  else if (c.u32BeamSelection == 0) c.u32BeamSelection = 1;
}

static void s_downImagingFrequency(FOURCHARID v)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  if (v == FCC("SSF3") && !(c.u32SupportedBeams & 0x1000)) {
    log_me("[%d]: t_n_process - <QVX> 262kHz not supported\n", __LINE__);
    return;
  }
  if (v == FCC("SSF5") && !(c.u32SupportedBeams & 0x800)) {
    log_me("[%d]: t_n_process - <QVX> 800kHz not supported\n", __LINE__);
    return;
  }
  c.u32DIFrequencyKey = v;
  log_me("[%d]: t_n_process - <QVX> value OK YDIF/SDIF to %X\n", __LINE__, v);
}

static void s_recording(U32 v)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  if (v == 0) {
    if (c.bRecording) T_N_PROCESS_SEAM_vCloseRecording(FALSE);
    c.bRecording = FALSE;
    return;
  }
  c.bRecording = T_N_PROCESS_SEAM_bOpenRecording();
  if (c.bRecording) return;
  L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  H_DATABASE_bUpdateValueU32(FCC("CSRE"), 0, P_NORMAL);
  T_N_PROCESS_SEAM_vDrawRecordingError();
}

static void s_sonarAndSweep(FOURCHARID id, U32 v, BOOLEAN b)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  if (id == FCC("ISEN")) {
    c.bSonarEnabled = b;
    if (!b) H_DATABASE_vDeleteEntry(FCC("IDEP"));
  } else if (id == FCC("Y36R")) {
    c.b360Rotate = b;
    log_me("[%d]%s: (Y36R) 360 rotate %s", __LINE__, "vHandleNewData", b ? "ON" : "OFF");
  } else if (id == FCC("YMSS") || id == FCC("MSSS")) {
    if (id == FCC("YMSS")) log_me("[%d]: t_n_process - <QVX> YMSS received\n", __LINE__);
    c.u32360State = v;
    log_me("[%d]: t_n_process - <QVX> YMSS/MSSS set to %d\n", __LINE__, (int)v);
  } else if (id == FCC("SSPM")) c.u32360Mode = v;
  else if (id == FCC("YMEN")) c.b360Pinging = b;
  else if (id == FCC("Y36T")) c.b360Travelling = b;
  else if (id == FCC("YWET")) c.b360Wet = b;
  else if (id == FCC("ENPM")) c.u32NetworkElements = v;
  else if (id == FCC("ELPM")) c.u32LocalElements = v;
}

static BOOLEAN s_fishAndDepth(FOURCHARID id, U32 v)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  DB_DATA_TYPE d = {};
  d.u32Val = v;
  if (id == FCC("SSN2")) c.u32FishCutoff200 = v;
  else if (id == FCC("SSN4")) c.u32FishCutoff455 = v;
  else if (id == FCC("SSN5")) c.u32FishCutoff500 = v;
  else if (id == FCC("SSN8")) c.u32FishCutoff83 = v;
  else if (id == FCC("YSDA")) c.fDepthAlarm = d.fVal;
  else if (id == FCC("YSWA")) c.eWaterType = (WATER_TYPE)v;
  else if (id == FCC("YSLD")) c.fLowerRangeMetres = d.fVal;
  else if (id == FCC("YSFS")) c.u8FishSensitivity = (U8)v;
  else return FALSE;
  return TRUE;
}

static BOOLEAN s_filtersAndModes(FOURCHARID id, U32 v, BOOLEAN b)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  if (id == FCC("SSSL")) c.eSideScanFilter = (FILTER_TYPE)v;
  else if (id == FCC("SEAS")) {
    c.bExpAvgSelect = b;
    if (b) S_FILTER_vInitExponentialAverageData();
  } else if (id == FCC("SEAF")) c.u32ExpAvgFactor = v;
  else if (id == FCC("YSNF")) c.u32NoiseFilter = s_noiseFilterOf(v);
  else if (id == FCC("YISF")) c.s32WaterColumnLevel = (S32)v;
  else if (id == FCC("SACG")) c.u32BTGain = v, SetBTGain((S32)v);
  else if (id == FCC("YJIG")) {
    c.bJiggingMode = b;
    log_me("[%d]%s: s_bJiggingModeOn = %d\n", __LINE__, "vHandleNewData", (int)b);
  } else if (id == FCC("YTVG")) c.b2DTvg = b, S_TVG_TvgRawSonarSet2DMode(b);
  else if (id == FCC("SDDS")) c.u32DigitalDepthSource = v;
  else if (id == FCC("SITM")) c.u32TerrainMode = v;
  else if (id == FCC("CVEW")) c.u32CurrentView = v;
  else if (id == FCC("YST1")) c.u32Transducer2D = v;
  else if (id == FCC("YCFE")) c.bSourceChirp = b;
  else return FALSE;
  return TRUE;
}

void T_N_PROCESS_vHandleNewData(FOURCHARID id, U32 v)
{
  PROCESS_COPIES& c = T_N_PROCESS_tCopies;
  BOOLEAN b = (BOOLEAN)(v & 0xFF);
  if (id == FCC("CCST")) {
    c.u32SystemState = v;
    if (v == STATE_PLAYBACK) c.bPrepareForPlayback = TRUE;
  } else if (id == FCC("YCFT")) s_beamSelectionChirp(v);
  else if (id == FCC("YSSV")) s_beamSelectionPlain(v);
  else if (id == FCC("YDIF")) s_downImagingFrequency(v);
  else if (id == FCC("CSRE")) s_recording(v);
  else if (!s_fishAndDepth(id, v) && !s_filtersAndModes(id, v, b)) s_sonarAndSweep(id, v, b);
}
