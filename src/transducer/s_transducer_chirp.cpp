// CHIRP settings menus (see the header).
#include <mutex>

#include "s_transducer_chirp.h"

#include <initializer_list>

#include "h_database.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_menu.h"
#include "t_n_history.h"
#include "t_startup.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "s_transducer_util.h"

// Builds and removes the "CHIRP Configuration" tree under Setup: the mode selectors, a spectrum
// page per sonar type with start and end sliders, and the local reset. vMenuChirpConfig creates
// the root and then calls the DI, SI and 360 updaters, which drop their old page, refresh the
// imaging mode selectors and register what the given id supports. The 2-D page is rebuilt
// separately through vMenuChirpSelect or S_TRANSDUCER_vUpdateChirpFreqMenu. Two flags and the last
// interference rejection value are the state shared between these calls. In composite mode the SI
// updater has to run after the DI one, which removes the common imaging page without registering
// it.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
// A literal of its own, because a hex escape swallows any hex digits that follow it. Adjacent
// literals are joined after the escapes are decoded, so the neighbouring text cannot become part
// of the code.
#define DEG "\xBA"  // the degree sign of the narrow code page

// True from the moment the tree is complete until it is torn down. It turns a repeated enable into
// a no-op and a disable without a tree into nothing.
static BOOLEAN s_bChirpConfigMenuRegistered = FALSE;
// Tracks the 2-D mode selector alone, not the imaging ones. S_TRANSDUCER_vUpdateBeamSelect
// compares it with the transducer's capability to decide whether vMenuChirpSelect must run.
static BOOLEAN s_bChirpMenusRegistered = FALSE;
static U32 s_eInterferenceRejection = 1;  // nothing is offered before the first value arrives

// ---- texts

T27(s_txtOff, "Off");
T27(s_txtOn, "On");
// A reference, so that the pointer comparison with the active menu title in vMenuChirpConfig sees
// the same array. A copy of the text would not match.
static const ARRAY_OF_STRING_PTRS& s_txtChirpConfig = CHIRP_Config;  // placed by the menu task
T27(s_txt2DMode, "2D CHIRP Mode");
T27(s_txtDIMode, "DI CHIRP Mode");
T27(s_txtSIMode, "SI CHIRP Mode");
T27(s_txtImagingMode, "Imaging CHIRP Mode");
static const ARRAY_OF_STRING_PTRS& s_txt2DSpectrum = Chirp_Frequencies;  // placed by the menu task
static const ARRAY_OF_STRING_PTRS& s_txtDISpectrum = CHIRP_Imaging_DI_Spectrum;  // placed by the menu task
static const ARRAY_OF_STRING_PTRS& s_txtSISpectrum = CHIRP_Imaging_SI_Spectrum;  // placed by the menu task
static const ARRAY_OF_STRING_PTRS& s_txtImagingSpectrum = CHIRP_Imaging_Spectrum;  // placed by the menu task
T27(s_txt360Spectrum, "360 CHIRP Frequency Spectrum");
T27(s_txtReset, "Local CHIRP Configuration Reset");

T27(s_txtLowStart, "Low Start Frequency");
T27(s_txtLowEnd, "Low End Frequency");
T27(s_txtMedStart, "Medium Start Frequency");
T27(s_txtMedEnd, "Medium End Frequency");
T27(s_txtHighStart, "High Start Frequency");
T27(s_txtHighEnd, "High End Frequency");
T27(s_txt455Start, "High (455 kHz) Start Frequency");
T27(s_txt455End, "High (455 kHz) End Frequency");
T27(s_txt15Start, "15" DEG " Start Frequency");
T27(s_txt15End, "15" DEG " End Frequency");
T27(s_txt21Start, "21" DEG " Start Frequency");
T27(s_txt21End, "21" DEG " End Frequency");
T27(s_txt1521Start, "15" DEG "-21" DEG " Start Frequency");
T27(s_txt1521End, "15" DEG "-21" DEG " End Frequency");
T27(s_txtFullStart, "Full Start Frequency");
T27(s_txtFullEnd, "Full End Frequency");

T27(s_txtDI455Start, "455 kHz DI Start Frequency");
T27(s_txtDI455End, "455 kHz DI End Frequency");
T27(s_txtDI800Start, "800 kHz DI Start Frequency");
T27(s_txtDI800End, "800 kHz DI End Frequency");
T27(s_txtDIZorbStart, "ZORB DI Start Frequency");
T27(s_txtDIZorbEnd, "ZORB DI End Frequency");
T27(s_txtSI455Start, "455 kHz SI Start Frequency");
T27(s_txtSI455End, "455 kHz SI End Frequency");
T27(s_txtSI800Start, "800 kHz SI Start Frequency");
T27(s_txtSI800End, "800 kHz SI End Frequency");
T27(s_txtSIZorbStart, "ZORB SI Start Frequency");
T27(s_txtSIZorbEnd, "ZORB SI End Frequency");
T27(s_txtIm455Start, "455 kHz Imaging Start Frequency");
T27(s_txtIm455End, "455 kHz Imaging End Frequency");
T27(s_txtIm800Start, "800 kHz Imaging Start Frequency");
T27(s_txtIm800End, "800 kHz Imaging End Frequency");
T27(s_txt360455Start, "455 kHz 360 Start Frequency");
T27(s_txt360455End, "455 kHz 360 End Frequency");
T27(s_txt360ZorbStart, "ZORB 360 Start Frequency");
T27(s_txt360ZorbEnd, "ZORB 360 End Frequency");

