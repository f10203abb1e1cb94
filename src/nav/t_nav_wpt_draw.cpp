// Waypoint drawing on chart and radar panes (see the header).
#include "t_nav_wpt_draw.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "g_box.h"
#include "g_circle.h"
#include "g_icon.h"
#include "h_memory.h"
#include "model.h"
#include "gp_navig.h"
#include "t_nav_draw_int.h"
#include "t_nav_edit.h"
#include "t_nav_icons.h"
#include "t_nav_outlined_names.h"
#include "t_nav_overlay_nbr.h"
#include "t_nav_task.h"
#include "t_nav_vessel.h"
#include "u_convert.h"

// Draws waypoints with labels, casting rings, target rings, a grid and proximity flags on a chart
// or radar pane. A position becomes metres relative to the pane centre, is tested against the
// drawing limit, and only then becomes a pixel where icon and label are put. Drawing waypoints
// also collects candidate indices in s_ProxTable, which T_NAV_vRenderProximityFlags turns into
// flags for the nearest ones. A frame therefore clears the table, draws its waypoints and then
// renders the flags. The table and its counts are module-wide statics, so all panes share them.
enum {
  COLOR_DARK = 32,
  COLOR_WHITE = 35,
  COLOR_RING = 37,
  COLOR_FLAG_DARK = 40,
  COLOR_SWEEP_TEXT = 101,
  COLOR_LABEL_BOX = 238,
  VENDOR_RING = 23,
  NAME_BYTES = NAV_NAME_SIZE,
  LABEL_BYTES = NAME_BYTES + 8,  // the name, "..." (wide: six bytes) and a two-byte end
  LABEL_NAME_BYTES = 10,         // a label shows the name's first ten bytes
  FLAG_CURSOR_TOP = 421,
  RING_STEP_DEGREES = 5,
};
static const float PROXIMITY_MAX_SPEED = 15.0f;
static const double METRES_PER_NM = 1852.0;

// Waypoint indices in drawing order. Entries not filled since the last clear are -1, which is
// where s_indexAt stops.
static S16 s_ProxTable[NAV_PROXIMITY_CANDIDATES];
// Holds two things in turn: the number of candidates while waypoints are drawn, and the number of
// nearest ones kept once the flags are rendered.
static U32 s_u32WPPCount = 0;
// Waypoint indices in the order their flags were drawn, farthest first.
static U16 s_aDrawnFlags[NAV_PROXIMITY_FLAGS];
static U32 s_u32DrawnFlags = 0;
static void (*s_pfnSweepCursor)(S32, S32) = nullptr;

void T_NAV_vRegisterSweepCursorWaypoint(void (*pfn)(S32 x, S32 y)) { s_pfnSweepCursor = pfn; }

// 0xFF in every byte makes each S16 entry -1. Without this call the candidates of one frame would
// add to those of the one before until the table is full.
void T_NAV_vClearProximityTable(void)
{
  memset(s_ProxTable, 0xFF, sizeof s_ProxTable);
  s_u32WPPCount = s_u32DrawnFlags = 0;
}
U32 T_NAV_u32ProximityCount(void) { return s_u32WPPCount; }
U32 T_NAV_u32DrawnProximityFlags(U16 au16Index[NAV_PROXIMITY_FLAGS])
{
  // The entries past the returned count are not written, so the caller may read only that many.
  memcpy(au16Index, s_aDrawnFlags, s_u32DrawnFlags * sizeof *s_aDrawnFlags);
  return s_u32DrawnFlags;
}

// ---- Shared steps ----
static BOOLEAN s_sweepView(void) { return NAV_DRAW_bSweepView(U_VIEW_eCurrentView()); }
static COLOR s_radarText(void) { return NAV_DRAW_color(s_sweepView() && NAV_DRAW_u32("SMSC", 0) == 2 ? COLOR_SWEEP_TEXT : COLOR_WHITE); }

// Narrower than s_namedWaypoint, which accepts any status but 0.
static BOOLEAN s_drawableStatus(const WAYPOINT* w) { return w->u8Status >= 1 && w->u8Status <= 3; }

// The waypoint's pixel when it lies inside the drawing limit.
static BOOLEAN s_pixelOf(const NAV_VIEW_INFO* v, POINT mm, BOOLEAN bRadar, POINT* pPixel)
{
  // The limit is tested on metres before the conversion, which works with 32-bit products that a
  // far position could exceed. On FALSE *pPixel is left as it was.
  POINT rel = NAV_ptRelative(v, mm);
  if (!NAV_bInside(rel, T_NAV_s32ClipLimitMM(v, bRadar))) return FALSE;
  T_NAV_vToPixel(v, &rel, bRadar);
  *pPixel = rel;
  return TRUE;
}

// The name field with a two-byte end (a full field has none of its own).
static void s_name(const WAYPOINT* w, char* out)
{
  // Zeroing the remainder ends the name for 8-bit and 16-bit characters alike, and lets later
  // steps copy all NAME_BYTES + 2 bytes. out must have that size.
  memcpy(out, w->sName, LABEL_NAME_BYTES);
  memset(out + LABEL_NAME_BYTES, 0, NAME_BYTES + 2 - LABEL_NAME_BYTES);
}

