// Beam, frequency and sensitivity menus (see the header).
#include "s_transducer_beam.h"

#include <initializer_list>

#include "h_database.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "s_transducer_chirp.h"
#include "s_transducer_menus.h"
#include "s_transducer_texts.h"
#include "t_n_history.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "s_transducer_util.h"

// Rebuilds the "Sonar" tab's frequency selectors and sensitivity sliders to suit a transducer id,
// the model's supported beams and the database flags. The functions follow a remove-then-register
// pattern, because a title changes with CHIRP, ice or composite mode and the old one would
// otherwise stay beside the new. For the 2-D sonar, S_TRANSDUCER_vUpdateBeamSelect splits on
// 'YCFE' into a CHIRP path that picks a band and a plain path that picks a beam, and both add the
// matching slider. The imaging functions choose a list by id, register it, then pass the same id
// on to the CHIRP spectrum menus.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)

// ---- texts and choices

T27(s_txt2DFreq, "2D Display Frequency");
T27(s_txt2DChirpFreq, "2D CHIRP Display Frequency");
T27(s_txtDIFreq, "DI Display Frequency");
T27(s_txtDIChirpFreq, "DI CHIRP Display Frequency");
T27(s_txtSIFreq, "SI Display Frequency");
T27(s_txtSIChirpFreq, "SI CHIRP Display Frequency");
T27(s_txtImFreq, "Imaging Display Frequency");
T27(s_txtImChirpFreq, "Imaging CHIRP Display Frequency");
// A reference and not a copy, so registering and removing the 360 selector pass the very array
// that the shared text name stands for.
static const ARRAY_OF_STRING_PTRS& s_txt360ChirpFreq = S_TRANSDUCER_TEXT_360ChirpFrequency;

T27(s_txt83, "83 kHz");
T27(s_txt50, "50 kHz");
T27(s_txt200, "200 kHz");
T27(s_txt83200, "83/200 kHz");
T27(s_txt50200, "50/200 kHz");
T27(s_txt455, "455 kHz");
T27(s_txt262, "262kHz");
T27(s_txt800, "800 kHz");
T27(s_txtZorb, "ZORB");
T27(s_txt455C, "455 kHz CHIRP");
T27(s_txt262C, "262 kHz CHIRP");
T27(s_txt800C, "800 kHz CHIRP");
T27(s_txtZorbC, "ZORB CHIRP");
T27(s_txtLowF, "Low Frequency");
T27(s_txtMedF, "Medium Frequency");
T27(s_txtHighF, "High Frequency");
T27(s_txtMedHighF, "Medium / High Frequency");
T27(s_txtLowHighF, "Low / High Frequency");
T27(s_txtLowMedF, "Low / Medium Frequency");
T27(s_txtHigh455F, "High (455 kHz) Frequency");

T27(s_txt83Gain, "83kHz Gain");
T27(s_txt83Sens, "83kHz Sensitivity");
T27(s_txt50Sens, "50kHz Sensitivity");
T27(s_txt50Gain, "50kHz Gain");
T27(s_txtMedGainOff, "Medium Gain Offset");
T27(s_txtMedSensOff, "Medium Sensitivity Offset");
T27(s_txtLowSensOff, "Low Sensitivity Offset");
T27(s_txtLowGainOff, "Low Gain Offset");
T27(s_txt455SensOff, "High (455 kHz) Sensitivity Offset");
T27(s_txt455Sens, "455kHz Sensitivity");

// One row running from -10 to 10 in steps of 1, shared by all the sensitivity sliders, which
// therefore hold an offset around 0 and not an absolute level.
static const MENU_LIMITS RelativeSensitivityLimits[] = {{U_NONE, -10, 10, 1}};

// Text i belongs to value i, and n says how many of the three places are filled. A two-choice list
// leaves its last text null, so n must match the initializer.
typedef struct {
  U32 n;
  DB_TEXT_TABLE apText[3];
  U32 au32Value[3];
} CHOICES;