// Position and value agree, Off with 0 and On with 1, which lets one pair of arrays serve all the
// mode selectors.
static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
static const U32 s_au01[] = {0, 1};

// ---- slider limits (kHz; the 1200 kHz band in MHz)

#define LIMITS(name, lo, hi, step) static const MENU_LIMITS name[] = {{U_NONE, lo, hi, step}}
// The macro makes arrays of one row, so the plain name can be passed wherever a pointer to limits
// is expected.
LIMITS(chirpLowLimit, 40, 60, 1);
LIMITS(chirpMediumLimit, 75, 95, 1);
LIMITS(chirp_200_83_HighLimit, 175, 225, 1);
LIMITS(chirp_200_50_HighLimit, 180, 220, 1);
LIMITS(chirp_200_455_HighLimit, 185, 225, 1);
LIMITS(chirpHigh455Limit, 440, 490, 1);
LIMITS(GenericLowLimit, 28, 75, 1);
LIMITS(GenericMediumLimit, 75, 155, 1);
LIMITS(GenericHighLimit, 130, 250, 1);
LIMITS(Ice15Limit, 170, 250, 1);
LIMITS(Ice21Limit, 130, 210, 1);
LIMITS(Ice15_21Limit, 140, 240, 1);
LIMITS(chirpImaging455kHzLimit, 400, 535, 1);
// The Super tables are the wider ranges chosen by s_pLimits, here up to 600 kHz where the normal
// slider stops at 535.
LIMITS(chirpImaging455kHzLimitSuper, 400, 600, 1);
LIMITS(chirpImaging800kHzLimit, 780, 860, 1);
LIMITS(chirpImaging800kHzLimitSuper, 700, 900, 1);
// In MHz and fractional, unlike the rows above: 1.0 to 1.3 in steps of 0.001, which is 1 kHz. The
// keys using these limits are therefore reset as floats.
LIMITS(chirpImaging1200kHzLimit, 1.0f, 1.3f, 0.001f);
LIMITS(chirpImaging1200kHzLimitSuper, 0.8f, 2.0f, 0.001f);
LIMITS(chirp360Imaging455kHzLimit, 405, 535, 1);

// One start/end pair: texts, keys, priorities.
typedef struct {
  DB_TEXT_TABLE pStart, pEnd;
  // Both keys are packed without a separator, so the end key starts at offset 4: "YCLLYCLU" yields
  // 'YCLL' and 'YCLU'.
  const char* pKeys;  // start key then end key, 8 characters
  MENU_PRIORITY eStart, eEnd;
} CHIRP_PAIR;

static constexpr FOURCHARID s_key(const char* p) { return FOURCC(p[0], p[1], p[2], p[3]); }

static const CHIRP_PAIR s_low = {s_txtLowStart, s_txtLowEnd, "YCLLYCLU", MENU_CHIRP_LOW_FREQ_LOW, MENU_CHIRP_LOW_FREQ_HIGH};
static const CHIRP_PAIR s_med = {s_txtMedStart, s_txtMedEnd, "YCMLYCMU", MENU_CHIRP_MED_FREQ_LOW, MENU_CHIRP_MED_FREQ_HIGH};
static const CHIRP_PAIR s_high = {s_txtHighStart, s_txtHighEnd, "YCHLYCHU", MENU_CHIRP_HIGH_FREQ_LOW,
                                  MENU_CHIRP_HIGH_FREQ_HIGH};
static const CHIRP_PAIR s_high455 = {s_txt455Start, s_txt455End, "YCTLYCTU", MENU_CHIRP_455_HIGH_FREQ_LOW,
                                     MENU_CHIRP_455_HIGH_FREQ_HIGH};
static const CHIRP_PAIR s_ice15 = {s_txt15Start, s_txt15End, "YCF1YCF2", MENU_CHIRP_ICE_15_FREQ_LOW,
                                   MENU_CHIRP_ICE_15_FREQ_HIGH};
static const CHIRP_PAIR s_ice21 = {s_txt21Start, s_txt21End, "YCF3YCF4", MENU_CHIRP_ICE_21_FREQ_LOW,
                                   MENU_CHIRP_ICE_21_FREQ_HIGH};
static const CHIRP_PAIR s_ice1521 = {s_txt1521Start, s_txt1521End, "YCF5YCF6", MENU_CHIRP_ICE_15_21_FREQ_LOW,
                                     MENU_CHIRP_ICE_15_21_FREQ_HIGH};
// Same keys and priorities as s_ice1521 with other titles. The two cannot meet on the page, since
// s_u32Bands2D takes one branch per id.
static const CHIRP_PAIR s_full = {s_txtFullStart, s_txtFullEnd, "YCF5YCF6", MENU_CHIRP_ICE_15_21_FREQ_LOW,
                                  MENU_CHIRP_ICE_15_21_FREQ_HIGH};
// Used to clear the 2-D page without knowing which transducer filled it. A pair missing from this
// list would stay registered after a transducer change.
static const CHIRP_PAIR* const s_a2DPairs[] = {&s_low, &s_med, &s_high, &s_high455, &s_ice15, &s_ice21, &s_ice1521,
                                               &s_full};