static const char* s_dots(void) { return U_WSTRING_bIsUnicodeLanguage() ? U_WSTRING_pcWide<"...">() : "..."; }

void T_NAV_vRenderOutlinedName(BITMAP* pBitmap, POINT at, const FONT_DEF* pFont, const char* pName, COLOR text,
                               COLOR outline)
{
  // When this call has put the name, nothing is left to do. Otherwise the outline is made of four
  // copies, each one pixel off diagonally, and the text goes on last so that it covers them.
  if (T_NAV_bPutOutlinedName(pBitmap, at, pFont, pName, text, outline)) return;
  static const S32 d[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
  for (const auto& o : d) {
    POINT p{at.x + o[0], at.y + o[1]};
    T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, outline, &p, pFont, pName);
  }
  T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, text, &at, pFont, pName);
}

// A label starting this far off the pane cannot reach it: its glyphs are not walked. A label is
// one line of at most 13 characters of the 14-point font, with its outline.
static BOOLEAN s_labelMayShow(const BITMAP* b, POINT at)
{
  // y grows upwards, so s32ClipTop is the larger value. With the left clip at 0, a label starting
  // at x = -240 is still tried and one at -241 is not.
  enum { LABEL_REACH = 240, LABEL_RISE = 40 };
  return at.x <= b->s32ClipRight && at.x + LABEL_REACH >= b->s32ClipLeft && at.y - LABEL_RISE <= b->s32ClipTop &&
         at.y + LABEL_RISE >= b->s32ClipBottom;
}

// Gathers what is the same for all waypoints of a frame, so that T_NAV_vRenderWaypointWith need
// not read settings and measure the dots for each one.
NAV_WPT_SETTINGS T_NAV_tWaypointSettings(void)
{
  NAV_WPT_SETTINGS s;
  s.bDeclutter = NAV_DRAW_b("SNWD");
  s.bProximity = NAV_DRAW_b("SNWP");
  s.fSpeed = NAV_DRAW_f("ISPD", 0);
  s.u32Palette = NAV_DRAW_u32("SPAL", 0);
  s.pFont = NAV_DRAW_pFont14();
  s.s32DotsWidth = (S32)G_STRING_u32GetWidth(s.pFont, s_dots());
  return s;
}

static const ICON* s_icon(U16 index, const WAYPOINT* w, BOOLEAN decluttered)
{
  const BOOLEAN local = T_NAV_TWR_bIsLocalWaypoint(index);
  const BOOLEAN small = w->u8Icon != NAV_MOB_ICON && decluttered;
  // A man-overboard icon keeps its full size even when decluttered. The modulo keeps an icon
  // number beyond the table inside it.
  const ICON* icon = small ? (local ? &Waypoint_dctr_icon : &Waypoint_dctr_remote_icon)
                           : (local ? g_NAV_Icons_Large : g_NAV_Icons_Remote)[w->u8Icon % NAV_LARGE_ICON_COUNT];
  // Comes last because the start of the current route outranks every other choice, the
  // man-overboard icon included.
  if (g_NAV_CurrentRoute.nCount > 0 && g_NAV_CurrentRoute.anWaypoint[0] == index) icon = &WaypointStart_icon;
  return icon;
}

static void s_putCentred(BITMAP* b, const ICON* icon, POINT px)
{
  // s_iconMayShow works out the same corner; change both together. An icon 16 wide centred on x =
  // 100 starts at 93.
  const POINT at{px.x - icon->nWidth / 2 + 1, px.y - icon->nHeight / 2};
  G_ICON_vPut(b, icon, &at);
}

// The label of a waypoint whose room (pixels) is less than its name: cut with "...".
static void s_fitLabel(const NAV_WPT_SETTINGS& st, const char* name, S32 room, S32 iconWidth, char* out)
{
  const FONT_DEF* f = st.pFont;
  const S32 dots = st.s32DotsWidth;
  // Two zero bytes make an empty text in both character widths; this is what remains when there is
  // no room.
  out[0] = out[1] = 0;
  if (room >= (S32)T_NAV_EDIT_u32GetWidthWaypointName(f, name) + iconWidth) {
    memcpy(out, name, NAME_BYTES + 2);
    return;
  }
  if (room <= dots + iconWidth) return;
  // 16-bit characters are taken two bytes at a time, at most six of them; the international
  // models outside Japanese measure the first one as the navigation screens do.
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  const bool firstAsScreens = wide && MODEL_bInternationalModel4() && nCurrentLanguage() != LANGUAGE_JAPANESE;
  // Room 60, icon 16 and dots 9 leave a budget of 35. Of a name with six characters of 8 pixels,
  // four fit (32), the fifth would reach 40, and the label becomes four characters and the dots.
  const S32 budget = room - iconWidth - dots, step = wide ? 2 : 1;
  S32 width = 0, n = 0;
  char one[4] = {};
  // A 16-bit character may have one zero byte, so a wide name ends only where both bytes are zero.
  while ((name[n] || (wide && name[n + 1])) && n + step <= NAME_BYTES) {
    // one has four bytes and starts zeroed, so one or two copied bytes are still followed by an
    // end when the width is measured.
    memcpy(one, name + n, step);
    const U16 unit = (U16)((U8)one[0] << 8 | (U8)one[1]);
    const U32 measured = n == 0 && firstAsScreens ? T_NAV_EDIT_u32GetWidthChineseWypt(f, unit) : G_STRING_u32GetWidth(f, one);
    const S32 cw = (S32)measured;
    if (width + cw >= budget) break;
    width += cw, n += step;
  }
  memcpy(out, name, n);
  // Three wide dots and their end take 8 bytes, narrow ones 4. n is at most NAME_BYTES, so the
  // result fits into LABEL_BYTES.
  memcpy(out + n, s_dots(), wide ? 8 : 4);  // with its end
}

