// The flat interface's view and display settings: theme, scales, units, shown categories and
// layers, depth filters and the GPS time of the tide symbols.
#include "TavEncObjl.h"
#include "TavFeatureCategories.h"
#include "TavFeatureTypes.h"
#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceState.h"
#include "TavSarnovaInterfaceTide.h"

using namespace TavLib;
using TavSarnova::Lock;
using TavSarnova::State;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {

// The options to write, or null before vInitTavChart.
TavViewOptions* Options() { return State().m_viewOptions.data(); }

TavDepthRange MetersRange(double shallow, double deep)
{
  TavDepth a, b;
  a.setMeters(shallow);
  b.setMeters(deep);
  return TavDepthRange(a, b);
}

void SetCategory(BOOLEAN bEnable, UInt32 bits)
{
  Guard g(Lock());
  if (Options() == nullptr) return;
  if (bEnable)
    Options()->addDisplayCategories(bits);
  else
    Options()->removeDisplayCategories(bits);
}

// Sets an option flag through its enable and disable operations.
void SetFlag(BOOLEAN bEnable, void (TavViewOptions::*enable)(), void (TavViewOptions::*disable)())
{
  Guard g(Lock());
  if (Options() == nullptr) return;
  (Options()->*(bEnable ? enable : disable))();
}

// A setting that a new value makes every window render afresh.
void SetThemeFlag(BOOLEAN& flag, BOOLEAN value)
{
  Guard g(Lock());
  if (flag == value) return;
  flag = value;
  State().m_renderStateMap.clear();
}

}  // namespace

namespace TavSarnova {

QString ThemeString()
{
  const ModuleState& s = State();
  return QString(s.m_bIconSize ? "Large-Icons" : "Small-Icons") + (s.m_bTextSize ? "_Large-Text" : "_Small-Text") +
         (s.m_bNightMode ? "_Night" : "_Day") + (s.m_bInternational ? "_International" : "_USA");
}

void vUpdateSoundingFilter()
{
  TavViewOptions* o = Options();
  if (o == nullptr) return;
  const DepthFilterInputs wanted{State().m_viewOptions, State().m_bSoundingFilter != FALSE,
                                 State().m_dSoundingFilterRange};
  if (wanted == State().m_soundingFilterBuiltFrom) return;
  State().m_soundingFilterBuiltFrom = wanted;
  o->clearDepthFilters(TavFeatureTypes_DepthSounding);
  o->clearDepthFilters(TavFeatureTypes_ENC_SOUNDG);
  o->clearEncDepthFilters(TavEncObjl_SOUNDG);
  if (!wanted.on) return;
  const TavDepthRange range = MetersRange(0, wanted.range);
  o->addDepthFilter(TavFeatureTypes_DepthSounding, range);
  o->addDepthFilter(TavFeatureTypes_ENC_SOUNDG, range);
  o->addEncDepthFilter(TavEncObjl_SOUNDG, range);
}

void vUpdateRockFilter()
{
  TavViewOptions* o = Options();
  if (o == nullptr) return;
  const DepthFilterInputs wanted{State().m_viewOptions, State().m_bRockFilter != FALSE, State().m_dRockFilterRange};
  if (wanted == State().m_rockFilterBuiltFrom) return;
  State().m_rockFilterBuiltFrom = wanted;
  o->clearEncDepthFilters(TavEncObjl_UWTROC);
  if (wanted.on) o->addEncDepthFilter(TavEncObjl_UWTROC, MetersRange(0, wanted.range));
}

void vUpdateContourLinesFilter()
{
  TavViewOptions* o = Options();
  if (o == nullptr) return;
  o->clearDepthFilters(TavFeatureTypes_ENC_DEPCNT);
  o->clearDepthFilters(TavFeatureTypes_TarnvaleContour);
  if (!State().m_bContourLinesFilter) return;
  // Stored as given: a minimum above the maximum is not swapped.
  const TavDepthRange range = MetersRange(State().m_dContourLinesMinRange, State().m_dContourLinesMaxRange);
  o->addDepthFilter(TavFeatureTypes_ENC_DEPCNT, range);
  o->addDepthFilter(TavFeatureTypes_TarnvaleContour, range);
}

}  // namespace TavSarnova

// ---- theme, scales, units, time

void vSetTextSize(BOOLEAN bLargeText)
{
  Guard g(Lock());
  State().m_bTextSize = bLargeText;
  if (Options()) Options()->setTextScaleFactor(bLargeText == 1 ? 1.35f : 1.0f);
}

