// Readout engine: formatting one item, drawing the five-box column as the view task does every
// frame, the compass tape, and wrapping a dialog text. Goals: one depth item under 5 us, the
// five-box column under 0.3 ms a frame, also over a dirtied heap (MALLOC_PERTURB_ set), where a
// text cache whose state hangs on stale heap bytes would load every glyph again.
#include <benchmark/benchmark.h>

#include <vector>

#include "g_color.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "u_convert.h"
#include "u_dialog.h"

namespace {

// Brings up the services, fills the database and then starts the readout code with two messages.
// The initialiser of the static runs once per process, so each benchmark can call this first,
// whatever the order or filter they run with.
void Setup()
{
  static bool done = [] {
    MUTEX_Init();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    G_TRUETYPE_bInit();
    auto set = [](FOURCHARID k, U32 v) { H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); };
    set(FCC("YUDP"), U_FEET), set(FCC("SUSP"), U_KNOTS), set(FCC("SUTE"), U_FAHRENHEIT), set(FCC("SFMT"), SMALL_TENTHS);
    set(FCC("SDBO"), DATA_BOXES_ON), set(FCC("CVEW"), SONAR_VIEW_PRIORITY), set(FCC("SUHD"), U_DEG_TRUE);
    // Nothing refreshes the readings while the benchmarks run, so they are stored as never stale.
    auto live = [](FOURCHARID k, F32 v, DATA_TYPE t) { H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, t, nullptr, DB_NEVER_STALE); };
    live(FCC("IDEP"), 12.5f, D_DEPTH), live(FCC("ITMP"), 18.0f, D_TEMPERATURE), live(FCC("ISPD"), 3.1f, D_SPEED);
    live(FCC("IVLT"), 12.6f, D_VOLTAGE), live(FCC("IHDG"), 47.0f, D_HEADING);
    const FOURCHARID boxes[5][2] = {{FCC("BDEP"), FCC("IDEP")}, {FCC("BTMP"), FCC("ITMP")}, {FCC("BSPD"), FCC("ISPD")}, {FCC("BVLT"), FCC("IVLT")}, {FCC("BHDG"), FCC("IHDG")}};
    for (int k = 0; k < 5; k++) {
      H_DATABASE_bUpdateEverythingU32(boxes[k][0], boxes[k][1], P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
      // A box is found in two steps: the selection slot holds the box's key, and that key holds
      // the key of the reading. Slot 0 leads to BDEP, then to IDEP and its 12.5.
      H_DATABASE_bUpdateEverythingU32(fcidSelectionSonar[k], boxes[k][0], P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
    }
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_RUN_SYSTEM;
    // The handler is called directly, so each message is finished before the next line runs. That
    // is why the same structure can be filled again for the second message.
    T_INFO_vHandleMail(&m.Header);
    m.Header.Cmd = CMD_ID_NEW_DATA, m.FourCharId = FCC("SDBO"), m.dbValue.u32Val = DATA_BOXES_ON;
    T_INFO_vHandleMail(&m.Header);
    return true;
  }();
  (void)done;
}

// A drawing page with its own memory. Two 16-bit pixels share one U32, hence 800 * 480 / 2 =
// 192000 words. Members are initialised in the order of declaration, so storage and header must
// stay ahead of bmp, whose initialiser uses both.
struct Page {
  std::vector<U32> storage = std::vector<U32>(800 * 480 / 2);
  BITMAP header;
  BITMAP* bmp = G_BUFFERS_pCreateBitmap(800, 480, &header, storage.data());
};

void BM_FormatDepth(benchmark::State& state)
{
  Setup();
  char value[INFO_VALUE_STRING_SIZE];
  const char* units = nullptr;
  for (auto _ : state) {
    // The three font lookups are arguments and so are repeated and timed with each call.
    benchmark::DoNotOptimize(T_INFO_nInfoStrings(value, &units, nullptr, 158, FCC("IDEP"), T_INFO_pFont(62), T_INFO_pFont(17),
                                                 T_INFO_pFont(32), DONT_FORCE, 0, 40, nullptr, nullptr));
  }
}
BENCHMARK(BM_FormatDepth);

// The page and the window are prepared once; every iteration draws over the pixels the last one
// left.
void BM_BoxColumn(benchmark::State& state)
{
  Setup();
  Page page;
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = SONAR_VIEW_PRIORITY;
  w.u32User = 64;
  for (auto _ : state) T_INFO_vDrawInfoLayer_Instrumentation_SonarView(page.bmp, &w);
}
BENCHMARK(BM_BoxColumn)->Unit(benchmark::kMicrosecond);

void BM_CompassTape(benchmark::State& state)
{
  Setup();
  Page page;
  WINDOW_SPECIFICATION w = {};
  w.currentLayer = CHART_INSTRUMENT_VIEW_PRIORITY;
  for (auto _ : state) T_INFO_vDrawCompassAndXte(page.bmp, &w);
}
BENCHMARK(BM_CompassTape)->Unit(benchmark::kMicrosecond);

void BM_WrapDialogText(benchmark::State& state)
{
  Setup();
  // The two literals join into one string without a line break, so the splits come from the
  // wrapping alone.
  const char* text = "The transducer is not connected. Check the cable at the back of the unit and at the "
                     "transducer, then restart the unit to search for it again.";
  LINEOFTEXT lines[MAX_LINES_OF_TEXT];
  for (auto _ : state)
    benchmark::DoNotOptimize(U_DIALOG_u16ExtractTextIntoLines(text, lines, myriad_pro_bold_size19_font_def_ptr, 326, FALSE));
}
BENCHMARK(BM_WrapDialogText);

}  // namespace

BENCHMARK_MAIN();
