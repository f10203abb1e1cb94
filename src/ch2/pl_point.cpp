// Point layers of the chart presentation: the symbol and text of each feature by its layer and
// class, drawn at its window pixel; navaids through their groups, soundings as figures, and
// annotations placed by their display control.
#include <math.h>
#include <string.h>

#include "gp_plt.h"
#include "pl_point.h"
#include "pl_util.h"

namespace {

// Turns the features of one chart layer into drawing calls. pltr_DrawPointLayer reads the features
// in turn, and s_drawFeature filters each one, rotates its position to a window pixel and picks
// the route: soundings go straight to figures, navaids go to pl_DrawNavaids, and the other layers
// go to plr_GetPointData, which hands over to a chooser by layer code. The choosers draw nothing;
// they fill a PL_POINT_SYMBOL, which s_drawAnnotation or s_drawSymbol then puts on the screen. The
// global Pivot_Table_Point must be set before any symbol is chosen, because pl_SymbolOf takes the
// point table's pivots from it.
enum : UCHAR {
  L_ANNOTATION = 16, L_CONTROL = 28, L_CULTURAL = 32, L_FISH = 48, L_LANDMARK = 64, L_SEABED = 84, L_NAVAIDS = 88,
  L_OBSTRUCTION = 92, L_PORT = 104, L_ROCKS = 124, L_SERVICES = 128, L_SHORELINE = 136, L_SOUNDINGS = 140, L_TRACK = 148,
  L_WRECKS = 176, L_PANORAMIC = 184, L_PORT_SERVICES = 188,
};
enum : UCHAR {
  BUISGL = 19, CGUSTA = 27, CTRPNT = 35, FORSTC = 57, LNDMRK = 76, MARCUL = 92, MORFAC = 94, PILBOP = 100, PRDARE = 107,
  PYLONS = 108, RCTLPT = 116, RSCSTA = 123, SBDARE = 126, SILTNK = 128, SISTAT = 129, SISTAW = 130, SLCONS = 131,
  WEDKLP = 158, WRECKS = 159, BOYINB = 12, ANNOTA = 201, POIWRK = 213, PSGIIO = 214, PANPHO = 215,
};
// Attribute codes as ch2_GetSpecificAttribute takes them; s_first, s_real and s_resourceText pass
// them through unchanged.
enum : UINT16 {
  BOYSHP = 2, CATCTR = 19, CATLMK = 36, CATMOR = 39, CATPRA = 48, CATSIL = 59, CATSLC = 62, CATWRK = 70, COLOUR = 72,
  COMCHA = 74, FUNCTN = 89, NATSUR = 108, OBJNAM = 109, ORIENT = 110, TRAFIC = 136, WATLEV = 151, DSPCNT = 164,
  SUBCAT = 199, CATSER = 204,
};
enum { CHECKPOINT_FEATURES = 64, ANNOTATION_CATEGORY = 208, TRANSPARENT = 7, NIGHT = 15 };
// Drawing code recognises "no symbol" by ndx alone, so the table number here carries no meaning.
const GBITMAPID NONE = {PL_TAB_POINT, PL_SYMBOL_NONE, 1, 1};

// Rows of the layers whose symbol is the point table's, by layer code shifted right by 2.
const struct {
  // For example, layer code 20 gives row 5 and so symbol 2. A code without a row leaves the symbol
  // at none.
  UCHAR row, symbol;
} s_pointDrawData[] = {
    {3, 0},   {4, 10},  {5, 2},   {7, 8},   {8, 9},   {12, 16}, {13, 10}, {15, 20}, {16, 21}, {17, 22},
    {18, 10}, {20, 18}, {21, 37}, {22, 17}, {23, 0},  {24, 32}, {26, 10}, {28, 10}, {31, 1},  {32, 38},
    {33, 10}, {34, 27}, {36, 49}, {37, 25}, {38, 10}, {40, 8},  {41, 10}, {42, 19}, {43, 12},
};

// Errors are the codes below 0x10000000, so PL_ERR_GROUP_FULL (0x8122) stops the layer.
bool s_failed(ERRORCODE e) { return e < 0x10000000u; }

const PLT_SYMBOL_TABLE* s_table(UCHAR number)
{
  // A table's number is not its place in the array, so it has to be searched for; an unlisted
  // number gives null.
  for (const PLT_SYMBOL_TABLE& t : plt_aSymbolTables)
    if (t.number == number) return &t;
  return nullptr;
}

// Returns false when the view range cannot be read, and *pNear is then left as it was. Callers
// treat that as "draw nothing" rather than as an error.
bool s_near(const MAPCONTEXT2* m, bool* pNear)
{
  DOUBLE r = 0;
  if (!ch2_bAccepted(ctk2r_GetViewRange(m, &r))) return false;
  *pNear = r <= 0.5;
  return true;
}

// When the table or number is refused, the symbol becomes none and the pivot keeps its former
// value; this is harmless because a symbol of none is not placed.
void s_set(PL_POINT_SYMBOL* s, UCHAR table, SINT n) { s->sBitmap = pl_SymbolOf(table, n, &s->sPivotPos); }
// The same number is used for both sizes, so the normal and the large point table must keep their
// symbols in the same order.
void s_point(PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set, SINT n) { s_set(s, set->bOldEyes ? PL_TAB_OE_POINT : PL_TAB_POINT, n); }
bool s_night(const PL_POINT_SETTINGS* set) { return set->eDispMode == PL_DISPMODE_NIGHT; }

// The first value of an enumerated or list attribute, 255 when absent; errors returned.
ERRORCODE s_first(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, SINT* v)
{
  *v = 255;
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, code);
  // Only a rejected read is an error. An accepted read that is not CH2_SUCCESS counts as an absent
  // attribute: the value stays 255 and the caller sees success.
  if (!ch2_bAccepted(e)) return e;
  if (e != CH2_SUCCESS) return CH2_SUCCESS;
  // An attribute of another type, or an empty list, also stays at 255, so callers have one test
  // for "nothing usable".
  if (a.ucAttributeType == CH2_ATTR_ENUM) *v = a.uAttributeValue.ucEnum;
  else if (a.ucAttributeType == CH2_ATTR_LIST && a.uAttributeValue.sList.iNoInList > 0) *v = a.uAttributeValue.sList.ucAttributeListValue[0];
  return CH2_SUCCESS;
}