void vSetIconSize(BOOLEAN bLargeIcon)
{
  Guard g(Lock());
  State().m_bIconSize = bLargeIcon;
  if (Options()) Options()->setSymbolScaleFactor(bLargeIcon == 1 ? 1.35f : 1.0f);
}

void vSetSymbolScale(float fScale)
{
  Guard g(Lock());
  if (Options()) Options()->setSymbolScaleFactor(fScale);
}

void vSetTextScale(float fScale)
{
  Guard g(Lock());
  if (Options()) Options()->setTextScaleFactor(fScale);
}

void vSetNightMode(BOOLEAN bNightMode) { SetThemeFlag(State().m_bNightMode, bNightMode); }
void vSetInternational(BOOLEAN bInternational) { SetThemeFlag(State().m_bInternational, bInternational); }

void vSetDepthUnit(int eDepthUnit)
{
  Guard g(Lock());
  State().m_eDepthUnit = eDepthUnit;
  vSetTideTextDepthUnit(eDepthUnit);
  if (Options() == nullptr) return;
  if (eDepthUnit == Tav_Feet) Options()->setDepthUnitsFeet();
  if (eDepthUnit == Tav_Meter) Options()->setDepthUnitsMeters();
  if (eDepthUnit == Tav_Fathom) Options()->setDepthUnitsFathoms();
}

void vSetSpeedUnit(int eSpeedUnit)
{
  Guard g(Lock());
  State().m_eSpeedUnit = eSpeedUnit;
  vSetTideTextSpeedUnit(eSpeedUnit);
  if (Options() && eSpeedUnit >= Tav_MilesPerHour && eSpeedUnit <= Tav_Knots)
    Options()->setSpeedUnits(TavSpeedUnits(eSpeedUnit));
}

void vSetGpsDateTime(S64 sMsecSinceEpoch)
{
  Guard g(Lock());
  if (Options()) Options()->setGpsTime(sMsecSinceEpoch);
  vSetTideTextGpsTime(sMsecSinceEpoch);
}

BOOLEAN bSetBrenmarGPSTimeInSec(U32 u32GpsTimeInSec)
{
  Guard g(Lock());
  if (State().s32InitTavChart == 0 || Options() == nullptr) return FALSE;
  // Forward only, at most once every 359 s: the tide symbols need no finer steps.
  const S64 t = S64(u32GpsTimeInSec) * 1000;
  if (t - State().m_s64GpsTimeInMSec <= 359000) return FALSE;
  State().m_s64GpsTimeInMSec = t;
  Options()->setGpsTime(t);
  vSetTideTextGpsTime(t);
  return TRUE;
}

// ---- categories

void vSetDisplayCategory(BOOLEAN bEnable, U32 category) { SetCategory(bEnable, category); }
void vSetDisplayPorts(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Ports); }
void vSetDisplayNaturalWaterFeature(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_NaturalFeaturesWater); }
void vSetDisplayNaturalObject(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_NauticalObjects); }
void vSetDisplayFishingObject(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_FishingObjects); }
void vSetDisplayShoreLine(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_ShorelineObjects); }
void vSetDisplayWreck(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Wrecks); }
void vSetDisplayOilGasArea(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_OilGasProductionAreas); }
void vSetDisplayRoads(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Roads); }
void vSetDisplayCautionAndRouting(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_CautionRoutingData); }
void vSetDisplayNavAid(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Navaids); }
void vSetDisplayAncorage(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Anchorage); }
void vSetDisplayObstruction(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Obstructions); }
void vSetDisplayNaturalLandFeature(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_NaturalFeaturesLand); }
void vSetDisplayRock(BOOLEAN b) { SetCategory(b, TavQuilbaFeatureCategories_Rocks); }

// ---- option flags

