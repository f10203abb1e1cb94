// The remote's action tables: per view and key the assignable actions, in the order of their
// assignment values. The display-frequency, CHIRP IR and cone-angle entries follow the
// connected transducers (vUpdateSonarTables).
#include "h_database.h"
#include "t_btremote_int.h"
#include "t_n_history.h"
#include "u_wstring.h"

using namespace btremote;

// Defines one label as a static array of 27 text pointers, filled by U_WSTRING_TEXT27; the two
// sizes must agree. The rows hold the address of such an array, so vUpdateSonarTables can relabel
// a row by assigning another array, without copying text.
#define TXT(name, s) static const char* const name[27] = U_WSTRING_TEXT27(s)

TXT(tSensitivity, "Sensitivity");
TXT(tChartSpeed, "Chart Speed");
TXT(tSurfaceClutter, "Surface Clutter");
TXT(tLowerRange, "Lower Range");
TXT(tNoiseFilter, "Noise Filter");
TXT(t2DDisplayFrequency, "2D Display Frequency");
TXT(t2DChirpDisplayFrequency, "2D CHIRP Display Frequency");
TXT(tDisplaySpectrum, "Display Spectrum");
TXT(tSonarRecording, "Sonar Recording");
TXT(tRtsWindow, "RTS Window");
TXT(t2DDualvex, "2D Dualvex");
TXT(tSonar, "Sonar");
TXT(tSonarColors, "Sonar Colors");
TXT(tFintrace, "Fintrace +");
TXT(tGain, "Gain");
TXT(tChirpIr, "CHIRP IR");
TXT(tConeAngle, "Cone Angle");
TXT(tFlasherStyle, "Flasher Style");
TXT(tDeclutter, "Declutter");
TXT(tDiSensitivity, "DI Sensitivity");
TXT(tContrast, "Contrast");
TXT(tSharpness, "Sharpness");
TXT(tImagingDisplayFrequency, "Imaging Display Frequency");
TXT(tImagingChirpDisplayFrequency, "Imaging CHIRP Display Frequency");
TXT(tDiDisplayFrequency, "DI Display Frequency");
TXT(tDiChirpDisplayFrequency, "DI CHIRP Display Frequency");
TXT(tSiDisplayFrequency, "SI Display Frequency");
TXT(tSiChirpDisplayFrequency, "SI CHIRP Display Frequency");
TXT(tImagingColors, "Imaging Colors");
TXT(tSiSensitivity, "SI Sensitivity");
TXT(tSiRange, "SI Range");
TXT(tContourMode, "Contour Mode");
TXT(tSiSide, "SI Side");
TXT(t360Sensitivity, "360 Sensitivity");
TXT(t360Speed, "360 Speed");
TXT(tRange, "Range");
TXT(tZoom, "Zoom");
TXT(tDeployRetract, "Deploy/Retract");
TXT(t360Pinging, "360 Pinging");
TXT(tDisplay, "Display");
TXT(t360Color, "360 Color");
TXT(tCastingRings, "Casting Rings");
TXT(tDepthColors, "Depth Colors");
TXT(tShallowWaterHighlight, "Shallow Water Highlight");
TXT(tDepthHighlight, "Depth Highlight");
TXT(tVesselOffset, "Vessel Offset");
TXT(tChartOrientation, "Chart Orientation");
TXT(tWaypointProximityFlags, "Waypoint Proximity Flags");
TXT(tDepthora, "Depthora");
TXT(tDepthoraRecord, "Depthora Record");
TXT(tShadedDepth, "Shaded Depth");
TXT(tChartDetailLevel, "Chart Detail Level");
TXT(tChartDeclutter, "Chart Declutter");
TXT(tChartAerialOverlay, "Chart Aerial Overlay");
TXT(tStc, "STC");
TXT(tFtc, "FTC");
TXT(tSea, "Sea");
TXT(tRain, "Rain");
TXT(tInterferenceRejection, "Interference Rejection");
TXT(tTransmit, "Transmit");
TXT(tTimedTransmit, "Timed Transmit");
TXT(tRadarColors, "Radar Colors");
TXT(tRangeRings, "Range Rings");
TXT(tRadar, "Radar");
TXT(tEmpty, "Empty");
TXT(tPowerOff, "Power Off");
TXT(tMob, "MOB");
TXT(tAnchorix, "Anchorix");
TXT(tCircle, "Circle");
TXT(tWaypoint, "Waypoint");
TXT(tDepthoraLive, "Depthora Live");
// Menu tabs the menu task finds the items in.
TXT(tabSonar, "Sonar");
TXT(tabChart, "Chart");
TXT(tabNav, "Nav");
TXT(tabQzChart, "QZ Chart");
TXT(tabSummit, "Summit");
TXT(tabRadar, "Radar");

