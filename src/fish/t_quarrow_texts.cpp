// The fish-search menu's texts and the name tables of the "Species" tab (see t_quarrow_int.h).
#include <stddef.h>

#include "t_nav_edit.h"
#include "t_quarrow_int.h"

// Holds the menu's captions as constants and turns a species, season or time-of-day name into the
// text entry that matches it. The three lookups at the end pass their name and one of three
// private tables to a shared search, which compares the name with element 0 of the entries. The
// matching entry is returned, and T_QUARROW_txtUnknown stands in for a null or unlisted name, so a
// caller gets a text in either case. The lookups keep no state between calls.
const ARRAY_OF_STRING_PTRS T_QUARROW_txtOptions = U_WSTRING_TEXT27("Options");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtSpecies = U_WSTRING_TEXT27("Species");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtAdvanced = U_WSTRING_TEXT27("Advanced");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDisplayResults = U_WSTRING_TEXT27("Display Results");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtClearResults = U_WSTRING_TEXT27("Clear Results");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtSelectLake = U_WSTRING_TEXT27("Select Lake");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtClearCriteria = U_WSTRING_TEXT27("Clear Criteria");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtTargetSpecies = U_WSTRING_TEXT27("Target Species");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtTimeOfYear = U_WSTRING_TEXT27("Time of Year");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtTimeOfDay = U_WSTRING_TEXT27("Time of Day");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtWeather = U_WSTRING_TEXT27("Weather");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtWind = U_WSTRING_TEXT27("Wind");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtWater = U_WSTRING_TEXT27("Water");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtExecuteSearch = U_WSTRING_TEXT27("Execute Search");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtPresetSearches = U_WSTRING_TEXT27("Preset Searches");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtLakeRegion = U_WSTRING_TEXT27("Lake Region");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDepthSlope = U_WSTRING_TEXT27("Depth/Slope");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtSunAndDirection = U_WSTRING_TEXT27("Sun and Direction");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtProximity = U_WSTRING_TEXT27("Proximity");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtStructure = U_WSTRING_TEXT27("Structure");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtEntireLake = U_WSTRING_TEXT27("Entire Lake");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtInlets = U_WSTRING_TEXT27("Inlets");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtMainLakeChannel = U_WSTRING_TEXT27("Main Lake/Channel");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtCovesBaysWithInlets = U_WSTRING_TEXT27("Coves/Bays with Inlets");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtCovesBaysSideChannel = U_WSTRING_TEXT27("Coves/Bays/Side Channel");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDepthRange = U_WSTRING_TEXT27("Depth Range");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDepth = U_WSTRING_TEXT27("Depth");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDepthStart = U_WSTRING_TEXT27("Depth Start");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDepthEnd = U_WSTRING_TEXT27("Depth End");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtExposure = U_WSTRING_TEXT27("Exposure");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtSeason = U_WSTRING_TEXT27("Season");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDistance = U_WSTRING_TEXT27("Distance");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtDistanceFrom = U_WSTRING_TEXT27("Distance From");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtLimitSpots = U_WSTRING_TEXT27("Limit Search to Spot on Spots");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtSelect = U_WSTRING_TEXT27("Select");
// Besides being a caption, this is what the three lookups return for a null or unlisted name, so a
// new wording here also changes what an unmatched name yields.
const ARRAY_OF_STRING_PTRS T_QUARROW_txtUnknown = U_WSTRING_TEXT27("UNKNOWN");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtNoResults = U_WSTRING_TEXT27("No results found within search area.");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtResultsCleared = U_WSTRING_TEXT27("Results Cleared");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtCriteriaCleared = U_WSTRING_TEXT27("Criteria Cleared");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtLoading = U_WSTRING_TEXT27("Loading");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtSearching = U_WSTRING_TEXT27("Searching");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtQuarrow = U_WSTRING_TEXT27("Quarrow");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtPts = U_WSTRING_TEXT27("pts");
const ARRAY_OF_STRING_PTRS T_QUARROW_txtIdentified = U_WSTRING_TEXT27("Identified");

