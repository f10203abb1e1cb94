// Line layers of the chart presentation.
#include "pl_line.h"

#include <math.h>

namespace {

// Draws one line layer by choosing stroke styles for a feature and then stroking its vector chunks
// once per style. pltr_DrawLineLayer drops undrawn layers, reads features in turn and asks
// pl_ProcessLineData for their styles. That dispatcher goes by the feature's class first and uses
// the layer's table row for classes without a case. It empties the style list before the helpers
// append to it, and the list order is the drawing order, so later styles cover earlier ones.
enum : UCHAR {
  CBLOHD = 25, CBLSUB = 26, CONVYR = 30, DEPARE = 41, DEPCNT = 42, NAVLNE = 95, PIPOHD = 103, PONTON = 105, RECTRC = 119,
  RIVERS = 122, SLCONS = 131, ROAEDG = 208,
};
enum : UINT16 { CATTRK = 65, STATUS = 131, VALDCO = 138, CATROA = 158 };
enum : UCHAR { NEVER_DRAWN = 8, UNDULATING = 255 };
enum { CHECKPOINT_CHUNKS = 64, CONTOUR_ALL = 255, STATUS_INTERMITTENT = 5, ROAD_DETAIL_ZOOM = 9 };

struct LineRow {
  WL_COLOR colour;
  UCHAR type;
};

// By layer code shifted right by 2; every width 1.
const LineRow s_rows[64] = {
    {9, 8},  {9, 8},  {13, 0}, {10, 0}, {9, 8}, {0, 0},  {9, 4},  {9, 0}, {8, 0},  {8, 0},  {13, 0}, {13, 3}, {9, 4},
    {9, 8},  {6, 0},  {0, 0},  {8, 0},  {13, 0}, {13, 0}, {9, 8}, {9, 0}, {0, 2},  {0, 0},  {0, 2},  {0, 0},  {0, 4},
    {8, 0},  {0, 254}, {7, 0}, {9, 0},  {0, 0}, {0, 2},  {13, 0}, {8, 0}, {8, 0},  {9, 8},  {13, 0}, {13, 0}, {0, 0},
    {0, 4},  {0, 0},  {2, 0},  {9, 0},  {12, 0}, {0, 4}, {9, 8},  {9, 8}, {9, 8},  {9, 8},  {9, 8},  {9, 8},  {9, 8},
    {9, 8},  {9, 8},  {9, 8},  {9, 8},  {9, 8}, {9, 8},  {9, 8},  {9, 8}, {9, 8},  {9, 8},  {9, 8},  {9, 8},
};

// Layers whose black lines turn to the night colour.
bool s_nightLayer(UCHAR code)
{
  // Matched on the whole layer code, unlike s_rows: 60 and 61 share row 15, yet only 61 turns at
  // night. Codes 37 and 137 have colour 8 in their rows, not 0.
  switch (code) {
    case 37: case 61: case 85: case 93: case 97: case 101: case 137: case 157: case 161: return true;
    default: return false;
  }
}

void s_one(LINE_LAYER_DATA* o, WL_COLOR colour, UCHAR type, UCHAR size = 1)
{
  // A style past the capacity is dropped silently. NumOfLines must have been set to 0 before the
  // first call.
  if (o->NumOfLines >= PL_MAX_STYLES) return;
  o->LineData[o->NumOfLines++] = LINE_DATA{colour, type, size, 0};
}

WL_COLOR s_black(const PL_LINE_INFO* i) { return i->DispMode == PL_DISPMODE_NIGHT ? PL_NIGHT_COLOUR : 0; }

}  // namespace

// Decides for the whole layer before a feature is read, so it also hides features whose class has
// its own case in pl_ProcessLineData.
BOOL pl_IsLineLayerDrawn(UCHAR code) { return s_rows[plu_GetIndex(code)].type != NEVER_DRAWN; }