// A real attribute; *pbFound FALSE when absent.
ERRORCODE s_real(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, FLOAT* v, bool* found)
{
  *found = false;
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, code);
  if (!ch2_bAccepted(e)) return e;
  // NaN and infinity count as absent, which keeps them out of the angle arithmetic and the
  // conversions to integer in pl_DrawPP and pl_TrackRouteNumber.
  if (e == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_REAL && isfinite(a.uAttributeValue.fFloat)) {
    *v = a.uAttributeValue.fFloat;
    *found = true;
  }
  return CH2_SUCCESS;
}

// The text resource an attribute names into the symbol's text, at most 1,023 bytes; wide
// texts narrowed to their low bytes.
ERRORCODE s_resourceText(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, const PL_POINT_SETTINGS* set, PL_POINT_SYMBOL* s)
{
  // Cleared first, so that each early return below leaves an empty text and not the one before.
  s->ucText[0] = 0;
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, code);
  if (!ch2_bAccepted(e)) return e;
  // The id is narrowed to 16 bits for the lookup; a larger one would be cut and name a different
  // text, so it is passed over.
  if (e != CH2_SUCCESS || a.ucAttributeType != CH2_ATTR_RESOURCE_ID || set->pResource == nullptr || a.uAttributeValue.ulResourceId > 0xFFFF)
    return CH2_SUCCESS;
  // The length goes in as the room available and comes back as the bytes written, with one byte
  // held back for the terminator.
  UINT16 n = PL_TEXT_BYTES - 1;
  // A text that cannot be fetched is not an error of the feature: the text is emptied and the
  // symbol can still be drawn.
  if (ch2_GetResourceText((UINT16)a.uAttributeValue.ulResourceId, set->pResource, (UCHAR*)s->ucText, &n) != CH2_SUCCESS) n = 0;
  if (n > PL_TEXT_BYTES - 1) n = PL_TEXT_BYTES - 1;
  const RESOURCECONTEXT2* r = set->pResource;
  // A language number outside the directory falls back to the first entry, so the index below
  // stays in range.
  const UINT16 lang = r->usCurrentlySelectedLanguage < CH2_MAX_LANGUAGES ? r->usCurrentlySelectedLanguage : 0;
  if (r->sLanguageDirectory.sLanglist[lang].ucUnicodeIndicator == 1) {
    // Each pair is low byte, then high byte; a character with a high byte set becomes '?'. The
    // bytes 41 00 42 01 turn into "A?" and n goes from 4 to 2. Working in place is possible
    // because position i is written only after 2i and 2i + 1 have been read. An odd last byte is
    // dropped.
    for (UINT16 i = 0; 2 * i + 1 < n; i++) s->ucText[i] = s->ucText[2 * i + 1] ? '?' : s->ucText[2 * i];
    n /= 2;
  }
  s->ucText[n] = 0;
  s->ucText[strnlen(s->ucText, n)] = 0;
  return CH2_SUCCESS;
}

// Wrecks, rocks and obstructions: the small table far without large symbols, else the normal
// or (large symbols near) the large one.
UCHAR s_wroTable(bool near, BOOL oe) { return oe ? (near ? PL_TAB_OE_WRO : PL_TAB_WRO) : (near ? PL_TAB_WRO : PL_TAB_SMALL_WRO); }

// Relies on plr_GetPointData having reset the record, so an unreadable view range leaves no symbol
// and still succeeds.
ERRORCODE s_obstruction(MAPCONTEXT2* m, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  bool near = false;
  if (!s_near(m, &near)) return CH2_SUCCESS;
  const UCHAR t = s_wroTable(near, set->bOldEyes);
  // The small table's numbering differs from the other two, so the night symbol is 8 there and 9
  // in the normal and large tables; the day symbol is 0 in all three.
  s_set(s, t, !s_night(set) ? 0 : t == PL_TAB_SMALL_WRO ? 8 : 9);
  return CH2_SUCCESS;
}

