// libFuzzer target of the vendor chart access: any bytes as a chart file, read through a reader
// over the byte array that jumps on an unknown chart id or past the end (as the chart's block
// cache does), with the file's first bytes as its address block. It runs the presence test, the
// map directory, the port-services directory, the language directory with each language's text
// index and lookups of ids the bytes name, and for each map its zoom, the layer walk, the
// feature walk with both filters, every attribute of each feature, relation data and vector
// decoding at a scaling the input chooses, every feature loaded into the object-info list, and
// the feature searches, and the map drawn layer by layer through the presentation engine into a
// small window. Every walk must end, nothing may read outside its buffers, and drawing writes
// nothing outside the window.
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>

#include "gp2chart.h"
#include "gp_plt.h"
#include "pl_window.h"
#include "xp_store.h"

namespace {

const SINT CHART = 1;
const uint8_t* s_data = nullptr;
size_t s_size = 0;
UINT32 s_blockEnd = 0;  // the last address of the address block
jmp_buf s_jump;

uint8_t s_one(CHARTCONTEXT2* c)
{
  if (c->ChartId != CHART) longjmp(s_jump, 1);
  if (c->ReadingType == CH2_READ_AUTO && c->Address <= s_blockEnd) c->ReadingType = CH2_READ_ADDRESS_BLOCK;
  if (c->ReadingType == CH2_READ_ADDRESS_BLOCK && c->Address > s_blockEnd) longjmp(s_jump, 1);
  if (c->Address >= s_size) longjmp(s_jump, 1);
  return s_data[c->Address++];
}
SINT s_byte(CHARTCONTEXT2* c) { return s_one(c); }
SINT s_word(CHARTCONTEXT2* c)
{
  const SINT lo = s_one(c);
  return lo | s_one(c) << 8;
}
UINT32 s_long(CHARTCONTEXT2* c)
{
  const UINT32 lo = (UINT32)s_word(c);
  return lo | (UINT32)s_word(c) << 16;
}
const CH2_READCALLBACKS s_readers = {s_byte, s_word, s_long};

// Contexts live outside the jumping calls: nothing with a destructor is passed over.
struct Work {
  MAPHEADER2 headers[4];
  MAPDIRECTORY2 dir;
  MAPCONTEXT2 map;
  LAYERCONTEXT2 layer;
  FEATURECONTEXT2 feature;
  VECTORCONTEXT2 vector;
  MAPDATA2 data;
  RELATIONBUFFER2 relations;
  BLUEPAGESCONTEXT2 ports;
  ATTRIBUTEINFO2 attribute;
  RESOURCECONTEXT2 texts;
  SEARCHCONTEXT2 search;
  MULTIPLESEARCHRESULT2 found;
};
Work s_w;
XP_OBJSLIST_CONTEXT s_list;  // the object-info list every feature is loaded into

void s_features(SINT iFlags)
{
  for (int n = 0; n < 2000 && ch2_GetFeature(&s_w.map, &s_w.layer, &s_w.feature, iFlags) == CH2_SUCCESS; n++) {
    // every attribute in turn, and one by code
    for (int k = 0; k < 70 && ch2_GetAttribute(&s_w.map, &s_w.feature, &s_w.attribute, k == 0) != CH2_WARN_NO_MORE_ATTRIBUTES; k++)
      if (s_w.attribute.ucAttributeType == CH2_ATTR_DISPLAY_CONTROL &&
          (s_w.attribute.uAttributeValue.sDisplayControl.iNoInDisplayControl < 0 ||
           s_w.attribute.uAttributeValue.sDisplayControl.iNoInDisplayControl > CH2_DISPLAY_CONTROL_LEVELS))
        __builtin_trap();
    ch2_GetSpecificAttribute(&s_w.map, &s_w.feature, &s_w.attribute, (UINT16)(n * 7 % 260));
    s_list.sFeatureCtx = s_w.feature;
    xp_load_object_info(&s_w.map, &s_list, 1);
    if (s_list.sObjsInfo.iMaxLines < 0 || s_list.sObjsInfo.iMaxLines > XP_MAX_OBJECTS) __builtin_trap();
    for (SINT k = 0; k < s_list.sObjsInfo.iMaxLines; k++)
      if (s_list.sObjsInfo.sObjDescr[k].iMaxLines < 0 || s_list.sObjsInfo.sObjDescr[k].iMaxLines > XP_MAX_ENTRIES) __builtin_trap();
    const UINT16 t = s_w.feature.usRecordTypeOfFeature & 0xFF;
    if (t == CH2_REC_RELATION) {
      if (ch2_GetRelationData(CHART, &s_w.feature, &s_w.relations, TRUE) == CH2_WARN_BUFFER_FULL)
        for (int k = 0; k < 100 && ch2_GetRelationData(CHART, &s_w.feature, &s_w.relations, FALSE) == CH2_WARN_BUFFER_FULL; k++) {
        }
      continue;
    }
    if (t < CH2_REC_AREA || t > CH2_REC_LINES_2) continue;
    for (int k = 0; k < 500 && s_w.layer.usCurrentState != LAYERSTATE_ENDOF_RECORD2; k++) {
      const ERRORCODE e = t <= CH2_REC_AREAS_2 && (k & 1) ? ch2_GetVectorForBridge(&s_w.map, &s_w.layer, &s_w.feature, &s_w.vector, &s_w.data)
                                                        : ch2_GetVector(&s_w.map, &s_w.layer, &s_w.feature, &s_w.vector, &s_w.data);
      if (s_w.data.iCount < 0 || s_w.data.iCount > CH2_MAPDATA_VALUES) __builtin_trap();
      if (!ch2_bAccepted(e)) break;
    }
  }
}

// The presentation's window: 256 x 192 pixels between guard words, its polygon fill and mask.
enum { W = 256, H = 192, GUARD = 16, GUARD_WORD = 0x5A5A5A5A };
UINT32 s_pixels[GUARD + W * H / 2 + GUARD];
UINT32 s_mask[(W / 32) * H];
GL_POLYFILL s_fill;
GR_CONTEXT s_gc;
GP_ROTCONTEXT s_rot;
POINT s_centre = {W / 2, H / 2};
PLTK_WINDOWINFO s_window;

// The symbol tables and the six fonts, as the unit installs them at start-up.
void s_install()
{
  static bool s_done = false;
  if (s_done) return;
  s_done = true;
  plt_InstallPatternsAndBitmaps();
  static FONT fonts[6];
  SINT (*const init[6])(FONT*) = {fnt_INIT_Vavudiziz06x09,      fnt_INIT_Vavudiziz06x11,      fnt_INIT_Vavudiziz09x15,
                                  fnt_INIT_Vavudiziz12x17_OldEy, fnt_INIT_Vavudiziz12x21_OldEy, fnt_INIT_Vavudiziz18x29_OldEy};
  for (int i = 0; i < 6; i++) init[i](&fonts[i]), gr_AddFont(&fonts[i], i);
}

// Every layer of the map drawn, turned when the input asks, in the user's detail or in full,
// in US or INT presentation, with the chart's texts for the point symbols.
void s_draw(MAPCONTEXT2* m, SINT iScaling)
{
  s_install();
  for (size_t i = 0; i < GUARD; i++) s_pixels[i] = s_pixels[GUARD + W * H / 2 + i] = GUARD_WORD;
  gr_InitGC(&s_gc, PIXELDIM{W, H}, (VSCREENPTR)(s_pixels + GUARD));
  gr_PolyFillInit(&s_fill, PIXELDIM{W, H}, (VSCREENPTR)s_mask);
  gr_ResetRotationContext(&s_rot);
  if (iScaling & 1) gr_SetRotationAngle(&s_rot, 30);
  pltr_InitWL(&s_window, &s_gc, &s_rot, &s_centre, &s_centre);
  for (BOOL& g : s_window.pltGroupOn) g = iScaling & 2 ? TRUE : FALSE;
  PLT_CONSTDBASE db{};
  db.DepthUnit = iScaling & 4 ? PL_FEET : PL_METERS;
  db.ucDepthContour = (UCHAR)(iScaling & 8 ? 255 : 10);
  db.ucSafetyContour = 5;
  db.pRotateInfo = &s_rot;
  db.pPolyFillDescr = &s_fill;
  db.OldEyesOn = iScaling & 1 ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
  db.DispMode = iScaling & 2 ? PL_DISPMODE_NIGHT : PL_DISPMODE_DAY;
  db.ChartDetail = iScaling & 4 ? PL_DETAILED : PL_USER;
  db.LightSectorsOn = PL_TOGGLE_ON;
  db.PresentationType = iScaling & 8 ? PL_TOGGLE_INT : PL_TOGGLE_US;
  ch2_SetAllLayersOn(m);
  m->sMapView.fRange = iScaling & 2 ? 0.25f : 1;  // near and far symbols
  PL_DRAW_FLAGS flags{};
  ERRORCODE e = pltr_DrawLayer(&s_window, m, &s_w.texts, &db, TRUE, &flags);
  for (int n = 0; n < 300 && e == CH2_SUCCESS; n++) e = pltr_DrawLayer(&s_window, m, &s_w.texts, &db, FALSE, &flags);
  for (size_t i = 0; i < GUARD; i++)
    if (s_pixels[i] != GUARD_WORD || s_pixels[GUARD + W * H / 2 + i] != GUARD_WORD) __builtin_trap();
}

void s_map(const MAPHEADER2* h, SINT iScaling)
{
  ch2_ClearMapHeader(&s_w.map);
  ch2_SetMapHeader(&s_w.map, h);
  xp_reset_objectinfo_list(&s_list);
  if (ch2_CalcMapZoom(&s_w.map, h->iMaxScale, 1024, 768) == CH2_ERR_ZERO_DIVISOR) return;
  {  // a view, its grid and distances from the header's figures, on a copy
    MAPCONTEXT2 m = s_w.map;
    ch2_CalcMapZoom(&m, h->iMaxScale - 3, 1024, 768);
    BOOL bCentred;
    ch2_CalcMapView(&m, POINT{h->slResolutionX / 2, h->slResolutionY / 2}, 2, &bCentred);
    FLOAT d;
    ch2_LinearDistance(&m, m.sMapView.sPointLeftBottom, m.sMapView.sPointRightTop, FALSE, &d);
    ch2_AutoRange(h->slLeftInMercatorMeters, h->slBottomInMercatorMeters, h->slRightInMercatorMeters,
                  h->slTopInMercatorMeters, 0.25, 768, &d);
    // the nearest points, lines (both modes) and areas (both modes) to the map's middle
    ch2_SetAllLayersOn(&m);
    ch2_CalcChartView(&m);
    m.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
    SEARCHCONTEXT2* s = &s_w.search;
    for (int kind = 0; kind < 5; kind++) {
      *s = SEARCHCONTEXT2{};
      s->sCriteria.lLongitudeCoordinates = (SLONG)(((S64)h->slLeftInMercatorMeters + h->slRightInMercatorMeters) / 2);
      s->sCriteria.lLatitudeCoordinates = (SLONG)(((S64)h->slBottomInMercatorMeters + h->slTopInMercatorMeters) / 2);
      s->sCriteria.usVALFLAG = 2;
      for (int call = 0; call < 25; call++) {
        const BOOL first = call == 0 ? TRUE : FALSE;
        const ERRORCODE e = kind == 0   ? ch2_FindPoint(&m, 0, &s_w.feature, s, first, FALSE, TRUE)
                            : kind < 3 ? ch2_FindLine(&m, 0, &s_w.feature, s, first, TRUE, TRUE, kind - 1)
                                       : ch2_FindArea(&m, 0, &s_w.feature, s, first, FALSE, TRUE, kind - 3);
        if (s->iNearestCount < 0 || s->iNearestCount > CH2_SEARCH_BATCH) __builtin_trap();
        if (e != CH2_SUCCESS) break;
      }
    }
  }
  s_w.map.sMapView.sLeftBottomInMM = POINT{h->slLeftInMercatorMeters, h->slBottomInMercatorMeters};
  s_w.map.sMapView.sRightTopInMM = POINT{h->slRightInMercatorMeters, h->slTopInMercatorMeters};
  s_w.map.sVideoSize = VIDEOMEMORYSIZE2{1024, 768};
  s_w.map.sChartView.iScaling = iScaling;
  s_w.map.sChartView.iZoomLevel = 4;
  ch2_CountLayers(&s_w.map);
  for (BOOL first = TRUE; ch2_GetLayer(&s_w.map, &s_w.layer, first) == CH2_SUCCESS; first = FALSE) {
    s_features(first ? 0 : CH2_FILTER_VIEW | CH2_FILTER_ZOOM);
    if (++s_w.map.usCurrentLayerNumber > 300) break;
  }
  s_w.map.sVideoSize = VIDEOMEMORYSIZE2{W, H};
  s_draw(&s_w.map, iScaling);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const UINT32 s_bound = 20000;  // walks end sooner than in the unit, to keep runs short
  ch2_SetWalkBoundForTest(&s_bound);
  ch2_SetReadCallbacks(&s_readers);
  s_data = data;
  s_size = size;
  s_blockEnd = size < 1024 ? (size ? (UINT32)size - 1 : 0) : 1023;
  // the scaling of the vector decoding: the last byte, -3 to 12
  const SINT iScaling = size ? (SINT)(data[size - 1] % 16) - 3 : 0;
  s_w = Work{};
  s_w.dir = MAPDIRECTORY2{0, 4, s_w.headers};
  const CHARTCONFIG2 config = {CHART, TRUE, 2, ADDRESSBLOCK2{0, s_blockEnd}};
  if (setjmp(s_jump) == 0) {
    SINT n = 0;
    ch2_ChartPresence(CHART);
    ch2_GetMapDirectoryCount(&config, &n);
    ch2_ClearMapDirectory(&s_w.dir);
    ch2_LoadMapDirectory(&config, &s_w.dir, &n);
  }
  if (setjmp(s_jump) == 0 && ch2_LoadBluePagesDirectory(CHART, &s_w.ports) == CH2_SUCCESS) {
    UINT32 a = 0;
    for (int k = 0; k < 1000 && ch2_GetBluePagesAddress(&s_w.ports, &a, k == 0) == CH2_SUCCESS; k++) {
    }
  }
  // texts: each language's index, and ids the bytes name
  s_w.texts.iChartDeviceId = CHART;
  SINT nLanguages = 0;
  if (setjmp(s_jump) == 0 && ch2_LoadLanguageDirectory(CHART, &s_w.texts, &nLanguages) == CH2_SUCCESS) {
    if (nLanguages < 0 || nLanguages > CH2_MAX_LANGUAGES) __builtin_trap();
    static SINT s_l;
    for (s_l = 0; s_l < nLanguages; s_l++) {
      if (setjmp(s_jump) != 0) continue;
      s_w.texts.usCurrentlySelectedLanguage = (UINT16)s_l;
      ch2_LoadTextResourceTable(&s_w.texts);
      UCHAR text[64];
      for (size_t k = 0; k + 1 < size && k < 64; k += 2) {
        UINT16 len = sizeof text;
        ch2_GetResourceText((UINT16)(data[k] | data[k + 1] << 8), &s_w.texts, text, &len);
        if (len > sizeof text) __builtin_trap();
      }
    }
  }
  if (s_w.dir.iNumOfMaps < 0 || s_w.dir.iNumOfMaps > 4) __builtin_trap();
  static SINT s_i;  // kept across the jump
  for (s_i = 0; s_i < s_w.dir.iNumOfMaps; s_i++)
    if (setjmp(s_jump) == 0) s_map(&s_w.headers[s_i], iScaling);
  // searches by id over every map, and by id in the first map's box
  if (setjmp(s_jump) == 0) ch2_FindPointByID(CHART, &s_w.dir, size, &s_w.map, &s_w.feature);
  if (s_w.dir.iNumOfMaps > 0 && setjmp(s_jump) == 0) {
    const MAPHEADER2* h = &s_w.headers[0];
    const ULONG ids[] = {1, 2, (ULONG)size};
    s_w.found.ulCount = 0;
    ch2_FindPointByMultipeIDsInArea(CHART, h->slLeftInMercatorMeters, h->slBottomInMercatorMeters, h->slRightInMercatorMeters,
                                    h->slTopInMercatorMeters, &s_w.dir, ids, 3, &s_w.found);
    if (s_w.found.ulCount > CH2_SEARCH_BATCH) __builtin_trap();
  }
  ch2_SetWalkBoundForTest(nullptr);
  return 0;
}
