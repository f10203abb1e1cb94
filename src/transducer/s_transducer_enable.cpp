// Sonar source enabling: the event tables of the sonar menus and views by transducer and
// sonar source, and the operations that walk them.
#include "s_transducer_enable.h"

#include "g_art.h"
#include "h_database.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "s_transducer_menus.h"
#include "s_transducer_nbr.h"
#include "s_transducer_texts.h"
#include "s_transducer_views.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_ping.h"
#include "u_wstring.h"
#include "s_transducer_util.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

// One bit per sonar source, with the bit position equal to the slot number below: slot 2 is SSI, 1
// << 2 = 4. Masks combine by OR, so S2D | SDI is 3. SALL on a row with a fixed transducer id means
// that all four sources must be present; on an ANY row it has no effect, as those rows are enabled
// without looking at the mask.
enum : U32 { S2D = 1, SDI = 2, SSI = 4, S360 = 8, SALL = 0xFFFFFFFFu };
// Wildcard for the id column of a table row. It is matched only on the row's side, so a walk for
// one transducer also reaches the ANY rows, when switching off as well as on.
enum : U8 { ANY = TRANSDUCER_ANY };
// The slots index the current transducer of each source. MAX_TRANSDUCER_CHOICES bounds both arrays
// of the selection list.
enum { SLOT_2D = 0, SLOT_DI = 1, SLOT_SI = 2, SLOT_360 = 3, MAX_TRANSDUCER_CHOICES = 40 };

// ---- the event tables

static const SONAR_SOURCE_EVENT SonarCompositeEventBase[] = {
    {5, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar}, {25, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar},
    {9, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar}, {10, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar},
    {26, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar}, {31, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar},
    {36, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar}, {37, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar},
    {34, S2D | SDI | SSI, vViewDownScanvuePlusSIPlusSonar},
    {16, SALL, vViewDownScanvuePlusSIPlusSonar}, {38, SALL, vViewDownScanvuePlusSIPlusSonar},
    {ANY, SALL, vMenuSensitivity}, {ANY, SALL, vMenuChartSpeed},
    {5, S2D | SDI, vViewDownScanvuePlus2D}, {25, S2D | SDI, vViewDownScanvuePlus2D},
    {9, S2D | SDI, vViewDownScanvuePlus2D}, {10, S2D | SDI, vViewDownScanvuePlus2D},
    {26, S2D | SDI, vViewDownScanvuePlus2D}, {31, S2D | SDI, vViewDownScanvuePlus2D},
    {36, S2D | SDI, vViewDownScanvuePlus2D}, {37, S2D | SDI, vViewDownScanvuePlus2D},
    {15, S2D | SDI, vViewDownScanvuePlus2D}, {17, S2D | SDI, vViewDownScanvuePlus2D},
    {18, S2D | SDI, vViewDownScanvuePlus2D}, {28, S2D | SDI, vViewDownScanvuePlus2D},
    {30, S2D | SDI, vViewDownScanvuePlus2D}, {35, S2D | SDI, vViewDownScanvuePlus2D},
    {33, S2D | SDI, vViewDownScanvuePlus2D}, {34, S2D | SDI, vViewDownScanvuePlus2D},
    {38, S2D | SDI, vViewDownScanvuePlus2D},
    {ANY, SALL, vMenuDepthLines}, {ANY, SALL, vMenuWaterType}, {ANY, SALL, vMenuChirpConfig},
    {ANY, SALL, vMenuSuperUserExtras}, {ANY, SALL, vMenuTemperatureOverlay}, {ANY, SALL, vMenuDebugDepthLine},
    {ANY, SALL, vMenuFrequencyLabel},
    {5, S2D | SSI, vViewSideScan2DCombo}, {25, S2D | SSI, vViewSideScan2DCombo}, {9, S2D | SSI, vViewSideScan2DCombo},
    {10, S2D | SSI, vViewSideScan2DCombo}, {26, S2D | SSI, vViewSideScan2DCombo}, {31, S2D | SSI, vViewSideScan2DCombo},
    {36, S2D | SSI, vViewSideScan2DCombo}, {37, S2D | SSI, vViewSideScan2DCombo}, {34, S2D | SSI, vViewSideScan2DCombo},
    {16, S2D | SSI, vViewSideScan2DCombo}, {38, S2D | SSI, vViewSideScan2DCombo},
    {15, S2D | SDI, vDigitalDepthSelectMenu}, {15, S2D | SDI, vDIPingsMenu},
    {ANY, SALL, vMenuChirpSelect}, {ANY, SALL, vMenuImagingChirpSelect},
    {5, SDI | SSI, vViewDownScanvuePlusSI}, {25, SDI | SSI, vViewDownScanvuePlusSI}, {9, SDI | SSI, vViewDownScanvuePlusSI},
    {10, SDI | SSI, vViewDownScanvuePlusSI}, {26, SDI | SSI, vViewDownScanvuePlusSI},
    {31, SDI | SSI, vViewDownScanvuePlusSI}, {36, SDI | SSI, vViewDownScanvuePlusSI},
    {37, SDI | SSI, vViewDownScanvuePlusSI}, {34, SDI | SSI, vViewDownScanvuePlusSI},
    {16, SDI | SSI | S360, vViewDownScanvuePlusSI}, {38, SDI | SSI | S360, vViewDownScanvuePlusSI},
};

// Combined views that include the 360 source, walked apart from the table above. There is no ANY
// row here, so a transducer without a row gets nothing. Example: unit 38 with 2D and 360 present
// (mask 9) gets only the 2D combination; with DI as well (mask 11) all three of its rows fit.
static const SONAR_SOURCE_EVENT SonarComposite360EventBase[] = {
    {16, S2D | S360, vViewPPIDisplay2DCombo},
    {38, S2D | S360, vViewPPIDisplay2DCombo},
    {38, SDI | S360, vViewPPIDisplayDICombo},
    {38, S2D | SDI | S360, vViewPPIDisplay2DPlusDICombo},
};

