// libFuzzer target of the fish-search menu's criteria gathering: the input gives every fish-search
// settings item a 32-bit value of any size (the first 4 x 42 bytes), then the lake's condition
// store (the counts of species, seasons and times of day as any signed numbers, and names that
// fill their fields without an end). The "Species" tab is built from the store and refilled for
// the chosen species and season, each item's change is handled, and both searches gather their
// criteria: nothing may index past a table or read past a name.
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "h_database.h"
#include "t_quarrow_int.h"
#include "u_convert.h"

namespace {

const char* const kKeys[] = {"CS01", "CS02", "CS03", "CS04", "CS05", "CS06", "CS07", "CS08", "CS09", "CS10", "CS11",
                             "CS12", "CS13", "CS14", "CS15", "CS16", "CS17", "CS18", "CS19", "CS20", "CS21", "CS22",
                             "CS23", "CS24", "CS25", "CS26", "CS27", "CS28", "CS29", "CS30", "CS31", "CS32", "CS33",
                             "CS34", "CS35", "CS36", "CS37", "CS38", "CS39", "CS40", "SUDP", "CS01"};

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  int32_t s32()
  {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= (uint32_t)byte() << (8 * i);
    return (int32_t)v;
  }
};

VUSK_FISH_SEARCH_INFO& Store()
{
  static VUSK_FISH_SEARCH_INFO* store = new VUSK_FISH_SEARCH_INFO();
  return *store;
}

template <size_t N>
void Name(char (&field)[N], Reader& r)
{
  for (size_t i = 0; i < N; i++) field[i] = (char)(r.byte() | 0x20);  // never an end within the field
}

void FillStore(Reader& r)
{
  VUSK_FISH_SEARCH_INFO& s = Store();
  memset(&s, 0, sizeof s);
  s.s32MaxFishInfo = r.s32();
  const int species = std::clamp(s.s32MaxFishInfo, 0, (int)FISH_MAX_SPECIES);
  for (int i = 0; i < species && r.at < r.size; i++) {
    SINGLE_FISH_INFO& f = s.sFishInfo[i];
    Name(f.cFishSpeciesName, r);
    f.s32FishSeason = r.s32();
    for (int j = 0; j < std::clamp(f.s32FishSeason, 0, (int)FISH_MAX_SEASONS) && r.at < r.size; j++) {
      FISH_INFO_SEASON& se = f.sFishSeason[j];
      Name(se.cFishInfoSeasonName, r);
      se.s32FishTimeofDay = r.s32();
      for (int k = 0; k < std::clamp(se.s32FishTimeofDay, 0, (int)FISH_MAX_TIMES_OF_DAY) && r.at < r.size; k++) {
        FISH_INFO_TIME_OF_DAY& t = se.sFishTimeofDay[k];
        Name(t.cFishInfoTimeofDay, r);
        t.sSpeciesCondition.sFishSpeciesSearchInfo.s32SearchInfo = r.s32();
        for (FISH_INFO_SPECIES_SEARCH_INFO_OTHERS& o : t.sSpeciesCondition.sOtherInfo) {
          Name(o.cSearchInfoName, r);
          o.s32ChangeInDepth = r.s32();
        }
      }
    }
  }
}

bool Setup()
{
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_QUARROW_vSetOutputsForTest([](SEMA) {}, [](const char*, U32) {});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool ready = Setup();
  (void)ready;
  Reader r{data, size};
  T_QUARROW_vResetForTest();
  U32 values[sizeof kKeys / sizeof kKeys[0]];
  for (U32& v : values) v = (U32)r.s32();
  FillStore(r);
  g_QUARROW.pFishSearch = &Store();
  T_QUARROW_vSetupSpeciesTab();
  for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; i++) {
    const FOURCHARID key = T_QUARROW_Key(kKeys[i]);
    H_DATABASE_bUpdateValueU32(key, values[i], P_NORMAL);
    T_QUARROW_vHandleNewData(key, values[i]);
  }
  T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfYear);
  T_QUARROW_vModifyMenu(T_QUARROW_txtTimeOfDay);
  FISH_INFO_SPECIES_SEARCH_INFO copy;
  const FISH_INFO_SPECIES_SEARCH_INFO* p = T_QUARROW_pGatherSpecies(&copy);
  if (p && p != &copy) {
    const uint8_t* lo = (const uint8_t*)&Store();
    if ((const uint8_t*)p < lo || (const uint8_t*)p >= lo + sizeof(VUSK_FISH_SEARCH_INFO)) __builtin_trap();
  }
  CAdvancedSearchData a;
  T_QUARROW_vGatherAdvanced(&a);
  if (a.s32ProximityEnum <= 0 && a.s32ProximitySearchType != CS_PROXIMITY_TYPE_NS) __builtin_trap();
  g_QUARROW.pFishSearch = nullptr;
  return 0;
}