static void s_labelText(const NAV_VIEW_INFO* v, const NAV_WPT_SETTINGS& st, const char* name, S32 declutter, S32 iconWidth,
                        BOOLEAN bRadar, char* out)
{
  out[0] = out[1] = 0;
  const BOOLEAN declutterOn = st.bDeclutter;
  // With decluttering on, a negative value means no label and 0 the whole name. A positive value
  // is the room in chart metres before the next waypoint. With it off, the value is ignored.
  if (declutterOn && declutter < 0) return;
  if (!declutterOn || declutter <= 0) {
    memcpy(out, name, NAME_BYTES + 2);  // the whole field: up to 12 bytes, six 16-bit characters
    return;
  }
  // No neighbour east (0x7FFFFFFF) is room without end; a far one may pass the 32-bit product of
  // the pixel conversion, so the chart room is taken wide and held at the S32 range.
  if (declutter == NAV_DECLUTTER_NONE) {
    memcpy(out, name, NAME_BYTES + 2);
    return;
  }
  S32 room;
  if (bRadar) {
    room = (S32)std::min((double)declutter * v->fPixelsPerMM, (double)INT32_MAX);
  } else {
    // The scale has 20 fraction bits, and 524288 rounds by half a pixel. A scale of 65536 is 1/16
    // pixel per metre, so 800 metres give 50 pixels. Larger scales lose their low four bits here
    // so that the room agrees with the drawn positions.
    const S64 k = v->nPixelsPerMMM > 65536 ? (S64)(v->nPixelsPerMMM >> 4) << 4 : v->nPixelsPerMMM;  // as the conversion
    room = (S32)std::min<S64>((k * declutter + 524288) >> 20, INT32_MAX);
  }
  s_fitLabel(st, name, room, iconWidth, out);
}

static void s_addCandidate(const NAV_VIEW_INFO* v, const NAV_WPT_SETTINGS& st, S32 nIndex)
{
  // Candidates need the proximity setting, a chart scale of at most 16 and a speed of at most 15.
  // Once the table is full, further waypoints are passed over, so drawing order decides who gets
  // in.
  if (!st.bProximity || v->nChartScale > 16 || st.fSpeed > PROXIMITY_MAX_SPEED) return;
  if (s_u32WPPCount < NAV_PROXIMITY_CANDIDATES) s_ProxTable[s_u32WPPCount++] = (S16)nIndex;
}

// An icon centred on px that lies wholly outside the bitmap's clip draws nothing: not drawn.
static BOOLEAN s_iconMayShow(const BITMAP* b, const ICON* icon, POINT px)
{
  const S32 l = px.x - icon->nWidth / 2 + 1, bottom = px.y - icon->nHeight / 2;
  return l <= b->s32ClipRight && l + icon->nWidth > b->s32ClipLeft && bottom <= b->s32ClipTop &&
         bottom + icon->nHeight > b->s32ClipBottom;
}

// Reads all settings at each call; a loop over many waypoints does better to read them once and
// call T_NAV_vRenderWaypointWith.
void T_NAV_vRenderWaypoint(S32 nIndex, WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI, S32 s32DeclutterWaypoint,
                           BOOLEAN bRadar, BOOLEAN bCheckDuplicateWaypoint)
{
  const NAV_WPT_SETTINGS st = T_NAV_tWaypointSettings();
  T_NAV_vRenderWaypointWith(&st, nIndex, pWaypoint, pNVI, s32DeclutterWaypoint, bRadar, bCheckDuplicateWaypoint);
}

