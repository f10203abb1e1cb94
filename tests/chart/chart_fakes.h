// Recording fakes of the chart engines and the layer catalogue: every call appends one line
// "name(arguments)" to a log the test reads back; the lake-map fake renders a picture the test
// sets.
#pragma once

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "u_chart_generic.h"

namespace chart_test {

// One log for the whole test program, in call order across all the fakes. It grows until
// InstallFakes clears it.
inline std::vector<std::string> g_calls;

inline void Note(const char* name, const std::string& args = "") { g_calls.push_back(std::string(name) + "(" + args + ")"); }
inline std::string Num(double d)
{
  char b[64];
  // Six significant digits, without trailing zeros: 46.5 is logged as "46.5" and 1234567 as
  // "1.23457e+06". Expected strings in tests have to be written the same way.
  snprintf(b, sizeof b, "%.6g", d);
  return b;
}

// The name is pasted into the function and also turned into the logged text, so a setter n called
// with TRUE logs "n(1)".
#define FAKE_BOOL(n) inline void fake_##n(BOOLEAN b) { Note(#n, b ? "1" : "0"); }
#define FAKE_INT(n) inline void fake_##n(int v) { Note(#n, std::to_string(v)); }
#define FAKE_DOUBLE(n) inline void fake_##n(double d) { Note(#n, Num(d)); }
// The setter lists are expanded twice, here into functions and below into table entries, so a
// setter added to a list gets its fake and its entry together.
BRENMAR_BOOL_SETTERS(FAKE_BOOL)
BRENMAR_INT_SETTERS(FAKE_INT)
BRENMAR_DOUBLE_SETTERS(FAKE_DOUBLE)
#undef FAKE_BOOL
#undef FAKE_INT
#undef FAKE_DOUBLE

inline int g_renderPercentage = 100;

// The table is filled by position: the bool, int and double setters first, then the lambdas. Their
// order must follow the members of the struct, since entries of the same signature could be
// swapped without a compile error.
inline const U_CHART_BRENMAR_ENGINE g_fakeBrenmar = {
#define FAKE_ENTRY(n) fake_##n,
    BRENMAR_BOOL_SETTERS(FAKE_ENTRY) BRENMAR_INT_SETTERS(FAKE_ENTRY) BRENMAR_DOUBLE_SETTERS(FAKE_ENTRY)
#undef FAKE_ENTRY
        [] { Note("vInitTavChart"); },
    [](const char* d, const void*) { Note("vAddMapFilePath", d); },
    [] { Note("vUpdateTavChartSource"); },
    [] { Note("vCloseTavChart"); },
    [](int w, int h) { Note("SetViewSize", std::to_string(w) + "," + std::to_string(h)); },
    [](double lat, double lon) { Note("SetViewPosition", Num(lat) + "," + Num(lon)); },
    [] { Note("vSetTavViews"); },
    [](int w, int h, U32*, int view) {
      // Only the sizes and the view are logged; the pixel buffer is left untouched.
      Note("vRenderTavChart", std::to_string(w) + "," + std::to_string(h) + "," + std::to_string(view));
      return 0;
    },
    [](int view) {
      Note("GetRenderingPercentage", std::to_string(view));
      return g_renderPercentage;
    },
    [](U32 s) -> BOOLEAN {
      Note("bSetBrenmarGPSTimeInSec", std::to_string(s));
      return TRUE;
    },
};

// ---- lake-map library

inline ClPalette g_palette = {};
// A bitmap place with no picture byte gets 0.
inline std::vector<U8> g_picture;  // rows top to bottom, g_pictureWidth wide
inline int g_pictureWidth = 0;
inline ClError g_renderResult = clError_Success;
inline bool g_createSucceeds = true;
inline bool g_metric = true;
inline ClRenderChartParams g_lastParams = {};
inline int g_instance = 0;
inline int g_createPathZone = 15;  // ClCreatePath's answer: 0, the card does not open

inline const U_CHART_TARNVALE_LIBRARY g_fakeTarnvale = {
    [](const char* path) -> ClInstanceHandle {
      Note("ClCreateInstance", path);
      // The address of g_instance serves only as a handle that is not null; nothing is stored
      // behind it.
      return g_createSucceeds ? &g_instance : nullptr;
    },
    [](ClInstanceHandle) { Note("ClDestroyInstance"); },
    [](void*, unsigned n) {
      Note("ClSetHeap", std::to_string(n));
      return 1;
    },
    [](void** pp) {
      Note("ClReleaseHeap");
      // No heap is kept by the fake, so releasing it only clears the caller's pointer.
      if (pp) *pp = nullptr;
      return 1;
    },
    [](ClInstanceHandle, ClPalette** pp) {
      *pp = &g_palette;
      return 1;
    },
    [](ClInstanceHandle, const char* path) {
      Note("ClCreatePath", path);
      return g_createPathZone;
    },
    [](ClInstanceHandle h, ClRenderChartParams* p, ClBitmap* b, CL_ABORT_CALLBACK abort, int user) -> ClError {
      // The parameters are copied, so a test can examine them after the caller's own struct is
      // gone.
      g_lastParams = *p;
      Note("ClRenderChart", std::to_string(b->iWidth) + "x" + std::to_string(b->iHeight));
      if (g_renderResult == clError_ChartRenderAbort && abort(h, user)) return clError_ChartRenderAbort;
      // An error result returns before the bitmap is written, so its old contents stay.
      if (g_renderResult != clError_Success) return g_renderResult;
      for (int y = 0; y < b->iHeight; y++)
        for (int x = 0; x < b->iWidth; x++)
          b->pData[y * b->iWidth + x] = x < g_pictureWidth && (size_t)(y * g_pictureWidth + x) < g_picture.size()
                                            ? g_picture[y * g_pictureWidth + x]
                                            : 0;
      return clError_Success;
    },
    [](double s) { return s / 2; },
    [](const char*, char* buf, int n) {
      // snprintf cuts the 16 letters to the caller's buffer and always ends them: a size of 9
      // gives "LakeCard".
      snprintf(buf, (size_t)n, "%s", "LakeCardNameLong");
      return 1;
    },
    [] { return g_metric ? 1 : 0; },
    [](int type) { Note("ClSetLayerType", std::to_string(type)); },
    [](int overlay) { Note("SetOverlayInProgressTK", std::to_string(overlay)); },
};

// ---- catalogue: layers with a directory and a cache id each

struct FakeLayer {
  // The catalogue hands out pointers into these strings, so they hold only until g_layers is
  // changed.
  std::string path, id;
  S32 kind;
};
inline std::vector<FakeLayer> g_layers;
inline bool g_catalogueLoaded = true;

// An index past the end gives a null path, a null id and kind -1.
inline const U_CHART_CATALOGUE g_fakeCatalogue = {
    []() -> BOOLEAN { return g_catalogueLoaded ? TRUE : FALSE; },
    [] { return (U32)g_layers.size(); },
    [](U32 i) { return i < g_layers.size() ? g_layers[i].path.c_str() : nullptr; },
    [](U32 i) { return i < g_layers.size() ? g_layers[i].id.c_str() : nullptr; },
    [](U32 i) { return i < g_layers.size() ? g_layers[i].kind : -1; },
};

// Call this at the start of a test, before setting any answers, because it resets them. The
// picture, its width, the palette and the last render parameters keep their values.
inline void InstallFakes()
{
  g_calls.clear();
  g_layers.clear();
  g_catalogueLoaded = true;
  g_createSucceeds = true;
  g_createPathZone = 15;
  g_metric = true;
  g_renderResult = clError_Success;
  g_renderPercentage = 100;
  U_CHART_GENERIC_vSetEnginesForTest(&g_fakeBrenmar, &g_fakeTarnvale, &g_fakeCatalogue);
}

inline size_t Count(const std::string& prefix)
{
  size_t n = 0;
  // The comparison is at position 0 and has no bracket added, so "ClSet" counts both ClSetHeap and
  // ClSetLayerType; pass "ClSetHeap(" for one function.
  for (const auto& c : g_calls) n += c.rfind(prefix, 0) == 0;
  return n;
}
inline std::string Find(const std::string& name)
{
  // The added bracket makes the whole name match. The first such call is returned, or an empty
  // string if there was none.
  for (const auto& c : g_calls)
    if (c.rfind(name + "(", 0) == 0) return c;
  return "";
}

}  // namespace chart_test