// Writing the tables: S a setting, F a function; M centred menu, B box, N none.
#define S(fcid, conf, name, tab, kind) {FALSE, nullptr, FCC(fcid), conf, name, tab, kind}
// S wraps its quoted code in FCC itself, while F takes a finished value, because some function
// rows have no item and pass 0. F(vMOB, 0, N, tMob, nullptr, 0) becomes {TRUE, vMOB, 0,
// VISUAL_CONF_NONE, tMob, nullptr, 0}; a row with an item writes FC("CSRE") in that place.
#define F(fn, fcid, conf, name, tab, kind) {TRUE, fn, fcid, conf, name, tab, kind}
#define M VISUAL_CONF_MENU
#define B VISUAL_CONF_MESSAGEBOX
#define N VISUAL_CONF_NONE
#define FC(s) FCC(s)

// No row here depends on the transducer, so the update functions below leave this table as
// written.
static REMOTE_KEY_ACTION s_Sonar2D_PlusMinus[] = {
    S("SSS2", M, tSensitivity, nullptr, 0), S("SSSP", M, tChartSpeed, nullptr, MENU_CHOICES_CHART_SPEED),
    S("SSCL", M, tSurfaceClutter, nullptr, 0), S("SSMD", M, tLowerRange, nullptr, 0),
    S("YSNF", M, tNoiseFilter, tabSonar, MENU_CHOICES_NOISEFILTER)};
// Row 0 is rewritten by vUpdateSonarTables through its index, so it must stay first. The label and
// code written here are those for a transducer without spectrum and with CHIRP off.
static REMOTE_KEY_ACTION s_Sonar2D_Menu[] = {
    S("SSSV", B, t2DDisplayFrequency, tabSonar, 0),
    F(vToggleRecording, FC("CSRE"), B, tSonarRecording, nullptr, MENU_CHOICES_BOOLEAN),
    S("SSRW", B, tRtsWindow, tabSonar, 0),
    S("STVG", B, t2DDualvex, tabSonar, 0),
    S("SSEN", B, tSonar, nullptr, MENU_CHOICES_BOOLEAN),
    S("SSPL", B, tSonarColors, nullptr, 0),
    S("SSFI", B, tFintrace, tabSonar, 0)};
// Holds the same items in the same places as s_Sonar2D_PlusMinus; only the label of SSS2 differs,
// Gain instead of Sensitivity.
static REMOTE_KEY_ACTION s_ICE_Sonar2D_PlusMinus[] = {
    S("SSS2", M, tGain, nullptr, 0), S("SSSP", M, tChartSpeed, nullptr, MENU_CHOICES_CHART_SPEED),
    S("SSCL", M, tSurfaceClutter, nullptr, 0), S("SSMD", M, tLowerRange, nullptr, 0),
    S("YSNF", M, tNoiseFilter, tabSonar, MENU_CHOICES_NOISEFILTER)};
// Equal row for row to s_ICE_Sonar2D_PlusMinus, but an array of its own: a change meant for both
// views has to be made in both.
static REMOTE_KEY_ACTION s_ICE_Flasher_PlusMinus[] = {
    S("SSS2", M, tGain, nullptr, 0), S("SSSP", M, tChartSpeed, nullptr, MENU_CHOICES_CHART_SPEED),
    S("SSCL", M, tSurfaceClutter, nullptr, 0), S("SSMD", M, tLowerRange, nullptr, 0),
    S("YSNF", M, tNoiseFilter, tabSonar, MENU_CHOICES_NOISEFILTER)};