// The stored value is the beam number and not the list position: 0 for 83 kHz, 1 for 200 kHz, 5
// for both together.
static const CHOICES s_beam83 = {3, {s_txt83, s_txt200, s_txt83200}, {0, 1, 5}};
static const CHOICES s_beam50 = {3, {s_txt50, s_txt200, s_txt50200}, {0, 1, 5}};
static const CHOICES s_pair83 = {2, {s_txt83, s_txt200}, {0, 1}};
static const CHOICES s_pair50 = {2, {s_txt50, s_txt200}, {0, 1}};
// 200 kHz keeps value 1 as in the other lists, but 0 stands for 455 kHz here, so the same stored 0
// means a different beam on this transducer.
static const CHOICES s_pair455 = {2, {s_txt200, s_txt455}, {1, 0}};
// Band numbers used by the CHIRP lists: 11 low, 12 medium, 13 high, 14 low with medium, 15 low
// with high, 16 medium with high, 17 the 455 kHz high band.
static const CHOICES s_chirpMedHigh = {3, {s_txtMedF, s_txtHighF, s_txtMedHighF}, {12, 13, 16}};
static const CHOICES s_chirpLowHigh = {3, {s_txtLowF, s_txtHighF, s_txtLowHighF}, {11, 13, 15}};
static const CHOICES s_chirpLowMed = {3, {s_txtLowF, s_txtMedF, s_txtLowMedF}, {11, 12, 14}};
static const CHOICES s_chirp455 = {2, {s_txtHighF, s_txtHigh455F}, {13, 17}};

// Four-character codes that serve as the values of the imaging choices. In the two-row tables
// below, row 0 is the plain wording and row 1 the CHIRP wording. Both rows carry the same values,
// so a mode change alters the texts but not the meaning of a stored choice.
static const U32 SSF4 = FCC("SSF4"), SSF3 = FCC("SSF3"), SSF5 = FCC("SSF5"), SSF1 = FCC("SSF1");
// Display-frequency lists: plain and CHIRP form.
static const CHOICES s_f455262[2] = {{2, {s_txt455, s_txt262}, {SSF4, SSF3}}, {2, {s_txt455C, s_txt262C}, {SSF4, SSF3}}};
static const CHOICES s_f455800[2] = {{2, {s_txt455, s_txt800}, {SSF4, SSF5}}, {2, {s_txt455C, s_txt800C}, {SSF4, SSF5}}};
static const CHOICES s_f4551200[2] = {{2, {s_txt455, s_txtZorb}, {SSF4, SSF1}},
                                      {2, {s_txt455C, s_txtZorbC}, {SSF4, SSF1}}};
static const CHOICES s_f455800Zorb[2] = {{3, {s_txt455, s_txt800, s_txtZorb}, {SSF4, SSF5, SSF1}},
                                         {3, {s_txt455C, s_txt800C, s_txtZorbC}, {SSF4, SSF5, SSF1}}};
static const CHOICES s_f360 = {2, {s_txt455C, s_txtZorbC}, {SSF4, SSF1}};

// ---- helpers

static bool s_bModel(U32 u32Bits) { return (S_TRANSDUCER_u32GetBeamsSupportedByModel() & u32Bits) != 0; }
static bool s_bIce(void) { return S_TRANSDUCER_bValidOn(FCC("SICE")); }

// Id groups that share a 2-D layout. Ids 15, 19 to 21, 23 and TRANSDUCER_ICE are tested by
// themselves, so an id added to a group here must not need one of those branches.
static const U8 s_a83[] = {1, 2, 9, 10, 11, 17, 24, 26}, s_a50[] = {4, 5, 8, 18, 22, 25},
                s_aWide[] = {28, 29, 30, 31, 33, 34, 35, 36, 37};

static void s_vSelector(DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, FOURCHARID key, const CHOICES& c)
{
  U_MENU_bRegisterMainSelectorMenu(pTitle, S_TRANSDUCER_TEXT_Sonar, prio, key, c.n, c.apText, c.au32Value, M_BASIC);
}

static void s_vRemove(DB_TEXT_TABLE pTitle) { U_MENU_bUnregisterMainMenuItem(pTitle, S_TRANSDUCER_TEXT_Sonar); }

// The array reference takes exactly five characters, a four-letter literal with its terminator, so
// a key of the wrong length does not compile.
static void s_vSlider(DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, const char (&key)[5])
{
  U_MENU_bRegisterMainSliderMenu(pTitle, S_TRANSDUCER_TEXT_Sonar, prio, FCC(key), RelativeSensitivityLimits, nullptr,
                                 nullptr, nullptr, M_ADVANCED);
}