// Views and menus of the 2D source. The ANY rows come on for whichever transducer is set, the
// others add what that id supports. Rows run from top to bottom and some pairs occur twice, such
// as 17 with vMenu83kHzSensitivity, so a function listed here has to accept a repeated call with
// the same flag.
static const TRANSDUCER_EVENT TransducerDataBaseDownLooking[] = {
    {ANY, vView2D}, {ANY, vView2DZoom}, {ANY, vViewZorbDigits}, {ANY, vViewCircularFlasher}, {ANY, vMenuFishAlarm},
    {ANY, vMenuDepthAlarm}, {ANY, vMenuFishSensitivity}, {ANY, vMenuFishId}, {ANY, vMenuBottomView},
    {ANY, vMenuSurfaceClutter}, {ANY, vViewOverlayCombo}, {ANY, vMenuRTSWindow}, {ANY, vMenuDepthOffset},
    {ANY, vMenu200kHzFrequency}, {ANY, vMenuLFFrequency}, {ANY, vMenuZoomWidthWindow}, {ANY, vMenu2DSonarColors},
    {ANY, vMenuColorIntensityBar}, {ANY, vMenuFloorholdZoom},
    {7, vMenuLowerRange1000ft}, {7, vMenuNoiseFilter},
    {1, vViewDualBeamScreen}, {1, vMenuBeam83kHzSelect}, {1, vMenu83kHzSensitivity}, {1, vSetLFBeam83kHz},
    {1, vMenuLowerRange1875ft}, {1, vMenuUpperRange1875ft}, {1, vMenuNoiseFilter},
    {29, vMenuDisplaySpectrumSelect}, {29, vMenuLowerRange1000ft}, {29, vMenuUpperRange1000ft}, {29, vMenuNoiseFilter},
    {27, vMenuConeAngleSelect}, {27, vMenuInterferenceRejection}, {27, vMenuSonarFlasherZoom},
    {27, vMenuSonarSimplified},
    {1, vMenuSonarFlasherZoom}, {1, vMenuSonarSimplified},
    {27, vMenuLowerRange400ft}, {27, vMenuUpperRange400ft}, {27, vMenuNoiseFilter},
    {24, vViewDualBeamScreen}, {24, vMenuBeam83kHzSelect}, {24, vMenu83kHzSensitivity}, {24, vSetLFBeam83kHz},
    {24, vMenuLowerRange1875ft}, {24, vMenuUpperRange1875ft}, {24, vMenuNoiseFilter},
    {20, vSetLFBeam83kHz}, {20, vMenuLowerRange1875ft}, {20, vMenuUpperRange1875ft}, {20, vMenuNoiseFilter},
    {21, vSetLFBeam83kHz}, {21, vMenuLowerRange1875ft}, {21, vMenuUpperRange1875ft}, {21, vMenuNoiseFilter},
    {11, vViewDualBeamScreen}, {11, vMenuBeam83kHzSelect}, {11, vMenu83kHzSensitivity}, {11, vSetLFBeam83kHz},
    {11, vMenuLowerRange240ft}, {11, vMenuUpperRange240ft},
    {4, vMenuLowerRange3500ft}, {4, vMenuUpperRange3500ft}, {4, vMenuNoiseFilter}, {4, vViewDualBeamScreen},
    {4, vMenuBeam50kHzSelect}, {4, vMenu50kHzSensitivity}, {4, vSetLFBeam50kHz},
    {19, vMenuLowerRange3500ft}, {19, vMenuUpperRange3500ft}, {19, vMenuNoiseFilter}, {19, vSetLFBeam50kHz},
    {22, vMenuLowerRange3500ft}, {22, vMenuUpperRange3500ft}, {22, vMenuNoiseFilter}, {22, vViewDualBeamScreen},
    {22, vMenuBeam50kHzSelect}, {22, vMenu50kHzSensitivity}, {22, vSetLFBeam50kHz},
    {8, vViewDualBeamScreen}, {8, vMenuBeam50kHzSelect}, {8, vMenu50kHzSensitivity}, {8, vSetLFBeam50kHz},
    {8, vMenuLowerRange3500ft}, {8, vMenuUpperRange3500ft}, {8, vMenuNoiseFilter},
    {2, vViewDualBeamScreen}, {2, vMenuBeam83kHzSelect}, {2, vMenu83kHzSensitivity}, {2, vSetLFBeam83kHz},
    {2, vMenuLowerRange1875ft}, {2, vMenuUpperRange1875ft}, {2, vMenuNoiseFilter},
    {3, vMenuNoiseFilter},
    {5, vViewDualBeamScreen}, {5, vMenuBeam50kHzSelect}, {5, vMenu50kHzSensitivity}, {5, vMenuLowerRange3500ft},
    {5, vMenuUpperRange3500ft}, {5, vMenuNoiseFilter}, {5, vSetLFBeam50kHz},
    {25, vViewDualBeamScreen}, {25, vMenuBeam50kHzSelect}, {25, vMenu50kHzSensitivity}, {25, vMenuLowerRange3500ft},
    {25, vMenuUpperRange3500ft}, {25, vMenuNoiseFilter}, {25, vSetLFBeam50kHz},
    {9, vViewDualBeamScreen}, {9, vMenuBeam83kHzSelect}, {9, vMenu83kHzSensitivity}, {9, vSetLFBeam83kHz},
    {9, vMenuLowerRange1875ft}, {9, vMenuUpperRange1875ft}, {9, vMenuNoiseFilter},
    {10, vViewDualBeamScreen}, {10, vMenuBeam83kHzSelect}, {10, vMenu83kHzSensitivity}, {10, vSetLFBeam83kHz},
    {10, vMenuLowerRange1875ft}, {10, vMenuUpperRange1875ft},
    {26, vMenuNoiseFilter}, {26, vViewDualBeamScreen}, {26, vMenuBeam83kHzSelect}, {26, vMenu83kHzSensitivity},
    {26, vSetLFBeam83kHz}, {26, vMenuLowerRange1875ft},
    {31, vMenuNoiseFilter}, {31, vMenuImagingAutoPingOff}, {31, vMenuLowerRange1000ft},
    {36, vMenuNoiseFilter}, {36, vMenuImagingAutoPingOff}, {36, vMenuLowerRange1000ft},
    {37, vMenuNoiseFilter}, {37, vMenuImagingAutoPingOff}, {37, vMenuLowerRange1000ft},
    {34, vMenuNoiseFilter}, {34, vMenuLowerRange1000ft},
    {10, vMenuNoiseFilter},
    {26, vMenuUpperRange1875ft}, {26, vMenuNoiseFilter},
    {31, vMenuDisplaySpectrumSelect}, {31, vMenuUpperRange1000ft}, {31, vMenuNoiseFilter}, {31, vMenuImagingAutoPingOff},
    {36, vMenuDisplaySpectrumSelect}, {36, vMenuUpperRange1000ft}, {36, vMenuNoiseFilter}, {36, vMenuImagingAutoPingOff},
    {37, vMenuDisplaySpectrumSelect}, {37, vMenuUpperRange1000ft}, {37, vMenuNoiseFilter}, {37, vMenuImagingAutoPingOff},
    {34, vMenuDisplaySpectrumSelect}, {34, vMenuUpperRange1000ft}, {34, vMenuNoiseFilter},
    {15, vViewDualBeamScreen}, {15, vMenuBeam200kHzSelect}, {15, vMenuLowerRange1875ft}, {15, vMenuUpperRange1875ft},
    {15, vMenuNoiseFilter},
    {17, vViewDualBeamScreen}, {17, vMenuBeam200kHzSelect}, {17, vMenuBeam83kHzSelect}, {17, vMenu83kHzSensitivity},
    {17, vSetLFBeam83kHz}, {17, vMenuLowerRange1875ft}, {17, vMenuUpperRange1875ft}, {17, vMenuNoiseFilter},
    {17, vMenu83kHzSensitivity},
    {28, vMenuDisplaySpectrumSelect}, {28, vMenuLowerRange1000ft}, {28, vMenuUpperRange1000ft}, {28, vMenuNoiseFilter},
    {35, vMenuDisplaySpectrumSelect}, {35, vMenuLowerRange1000ft}, {35, vMenuUpperRange1000ft}, {35, vMenuNoiseFilter},
    {30, vMenuDisplaySpectrumSelect}, {30, vMenuLowerRange1000ft}, {30, vMenuUpperRange1000ft}, {30, vMenuNoiseFilter},
    {33, vMenuDisplaySpectrumSelect}, {33, vMenuLowerRange1000ft}, {33, vMenuUpperRange1000ft}, {33, vMenuNoiseFilter},
    {18, vViewDualBeamScreen}, {18, vMenuBeam200kHzSelect}, {18, vMenuBeam50kHzSelect}, {18, vMenu50kHzSensitivity},
    {18, vSetLFBeam50kHz}, {18, vMenuLowerRange1875ft}, {18, vMenuUpperRange1875ft}, {18, vMenuNoiseFilter},
};