// Rows 0 to 2 are rewritten by index in vUpdateSonarTables. With transducer 27, row 0 has code 0
// and rows 1 and 2 keep theirs; with another transducer it is the other way round. The codes
// written here are therefore only a starting state, and a new row has to go behind these three.
static REMOTE_KEY_ACTION s_ICE_Sonar2D_Menu[] = {
    S("SSSV", B, t2DDisplayFrequency, tabSonar, 0),
    S("YICR", B, tChirpIr, nullptr, 0),
    S("YICA", B, tConeAngle, nullptr, 0),
    S("SSRF", B, tFlasherStyle, nullptr, 0),
    S("SICS", B, tDeclutter, nullptr, 0),
    F(vToggleRecording, FC("CSRE"), B, tSonarRecording, nullptr, MENU_CHOICES_BOOLEAN),
    S("SSRW", B, tRtsWindow, tabSonar, 0),
    S("STVG", B, t2DDualvex, tabSonar, 0),
    S("SSPL", B, tSonarColors, nullptr, 0),
    S("SSFI", B, tFintrace, tabSonar, 0)};
// The first three rows must match those of s_ICE_Sonar2D_Menu, because one loop updates both
// arrays with the same indexes. Further down the tables part: this one has no Declutter, RTS
// Window or Fintrace + row, so Sonar Recording is at index 4 here and at index 5 there. An
// assignment value of one table therefore cannot be used in the other.
static REMOTE_KEY_ACTION s_ICE_Flasher_Menu[] = {
    S("SSSV", B, t2DDisplayFrequency, tabSonar, 0),
    S("YICR", B, tChirpIr, nullptr, 0),
    S("YICA", B, tConeAngle, nullptr, 0),
    S("SSRF", B, tFlasherStyle, nullptr, 0),
    F(vToggleRecording, FC("CSRE"), B, tSonarRecording, nullptr, MENU_CHOICES_BOOLEAN),
    S("STVG", B, t2DDualvex, tabSonar, 0),
    S("SSPL", B, tSonarColors, nullptr, 0)};
// Sensitivity, contrast and sharpness have codes of their own for this view, while chart speed,
// lower range and noise filter use the same codes as the 2D tables, so changing them in one view
// changes the same item.
static REMOTE_KEY_ACTION s_SonarDI_PlusMinus[] = {
    S("SDSS", M, tDiSensitivity, nullptr, 0), S("SSSP", M, tChartSpeed, nullptr, MENU_CHOICES_CHART_SPEED),
    S("SDSN", M, tContrast, nullptr, MENU_CHOICES_CONTRAST), S("SDSL", M, tSharpness, nullptr, MENU_CHOICES_SHARPNESS),
    S("SSMD", M, tLowerRange, nullptr, 0), S("YSNF", M, tNoiseFilter, tabSonar, MENU_CHOICES_NOISEFILTER)};
// Row 0 keeps the code YDIF; vUpdateSonarTables changes only its label, by index, so it must stay
// first.
static REMOTE_KEY_ACTION s_SonarDI_Menu[] = {
    S("YDIF", B, tImagingDisplayFrequency, tabSonar, MENU_CHOICES_DIFREQ),
    S("SDSC", B, tImagingColors, nullptr, MENU_CHOICES_DICOLOR),
    F(vToggleRecording, FC("CSRE"), B, tSonarRecording, nullptr, MENU_CHOICES_BOOLEAN),
    S("SSEN", B, tSonar, nullptr, MENU_CHOICES_BOOLEAN)};
// Laid out like s_SonarDI_PlusMinus, with SI Range at index 4 where that table has Lower Range.
static REMOTE_KEY_ACTION s_SonarSI_PlusMinus[] = {
    S("SSSS", M, tSiSensitivity, nullptr, 0), S("SSSP", M, tChartSpeed, nullptr, MENU_CHOICES_CHART_SPEED),
    S("SSSN", M, tContrast, nullptr, MENU_CHOICES_CONTRAST), S("SSSL", M, tSharpness, nullptr, MENU_CHOICES_SHARPNESS),
    S("SSSR", M, tSiRange, nullptr, 0), S("YSNF", M, tNoiseFilter, tabSonar, MENU_CHOICES_NOISEFILTER)};