ERRORCODE s_services(FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  // Outside the INT presentation only PILBOP is told apart; the other classes share symbol 38.
  SINT n = cls == PILBOP ? 33 : 38;
  if (set->ePresentation == PL_TOGGLE_INT)
    n = cls == CGUSTA ? 3 : cls == PILBOP ? 33 : cls == RSCSTA ? 36 : cls == SISTAT || cls == SISTAW ? 38 : 17;
  s_point(s, set, n);
  return CH2_SUCCESS;
}

// The landmark category picks the symbol and the function refines a few of them: category 17 gives
// 4 with function 20, 46 with function 30, and 47 otherwise. Category 1 is dealt with by
// pl_DrawLandmark before this is called, because its symbol lies in another table.
SINT s_lndmrk(SINT catlmk, SINT functn)
{
  const bool dwelling = functn == 20 || functn == 21, worship = functn >= 29 && functn <= 31;
  switch (catlmk) {
    case 2: return 7;
    case 3: return 5;
    case 4: return 11;
    case 5: return 14;
    case 6: return 13;
    case 7: return worship ? 29 : 30;
    case 9: case 10: case 12: case 13: return 25;
    case 15: return dwelling ? 4 : 21;
    case 17: return dwelling ? 4 : worship ? 46 : 47;
    case 18: return 51;
    case 19: return 50;
    case 20: return dwelling ? 4 : functn == 26 || functn == 27 ? 28 : 21;
    default: return 21;
  }
}

// The layer drawer reuses one record for all its features, so whatever a chooser does not set must
// be wiped here, or the previous feature's symbol or text would show again.
void s_gather(PL_POINT_SYMBOL* s) { s->ucText[0] = 0, s->sBitmap = NONE, s->sPivotPos = PIXELPOS{0, 0}; }

// The annotation's placement: the display-control entry of the zoom level, when there is one.
struct Placement {
  // False when no entry applies; the other fields are then zero and the text is not drawn.
  bool control;
  SINT alignment, justification, size, dx, dy;
};

ERRORCODE s_placement(MAPCONTEXT2* m, FEATURECONTEXT2* f, Placement* p)
{
  *p = Placement{};
  ATTRIBUTEINFO2 a;
  const ERRORCODE e = ch2_GetSpecificAttribute(m, f, &a, DSPCNT);
  if (!ch2_bAccepted(e)) return e;
  if (e != CH2_SUCCESS || a.ucAttributeType != CH2_ATTR_DISPLAY_CONTROL) return CH2_SUCCESS;
  // Entries count down from the feature's highest zoom level. With a highest level of 5 and a view
  // at 3 the entry is 2; an iScaling of -1 moves it to 1.
  SINT k = (SINT)f->sFeatureRecordInfo.cMaxZoomLevel - m->sChartView.iZoomLevel;
  if (m->sChartView.iScaling < 0) k += m->sChartView.iScaling;
  const SINT n = a.uAttributeValue.sDisplayControl.iNoInDisplayControl;
  // The index is held to the count the attribute states and to the size of the array, since the
  // count comes from chart data. Outside either, the annotation goes without a placement.
  if (k < 0 || k >= n || k >= CH2_DISPLAY_CONTROL_LEVELS) return CH2_SUCCESS;
  SINT direction, top, rotation;
  ch2_DecodeAttributeDisplayControl(&a.uAttributeValue.sDisplayControl.sForZoomLevel[k], &direction, &p->alignment,
                                    &p->justification, &top, &p->size, &rotation, &p->dx, &p->dy);
  p->control = true;
  return CH2_SUCCESS;
}

// The text's lower-left corner by its alignment round the anchor.
void s_align(SINT alignment, SINT w, SINT h, SINT d, SINT* x, SINT* y)
{
  // An unknown alignment leaves the text's corner on the anchor.
  if (alignment < 0 || alignment > 11) return;
  // The remainder gives left, centre or right; the quotient gives top, middle, bottom or baseline
  // on the anchor. Bottom (row 2) needs no move.
  const SINT col = alignment % 3, row = alignment / 3;
  if (col == 1) *x -= w / 2;
  if (col == 2) *x -= w;
  if (row == 0) *y -= h;
  // Centres the part above the descender. With w 40, h 16 and d 4, alignment 4 moves the corner 20
  // left and 4 + 6 = 10 down.
  if (row == 1) *y = (*y - d) - (h - d) / 2;
  if (row == 3) *y -= d;
}