void T_NAV_vRenderWaypointWith(const NAV_WPT_SETTINGS* pSettings, S32 nIndex, WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI,
                               S32 s32DeclutterWaypoint, BOOLEAN bRadar, BOOLEAN bCheckDuplicateWaypoint)
{
  if (!pWaypoint || !s_drawableStatus(pWaypoint)) return;
  POINT px;
  if (!s_pixelOf(pNVI, pWaypoint->pt, bRadar, &px)) return;
  const U16 index = (U16)nIndex;
  // Asked after the status and limit tests, so the duplicate lookup is not made for waypoints that
  // would not be drawn anyway.
  if (bCheckDuplicateWaypoint && T_NAV_TWR_bIsDuplicateWaypoint(index)) return;
  const NAV_WPT_SETTINGS& st = *pSettings;
  const BOOLEAN decluttered = st.bDeclutter && s32DeclutterWaypoint < 0 && pWaypoint->u8Icon != NAV_MOB_ICON;
  const ICON* icon = s_icon(index, pWaypoint, decluttered);
  if (s_iconMayShow(pNVI->pBitmap, icon, px)) s_putCentred(pNVI->pBitmap, icon, px);
  // Not tied to the icon test above: rings around a waypoint just outside the clip can still reach
  // into the pane.
  if (!bRadar && !decluttered) T_NAV_vDrawCastingRings(pNVI, &px);
  // Must stay before the returns below, or a waypoint whose label is empty or off the pane would
  // lose its proximity flag.
  s_addCandidate(pNVI, st, nIndex);
  POINT at{px.x + icon->nWidth / 2 + 1, px.y - 9};
  if (!s_labelMayShow(pNVI->pBitmap, at)) return;
  char name[NAME_BYTES + 2], label[LABEL_BYTES + 1];
  s_name(pWaypoint, name);
  // A man-overboard waypoint is not counted as decluttered, but its negative value is passed on:
  // with decluttering on it keeps the full icon and still has no label.
  s_labelText(pNVI, st, name, decluttered ? -1 : s32DeclutterWaypoint, icon->nWidth, bRadar, label);
  if (U_WSTRING_bIsStringNull(label)) return;
  if (bRadar) {
    // On a sweep view the waypoint named by 'ICWP' gets no label; T_NAV_vRenderCursorWaypoint puts
    // the cursor icon on it.
    if (!(s_sweepView() && index == NAV_DRAW_u32("ICWP", NAV_NO_WAYPOINT)))
      T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, s_radarText(), &at, NAV_DRAW_pFont14(), label);
    return;
  }
  const BOOLEAN dark = st.u32Palette == 1;
  T_NAV_vRenderOutlinedName(pNVI->pBitmap, at, NAV_DRAW_pFont14(), label, NAV_DRAW_color(dark ? COLOR_DARK : COLOR_WHITE),
                            NAV_DRAW_color(dark ? COLOR_WHITE : COLOR_DARK));
}

void T_NAV_vRenderCursorWaypoint(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const U16 index = (U16)NAV_DRAW_u32("ICWP", NAV_NO_WAYPOINT);
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  POINT px;
  // The same conditions as for plain drawing, so the cursor does not mark a waypoint that is not
  // shown.
  if (!w || !s_drawableStatus(w) || T_NAV_TWR_bIsDuplicateWaypoint(index) || !s_pixelOf(pNVI, w->pt, bRadar, &px)) return;
  const ICON* icon = (T_NAV_TWR_bIsLocalWaypoint(index) ? g_NAV_Icons_Large : g_NAV_Icons_Remote)[w->u8Icon % NAV_LARGE_ICON_COUNT];
  char name[NAME_BYTES + 2];
  s_name(w, name);
  const FONT_DEF* font = NAV_DRAW_pFont17();
  const POINT at{px.x + icon->nWidth / 2 + 2, px.y - 11};
  if (bRadar) {
    if (s_sweepView()) {
      // The sweep view hands the pixel to the registered function, if there is one, and draws no
      // name itself.
      if (s_pfnSweepCursor) s_pfnSweepCursor(px.x, px.y);
      s_putCentred(pNVI->pBitmap, &Cursor_icon, px);
      return;
    }
    s_putCentred(pNVI->pBitmap, icon, px);
    POINT p = at;
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, s_radarText(), &p, font, name);
    return;
  }
  s_putCentred(pNVI->pBitmap, icon, px);
  T_NAV_vDrawCastingRings(pNVI, &px);
  const POINT box{px.x + icon->nWidth / 2 - 2, px.y - 12};
  // The box goes down before the name, which it would otherwise cover; it is 9 pixels wider than
  // the name.
  G_BOX_vDrawFilled(pNVI->pBitmap, NAV_DRAW_color(COLOR_LABEL_BOX), &box,
                    T_NAV_EDIT_u32GetWidthWaypointName(font, name) + 9, 23);
  POINT p = at;
  T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, NAV_DRAW_color(COLOR_WHITE), &p, font, name);
}

// One scale-bar step at the pane centre in chart metres.
static S32 s_stepMM(const NAV_VIEW_INFO* v, const SCALE_BAR_LENGTHS** ppRow)
{
  *ppRow = T_NAV_pGetScaleBarLengths(v->nChartScale);
  // The factor gives chart metres per 1024 ground metres at this latitude: with 2048, a step of
  // 500 metres becomes 1000 chart metres. The product is taken in 64 bits before the shift.
  return (S32)(((S64)U_NAV_u16ScalingMMPerKm(v->ptCenterMM.y) * (*ppRow)->nMeters) >> 10);
}