// Two functions write into this table by index: vChooseSiSideKey sets the code of row 1, and
// vUpdateSonarTables sets the label of row 2. Moving either row means changing the index there as
// well.
static REMOTE_KEY_ACTION s_SonarSI_Menu[] = {
    S("SITM", B, tContourMode, nullptr, MENU_CHOICES_CONTOUR),
    S("SSWV", B, tSiSide, nullptr, MENU_CHOICES_SISIDE),
    S("YSIF", B, tImagingDisplayFrequency, tabSonar, MENU_CHOICES_SIFREQ),
    S("SSSC", B, tImagingColors, nullptr, MENU_CHOICES_DICOLOR),
    F(vToggleRecording, FC("CSRE"), B, tSonarRecording, nullptr, MENU_CHOICES_BOOLEAN),
    S("SSEN", B, tSonar, nullptr, MENU_CHOICES_BOOLEAN)};
// Zoom is the one row here that calls a function; it has no item and no visual, so its code is 0.
static REMOTE_KEY_ACTION s_Sonar360_PlusMinus[] = {
    S("SMSS", M, t360Sensitivity, nullptr, 0), S("YSPS", M, t360Speed, nullptr, 0),
    S("SMSN", M, tContrast, nullptr, MENU_CHOICES_CONTRAST), S("YASR", M, tRange, nullptr, MENU_CHOICES_360RANGE),
    S("YSNF", M, tNoiseFilter, tabSonar, MENU_CHOICES_NOISEFILTER), F(vSonarZoom, 0, N, tZoom, nullptr, 0)};
static REMOTE_KEY_ACTION s_Sonar360_Menu[] = {
    F(v360DeployRetract, FC("YMSS"), B, tDeployRetract, nullptr, MENU_CHOICES_360DEPLOY),
    S("SMTM", B, tContourMode, nullptr, MENU_CHOICES_CONTOUR), S("SSPO", B, tDisplay, nullptr, MENU_CHOICES_360DISPLAY),
    S("SMSC", B, t360Color, nullptr, 0)};
// Differs from s_Sonar360_Menu only in the label of row 0, 360 Pinging instead of Deploy/Retract;
// the function and the item behind it are the same.
static REMOTE_KEY_ACTION s_Sonar360BowMount_Menu[] = {
    F(v360DeployRetract, FC("YMSS"), B, t360Pinging, nullptr, MENU_CHOICES_360DEPLOY),
    S("SMTM", B, tContourMode, nullptr, MENU_CHOICES_CONTOUR), S("SSPO", B, tDisplay, nullptr, MENU_CHOICES_360DISPLAY),
    S("SMSC", B, t360Color, nullptr, 0)};
// Zoom and Casting Rings lead both chart plus/minus tables; from index 2 on they differ, with
// three depth settings here and Shaded Depth alone in s_ChartNav_PlusMinus.
static REMOTE_KEY_ACTION s_ChartVel_PlusMinus[] = {
    F(vChartZoom, 0, N, tZoom, tabChart, 0), S("SNCR", M, tCastingRings, tabNav, 0),
    S("SCDC", M, tDepthColors, tabQzChart, 0), S("SCHZ", M, tShallowWaterHighlight, tabQzChart, 0),
    S("SCHD", M, tDepthHighlight, tabQzChart, 0)};
// Chart Orientation, Waypoint Proximity Flags, Depthora and Depthora Record also appear in
// s_ChartNav_Menu, but at other indexes: Chart Orientation is at 1 here and at 2 there.
static REMOTE_KEY_ACTION s_ChartVel_Menu[] = {
    S("SVOS", B, tVesselOffset, tabChart, MENU_CHOICES_BOOLEAN), S("SCOR", B, tChartOrientation, tabChart, 0),
    S("SNWP", B, tWaypointProximityFlags, tabNav, MENU_CHOICES_WPT_PROXIMITY_FLAG),
    S("SACH", B, tDepthora, tabQzChart, MENU_CHOICES_WPT_PROXIMITY_FLAG),
    S("CDPL", B, tDepthoraRecord, tabQzChart, MENU_CHOICES_BOOLEAN)};