ERRORCODE s_drawAnnotation(MAPCONTEXT2* m, FEATURECONTEXT2* f, GR_CONTEXT* gc, const PL_POINT_SYMBOL* s,
                           const PL_POINT_SETTINGS* set, SINT x, SINT y)
{
  Placement p;
  ERRORCODE e = s_placement(m, f, &p);
  if (s_failed(e)) return e;
  const BOOL oe = set->bOldEyes;
  const SINT len = (SINT)strlen(s->ucText);
  const SINT ox = p.control ? p.dx : 0, oy = p.control ? (oe ? 2 * p.dy : p.dy) : 0;
  if (s->sBitmap.ndx != PL_SYMBOL_NONE) {
    // The symbol moves with the length of the text, three characters being neutral. At normal
    // size, five characters put it 6 pixels further right and an empty text puts it 9 pixels
    // further left.
    const SINT px = s->sPivotPos.px + (3 - len) * (oe ? 5 : 3);
    if (s_failed(e = gr_SetAbsPenPos(gc, x + ox - px, y + oy - s->sPivotPos.py))) return e;
    gr_PrintBitmapWithType(gc, s->sBitmap.type, s->sBitmap.ndx);
  }
  const UCHAR sym = s->sBitmap.ndx;
  // Symbol 40 takes the opposite of the plain text colour: 15 by day and 0 by night. With symbol
  // 10 or none the text is 0 by day and 15 by night, and over other symbols it stays 0.
  const WL_COLOR colour = sym == 10 || sym == PL_SYMBOL_NONE ? (s_night(set) ? NIGHT : 0) : sym == 40 ? (s_night(set) ? 0 : NIGHT) : 0;
  // The text needs a display-control entry with justification 0; otherwise the symbol stands
  // alone.
  if (p.control && p.justification == 0 && len > 0) {
    const SINT font = p.size == 1 ? (oe ? 5 : 2) : (oe ? 4 : 1);
    SINT tx = x + (oe ? 2 * p.dx : p.dx), ty = y + (oe ? 2 * p.dy : p.dy);
    s_align(p.alignment, len * gr_GetFontWidth(font), gr_GetFontHeight(font), gr_GetFontDescender(font), &tx, &ty);
    if (s_failed(e = gr_SetColor(gc, (SINT)colour)) || s_failed(e = gr_SetFontType(gc, font)) ||
        s_failed(e = gr_SetAbsPenPos(gc, tx, ty)) || s_failed(e = gr_PrintString(gc, s->ucText)))
      return e;
  }
  // Puts the colour back so that the text's does not carry over to the next feature.
  return gr_SetColor(gc, 0);
}

ERRORCODE s_drawSymbol(GR_CONTEXT* gc, const PL_POINT_SYMBOL* s, BOOL oe, SINT x, SINT y)
{
  ERRORCODE e = CH2_SUCCESS;
  if (s->sBitmap.ndx != PL_SYMBOL_NONE) {
    if (s_failed(e = gr_SetAbsPenPos(gc, x - s->sPivotPos.px, y - s->sPivotPos.py))) return e;
    gr_PrintBitmapWithType(gc, s->sBitmap.type, s->sBitmap.ndx);
  }
  // The symbol may be none while there is a text, as for seabed letters, so the two are tested
  // separately.
  if (s->ucText[0] == 0) return e;
  // The text starts on the position itself with no pivot. Its colour is whatever s_prepare set for
  // the layer.
  if (s_failed(e = gr_SetAbsPenPos(gc, x, y)) || s_failed(e = gr_SetFontType(gc, oe ? 4 : 1))) return e;
  return gr_PrintString(gc, s->ucText);
}

ERRORCODE s_drawSounding(GR_CONTEXT* gc, const FEATURECONTEXT2* f, const LAYERCONTEXT2* layer, const PLT_CONSTDBASE* db, SINT x, SINT y)
{
  // Both units are brought to one numbering before the conversion: 1 for feet, 2 for fathoms, 0
  // for the rest.
  const SINT from = layer->ucUnitOfMeasure == 3 ? 1 : layer->ucUnitOfMeasure == 4 ? 2 : 0;
  const SINT to = db->DepthUnit == PL_FEET ? 1 : db->DepthUnit == PL_FATHOMS ? 2 : 0;
  ULONG whole = 0;
  SINT tenths = 0;
  UCHAR flags = 0;
  ConvertSpotSoundings(f->sFeatureRecordInfo.fValue, from, to, &whole, &tenths, &flags);
  gr_SetColor(gc, db->DispMode == PL_DISPMODE_NIGHT ? NIGHT : 0);
  gr_SetGMode(gc, 0);
  // A tenths value of -1 tells the printer to leave the tenths out, which differs from printing a
  // zero.
  PrintSpotSoundings(gc, x, y, (flags & PL_SOUNDING_DRYING) != 0, whole, (flags & PL_SOUNDING_NO_TENTHS) ? -1 : tenths,
                     db->OldEyesOn == PL_TOGGLE_ON);
  gr_SetColor(gc, 0);
  // Only this last call's result reaches the caller; the results of the calls above are not looked
  // at.
  return gr_SetGMode(gc, 0);
}

// The context's set-up for a layer's features: its text colour, mode 0, colour 7 transparent.
ERRORCODE s_prepare(GR_CONTEXT* gc, const PLT_CONSTDBASE* db, UCHAR code)
{
  ERRORCODE e;
  // These layers print letters or figures and need a text colour; the others leave the current
  // colour alone.
  if (code == L_SOUNDINGS || code == L_ANNOTATION || code == L_SEABED) {
    if (s_failed(e = gr_SetColor(gc, db->DispMode == PL_DISPMODE_NIGHT ? NIGHT : 0))) return e;
  }
  if (s_failed(e = gr_SetGMode(gc, 0))) return e;
  return gr_SetTranspAttr(gc, TRUE, TRANSPARENT);
}

// State that outlives a single feature: the members of a navaid group arrive as separate features,
// so the two group records must persist until the group ends.
struct LayerWork {
  NAVAID_GROUPDATA navaids;
  LIGHT_GROUPDATA lights;
  PL_POINT_SYMBOL symbol;
};