// Views and menus of the DI source. All rows name a transducer, so an id that is missing here can
// be set in the slot without any view or menu coming on.
static const TRANSDUCER_EVENT TransducerDataBaseImagingDI[] = {
    {5, vViewDownScanvue}, {25, vViewDownScanvue}, {9, vViewDownScanvue}, {10, vViewDownScanvue},
    {26, vViewDownScanvue}, {31, vViewDownScanvue}, {36, vViewDownScanvue}, {37, vViewDownScanvue},
    {15, vViewDownScanvue}, {17, vViewDownScanvue}, {18, vViewDownScanvue}, {28, vViewDownScanvue},
    {35, vViewDownScanvue}, {30, vViewDownScanvue}, {33, vViewDownScanvue}, {34, vViewDownScanvue},
    {16, vViewDownScanvue}, {38, vViewDownScanvue},
    {5, vChartPlusDIView}, {25, vChartPlusDIView}, {9, vChartPlusDIView}, {10, vChartPlusDIView},
    {15, vChartPlusDIView}, {17, vChartPlusDIView}, {18, vChartPlusDIView}, {28, vChartPlusDIView},
    {30, vChartPlusDIView}, {35, vChartPlusDIView}, {33, vChartPlusDIView}, {34, vChartPlusDIView},
    {16, vChartPlusDIView}, {38, vChartPlusDIView},
    {2, vMenu455kHzSensitivity},
    {5, vMenuDownScanvueBeamWidth}, {25, vMenuDownScanvueBeamWidth}, {9, vMenuDownScanvueBeamWidth},
    {10, vMenuDownScanvueBeamWidth}, {26, vMenuDownScanvueBeamWidth}, {31, vMenuDownScanvueBeamWidth},
    {36, vMenuDownScanvueBeamWidth}, {37, vMenuDownScanvueBeamWidth}, {15, vMenuDownScanvueBeamWidth},
    {17, vMenuDownScanvueBeamWidth}, {28, vMenuDownScanvueBeamWidth}, {30, vMenuDownScanvueBeamWidth},
    {35, vMenuDownScanvueBeamWidth}, {33, vMenuDownScanvueBeamWidth}, {34, vMenuDownScanvueBeamWidth},
    {15, vMenuDISettings}, {15, vMenuSideScanGrayscaleAdjustAllSideViews}, {15, vMenu455kHzSensitivity},
    {17, vMenuDISettings}, {17, vMenuSideScanGrayscaleAdjustAllSideViews},
    {18, vMenuDISettings}, {18, vMenuSideScanGrayscaleAdjustAllSideViews},
    {28, vMenuDISettings}, {28, vMenuSideScanGrayscaleAdjustAllSideViews},
    {30, vMenuDISettings}, {30, vMenuSideScanGrayscaleAdjustAllSideViews}, {30, vMenuMaxDI},
    {35, vMenuDISettings}, {35, vMenuSideScanGrayscaleAdjustAllSideViews}, {35, vMenuMaxDI},
    {33, vMenuDISettings}, {33, vMenuSideScanGrayscaleAdjustAllSideViews},
    {26, vMenuDISettings}, {26, vMenuSideScanGrayscaleAdjustAllSideViews},
    {31, vMenuDISettings}, {31, vMenuSideScanGrayscaleAdjustAllSideViews},
    {36, vMenuDISettings}, {36, vMenuSideScanGrayscaleAdjustAllSideViews},
    {37, vMenuDISettings}, {37, vMenuSideScanGrayscaleAdjustAllSideViews},
};

// The five rows that the side-looking transducers share. The expansion has no trailing comma, so
// the place of use supplies it.
#define SIDE_FIVE(id)                                                                                             \
  {id, vViewVerticalScroll}, {id, vViewVerticalScroll_HorizontalSplit},                                          \
      {id, vMenuSideScanGrayscaleAdjustAllSideViews}, {id, vMenuSideScanRange}, {id, vMenuSideView}
// The same five functions with the two scroll views swapped. The tables are walked in order, so
// for these ids the split view is called before the full one.
#define SIDE_FIVE_SPLIT_FIRST(id)                                                                                 \
  {id, vViewVerticalScroll_HorizontalSplit}, {id, vViewVerticalScroll},                                          \
      {id, vMenuSideScanGrayscaleAdjustAllSideViews}, {id, vMenuSideScanRange}, {id, vMenuSideView}