// Each of these macros expands to two initializers, the eStart and eEnd members of a pair.
#define P455 MENU_CHIRP_IMAG_455_FREQ_LOW, MENU_CHIRP_IMAG_455_FREQ_HIGH
#define P800 MENU_CHIRP_IMAG_800_FREQ_LOW, MENU_CHIRP_IMAG_800_FREQ_HIGH
#define P1200 MENU_CHIRP_IMAG_1200_FREQ_LOW, MENU_CHIRP_IMAG_1200_FREQ_HIGH
static const CHIRP_PAIR s_di455 = {s_txtDI455Start, s_txtDI455End, "YC4LYC4U", P455};
static const CHIRP_PAIR s_di800 = {s_txtDI800Start, s_txtDI800End, "YC8LYC8U", P800};
static const CHIRP_PAIR s_di1200 = {s_txtDIZorbStart, s_txtDIZorbEnd, "YC1LYC1U", P1200};
static const CHIRP_PAIR s_si455 = {s_txtSI455Start, s_txtSI455End, "YCELYCEU", P455};
static const CHIRP_PAIR s_si800 = {s_txtSI800Start, s_txtSI800End, "YCFLYCFU", P800};
static const CHIRP_PAIR s_si1200 = {s_txtSIZorbStart, s_txtSIZorbEnd, "YCALYCAU", P1200};
// The composite pairs edit the same keys as the side-looking ones and differ in their titles.
// There is no composite 1200 kHz pair; s_si1200 is registered on the imaging page instead.
static const CHIRP_PAIR s_im455 = {s_txtIm455Start, s_txtIm455End, "YCELYCEU", P455};
static const CHIRP_PAIR s_im800 = {s_txtIm800Start, s_txtIm800End, "YCFLYCFU", P800};
static const CHIRP_PAIR s_m455 = {s_txt360455Start, s_txt360455End, "YM4LYM4U", P455};
static const CHIRP_PAIR s_m1200 = {s_txt360ZorbStart, s_txt360ZorbEnd, "YM1LYM1U", P1200};

// ---- helpers

static U32 s_slot(const char (&key)[5]) { return S_TRANSDUCER_u32FetchValid(FCC(key), TRANSDUCER_STANDARD); }

// Registers the start slider and then the end slider with one common set of limits. Titles
// identify the items later, so s_vRemovePair needs just the pair and the sub-menu.
static void s_vRegisterPair(const CHIRP_PAIR& p, DB_TEXT_TABLE pSubMenu, const MENU_LIMITS* pLimits,
                            MENU_USER_LEVEL level)
{
  U_MENU_bRegisterSubMenuSliderMenu(p.pStart, pSubMenu, nullptr, p.eStart, s_key(p.pKeys), pLimits, nullptr, nullptr,
                                    nullptr, level);
  U_MENU_bRegisterSubMenuSliderMenu(p.pEnd, pSubMenu, nullptr, p.eEnd, s_key(p.pKeys + 4), pLimits, nullptr, nullptr,
                                    nullptr, level);
}

// Callers run this over whole lists, including pairs that were not registered for the current
// transducer.
static void s_vRemovePair(const CHIRP_PAIR& p, DB_TEXT_TABLE pSubMenu)
{
  U_MENU_bUnregisterSubMenuItem(pSubMenu, p.pStart);
  U_MENU_bUnregisterSubMenuItem(pSubMenu, p.pEnd);
}

// The one-page list of a sub-menu named pName. The menu task reads the list after the
// registering call has returned, so it lives as long as the program: one slot per name.
static const DB_TEXT_TABLE* s_ppPageList(DB_TEXT_TABLE pName)
{
  enum { MAX_PAGES = 16 };
  // Static storage starts out null, and null marks a free slot.
  static DB_TEXT_TABLE s_apPages[MAX_PAGES];
  static std::mutex s_lock;
  std::lock_guard<std::mutex> hold(s_lock);
  for (auto& p : s_apPages) {
    // Slots fill from the front and are not released, so reaching a null one proves that the name
    // is new. It is claimed and returned at once; a later call with the same name stops at the
    // same slot and gets the same address.
    if (p == nullptr) p = pName;
    if (p == pName) return &p;
  }
  log_me("[%d]%s: more than %d sub-menu pages", __LINE__, __func__, (int)MAX_PAGES);
  // With all 16 slots taken by other names the caller gets null, and s_vRegisterSpectrum then
  // registers nothing.
  return nullptr;
}

// A spectrum sub-menu: its entry in "CHIRP Configuration" and its own page.
static void s_vRegisterSpectrum(DB_TEXT_TABLE pName, MENU_PRIORITY prio, MENU_USER_LEVEL level)
{
  // The returned slot serves as both list arguments below, with a count of 1, because the page has
  // a single name. Callers add the sliders after this function, once the page exists.
  const DB_TEXT_TABLE* names = s_ppPageList(pName);
  if (names == nullptr) return;
  U_MENU_bRegisterSubMenuSubMenu(pName, s_txtChirpConfig, nullptr, prio, names, names, nullptr, 1, level);
  U_MENU_bRegisterSubMenu(pName, prio, nullptr, level);
}

static void s_vRemoveSpectrum(DB_TEXT_TABLE pName) { U_MENU_bUnregisterSubMenuItem(s_txtChirpConfig, pName); }

// No page of removed items may stay on screen.
static void s_vCloseIfShown(DB_TEXT_TABLE pA, DB_TEXT_TABLE pB = nullptr)
{
  const U32 menu = S_TRANSDUCER_u32FetchValid(FCC("CMNU"), 0);
  if (menu != MAIN_SUB_MENU_1) return;
  const DB_TEXT_TABLE shown = T_MENU_aGetActiveMenuTitle();
  if (shown != pA && (pB == nullptr || shown != pB)) return;
  log_me("[%d]%s: u32CurrentMenu %d, clear menu", __LINE__, __func__, (int)menu);
  U_MENU_vClearMenus();
}