static REMOTE_KEY_ACTION s_ChartNav_PlusMinus[] = {F(vChartZoom, 0, N, tZoom, tabChart, 0),
                                                   S("SNCR", M, tCastingRings, tabNav, 0),
                                                   S("SCSD", M, tShadedDepth, tabChart, 0)};
// Chart Declutter is the only function row here. It has no item, so its code is 0, yet it asks for
// the message box, unlike the zoom rows, which use none.
static REMOTE_KEY_ACTION s_ChartNav_Menu[] = {
    S("SCDL", B, tChartDetailLevel, tabChart, 0),
    F(vChartDeclutter, 0, B, tChartDeclutter, nullptr, 0),
    S("SCOR", B, tChartOrientation, tabChart, 0),
    S("SPCO", B, tChartAerialOverlay, tabSummit, MENU_CHOICES_CHART_SUMMIT),
    S("SNWP", B, tWaypointProximityFlags, tabNav, MENU_CHOICES_WPT_PROXIMITY_FLAG),
    S("SACH", B, tDepthora, tabQzChart, MENU_CHOICES_WPT_PROXIMITY_FLAG),
    S("CDPL", B, tDepthoraRecord, tabQzChart, MENU_CHOICES_BOOLEAN)};
// Range is shown in the message box, the other rows in the centred menu.
static REMOTE_KEY_ACTION s_Radar_PlusMinus[] = {S("CRRG", B, tRange, nullptr, 0), S("CRGN", M, tGain, nullptr, 0),
                                                S("CRSC", M, tStc, nullptr, 0), S("SRFC", M, tFtc, nullptr, 0)};
// The first four items are those of s_Radar_PlusMinus in the same order, but CRSC is labelled Sea
// instead of STC and SRFC is labelled Rain instead of FTC, and the rows name menu choices where
// that table has 0. Interference Rejection is added as a fifth row.
static REMOTE_KEY_ACTION s_RadarChirp_PlusMinus[] = {
    S("CRRG", B, tRange, nullptr, MENU_CHOICES_RADAR_RANGE), S("CRGN", M, tGain, nullptr, MENU_CHOICES_RADAR_GAIN),
    S("CRSC", M, tSea, nullptr, MENU_CHOICES_RADAR_GAIN), S("SRFC", M, tRain, nullptr, MENU_CHOICES_RADAR_GAIN),
    S("SRIR", M, tInterferenceRejection, tabRadar, 0)};
// Both transmit rows go through functions, while s_RadarChirp_Menu writes plain settings in these
// places and uses SRXT instead of CRXT for the timed one.
static REMOTE_KEY_ACTION s_Radar_Menu[] = {
    F(vRadarTransmission, FC("CRXM"), B, tTransmit, nullptr, MENU_CHOICES_BOOLEAN),
    F(vRadarTimedTransmission, FC("CRXT"), B, tTimedTransmit, nullptr, MENU_CHOICES_BOOLEAN),
    S("SRIR", B, tInterferenceRejection, tabRadar, 0), S("SRRC", B, tRadarColors, tabRadar, 0),
    S("SRRR", B, tRangeRings, tabRadar, 0)};
// Row 2 carries the label Empty. It keeps Radar Colors at index 3 and Range Rings at index 4, the
// same places as in s_Radar_Menu; taking it out would move both.
static REMOTE_KEY_ACTION s_RadarChirp_Menu[] = {
    S("CRXM", B, tRadar, nullptr, 0), S("SRXT", B, tTimedTransmit, tabRadar, 0), S("SRIR", B, tEmpty, nullptr, 0),
    S("SRRC", B, tRadarColors, nullptr, MENU_CHOICES_RADAR_COLORS),
    S("SRRR", B, tRangeRings, nullptr, MENU_CHOICES_BOOLEAN)};