// Views and menus of the SI source. The rows for 15, 17, 18, 28, 30, 33 and 35 hold DI settings
// menus that are also in the DI table, so a walk of either table switches them. Keep that in mind
// when changing a row in only one of the two.
static const TRANSDUCER_EVENT TransducerDataBaseImagingSI[] = {
    SIDE_FIVE(5), {5, vMenuSideScanSettingsNormal},
    SIDE_FIVE(25), {25, vMenuSideScanSettingsNormal},
    SIDE_FIVE(9), {9, vMenuSideScanSettingsCompact},
    SIDE_FIVE(10), {10, vMenuSideScanSettingsHiDef},
    SIDE_FIVE_SPLIT_FIRST(26), SIDE_FIVE_SPLIT_FIRST(31), SIDE_FIVE_SPLIT_FIRST(36), SIDE_FIVE_SPLIT_FIRST(37),
    SIDE_FIVE(34), {34, vMenuSideScanSettingsZorb500kHz},
    {16, vViewVerticalScroll}, {38, vViewVerticalScroll},
    {16, vViewVerticalScroll_HorizontalSplit}, {38, vViewVerticalScroll_HorizontalSplit},
    {16, vMenuSideScanGrayscaleAdjustAllSideViews}, {38, vMenuSideScanGrayscaleAdjustAllSideViews},
    {16, vMenuSideScanRange}, {38, vMenuSideScanRange},
    {38, vMenuSideView},
    {26, vMenuSideScanSettingsZorb}, {26, vMenuMaxDI},
    {31, vMenuSideScanSettingsZorbXR}, {31, vMenuMaxDI},
    {36, vMenuSideScanSettingsIntZorbXR}, {36, vMenuMaxDI},
    {37, vMenuSideScanSettingsHWZorb},
    {16, vMenuSideScanSettingsCompact},
    {15, vMenuDISettings}, {15, vMenuSideScanGrayscaleAdjustAllSideViews}, {15, vMenu455kHzSensitivity},
    {17, vMenuDISettings}, {17, vMenuSideScanGrayscaleAdjustAllSideViews},
    {18, vMenuDISettings}, {18, vMenuSideScanGrayscaleAdjustAllSideViews},
    {28, vMenuDISettings}, {28, vMenuSideScanGrayscaleAdjustAllSideViews},
    {30, vMenuDISettings}, {30, vMenuSideScanGrayscaleAdjustAllSideViews}, {30, vMenuMaxDI},
    {35, vMenuDISettings}, {35, vMenuSideScanGrayscaleAdjustAllSideViews}, {35, vMenuMaxDI},
    {33, vMenuDISettings}, {33, vMenuSideScanGrayscaleAdjustAllSideViews},
};

// Rows of the 360 source on its own. Unit 16 gets just the display, unit 38 its menus too.
// vMenuWaterType and vMenuFrequencyLabel are also ANY rows of the combined table, so they can be
// switched from both places.
static const TRANSDUCER_EVENT TransducerDataBase360Scanvue[] = {
    {16, vViewPPIDisplay}, {38, vViewPPIDisplay}, {38, vMenuNoiseFilter},
    {38, vMenuWaterType}, {38, vMenuFrequencyLabel}, {38, vMenuMaxDI},
};

// Takes the array by reference so that N is deduced at compile time; a plain pointer does not
// compile here.
template <typename ROW, size_t N>
static constexpr size_t s_rows(const ROW (&)[N])
{
  return N;
}
// These checks pin the table sizes, so a row added or lost by accident stops the build. Change the
// number together with the table. Macro rows count once expanded: the nine SIDE_FIVE and
// SIDE_FIVE_SPLIT_FIRST uses give 45 of the 84 SI rows.
static_assert(s_rows(SonarCompositeEventBase) == 63 && s_rows(SonarComposite360EventBase) == 4);
static_assert(s_rows(TransducerDataBaseDownLooking) == 195 && s_rows(TransducerDataBaseImagingDI) == 73);
static_assert(s_rows(TransducerDataBaseImagingSI) == 84 && s_rows(TransducerDataBase360Scanvue) == 6);

// ---- texts

static const ARRAY_OF_STRING_PTRS& s_txt360ChirpFrequency = S_TRANSDUCER_TEXT_360ChirpFrequency;
static const ARRAY_OF_STRING_PTRS s_txt455Chirp = TEXT27("455 kHz CHIRP");
static const ARRAY_OF_STRING_PTRS s_txtZorbChirp = TEXT27("ZORB CHIRP");
static const ARRAY_OF_STRING_PTRS s_txtConnectedTransducer = TEXT27("Connected Transducer");
static const ARRAY_OF_STRING_PTRS s_txtMss2Alone = TEXT27("360 ZORB Imaging");
static const ARRAY_OF_STRING_PTRS s_txtMss2Wide = TEXT27("360 ZORB Imaging + Wide Band CHIRP");
static const ARRAY_OF_STRING_PTRS s_txtMss2WideDown = TEXT27("360 ZORB Imaging + Wide Band ZORB Down Imaging");
static const ARRAY_OF_STRING_PTRS s_txtMss2Trolling = TEXT27("360 ZORB Imaging + Trolling Motor ZORB Down Imaging");
static const ARRAY_OF_STRING_PTRS s_txtMss2Other = TEXT27("360 ZORB Imaging + Connected Transducer");
static const ARRAY_OF_STRING_PTRS& s_txtDigitalDepthSource = S_TRANSDUCER_TEXT_DigitalDepthSource;
static const ARRAY_OF_STRING_PTRS s_txtAuto = TEXT27("Auto");
static const ARRAY_OF_STRING_PTRS s_txt2DElement = TEXT27("2D Element");
static const ARRAY_OF_STRING_PTRS s_txtDIPings = TEXT27("DI Pings");
static const ARRAY_OF_STRING_PTRS s_txt2DPlusDI = TEXT27("2D+DI");
static const ARRAY_OF_STRING_PTRS s_txtDI = TEXT27("DI");
static const ARRAY_OF_STRING_PTRS s_txt360Pinging = TEXT27("360 Pinging");
static const ARRAY_OF_STRING_PTRS s_txtOff = TEXT27("Off");
static const ARRAY_OF_STRING_PTRS s_txtOn = TEXT27("On");

// Texts and values of a selector are parallel arrays: entry i of one belongs to entry i of the
// other, so they must be reordered together.
static const DB_TEXT_TABLE s_ap360ChirpChoices[] = {s_txt455Chirp, s_txtZorbChirp};
static const U32 s_au360ChirpValues[] = {FCC("SSF4"), FCC("SSF1")};
static const DB_TEXT_TABLE s_apDigitalDepthChoices[] = {s_txtAuto, s_txt2DElement};
// "2D+DI" has to stay first: S_TRANSDUCER_vCrossCheckDIPingsSource offers it alone by passing a
// count of 1.
static const DB_TEXT_TABLE s_apDIPingsChoices[] = {s_txt2DPlusDI, s_txtDI};
static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
// Shared by the depth source, DI pings and 360 pinging selectors, whose stored value is thus
// simply the index of the text.
static const U32 s_au01[] = {0, 1};
// The entry for another connected transducer has to stay last, because vTransducerSelectMenu
// leaves it out by registering only the first four.
static const DB_TEXT_TABLE s_apSweepSets[] = {s_txtMss2Alone, s_txtMss2Wide, s_txtMss2WideDown, s_txtMss2Trolling,
                                              s_txtMss2Other};
