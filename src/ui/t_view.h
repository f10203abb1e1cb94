// View task: owns the screen picture. It keeps the registered layers in one list sorted by
// LAYER_ID, knows the current view, and on each redraw composes a whole page (the current view,
// each of its panes, then every later layer of that view or of all views) into a free
// frame-buffer page and shows it. Redraws are paced to one per 100 ms unless an early one is asked.
#pragma once

#include "u_view.h"

// One registration. Registrations of the same layer for other windows are split partners: the
// first is the chain head in the main list, the others hang behind it through pSplit and carry
// a copy of the head's next.
typedef struct tag_LAYER_ITEM {
  LAYER_ID layer;
  LAYER_ID where_used;
  DRAW_FUNCTION* pDrawFunction;
  FOURCHARID fcidDisplay;
  BOOLEAN bDefault;
  BOOLEAN bCurrentDisplayMode;  // shown now: the display key's value, TRUE without a key
  DB_TEXT_TABLE pString;        // the display key's name table: the view's name
  DB_TEXT_TABLE pPlaybackString;
  DB_TEXT_TABLE pSimString;
  DB_TEXT_TABLE pPOSString;
  U32 user;
  struct tag_LAYER_ITEM* next;
  struct tag_LAYER_ITEM* pSplit;
  FOURCHARID fcidSplitControl;
  S32 s32SplitPercentage;
  SPLIT_WINDOW_TYPE eSplit;
  BOOLEAN bHorizontalSplit;
} LAYER_ITEM;

void T_VIEW_vMain(void);

// Any task: asks for an early redraw; the first request after an idle time cancels a redraw under way.
void T_VIEW_vRequestExpeditedViewUpdate(void);
// Any task: asks for a page because the current view's own picture moved on (a new sonar column),
// as a signal of SEMA_VIEW_UPDATE does. While the last page was hidden by a layer that fills it
// (T_VIEW_vFilledOpaque) the view is not drawn, and the request is dropped.
void T_VIEW_vRequestViewRedraw(void);
// Long draw functions poll these and return early.
BOOLEAN T_VIEW_bViewUpdateCancelled(void);
BOOLEAN T_VIEW_bViewChangedWhileRendering(void);
// Runs pfn(pArg) while no page is being composed, waiting for the one under way: a change of
// what every draw reads (the wide/narrow language mode, the font set) then never falls inside
// one page. The caller must hold no lock a draw function takes (RES_MENU, RES_VIEW_LIST, ...);
// pfn may take them.
void T_VIEW_vBetweenCompositions(void (*pfn)(void*), void* pArg);
// A draw function tells the view task it has just filled the box (anchor x, y at the bottom
// left, w x h, as G_BOX_vDrawFilled) of the page it was handed with opaque pixels. When the box
// and the page's clip hold the whole page, the pages after this one start at the layer that
// said so (the view and the layers under it are not drawn) for as long as it goes on saying
// so on each page; a page on which it does not is composed whole. Other bitmaps are ignored.
void T_VIEW_vFilledOpaque(const BITMAP* b, S32 x, S32 y, S32 w, S32 h);
// TRUE when the main list holds a registration of the layer, shown or not.
BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID layer);
// Makes the view current (and drops the redraw under way).
void T_VIEW_vSetBackgroundLayer(LAYER_ID view);
// The view the system starts in: should it not be registered yet, the screen comes back to it
// when it is, unless another view is chosen first.
void T_VIEW_vAwaitView(LAYER_ID view);
// Makes the view current in the view task (an early redraw when it changes). A task that
// writes 'CVEW' itself calls this after the write; the view task's notice of the write then
// finds the view already current.
void T_VIEW_vUpdateView(LAYER_ID view);
// The last shown view before the current one in LAYER_ID order; when none comes before it (or
// it is not registered), the last shown view of all; NO_VIEW_PRIORITY when none is shown.
LAYER_ID T_VIEW_ePreviousShownView(LAYER_ID current);
// Marks the view as changed and drops the redraw under way.
void T_VIEW_vCancelViewUpdate(void);
// The next shown view after the current one in LAYER_ID order, wrapping; NO_VIEW_PRIORITY when none.
void T_VIEW_vSetNextBackgroundLayer(void);
// The same step taken by the user (the VIEW key): a choice, so a start view still awaited or a
// view that left for a moment no longer takes the screen when it arrives.
void T_VIEW_vChooseNextView(void);
// The view whose upper-cased name in the current language equals pName: its display key is
// switched on and it is returned; UNKNOWN_VIEW when none matches.
LAYER_ID T_VIEW_GetSelectableView(const char* pName);
