// The chart task's settings items with their defaults, the colour sections of the chart
// palettes, and the base-map update check of a card slot.
#include "t_chart_key.h"
#include "g_color.h"
#include "t_chart_layer.h"
#include "model.h"
#include "t_chart_int.h"
#include "t_chart_nbr.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "u_convert.h"

// Navigation colours (table entries 96 to 111) and cartography colours (148 to 195): the
// white-background sections are the table's initial ones; on the black background white and
// black change places.
static const COLOR acNavPaletteWhiteBackground[16] = {
    0xFFFF, 0x4410, 0x0000, 0x4208, 0xFFFF, 0x0000, 0x4208, 0x0000,
    0x0000, 0x4208, 0x2600, 0x0008, 0x0000, 0x0000, 0x0000, 0x0000,
};
static const COLOR acCartographyPaletteWhiteBackground[48] = {
    0x0000, 0x8000, 0xA710, 0xE710, 0x0008, 0x8008, 0x6718, 0x8410,
    0x4208, 0xF800, 0x07E0, 0xFFE0, 0x001F, 0xA210, 0xA718, 0xFFFF,
    0x2308, 0x2308, 0x2308, 0xC400, 0x8100, 0xA500, 0x8000, 0x8410,
    0x0000, 0xFFFF, 0xE710, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};

// A white-background section, or on the black background the same with white and black swapped.
template <U32 N>
static void s_loadSection(U32 u32Start, const COLOR (&acWhite)[N], bool bBlack)
{
  COLOR ac[N];
  for (U32 i = 0; i < N; i++)
    ac[i] = !bBlack ? acWhite[i] : acWhite[i] == 0x0000 ? 0xFFFF : acWhite[i] == 0xFFFF ? 0x0000 : acWhite[i];
  COLOR_vSetColorTableSection(u32Start, N, ac);
}

void T_CHART_vLoadPalette(U32 u32Palette)
{
  const bool bBlack = u32Palette == 3;
  s_loadSection(96, acNavPaletteWhiteBackground, bBlack);
  s_loadSection(148, acCartographyPaletteWhiteBackground, bBlack);
}

// ---- defaults

typedef enum { K_U32, K_S32, K_BOOL, K_FLOAT, K_DEPTH } ITEM_KIND;

typedef struct {
  const char* pcKey;
  ITEM_KIND eKind;
  double dValue;    // the value; for depths the international one in metres
  double dDomestic; // depths: feet on domestic models
} CHART_DEFAULT;

static const CHART_DEFAULT s_defaults[] = {
    {"SCMB", K_U32, 1, 0},   {"SCOE", K_BOOL, 0, 0}, {"SCLG", K_BOOL, 0, 0},  {"SCSS", K_BOOL, 1, 0},
    {"SCDL", K_U32, 3, 0},   {"SCSD", K_DEPTH, 5, 15}, {"SCOT", K_U32, 0, 0}, {"SCON", K_U32, 0, 0},
    {"SCSN", K_U32, 1, 0},   {"SM10", K_DEPTH, 6, 20}, {"SX10", K_DEPTH, 9, 30}, {"SCRD", K_DEPTH, 6, 20},
    {"SCRQ", K_DEPTH, 9, 30}, {"SCHD", K_BOOL, 1, 0}, {"SCHZ", K_DEPTH, 3, 10}, {"SCOZ", K_DEPTH, 3, 10},
    {"SCRZ", K_BOOL, 1, 0},  {"SCLO", K_FLOAT, 0, 0}, {"SCCL", K_U32, 1, 0},  {"SCOL", K_U32, 1, 0},
    {"SCRL", K_U32, 1, 0},   {"SCDC", K_U32, 4, 0},  {"SCOC", K_S32, 4, 0},   {"SCRC", K_S32, 4, 0},
    {"IPCG", K_U32, 0, 0},   {"CART", K_U32, 0, 0},  {"CALT", K_U32, 0, 0},
};