static const U32 s_auSweepSets[] = {1, 2, 3, 4, 5};

// ---- state

static BOOLEAN s_bSonarTabOn = FALSE;
// While set, it receives the function and flag of each call made through s_vCall, in place of the
// function itself. Calls made directly, such as vTransducerSelectMenu, do not pass through it.
static void (*s_pfnRegistrarHook)(PVFUNC, BOOLEAN) = nullptr;
// The transducer selection list, kept here because the menu task reads it after the call.
static U32 TransducerValues[MAX_TRANSDUCER_CHOICES];
// Entry i is the text for TransducerValues[i]; u8TransducersInList tells how many entries of both
// are in use.
static DB_TEXT_TABLE TransducerList[MAX_TRANSDUCER_CHOICES];
static U8 u8TransducersInList = 0;
// The system state the "Connected Transducer" choices were built in: simulation offers one more.
static U32 s_u32ChoicesState = 0;
// Candidates for the standard selection list, in menu order.
static const U8 s_au8SelectableTransducers[] = {29, 4, 19, 20, 21, 22, 24};

// ---- helpers

static void s_vCall(PVFUNC pvf, BOOLEAN bEnable)
{
  // With a hook set the view or menu function is not run at all, so a table walk can be observed
  // without changing the menus.
  if (s_pfnRegistrarHook)
    s_pfnRegistrarHook(pvf, bEnable);
  else
    pvf(bEnable);
}

// The wildcard counts only in the row. Passing the old transducer's id therefore selects its own
// rows plus all ANY rows of the table.
static bool s_bMatches(U8 u8RowId, U32 u32Id) { return u8RowId == ANY || u8RowId == u32Id; }

// Every source bit 0..3 the row asks for is in the mask.
static bool s_bSourcesPresent(U32 u32RowSources, U32 u32Mask) { return (u32RowSources & 0xF & ~u32Mask) == 0; }

// Switches off all rows whatever their transducer, so nothing is left over from an earlier one.
// The table is passed as an array reference to keep its length for the range loop.
template <size_t N>
static void s_vDisableAll(const TRANSDUCER_EVENT (&table)[N])
{
  for (const TRANSDUCER_EVENT& row : table) s_vCall(row.pvfEnableDisable, FALSE);
}

// Overload for the tables that carry a source mask; the mask plays no part in switching off.
template <size_t N>
static void s_vDisableAll(const SONAR_SOURCE_EVENT (&table)[N])
{
  for (const SONAR_SOURCE_EVENT& row : table) s_vCall(row.pvfEnableDisable, FALSE);
}

// Works for both row types, since it reads only the id and the function. The source mask is not
// checked, so a combined view that depends on its sources has to be enabled through the composite
// operations instead.
template <typename ROW, size_t N>
static void s_vApplyMatching(const ROW (&table)[N], U32 u32Id, BOOLEAN bEnable)
{
  for (const ROW& row : table)
    if (s_bMatches(row.u8TransducerId, u32Id)) s_vCall(row.pvfEnableDisable, bEnable);
}

// An unreadable or invalid ice-fishing mode counts as open water here.
static bool s_bIceMode(void) { return S_TRANSDUCER_bValidOn(FCC("SICE")); }
// The system state is read anew at each call, so a decision that tests it more than once should
// keep a copy, as vTransducerSelectMenu does.
static U32 s_u32State(void) { return S_TRANSDUCER_u32Fetch(FCC("CCST")); }

// Brings all views and menus named in the six tables to off. A function listed in several tables
// is called with FALSE once for each of its rows.
static void s_vDisableEveryTable(void)
{
  s_vDisableAll(SonarCompositeEventBase);
  s_vDisableAll(TransducerDataBase360Scanvue);
  s_vDisableAll(SonarComposite360EventBase);
  s_vDisableAll(TransducerDataBaseDownLooking);
  s_vDisableAll(TransducerDataBaseImagingDI);
  s_vDisableAll(TransducerDataBaseImagingSI);
}

// Walks all view and split pairs of the 2D, side and down-looking views, as the menu is registered
// per window and not once for the tab.
static void s_vRegisterSwiftelMenus(void)
{
  for (const VIEW_AND_SPLIT& v : All2DViews) U_MENU_bRegisterSwiftelMenu(v.eView, v.eSplit);
  for (const VIEW_AND_SPLIT& v : AllSideViews) U_MENU_bRegisterSwiftelMenu(v.eView, v.eSplit);
  for (const VIEW_AND_SPLIT& v : AllDownScanvueViews) U_MENU_bRegisterSwiftelMenu(v.eView, v.eSplit);
}

// Rebuilds the 360 frequency items from 'YST4'. Without a valid 360 transducer it returns before
// the removal, so an item registered earlier stays as it is.
static void s_v360ChirpFrequencyMenu(void)
{
  U32 u32Sweep = 0;
  if (!S_TRANSDUCER_bFetchValidU32(FCC("YST4"), &u32Sweep)) return;
  // Removed first in all cases: the selector must not remain for another 360 unit or in playback,
  // and registering again should start from a clear place.
  U_MENU_bUnregisterMainMenuItem(s_txt360ChirpFrequency, S_TRANSDUCER_TEXT_Sonar);
  // In playback the work ends with the removal, so neither the selector nor the CHIRP frequency
  // menu is built.
  if (s_u32State() == STATE_PLAYBACK) return;
  // Only this unit gets the choice between the two bands; the CHIRP menu update below runs for any
  // valid 360 transducer.
  if (u32Sweep == TRANSDUCER_MSS_3200)
    U_MENU_bRegisterMainSelectorMenu(s_txt360ChirpFrequency, S_TRANSDUCER_TEXT_Sonar, MENU_SI_IMAGING_FREQUENCY_SELECT,
                                     FCC("YMIF"), 2, s_ap360ChirpChoices, s_au360ChirpValues, M_BASIC);
  log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(%d)\n", __LINE__, __func__, (int)u32Sweep);
  S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(u32Sweep);
}

// Creates the tab and what belongs directly to it. The tab is registered first because the
// selectors added after it name it as their parent. The table rows are not touched here.
static void s_vOpenSonarTab(void)
{
  U_MENU_bRegisterTab(S_TRANSDUCER_TEXT_Sonar, SONAR_TAB_PRIORITY, &SonarTab_icon, M_BASIC);
  s_bSonarTabOn = TRUE;
  vTransducerSelectMenu(TRUE);
  s_vRegisterSwiftelMenus();
  // The DI and SI frequency menus are built only for a slot item that reads as valid. id is
  // reused, and each use is guarded by its own fetch.
  U32 id = 0;
  if (S_TRANSDUCER_bFetchValidU32(FCC("YST2"), &id)) vMenuDIFrequency(id);
  if (S_TRANSDUCER_bFetchValidU32(FCC("YST3"), &id)) vMenuSIFrequency(id);
  s_v360ChirpFrequencyMenu();
}