// Picks the range when the sliders are registered, so a change of user status shows at the next
// rebuild and not before.
static const MENU_LIMITS* s_pLimits(const MENU_LIMITS* pNormal, const MENU_LIMITS* pSuper)
{
  return S_TRANSDUCER_bSuperUser() ? pSuper : pNormal;
}

// ---- the configuration sub-menu

static void s_vRemoveConfigTree(void)
{
  for (DB_TEXT_TABLE t : {s_txt2DMode, s_txtDIMode, s_txtSIMode, s_txtImagingMode})
    U_MENU_bUnregisterSubMenuItem(s_txtChirpConfig, t);
  for (const CHIRP_PAIR* p : s_a2DPairs) s_vRemovePair(*p, s_txt2DSpectrum);
  for (const CHIRP_PAIR* p : {&s_di455, &s_di800, &s_di1200}) s_vRemovePair(*p, s_txtDISpectrum);
  for (const CHIRP_PAIR* p : {&s_si455, &s_si800, &s_si1200}) s_vRemovePair(*p, s_txtSISpectrum);
  // s_si1200 appears here as well as in the line above, because composite mode places that pair on
  // the imaging page.
  for (const CHIRP_PAIR* p : {&s_im455, &s_im800, &s_si1200}) s_vRemovePair(*p, s_txtImagingSpectrum);
  for (const CHIRP_PAIR* p : {&s_m455, &s_m1200}) s_vRemovePair(*p, s_txt360Spectrum);
  for (DB_TEXT_TABLE t : {s_txt2DSpectrum, s_txtDISpectrum, s_txtSISpectrum, s_txtImagingSpectrum, s_txt360Spectrum})
    s_vRemoveSpectrum(t);
  U_MENU_bUnregisterSubMenuItem(s_txtChirpConfig, s_txtReset);
  U_MENU_bUnregisterMainMenuItem(s_txtChirpConfig, Setup);
}

void vMenuChirpConfig(BOOLEAN bEnable)
{
  const bool chirp2D = S_TRANSDUCER_bValidOn(FCC("SCHC"));
  // In composite mode the DI capability is judged by 'SCJC', the same key as for SI, so the two
  // results are then equal.
  const bool chirpDI = S_TRANSDUCER_bValidOn(T_N_HISTORY_bGetCompositeDIMode() ? FCC("SCJC") : FCC("SCIC"));
  const bool chirpSI = S_TRANSDUCER_bValidOn(FCC("SCJC"));
  log_me("[%d]%s: bChirpCapable2D %d, bChirpCapableDI %d, bChirpCapableSI %d\n", __LINE__, __func__, chirp2D, chirpDI,
         chirpSI);
  // All three conditions must hold: enabled, interference rejection at 0, and at least one
  // CHIRP-capable sonar. If one fails while the tree exists, control falls to the teardown, so
  // TRUE with a rejection value of 2 removes the menu.
  if (bEnable && s_eInterferenceRejection == 0 && (chirp2D || chirpDI || chirpSI)) {
    if (s_bChirpConfigMenuRegistered) return;
    log_me("[%d]%s: setup config config menu\n", __LINE__, __func__);
    const DB_TEXT_TABLE* names = s_ppPageList(s_txtChirpConfig);
    U_MENU_bRegisterMainSubMenu(s_txtChirpConfig, Setup, MENU_CHIRP_CONFIG, names, names, nullptr, 1, M_ADVANCED);
    U_MENU_bRegisterSubMenu(s_txtChirpConfig, MENU_CHIRP_CONFIG, nullptr, M_ADVANCED);
    // The order matters in composite mode: this call removes the shared imaging page, and the SI
    // call after it registers the page again. Each updater receives the id from its own slot,
    // 'YST2' to 'YST4'.
    S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(s_slot("YST2"));
    S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(s_slot("YST3"));
    S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(s_slot("YST4"));
    U_MENU_bRegisterSubMenuActionMenu(s_txtReset, s_txtChirpConfig, nullptr, MENU_LOCAL_CHIRP_CONFIG_RESET,
                                      S_TRANSDUCER_vChirpConfigReset, FALSE, M_ADVANCED);
    s_bChirpConfigMenuRegistered = TRUE;
  } else if (s_bChirpConfigMenuRegistered) {
    log_me("[%d]%s: tear down config config menu", __LINE__, __func__);
    // Closes the page first if it is on screen, while its items still exist.
    if (T_MENU_aGetActiveMenuTitle() == s_txtChirpConfig) U_MENU_vClearMenus();
    s_vRemoveConfigTree();
    s_bChirpConfigMenuRegistered = FALSE;
    s_bChirpMenusRegistered = FALSE;  // its selector went with the tree: register it again when offered
  }
}

void S_TRANSDUCER_vUpdateChirpConfigMenu(void)
{
  log_me("[%d]%s: call vMenuChirpConfig(%d)", __LINE__, __func__, TRUE);
  vMenuChirpConfig(TRUE);
}

