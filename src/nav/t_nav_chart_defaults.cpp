// Chart display defaults (see the header).
#include "t_nav_chart_defaults.h"

#include <initializer_list>

#include "h_database.h"
#include "l_mbox.h"
#include "model.h"
#include "u_convert.h"

namespace {

// Fills the database with a default for each chart display item of the chosen presets and
// registers the mailboxes that follow these items. Both public functions fix the write priority
// and the unit system once through s_writer, take the range of presets from s_presets, and build
// each key from a three-letter stem and the preset digit. When the stored preset is out of range,
// the contour function returns at once, while the object function skips only its preset loop and
// still finishes with the registrations.
enum Kind { BOOL_ITEM, DEPTH_ITEM };

// One chart-object item: its stem, kind, value of preset 0 (presets 1 and 2 are TRUE or 0), and
// whether the navigation task follows it.
struct ObjectKey {
  char stem[4];
  Kind kind;
  bool preset0;
  bool followed;
};

// Drives both the default writes and the M_CHART registrations, so a row added here takes part in
// both. For a DEPTH_ITEM the preset0 column is not read; its depth is chosen by stem in the write
// loop.
const ObjectKey s_aObjectKeys[] = {
    {"SYA", BOOL_ITEM, true, true},   {"SYB", BOOL_ITEM, false, false}, {"SYC", BOOL_ITEM, true, false},
    {"SYD", BOOL_ITEM, true, false},  {"SYE", BOOL_ITEM, true, false},  {"SYF", BOOL_ITEM, true, false},
    {"SYG", BOOL_ITEM, false, true},  {"SYH", DEPTH_ITEM, false, false}, {"SYI", BOOL_ITEM, false, false},
    {"SYJ", BOOL_ITEM, false, false}, {"SYK", BOOL_ITEM, false, false}, {"SYL", BOOL_ITEM, true, false},
    {"SYM", BOOL_ITEM, true, true},   {"SYN", DEPTH_ITEM, false, false}, {"SYO", BOOL_ITEM, true, false},
    {"SYP", BOOL_ITEM, true, false},  {"SYQ", BOOL_ITEM, true, false},  {"SYR", BOOL_ITEM, true, false},
    {"SYS", BOOL_ITEM, true, false},  {"SYT", BOOL_ITEM, true, false},  {"SYU", BOOL_ITEM, true, false},
    {"SYV", BOOL_ITEM, true, false},  {"SYW", BOOL_ITEM, true, true},   {"SYX", BOOL_ITEM, false, false},
    {"SYZ", BOOL_ITEM, true, false},  {"SZA", BOOL_ITEM, false, false}};

// Soundings filter of each preset: (feet, metres).
const float s_aSoundingsFilter[NAV_CHART_PRESETS][2] = {{10.0f, 3.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
// Preset 0 starts with palette 4, which is high enough for the chart menus to offer the blue
// colour slider; palettes 3 and 1 are not.
const U32 s_aShadingColor[NAV_CHART_PRESETS] = {4, 3, 1};
// Palette maximum of each preset: (metres, feet); the contour maximum is 5400 m / 18000 ft.
const float s_aPaletteMax[NAV_CHART_PRESETS][2] = {{15.0f, 50.0f}, {30.0f, 100.0f}, {30.0f, 100.0f}};
// The top of the 4 to 20 range that the blue palette slider allows.
const U32 BLUE_COLORS = 20;

FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }
// "SYA" with p 2 gives 'SYA2'. One digit is enough only while there are at most ten presets.
FOURCHARID s_key(const char* stem, U32 p) { return FOURCC(stem[0], stem[1], stem[2], (char)('0' + p)); }

struct Writer {
  U32 priority;
  bool international;
  void flag(FOURCHARID id, bool b) const
  {
    H_DATABASE_bUpdateEverythingBoolean(id, b ? TRUE : FALSE, (ITEM_PRIORITY)priority, D_UNKNOWN, nullptr,
                                        DB_NEVER_STALE);
  }
  void u32(FOURCHARID id, U32 v, DATA_TYPE type = D_UNKNOWN) const
  {
    H_DATABASE_bUpdateEverythingU32(id, v, (ITEM_PRIORITY)priority, type, nullptr, DB_NEVER_STALE);
  }
  // A depth in the unit of the model, stored in metres.
  void depth(FOURCHARID id, float metres, float feet) const
  {
    // Only the figure of the model's own unit is converted, so the user sees a round number: the
    // palette maximum of preset 0 is 15 m on an international model, but 50 ft, that is 15.24 m,
    // on a domestic one.
    const double v = international ? dConvertToInternal(metres, D_DEPTH, U_METRES) : dConvertToInternal(feet, D_DEPTH, U_FEET);
    H_DATABASE_bUpdateEverythingFloat(id, (F32)v, (ITEM_PRIORITY)priority, D_DEPTH, nullptr, DB_NEVER_STALE);
  }
};

Writer s_writer(BOOLEAN bForce)
{
  return Writer{bForce ? (U32)P_NORMAL : (U32)P_DEFAULT_SETTING, MODEL_bDomesticModel() ? false : true};
}

// The presets to write: 'SCCS' alone (0 when unreadable, nothing when out of range), or all.
bool s_presets(BOOLEAN bCurrentPresetOnly, U32* pFirst, U32* pLast)
{
  *pFirst = 0;
  *pLast = NAV_CHART_PRESETS - 1;
  if (!bCurrentPresetOnly) return true;
  U32 p = 0;
  H_DATABASE_bFetchU32(FCC("SCCS"), &p, nullptr, nullptr);
  *pFirst = *pLast = p;
  // With 3 or more, first and last would index past the default tables, so a caller must test this
  // result before it uses them.
  return p < NAV_CHART_PRESETS;
}

void s_follow(FOURCHARID id, MBOX box, bool bUpdated)
{
  H_DATABASE_bRegisterForDataWithConditions(id, box, TRUE, FALSE, bUpdated ? TRUE : FALSE);
}

void s_objectRegistrations(void)
{
  for (const char* k : {"SCCS", "SCCR"}) {
    s_follow(s_id(k), M_NAV, true);
    s_follow(s_id(k), M_CHART, true);
  }
  s_follow(FCC("SDH0"), M_CHART, true);
  for (U32 p = 0; p < NAV_CHART_PRESETS; p++) {
    // These stems have two letters because the highlight number is the third: "SH", n 2 and p 1
    // give 'SH21'.
    for (const char* stem : {"SH", "SJ", "SX", "SM"})
      for (char n = '1'; n <= '4'; n++) s_follow(FOURCC(stem[0], stem[1], n, (char)('0' + p)), M_CHART, true);
  }
  for (const char* k : {"SHC0", "SHP0", "SWH0"}) s_follow(s_id(k), M_CHART, true);
  for (U32 p = 0; p < NAV_CHART_PRESETS; p++) {
    for (const ObjectKey& o : s_aObjectKeys) s_follow(s_key(o.stem, p), M_CHART, true);
    for (const char* stem : {"SDW", "SDX", "SDY", "SDZ", "SDS", "SCL", "SDv", "SDw", "SDx", "SDy", "SDt", "SDu", "SFB"})
      s_follow(s_key(stem, p), M_CHART, true);
  }
  for (const char* k : {"SRDS", "SOSR", "SHSR", "SSDS", "SSDJ", "SCDT", "SCSY"}) s_follow(s_id(k), M_CHART, true);
  for (U32 p = 0; p < NAV_CHART_PRESETS; p++) {
    s_follow(s_key("SDz", p), M_NAV, true);
    s_follow(s_key("SDU", p), M_NAV, true);
  }
}

}  // namespace

void T_NAV_vSetChartObjectDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly)
{
  const Writer w = s_writer(bForceFactoryDefaults);
  U32 first, last;
  if (s_presets(bCurrentPresetOnly, &first, &last)) {
    for (U32 p = first; p <= last; p++) {
      for (const ObjectKey& o : s_aObjectKeys) {
        const FOURCHARID id = s_key(o.stem, p);
        // 'SYH' takes the soundings filter and 'SYN' gets 0. The filter table holds feet first,
        // unlike the palette table, hence column 1 for metres and column 0 for feet.
        if (o.kind == DEPTH_ITEM)
          w.depth(id, o.stem[2] == 'H' ? s_aSoundingsFilter[p][1] : 0.0f, o.stem[2] == 'H' ? s_aSoundingsFilter[p][0] : 0.0f);
        else
          w.flag(id, p == 0 ? o.preset0 : true);
        // Followed are SYA, SYG, SYM and SYW, the check items whose change adds or removes
        // dependent entries in the chart objects menu.
        if (o.followed) s_follow(id, M_NAV, false);
      }
    }
  }
  if (!bCurrentPresetOnly) {
    w.u32(FCC("SCCS"), 0);
    w.u32(FCC("SCCR"), 0);
  }
  s_objectRegistrations();
}