// ---- public

void S_TRANSDUCER_vSetRegistrarHookForTest(void (*pfnHook)(PVFUNC, BOOLEAN)) { s_pfnRegistrarHook = pfnHook; }

// Opens or closes the sonar tab and then switches all table rows off in both cases. After a call
// with TRUE the views and menus stay off until the 2D, imaging, 360 and composite operations have
// been called for the present sources.
void S_TRANSDUCER_vEnable(BOOLEAN bTransducerConnected)
{
  if (bTransducerConnected) {
    // The 360 slot is not counted. With only a 360 transducer set this is still true, and the tab
    // contents are registered again on each connected call.
    const bool noSlots = S_TRANSDUCER_u8CurrentTransducer(SLOT_2D) == 0 &&
                         S_TRANSDUCER_u8CurrentTransducer(SLOT_DI) == 0 &&
                         S_TRANSDUCER_u8CurrentTransducer(SLOT_SI) == 0;
    // Beyond the first connection, the tab is rebuilt as long as no 2D, DI or SI transducer is
    // set. Otherwise just the selection list is refreshed, and only if the system state has
    // changed since it was built.
    if (noSlots || !s_bSonarTabOn) s_vOpenSonarTab();
    // A transducer found during start-up built the choices before simulation was chosen.
    else if (s_u32State() != s_u32ChoicesState) vTransducerSelectMenu(TRUE);
  } else {
    vTransducerSelectMenu(FALSE);
    U_MENU_bUnregisterTab(S_TRANSDUCER_TEXT_Sonar);
    // Cleared so that the next connection opens the tab again even if a slot has been set by then.
    s_bSonarTabOn = FALSE;
    // All slots are emptied, so the next enable call sees the new transducer as a change from
    // none.
    for (U32 slot = 0; slot < NUM_SONAR_SOURCES; slot++) S_TRANSDUCER_vSetCurrentTransducer(slot, TRANSDUCER_NONE);
  }
  // The slots keep their ids on the connected path while their rows go off here. That is why the
  // enable operations switch rows on even when the transducer is unchanged.
  s_vDisableEveryTable();
}

// Moves the 2D source to another transducer: the old rows go off, the new ones come on, and then
// the slot is updated. TRANSDUCER_NONE removes the source.
void S_TRANSDUCER_v2DEnable(U32 u32Transducer)
{
  // Read before the slot is overwritten at the end, as this is the only record of which rows were
  // on.
  const U32 old = S_TRANSDUCER_u8CurrentTransducer(SLOT_2D);
  if (u32Transducer != old) {
    if (u32Transducer == TRANSDUCER_NONE) s_vDisableAll(TransducerDataBaseDownLooking);
    // Off must come before on. Many functions serve several transducers: going from 1 to 24,
    // vMenuNoiseFilter is switched off for 1 and on again for 24. In the reverse order it would
    // end up off. The ANY rows go off here too and come back with the new transducer.
    s_vApplyMatching(TransducerDataBaseDownLooking, old, FALSE);
  }
  if (u32Transducer != TRANSDUCER_NONE) {
    s_vApplyMatching(TransducerDataBaseDownLooking, u32Transducer, TRUE);
    // These two are rows of the combined table, not of the down-looking one, so the walk above
    // does not reach them and they are enabled by hand.
    s_vCall(vMenuSensitivity, TRUE);
    s_vCall(vMenuChartSpeed, TRUE);
  }
  S_TRANSDUCER_vSetCurrentTransducer(SLOT_2D, u32Transducer);
  // Runs for TRANSDUCER_NONE as well, and only after the slot holds the new transducer.
  S_TRANSDUCER_vUpdateBeamSelect(u32Transducer);
}

// Common part of the DI and SI sources; the caller has to pass the table and slot that belong
// together. It follows the same order as S_TRANSDUCER_v2DEnable, but also takes back the combined
// views of the old transducer.
template <size_t N>
static void s_vImagingSource(const TRANSDUCER_EVENT (&table)[N], U32 u32Slot, U32 u32Transducer)
{
  // With the first-generation 360 unit's server gone, its own imaging rows are taken back at
  // once and only the any-transducer rows stay.
  const bool sweepGone = U_PING_eGetNetworkClientState(SLOT_360) == NETWORK_CLIENT_STATE_DISCONNECTED;
  const U32 old = S_TRANSDUCER_u8CurrentTransducer(u32Slot);
  if (u32Transducer != old) {
    if (u32Transducer == TRANSDUCER_NONE) s_vDisableAll(table);
    s_vApplyMatching(table, old, FALSE);
    // This walk also switches off the ANY rows of the combined table, such as sensitivity, chart
    // speed and the CHIRP menus. Nothing below turns them on again: that takes
    // S_TRANSDUCER_vCompositeEnable or S_TRANSDUCER_vImagingEnable with SONAR_SOURCE_2D.
    s_vApplyMatching(SonarCompositeEventBase, old, FALSE);
  }
  if (u32Transducer != TRANSDUCER_NONE) {
    for (const TRANSDUCER_EVENT& row : table) {
      if (!s_bMatches(row.u8TransducerId, u32Transducer)) continue;
      s_vCall(row.pvfEnableDisable, TRUE);
      // The row has just been switched on, so its function sees TRUE and then FALSE and ends up
      // off. The test on the row's own id is what exempts the ANY rows.
      if (sweepGone && u32Transducer == TRANSDUCER_MSS_1600 && row.u8TransducerId == TRANSDUCER_MSS_1600)
        s_vCall(row.pvfEnableDisable, FALSE);
    }
  }
  S_TRANSDUCER_vSetCurrentTransducer(u32Slot, u32Transducer);
}

// Chooses table and slot by source. The 360 source is not handled here; it has
// S_TRANSDUCER_v360ScanvueEnable.
void S_TRANSDUCER_vImagingEnable(U32 u32Transducer, U32 u32Source)
{
  switch (u32Source) {
    case SONAR_SOURCE_DI: s_vImagingSource(TransducerDataBaseImagingDI, SLOT_DI, u32Transducer); break;
    case SONAR_SOURCE_SI: s_vImagingSource(TransducerDataBaseImagingSI, SLOT_SI, u32Transducer); break;
    // For 2D the transducer is ignored and no slot is written: only the menus common to all
    // transducers come on. The transducer's own 2D rows are the task of S_TRANSDUCER_v2DEnable.
    case SONAR_SOURCE_2D:
      for (const SONAR_SOURCE_EVENT& row : SonarCompositeEventBase)
        if (row.u8TransducerId == ANY) s_vCall(row.pvfEnableDisable, TRUE);
      break;
    default: break;
  }
}