void T_NAV_vDrawCastingRings(NAV_VIEW_INFO* pNVI, POINT* pt)
{
  float radius = 0;
  if (pNVI->nChartScale > 12 || !NAV_DRAW_bFloat("SNCR", &radius)) return;
  const SCALE_BAR_LENGTHS* row;
  const S32 step = s_stepMM(pNVI, &row);
  // step / nMeters turns ground metres into chart metres, and dividing by 1048576 removes the 20
  // fraction bits of the scale. Radius 20 at one pixel per metre and a factor of 1.5 gives a
  // diameter of 60, with 0.5 added to round.
  const double d = 2.0 * radius * pNVI->nPixelsPerMMM / 1048576.0 * step / row->nMeters + 0.5;
  // Written as a negation so that a NaN is turned away too, before the conversion to U32.
  if (!(d >= 1 && d < 100000)) return;
  // Four circles of growing size make one thick line.
  for (U32 k = 0; k < 4; k++) G_CIRCLE_vDraw(pNVI->pBitmap, NAV_DRAW_color(COLOR_RING), pt, (U32)d + k);
}

// A scale label boxed on the pane: the box's anchor at (x - w/2 + 4, y - 3).
static void s_boxedLabel(BITMAP* b, POINT at, const char* text)
{
  char t[24];
  snprintf(t, sizeof t, "%s", text);
  // Widening works in place, so t must have room for two bytes per character.
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(t);
  const FONT_DEF* f = NAV_DRAW_pFont14();
  const S32 w = (S32)G_STRING_u32GetWidth(f, t);
  // For a text 30 wide at (100, 50) the box starts at (89, 47) and is 38 by 19; the text starts at
  // (93, 51).
  const POINT box{at.x - w / 2 + 4, at.y - 3};
  G_BOX_vDrawFilled(b, NAV_DRAW_color(COLOR_LABEL_BOX), &box, (U32)(w + 8), 19);
  POINT p{box.x + 4, box.y + 4};
  G_STRING_vPut(b, NAV_DRAW_color(COLOR_WHITE), &p, f, t);
}

static const char* s_stepText(const SCALE_BAR_LENGTHS* row, S32 i)
{
  // i counts steps from 1 to 3; any other value gives the three-step text.
  return i == 1 ? row->sNumber : i == 2 ? row->sNumber2 : row->sNumber3;
}

static const WAYPOINT* s_namedWaypoint(const char* key)
{
  // A missing setting reads as NAV_NO_WAYPOINT. A waypoint of status 0 counts as none, so callers
  // have a single null to test.
  const WAYPOINT* w = T_NAV_pGetWaypoint((U16)NAV_DRAW_u32(key, NAV_NO_WAYPOINT));
  return w && w->u8Status ? w : nullptr;
}

// centre, limit and scale belong together: T_NAV_vRenderWaypointTarget shifts them by the same
// number of bits.
typedef struct {
  NAV_VIEW_INFO* v;
  POINT centre;  // relative metres, scaled
  S32 limit, scale, shift;
  BOOLEAN radar;
} RINGS;

static void s_ring(RINGS* g, S32 i, S32 R, const SCALE_BAR_LENGTHS* row)
{
  S64 r = (S64)i * R;
  S32 shift = 16;
  // Keeps r below 2^15 and takes the dropped bits out of the later shift. r = 100000 has log2 16,
  // so it becomes 25000 with shift 14, which gives the same points as 100000 with shift 16.
  if (r >= 0x8000) {
    const S32 l = U_NAV_nIntLog2_S64(r);
    r >>= l - 14, shift = 30 - l;
  }
  BOOLEAN penOn = FALSE, any = FALSE;
  GR_CONTEXT* gc = &g->v->GrContext;
  // 360 is included so that the last line closes the ring.
  for (S32 a = 0; a <= 360; a += RING_STEP_DEGREES) {
    POINT p{(S32)(g->centre.x + ((r * U_NAV_nIntSin(a)) >> shift)), (S32)(g->centre.y + ((r * U_NAV_nIntCos(a)) >> shift))};
    // A point beyond the limit lifts the pen, and the next one inside starts a new piece.
    // Otherwise a line would run straight across the gap.
    if (!NAV_bInside(p, g->limit)) {
      penOn = FALSE;
      continue;
    }
    g->radar ? U_NAV_vConvertMMToRadarPixel(&p, &g->v->RotContext, &g->v->CenterOffset, g->v->fPixelsPerMM)
             : U_NAV_vConvertMMToPixel(&p, &g->v->RotContext, &g->v->CenterOffset, g->scale);
    penOn ? gr_DrawAbsLine(gc, p.x, p.y) : gr_SetAbsPenPos(gc, p.x, p.y);
    penOn = any = TRUE;
  }
  // A ring with no point inside the limit gets no label.
  if (!any) return;
  POINT c = g->centre;
  g->radar ? U_NAV_vConvertMMToRadarPixel(&c, &g->v->RotContext, &g->v->CenterOffset, g->v->fPixelsPerMM)
           : U_NAV_vConvertMMToPixel(&c, &g->v->RotContext, &g->v->CenterOffset, g->scale);
  // Added after the rotation, so the label sits straight above the centre on the screen however
  // the chart is turned. On a chart pane, r = 1000 with shift 16 and scale 65536 gives 62 pixels.
  c.y += (S32)((r * g->scale) >> (shift + 4));
  const BITMAP* b = g->v->pBitmap;
  if (c.x < -32 || c.x > b->pixels_wide + 32 || c.y < -32 || c.y > b->pixels_high + 32) return;
  s_boxedLabel(g->v->pBitmap, c, s_stepText(row, i));
}