static void s_vWrite(const char (&key)[5], U32 v)
{
  H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- 2-D display frequency

// 'YCFT' forced into the bands the transducer offers; the selector of those bands.
static void s_vChirpBands(U32 id, U32 band)
{
  // Leaves 'YCFT' alone if the current band is among those allowed, else writes the default. For
  // id 1 a stored 12 is kept, while 15 is not in {12, 13, 16} and becomes 13.
  auto force = [band](std::initializer_list<U32> ok, U32 v) {
    for (U32 b : ok)
      if (b == band) return;
    s_vWrite("YCFT", v);
  };
  const CHOICES* pList = nullptr;
  if (S_TRANSDUCER_bIdIn(s_a83, id)) {
    force({12, 13, 16}, 13);
    // This call first clears the sliders of both the 83 and the 50 kHz families, so changing from
    // one transducer group to the other leaves no slider of the old group.
    vMenu83kHzSensitivity(TRUE);
    pList = &s_chirpMedHigh;
  } else if (S_TRANSDUCER_bIdIn(s_a50, id)) {
    force({11, 13, 15}, 13);
    vMenu50kHzSensitivity(TRUE);
    pList = &s_chirpLowHigh;
  } else if (id == 15) {
    force({13, 17}, 13);
    vMenu455kHzSensitivity(TRUE);
    pList = &s_chirp455;
  } else if (id >= 19 && id <= 21) {
    // One-band transducers: 19 - 8 = 11, 20 - 8 = 12, 21 - 8 = 13. There is nothing to choose, so
    // pList stays null and no selector appears.
    s_vWrite("YCFT", id - 8);  // 19 low, 20 medium, 21 high
  } else if (id == 23) {
    // This transducer has no high band, so the default is medium (12) and not the 13 used by the
    // groups above.
    force({11, 12, 14}, 12);
    pList = &s_chirpLowMed;
  } else if (id == TRANSDUCER_ICE || S_TRANSDUCER_bIdIn(s_aWide, id)) {
    // The band is fixed at 13 for these ids, and the user gets a cone angle menu in place of a
    // band selector.
    s_vWrite("YCFT", 13);
    vMenuConeAngleSelect(TRUE);
    if (id == TRANSDUCER_ICE) vMenuInterferenceRejection(TRUE);
  }
  if (pList) s_vSelector(s_txt2DChirpFreq, MENU_BEAM_SELECT, FCC("YCFT"), *pList);
}

static void s_vPlainBeams(U32 id)
{
  // 10 is the same number that S_TRANSDUCER_vUpdateBeamSelect looks for in 'YCFT' and replaces
  // once CHIRP is on.
  H_DATABASE_bUpdateEverythingU32(FCC("SCFT"), 10, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  if (S_TRANSDUCER_bIdIn(s_a83, id)) {
    vMenu83kHzSensitivity(TRUE);
    // The model bit decides on the selector alone. The sensitivity menu above is requested
    // regardless, since it tests the model bits itself.
    if (s_bModel(1u << 1)) s_vSelector(s_txt2DFreq, MENU_BEAM_SELECT, FCC("YSSV"), s_beam83);
  } else if (S_TRANSDUCER_bIdIn(s_a50, id)) {
    vMenu50kHzSensitivity(TRUE);
    if (s_bModel(1u << 2)) s_vSelector(s_txt2DFreq, MENU_BEAM_SELECT, FCC("YSSV"), s_beam50);
  } else if (id == 15) {
    vMenu455kHzSensitivity(TRUE);
    vMenuBeam200kHzSelect(TRUE);
  } else if (id == TRANSDUCER_ICE) {
    vMenuConeAngleSelect(TRUE);
    vMenuInterferenceRejection(FALSE);
  } else if (S_TRANSDUCER_bIdIn(s_aWide, id)) {
    vMenuConeAngleSelect(TRUE);
  }
}

// Entry point for a changed transducer or CHIRP mode. Both titles are removed before the split,
// because the previous call may have taken the other path. An id that neither path offers a choice
// for ends up with no selector.
void S_TRANSDUCER_vUpdateBeamSelect(U32 u32Transducer)
{
  const bool chirp = S_TRANSDUCER_bValidOn(FCC("YCFE"));
  s_vRemove(s_txt2DFreq);
  s_vRemove(s_txt2DChirpFreq);
  if (chirp) {
    U32 band = S_TRANSDUCER_u32FetchValid(FCC("YCFT"), 0);
    if (band == 10) {
      // A stored 10 is replaced by the band in 'SCMS'. If that has no valid value the fallback
      // keeps 10, which is in none of the allowed lists, so for id 1 s_vChirpBands then writes 13.
      band = S_TRANSDUCER_u32FetchValid(FCC("SCMS"), band);
      s_vWrite("YCFT", band);
    }
    s_vChirpBands(u32Transducer, band);
  } else {
    s_vPlainBeams(u32Transducer);
  }
  const bool capable = S_TRANSDUCER_bValidOn(FCC("SCHC")), registered = S_TRANSDUCER_bChirpSelectRegistered();
  // Calls the registrar only on a difference, which avoids rebuilding the spectrum page each time.
  // During playback vMenuChirpSelect returns without touching its flag, so the difference remains
  // and the next call tries again.
  if (registered != capable) {
    log_me("[%d]%s: call vMenuChirpSelect", __LINE__, __func__);
    vMenuChirpSelect(capable);
  }
}

// Enabling on a model without bit 1 changes nothing; it does not remove an entry that is already
// there. The 50 kHz twin below does the same with bit 2.
void vMenuBeam83kHzSelect(BOOLEAN bEnable)
{
  if (!bEnable) s_vRemove(s_txt2DFreq);
  else if (s_bModel(1u << 1)) s_vSelector(s_txt2DFreq, MENU_BEAM_SELECT, FCC("YSSV"), s_beam83);
}

void vMenuBeam50kHzSelect(BOOLEAN bEnable)
{
  if (!bEnable) s_vRemove(s_txt2DFreq);
  else if (s_bModel(1u << 2)) s_vSelector(s_txt2DFreq, MENU_BEAM_SELECT, FCC("YSSV"), s_beam50);
}

// The two-choice selector of the 455 kHz transducer (or of its 83 or 50 kHz forms).
void vMenuBeam200kHzSelect(BOOLEAN bEnable)
{
  if (!bEnable) {
    s_vRemove(s_txt2DFreq);
    return;
  }
  const U32 slot = S_TRANSDUCER_u32FetchValid(FCC("YST1"), 0);
  // The slot's id picks both the list and the model bit: 17 gives 83/200 with bit 1, 18 gives
  // 50/200 with bit 2. Any other id, including the 0 of a failed fetch, gives 200/455 with bit 3.
  const CHOICES& c = slot == 17 ? s_pair83 : slot == 18 ? s_pair50 : s_pair455;
  const U32 bit = slot == 17 ? 1u << 1 : slot == 18 ? 1u << 2 : 1u << 3;
  if (s_bModel(bit)) s_vSelector(s_txt2DFreq, MENU_BEAM_SELECT, FCC("YSSV"), c);
}

// Acts on enable alone: disabling leaves the last 'CSFL' value in place, and so does a model
// without the beam.
void vSetLFBeam83kHz(BOOLEAN bEnable)
{
  if (bEnable && s_bModel(1u << 1)) H_DATABASE_bUpdateValueU32(FCC("CSFL"), 83, P_NORMAL);
}

void vSetLFBeam50kHz(BOOLEAN bEnable)
{
  if (bEnable && s_bModel(1u << 2)) H_DATABASE_bUpdateValueU32(FCC("CSFL"), 50, P_NORMAL);
}

// ---- relative sensitivity

static void s_vRemoveLowMedSliders(void)
{
  // All eight titles go, since CHIRP mode or ice mode may have changed since the slider was
  // registered and its old wording is not remembered anywhere.
  for (DB_TEXT_TABLE t : {s_txt83Gain, s_txt83Sens, s_txt50Sens, s_txt50Gain, s_txtMedGainOff, s_txtMedSensOff,
                          s_txtLowSensOff, s_txtLowGainOff})
    s_vRemove(t);
}

// Registers at most one slider after the clearing. CHIRP mode needs model bit 5 and plain mode bit
// 1, and ice mode swaps "Sensitivity" for "Gain" in the title. All four variants edit 'SSS8', so
// the setting carries over.
void vMenu83kHzSensitivity(BOOLEAN bEnable)
{
  s_vRemoveLowMedSliders();
  if (!bEnable) return;
  const bool ice = s_bIce();
  if (S_TRANSDUCER_bValidOn(FCC("YCFE"))) {
    if (s_bModel(1u << 5)) s_vSlider(ice ? s_txtMedGainOff : s_txtMedSensOff, MENU_MED_SENSITIVITY, "SSS8");
  } else if (s_bModel(1u << 1)) {
    s_vSlider(ice ? s_txt83Gain : s_txt83Sens, MENU_83KHZ_SENSITIVITY, "SSS8");
  }
}

// The low-band counterpart on 'SSS5', with model bit 4 in CHIRP mode and bit 2 in plain mode. It
// clears the 83 kHz sliders too, so of the two functions the last one called decides what is
// shown.
void vMenu50kHzSensitivity(BOOLEAN bEnable)
{
  s_vRemoveLowMedSliders();
  if (!bEnable) return;
  const bool ice = s_bIce();
  if (S_TRANSDUCER_bValidOn(FCC("YCFE"))) {
    if (s_bModel(1u << 4)) s_vSlider(ice ? s_txtLowGainOff : s_txtLowSensOff, MENU_LOW_SENSITIVITY, "SSS5");
  } else if (s_bModel(1u << 2)) {
    s_vSlider(ice ? s_txt50Gain : s_txt50Sens, MENU_50KHZ_SENSITIVITY, "SSS5");
  }
}

void vMenu455kHzSensitivity(BOOLEAN bEnable)
{
  BOOLEAN chirp = FALSE;
  // A failed fetch counts as plain mode. Either branch first removes the title of the other mode,
  // which would otherwise survive a switch.
  if (H_DATABASE_bFetchBoolean(FCC("YCFE"), &chirp, nullptr, nullptr) && chirp) {
    s_vRemove(s_txt455Sens);
    if (!bEnable) s_vRemove(s_txt455SensOff);
    else if (s_bModel(1u << 7)) s_vSlider(s_txt455SensOff, MENU_HIGH_455_SENSITIVITY, "SSS4");
  } else {
    s_vRemove(s_txt455SensOff);
    // 0x308 is bits 3, 8 and 9, and one of them is enough because s_bModel tests for a non-zero
    // overlap.
    if (!bEnable) s_vRemove(s_txt455Sens);
    else if (s_bModel(0x308)) s_vSlider(s_txt455Sens, MENU_455KHZ_QB_SENSITIVITY, "SSS4");
  }
}

// ---- imaging display frequencies

static void s_vImagingSelector(DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, const char (&key)[5], const CHOICES& c)
{
  s_vSelector(pTitle, prio, FCC(key), c);
}


void vMenuDIFrequency(U32 u32Transducer)
{
  const bool capable = S_TRANSDUCER_bValidOn(FCC("SCIC")), mode = S_TRANSDUCER_bValidOn(FCC("YCIE"));
  // Composite mode counts here only if 'YST3' also holds a non-zero id, a condition that
  // vMenuSIFrequency does not add.
  const bool composite = T_N_HISTORY_bGetCompositeDIMode() && S_TRANSDUCER_u32FetchValid(FCC("YST3"), 0) != 0;
  log_me("[%d]%s: bChirpCapable %d, bChirpMode %d, bCompositeMode %d", __LINE__, __func__, capable, mode, composite);
  s_vRemove(s_txtDIFreq);
  s_vRemove(s_txtDIChirpFreq);
  s_vRemove(s_txtImFreq);
  s_vRemove(s_txtImChirpFreq);
  // Tested after the removals, so playback leaves the tab without these selectors. The spectrum
  // update at the end is skipped as well.
  if (S_TRANSDUCER_bPlayback()) return;
  const int c = capable && mode ? 1 : 0;
  const U32 id = u32Transducer;
  static const U8 di800[] = {15, 17, 18}, di3[] = {26, 28, 30, 31, 35, 36, 37};
  const CHOICES* pList = id == 5 ? &s_f455262[c] : (id == 10 || S_TRANSDUCER_bIdIn(di800, id)) ? &s_f455800[c]
                       : S_TRANSDUCER_bIdIn(di3, id) ? &s_f455800Zorb[c] : id == 34 ? &s_f4551200[c] : nullptr;
  const bool canComposite = id == 5 || id == 10 || id == 34;
  // Id 33 gets the CHIRP wording whatever the two flags say. Other ids take the shared imaging
  // selector in composite mode if they are 5, 10 or 34: id 10 with CHIRP on then shows 455 and 800
  // kHz CHIRP on 'YSIF' and not on 'YDIF'.
  if (id == 33) {
    s_vImagingSelector(s_txtDIChirpFreq, MENU_DI_IMAGING_FREQUENCY_SELECT, "YDIF", s_f4551200[1]);
  } else if (pList && canComposite && composite) {
    log_me("[%d]%s: in composite mode", __LINE__, __func__);
    s_vImagingSelector(c ? s_txtImChirpFreq : s_txtImFreq, MENU_IMAGING_FREQUENCY_SELECT, "YSIF", *pList);
  } else if (pList) {
    log_me("[%d]%s: register DI frequency", __LINE__, __func__);
    s_vImagingSelector(c ? s_txtDIChirpFreq : s_txtDIFreq, MENU_DI_IMAGING_FREQUENCY_SELECT, "YDIF", *pList);
  }
  log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(%d)", __LINE__, __func__, (int)id);
  S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(id);
}

void vMenuSIFrequency(U32 u32Transducer)
{
  const bool capable = S_TRANSDUCER_bValidOn(FCC("SCJC")), mode = S_TRANSDUCER_bValidOn(FCC("YCJE"));
  const bool composite = T_N_HISTORY_bGetCompositeDIMode();
  log_me("[%d]%s: bChirpCapable %d, bChirpMode %d, bCompositeMode %d", __LINE__, __func__, capable, mode, composite);
  s_vRemove(s_txtSIFreq);
  s_vRemove(s_txtSIChirpFreq);
  s_vRemove(s_txtImFreq);
  s_vRemove(s_txtImChirpFreq);
  if (S_TRANSDUCER_bPlayback()) return;
  const int c = capable && mode ? 1 : 0;
  const U32 id = u32Transducer;
  static const U8 si3[] = {26, 31, 36, 37};
  const CHOICES* pList = id == 5 ? &s_f455262[c] : id == 10 ? &s_f455800[c] : S_TRANSDUCER_bIdIn(si3, id) ? &s_f455800Zorb[c]
                       : id == 34 ? &s_f4551200[c] : nullptr;
  // Ids 26, 31, 36 and 37 keep their own side-looking selector even in composite mode. The rest
  // move to the shared imaging title, which vMenuDIFrequency also removes and registers, so the
  // later call wins.
  if (pList && id != 26 && id != 31 && id != 36 && id != 37 && composite) {
    log_me("[%d]%s: in composite mode", __LINE__, __func__);
    s_vImagingSelector(c ? s_txtImChirpFreq : s_txtImFreq, MENU_IMAGING_FREQUENCY_SELECT, "YSIF", *pList);
  } else if (pList) {
    log_me("[%d]%s: register SI frequency", __LINE__, __func__);
    s_vImagingSelector(c ? s_txtSIChirpFreq : s_txtSIFreq, MENU_SI_IMAGING_FREQUENCY_SELECT, "YSIF", *pList);
  }
  log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(%d)\n", __LINE__, __func__, (int)id);
  S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(id);
}

void vMenu360Frequency(U32 u32Transducer)
{
  log_me("[%d]%s: bChirpCapable %d, bChirpMode %d, bCompositeMode %d", __LINE__, __func__, 1, 1, 0);
  s_vRemove(s_txt360ChirpFreq);
  // No capability or mode flag is read here: the one supported id has a CHIRP list only, and the
  // constants in the log line reflect that.
  if (!S_TRANSDUCER_bPlayback() && u32Transducer == TRANSDUCER_MSS_3200)
    s_vImagingSelector(s_txt360ChirpFreq, MENU_SI_IMAGING_FREQUENCY_SELECT, "YMIF", s_f360);
  log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(%d)\n", __LINE__, __func__, (int)u32Transducer);
  S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(u32Transducer);
}

// ---- ice mode

void S_TRANSDUCER_vUpdateICEMenus(U32 u32Item, BOOLEAN bOn, U32 u32Value)
{
  // Switching the cone angle off removes its menu and stops there. Switching it on also rebuilds
  // the 2-D spectrum page, whose sliders depend on the transducer in the slot.
  if (u32Item == 0) {
    if (!bOn) {
      vMenuConeAngleSelect(FALSE);
      return;
    }
    vMenuConeAngleSelect(TRUE);  // registers only for the ice transducer in the 2-D slot
  } else if (u32Item == 1) {
    // Must come before vMenuChirpConfig, which reads the stored value. With bOn set and a value of
    // 3, the configuration is torn down although the argument is TRUE; with 0 it is built.
    S_TRANSDUCER_vSetChirpInterferenceRejection(u32Value);
    log_me("[%d]%s: call vMenuChirpConfig(%d,%d)", __LINE__, __func__, (int)bOn, (int)u32Value);
    vMenuChirpConfig(bOn);
    if (!bOn) return;
  } else if (!bOn) {
    return;
  }
  log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpFreqMenu", __LINE__, __func__);
  S_TRANSDUCER_vUpdateChirpFreqMenu();
}

void S_TRANSDUCER_vSet2DSonarColorModeMenu(BOOLEAN bEnable) { vMenu2DSonarColors(bEnable); }