BOOLEAN S_TRANSDUCER_bChirpSelectRegistered(void) { return s_bChirpMenusRegistered; }
// Stores the value and nothing more. The menu changes when vMenuChirpConfig next runs, so callers
// set the value first.
void S_TRANSDUCER_vSetChirpInterferenceRejection(U32 u32Value) { s_eInterferenceRejection = u32Value; }

// ---- mode selectors

static void s_vModeSelector(DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, FOURCHARID key)
{
  U_MENU_bRegisterSubMenuSelectorMenu(pTitle, s_txtChirpConfig, nullptr, prio, key, 2, s_apOffOn, s_au01, M_ADVANCED);
}

void vMenuChirpSelect(BOOLEAN bEnable)
{
  // Playback leaves both the selector and its flag as they were, which keeps the two in agreement.
  if (S_TRANSDUCER_bPlayback()) return;
  U_MENU_bUnregisterSubMenuItem(s_txtChirpConfig, s_txt2DMode);
  // Cleared together with the removal and set again only after registering, so the flag is true
  // just when this function has put the selector in place.
  s_bChirpMenusRegistered = FALSE;
  if (bEnable && S_TRANSDUCER_bValidOn(FCC("SCHC"))) {
    s_vModeSelector(s_txt2DMode, MENU_SONAR_CHIRP_MODE, FCC("YCFE"));
    s_bChirpMenusRegistered = TRUE;
  }
  log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpFreqMenu", __LINE__, __func__);
  // Runs for a disable too, since the spectrum page depends on the mode this selector controls.
  S_TRANSDUCER_vUpdateChirpFreqMenu();
}

void vMenuImagingChirpSelect(BOOLEAN bEnable)
{
  // The removals come before the playback test, unlike in vMenuChirpSelect, so playback drops the
  // imaging selectors. All three titles go because composite mode may have changed since the last
  // call.
  for (DB_TEXT_TABLE t : {s_txtImagingMode, s_txtDIMode, s_txtSIMode}) U_MENU_bUnregisterSubMenuItem(s_txtChirpConfig, t);
  if (S_TRANSDUCER_bPlayback()) return;
  // Composite mode has one selector for both imaging sonars. It edits 'YCJE', the side-looking
  // mode key, and is not tied to a list of ids.
  if (T_N_HISTORY_bGetCompositeDIMode()) {
    if (bEnable && S_TRANSDUCER_bValidOn(FCC("SCJC")))
      s_vModeSelector(s_txtImagingMode, MENU_SONAR_CHIRP_DI_IMAGING_MODE, FCC("YCJE"));
    return;
  }
  // The DI list holds every id of the SI list plus 15, 17, 18, 28, 30, 33 and 35, which can
  // therefore get a down-looking selector without a side-looking one.
  static const U8 di[] = {5, 9, 10, 15, 17, 18, 25, 26, 28, 30, 31, 33, 34, 35, 36, 37};
  static const U8 si[] = {5, 9, 10, 25, 26, 31, 34, 36, 37};
  if (bEnable && S_TRANSDUCER_bValidOn(FCC("SCIC")) && S_TRANSDUCER_bIdIn(di, s_slot("YST2")))
    s_vModeSelector(s_txtDIMode, MENU_SONAR_CHIRP_DI_IMAGING_MODE, FCC("YCIE"));
  if (bEnable && S_TRANSDUCER_bValidOn(FCC("SCJC")) && S_TRANSDUCER_bIdIn(si, s_slot("YST3")))
    s_vModeSelector(s_txtSIMode, MENU_SONAR_CHIRP_SI_IMAGING_MODE, FCC("YCJE"));
}

// ---- spectrum sub-menus

// The 2-D band pairs of a transducer, start slider first; none for an id without CHIRP bands.
typedef struct {
  const CHIRP_PAIR* pPair;
  const MENU_LIMITS* pLimits;
} BAND;

// Fills the caller's array and returns the number of entries used. The branches exclude one
// another and the longest, for TRANSDUCER_ICE, adds three, which is the size of the array; a
// fourth band would need a larger one.
static U32 s_u32Bands2D(U32 u32Id, BAND (&bands)[3])
{
  static const U8 medHigh[] = {1, 2, 9, 10, 11, 17, 26}, lowHigh[] = {4, 5, 8, 18, 25},
                  full[] = {28, 29, 30, 31, 33, 34, 35, 36, 37};
  U32 n = 0;
  auto add = [&](const CHIRP_PAIR& p, const MENU_LIMITS* l) { bands[n++] = BAND{&p, l}; };
  // The comma joins two calls into one statement, so the else chain works without braces. The
  // first group gets 75 to 95 kHz for medium, whereas id 24 below uses the generic 75 to 155.
  if (S_TRANSDUCER_bIdIn(medHigh, u32Id)) add(s_med, chirpMediumLimit), add(s_high, chirp_200_83_HighLimit);
  else if (S_TRANSDUCER_bIdIn(lowHigh, u32Id)) add(s_low, chirpLowLimit), add(s_high, chirp_200_50_HighLimit);
  else if (u32Id == 15) add(s_high, chirp_200_455_HighLimit), add(s_high455, chirpHigh455Limit);
  else if (u32Id == 19) add(s_low, GenericLowLimit);
  else if (u32Id == 20) add(s_med, GenericMediumLimit);
  else if (u32Id == 21) add(s_high, GenericHighLimit);
  else if (u32Id == 22) add(s_low, GenericLowLimit), add(s_high, GenericHighLimit);
  else if (u32Id == 23) add(s_low, GenericLowLimit), add(s_med, GenericMediumLimit);
  else if (u32Id == 24) add(s_med, GenericMediumLimit), add(s_high, GenericHighLimit);
  else if (u32Id == TRANSDUCER_ICE) add(s_ice15, Ice15Limit), add(s_ice21, Ice21Limit), add(s_ice1521, Ice15_21Limit);
  else if (S_TRANSDUCER_bIdIn(full, u32Id)) add(s_full, Ice15_21Limit);
  // 0 tells the caller that the id matched no branch, and the array is then left unset.
  return n;
}