void T_NAV_vRenderWaypointTarget(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const WAYPOINT* w = s_namedWaypoint("ITWP");
  if (!w) return;
  const SCALE_BAR_LENGTHS* row;
  S32 R = s_stepMM(pNVI, &row);
  RINGS g = {pNVI, NAV_ptRelative(pNVI, w->pt), T_NAV_s32ClipLimitMM(pNVI, bRadar), pNVI->nPixelsPerMMM, 0, bRadar};
  if (!bRadar && pNVI->nPixelsPerMMM > 0xFFFF) {
    // Brings the scale down to 16 bits and multiplies the lengths by the same power of two, so the
    // pixels stay the same. 262144 has log2 18, so s = 3: the lengths grow eightfold and the scale
    // becomes 32768.
    const S32 s = U_NAV_nIntLog2(pNVI->nPixelsPerMMM) - 15;
    R <<= s, g.centre.x <<= s, g.centre.y <<= s, g.limit <<= s, g.scale >>= s;
  }
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, VENDOR_RING);
  NAV_DRAW_vPenStyle(gc, 1, 2);
  for (S32 i = 1; i <= 3; i++) s_ring(&g, i, R, row);
  // The graphics context belongs to the view record and is used by later drawing, so the pen goes
  // back to plain.
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

static BOOLEAN s_sameSideOut(POINT a, POINT b, S32 L)
{
  // With both ends beyond the same side, no part of the segment can lie in the box. Ends beyond
  // different sides may still cross it, so those go on to the clip.
  return (a.x < -L && b.x < -L) || (a.x > L && b.x > L) || (a.y < -L && b.y < -L) || (a.y > L && b.y > L);
}

// A segment in the waypoint's rotated frame, drawn when any of it lies inside the limit.
static void s_gridLine(NAV_VIEW_INFO* v, const GP_ROTCONTEXT* rot, POINT at, POINT a, POINT b, S32 L, BOOLEAN bRadar)
{
  POINT ra, rb;
  // Turned about the waypoint first and moved to its place afterwards; in the other order the grid
  // would swing round the pane centre.
  U_NAV_vRotatePoint(rot, &a, &ra);
  U_NAV_vRotatePoint(rot, &b, &rb);
  ra.x += at.x, ra.y += at.y, rb.x += at.x, rb.y += at.y;
  if (s_sameSideOut(ra, rb, L)) return;
  // Clipped while still in metres, so that the pixel conversion gets ends within the limit.
  U_NAV_vClipLineToBox(&ra, &rb, -L, L);
  T_NAV_vToPixel(v, &ra, bRadar);
  T_NAV_vToPixel(v, &rb, bRadar);
  NAV_DRAW_vLine(&v->GrContext, ra, rb);
}

void T_NAV_vRenderWaypointGrid(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const WAYPOINT* w = s_namedWaypoint("IGWP");
  float angle = 0;
  // Without a grid angle there is no grid, even when a grid waypoint is set.
  if (!w || !NAV_DRAW_bFloat("SNGA", &angle)) return;
  const SCALE_BAR_LENGTHS* row;
  const S32 d = s_stepMM(pNVI, &row), L = T_NAV_s32ClipLimitMM(pNVI, bRadar);
  GP_ROTCONTEXT rot;
  gr_SetRotationAngle(&rot, angle);
  const POINT at = NAV_ptRelative(pNVI, w->pt);
  GR_CONTEXT* gc = &pNVI->GrContext;
  gr_SetColor(gc, VENDOR_RING);
  NAV_DRAW_vPenStyle(gc, 1, 2);
  // Seven lines each way, at -3 to 3 steps, enclose six by six cells. With d = 1000 they lie at
  // -3000 to 3000 and are 6000 long.
  for (S32 k = 3; k >= -3; k--) {
    const S32 u = k * d;
    s_gridLine(pNVI, &rot, at, POINT{-3 * d, u}, POINT{3 * d, u}, L, bRadar);
    s_gridLine(pNVI, &rot, at, POINT{u, -3 * d}, POINT{u, 3 * d}, L, bRadar);
  }
  // The labels go down the grid's own axis from the waypoint, so they turn with it, while their
  // text stays upright. -k picks the text for 1, 2 or 3 steps.
  for (S32 k = -1; k >= -3; k--) {
    const POINT p{0, k * d};
    POINT r;
    U_NAV_vRotatePoint(&rot, &p, &r);
    r.x += at.x, r.y += at.y;
    if (!NAV_bInside(r, L)) continue;
    T_NAV_vToPixel(pNVI, &r, bRadar);
    s_boxedLabel(pNVI->pBitmap, r, s_stepText(row, -k));
  }
  NAV_DRAW_vPenStyle(gc, 0, 1);
}

// ---- Proximity flags ----
int T_NAV_iProximitySortCenter(const void* a, const void* b)
{
  const float x = ((const WP_NODE*)a)->fDistToCenter, y = ((const WP_NODE*)b)->fDistToCenter;
  return x < y ? -1 : x > y ? 1 : 0;
}
int T_NAV_iProximitySortBoat(const void* a, const void* b)
{
  const float x = ((const WP_NODE*)a)->fDistToBoat, y = ((const WP_NODE*)b)->fDistToBoat;
  return x < y ? -1 : x > y ? 1 : 0;
}