// Mixes one-shot functions without an item, such as vPowerOff and vMOB, with two rows that have an
// item and a message box: Deploy/Retract on YMSS and Sonar on SSEN.
static REMOTE_KEY_ACTION s_MarkHold[] = {
    F(vPowerOff, 0, N, tPowerOff, nullptr, 0),
    F(vMOB, 0, N, tMob, nullptr, 0),
    F(v360DeployRetract, FC("YMSS"), B, tDeployRetract, nullptr, MENU_CHOICES_360DEPLOY),
    F(vAnchorix, 0, N, tAnchorix, nullptr, 0),
    F(vCircleAtVessel, 0, N, tCircle, nullptr, 0),
    S("SSEN", B, tSonar, nullptr, MENU_CHOICES_BOOLEAN)};
static REMOTE_KEY_ACTION s_ICE_Mark[] = {F(vWaypoint, 0, N, tWaypoint, nullptr, 0),
                                         F(vDepthoraLive, 0, N, tDepthoraLive, nullptr, 0)};
// The rows of s_ICE_Mark follow behind Power Off, so each is one index higher here: Waypoint is 0
// there and 1 here.
static REMOTE_KEY_ACTION s_ICE_MarkHold[] = {F(vPowerOff, 0, N, tPowerOff, nullptr, 0),
                                             F(vWaypoint, 0, N, tWaypoint, nullptr, 0),
                                             F(vDepthoraLive, 0, N, tDepthoraLive, nullptr, 0)};

// Defines one accessor that returns the array and its row count, 7 for s_Sonar2D_Menu. The count
// follows the array when rows are added, but the sizeof division works only with the array itself,
// not with a pointer to it. No rows are copied, so a table fetched earlier also shows what the
// update functions write later.
#define TABLE(fn, array) \
  ActionTable tables::fn() { return {array, (U32)(sizeof array / sizeof array[0])}; }
TABLE(Sonar2DPlusMinus, s_Sonar2D_PlusMinus)
TABLE(Sonar2DMenu, s_Sonar2D_Menu)
TABLE(IceSonar2DPlusMinus, s_ICE_Sonar2D_PlusMinus)
TABLE(IceFlasherPlusMinus, s_ICE_Flasher_PlusMinus)
TABLE(IceSonar2DMenu, s_ICE_Sonar2D_Menu)
TABLE(IceFlasherMenu, s_ICE_Flasher_Menu)
TABLE(SonarDIPlusMinus, s_SonarDI_PlusMinus)
TABLE(SonarDIMenu, s_SonarDI_Menu)
TABLE(SonarSIPlusMinus, s_SonarSI_PlusMinus)
TABLE(SonarSIMenu, s_SonarSI_Menu)
TABLE(Sonar360PlusMinus, s_Sonar360_PlusMinus)
TABLE(Sonar360Menu, s_Sonar360_Menu)
TABLE(Sonar360BowMountMenu, s_Sonar360BowMount_Menu)
TABLE(ChartVelPlusMinus, s_ChartVel_PlusMinus)
TABLE(ChartVelMenu, s_ChartVel_Menu)
TABLE(ChartNavPlusMinus, s_ChartNav_PlusMinus)
TABLE(ChartNavMenu, s_ChartNav_Menu)
TABLE(RadarPlusMinus, s_Radar_PlusMinus)
TABLE(RadarChirpPlusMinus, s_RadarChirp_PlusMinus)
TABLE(RadarMenu, s_Radar_Menu)
TABLE(RadarChirpMenu, s_RadarChirp_Menu)
TABLE(MarkHold, s_MarkHold)
TABLE(IceMark, s_ICE_Mark)
TABLE(IceMarkHold, s_ICE_MarkHold)

static bool s_in(U32 v, U32 lo, U32 hi) { return v >= lo && v <= hi; }

