// seed: takes the data directory of the host root past first start and burn-in, as the
// factory leaves a unit: serial number (each root's own) and date code, the model, the quick
// set-up done and the selected transducer, and the base map in the internal chart store with the
// simulator's start on its waters (the unit holds no chart of anywhere else).
// Further KEY=VALUE arguments store settings the unit restores at start (a number with a
// decimal point is stored as a float, any other as an unsigned or negative integer). A value of
// another form than the one its setting is kept in is refused, as the last unit started on the
// root listed the settings' forms (ROOT/tmp/korvel-setting-types).
// Written through the settings-file layer the unit itself reads at start.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "gen_tavchart_basemap.h"
#include "gp_navig.h"
#include "h_nvram.h"
#include "hostctl.h"
#include "hp_path.h"

static const struct {
  FOURCHARID id;
  U32 value;
} s_items[] = {
    {FCC("SEDU"), 1},    // date code
    {FCC("SMAC"), 1},    // the placeholder the unit replaces with the address formed from the serial
    {FCC("SMDL"), 587},  // the model this software serves
    {FCC("SQCD"), 1},    // quick set-up done: no factory reset, no quick set-up menu
};

static BOOLEAN s_write(FOURCHARID id, U32 value)
{
  NVR_ENTRY e;
  e.id = id;
  e.data = {};
  e.data.u32Val = value;
  return H_NVRAM_bWriteFCID(e);
}

// The form of a value as given: "float" (a decimal point), "signed" (a minus sign) or "unsigned".
static const char* s_form(const char* arg)
{
  return strchr(arg + 5, '.') ? "float" : arg[5] == '-' ? "signed" : "unsigned";
}

static const char* s_name(const std::string& type)
{
  return type == "float" ? "a float" : type == "signed" ? "a signed integer" : "an unsigned integer";
}

// What a setting of each form takes, for the message.
static const char* s_wants(const std::string& type)
{
  if (type == "float") return "a number with a decimal point, e.g. 8.0";
  if (type == "signed") return "a whole number";
  return "a whole number of 0 or more";
}