void T_NAV_vProximityFlagText(float m, char* out, size_t n)
{
  switch (NAV_DRAW_u32("SUDS", 0)) {
    // Feet below 1000 feet, then miles: 300 metres give "984ft" and 305 metres give "0.19sm".
    case U_STAT_MILES:
      if (m * 3.2808333290409095 < 1000) snprintf(out, n, "%3.0fft", m * 3.2808333290409095);
      else snprintf(out, n, "%.2fsm", m / 1609.3472);
      break;
    case U_KM: m < 1000 ? snprintf(out, n, "%3.0fm", (double)m) : snprintf(out, n, "%.2fkm", m / 1000.0); break;
    case U_NAUT_MILES_M: m < 1000 ? snprintf(out, n, "%3.0fm", (double)m) : snprintf(out, n, "%.2fnm", m / METRES_PER_NM); break;
    case U_NAUT_MILES_FT:
      if (m * 3.775515267229085 < 1000) snprintf(out, n, "%3.0fft", m * 3.2808333290409095);
      else snprintf(out, n, "%.2fnm", m / METRES_PER_NM);
      break;
    // An unknown unit is shown in kilometres at any distance.
    default: snprintf(out, n, "%.2fkm", m / 1000.0); break;
  }
  // Done in place, so in these languages out needs two bytes per character and for the end.
  if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(out);
}

typedef struct {
  S32 left, right, bottom, top;
} LIMITS;

static BOOLEAN s_within(const LIMITS& l, S32 x0, S32 y0, S32 w, S32 h)
{
  // The limits are the last usable pixels, hence the - 1: a piece 10 wide at x = 90 fits a right
  // limit of 99.
  return x0 >= l.left && x0 + w - 1 <= l.right && y0 >= l.bottom && y0 + h - 1 <= l.top;
}

static void s_put(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  const POINT at{x, y};
  G_ICON_vPut(b, icon, &at);
}
static void s_putTurned(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  const POINT at{x, y}, pivot{0, 0};
  // After half a turn about its own corner, the piece lies to the left of and below the point
  // given. That is why callers pass the corner opposite to the usual one.
  G_ICON_vPutRotatedAngle(b, icon, &at, &pivot, M_PI);
}
// m middle pieces from x on, then (when given) the end piece.
static S32 s_middles(BITMAP* b, S32 x, S32 y, S32 m)
{
  for (S32 k = 0; k < m; k++, x += PBox_Middle.nWidth) s_put(b, &PBox_Middle, x, y);
  // Where the next piece goes: flags that run to the right put their end piece here.
  return x;
}

void T_NAV_vDrawProximityFlag(NAV_VIEW_INFO* pNVI, POINT* pt, float WP_Dist)
{
  char text[32];
  T_NAV_vProximityFlagText(WP_Dist, text, sizeof text);
  const FONT_DEF* f = NAV_DRAW_pFont14();
  // 15 pixels of the text need no middle piece. A text 50 wide leaves 35, and with pieces 8 wide
  // that takes five, rounded up. A text of 15 or less takes none.
  const S32 t = (S32)G_STRING_u32GetWidth(f, text), L = t - 15, wM = PBox_Middle.nWidth;
  const S32 m = L > 0 ? (L + wM - 1) / wM : 0;
  const S32 wR = PBox_R.nWidth, hR = PBox_R.nHeight, wE = PBox_End_R.nWidth, hE = PBox_End_R.nHeight;
  const BITMAP* bm = pNVI->pBitmap;
  // While 'ICAC' is set, the top limit is 421 in place of the clip edge, so flags turn downwards
  // earlier.
  const LIMITS lim{bm->s32ClipLeft, bm->s32ClipRight, bm->s32ClipBottom,
                   NAV_DRAW_b("ICAC") ? FLAG_CURSOR_TOP : bm->s32ClipTop};
  const S32 x = pt->x, y = pt->y, boxWidth = wR + wE + L;
  // Both are set by lack of room: below when the flag would pass the top limit, right when the box
  // would pass the right edge. The flag then hangs under the point or runs to its left.
  const BOOLEAN below = y + hR - 1 > lim.top, right = x + boxWidth - 1 > lim.right;
  BITMAP* b = pNVI->pBitmap;
  POINT at;
  if (!below && !right) {
    // In each of the four cases the piece at the point has to fit completely, or no flag is drawn.
    if (!s_within(lim, x, y, wR, hR)) return;
    s_put(b, &PBox_R, x, y);
    s_put(b, &PBox_End_R, s_middles(b, x + wR - 1, y + hR - hE, m), y + hR - hE);
    at = POINT{x + wR - 9, y + hR - hE + 13};
  } else if (below && !right) {
    if (!s_within(lim, x, y - hR, wR, hR)) return;
    s_putTurned(b, &PBox_L, x + wR, y);
    s_put(b, &PBox_End_R, s_middles(b, x + wR + 1, y - hR + 1, m), y - hR + 1);
    at = POINT{x + wR - 6, y - hR + 15};
  } else if (below) {
    if (!s_within(lim, x - wR, y - hR, wR, hR)) return;
    s_putTurned(b, &PBox_R, x, y);
    // Running left, the far end is placed first and the middle pieces follow towards the point.
    // Their rounded-up length then runs into the piece at the point and does not move the end.
    const S32 ex = x - wE - wR - L + 1;
    s_put(b, &PBox_End_L, ex, y - hR + 1);
    s_middles(b, ex + wE, y - hR + 1, m);
    at = POINT{x - wR - L - 2, y - hR + 12};
  } else {
    if (!s_within(lim, x - wR + 2, y, wR, hR)) return;
    s_put(b, &PBox_L, x - wR + 2, y);
    const S32 ex = x - wR + 2 - L - wE;
    s_put(b, &PBox_End_L, ex, y + hR - hE);
    s_middles(b, ex + wE, y + hR - hE, m);
    at = POINT{x - wR - L - 3, y + hR - hE + 13};
  }
  G_STRING_vPut(b, NAV_DRAW_color(NAV_DRAW_u32("SPAL", 0) == 2 ? COLOR_FLAG_DARK : COLOR_WHITE), &at, f, text);
}