// Only switches rows on. With TRANSDUCER_NONE the rows and the slot stay as they are and just the
// frequency menu is updated; rows go off and the slot is emptied through
// S_TRANSDUCER_vEnable(FALSE).
void S_TRANSDUCER_v360ScanvueEnable(U32 u32Transducer)
{
  if (u32Transducer != TRANSDUCER_NONE) {
    s_vApplyMatching(TransducerDataBase360Scanvue, u32Transducer, TRUE);
    S_TRANSDUCER_vSetCurrentTransducer(SLOT_360, u32Transducer);
  }
  S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(u32Transducer);
}

// With the first-generation 360 unit serving the side-looking source, the combined rows that
// need a side source it cannot give (locally) or a 360 source that is gone are taken back.
static bool s_bMss1600RowRefused(const SONAR_SOURCE_EVENT& row, U32 u32Side, NETWORK_CLIENT_STATE eSweep)
{
  // Rows marked SALL are exempt, which covers the common menus and the three-way view of units 16
  // and 38. The comparison is with the full word, not with the four source bits.
  if (row.u32SonarSources == SALL || u32Side != TRANSDUCER_MSS_1600) return false;
  // Relies on the order of the enum: all states up to LOCAL are treated alike. Example: S2D | SSI
  // (5) is refused, S2D | SDI (3) is kept.
  if (eSweep <= NETWORK_CLIENT_STATE_LOCAL) return (row.u32SonarSources & SSI) != 0;
  // Only rows that ask for SSI and not for S360 are kept. Example: S2D | SSI (5) stays, while SDI
  // | SSI | S360 (14) and S2D | SDI (3) are refused.
  if (eSweep == NETWORK_CLIENT_STATE_DISCONNECTED)
    return (row.u32SonarSources & S360) != 0 || (row.u32SonarSources & SSI) == 0;
  return false;
}

// Enables the combined views whose sources are all present. Rows that do not fit are passed over,
// not switched off, so when a source goes away the old views must first be taken back by
// S_TRANSDUCER_vEnable or S_TRANSDUCER_vImagingEnable.
void S_TRANSDUCER_vCompositeEnable(U32 u32Transducer, U32 u32SonarSources)
{
  // The side-looking transducer is taken from the settings item and not from the SI slot. It
  // starts at 0 for the case that the read stores nothing.
  U32 u32Side = 0;
  H_DATABASE_bFetchU32(FCC("YST3"), &u32Side, nullptr, nullptr);
  const NETWORK_CLIENT_STATE eSweep = U_PING_eGetNetworkClientState(SLOT_360);
  for (const SONAR_SOURCE_EVENT& row : SonarCompositeEventBase) {
    // Example with 2D and DI present, mask 3: a row asking for S2D | SDI fits, as 3 & ~3 is 0; one
    // asking for S2D | SDI | SSI does not, as 7 & ~3 leaves 4.
    if (row.u8TransducerId == ANY ||
        (row.u8TransducerId == u32Transducer && s_bSourcesPresent(row.u32SonarSources, u32SonarSources)))
      s_vCall(row.pvfEnableDisable, TRUE);
    // Tested for all rows, also those of other transducers and those not enabled above. Since many
    // rows name the same view function, the last call in table order decides whether the view is
    // on, so the order of the rows matters here.
    if (u32Transducer == TRANSDUCER_MSS_1600 && s_bMss1600RowRefused(row, u32Side, eSweep))
      s_vCall(row.pvfEnableDisable, FALSE);
  }
}

// Same fit test as for the other combined views, applied to the 360 combinations. It never
// switches a row off and does not look at the network state.
void S_TRANSDUCER_vComposite360Enable(U32 u32Transducer, U32 u32SonarSources)
{
  for (const SONAR_SOURCE_EVENT& row : SonarComposite360EventBase)
    if (row.u8TransducerId == ANY ||
        (row.u8TransducerId == u32Transducer && s_bSourcesPresent(row.u32SonarSources, u32SonarSources)))
      s_vCall(row.pvfEnableDisable, TRUE);
}

static void s_vAddChoice(U32 u32Value, DB_TEXT_TABLE pName)
{
  // A choice beyond the 40th is dropped without notice, which keeps both arrays within bounds.
  if (u8TransducersInList >= MAX_TRANSDUCER_CHOICES) return;
  TransducerValues[u8TransducersInList] = u32Value;
  TransducerList[u8TransducersInList] = pName;
  u8TransducersInList++;
}

// Registers the list as built so far, so it has to come after the last s_vAddChoice. Both kinds of
// list use the same title and menu id; fcid tells which settings item the selector works on.
static void s_vRegisterTransducerChoices(FOURCHARID fcid)
{
  U_MENU_bRegisterMainSelectorMenu(s_txtConnectedTransducer, S_TRANSDUCER_TEXT_Sonar, MENU_TRANSDUCER_SELECT, fcid,
                                   u8TransducersInList, TransducerList, TransducerValues, M_BASIC);
}

// Fills the list for normal operation: the standard transducer first, then the imaging one in
// simulation, then the selectable ones.
static void s_vStandardTransducerChoices(BOOLEAN bSimulation)
{
  s_vAddChoice(TRANSDUCER_STANDARD, *S_TRANSDUCER_pasGetTransducerName(TRANSDUCER_STANDARD));
  // the simulation files hold imaging records too: the simulation also shows them through the
  // imaging transducer
  if (bSimulation) s_vAddChoice(TRANSDUCER_IMAGING, *S_TRANSDUCER_pasGetTransducerName(TRANSDUCER_IMAGING));
  // A transducer without a name is left out, because the name pointer is dereferenced to get its
  // text table.
  for (U8 id : s_au8SelectableTransducers)
    if (id != TRANSDUCER_MSS_1600 && S_TRANSDUCER_pasGetTransducerName(id))
      s_vAddChoice(id, *S_TRANSDUCER_pasGetTransducerName(id));
}