// The 2-D display-frequency entry: the spectrum of the transducers that have one, else the
// frequency by CHIRP.
static void s_displayFrequency(REMOTE_KEY_ACTION* a, bool bSpectrum)
{
  // Spectrum is tested first and so wins over CHIRP. Label and code are set together in each
  // branch, because the row may hold the pair of an earlier transducer; tab, visual and choices
  // stay as the table has them.
  if (bSpectrum) {
    a->pString = tDisplaySpectrum;
    a->fcid = FCC("YICA");
  } else if (g_remote.bChirpOn) {
    a->pString = t2DChirpDisplayFrequency;
    a->fcid = FCC("YCFT");
  } else {
    a->pString = t2DDisplayFrequency;
    a->fcid = FCC("SSSV");
  }
}

// Rewrites the rows in place from g_remote and the composite mode, so it has to run again after
// any of these inputs changes. Each run sets every field it manages, whatever the previous run
// left, so repeated calls do no harm.
void btremote::vUpdateSonarTables(void)
{
  const U32 t = g_remote.u32Current2DTransducer;
  // Transducer 32 lies between the two ranges and has no spectrum: with CHIRP on its row becomes
  // YCFT, with CHIRP off SSSV. Transducer 30 gets YICA in either case.
  const bool bSpectrum = s_in(t, 28, 31) || s_in(t, 33, 37);
  s_displayFrequency(&s_Sonar2D_Menu[0], bSpectrum);
  // Transducer 27 offers CHIRP IR and Cone Angle in the ice tables instead of a display frequency.
  // Both codes are written again because a run with another transducer sets them to 0. The rows
  // stay in place with code 0, so the indexes of the rows behind them do not move.
  if (t == 27) {
    for (REMOTE_KEY_ACTION* m : {s_ICE_Sonar2D_Menu, s_ICE_Flasher_Menu}) {
      m[0].fcid = 0;
      m[1].fcid = FCC("YICR");
      m[2].fcid = FCC("YICA");
    }
  } else {
    s_displayFrequency(&s_ICE_Flasher_Menu[0], bSpectrum);
    s_displayFrequency(&s_ICE_Sonar2D_Menu[0], s_in(t, 28, 31) || s_in(t, 33, 36));
    // Clearing row 2 also keeps YICA from standing twice in one table, since the spectrum entry in
    // row 0 uses that code too.
    for (REMOTE_KEY_ACTION* m : {s_ICE_Sonar2D_Menu, s_ICE_Flasher_Menu}) m[1].fcid = m[2].fcid = 0;
  }
  // In composite mode the DI and SI rows share the "Imaging" wording; otherwise each names its own
  // view. The CHIRP wording follows a separate flag for each side, so one row can say CHIRP while
  // the other does not. Only labels change here, the codes stay YDIF and YSIF.
  const bool bComposite = T_N_HISTORY_bGetCompositeDIMode();
  if (bComposite) {
    s_SonarDI_Menu[0].pString = g_remote.bImagingDIChirpOn ? tImagingChirpDisplayFrequency : tImagingDisplayFrequency;
    s_SonarSI_Menu[2].pString = g_remote.bImagingSIChirpOn ? tImagingChirpDisplayFrequency : tImagingDisplayFrequency;
  } else {
    s_SonarDI_Menu[0].pString = g_remote.bImagingDIChirpOn ? tDiChirpDisplayFrequency : tDiDisplayFrequency;
    s_SonarSI_Menu[2].pString = g_remote.bImagingSIChirpOn ? tSiChirpDisplayFrequency : tSiDisplayFrequency;
  }
}

// Points the SI Side row at the item for the current view: SSWV normally, and in the side-by-side
// view SSWU when the left window is active or SSWL for any other split. It depends on both the
// view and the active split, so it has to run again when either changes. Label and choices stay
// the same.
void btremote::vChooseSiSideKey(void)
{
  const bool bSideBySide = g_remote.eCurrentView == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY;
  s_SonarSI_Menu[1].fcid = !bSideBySide                                 ? FCC("SSWV")
                           : g_remote.eActiveSplit == SPLIT_LEFT_WINDOW ? FCC("SSWU")
                                                                        : FCC("SSWL");
}