ERRORCODE s_drawFeature(PLTK_WINDOWINFO* w, const PLT_CONSTDBASE* db, MAPCONTEXT2* m, LAYERCONTEXT2* layer,
                        FEATURECONTEXT2* f, const PL_POINT_SETTINGS* set, LayerWork* k)
{
  const UCHAR code = layer->sLayerInformation.ucLayerCode;
  const BOOL oe = set->bOldEyes;
  // Below full detail the user's choice decides feature by feature. At full detail just the
  // soundings have a switch of their own, the first entry of pltGroupOn.
  if (db->ChartDetail != PL_DETAILED) {
    BOOL shown = TRUE;
    const ERRORCODE e = pl_ProcessUserChartDetail(m, f, code, db->ChartDetail, w, &shown);
    if (s_failed(e)) return e;
    if (!shown) return CH2_SUCCESS;
  } else if (code == L_SOUNDINGS && !w->pltGroupOn[0]) {
    return CH2_SUCCESS;
  }
  POINT px;
  ERRORCODE e = plr_RotatePointOnChartArea(w, POINT{f->sFeatureRecordInfo.lxViewCoordinates, f->sFeatureRecordInfo.lyViewCoordinates}, TRUE, oe, &px);
  if (s_failed(e)) return e;
  GR_CONTEXT* gc = plur_GetChartAreaGC(w);
  // Soundings leave before the symbol steps: they have figures and no entry in the symbol tables.
  if (code == L_SOUNDINGS) return s_drawSounding(gc, f, layer, db, px.x, px.y);
  // Set for each feature because plr_ProcessPointLayer may have left the object-information pivots
  // in place, which would shift the symbols.
  Pivot_Table_Point = Pivot_Table_Point_PLTK;
  PL_POINT_SYMBOL* s = &k->symbol;
  if (code == L_NAVAIDS) {
    // Besides choosing the symbol, this call draws the light sectors itself once a group ends. The
    // symbol it returns is drawn below like the other layers'.
    e = pl_DrawNavaids(m, f, gc, s, px.x, px.y, set->dRotationRad, db->LightSectorsOn, db->PresentationType, &k->navaids,
                       &k->lights, oe, FALSE);
  } else {
    e = plr_GetPointData(m, f, code, set, s);
  }
  if (s_failed(e)) return e;
  if (code == L_ANNOTATION) return s_drawAnnotation(m, f, gc, s, set, px.x, px.y);
  return s_drawSymbol(gc, s, oe, px.x, px.y);
}

}  // namespace

GBITMAPID pl_SymbolOf(UCHAR ucTable, SINT n, PIXELPOS* pv)
{
  const PLT_SYMBOL_TABLE* t = s_table(ucTable);
  // The range is checked before n indexes the pivots. On refusal *pv is not written.
  if (t == nullptr || n < 0 || n >= t->count) return GBITMAPID{ucTable, PL_SYMBOL_NONE, 1, 1};
  *pv = (ucTable == PL_TAB_POINT ? Pivot_Table_Point : t->pivots)[n];
  return GBITMAPID{ucTable, (UCHAR)n, 1, 1};
}

SINT pl_AnnotationNumber(UCHAR ucClass, SINT iSubcat, ULONG ulCategory)
{
  // Other classes take symbol 10 whatever their category.
  if (ucClass != ANNOTA) return 10;
  // Indexed by subcategory, with -1 for none: in category 208, subcategory 3 gives 35 and
  // subcategory 4 gives nothing.
  static const SINT bySubcat[6] = {-1, 40, 39, 35, -1, 6};
  return ulCategory == ANNOTATION_CATEGORY && iSubcat >= 1 && iSubcat <= 5 ? bySubcat[iSubcat] : -1;
}

