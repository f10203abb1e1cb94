// The presentation engine's layer loop and its user-detail filter: the next layer of a map is
// read, passed over by its id, the view's range or its switch, or handed by its type to the
// point, line or area drawer.
#include <math.h>

#include "pl_window.h"

namespace {

// Object classes and attributes the filter reads.
enum : UCHAR {
  // The same numbering as in pl_area.cpp; a class used in both must have the same value.
  ACHARE = 1, ADMARE = 3, BRIDGE = 17, CANALS = 22, CBLSUB = 26, COALNE = 29, DEPCNT = 42, FAIRWY = 52, FLODOC = 54,
  HULKES = 66, MARCUL = 92, NAVLNE = 95, OBSTRN = 96, PONTON = 105, PYLONS = 108, RCRTCL = 115, RIVERS = 122,
  UWTROC = 154, WRECKS = 159,
};
enum : UINT16 { RESTRN = 120, VALDCO = 138, VALSOU = 143 };

enum { USER_GROUP_OTHERS = 20, RESTRN_LIST_LIMIT = 15 };
// The limit itself counts as shallow: a sounding of exactly 50 belongs to the structures' group.
constexpr FLOAT SHALLOW_VALSOU = 50;  // metres: dangers this shallow go with the offshore structures

// Both ends belong to the range.
bool s_inside(UCHAR code, UCHAR from, UCHAR to) { return from <= code && code <= to; }

// The group of a feature outside the listed layers: floating structures shown, dangers by their
// sounding, the rest the others' group.
ERRORCODE s_otherGroup(MAPCONTEXT2* m, FEATURECONTEXT2* f, SINT* piGroup)
{
  switch (f->sFeatureRecordInfo.ucS57Type) {
    case FLODOC:
    case HULKES:
    case PONTON: *piGroup = -1; return CH2_SUCCESS;
    case MARCUL:
    case OBSTRN:
    case UWTROC:
    case WRECKS: {
      ATTRIBUTEINFO2 a;
      const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, VALSOU);
      if (!ch2_bAccepted(e)) return e;
      // A danger without a sounding, or with one that is not a real number, is not shallow. A
      // wreck at 30 goes to group 1, one at 80 or of unknown depth to the others.
      const bool shallow = e == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_REAL && a.uAttributeValue.fFloat <= SHALLOW_VALSOU;
      *piGroup = shallow ? 1 : USER_GROUP_OTHERS;
      return CH2_SUCCESS;
    }
    default: *piGroup = USER_GROUP_OTHERS; return CH2_SUCCESS;
  }
}

// The user group deciding a feature: -1 always shown, -2 always hidden.
ERRORCODE s_group(MAPCONTEXT2* m, FEATURECONTEXT2* f, UCHAR code, SINT* g)
{
  // The layer code is matched first and the class only splits within it. The first matching branch
  // decides, so a new range must not overlap an earlier one.
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  *g = USER_GROUP_OTHERS;
  if (code == 9 || code == 10) *g = cls == ADMARE ? 18 : 20;
  else if (s_inside(code, 12, 14)) {
    *g = 13;
    // Anchorages are group 13 unless their restriction list, of which up to 15 values are read,
    // contains 1; then they are group 14.
    if (cls == ACHARE) {
      ATTRIBUTEINFO2 a;
      const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, RESTRN);
      if (!ch2_bAccepted(e)) return e;
      if (e == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_LIST) {
        const SINT n = a.uAttributeValue.sList.iNoInList < RESTRN_LIST_LIMIT ? a.uAttributeValue.sList.iNoInList : RESTRN_LIST_LIMIT;
        for (SINT i = 0; i < n; i++)
          if (a.uAttributeValue.sList.ucAttributeListValue[i] == 1) *g = 14;
      }
    }
  } else if (code == 16 || s_inside(code, 136, 138)) *g = -1;
  else if (code == 20 || code == 22) *g = 11;
  else if (code == 25 || code == 26) *g = cls == CBLSUB ? 20 : 6;
  else if (s_inside(code, 32, 34)) *g = cls == BRIDGE || cls == PYLONS ? 6 : 20;
  else if (code == 37 || code == 38) {
    *g = -1;
    // Depth contours need their value: without one they are hidden, at 0 they follow group 4, at
    // any other depth they are always shown.
    if (cls == DEPCNT) {
      ATTRIBUTEINFO2 a;
      if (ch2_GetSpecificAttribute(m, f, &a, VALDCO) != CH2_SUCCESS) *g = -2;
      else if (a.ucAttributeType == CH2_ATTR_REAL && a.uAttributeValue.fFloat == 0) *g = 4;
    }
  } else if (s_inside(code, 60, 62)) *g = cls == COALNE ? 5 : -1;
  else if (code == 80 || code == 82) *g = 17;
  else if (s_inside(code, 84, 86)) *g = 19;
  else if (s_inside(code, 88, 90)) *g = 7;
  else if (s_inside(code, 96, 98) || s_inside(code, 144, 146)) *g = 1;
  else if (s_inside(code, 100, 102)) *g = 6;
  else if (code == 113) *g = -2;
  else if (code == 117 || code == 118 || code == 157 || code == 158 || code == 168 || code == 170) *g = 15;
  else if (code == 140) *g = 0;
  else if (s_inside(code, 148, 150)) *g = cls == FAIRWY ? 3 : cls == NAVLNE ? 20 : cls == RCRTCL ? 10 : 9;
  else if (code == 173 || code == 174) *g = cls == CANALS || cls == RIVERS ? 2 : 20;
  else if (code == 181 || code == 182) *g = 3;
  else return s_otherGroup(m, f, g);
  return CH2_SUCCESS;
}

}  // namespace

