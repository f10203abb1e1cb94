// Drawing of the menu task's layers: value texts and widths, the main, tabbed, sub and Swiftel
// menus, the highlighted row, the quick set-up menu and the confirmation layer. Everything here
// runs with RES_MENU held (in the menu task, or in the view task inside a menu layer's draw).
#pragma once

#include "t_menu_int.h"
#include "u_menu_draw.h"

// Refreshes value, units, unitsValue, the limit strings and value_string of one item.
void T_MENU_vUpdateDisplayStrings(MENU_ITEM* pItem, BOOLEAN bForceUpdate);
// Brings the first n rows of the active list up to date and returns the menu width, clamped
// so that the menu stays on the screen.
U32 T_MENU_u32FindMinMenuWidths(S16 numMenuItems);
U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS* p, DATA_FORMAT eFormat);
// Left x of a centred menu of the current width in the part of the screen free of data boxes.
S32 T_MENU_s32FindLeftMenuAnchor(void);
U8 T_MENU_u8FindPrecision(F32 fStep);
U32 T_MENU_u32FindMinSelBoxWidth(const M_SELECTION_BOX_PARAMETERS* p);
// The width of the menu now shown plus one.
U32 T_MENU_u32GetMinMenuWidth(void);

// Layout state written by the layers and read by the highlighted row.
extern U32 g_u32MinMenuWidth;
extern U32 g_u32MinSelectorWidth;
extern U32 g_u32SelectorArrowSize;
extern POINT g_activeItemAnchor;

// The name a navigation-bound action list shows (empty when it has none) and its list icon.
void T_MENU_vRecordName(const MENU_ITEM* pItem, char* pName, U32 u32Size, const ICON** ppIcon);
// The row title: the item's title, or what an action list bound to a record or the active
// route row shows instead.
const char* T_MENU_pcRowTitle(const MENU_ITEM* pItem, char* pBuffer, U32 u32Size, const ICON** ppListIcon);

// Shared drawing steps.
void T_MENU_vText(BITMAP* b, U32 color, S32 x, S32 y, const FONT_DEF* f, const char* s);
U32 T_MENU_u32Width(const FONT_DEF* f, const char* s);
void T_MENU_vFill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h);
void T_MENU_vOutline(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h);
void T_MENU_vLine(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1);
void T_MENU_vIcon(BITMAP* b, const ICON* i, S32 x, S32 y);
S32 T_MENU_s32IconWidth(const ICON* i);
S32 T_MENU_s32IconHeight(const ICON* i);
// The up, down or both arrow centred in the 24-pixel footer strip at (x, y), W wide.
void T_MENU_vDrawMoreDownTab(BITMAP* b, S32 x, S32 y, U32 W, BOOLEAN bUp, BOOLEAN bDown);

void T_MENU_vDrawMenuActiveItem(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// The downrigger menus whose rows lead with an icon: the label sub-menus with identify, the
// auto-ups, and the depth presets with the recall.
enum { MENU_LEADING_NONE, MENU_LEADING_LABELS, MENU_LEADING_AUTO_UP, MENU_LEADING_DEPTH_RECALL };
U32 T_MENU_u32LeadingIconGroup(MENU_PRIORITY p);
// The group of the open sub menu, decided by its highlighted row.
U32 T_MENU_u32SubMenuHasLeadingIcons(void);
// Draws the leading icon of row p (base y) of the group in front of its title at tx and returns
// where the title then starts; tx itself for a row without one.
S32 T_MENU_s32DrawLeadingIcon(BITMAP* b, const MENU_ITEM* p, U32 u32Group, S32 tx, S32 y);

// Texts of the menu drawing.
extern const char* const No_Menus_Available[27];