ERRORCODE pl_DrawAnnotation(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT subcat = 255;
  ERRORCODE e;
  if (s_failed(e = s_resourceText(m, f, OBJNAM, set, s)) || s_failed(e = s_first(m, f, SUBCAT, &subcat))) return e;
  const SINT n = pl_AnnotationNumber(f->sFeatureRecordInfo.ucS57Type, subcat, set->ulAnnotationCategory);
  // With no symbol number the text read above is still kept, so an annotation can consist of text
  // alone.
  if (n >= 0) s_point(s, set, n);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawControlPoint(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT cat = 255;
  const ERRORCODE e = s_first(m, f, CATCTR, &cat);
  // Without a category there is no symbol at all, unlike an unknown category, which gets symbol 8.
  if (s_failed(e) || cat == 255) return e;
  static const SINT byCategory[5] = {8, 45, 31, 17, 1};
  // The range test also guards the index below. In the INT presentation a CTRPNT of category 2
  // gets 31; of category 7 it gets 8.
  const bool own = set->ePresentation == PL_TOGGLE_INT && f->sFeatureRecordInfo.ucS57Type == CTRPNT && cat >= 1 && cat <= 4;
  s_point(s, set, own ? byCategory[cat] : 8);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawLandmark(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT functn, catlmk, catpra, catsil;
  ERRORCODE e;
  if (s_failed(e = s_first(m, f, FUNCTN, &functn)) || s_failed(e = s_first(m, f, CATLMK, &catlmk)) ||
      s_failed(e = s_first(m, f, CATPRA, &catpra)) || s_failed(e = s_first(m, f, CATSIL, &catsil)))
    return e;
  // Tested after the attributes are read, so an attribute error is returned in either
  // presentation.
  if (set->ePresentation != PL_TOGGLE_INT) {
    s_point(s, set, 21);
    return CH2_SUCCESS;
  }
  SINT n = 21;
  switch (f->sFeatureRecordInfo.ucS57Type) {
    case BUISGL:
      n = functn == 20 || functn == 21 ? 4 : functn >= 22 && functn <= 25 ? 42 : functn == 26 || functn == 27 ? 28 : functn == 35 ? 43 : 2;
      break;
    case FORSTC: n = 15; break;
    case LNDMRK:
      // The one landmark drawn from the navaid tables, which is why it bypasses s_point and
      // returns here.
      if (catlmk == 1) {
        s_set(s, set->bOldEyes ? PL_TAB_OE_NAVAIDS : PL_TAB_NAVAIDS, 152);
        return CH2_SUCCESS;
      }
      n = s_lndmrk(catlmk, functn);
      break;
    case PRDARE: n = catpra == 1 || catpra == 2 ? 24 : catpra == 5 ? 13 : catpra == 8 ? 43 : catpra == 9 ? 50 : 41; break;
    case SILTNK: n = catsil == 3 ? 47 : catsil == 4 ? 48 : catsil == 2 ? 44 : 43; break;
    default: break;
  }
  s_point(s, set, n);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawNatureofSeabed(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT natsur = 255;
  const ERRORCODE e = s_first(m, f, NATSUR, &natsur);
  if (s_failed(e)) return e;
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  // With no seabed nature given, WEDKLP still has its own letters, SBDARE shows nothing, and other
  // classes get the general symbol.
  if (natsur == 255) {
    if (cls == WEDKLP) strcpy(s->ucText, "Wd");
    else if (cls != SBDARE) s_point(s, set, 37);
    return CH2_SUCCESS;
  }
  if (cls != SBDARE) {
    s_point(s, set, 37);
    return CH2_SUCCESS;
  }
  // Indexed by the nature value: 4 gives "S" and 17 gives "Sh". Empty entries are values without
  // letters, which draw nothing.
  static const char* const texts[19] = {"", "M", "Cy", "Si", "S", "St", "G", "P", "Cb", "R", "", "R", "", "", "Co", "", "", "Sh", "R"};
  if (natsur >= 0 && natsur <= 18) strcpy(s->ucText, texts[natsur]);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawPorts(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT catmor;
  NAVAID_DATA d;
  // The record starts uninitialised and 255 means absent to the navaid chooser, so each value has
  // to be filled before it is passed on.
  for (ULONG& c : d.ulColour) c = 255;
  d.ulCatras = d.ulTopshp = d.ulMarsys = d.ulBoyshp = d.ulBcnshp = d.ulCatcam = 255;
  SINT shape, colour;
  ERRORCODE e;
  if (s_failed(e = s_first(m, f, CATMOR, &catmor)) || s_failed(e = s_first(m, f, BOYSHP, &shape)) ||
      s_failed(e = s_first(m, f, COLOUR, &colour)))
    return e;
  const bool morfac = f->sFeatureRecordInfo.ucS57Type == MORFAC;
  // This mooring is drawn as a buoy: its shape and first colour are packed as a navaid of class
  // BOYINB and the navaid chooser picks the symbol.
  if (set->ePresentation == PL_TOGGLE_INT && morfac && catmor == 7) {
    d.ulBoyshp = (ULONG)shape;
    d.ulColour[0] = (ULONG)colour;
    // An absent colour must give a count of 0, or 255 would be counted as a colour.
    d.iNoInList = colour == 255 ? 0 : 1;
    s->sBitmap = pl_ProcessNavaidBitmaps(m, BOYINB, &d, &s->sPivotPos, PL_TOGGLE_INT, set->bOldEyes);
    return CH2_SUCCESS;
  }
  s_point(s, set, morfac ? 26 : 10);
  return CH2_SUCCESS;
}

SINT pl_PortServiceNumber(UCHAR ucClass, SINT iCatser)
{
  // Service 1 is the first entry, so a value is looked up one place lower: 3 gives symbol 1 and 14
  // gives symbol 0. As 0 is a real symbol, none has to be -1.
  static const UCHAR byService[53] = {14, 14, 1,  27, 27, 26, 22, 8,  8,  8,  8, 21, 8,  0,  17, 17, 17, 22,
                                      25, 25, 11, 1,  24, 24, 10, 1,  3,  3,  3, 3,  16, 5,  18, 4,  4,  2,
                                      6,  6,  7,  23, 23, 13, 12, 1,  15, 15, 15, 19, 28, 20, 9,  20, 8};
  return ucClass == PSGIIO && iCatser >= 1 && iCatser <= 53 ? byService[iCatser - 1] : -1;
}

ERRORCODE pl_DrawPortServices(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT cat = 255;
  const ERRORCODE e = s_first(m, f, CATSER, &cat);
  // Can run before the error is tested, because a failed read leaves cat at 255, which yields -1.
  const SINT n = pl_PortServiceNumber(f->sFeatureRecordInfo.ucS57Type, cat);
  if (!s_failed(e) && n >= 0) s_set(s, set->bOldEyes ? PL_TAB_OE_PORT_SERVICES : PL_TAB_PORT_SERVICES, n);
  return e;
}

ERRORCODE pl_DrawPP(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  if (f->sFeatureRecordInfo.ucS57Type != PANPHO) return CH2_SUCCESS;
  FLOAT o = 0;
  bool found = false;
  const ERRORCODE e = s_real(m, f, ORIENT, &o, &found);
  if (s_failed(e)) return e;
  // Without an orientation the first symbol is used.
  SINT n = 0;
  if (found) {
    // Radians to degrees, cut to whole degrees.
    SINT r = (SINT)(set->dRotationRad * 57.29577951308232);
    if (r < 0) r += 360;
    // Both forms give the direction relative to the rotated chart, equal up to a full turn, which
    // the next steps take out.
    DOUBLE d = r > 180 ? o + 360 - r : o - r;
    d = fmod(d, 360);
    // fmod keeps the sign of its argument, so a negative remainder is brought up into 0 to 360.
    if (d < 0) d += 360;
    // Sixteen symbols, 22.5 degrees apart, chosen by the nearest. An orientation of 90 on a chart
    // turned by 30 gives 60, then 71.25 / 22.5, so symbol 3. The mask wraps the top of the circle:
    // 350 comes to 16 and becomes 0.
    n = d < 22.5 ? 0 : (SINT)((d + 11.25) / 22.5) & 15;
  }
  s_set(s, set->bOldEyes ? PL_TAB_OE_PANORAMIC : PL_TAB_PANORAMIC, n);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawRocks(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT watlev = 255;
  bool near = false;
  const ERRORCODE e = s_first(m, f, WATLEV, &watlev);
  // If only the view range fails, e is still a success and the feature simply shows nothing.
  if (s_failed(e) || !s_near(m, &near)) return e;
  const UCHAR t = s_wroTable(near, set->bOldEyes);
  const bool small = t == PL_TAB_SMALL_WRO, night = s_night(set);
  // In the small table each rock symbol sits one place lower than in the normal and large ones.
  // Water levels 3 and 5 have night versions: level 3 at night is 9 in the small table and 10 in
  // the others.
  SINT n = small ? 1 : 2;
  if (watlev == 3) n = small ? (night ? 9 : 2) : (night ? 10 : 3);
  else if (watlev == 4) n = small ? 3 : 4;
  else if (watlev == 5) n = small ? (night ? 10 : 4) : (night ? 11 : 5);
  s_set(s, t, n);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawWrecks(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  if (cls == POIWRK) {
    // Does not depend on the view range, so the small table is never used for this class.
    s_set(s, set->bOldEyes ? PL_TAB_OE_WRO : PL_TAB_WRO, 1);
    return CH2_SUCCESS;
  }
  if (cls != WRECKS) return CH2_SUCCESS;
  SINT catwrk = 255;
  bool near = false;
  const ERRORCODE e = s_first(m, f, CATWRK, &catwrk);
  if (s_failed(e) || !s_near(m, &near)) return e;
  const UCHAR t = s_wroTable(near, set->bOldEyes);
  const bool small = t == PL_TAB_SMALL_WRO;
  SINT n = catwrk == 2 ? (small ? 6 : 7) : catwrk == 5 ? (small ? 7 : 8) : (small ? 5 : 6);
  // Category 2 alone has a night version; the other categories keep their day symbol.
  if (catwrk == 2 && s_night(set)) n = small ? 11 : 12;
  s_set(s, t, n);
  return CH2_SUCCESS;
}

ERRORCODE pl_DrawShoreline(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  if (f->sFeatureRecordInfo.ucS57Type != SLCONS) {
    s_point(s, set, 27);
    return CH2_SUCCESS;
  }
  SINT cat = 255;
  const ERRORCODE e = s_first(m, f, CATSLC, &cat);
  // Construction of another category, or of none, has no point symbol; this is not an error.
  if (!s_failed(e) && cat == 12) s_point(s, set, 34);
  return e;
}

SINT pl_TrackRouteNumber(UCHAR ucClass, SINT iTrafic, FLOAT fOrient)
{
  if (ucClass != RCTLPT) return 25;
  // Written as a negated range so that NaN, which fails every comparison, is refused as well.
  if (!(fOrient >= 0 && fOrient < 360)) return -1;  // a direction past the arrows: none
  // Sixteen arrows, 1 to 16, each covering 22.5 degrees from its own direction upwards: 50 degrees
  // gives 1 + 2 = 3.
  if (iTrafic == 3) return 1 + (SINT)(fOrient / 22.5f);
  // Opposite directions share a two-way arrow, so eight are enough, 17 to 24: 50 and 230 degrees
  // both give 19.
  if (iTrafic == 4) return 17 + (SINT)(fmodf(fOrient, 180) / 22.5f);
  return 0;
}

ERRORCODE plr_DrawTrackRoute(MAPCONTEXT2* m, FEATURECONTEXT2* f, PL_POINT_SYMBOL* s, const PL_POINT_SETTINGS* set)
{
  s_gather(s);
  SINT trafic = 255;
  FLOAT orient = 0;
  bool found = false;
  ERRORCODE e;
  if (s_failed(e = s_resourceText(m, f, COMCHA, set, s)) || s_failed(e = s_first(m, f, TRAFIC, &trafic)) ||
      s_failed(e = s_real(m, f, ORIENT, &orient, &found)))
    return e;
  // A missing orientation counts as 0 and so gives the first arrow of its kind. When the number is
  // -1 the text read above remains.
  const SINT n = pl_TrackRouteNumber(f->sFeatureRecordInfo.ucS57Type, trafic, found ? orient : 0);
  if (n >= 0) s_set(s, set->bOldEyes ? PL_TAB_OE_TRACK : PL_TAB_TRACK, n);
  return CH2_SUCCESS;
}

ERRORCODE plr_GetPointData(MAPCONTEXT2* m, FEATURECONTEXT2* f, UCHAR code, const PL_POINT_SETTINGS* set, PL_POINT_SYMBOL* s)
{
  // Needed for the cases that set a symbol directly or leave it unset, such as s_obstruction; the
  // pl_ choosers reset the record again themselves.
  s_gather(s);
  const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
  const bool intl = set->ePresentation == PL_TOGGLE_INT;
  switch (code) {
    case L_ANNOTATION: return pl_DrawAnnotation(m, f, s, set);
    case L_CONTROL: return pl_DrawControlPoint(m, f, s, set);
    case L_CULTURAL: s_point(s, set, intl && cls == PYLONS ? 17 : 9); return CH2_SUCCESS;
    case L_FISH: s_point(s, set, intl && cls == MARCUL ? 23 : 16); return CH2_SUCCESS;
    case L_LANDMARK: return pl_DrawLandmark(m, f, s, set);
    case L_SEABED: return pl_DrawNatureofSeabed(m, f, s, set);
    case L_OBSTRUCTION: return s_obstruction(m, s, set);
    case L_PORT: return pl_DrawPorts(m, f, s, set);
    case L_ROCKS: return pl_DrawRocks(m, f, s, set);
    case L_SERVICES: return s_services(f, s, set);
    case L_SHORELINE: return pl_DrawShoreline(m, f, s, set);
    case L_TRACK: return plr_DrawTrackRoute(m, f, s, set);
    case L_WRECKS: return pl_DrawWrecks(m, f, s, set);
    case L_PANORAMIC: return pl_DrawPP(m, f, s, set);
    case L_PORT_SERVICES: return pl_DrawPortServices(m, f, s, set);
    default:
      // Reached by layers without a rule of their own; their symbol depends on the layer alone and
      // not on class or attributes.
      for (const auto& r : s_pointDrawData)
        if (r.row == plu_GetIndex(code)) s_point(s, set, r.symbol);
      return CH2_SUCCESS;
  }
}

ERRORCODE plr_ProcessPointLayer(MAPCONTEXT2* m, FEATURECONTEXT2* f, UCHAR code, const PL_POINT_SETTINGS* set, BOOL bObjInfo,
                                PL_POINT_SYMBOL* s)
{
  // The choice of pivots stays in force after the return, for whoever next asks for a point
  // symbol.
  Pivot_Table_Point = bObjInfo ? Pivot_Table_Point_ObjInfo : Pivot_Table_Point_PLTK;
  return plr_GetPointData(m, f, code, set, s);
}

ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* w, const PLT_CONSTDBASE* db, MAPCONTEXT2* m, RESOURCECONTEXT2* r, LAYERCONTEXT2* layer)
{
  static LayerWork s_work;  // the chart task's alone: too large for its stack
  // Both records are static, so a group left unfinished by the previous layer would otherwise take
  // in this layer's first navaids.
  pl_ClearNavaidGroupData(&s_work.navaids);
  pl_ClearLightGroupData(&s_work.lights);
  // Filled by position, so the order must follow the fields of PL_POINT_SETTINGS. Without rotation
  // data the angle is 0.
  const PL_POINT_SETTINGS set = {db->OldEyesOn == PL_TOGGLE_ON, db->PresentationType, db->DispMode,
                                 db->pRotateInfo != nullptr ? db->pRotateInfo->AngleRad : 0.0, r,
                                 layer->sLayerInformation.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation};
  const SINT flags = pl_FeatureFilterFlags(m);
  ERRORCODE e;
  for (SINT n = 1;; n++) {
    FEATURECONTEXT2 f;
    e = ch2_GetFeature(m, layer, &f, flags);
    // Running out of features is the normal way out. Any other result but success ends the layer
    // and is passed to the caller, warnings included.
    if (e == CH2_WARN_END_OF_FEATURES) return CH2_SUCCESS;
    if (e != CH2_SUCCESS) return e;
    // Left until a first feature has been read, so an empty layer does not touch the drawing
    // context.
    if (n == 1 && s_failed(e = s_prepare(plur_GetChartAreaGC(w), db, layer->sLayerInformation.ucLayerCode))) return e;
    if (s_failed(e = s_drawFeature(w, db, m, layer, &f, &set, &s_work))) return e;
    // Gives the caller a chance to stop after every 64 features read, including those filtered
    // out. What has been drawn so far stays.
    if (n % CHECKPOINT_FEATURES == 0 && w->pCheckpointFunction != nullptr && w->pCheckpointFunction()) return PL_ERR_STOPPED;
  }
}