// Gives the answer in *pbShow, apart from the error code. On a failed attribute read it holds the
// switch of the others' group.
ERRORCODE pl_ProcessUserChartDetail(MAPCONTEXT2* m, FEATURECONTEXT2* f, UCHAR code, PL_CHARTDETAIL detail,
                                    const PLTK_WINDOWINFO* w, BOOL* pbShow)
{
  *pbShow = TRUE;
  if (detail == PL_DETAILED) return CH2_SUCCESS;
  *pbShow = w->pltGroupOn[USER_GROUP_OTHERS];
  SINT g = USER_GROUP_OTHERS;
  // -1 and -2 are answers, not groups, and are sorted out below before g may index pltGroupOn.
  const ERRORCODE e = s_group(m, f, code, &g);
  if (!ch2_bAccepted(e)) return e;
  *pbShow = g == -1 ? TRUE : g == -2 ? FALSE : w->pltGroupOn[g];
  return CH2_SUCCESS;
}

SINT pl_FeatureFilterFlags(const MAPCONTEXT2* m)
{
  // The zoom filter joins in only once the scaling reaches the header's iMaxOvz; equal counts as
  // reached.
  return m->sMapZoom.iScaling < m->sMapHeader.sEnvLim.iMaxOvz ? CH2_FILTER_VIEW : CH2_FILTER_VIEW | CH2_FILTER_ZOOM;
}

// Handles one layer per call; the caller passes bFirst for the first and goes on until
// CH2_WARN_END_OF_LAYERS. flags must be the same object throughout, because ucLayerType remembers
// the type of the previous layer.
ERRORCODE pltr_DrawLayer(PLTK_WINDOWINFO* w, MAPCONTEXT2* m, RESOURCECONTEXT2* r, const PLT_CONSTDBASE* db, BOOL bFirst,
                         PL_DRAW_FLAGS* flags)
{
  flags->bRequiredRedraw = FALSE;
  LAYERCONTEXT2 layer;
  const ERRORCODE e = ch2_GetLayer(m, &layer, bFirst);
  if (!ch2_bAccepted(e)) return e;
  if (e != CH2_SUCCESS) {
    // The end of the layers asks for a redraw too, just as a change of type does.
    flags->bRequiredRedraw = TRUE;
    return CH2_WARN_END_OF_LAYERS;
  }
  const UCHAR code = layer.sLayerInformation.ucLayerCode;
  const UCHAR id = ch2_GetLayerIDFromLayerCode(code), type = ch2_GetLayerTypeFromLayerCode(code);
  // Rounded before the comparisons, so a range of 4.4 still shows cultural layers and 4.5 becomes
  // 5 and drops them.
  const float range = roundf(m->sMapView.fRange);
  bool drawn = id != PL_LAYER_GROUP && id != PL_LAYER_METADATA;
  if (id == PL_LAYER_CULTURAL && range > 4) drawn = false;
  if ((id == PL_LAYER_LAKE || id == PL_LAYER_RELIEF) && range > 8) drawn = false;
  // The user's switch is asked last, only for layers that the id and the range let through.
  if (drawn && !ch2_IsLayerOn(m, code)) drawn = false;
  if (!drawn) {
    // The type is stored for a layer passed over as well, without a redraw, so a drawn layer of
    // the same type after it sees no change.
    flags->ucLayerType = type;
    return CH2_SUCCESS;
  }
  // Called only for layers about to be drawn, before any of their features is read.
  if (w->LayerCodeCallback != nullptr) w->LayerCodeCallback(w, code);
  if (type != flags->ucLayerType) {
    flags->ucLayerType = type;
    flags->bRequiredRedraw = TRUE;
  }
  // The drawer's result is returned as it is, a stop included. A type other than 0, 1 or 2 draws
  // nothing and counts as success.
  switch (type) {
    case 0: return pltr_DrawPointLayer(w, db, m, r, &layer);
    case 1: return pltr_DrawLineLayer(w, db, m, &layer);
    case 2: return pltr_DrawAreaLayer(w, db, m, &layer, &flags->bDrgAreaFound);
    default: return CH2_SUCCESS;
  }
}