ERRORCODE pl_ProcessDepthData(MAPCONTEXT2* m, FEATURECONTEXT2* f, const PL_LINE_INFO* info, LINE_LAYER_DATA* o)
{
  ATTRIBUTEINFO2 a;
  // A result other than CH2_SUCCESS, errors included, leaves the feature without a style and lets
  // the layer go on.
  if (ch2_GetSpecificAttribute(m, f, &a, VALDCO) != CH2_SUCCESS) return CH2_SUCCESS;
  bool drawn = info->ucDepthContour == CONTOUR_ALL;
  if (!drawn) {
    SLONG deepest = info->ucDepthContour;
    const ERRORCODE e = pl_ConvertDepthValue(&deepest, a.ucUnitOfMeasure, info->DepthUnit);
    if (!ch2_bAccepted(e)) return e;
    // Halves round up: against a limit of 10, a VALDCO of 10.4 becomes 10 and is drawn, while 10.5
    // becomes 11 and is not. A limit that converts to exactly 255 also draws everything.
    drawn = deepest == CONTOUR_ALL || floor(a.uAttributeValue.fFloat + 0.5) <= deepest;
  }
  if (drawn) s_one(o, info->DispMode == PL_DISPMODE_NIGHT ? PL_NIGHT_COLOUR : 8, 0);
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessRecTracks(MAPCONTEXT2* m, FEATURECONTEXT2* f, const PL_LINE_INFO* info, LINE_LAYER_DATA* o)
{
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, CATTRK);
  if (!ch2_bAccepted(e)) return e;
  // An accepted read without a usable CATTRK still draws the track, with line type 1.
  const bool solid = e == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_ENUM && a.uAttributeValue.ucEnum == 1;
  s_one(o, s_black(info), solid ? 0 : 1);
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessRiversData(MAPCONTEXT2* m, FEATURECONTEXT2* f, LINE_LAYER_DATA* o)
{
  ATTRIBUTEINFO2 a;
  // The count is tested before the first entry is read. Only that entry matters: 5 followed by 1
  // gives a style, 1 followed by 5 gives none.
  if (ch2_GetSpecificAttribute(m, f, &a, STATUS) == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_LIST &&
      a.uAttributeValue.sList.iNoInList > 0 && a.uAttributeValue.sList.ucAttributeListValue[0] == STATUS_INTERMITTENT)
    s_one(o, 12, 4);
  return CH2_SUCCESS;
}

void pl_RoadEdgeStyles(SINT catroa, SINT zoomLevel, LINE_LAYER_DATA* o)
{
  o->NumOfLines = 0;
  switch (catroa) {
    // The wide style goes first and the narrow one on top, so 2 pixels of colour 15 over 4 of
    // colour 4 leave a border on both sides. Swapping them would hide the narrow line.
    case 1: s_one(o, 4, 0, 4), s_one(o, 15, 0, 2); break;
    case 2: s_one(o, 9, 0, 3), s_one(o, 11, 0, 2); break;
    case 3:
    case 4: s_one(o, 0, 0, 2), s_one(o, 9, 0, 1); break;
    case 5:
    case 6: s_one(o, 0, 0, 2), s_one(o, 15, 0, 1); break;
    default: s_one(o, 0, 0, 1); break;
  }
  // Cutting the count to 1 drops the upper style. Each case above adds at least one, so entry 0 is
  // filled; for catroa 1 it shrinks from 4 pixels to 2, for the default it grows from 1 to 2.
  if (zoomLevel > ROAD_DETAIL_ZOOM) {
    o->NumOfLines = 1;
    o->LineData[0].PixelSize = 2;
  }
}

ERRORCODE pl_ProcessRoadgData(MAPCONTEXT2* m, FEATURECONTEXT2* f, LINE_LAYER_DATA* o)
{
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, CATROA);
  if (!ch2_bAccepted(e)) return e;
  const SINT catroa = e == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_ENUM ? a.uAttributeValue.ucEnum : -1;
  pl_RoadEdgeStyles(catroa, m->sChartView.iZoomLevel, o);
  return CH2_SUCCESS;
}