void vSetDisplayNavAidLabel(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableNavaidLabels, &TavViewOptions::disableNavaidLabels);
}
void vSetDisplayTideCurrent(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableTideStations, &TavViewOptions::disableTideStations);
}
void vSetDetailedTideStations(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableDetailedTideStations, &TavViewOptions::disableDetailedTideStations);
}
void vSetDisplaySpotSoundings(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableSpotSoundings, &TavViewOptions::disableSpotSoundings);
}
void vSetDisplayLightSectors(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableLightSectors, &TavViewOptions::disableLightSectors);
}
void vSetDisplayLightSectorText(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableLightSectorText, &TavViewOptions::disableLightSectorText);
}
void vSetDisplayNatureOfSeabed(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableNatureOfSeabed, &TavViewOptions::disableNatureOfSeabed);
}
void vSetDisplayPointsOfInterest(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enablePointsOfInterest, &TavViewOptions::disablePointsOfInterest);
}
void vSetDisplayPointsOfInterestLabels(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enablePointsOfInterestLabels, &TavViewOptions::disablePointsOfInterestLabels);
}
void vSetHDBoundaries(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableFishingBoundaries, &TavViewOptions::disableFishingBoundaries);
}
void vSetAlwaysShowHazards(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableForcedHazards, &TavViewOptions::disableFrocedHazards);
}
void vSetContourLines(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableContourLines, &TavViewOptions::disableContourLines);
}
void vSetContourLinesColorByDepth(BOOLEAN b)
{
  SetFlag(b, &TavViewOptions::enableContourLinesColorByDepth, &TavViewOptions::disableContourLinesColorByDepth);
}

void vSetContourLinesInterval(double dIntervalMeter)
{
  Guard g(Lock());
  if (Options()) Options()->SetContourIntervalInMeters(dIntervalMeter);
}

void vSetContourLinesColor(int s32RgbaColor)
{
  Guard g(Lock());
  if (Options()) Options()->setContourLinesColor(s32RgbaColor & 0xFFFFFF);
}

void vSetDepthSource(BOOLEAN bEnable, S32 sourceId)
{
  Guard g(Lock());
  if (Options() == nullptr) return;
  const Int32 sources = Options()->getDepthSources();
  Options()->setDepthSources(bEnable ? (sources | sourceId) : (sources & ~sourceId));
}
void vSetNavigationDataSource(BOOLEAN b) { vSetDepthSource(b, TavDepthSource_ENC); }
void vSetFishingDataSource(BOOLEAN b) { vSetDepthSource(b, TavDepthSource_HD); }

void vSetSymbolHighlight(BOOLEAN bEnable)
{
  Guard g(Lock());
  if (Options() == nullptr) return;
  if (bEnable) {
    Options()->addHazardType(TavFeatureTypes_General);
    Options()->enableSymbolHighlight();
  } else {
    Options()->removeHazardType(TavFeatureTypes_General);
    Options()->disableSymbolHighlight();
  }
}

void vSetSoundingHighlight(BOOLEAN bEnable)
{
  Guard g(Lock());
  if (Options() == nullptr) return;
  for (const int type : {int(TavFeatureTypes_DepthSounding), int(TavFeatureTypes_ENC_SOUNDG)}) {
    if (bEnable)
      Options()->addHazardType(type);
    else
      Options()->removeHazardType(type);
  }
}

void vSetSafeDepth(double dDepthInMeter)
{
  Guard g(Lock());
  if (Options()) Options()->setSafetyDepth(dDepthInMeter);
}

void vSetWaterLevelOffset(double dOffsetMeter)
{
  Guard g(Lock());
  if (Options()) Options()->setOffsetMeters(dOffsetMeter);
}

void vSetShallowWaterDepth(double dDepthMeter)
{
  Guard g(Lock());
  State().m_dShallowWaterHighlightMaxRangeinMeter = dDepthMeter;
  if (Options()) Options()->setShallowWaterDepth(dDepthMeter);
}

// ---- depth filters

void vSetBrenmarSoundingFilter(BOOLEAN bEnable)
{
  Guard g(Lock());
  State().m_bSoundingFilter = bEnable;
}
void vSetBrenmarSoundingFilterRange(double dRangeinMeter)
{
  Guard g(Lock());
  State().m_dSoundingFilterRange = dRangeinMeter;
}
void vSetBrenmarRockFilter(BOOLEAN bEnable)
{
  Guard g(Lock());
  State().m_bRockFilter = bEnable;
}
void vSetBrenmarRockFilterRange(double dRangeinMeter)
{
  Guard g(Lock());
  State().m_dRockFilterRange = dRangeinMeter;
}

void vSetContourLinesFilter(BOOLEAN bEnable)
{
  Guard g(Lock());
  State().m_bContourLinesFilter = bEnable;
  TavSarnova::vUpdateContourLinesFilter();
}
void vSetContourLinesMinRange(double dRangeInMeter)
{
  Guard g(Lock());
  State().m_dContourLinesMinRange = dRangeInMeter;
  TavSarnova::vUpdateContourLinesFilter();
}
void vSetContourLinesMaxRange(double dRangeInMeter)
{
  Guard g(Lock());
  State().m_dContourLinesMaxRange = dRangeInMeter;
  TavSarnova::vUpdateContourLinesFilter();
}