namespace {

// Declares one text under a name that a table can list. The preprocessor ignores the namespace, so
// T27 stays defined to the end of the file.
#define T27(name, text) const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(text)

// The spelling is also the search key, as s_match compares element 0 with the caller's name;
// rewording a species here stops the old spelling from being found.
T27(sp0, "Bluegill"); T27(sp1, "Brown Trout"); T27(sp2, "Catfish"); T27(sp3, "Coho Salmon"); T27(sp4, "Crappie");
T27(sp5, "King Salmon"); T27(sp6, "Kokanee"); T27(sp7, "Lake Trout"); T27(sp8, "Landlocked Salmon");
T27(sp9, "Largemouth Bass"); T27(sp10, "Muskie"); T27(sp11, "Northern Pike"); T27(sp12, "Pike/Muskie");
T27(sp13, "Rainbow Trout"); T27(sp14, "Salmon"); T27(sp15, "Smallmouth Bass"); T27(sp16, "Spotted Bass");
T27(sp17, "Steelhead"); T27(sp18, "Stripers/Hybrids"); T27(sp19, "Stripers"); T27(sp20, "Walleye");
T27(sp21, "Yellow Perch");
// A new species needs both a T27 text and a place in this list, or the search never sees it. Its
// position does not affect the result, since s_match returns the entry and not an index, and no
// two species share a spelling.
const DB_TEXT_TABLE kSpecies[] = {sp0, sp1, sp2, sp3, sp4, sp5, sp6, sp7, sp8, sp9, sp10,
                                  sp11, sp12, sp13, sp14, sp15, sp16, sp17, sp18, sp19, sp20, sp21};

// Variants are separate keys: "Mid-Winter" (se12) and "Mid Winter" (se13) differ in one character.
// Dropping one of the two would send names in that spelling to UNKNOWN.
T27(se0, "Early Fall"); T27(se1, "Early/Late Winter"); T27(se2, "Fall"); T27(se3, "Fall/Winter"); T27(se4, "Late Fall");
T27(se5, "Lt Fall/Early Winter"); T27(se6, "Late Fall/Winter"); T27(se7, "Late Spring/Summer");
T27(se8, "Late Sumer/Fall"); T27(se9, "Lt Winter/Early Spring"); T27(se10, "Mid-Fall"); T27(se11, "Mid to Late Fall");
T27(se12, "Mid-Winter"); T27(se13, "Mid Winter"); T27(se14, "Spring"); T27(se15, "Summer"); T27(se16, "Winter");
T27(se17, "Winter/Early Spring"); T27(se18, "Spring/Summer");
const DB_TEXT_TABLE kSeasons[] = {se0,  se1,  se2,  se3,  se4,  se5,  se6,  se7,  se8, se9,
                                  se10, se11, se12, se13, se14, se15, se16, se17, se18};

// Hours are mixed here with weather, flow and tide conditions, so one lookup serves them all.
// "None" (td14) is an entry of its own: the name "None" gets that text, while a null name gets
// UNKNOWN.
T27(td0, "Afternoon"); T27(td1, "Cold-Front Conditions"); T27(td2, "Cold Weather Trend"); T27(td3, "Dawn/Dusk");
T27(td4, "Dawn/Dusk/Night"); T27(td5, "Daytime"); T27(td6, "High Flow"); T27(td7, "High Tide");
T27(td8, "Incoming/High Tide"); T27(td9, "Low_Tide"); T27(td10, "Midday"); T27(td11, "Morning");
T27(td12, "Morning/Afternoon"); T27(td13, "Low Flow"); T27(td14, "None"); T27(td15, "Normal Flow (high)");
T27(td16, "Normal Flow (low)"); T27(td17, "Normal Flow (mod)"); T27(td18, "Outgoing/Low Tide");
T27(td19, "Warm/Sunny Conditions"); T27(td20, "Warm Weather Trend");
const DB_TEXT_TABLE kTimes[] = {td0,  td1,  td2,  td3,  td4,  td5,  td6,  td7,  td8,  td9, td10,
                                td11, td12, td13, td14, td15, td16, td17, td18, td19, td20};

// The array is taken by reference so that N comes from the table itself: there is no count to
// update when an entry is added. The scan stops at the first match: "Catfish" is compared with sp0
// and sp1, then matches sp2, which is returned.
template <size_t N>
DB_TEXT_TABLE s_match(const DB_TEXT_TABLE (&table)[N], const char* pName)
{
  // Tested first so that the comparison never receives a null name.
  if (!pName) return T_QUARROW_txtUnknown;
  for (DB_TEXT_TABLE t : table)
    if (T_NAV_EDIT_s32StrcmpIgnoreCase(t[0], pName) == 0) return t;
  return T_QUARROW_txtUnknown;
}

}  // namespace

// Searches the species alone: "Fall" yields UNKNOWN here although the season lookup knows it.
DB_TEXT_TABLE T_QUARROW_pSpeciesText(const char* pName) { return s_match(kSpecies, pName); }
DB_TEXT_TABLE T_QUARROW_pSeasonText(const char* pName) { return s_match(kSeasons, pName); }
DB_TEXT_TABLE T_QUARROW_pTimeOfDayText(const char* pName) { return s_match(kTimes, pName); }