// The settings' forms the last unit started on the root listed; empty when none has run there.
static std::map<std::string, std::string> s_types(void)
{
  std::map<std::string, std::string> types;
  std::ifstream in(HP_Path("/tmp/korvel-setting-types"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key, type;
    if (words >> key >> type) types[key] = type;
  }
  return types;
}

// A signed setting takes an unsigned form too (a positive value); every other mismatch is refused.
static BOOLEAN s_formsFit(int argc, char** argv)
{
  const std::map<std::string, std::string> types = s_types();
  if (types.empty() && argc > 0) {
    printf("korvel-hostctl seed: value forms not checked: no unit has run on %s yet\n", HP_Root());
    return TRUE;
  }
  BOOLEAN bFit = TRUE;
  for (int i = 0; i < argc; ++i) {
    const auto at = types.find(std::string(argv[i], 4));
    if (at == types.end()) continue;
    const std::string form = s_form(argv[i]);
    if (form == at->second || (at->second == "signed" && form == "unsigned")) continue;
    fprintf(stderr, "korvel-hostctl seed: %.4s is kept as %s: it takes %s, not %s\n", argv[i], s_name(at->second),
            s_wants(at->second), argv[i] + 5);
    bFit = FALSE;
  }
  return bFit;
}

// "SICE=1", "SSDA=2.5": the key's four characters, then the value.
static BOOLEAN s_parse(const char* arg, NVR_ENTRY* e)
{
  if (strlen(arg) < 6 || arg[4] != '=') return FALSE;
  const char* text = arg + 5;
  char* end = nullptr;
  e->id = FOURCC(arg[0], arg[1], arg[2], arg[3]);
  e->data = {};
  if (strchr(text, '.')) e->data.fVal = strtof(text, &end);
  else if (text[0] == '-') e->data.s32Val = (S32)strtol(text, &end, 0);
  else e->data.u32Val = (U32)strtoul(text, &end, 0);
  return end != text && *end == 0;
}

static BOOLEAN s_given(const NVR_ENTRY* extra, int n, FOURCHARID id)
{
  for (int i = 0; i < n; ++i)
    if (extra[i].id == id) return TRUE;
  return FALSE;
}

// The unit number of the serial: each root its own, from which the unit takes its network
// hardware address and its default name, so that units on one network are told apart. 0 and 1
// are placeholders to the unit, and the name shows four digits.
static U32 s_newUnitNumber(void)
{
  std::random_device device;
  return std::uniform_int_distribution<U32>(2, 9999)(device);
}

// A root seeded before keeps its serial; a new one, or one left with a placeholder, gets its own.
static BOOLEAN s_unitNumber(void)
{
  NVR_ENTRY e = {};
  e.id = FCC("SENU");
  if (H_NVRAM_bGetItemByID(&e) && e.data.u32Val > 1 && e.data.u32Val != 0xFFFFFFFFu) return TRUE;
  return s_write(FCC("SENU"), s_newUnitNumber());
}

// The factory's first start stores the model's default transducer as the selected one: the
// standard 2-D transducer (1), or the ice transducer (27) when ice fishing is on.
// The simulator's start (chart metres) where the base map has its lake.
static BOOLEAN s_simulationStart(void)
{
  const POSITION start{GenTavChart::BaseMapStartLatitude, GenTavChart::BaseMapStartLongitude};
  POINT mm{};
  nv_DegrToMeter(&start, &mm);
  NVR_ENTRY lat = {}, lon = {};
  lat.id = FCC("SNLT");
  lat.data.s32Val = mm.y;
  lon.id = FCC("SNLN");
  lon.data.s32Val = mm.x;
  return H_NVRAM_bWriteFCID(lat) && H_NVRAM_bWriteFCID(lon) ? TRUE : FALSE;
}

static U32 s_factoryTransducer(const NVR_ENTRY* extra, int n)
{
  for (int i = 0; i < n; ++i)
    if (extra[i].id == FCC("SICE") && extra[i].data.u32Val != 0) return 27;
  return 1;
}

int HOSTCTL_iSeed(int argc, char** argv)
{
  NVR_ENTRY extra[32];
  if (argc > (int)(sizeof extra / sizeof extra[0])) argc = -1;
  for (int i = 0; i < argc; ++i)
    if (!s_parse(argv[i], &extra[i])) argc = -1;
  if (argc < 0) {
    fprintf(stderr, "usage: korvel-hostctl seed [KEY=VALUE ...]\n");
    return 2;
  }
  // All or nothing: every key that the store cannot keep is named, and nothing is written.
  BOOLEAN bAllStorable = TRUE;
  for (int i = 0; i < argc; ++i) {
    if (H_NVRAM_bIsStorable(extra[i].id)) continue;
    fprintf(stderr, "korvel-hostctl seed: cannot store %.4s: only S and F keys are stored settings\n", argv[i]);
    bAllStorable = FALSE;
  }
  if (!bAllStorable) return 2;
  if (!HOSTCTL_bOpenRoot("seed", true)) return 1;
  // The unit would overwrite the store with its own settings at its end.
  if (HOSTCTL_bUnitRuns()) {
    fprintf(stderr, "korvel-hostctl seed: a unit runs on %s; stop it first\n", HP_Root());
    return 1;
  }
  if (!s_formsFit(argc, argv)) return 2;
  if (H_NVRAM_eInit() == STATE_HARDWARE_FAILURE) {
    fprintf(stderr, "korvel-hostctl seed: data directory %s is not usable\n", HP_DataDir());
    return 1;
  }
  // A store without its layout version would be erased by the unit at start.
  NVR_ENTRY version;
  if (!H_NVRAM_bReadUnitHeaderEntry(0, &version) && !s_write(FCC("NVER"), NVR_VERSION)) return 1;
  for (const auto& item : s_items) {
    if (!s_write(item.id, item.value)) {
      fprintf(stderr, "korvel-hostctl seed: cannot store an item in %s\n", HP_DataDir());
      return 1;
    }
  }
  if (!s_given(extra, argc, FCC("SENU")) && !s_unitNumber()) return 1;
  if (!s_given(extra, argc, FCC("SSTS")) && !s_write(FCC("SSTS"), s_factoryTransducer(extra, argc))) return 1;
  if (!s_given(extra, argc, FCC("SNLT")) && !s_given(extra, argc, FCC("SNLN")) && !s_simulationStart()) return 1;
  for (int i = 0; i < argc; ++i) {
    if (!H_NVRAM_bWriteFCID(extra[i])) {
      fprintf(stderr, "korvel-hostctl seed: cannot store %s in %s\n", argv[i], HP_DataDir());
      return 1;
    }
  }
  H_NVRAM_vFlashWriteBack();
  if (!HOSTCTL_bSeedCharts()) return 1;
  printf("seeded %s\n", HP_DataDir());
  return 0;
}