void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly)
{
  const Writer w = s_writer(bForceFactoryDefaults);
  U32 first, last;
  if (!s_presets(bCurrentPresetOnly, &first, &last)) return;
  for (U32 p = first; p <= last; p++) {
    w.flag(s_key("SCL", p), true);
    s_follow(s_key("SCL", p), M_NAV, true);
    w.u32(s_key("SDv", p), 0, D_DEPTH);
    w.depth(s_key("SDw", p), 5400.0f, 18000.0f);
    s_follow(s_key("SDw", p), M_NAV, false);
    w.depth(s_key("SDx", p), 0.0f, 0.0f);
    s_follow(s_key("SDx", p), M_NAV, false);
    // 0 is the first of the contour colours in the menu, as the 0 in 'SDv' is its "High" interval.
    w.u32(s_key("SDy", p), 0);
    w.flag(s_key("SDS", p), true);
    s_follow(s_key("SDS", p), M_NAV, true);
    w.depth(s_key("SDW", p), s_aPaletteMax[p][0], s_aPaletteMax[p][1]);
    s_follow(s_key("SDW", p), M_NAV, false);
    w.depth(s_key("SDX", p), 0.0f, 0.0f);
    s_follow(s_key("SDX", p), M_NAV, false);
    w.u32(s_key("SDY", p), s_aShadingColor[p]);
    s_follow(s_key("SDY", p), M_NAV, false);
    w.u32(s_key("SDZ", p), BLUE_COLORS);
  }
}