// Rebuilds the "Connected Transducer" selector. Ice-fishing mode is tested first and wins over the
// 360 unit and the simulation; the 360 sets need valid 'SSMS' and 'SSPM' items and a sweep mode of
// 1 or 2; everything else gets the standard list.
void vTransducerSelectMenu(BOOLEAN bEnable)
{
  // FALSE changes nothing: the list, the recorded state and the registered item all stay.
  if (!bEnable) return;
  // The static arrays are refilled in place from index 0, so the entries of the previous list are
  // overwritten.
  u8TransducersInList = 0;
  const U32 state = s_u32State();
  // Recorded for S_TRANSDUCER_vEnable, which rebuilds the list when the state no longer equals
  // this one.
  s_u32ChoicesState = state;
  U32 detected = 0, sweepMode = 0;
  if (s_bIceMode()) {
    s_vAddChoice(TRANSDUCER_ICE, *S_TRANSDUCER_pasGetTransducerName(TRANSDUCER_ICE));
    s_vAddChoice(TRANSDUCER_STANDARD, *S_TRANSDUCER_pasGetTransducerName(TRANSDUCER_STANDARD));
  } else if (state != STATE_SIMULATION && state != STATE_POINT_OF_SALE && S_TRANSDUCER_bFetchValidU32(FCC("SSMS"), &detected) &&
             S_TRANSDUCER_bFetchValidU32(FCC("SSPM"), &sweepMode) && (sweepMode == 1 || sweepMode == 2)) {
    // The 360 unit with the transducers it may share a cable with; with another detected
    // transducer, that transducer is the fifth choice.
    const U32 n = (detected == TRANSDUCER_MSS_3200 || detected == TRANSDUCER_NONE) ? 4 : 5;
    for (U32 i = 0; i < n; i++) s_vAddChoice(s_auSweepSets[i], s_apSweepSets[i]);
    // The values here are the set numbers 1 to 5, not transducer ids, so they go to an item of
    // their own. The return keeps them away from 'SSTS', which holds ids.
    s_vRegisterTransducerChoices(FCC("SSCS"));
    return;
  } else {
    s_vStandardTransducerChoices(state == STATE_SIMULATION);
  }
  s_vRegisterTransducerChoices(FCC("SSTS"));
}

// Offers the depth source only while DI pings is 0, that is "2D+DI". With "DI" alone, or in
// ice-fishing mode, nothing is registered, and an item already there is not removed.
void S_TRANSDUCER_vCrossCheckDigitalDepthSource(U32 u32DIPings)
{
  if (u32DIPings != 0 || s_bIceMode()) return;
  U_MENU_bRegisterMainSelectorMenu(s_txtDigitalDepthSource, S_TRANSDUCER_TEXT_Sonar, MENU_DIGITAL_DEPTH_SOURCE,
                                   FCC("SDDS"), 2, s_apDigitalDepthChoices, s_au01, M_ADVANCED);
}

// All three conditions have to hold: the item is readable, valid and TRUE. Anything else counts as
// no.
static bool s_bFactoryTestUnit(void)
{
  BOOLEAN b = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SFEF"), &b, &valid, nullptr) && valid && b;
}

// Counterpart of the check above: the depth source limits which DI pings can be chosen. "Auto" (0)
// leaves both choices open, "2D Element" (1) leaves only "2D+DI", so a depth taken from the 2D
// element cannot be combined with DI pings alone.
void S_TRANSDUCER_vCrossCheckDIPingsSource(U32 u32DigitalDepthSource)
{
  if (s_bFactoryTestUnit() || T_ETHERNET_bIsAddressReady() || s_bIceMode()) return;
  if (u32DigitalDepthSource == 0) {
    U_MENU_bRegisterMainSelectorMenu(s_txtDIPings, S_TRANSDUCER_TEXT_Sonar, MENU_DI_PINGS_SOURCE, FCC("SDIP"), 2,
                                     s_apDIPingsChoices, s_au01, M_ADVANCED);
    return;
  }
  // The count of 1 cuts the shared arrays to their first entry, "2D+DI" with the value 0.
  U_MENU_bRegisterMainSelectorMenu(s_txtDIPings, S_TRANSDUCER_TEXT_Sonar, MENU_DI_PINGS_SOURCE, FCC("SDIP"), 1,
                                   s_apDIPingsChoices, s_au01, M_ADVANCED);
  // An earlier choice of "DI" (1) may still be stored, so the item is set to the one value that
  // the menu now offers.
  H_DATABASE_bUpdateEverythingU32(FCC("SDIP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// Table function for the DI pings selector. It either forces the item to 0, removes the selector,
// or registers it to suit the present depth source.
void vDIPingsMenu(BOOLEAN bEnable)
{
  BOOLEAN sfef = FALSE, valid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFEF"), &sfef, &valid, nullptr);
  const bool addressReady = T_ETHERNET_bIsAddressReady();
  // Comes down to: the address is ready, or 'SFEF' is both TRUE and valid. A TRUE that is not
  // valid does not count by itself.
  if ((sfef && (valid || addressReady)) || (!sfef && addressReady)) {
    // This path returns before bEnable is looked at, so the selector is neither added nor removed,
    // even on a call with FALSE.
    H_DATABASE_bUpdateValueU32(FCC("SDIP"), 0, P_NORMAL);
    return;
  }
  if (!bEnable || s_bIceMode()) {
    U_MENU_bUnregisterMainMenuItem(s_txtDIPings, S_TRANSDUCER_TEXT_Sonar);
    return;
  }
  // Starts at 0, which is "Auto", so both choices are offered if the read stores nothing.
  U32 u32Source = 0;
  H_DATABASE_bFetchU32(FCC("SDDS"), &u32Source, nullptr, nullptr);
  S_TRANSDUCER_vCrossCheckDIPingsSource(u32Source);
}

// Puts the 360 pinging switch into the hot menu of each listed view, or takes it out. Any
// transducer other than TRANSDUCER_MSS_3200, including none, leads to removal, so the call has to
// be repeated when the 360 transducer changes.
template <size_t N>
static void s_v360PingMenu(const VIEW_AND_SPLIT (&views)[N], U32 u32Transducer)
{
  for (const VIEW_AND_SPLIT& v : views) {
    if (u32Transducer == TRANSDUCER_MSS_3200)
      U_MENU_bRegisterHotSelectorMenu(s_txt360Pinging, nullptr, MENU_ZORB360_PING_ENABLE, FCC("YMEN"), 2, s_apOffOn,
                                      s_au01, M_BASIC, v.eView, v.eSplit);
    else
      U_MENU_bUnregisterHotMenuItem(s_txt360Pinging, v.eView, v.eSplit);
  }
}

// The display alone fills the window; in the combinations it occupies the right part, and the hot
// menu item has to be registered for exactly that split.
static const VIEW_AND_SPLIT AllPPIViews[] = {
    {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW}, {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}, {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}};

// The side views and the PPI views are handled by separate calls, but both bind the switch to
// 'YMEN', so they show and change one common setting.
void S_TRANSDUCER_vRegisterZorb360PingMenuSI(U32 u32Transducer) { s_v360PingMenu(AllSideViews, u32Transducer); }

void S_TRANSDUCER_vRegisterZorb360PingMenuPPI(U32 u32Transducer) { s_v360PingMenu(AllPPIViews, u32Transducer); }