static float s_sphereMetres(POINT from, POINT to)
{
  double angle = 0, nm = 0;
  POSITION p1{}, p2{};
  nv_MeterToDegr(&from, &p1);
  nv_MeterToDegr(&to, &p2);
  // The route angle comes first because nv_CalcDistance takes it as an input. The result is in
  // nautical miles and is converted for the flag text, which expects metres.
  nv_RouteAngle(&from, &to, &angle);
  nv_CalcDistance(&p1, &p2, angle, &nm);
  return (float)dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
}

// The candidate at a position (the first, when several share it).
static U16 s_indexAt(POINT pt)
{
  // The nodes carry a position but no index, so the index is found again through the candidate
  // table, which T_NAV_vRenderProximityFlags leaves unchanged.
  for (U32 i = 0; i < NAV_PROXIMITY_CANDIDATES && s_ProxTable[i] != -1; i++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint((U16)s_ProxTable[i]);
    if (w && w->pt.x == pt.x && w->pt.y == pt.y) return (U16)s_ProxTable[i];
  }
  return NAV_NO_WAYPOINT;
}

// Moves the m nearest of n nodes (by the distance the flags show) to the front, nearest first,
// in the order a stable sort would give them: equal distances keep the candidates' order.
static void s_vNearestFirst(WP_NODE* nodes, U32 n, U32 m, BOOLEAN bCursorActive)
{
  auto key = [bCursorActive](const WP_NODE& w) { return bCursorActive ? w.fDistToCenter : w.fDistToBoat; };
  for (U32 k = 0; k < m; k++) {
    U32 best = k;
    for (U32 i = k + 1; i < n; i++)
      if (key(nodes[i]) < key(nodes[best])) best = i;
    std::rotate(nodes + k, nodes + best, nodes + best + 1);  // the rest keep their order
  }
}

void T_NAV_vRenderProximityFlags(NAV_VIEW_INFO* pNVI, BOOLEAN bCursorActive)
{
  if (s_u32WPPCount == 0) return;
  WP_NODE* nodes = (WP_NODE*)H_MEMORY_pvMalloc(s_u32WPPCount * sizeof(WP_NODE));
  // Without memory no flags are drawn, and the candidate count stays as it was.
  if (!nodes) return;
  U32 n = 0;
  // Distances run from the pane centre while the cursor is active, otherwise from the boat.
  const POINT from = bCursorActive ? pNVI->ptCenterMM : pNVI->ptBoatMM;
  for (U32 i = 0; i < s_u32WPPCount; i++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint((U16)s_ProxTable[i]);
    // An index that no longer yields a waypoint is left out, so n can be smaller than the
    // candidate count.
    if (!w) continue;
    const float d = s_sphereMetres(from, w->pt);  // only the distance the flags show and sort by
    nodes[n++] = WP_NODE{d, d, w->pt};
  }
  s_u32DrawnFlags = 0;
  // From here on the count is the number of flags, which T_NAV_u32ProximityCount then returns. A
  // second call without new candidates would look at only that many entries of the table.
  s_u32WPPCount = n < (U32)NAV_PROXIMITY_FLAGS ? n : (U32)NAV_PROXIMITY_FLAGS;
  s_vNearestFirst(nodes, n, s_u32WPPCount, bCursorActive);
  // From the farthest to the nearest, so that the nearest flag lies on top where they overlap. The
  // test comes before the decrement, which suits an unsigned counter and a count of 0.
  for (U32 i = s_u32WPPCount; i-- > 0;) {
    POINT p = NAV_ptRelative(pNVI, nodes[i].ptWyptMM);
    U_NAV_vConvertMMToPixel(&p, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
    T_NAV_vDrawProximityFlag(pNVI, &p, bCursorActive ? nodes[i].fDistToCenter : nodes[i].fDistToBoat);
    // Recorded for each node handled, including one whose flag found no room on the pane.
    s_aDrawnFlags[s_u32DrawnFlags++] = s_indexAt(nodes[i].ptWyptMM);
  }
  H_MEMORY_vFree(nodes);
}