void S_TRANSDUCER_vUpdateChirpFreqMenu(void)
{
  // Comes first so that the user is not left on a page whose sliders disappear in the next two
  // steps.
  s_vCloseIfShown(s_txt2DSpectrum);
  for (const CHIRP_PAIR* p : s_a2DPairs) s_vRemovePair(*p, s_txt2DSpectrum);
  s_vRemoveSpectrum(s_txt2DSpectrum);
  // Placed after the removal, so switching the mode off or entering playback leaves no 2-D
  // spectrum behind.
  if (!S_TRANSDUCER_bValidOn(FCC("YCFE")) || S_TRANSDUCER_bPlayback()) return;
  const U32 id = s_slot("YST1");
  log_me("[%d]%s: u32CurrentTransducer %d\n", __LINE__, __func__, (int)id);
  BAND bands[3];
  const U32 n = s_u32Bands2D(id, bands);
  if (n == 0) return;  // no bands: the sub-menu stays away
  s_vRegisterSpectrum(s_txt2DSpectrum, MENU_CHIRP_FREQ_SELECT, M_BASIC);
  // For id 15 n is 2 and four sliders appear: high start and end within 185 to 225 kHz, then the
  // 455 kHz start and end within 440 to 490.
  for (U32 i = 0; i < n; i++) s_vRegisterPair(*bands[i].pPair, s_txt2DSpectrum, bands[i].pLimits, M_BASIC);
}

// Clears the shared imaging page along with the caller's own, because a switch of composite mode
// moves the sliders from one to the other.
static void s_vRemoveImagingSpectra(DB_TEXT_TABLE pOwn, std::initializer_list<const CHIRP_PAIR*> own)
{
  for (const CHIRP_PAIR* p : {&s_im455, &s_im800, &s_si1200}) s_vRemovePair(*p, s_txtImagingSpectrum);
  s_vRemoveSpectrum(s_txtImagingSpectrum);
  for (const CHIRP_PAIR* p : own) s_vRemovePair(*p, pOwn);
  s_vRemoveSpectrum(pOwn);
}

static void s_vRegisterImaging(const CHIRP_PAIR& p, DB_TEXT_TABLE pSub, U32 u32Band)
{
  // The band number selects the range: 455 and 800 have their own and anything else falls to the
  // MHz limits, so callers pass exactly 455, 800 or 1200.
  const MENU_LIMITS* l = u32Band == 455   ? s_pLimits(chirpImaging455kHzLimit, chirpImaging455kHzLimitSuper)
                         : u32Band == 800 ? s_pLimits(chirpImaging800kHzLimit, chirpImaging800kHzLimitSuper)
                                          : s_pLimits(chirpImaging1200kHzLimit, chirpImaging1200kHzLimitSuper);
  s_vRegisterPair(p, pSub, l, M_ADVANCED);
}