ERRORCODE pl_ProcessLineData(MAPCONTEXT2* m, FEATURECONTEXT2* f, const PL_LINE_INFO* info, LINE_LAYER_DATA* o)
{
  o->NumOfLines = 0;
  switch (f->sFeatureRecordInfo.ucS57Type) {
    case CBLOHD:
    case CONVYR: s_one(o, 9, 0); return CH2_SUCCESS;
    case CBLSUB: s_one(o, 9, UNDULATING); return CH2_SUCCESS;
    case DEPARE:
    case DEPCNT: return pl_ProcessDepthData(m, f, info, o);
    case NAVLNE: s_one(o, 0, 3); return CH2_SUCCESS;
    case PIPOHD: s_one(o, s_black(info), 0); return CH2_SUCCESS;
    case PONTON:
    case SLCONS: s_one(o, PL_LAND_FILL_COLOUR, 0); return CH2_SUCCESS;
    case RECTRC: return pl_ProcessRecTracks(m, f, info, o);
    case RIVERS: return pl_ProcessRiversData(m, f, o);
    case ROAEDG: return pl_ProcessRoadgData(m, f, o);
    default: {
      const LineRow& r = s_rows[plu_GetIndex(info->ucLayerCode)];
      if (r.type == NEVER_DRAWN) return CH2_SUCCESS;
      s_one(o, info->DispMode == PL_DISPMODE_NIGHT && s_nightLayer(info->ucLayerCode) ? PL_NIGHT_COLOUR : r.colour, r.type);
      return CH2_SUCCESS;
    }
  }
}

ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* w, const PLT_CONSTDBASE* db, MAPCONTEXT2* m, LAYERCONTEXT2* layer)
{
  const UCHAR code = layer->sLayerInformation.ucLayerCode;
  if (!pl_IsLineLayerDrawn(code)) return CH2_SUCCESS;
  // Filled by position, so the values must follow the field order of PL_LINE_INFO.
  const PL_LINE_INFO info = {code, db->APViewType, db->ucDepthContour, db->DepthUnit, db->DispMode};
  const SINT flags = pl_FeatureFilterFlags(m);
  const BOOL oldEyes = db->OldEyesOn == PL_TOGGLE_ON;
  GR_CONTEXT* gc = plur_GetChartAreaGC(w);
  SINT chunks = 0;
  for (;;) {
    FEATURECONTEXT2 f;
    ERRORCODE e = ch2_GetFeature(m, layer, &f, flags);
    if (e == CH2_WARN_END_OF_FEATURES) return CH2_SUCCESS;
    if (e != CH2_SUCCESS) return e;
    LINE_LAYER_DATA styles;
    if (!ch2_bAccepted(e = pl_ProcessLineData(m, &f, &info, &styles))) return e;
    if (db->ChartDetail != PL_DETAILED) {
      BOOL shown = TRUE;
      if (!ch2_bAccepted(e = pl_ProcessUserChartDetail(m, &f, code, db->ChartDetail, w, &shown))) return e;
      if (!shown) continue;
    }
    VECTORCONTEXT2 v{};
    MAPDATA2 d;
    do {
      // An accepted result other than CH2_SUCCESS means more chunks follow, and CH2_SUCCESS marks
      // the last. The loop condition needs e intact, which is why drawing results go into g.
      e = ch2_GetVector(m, layer, &f, &v, &d);
      if (!ch2_bAccepted(e)) return e;
      if (d.iCount >= 2 && styles.NumOfLines > 0) {
        // Runs once per chunk, outside the style loop, because all styles draw the same buffer.
        // iCount counts coordinates, two to a point, hence the halving.
        ERRORCODE g = plr_RotateVectorialData(w, db->pRotateInfo, d.iBuf, d.iCount / 2, TRUE, oldEyes);
        if (!ch2_bAccepted(g)) return g;
        for (SINT s = 0; s < styles.NumOfLines; s++) {
          if (!ch2_bAccepted(g = plr_PrepareWLForDrawingLines(&styles.LineData[s], gc))) return g;
          if (!ch2_bAccepted(g = plur_DrawLineBuffer(gc, &d))) return g;
        }
        if (!ch2_bAccepted(g = plu_ResetWL(gc))) return g;
      }
      // The counter runs on across features, so many short features still reach the callback, at
      // chunks 64, 128 and so on. What was drawn before a stop stays drawn.
      if (++chunks % CHECKPOINT_CHUNKS == 0 && w->pCheckpointFunction != nullptr && w->pCheckpointFunction())
        return PL_ERR_STOPPED;
    } while (e != CH2_SUCCESS);
  }
}