static void s_writeDefault(const CHART_DEFAULT* d, U32 u32Priority, bool bDomestic)
{
  const FOURCHARID id = T_CHART_Key(d->pcKey);
  switch (d->eKind) {
    case K_U32: H_DATABASE_bUpdateEverythingU32(id, (U32)d->dValue, u32Priority, D_UNKNOWN, nullptr, DB_NEVER_STALE); break;
    case K_S32: H_DATABASE_bUpdateEverythingS32(id, (S32)d->dValue, u32Priority, D_SIGNED32, nullptr, DB_NEVER_STALE); break;
    case K_BOOL:
      H_DATABASE_bUpdateEverythingBoolean(id, d->dValue != 0 ? TRUE : FALSE, u32Priority, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      break;
    case K_FLOAT: H_DATABASE_bUpdateEverythingFloat(id, (F32)d->dValue, u32Priority, D_UNKNOWN, nullptr, DB_NEVER_STALE); break;
    case K_DEPTH: {
      const double m = bDomestic ? dConvertToInternal(d->dDomestic, D_DEPTH, U_FEET) : d->dValue;
      H_DATABASE_bUpdateEverythingFloat(id, (F32)m, u32Priority, D_DEPTH, nullptr, DB_NEVER_STALE);
      break;
    }
  }
}

void T_CHART_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults)
{
  const U32 p = bForceFactoryDefaults ? (U32)P_NORMAL : (U32)P_DEFAULT_SETTING;
  const bool bDomestic = MODEL_bDomesticModel() != FALSE;
  for (const CHART_DEFAULT& d : s_defaults) s_writeDefault(&d, p, bDomestic);
  H_DATABASE_bUpdateEverythingU32(FCC("CLMB"), g_CHART.u32BaseLayerIndex, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), g_CHART.s32OverlayLayerIndex, p, D_SIGNED32, nullptr, DB_NEVER_STALE);
  T_CHART_LAYER_vSetupDatabaseItems(bForceFactoryDefaults);
  H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), 0, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("CLMR"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCDT"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCTS"), FALSE, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCYS"), FALSE, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SCSY"), 0, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- base-map update

typedef struct {
  BOOLEAN bFound;
  U32 u32Part, u32Version, u32Software;
} BASEMAP;

// The internal base map as the discovery found it, or a slot's after a search of the slot.
static BASEMAP s_internal(void)
{
  BASEMAP b = {};
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath("/usr/korvel/Brenmar/");
  b.u32Part = U_CHART_GENERIC_u32GetBrenmarDataCurrentPartNumber();
  b.u32Version = U_CHART_GENERIC_u32GetBrenmarDataCurrentVersionNumber();
  b.u32Software = U_CHART_GENERIC_u32GetBrenmarDataCurrentSoftwareNumber();
  b.bFound = b.u32Part != 0 ? TRUE : FALSE;
  return b;
}

static BASEMAP s_slot(const char* pcPath)
{
  BASEMAP b = {};
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(pcPath);
  b.bFound = U_CHART_GENERIC_bHasBrenmarBasemap(pcPath);
  b.u32Part = U_CHART_GENERIC_u32GetBrenmarDataBasemapPartNumber(pcPath);
  b.u32Version = U_CHART_GENERIC_u32GetBrenmarDataBasemapVersionNumber(pcPath);
  b.u32Software = U_CHART_GENERIC_u32GetBrenmarDataBasemapSoftwareNumber(pcPath);
  return b;
}

void T_CHART_vCheckBaseMapUpdate(U32 u32Slot, BOOLEAN bCardChange)
{
  const BASEMAP installed = s_internal();
  const BASEMAP card = s_slot(u32Slot == 0 ? "/mnt/mmc0/" : "/mnt/mmc1/");
  if (!card.bFound || (!bCardChange && card.u32Software == 0)) return;
  const bool bSamePart = card.u32Part == installed.u32Part ||
                         (installed.u32Part == 0 && (S32)card.u32Part == U_CHART_GENERIC_s32GetBrenmarBaseMapPartNumber());
  const bool bNewer = card.u32Version != installed.u32Version || card.u32Software != installed.u32Software;
  if (!bSamePart || !bNewer || (bCardChange && g_CHART.bBasemapUpdatePopuped)) return;
  T_MENU_vRemoveMenus();
  T_MESSAGEBOX_vSetupUpdateBaseMapDialog(installed.u32Software, card.u32Software, card.u32Version);
  g_CHART.s32BaseMapSlot = (S32)u32Slot;
  if (!bCardChange) g_CHART.bBasemapUpdatePopuped = TRUE;
}