// Tears down first and decides afterwards, so a transducer change, a mode switch or playback all
// end in a consistent page. The parameterless overload below runs this with the id from 'YST2'.
void S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(U32 u32Transducer)
{
  s_vCloseIfShown(s_txtDISpectrum);
  const U32 state = S_TRANSDUCER_u32FetchValid(FCC("CCST"), 0);
  const bool capable = S_TRANSDUCER_bValidOn(FCC("SCIC")), mode = S_TRANSDUCER_bValidOn(FCC("YCIE"));
  s_vRemoveImagingSpectra(s_txtDISpectrum, {&s_di455, &s_di800, &s_di1200});
  // Called before the early return, so the mode selector remains available while CHIRP mode is off
  // and the user can switch it on again.
  vMenuImagingChirpSelect(TRUE);
  static const U8 ids[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
  if (!capable || !mode || state == STATE_PLAYBACK || !S_TRANSDUCER_bIdIn(ids, u32Transducer)) {
    log_me("[%d]%s: return here bChirpCapable %d bChirpMode %d eState %d", __LINE__, __func__, capable, mode,
           (int)state);
    return;
  }
  static const U8 with1200[] = {26, 28, 30, 31, 33, 34, 35, 36, 37};
  s_vRegisterSpectrum(s_txtDISpectrum, MENU_CHIRP_DI_IMAG_FREQ_SELECT, M_ADVANCED);
  s_vRegisterImaging(s_di455, s_txtDISpectrum, 455);
  // Id 33 skips this band and gets 455 and 1200 kHz. Id 15 gets 455 and 800, and id 26 gets all
  // three.
  if (u32Transducer != 33) s_vRegisterImaging(s_di800, s_txtDISpectrum, 800);
  if (S_TRANSDUCER_bIdIn(with1200, u32Transducer)) s_vRegisterImaging(s_di1200, s_txtDISpectrum, 1200);
}

void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(U32 u32Transducer)
{
  // Either page may be the one showing, depending on whether composite mode was on when it was
  // registered.
  s_vCloseIfShown(s_txtSISpectrum, s_txtImagingSpectrum);
  const U32 state = S_TRANSDUCER_u32FetchValid(FCC("CCST"), 0);
  const bool capable = S_TRANSDUCER_bValidOn(FCC("SCJC")), mode = S_TRANSDUCER_bValidOn(FCC("YCJE"));
  s_vRemoveImagingSpectra(s_txtSISpectrum, {&s_si455, &s_si800, &s_si1200});
  vMenuImagingChirpSelect(TRUE);
  static const U8 ids[] = {9, 10, 25, 26, 31, 34, 36, 37};
  if (!capable || !mode || state == STATE_PLAYBACK || !S_TRANSDUCER_bIdIn(ids, u32Transducer)) return;
  // The composite page carries fewer bands: 455 kHz for all accepted ids, plus 800 for id 10 and
  // 1200 for id 34. Returning here keeps the separate SI page from appearing beside it.
  if (T_N_HISTORY_bGetCompositeDIMode()) {
    s_vRegisterSpectrum(s_txtImagingSpectrum, MENU_CHIRP_IMAG_FREQ_SELECT, M_ADVANCED);
    s_vRegisterImaging(s_im455, s_txtImagingSpectrum, 455);
    if (u32Transducer == 10) s_vRegisterImaging(s_im800, s_txtImagingSpectrum, 800);
    if (u32Transducer == 34) s_vRegisterImaging(s_si1200, s_txtImagingSpectrum, 1200);
    return;
  }
  static const U8 with800[] = {10, 26, 31, 36, 37}, with1200[] = {26, 31, 36, 37};
  s_vRegisterSpectrum(s_txtSISpectrum, MENU_CHIRP_SI_IMAG_FREQ_SELECT, M_ADVANCED);
  s_vRegisterImaging(s_si455, s_txtSISpectrum, 455);
  // Here id 9 has the 455 kHz pair alone, id 10 adds 800, and ids 26, 31, 36 and 37 have all three
  // bands.
  if (S_TRANSDUCER_bIdIn(with800, u32Transducer)) s_vRegisterImaging(s_si800, s_txtSISpectrum, 800);
  if (S_TRANSDUCER_bIdIn(with1200, u32Transducer)) s_vRegisterImaging(s_si1200, s_txtSISpectrum, 1200);
}

void S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(void) { S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(s_slot("YST2")); }
void S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(void) { S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(s_slot("YST3")); }

void S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(U32 u32Transducer)
{
  log_me("[%d]%s: u32Transducer %d", __LINE__, __func__, (int)u32Transducer);
  s_vCloseIfShown(s_txt360Spectrum);
  for (const CHIRP_PAIR* p : {&s_m455, &s_m1200}) s_vRemovePair(*p, s_txt360Spectrum);
  s_vRemoveSpectrum(s_txt360Spectrum);
  vMenuImagingChirpSelect(TRUE);
  // No capability or mode key is consulted, so the id alone decides. Id 39 gets the 455 kHz pair,
  // TRANSDUCER_MSS_3200 the 1200 kHz pair as well.
  if (S_TRANSDUCER_bPlayback() || (u32Transducer != TRANSDUCER_MSS_3200 && u32Transducer != 39)) return;
  s_vRegisterSpectrum(s_txt360Spectrum, MENU_CHIRP_SI_IMAG_FREQ_SELECT, M_ADVANCED);
  // Registered directly and not through s_vRegisterImaging, because the normal range of this sonar
  // begins at 405 kHz and not at 400.
  s_vRegisterPair(s_m455, s_txt360Spectrum, s_pLimits(chirp360Imaging455kHzLimit, chirpImaging455kHzLimitSuper),
                  M_ADVANCED);
  if (u32Transducer == TRANSDUCER_MSS_3200) s_vRegisterImaging(s_m1200, s_txt360Spectrum, 1200);
}

// ---- the local reset

static void s_vKHz(const char (&key)[5], U32 v)
{
  H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_FREQUENCY, nullptr, DB_NEVER_STALE);
}
static void s_vPairKHz(const char (&lo)[5], U32 l, const char (&hi)[5], U32 h) { s_vKHz(lo, l), s_vKHz(hi, h); }
// The float counterpart for the 1200 kHz band, with MHz as the unit, so 1.15 stands for 1150 kHz
// and agrees with the slider limits.
static void s_vPairMHz(const char (&lo)[5], F32 l, const char (&hi)[5], F32 h)
{
  H_DATABASE_bUpdateEverythingFloat(FCC(lo), l, P_NORMAL, D_FREQUENCY_MHZ, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC(hi), h, P_NORMAL, D_FREQUENCY_MHZ, nullptr, DB_NEVER_STALE);
}

// The ice and wide-band transducers: the high band follows interference rejection or the cone.
static void s_vResetWideBand(U32 id)
{
  const U32 ir = S_TRANSDUCER_u32FetchValid(FCC("SICR"), 0);
  H_DATABASE_bUpdateValueU32(FCC("YSSV"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YCFT"), 13, P_NORMAL);
  s_vPairKHz("SCF1", 180, "SCF2", 240);
  s_vPairKHz("SCF3", 140, "SCF4", 200);
  s_vPairKHz("SCF5", 150, "SCF6", 220);
  if (id == TRANSDUCER_ICE && ir != 0) {
    static const U32 bands[7][2] = {{140, 240}, {210, 240}, {135, 175}, {220, 250}, {140, 180}, {215, 245}, {130, 170}};
    // Row ir holds the band for rejection values 1 to 6, and row 0 catches larger ones: 3 gives
    // 220 to 250 kHz, 9 gives 140 to 240. Without the range test a large value would read past the
    // table.
    const U32* b = bands[ir <= 6 ? ir : 0];
    H_DATABASE_bUpdateValueU32(FCC("YCFE"), 1, P_NORMAL);
    s_vKHz("SCHL", b[0]);
    s_vKHz("SCHU", b[1]);
    log_me("[%d]%s: SCHU to %d", __LINE__, __func__, (int)b[1]);
    // Interference rejection takes precedence, so the cone setting below is not looked at in this
    // case.
    return;
  }
  const U32 cone = S_TRANSDUCER_u32FetchValid(FCC("SICA"), 0);
  // The high band repeats the range of the chosen cone: 1 matches 'SCF3' and 'SCF4', 2 matches
  // 'SCF1' and 'SCF2', and any other value, including a failed fetch, matches 'SCF5' and 'SCF6'.
  if (cone == 1) s_vPairKHz("SCHL", 140, "SCHU", 200);
  else if (cone == 2) s_vPairKHz("SCHL", 180, "SCHU", 240);
  else s_vPairKHz("SCHL", 150, "SCHU", 220);
}

// Action behind the "Local CHIRP Configuration Reset" entry. It writes defaults for all bands,
// whether or not the menus currently offer them. The id comes from 'SSTS', and with no valid value
// it is 0, which takes the general default in each choice below.
void S_TRANSDUCER_vChirpConfigReset(void)
{
  const U32 id = S_TRANSDUCER_u32FetchValid(FCC("SSTS"), 0);
  static const U8 high50[] = {4, 5, 8, 18}, wide[] = {27, 28, 29, 30, 31, 33, 34, 35, 36, 37},
                  iceDI[] = {30, 31, 35, 36}, si31[] = {31, 36};
  s_vPairKHz("SCLL", 40, "SCLU", 60);
  s_vPairKHz("SCML", 75, "SCMU", 95);
  if (id == 15) s_vPairKHz("SCHL", 185, "SCHU", 225);
  else if (S_TRANSDUCER_bIdIn(high50, id)) s_vPairKHz("SCHL", 180, "SCHU", 220);
  else s_vPairKHz("SCHL", 175, "SCHU", 225);
  if (id <= 18) s_vPairKHz("SCTL", 440, "SCTU", 490);
  else s_vPairKHz("SCTL", 410, "SCTU", 500);
  // Has to follow the three-way choice above, which has already written 'SCHL' and 'SCHU' for
  // these ids; in the opposite order the general 175 to 225 would replace the special band.
  if (S_TRANSDUCER_bIdIn(wide, id)) s_vResetWideBand(id);
  s_vPairKHz("SC2L", 210, "SC2U", 300);
  // From here on the imaging bands are reset, with narrower or shifted ranges for some ids: 33
  // gets 440 to 500 kHz where the default is 420 to 520.
  if (id == 33) s_vPairKHz("SC4L", 440, "SC4U", 500);
  else s_vPairKHz("SC4L", 420, "SC4U", 520);
  if (S_TRANSDUCER_bIdIn(iceDI, id)) s_vPairKHz("SC8L", 800, "SC8U", 860);
  else s_vPairKHz("SC8L", 790, "SC8U", 850);
  // The 1200 kHz band goes through the MHz writer. Id 37 has its own branch here although it
  // shares the 800 kHz default above.
  if (S_TRANSDUCER_bIdIn(iceDI, id)) s_vPairMHz("SC1L", 1.1f, "SC1U", 1.2f);
  else if (id == 33) s_vPairMHz("SC1L", 1.075f, "SC1U", 1.15f);
  else if (id == 37) s_vPairMHz("SC1L", 1.075f, "SC1U", 1.175f);
  else s_vPairMHz("SC1L", 1.15f, "SC1U", 1.275f);
  s_vPairKHz("SCBL", 210, "SCBU", 300);
  if (S_TRANSDUCER_bIdIn(si31, id)) s_vPairKHz("SCEL", 405, "SCEU", 505);
  else if (id == 34) s_vPairKHz("SCEL", 440, "SCEU", 500);
  else if (id == 37) s_vPairKHz("SCEL", 400, "SCEU", 500);
  else s_vPairKHz("SCEL", 420, "SCEU", 520);
  if (S_TRANSDUCER_bIdIn(si31, id)) s_vPairKHz("SCFL", 780, "SCFU", 840);
  else s_vPairKHz("SCFL", 790, "SCFU", 850);
  if (S_TRANSDUCER_bIdIn(si31, id)) s_vPairMHz("SCAL", 1.05f, "SCAU", 1.175f);
  else if (id == 34) s_vPairMHz("SCAL", 1.075f, "SCAU", 1.15f);
  else if (id == 37) s_vPairMHz("SCAL", 1.025f, "SCAU", 1.125f);
  else s_vPairMHz("SCAL", 1.15f, "SCAU", 1.275f);
  // The reset also turns all three CHIRP modes on, without asking whether the transducer is
  // capable of them.
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCFE"), TRUE, P_NORMAL, D_UNKNOWN, s_txt2DMode, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCIE"), TRUE, P_NORMAL, D_UNKNOWN, s_txtDIMode, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCJE"), TRUE, P_NORMAL, D_UNKNOWN, s_txtSIMode, DB_NEVER_STALE);
  // Signalled last, after all the values have been written.
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
